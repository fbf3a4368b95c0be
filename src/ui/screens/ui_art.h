#pragma once
#include <cstdint>

#include "foundation/point.h"
#include "foundation/rect.h"

class ConvertClass;
class ShapeFile;

// The artwork of the menus, dialogs, loading and score screens and the
// in-game sidebar frame: shapes and palettes held in global slots, loaded and
// freed by set. Every name is looked up through the open archives.
//
// A missing shape leaves its slot null; a missing palette, or one shorter
// than 768 bytes, leaves its slot unloaded (converter null). Everything that
// draws or lays out skips a null piece, whose size counts as 0.

// The 17 palette names followed by the 58 shape names.
enum : int32_t { UI_ART_PALETTE_NAMES = 17, UI_ART_SHAPE_NAMES = 58, UI_ART_NAMES = 75 };
extern const char* const UIArtNames[UI_ART_NAMES];

// A whole shape file image. Owned: the cache allocated the bytes (freed with
// the slot); otherwise they are a cached archive's copy and never deleted.
struct UIShapeSlot {
    uint8_t* Data = nullptr;
    int32_t Size = 0;
    bool Owned = false;
    ShapeFile* Shape = nullptr;  // the frames over Data; null while empty

    int32_t Width() const;
    int32_t Height() const;
};

// A 768-byte palette of 8-bit components and its converter; loaded while the
// converter is there.
struct UIPaletteSlot {
    uint8_t* Palette = nullptr;
    ConvertClass* Convert = nullptr;
};

// The shape slots, in the load order of their sets. Pairs chosen by screen
// width (the first name at 640 pixels, else the second) share one slot.
enum UIShapeId : int32_t {
    // dialog
    UI_PUDLGBGN, UI_PUDLGBGA, UI_PUDLGBGS, UI_MNBTTN,
    // shell (main-menu frame)
    UI_SDBTNANM, UI_SDMPBTN, UI_SDWRNTMP, UI_MNSCRNS, UI_MNSCRNL, UI_SDTP, UI_SDBTNBKGD, UI_SDBTM, UI_LWSCRNS,
    UI_LWSCRNL,
    // sidebar (in-game frame)
    UI_SIDEBTTN, UI_BKGDSM, UI_BKGDMD, UI_BKGDLG, UI_CREDITS, UI_TOP, UI_RADAR, UI_SIDE1, UI_SIDE2, UI_SIDE2B,
    UI_SIDE3, UI_ADDON, UI_LSPACER, UI_LENDCAP, UI_BTTNBKGD, UI_RENDCAP,
    // score: background, title, animation; multiplayer score
    UI_SCORE_BACKGROUND, UI_SCORE_TITLE, UI_SCORE_ANIM, UI_MP_SCORE,
    // campaign menu
    UI_CAMPAIGN_A, UI_CAMPAIGN_BC, UI_CAMPAIGN_S, UI_CAMPAIGN_BACKGROUND,
    UI_SHAPE_SLOTS
};
extern UIShapeSlot UIShapes[UI_SHAPE_SLOTS];

enum UIPaletteId : int32_t {
    UI_PAL_DIALOG, UI_PAL_MAIN_BUTTON, UI_PAL_LOAD_SCREEN, UI_PAL_LOAD_SIDE, UI_PAL_LOAD_BAR, UI_PAL_MP_LOAD,
    UI_PAL_SCORE, UI_PAL_MP_SCORE, UI_PAL_CAMPAIGN_MENU, UI_PAL_SHELL, UI_PAL_SHELL2, UI_PAL_SHELL_BUTTON,
    UI_PAL_SIDEBAR, UI_PAL_UI_BACKGROUND,
    UI_PALETTE_SLOTS
};
extern UIPaletteSlot UIPalettes[UI_PALETTE_SLOTS];

// Colours of the owner-drawn controls (red, green, blue).
extern const uint8_t UIControlColor1[3];
extern const uint8_t UIControlColor2[3];
extern const uint8_t UIControlColor3[3];
// The two choices of the side text colour, and the colour itself (black
// until a side is set), read by the credits counter, the radar and the
// sidebar.
extern const uint8_t UISideTextColors[2][3];
extern uint8_t UISideTextColor[3];

// Reads a palette (256 entries of 6-bit components, each widened × 4) and
// builds its converter for AlternateSurface's format. A missing or short
// file, or no alternate page, leaves both null.
void Load_UI_Palette(const char* name, uint8_t*& palette, ConvertClass*& convert);
// Loads a shape into a slot (null when missing); frees one.
void Load_UI_Shape(const char* name, UIShapeSlot& slot);
void Free_UI_Shape(UIShapeSlot& slot);
void Free_UI_Palette(UIPaletteSlot& slot);

// The sets. A set whose flag (or, without one, converter) says loaded is not
// loaded again; a free leaves null slots, so a set may be loaded again.
void Init_UI_Art();
void Free_UI_Art();

void Load_Dialog_Art();
void Free_Dialog_Art();
void Load_Dialog_Shapes();
void Load_Dialog_Palettes();
void Free_Dialog_Shapes();
void Free_Dialog_Palettes();

// The shell set lives in the neutral archive, opened while it is loaded.
void Load_Shell_Art();
void Free_Shell_Art();
void Reload_Shell_Art();
void Load_Shell_Shapes();
void Load_Shell_Palettes();
void Free_Shell_Shapes();
void Free_Shell_Palettes();

void Load_Sidebar_Art();
void Free_Sidebar_Art();
void Reload_Sidebar_Art();
void Load_Sidebar_Shapes();
void Load_Sidebar_Palettes();
void Free_Sidebar_Shapes();
void Free_Sidebar_Palettes();
void Reload_Sidebar_Shapes();
void Reload_Sidebar_Palettes();

// side: 0 the first side's files, non-zero the second's.
void Load_Load_Screen_Palettes(int32_t side);
void Free_Load_Screen_Palettes();
void Load_MP_Load_Palette();
void Free_MP_Load_Palette();

void Load_Score_Art(int32_t side);
void Free_Score_Art();
void Load_Score_Shapes(int32_t side);
void Load_Score_Palette(int32_t side);
void Free_Score_Shapes();
void Free_Score_Palette();

void Load_MP_Score_Art(int32_t side);
void Free_MP_Score_Art();
void Load_MP_Score_Shape(int32_t side);
void Load_MP_Score_Palette(int32_t side);
void Free_MP_Score_Shape();
void Free_MP_Score_Palette();

// No flag: the caller pairs them.
void Load_Campaign_Menu_Art();
void Free_Campaign_Menu_Art();
void Load_Campaign_Menu_Shapes();
void Load_Campaign_Menu_Palette();
void Free_Campaign_Menu_Shapes();
void Free_Campaign_Menu_Palette();

// The loading screen's shapes by screen width.
const char* Title_Bar_Shape_Name(int32_t width);
const char* Load_Bar_Shape_Name(int32_t width);

// The side text colour of side 0, or of the other side.
void Set_Side_Text_Color(int32_t side);

// Palette and converter of each slot.
uint8_t* Dialog_Palette();
ConvertClass* Dialog_Convert();
uint8_t* Main_Button_Palette();
ConvertClass* Main_Button_Convert();
uint8_t* Load_Screen_Palette();
ConvertClass* Load_Screen_Convert();
uint8_t* Load_Side_Palette();
ConvertClass* Load_Side_Convert();
uint8_t* Load_Bar_Palette();
ConvertClass* Load_Bar_Convert();
uint8_t* MP_Load_Palette();
ConvertClass* MP_Load_Convert();
uint8_t* Score_Palette();
ConvertClass* Score_Convert();
uint8_t* MP_Score_Palette();
ConvertClass* MP_Score_Convert();
uint8_t* Campaign_Menu_Palette();
ConvertClass* Campaign_Menu_Convert();
uint8_t* Shell_Palette();
ConvertClass* Shell_Convert();
uint8_t* Shell2_Palette();
ConvertClass* Shell2_Convert();
uint8_t* Shell_Button_Palette();
ConvertClass* Shell_Button_Convert();
uint8_t* Sidebar_Palette();
ConvertClass* Sidebar_Convert();
uint8_t* UI_Background_Palette();
ConvertClass* UI_Background_Convert();
bool Shell_Art_Loaded();
bool Sidebar_Art_Loaded();
bool Score_Art_Loaded();
bool MP_Score_Art_Loaded();

// Small rectangle and point routines kept with the cache.
Point2D& Point2D_Set(Point2D& destination, const Point2D& source);
int32_t Point2D_Set_X(Point2D& destination, const Point2D& source);
TRect<int>& Rect_Inset(TRect<int>& rect, int n);
TRect<int>& Rect_Inset_XY(TRect<int>& rect, int dx, int dy);

// The tactical view of the current screen (ScreenRect): the sidebar takes
// the right 168 pixels, the command bar the bottom 32.
TRect<int32_t> Tactical_Rect();
