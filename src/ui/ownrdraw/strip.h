#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/win32/win_types.h"

class ConvertClass;
class ShapeFile;

// The full-screen menus' look: which dialogs carry the shell strip, which of
// their controls sit on it, which small dialogs frame their buttons, the
// strip's slide in and out, and the animated pictures started when a dialog
// is prepared. Everything is keyed by the dialog's DialogId and the
// control's ID; a window without a record belongs to no set.

namespace OwnerDrawStrip {

// A run of control IDs of one dialog (First..Last); dialog 0: every dialog.
struct ControlRun {
    int32_t Dialog;
    int32_t First;
    int32_t Last;
};

inline constexpr int32_t STRIP_DIALOGS[] = {107, 115, 148, 163, 181, 183, 184, 187, 188, 189, 213,
                                            214, 215, 216, 226, 245, 255, 256, 257, 258, 259, 261,
                                            264, 268, 297, 692, 693, 3002, 3003, 3014, 3015};
inline constexpr int32_t STRIP_FRAME_DIALOGS[] = {
    107, 115, 148, 163, 181, 182, 183, 184, 187, 188, 189, 194, 201, 212,  213,  214,  215,  216, 226,
    230, 231, 234, 243, 244, 245, 251, 254, 255, 256, 257, 258, 259, 261,  264,  267,  268,  270, 271,
    274, 275, 276, 278, 279, 284, 285, 290, 293, 297, 692, 693, 700, 3002, 3003, 3014, 3015};
inline constexpr int32_t SMALL_FRAME_DIALOGS[] = {195, 196, 206, 207, 208, 211, 217, 225, 240,
                                                  252, 269, 277, 283, 286, 287, 288, 289, 294};
inline constexpr int32_t ANIMATED_DIALOGS[] = {148, 187, 213, 214, 215, 216, 226, 230, 231, 243,
                                               244, 245, 254, 256, 257, 270, 271, 274, 276, 278,
                                               279, 284, 285, 290, 293, 297, 700, 3014, 3015};
// The dialogs whose title (1684) is on the strip.
inline constexpr int32_t TITLE_DIALOGS[] = {107, 115, 148, 163, 181, 183, 184, 187, 188, 189, 194, 201,
                                            213, 214, 215, 216, 226, 230, 231, 243, 244, 245, 255, 256,
                                            257, 258, 259, 261, 264, 265, 268, 270, 271, 275, 276, 278,
                                            279, 284, 285, 293, 297, 692, 693, 700, 3002, 3003, 3014, 3015};
// The dialogs whose map picture (1128) is on the strip.
inline constexpr int32_t MAP_PICTURE_DIALOGS[] = {107, 188, 189, 194, 201, 258, 261, 275};

inline constexpr ControlRun STRIP_BUTTONS[] = {
    {107, 1411, 1411},  {107, 1733, 1733},  {148, 1038, 1038},  {181, 1310, 1314},  {182, 1316, 1316},
    {182, 1737, 1737},  {182, 1810, 1810},  {183, 1039, 1039},  {187, 1740, 1741},  {188, 1416, 1416},
    {188, 1448, 1448},  {188, 1450, 1450},  {188, 1772, 1772},  {194, 1416, 1416},  {194, 1448, 1448},
    {194, 1450, 1450},  {194, 1772, 1772},  {189, 1439, 1439},  {189, 1448, 1448},  {189, 1772, 1772},
    {201, 1439, 1439},  {201, 1448, 1448},  {201, 1772, 1772},  {213, 1485, 1486},  {215, 1, 1},
    {230, 1, 1},        {243, 1, 1},        {244, 1, 1},        {216, 1739, 1739},  {226, 1372, 1372},
    {226, 1400, 1400},  {226, 1667, 1668},  {226, 1670, 1670},  {231, 1, 1},        {231, 1398, 1398},
    {278, 1474, 1474},  {278, 1579, 1579},  {278, 1581, 1581},  {278, 1794, 1795},  {692, 1735, 1735},
    {700, 1, 1},        {700, 1594, 1594},  {3003, 1324, 1325}, {251, 1, 1},        {251, 6, 6},
    {254, 1, 1},        {255, 1313, 1314},  {256, 1401, 1401},  {256, 1672, 1673},  {257, 1677, 1679},
    {258, 1448, 1448},  {258, 1450, 1450},  {258, 1559, 1559},  {258, 1772, 1772},  {261, 1730, 1733},
    {265, 1, 1},        {265, 1339, 1339},  {265, 1573, 1573},  {270, 1760, 1764},  {284, 1760, 1764},
    {271, 1337, 1337},  {271, 1770, 1772},  {285, 1337, 1337},  {285, 1770, 1772},  {274, 1, 2},
    {290, 1, 2},        {275, 1341, 1341},  {275, 1368, 1368},  {275, 1567, 1567},  {275, 1579, 1579},
    {275, 1581, 1581},  {275, 1673, 1673},  {276, 1671, 1672},  {276, 1770, 1772},  {297, 1861, 1861},
    {693, 1736, 1736},  {3002, 1313, 1314}, {3014, 1745, 1745}, {3015, 1745, 1745},
};

// One back button per dialog.
inline constexpr ControlRun BACK_BUTTONS[] = {
    {148, 1670, 1670},  {163, 1670, 1670},  {181, 1670, 1670},  {182, 1670, 1670},  {183, 1670, 1670},
    {184, 1670, 1670},  {213, 1670, 1670},  {214, 1670, 1670},  {216, 1670, 1670},  {245, 1670, 1670},
    {256, 1670, 1670},  {257, 1670, 1670},  {265, 1670, 1670},  {270, 1670, 1670},  {271, 1670, 1670},
    {275, 1670, 1670},  {276, 1670, 1670},  {278, 1670, 1670},  {284, 1670, 1670},  {285, 1670, 1670},
    {293, 1670, 1670},  {297, 1670, 1670},  {692, 1670, 1670},  {693, 1670, 1670},  {3002, 1670, 1670},
    {3003, 1670, 1670}, {107, 1472, 1472},  {187, 1472, 1472},  {258, 1472, 1472},  {261, 1472, 1472},
    {279, 1472, 1472},  {3014, 1472, 1472}, {115, 1059, 1059},  {259, 1059, 1059},  {268, 1059, 1059},
    {188, 2, 2},        {189, 2, 2},        {194, 2, 2},        {201, 2, 2},        {215, 2, 2},
    {230, 2, 2},        {231, 2, 2},        {234, 2, 2},        {243, 2, 2},        {244, 2, 2},
    {252, 2, 2},        {254, 2, 2},        {274, 2, 2},        {290, 2, 2},        {700, 2, 2},
    {226, 1006, 1006},  {212, 1, 1},        {251, 7, 7},        {255, 1653, 1653},  {264, 1745, 1745},
};

inline constexpr ControlRun SMALL_DIALOG_BUTTONS[] = {
    {163, 1231, 1232}, {184, 1329, 1329}, {184, 1333, 1333}, {195, 1, 2},       {196, 1421, 1421},
    {206, 1454, 1454}, {207, 2, 2},       {207, 1474, 1474}, {208, 1, 1},       {211, 2, 2},
    {217, 1473, 1473}, {217, 1738, 1738}, {225, 1, 2},       {234, 1600, 1607}, {240, 1472, 1472},
    {252, 1, 2},       {261, 1568, 1569}, {269, 1472, 1473}, {277, 1670, 1670}, {277, 1794, 1794},
    {283, 1474, 1474}, {283, 1670, 1670}, {286, 1474, 1474}, {286, 1670, 1670}, {287, 1472, 1472},
    {288, 2, 2},       {288, 1454, 1454}, {289, 2, 2},       {289, 1454, 1455}, {294, 6, 7},
};

// Children hidden while the strip slides, besides the strip's buttons.
inline constexpr int32_t FADE_TITLE_DIALOGS[] = {230, 231, 243, 244, 265, 270, 271, 275, 276,
                                                 278, 279, 284, 285, 293, 194, 201, 700};
inline constexpr int32_t FADE_LOBBY_DIALOGS[] = {188, 189, 194, 201, 258};
inline constexpr ControlRun FADE_SCORE_CONTROLS[] = {
    {259, 1002, 1002},  {259, 1041, 1042},  {259, 1049, 1050},  {259, 1695, 1695},  {259, 1699, 1704},
    {259, 1775, 1780},  {259, 1782, 1782},  {259, 1835, 1835},  {259, 1842, 1843},  {259, 1845, 1856},
    {3015, 1002, 1002}, {3015, 1041, 1042}, {3015, 1049, 1050}, {3015, 1695, 1695}, {3015, 1699, 1704},
    {3015, 1775, 1780}, {3015, 1782, 1782}, {3015, 1835, 1835}, {3015, 1842, 1843}, {3015, 1845, 1856},
    {264, 1002, 1002},  {264, 1041, 1056},  {264, 1480, 1480},  {264, 1693, 1697},  {264, 1699, 1722},
    {264, 1746, 1746},  {264, 1802, 1809},  {264, 1819, 1819},  {264, 1842, 1843},  {264, 1845, 1845},
    {3014, 1002, 1002}, {3014, 1041, 1056}, {3014, 1480, 1480}, {3014, 1693, 1697}, {3014, 1699, 1722},
    {3014, 1746, 1746}, {3014, 1802, 1809}, {3014, 1819, 1819}, {3014, 1842, 1843}, {3014, 1845, 1845},
};

constexpr bool Contains(std::span<const int32_t> set, int32_t id)
{
    for (int32_t each : set) {
        if (each == id) {
            return true;
        }
    }
    return false;
}

constexpr bool Contains(std::span<const ControlRun> runs, int32_t dialog, int32_t control)
{
    for (const ControlRun& run : runs) {
        if ((run.Dialog == 0 || run.Dialog == dialog) && control >= run.First && control <= run.Last) {
            return true;
        }
    }
    return false;
}

// What the slide draws at one step: a piece's shape, frame and place.
enum SlideShape : int32_t { SLIDE_BUTTONS, SLIDE_MULTIPLAYER, SLIDE_SIDEBAR_TOP, SLIDE_WARNING, SLIDE_SCORE_TITLE,
                            SLIDE_SCORE_BACKGROUND };
struct SlideDraw {
    SlideShape Shape;
    int32_t Frame;
    int32_t X;
    int32_t Y;
};

// What the slide needs of the dialog and the shell layout.
struct SlideInputs {
    int32_t Buttons = 0;     // the layout's button count B
    int32_t SlotHeight = 0;  // the animated-buttons rectangle's height
    int32_t StripX = 0;
    int32_t StripY = 0;
    int32_t SidebarBottomY = 0;
    int32_t SidebarTopX = 0;
    int32_t SidebarTopY = 0;
    int32_t WarningX = 0;
    int32_t WarningY = 0;
    int32_t MultiplayerX = 0;
    int32_t MultiplayerY = 0;
    int32_t ScoreX = 0;  // the score title's place (already moved for wide screens)
    int32_t ScoreY = 0;
    int32_t Visible = 0;  // visible strip buttons N
    bool HasBack = false;
    bool Lobby = false;
    bool Chat = false;
    bool Score = false;
};

// The start step of each piece: slots 0..B−1 at i + 1, then the
// multiplayer button, the sidebar top and the score title.
std::vector<int32_t> Slide_Offsets(int32_t buttons);
// B + 9.
int32_t Slide_Steps(int32_t buttons);
// The pieces of step `step`, in drawing order.
std::vector<SlideDraw> Slide_Step(const SlideInputs& in, int32_t step, bool moving_in);

}  // namespace OwnerDrawStrip

// Every wait of the owner-draw layer: sleeps through Frame_Sleep, so a test
// clock (Set_Clock_Source) sees the same passes.
void OwnerDraw_Wait(uint32_t milliseconds);

// Dialog sets, by the dialog's DialogId.
bool OwnerDraw_Is_Strip_Dialog(HWND dialog);
bool OwnerDraw_Is_Animated_Dialog(HWND dialog);
bool OwnerDraw_Is_Animated_Dialog_Id(int32_t dialog_id);
bool OwnerDraw_Is_Small_Frame_Dialog(int32_t dialog_id);
// A strip-frame dialog: FrameKind 1 and FadeEnabled; true. Else false.
bool OwnerDraw_Set_Strip_Frame(HWND dialog);
// A small-frame dialog: FrameKind 2; true. Else false.
bool OwnerDraw_Set_Small_Frame(HWND dialog);

// Predicates on (dialog, control).
bool OwnerDraw_Is_Strip_Button(HWND dialog, HWND control);
bool OwnerDraw_Is_Back_Button(HWND dialog, HWND control);
bool OwnerDraw_Is_Small_Dialog_Button(HWND dialog, HWND control);
bool OwnerDraw_Is_Main_Menu_Logo(HWND dialog, HWND control);
// An owner-drawn push button (BS_OWNERDRAW) of Kind 0.
bool OwnerDraw_Is_Owner_Push_Button(HWND control);
bool OwnerDraw_Is_Strip_Owner_Button(HWND dialog, HWND control);
bool OwnerDraw_Is_Back_Owner_Button(HWND dialog, HWND control);
// In the scaled layout only: an owner-drawn strip or back push button.
bool OwnerDraw_Is_Framed_Button(HWND dialog, HWND control);
bool OwnerDraw_Is_Help_Line(HWND dialog, HWND control);

// Child-enumeration callbacks (go on); the dialog is the child's parent.
bool OwnerDraw_Classify_Frame(HWND child, LPARAM value);
bool OwnerDraw_Mark_Fade_Child(HWND child, LPARAM mark);
bool OwnerDraw_Start_Animation(HWND child, LPARAM value);
bool OwnerDraw_Restart_Child(HWND child, LPARAM value);
void OwnerDraw_Classify_Frames(HWND dialog);
void OwnerDraw_Mark_Fade_Children(HWND dialog);
void OwnerDraw_Unmark_Fade_Children(HWND dialog);
void OwnerDraw_Start_Animations(HWND dialog);
void OwnerDraw_Enum_Children(HWND dialog);
int32_t OwnerDraw_Count_Strip_Buttons(HWND dialog);
bool OwnerDraw_Has_Back_Button(HWND dialog);

// The slide: (B + 9) steps of 30 ms drawn into AlternateSurface, the strip
// column copied to the screen after each; then ShellButtonSlideSound and
// message 0x4EC (in) or 0x4ED (out) to the dialog. Without the shell
// layout nothing is drawn, the steps still pass.
void OwnerDraw_Fade(HWND dialog, bool moving_in);
// The opening slide of a strip dialog (normal layout, fade enabled, frame
// kind 1, visible) with the dialog disabled and its strip children hidden
// meanwhile; false when it does not apply.
bool OwnerDraw_Fade_In(HWND dialog);
// The closing slide asked for (FadePending) and waited for, at most
// timeout_ms, while the messages and the game keep running; false when it
// does not apply.
bool OwnerDraw_Fade_In_Async(HWND dialog, uint32_t timeout_ms = 5000);
// A pending closing slide run now.
void OwnerDraw_Fade_Control(HWND dialog);

// The strip emblem's shape (from the file named by the strip-animation
// name), loaded once; freed with the owner-draw tables.
ShapeFile* OwnerDraw_Strip_Emblem();
void OwnerDraw_Free_Strip_Art();
