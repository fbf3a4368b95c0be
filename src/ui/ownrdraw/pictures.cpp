/*
 * Fills, searches and empties the one picture cache the owner-drawn controls share.
 * OwnerDraw_Load_Images walks the name table once and sets a flag that turns later calls away,
 * until OwnerDraw_Free_Images removes the same names and clears it. Lookups only ask the cache and
 * load nothing themselves, so the set has to be loaded first.
 */
#include "ui/ownrdraw/pictures.h"

#include <cstring>

#include "foundation/debug.h"
#include "graphics/picture/pcx_cache.h"

PCXCacheClass OwnerDraw_Pictures;

// A name's index here is also its index in Logged. The count has to grow with the list: a count
// larger than the list would leave null names, which strcmp cannot take.
const char* const OwnerDrawPictureNames[OWNER_DRAW_PICTURE_COUNT] = {
    "dbak6440.pcx",
    "ulai.pcx", "vexi.pcx", "rani.pcx", "usai.pcx", "japi.pcx", "frai.pcx", "geri.pcx", "gbri.pcx", "djbi.pcx",
    "arbi.pcx", "lati.pcx", "rusi.pcx",
    "arrow_uu.pcx", "arrow_ud.pcx", "arrow_du.pcx", "arrow_dd.pcx",
    "leftbar.pcx", "rightbar.pcx",
    "trakgrip.pcx",
    "sbgript.pcx", "sbgripm.pcx", "sbgripb.pcx",
    "bar_ll.pcx", "bar_lr.pcx", "bar_ul.pcx", "bar_ur.pcx",
    "dlgsysi.pcx", "dlgsysa.pcx",
    "kxouban.pcx", "kxodban.pcx", "kxouleave.pcx", "kxodleave.pcx", "kxousqlch.pcx", "kxodsqlch.pcx",
    "kxoudcon.pcx", "kxoddcon.pcx", "kxoukick.pcx", "kxodkick.pcx", "kxouhelp.pcx", "kxodhelp.pcx",
    "kxoufind.pcx", "kxodfind.pcx", "kxouopt.pcx", "kxodopt.pcx", "kxoutrny.pcx", "kxodtrny.pcx",
    "kxouclan.pcx", "kxodclan.pcx", "kxoufgame.pcx", "kxodfgame.pcx", "kxouact.pcx", "kxodact.pcx",
    "kxouref.pcx", "kxodref.pcx",
    "tab_tlu.pcx", "tab_tmu.pcx", "tab_tru.pcx", "tab_tld.pcx", "tab_tmd.pcx", "tab_trd.pcx",
    "tab_ftl.pcx", "tab_ftr.pcx", "tab_ftm.pcx", "tab_fbr.pcx", "tab_fbl.pcx", "tab_fbm.pcx", "tab_fmr.pcx",
    "tab_fml.pcx",
    "kxnoper.pcx", "kxnsqlch.pcx", "kxntrny.pcx", "kxnuser.pcx", "kxnvoice.pcx", "kxnpriv.pcx", "kxnacpt.pcx",
    "kxnhost.pcx", "kxnclan.pcx",
    "dnarrowp.pcx", "uparrowp.pcx", "dnarrowr.pcx", "uparrowr.pcx",
    "trofl.pcx", "trofm.pcx", "trofr.pcx",
    "sb_psh_u.pcx", "sb_psh_d.pcx", "sb_rel_u.pcx", "sb_rel_d.pcx",
    "bst_chkd.pcx", "bst_uchk.pcx", "bst_chkg.pcx", "bst_uckg.pcx",
    "ccd_i.pcx", "cce_i.pcx", "cud_i.pcx", "cue_i.pcx", "cce_ir.pcx", "cce_il.pcx",
    "bue_li30.pcx", "bue_mi30.pcx", "bue_ri30.pcx", "bde_li30.pcx", "bde_mi30.pcx", "bde_ri30.pcx",
    "bud_li30.pcx", "bud_mi30.pcx", "bud_ri30.pcx",
    "bue_li24.pcx", "bue_mi24.pcx", "bue_ri24.pcx", "bde_li24.pcx", "bde_mi24.pcx", "bde_ri24.pcx",
    "bud_li24.pcx", "bud_mi24.pcx", "bud_ri24.pcx",
    "kxnreslk.pcx",
};

namespace {

bool Loaded = false;
// Each missing picture is told once in a run.
bool Logged[OWNER_DRAW_PICTURE_COUNT] = {};

}  // namespace

void OwnerDraw_Load_Images()
{
    if (Loaded) {
        return;
    }
    // Set before the reading, so a set with missing pictures still counts as loaded and is not
    // read again at each call.
    Loaded = true;
    for (int32_t i = 0; i < OWNER_DRAW_PICTURE_COUNT; ++i) {
        const char* name = OwnerDrawPictureNames[i];
        bool read = false;
        if (std::strcmp(name, "dlgsysa.pcx") == 0) {
            read = OwnerDraw_Pictures.Load_Alpha(name);
        } else {
            read = OwnerDraw_Pictures.Load(name, std::strcmp(name, "dlgsysi.pcx") == 0 ? 1 : 2);
        }
        // A failed read counts too.
        ++OwnerDraw_Picture_Reads;
        if (!read && !Logged[i]) {
            Logged[i] = true;
            Mono_Printf("Interface picture %s is missing\n", name);
        }
    }
}

bool OwnerDraw_Images_Loaded()
{
    return Loaded;
}

void OwnerDraw_Free_Images()
{
    for (const char* name : OwnerDrawPictureNames) {
        OwnerDraw_Pictures.Remove(name);
    }
    // Logged keeps its marks, so a reload stays silent about pictures already reported.
    Loaded = false;
}

BSurface* OwnerDraw_Get_Picture(const char* name)
{
    return OwnerDraw_Pictures.Get_Image(name);
}

int32_t OwnerDraw_Button_Piece_Height(int32_t button_height)
{
    // A height of 29 gives 24, a height of 30 or more gives 30.
    return button_height >= 30 ? 30 : 24;
}
