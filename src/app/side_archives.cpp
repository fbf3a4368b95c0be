/*
 * Opens and releases the archives that depend on the player's side, and loads the interface
 * settings that go with them. The pointers are globals owned here: a non-null one is an open
 * archive, and Release both deletes it and makes it null. Preparing a side releases the former one
 * first, then runs the hooks in SetupRows between the loading steps.
 */
#include "app/side_archives.h"

#include <cstdio>

#include "app/globals.h"
#include "app/setup_rows.h"
#include "io/file/cd.h"
#include "io/file/game_file.h"
#include "io/file/mix_file.h"
#include "io/text/game_ini.h"
#include "net/session/session.h"
#include "rules/rules.h"

MixFileClass* NeutralMix = nullptr;
MixFileClass* SideMix = nullptr;
MixFileClass* SideSupplementMix = nullptr;
MixFileClass* SideExtraMix = nullptr;
GameINIClass UIINI;

namespace {

void Release(MixFileClass*& held)
{
    // Deleting null does nothing, so releasing twice or before any archive was opened is harmless.
    delete held;
    held = nullptr;
}

// The archive of that name, or null when it cannot be read.
MixFileClass* Open(const char* name)
{
    if (!GameFileClass::Exists(name)) {
        return nullptr;
    }
    auto* archive = new MixFileClass(name, &FastKey);
    // An archive that exists but does not load is deleted here, so callers need to test only for
    // null.
    if (!archive->Is_Loaded()) {
        delete archive;
        return nullptr;
    }
    return archive;
}

}  // namespace

bool Release_Neutral_Mixfile()
{
    Release(NeutralMix);
    return true;
}

bool Prepare_Neutral_Mixfile()
{
    Release_Neutral_Mixfile();
    NeutralMix = Open("NEUTRAL.MIX");
    return NeutralMix != nullptr;
}

void Release_Side_Mixfiles()
{
    Release(SideMix);
    Release(SideSupplementMix);
    Release(SideExtraMix);
}

bool Prepare_Side_Mixfiles(int32_t side)
{
    // Settled before anything is released: when the disc is neither 0 nor 1, the former side's
    // archives stay open.
    if (side == -1) {
        side = Get_Current_Disc();
        if (side != 0 && side != 1) {
            return false;
        }
    }
    Release_Side_Mixfiles();
    if (SetupRows.Speech_Side != nullptr) {
        SetupRows.Speech_Side(side);
    }

    char name[32];
    // File numbers start at 1, so side 0 opens SIDEC01.MIX and side 1 opens SIDEC02.MIX.
    std::snprintf(name, sizeof(name), "SIDEC%02d.MIX", side + 1);
    SideMix = Open(name);
    // Stopping here leaves UIINI with its former contents, although the speech hook has already
    // been given the new side.
    if (SideMix == nullptr) {
        return false;
    }
    SideMix->Cache();
    std::snprintf(name, sizeof(name), "SIDENC%02d.MIX", side + 1);
    SideSupplementMix = Open(name);

    if (SetupRows.Side_Artwork != nullptr) {
        SetupRows.Side_Artwork(side);
    }
    GameFileClass ui("UI.INI");
    UIINI.Clear();
    // On this failure the new side's archives stay open and the sidebar hook is not run.
    if (!ui.Is_Available() || UIINI.Load(ui, false, false) == 0) {
        return false;
    }
    if (Rules != nullptr) {
        // The flag is true for every session type other than a normal game or a skirmish.
        Rules->Advanced_Command_Bar(UIINI, Session.Type != GAME_NORMAL && Session.Type != GAME_SKIRMISH);
    }
    if (SetupRows.Sidebar_Refresh != nullptr) {
        SetupRows.Sidebar_Refresh();
    }
    return true;
}
