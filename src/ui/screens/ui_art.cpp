/*
 * Keeps the menu, dialog, loading, score and in-game sidebar artwork in two global slot arrays,
 * one for shapes and one for palettes with their converters. The set loaders go through
 * Load_UI_Shape or Load_UI_Palette, which leave a slot null on failure, so callers test the slot
 * instead of a return value. Shell, sidebar and the two score sets carry a loaded flag; the other
 * sets rely on the state of the slots. Shell and sidebar also own a layout computed from the
 * shapes' sizes, so their shapes are loaded before it. Files chosen by screen width are picked at
 * load time, so a new width takes effect only after a reload.
 */
#include "ui/screens/ui_art.h"

#include <cstring>
#include <new>

#include "app/globals.h"
#include "app/side_archives.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/dsurface.h"
#include "io/file/game_file.h"
#include "ui/screens/shell_frames.h"

// The loaders below take their names from their own tables and literals, not from here, so a
// renamed file has to be changed in both places. The order here is not the slot order either.
const char* const UIArtNames[UI_ART_NAMES] = {
    "DIALOG.PAL", "MAINBTTN.PAL", "LDSCRN.PAL", "LDSCRNA.PAL", "LDSCRNS.PAL", "SPLDBR.PAL", "MPLS.PAL",
    "ASCORE.PAL", "SSCORE.PAL", "MPASCRN.PAL", "MPSSCRN.PAL", "FSSCRN.PAL", "SHELL.PAL", "SHELL2.PAL",
    "SDBTNANM.PAL", "SIDEBAR.PAL", "UIBKGD.PAL",
    "TTLBR640.SHP", "TTLBR800.SHP", "SPLDBRS.SHP", "SPLDBRL.SHP", "PUDLGBGN.SHP", "PUDLGBGA.SHP", "PUDLGBGS.SHP",
    "MNBTTN.SHP", "ASCRBKSM.SHP", "ASCRBKMD.SHP", "ASCRTSM.SHP", "ASCRTMD.SHP", "ASCRASM.SHP", "ASCRAMD.SHP",
    "SSCRBKSM.SHP", "SSCRBKMD.SHP", "SSCRTSM.SHP", "SSCRTMD.SHP", "SSCRASM.SHP", "SSCRAMD.SHP", "MPASCRNS.SHP",
    "MPASCRNL.SHP", "MPSSCRNS.SHP", "MPSSCRNL.SHP", "FSASM.SHP", "FSALG.SHP", "FSBCSM.SHP", "FSBCLG.SHP",
    "FSSSM.SHP", "FSSLG.SHP", "FSBKGDSM.SHP", "FSBKGDLG.SHP", "SDBTNANM.SHP", "SDMPBTN.SHP", "SDWRNTMP.SHP",
    "MNSCRNS.SHP", "MNSCRNL.SHP", "SDTP.SHP", "SDBTNBKGD.SHP", "SDBTM.SHP", "LWSCRNS.SHP", "LWSCRNL.SHP",
    "SIDEBTTN.SHP", "BKGDSM.SHP", "BKGDMD.SHP", "BKGDLG.SHP", "CREDITS.SHP", "TOP.SHP", "RADAR.SHP", "SIDE1.SHP",
    "SIDE2.SHP", "SIDE2B.SHP", "SIDE3.SHP", "ADDON.SHP", "LSPACER.SHP", "LENDCAP.SHP", "BTTNBKGD.SHP",
    "RENDCAP.SHP",
};

UIShapeSlot UIShapes[UI_SHAPE_SLOTS];
UIPaletteSlot UIPalettes[UI_PALETTE_SLOTS];

const uint8_t UIControlColor1[3] = {72, 0, 0};
const uint8_t UIControlColor2[3] = {72, 0, 0};
const uint8_t UIControlColor3[3] = {0, 82, 117};
const uint8_t UISideTextColors[2][3] = {{164, 210, 255}, {255, 255, 0}};
uint8_t UISideTextColor[3] = {0, 0, 0};

namespace {

// Each flag records that its set's load ran, not that the files were found: with files missing,
// the flagged load still does nothing until the set is freed.
bool ShellLoaded = false;
bool SidebarLoaded = false;
bool ScoreLoaded = false;
bool MPScoreLoaded = false;

// Names of the sets, in slot order.
constexpr const char* DIALOG_SHAPES[] = {"PUDLGBGN.SHP", "PUDLGBGA.SHP", "PUDLGBGS.SHP", "MNBTTN.SHP"};
// Load_Shapes pairs names with slots by position, so the order must follow UIShapeId. The asserts
// below catch a wrong count but not two swapped names.
constexpr const char* SHELL_SHAPES[] = {"SDBTNANM.SHP", "SDMPBTN.SHP", "SDWRNTMP.SHP", "MNSCRNS.SHP",
                                        "MNSCRNL.SHP",  "SDTP.SHP",    "SDBTNBKGD.SHP", "SDBTM.SHP",
                                        "LWSCRNS.SHP",  "LWSCRNL.SHP"};
constexpr const char* SIDEBAR_SHAPES[] = {"SIDEBTTN.SHP", "BKGDSM.SHP",  "BKGDMD.SHP",   "BKGDLG.SHP",
                                          "CREDITS.SHP",  "TOP.SHP",     "RADAR.SHP",    "SIDE1.SHP",
                                          "SIDE2.SHP",    "SIDE2B.SHP",  "SIDE3.SHP",    "ADDON.SHP",
                                          "LSPACER.SHP",  "LENDCAP.SHP", "BTTNBKGD.SHP", "RENDCAP.SHP"};
static_assert(std::size(DIALOG_SHAPES) == UI_SDBTNANM - UI_PUDLGBGN);
static_assert(std::size(SHELL_SHAPES) == UI_SIDEBTTN - UI_SDBTNANM);
static_assert(std::size(SIDEBAR_SHAPES) == UI_SCORE_BACKGROUND - UI_SIDEBTTN);

// The first name at 640 pixels wide, else the second.
const char* By_Width(const char* small, const char* large)
{
    return ScreenRect.Width == 640 ? small : large;
}

// Entry i goes to slot first + i. For the shell set, entry 2, SDWRNTMP.SHP, lands in UI_SDBTNANM +
// 2, which is UI_SDWRNTMP.
void Load_Shapes(UIShapeId first, const char* const* names, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        Load_UI_Shape(names[i], UIShapes[first + i]);
    }
}

// The end slot is excluded, so a caller passes the first slot of the following set.
void Free_Shapes(UIShapeId first, UIShapeId end)
{
    for (int32_t i = first; i < end; ++i) {
        Free_UI_Shape(UIShapes[i]);
    }
}

// A slot that has a converter is left alone, even if name differs from the file it was loaded
// from. To switch files, for example for another side, free the slot first.
void Load_Palette(UIPaletteId slot, const char* name)
{
    if (UIPalettes[slot].Convert == nullptr) {
        // Load_UI_Palette overwrites both pointers without deleting what they held, so the slot is
        // emptied beforehand.
        Free_UI_Palette(UIPalettes[slot]);
        Load_UI_Palette(name, UIPalettes[slot].Palette, UIPalettes[slot].Convert);
    }
}

}  // namespace

int32_t UIShapeSlot::Width() const
{
    return Shape != nullptr ? Shape->Get_Width() : 0;
}

int32_t UIShapeSlot::Height() const
{
    return Shape != nullptr ? Shape->Get_Height() : 0;
}

// Both outputs are set together or stay null together: palette is assigned only once the converter
// exists. The caller owns both and releases them as Free_UI_Palette does.
void Load_UI_Palette(const char* name, uint8_t*& palette, ConvertClass*& convert)
{
    palette = nullptr;
    convert = nullptr;
    if (name == nullptr || AlternateSurface == nullptr) {
        return;
    }
    GameFileClass file(name);
    // The size is checked before reading because the loop below takes exactly BYTE_SIZE bytes; a
    // longer file is accepted and its tail ignored.
    if (!file.Is_Available() || file.Size() < PaletteClass::BYTE_SIZE) {
        return;
    }
    bool allocated = false;
    auto* bytes = static_cast<uint8_t*>(Load_File_Data(name, allocated));
    if (bytes == nullptr) {
        return;
    }
    auto* wide = new (std::nothrow) uint8_t[PaletteClass::BYTE_SIZE];
    if (wide != nullptr) {
        for (int32_t i = 0; i < PaletteClass::BYTE_SIZE; ++i) {
            // The 6-bit maximum 63 becomes 252, not 255. The cast keeps the low eight bits, so an
            // input of 64 would wrap to 0.
            wide[i] = uint8_t(bytes[i] << 2);
        }
    }
    // The file bytes are released before wide is tested, so a failed allocation takes the same
    // path. Bytes not allocated for this call belong to the archive cache and must not be deleted.
    if (allocated) {
        delete[] bytes;
    }
    if (wide == nullptr) {
        return;
    }
    const PaletteClass colors(wide);
    convert = new (std::nothrow) ConvertClass(colors, colors, *AlternateSurface, 1, false);
    if (convert == nullptr) {
        delete[] wide;
        return;
    }
    palette = wide;
}

// Any earlier content is dropped first, so loading over a full slot does not leak, and a failed
// load leaves the slot empty instead of holding the old shape.
void Load_UI_Shape(const char* name, UIShapeSlot& slot)
{
    Free_UI_Shape(slot);
    GameFileClass file(name);
    if (!file.Is_Available()) {
        return;
    }
    const int32_t size = file.Size();
    bool allocated = false;
    auto* data = static_cast<uint8_t*>(Load_File_Data(name, allocated));
    if (data == nullptr) {
        return;
    }
    // An empty file creates no ShapeFile and joins the allocation failure path below, which gives
    // back the bytes if they were allocated here.
    auto* shape = size > 0 ? new (std::nothrow) ShapeFile(data, size) : nullptr;
    if (shape == nullptr) {
        if (allocated) {
            delete[] data;
        }
        return;
    }
    // The slot is filled only after everything has succeeded. The shape works over data, so both
    // must live and be released together.
    slot.Data = data;
    slot.Size = size;
    slot.Owned = allocated;
    slot.Shape = shape;
}

void Free_UI_Shape(UIShapeSlot& slot)
{
    // The shape goes before the bytes it refers to. Resetting the slot afterwards makes a second
    // free harmless, since deleting null does nothing and Owned is false.
    delete slot.Shape;
    if (slot.Owned) {
        delete[] slot.Data;
    }
    slot = UIShapeSlot{};
}

void Free_UI_Palette(UIPaletteSlot& slot)
{
    delete[] slot.Palette;
    delete slot.Convert;
    slot = UIPaletteSlot{};
}

void Init_UI_Art()
{
    Load_Dialog_Art();
    Load_Shell_Art();
}

// Covers the dialog, shell and sidebar sets; loading, score and campaign art is released through
// its own functions.
void Free_UI_Art()
{
    Free_Dialog_Art();
    // Free_Shell_Art does not test the flag itself and releases the neutral archive, so it is
    // called only when a matching load prepared that archive.
    if (ShellLoaded) {
        Free_Shell_Art();
    }
    // The sidebar parts are freed whatever the flag says, because its shapes and palettes can also
    // be loaded separately without setting it.
    Free_Sidebar_Shapes();
    Free_Sidebar_Palettes();
    Free_Sidebar_Layout();
    SidebarLoaded = false;
}

// On a repeated call the shapes are read again, while palettes that already have a converter are
// kept.
void Load_Dialog_Art()
{
    Load_Dialog_Shapes();
    Load_Dialog_Palettes();
}

void Free_Dialog_Art()
{
    Free_Dialog_Shapes();
    Free_Dialog_Palettes();
}

void Load_Dialog_Shapes()
{
    Load_Shapes(UI_PUDLGBGN, DIALOG_SHAPES, int32_t(std::size(DIALOG_SHAPES)));
}

void Load_Dialog_Palettes()
{
    Load_Palette(UI_PAL_DIALOG, "DIALOG.PAL");
    Load_Palette(UI_PAL_MAIN_BUTTON, "MAINBTTN.PAL");
}

void Free_Dialog_Shapes()
{
    Free_Shapes(UI_PUDLGBGN, UI_SDBTNANM);
}

void Free_Dialog_Palettes()
{
    Free_UI_Palette(UIPalettes[UI_PAL_DIALOG]);
    Free_UI_Palette(UIPalettes[UI_PAL_MAIN_BUTTON]);
}

void Load_Shell_Art()
{
    if (ShellLoaded) {
        return;
    }
    // The archive must be open before the shapes and palettes are looked up, and the shapes must
    // be in their slots before the layout measures them.
    Prepare_Neutral_Mixfile();
    Load_Shell_Shapes();
    Load_Shell_Palettes();
    Compute_Shell_Layout(ScreenRect.Width, ScreenRect.Height);
    ShellLoaded = true;
}

void Free_Shell_Art()
{
    ShellLoaded = false;
    Free_Shell_Shapes();
    Free_Shell_Palettes();
    Free_Shell_Layout();
    // Released last, because shapes that are not owned still point into a cached archive's bytes
    // until their slots are cleared.
    Release_Neutral_Mixfile();
}

// Also serves as a first load when the set is not loaded. Both the width-dependent layout and the
// art are renewed.
void Reload_Shell_Art()
{
    if (ShellLoaded) {
        Free_Shell_Art();
    }
    Load_Shell_Art();
}

void Load_Shell_Shapes()
{
    Load_Shapes(UI_SDBTNANM, SHELL_SHAPES, int32_t(std::size(SHELL_SHAPES)));
}

void Load_Shell_Palettes()
{
    Load_Palette(UI_PAL_SHELL, "SHELL.PAL");
    Load_Palette(UI_PAL_SHELL2, "SHELL2.PAL");
    Load_Palette(UI_PAL_SHELL_BUTTON, "SDBTNANM.PAL");
}

void Free_Shell_Shapes()
{
    Free_Shapes(UI_SDBTNANM, UI_SIDEBTTN);
}

void Free_Shell_Palettes()
{
    Free_UI_Palette(UIPalettes[UI_PAL_SHELL]);
    Free_UI_Palette(UIPalettes[UI_PAL_SHELL2]);
    Free_UI_Palette(UIPalettes[UI_PAL_SHELL_BUTTON]);
}

void Load_Sidebar_Art()
{
    if (SidebarLoaded) {
        return;
    }
    Load_Sidebar_Shapes();
    Load_Sidebar_Palettes();
    Compute_Sidebar_Layout(ScreenRect.Width, ScreenRect.Height);
    SidebarLoaded = true;
}

void Free_Sidebar_Art()
{
    SidebarLoaded = false;
    Free_Sidebar_Shapes();
    Free_Sidebar_Palettes();
    Free_Sidebar_Layout();
}

// Frees without testing the flag, so parts loaded separately are dropped too; clearing the flag is
// what lets the load run again.
void Reload_Sidebar_Art()
{
    Free_Sidebar_Art();
    Load_Sidebar_Art();
}

void Load_Sidebar_Shapes()
{
    Load_Shapes(UI_SIDEBTTN, SIDEBAR_SHAPES, int32_t(std::size(SIDEBAR_SHAPES)));
}

void Load_Sidebar_Palettes()
{
    Load_Palette(UI_PAL_SIDEBAR, "SIDEBAR.PAL");
    Load_Palette(UI_PAL_UI_BACKGROUND, "UIBKGD.PAL");
}

void Free_Sidebar_Shapes()
{
    Free_Shapes(UI_SIDEBTTN, UI_SCORE_BACKGROUND);
}

void Free_Sidebar_Palettes()
{
    Free_UI_Palette(UIPalettes[UI_PAL_SIDEBAR]);
    Free_UI_Palette(UIPalettes[UI_PAL_UI_BACKGROUND]);
}

// Renews the pieces only; the sidebar layout is not recomputed here, unlike in Reload_Sidebar_Art.
void Reload_Sidebar_Shapes()
{
    Free_Sidebar_Shapes();
    Load_Sidebar_Shapes();
}

void Reload_Sidebar_Palettes()
{
    // Without this free, Load_Palette would see the existing converters and keep the old palettes.
    Free_Sidebar_Palettes();
    Load_Sidebar_Palettes();
}

// The side matters only while its slot is empty: after loading side 0, a call with side 1 keeps
// LDSCRNA.PAL until Free_Load_Screen_Palettes has run.
void Load_Load_Screen_Palettes(int32_t side)
{
    Load_Palette(UI_PAL_LOAD_SCREEN, "LDSCRN.PAL");
    Load_Palette(UI_PAL_LOAD_SIDE, side == 0 ? "LDSCRNA.PAL" : "LDSCRNS.PAL");
    Load_Palette(UI_PAL_LOAD_BAR, "SPLDBR.PAL");
}

void Free_Load_Screen_Palettes()
{
    Free_UI_Palette(UIPalettes[UI_PAL_LOAD_SCREEN]);
    Free_UI_Palette(UIPalettes[UI_PAL_LOAD_SIDE]);
    Free_UI_Palette(UIPalettes[UI_PAL_LOAD_BAR]);
}

void Load_MP_Load_Palette()
{
    Load_Palette(UI_PAL_MP_LOAD, "MPLS.PAL");
}

void Free_MP_Load_Palette()
{
    Free_UI_Palette(UIPalettes[UI_PAL_MP_LOAD]);
}

// While the flag is set, another side is ignored; call Free_Score_Art before changing sides.
void Load_Score_Art(int32_t side)
{
    if (ScoreLoaded) {
        return;
    }
    Load_Score_Shapes(side);
    Load_Score_Palette(side);
    ScoreLoaded = true;
}

void Free_Score_Art()
{
    // Parts loaded directly through Load_Score_Shapes or Load_Score_Palette do not set the flag,
    // so they are freed through their own functions, not here.
    if (!ScoreLoaded) {
        return;
    }
    ScoreLoaded = false;
    Free_Score_Shapes();
    Free_Score_Palette();
}

// Side and width together pick one of four files per slot: side 1 at 800 pixels wide takes
// SSCRBKMD.SHP as background, side 0 at 640 takes ASCRBKSM.SHP.
void Load_Score_Shapes(int32_t side)
{
    const bool first = side == 0;
    Load_UI_Shape(first ? By_Width("ASCRBKSM.SHP", "ASCRBKMD.SHP") : By_Width("SSCRBKSM.SHP", "SSCRBKMD.SHP"),
                  UIShapes[UI_SCORE_BACKGROUND]);
    Load_UI_Shape(first ? By_Width("ASCRTSM.SHP", "ASCRTMD.SHP") : By_Width("SSCRTSM.SHP", "SSCRTMD.SHP"),
                  UIShapes[UI_SCORE_TITLE]);
    Load_UI_Shape(first ? By_Width("ASCRASM.SHP", "ASCRAMD.SHP") : By_Width("SSCRASM.SHP", "SSCRAMD.SHP"),
                  UIShapes[UI_SCORE_ANIM]);
}

void Load_Score_Palette(int32_t side)
{
    Load_Palette(UI_PAL_SCORE, side == 0 ? "ASCORE.PAL" : "SSCORE.PAL");
}

void Free_Score_Shapes()
{
    // Stops before UI_MP_SCORE, so the multiplayer score shape, which has its own flag, survives.
    Free_Shapes(UI_SCORE_BACKGROUND, UI_MP_SCORE);
}

void Free_Score_Palette()
{
    Free_UI_Palette(UIPalettes[UI_PAL_SCORE]);
}

void Load_MP_Score_Art(int32_t side)
{
    if (MPScoreLoaded) {
        return;
    }
    Load_MP_Score_Shape(side);
    Load_MP_Score_Palette(side);
    MPScoreLoaded = true;
}

void Free_MP_Score_Art()
{
    if (!MPScoreLoaded) {
        return;
    }
    MPScoreLoaded = false;
    Free_MP_Score_Shape();
    Free_MP_Score_Palette();
}

void Load_MP_Score_Shape(int32_t side)
{
    Load_UI_Shape(side == 0 ? By_Width("MPASCRNS.SHP", "MPASCRNL.SHP") : By_Width("MPSSCRNS.SHP", "MPSSCRNL.SHP"),
                  UIShapes[UI_MP_SCORE]);
}

void Load_MP_Score_Palette(int32_t side)
{
    Load_Palette(UI_PAL_MP_SCORE, side == 0 ? "MPASCRN.PAL" : "MPSSCRN.PAL");
}

void Free_MP_Score_Shape()
{
    Free_UI_Shape(UIShapes[UI_MP_SCORE]);
}

void Free_MP_Score_Palette()
{
    Free_UI_Palette(UIPalettes[UI_PAL_MP_SCORE]);
}

void Load_Campaign_Menu_Art()
{
    Load_Campaign_Menu_Shapes();
    Load_Campaign_Menu_Palette();
}

void Free_Campaign_Menu_Art()
{
    Free_Campaign_Menu_Shapes();
    Free_Campaign_Menu_Palette();
}

void Load_Campaign_Menu_Shapes()
{
    Load_UI_Shape(By_Width("FSASM.SHP", "FSALG.SHP"), UIShapes[UI_CAMPAIGN_A]);
    Load_UI_Shape(By_Width("FSBCSM.SHP", "FSBCLG.SHP"), UIShapes[UI_CAMPAIGN_BC]);
    Load_UI_Shape(By_Width("FSSSM.SHP", "FSSLG.SHP"), UIShapes[UI_CAMPAIGN_S]);
    Load_UI_Shape(By_Width("FSBKGDSM.SHP", "FSBKGDLG.SHP"), UIShapes[UI_CAMPAIGN_BACKGROUND]);
}

void Load_Campaign_Menu_Palette()
{
    Load_Palette(UI_PAL_CAMPAIGN_MENU, "FSSCRN.PAL");
}

void Free_Campaign_Menu_Shapes()
{
    // Runs to the end of the slot array, so a slot added after the campaign ones would be freed
    // here as well.
    Free_Shapes(UI_CAMPAIGN_A, UI_SHAPE_SLOTS);
}

void Free_Campaign_Menu_Palette()
{
    Free_UI_Palette(UIPalettes[UI_PAL_CAMPAIGN_MENU]);
}

// Tests the width passed in, not ScreenRect; every width other than 640 gets the larger file.
const char* Title_Bar_Shape_Name(int32_t width)
{
    return width == 640 ? "TTLBR640.SHP" : "TTLBR800.SHP";
}

const char* Load_Bar_Shape_Name(int32_t width)
{
    return width == 640 ? "SPLDBRS.SHP" : "SPLDBRL.SHP";
}

void Set_Side_Text_Color(int32_t side)
{
    // Any non-zero side selects the second colour, so the index stays within the two rows.
    std::memcpy(UISideTextColor, UISideTextColors[side == 0 ? 0 : 1], sizeof(UISideTextColor));
}

// Each use defines two functions, such as Dialog_Palette and Dialog_Convert. They never load
// anything and return null for an empty slot. The slot keeps ownership, so a pointer obtained here
// must be fetched again after a free or reload.
#define UI_PALETTE_ACCESSORS(name, slot)                                   \
    uint8_t* name##_Palette() { return UIPalettes[slot].Palette; }         \
    ConvertClass* name##_Convert() { return UIPalettes[slot].Convert; }
UI_PALETTE_ACCESSORS(Dialog, UI_PAL_DIALOG)
UI_PALETTE_ACCESSORS(Main_Button, UI_PAL_MAIN_BUTTON)
UI_PALETTE_ACCESSORS(Load_Screen, UI_PAL_LOAD_SCREEN)
UI_PALETTE_ACCESSORS(Load_Side, UI_PAL_LOAD_SIDE)
UI_PALETTE_ACCESSORS(Load_Bar, UI_PAL_LOAD_BAR)
UI_PALETTE_ACCESSORS(MP_Load, UI_PAL_MP_LOAD)
UI_PALETTE_ACCESSORS(Score, UI_PAL_SCORE)
UI_PALETTE_ACCESSORS(MP_Score, UI_PAL_MP_SCORE)
UI_PALETTE_ACCESSORS(Campaign_Menu, UI_PAL_CAMPAIGN_MENU)
UI_PALETTE_ACCESSORS(Shell, UI_PAL_SHELL)
UI_PALETTE_ACCESSORS(Shell2, UI_PAL_SHELL2)
UI_PALETTE_ACCESSORS(Shell_Button, UI_PAL_SHELL_BUTTON)
UI_PALETTE_ACCESSORS(Sidebar, UI_PAL_SIDEBAR)
UI_PALETTE_ACCESSORS(UI_Background, UI_PAL_UI_BACKGROUND)
#undef UI_PALETTE_ACCESSORS

bool Shell_Art_Loaded()
{
    return ShellLoaded;
}

bool Sidebar_Art_Loaded()
{
    return SidebarLoaded;
}

bool Score_Art_Loaded()
{
    return ScoreLoaded;
}

bool MP_Score_Art_Loaded()
{
    return MPScoreLoaded;
}

Point2D& Point2D_Set(Point2D& destination, const Point2D& source)
{
    destination = source;
    return destination;
}

int32_t Point2D_Set_X(Point2D& destination, const Point2D& source)
{
    destination = source;
    return destination.X;
}

TRect<int>& Rect_Inset(TRect<int>& rect, int n)
{
    return Rect_Inset_XY(rect, n, n);
}

// Moves the corner in and takes each margin off both sides: 100 × 50 at (10, 10) with dx 5 and dy
// 3 becomes 90 × 44 at (15, 13). Negative margins grow the rectangle. Sizes are not clamped, so a
// width of 8 with dx 5 gives -2.
TRect<int>& Rect_Inset_XY(TRect<int>& rect, int dx, int dy)
{
    rect.X += dx;
    rect.Y += dy;
    rect.Width -= 2 * dx;
    rect.Height -= 2 * dy;
    return rect;
}

// Computed from ScreenRect on each call, so it follows a resolution change: 800 × 600 gives a view
// of 632 × 568.
TRect<int32_t> Tactical_Rect()
{
    // The sidebar is always on the right, which keeps the view at x 0.
    return {0, 0, ScreenRect.Width - 168, ScreenRect.Height - 32};
}
