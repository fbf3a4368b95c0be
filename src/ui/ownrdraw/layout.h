#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "foundation/rect.h"
#include "platform/win32/win_types.h"

// The full-screen menus laid out for the screen: the dialog stretched over
// it, its strip buttons on the shell strip's grid, the back button at the
// strip's foot, the help line at the bottom left, a few controls at fixed
// rectangles and the rest kept centred with the design area; then a pixel
// or two of correction for some controls. All moves are made without
// repainting. Missing art counts as 0 × 0: with a grid step of 0 there are
// no rows and the strip buttons go to the grid's origin.

namespace OwnerDrawLayout {

inline constexpr int32_t STRIP_WIDTH = 168;

// When a correction applies.
enum NudgeWhen : int32_t { NUDGE_ALWAYS, NUDGE_NORMAL_LAYOUT, NUDGE_WIDE_SCREEN };

// Controls First..Last of the dialogs move by (DX, DY) and grow by (DW, DH).
struct NudgeRow {
    std::span<const int32_t> Dialogs;
    int32_t First;
    int32_t Last;
    int32_t DX;
    int32_t DY;
    int32_t DW;
    int32_t DH;
    NudgeWhen When;
};

inline constexpr int32_t TITLE_DROP_DIALOGS[] = {115, 148, 163, 181, 183, 184, 187, 213, 214,  215,  216,  226, 245,
                                                 255, 256, 257, 259, 264, 268, 297, 692, 693, 3002, 3003, 3014, 3015};
inline constexpr int32_t TITLE_STEP_DIALOGS[] = {107, 188, 189, 258, 261};
inline constexpr int32_t TITLE_ONLINE_DIALOGS[] = {230, 231, 243, 244, 265, 270, 271,
                                                   276, 278, 279, 284, 285, 293, 700};
inline constexpr int32_t HOST_JOIN[] = {188, 189};
inline constexpr int32_t HOST_JOIN_SKIRMISH[] = {188, 189, 258};
inline constexpr int32_t SKIRMISH[] = {258};
inline constexpr int32_t LAN_LOBBY[] = {187};
inline constexpr int32_t SCORE[] = {259};
inline constexpr int32_t CAMPAIGN_RESULTS[] = {3015};

inline constexpr NudgeRow NUDGES[] = {
    {TITLE_DROP_DIALOGS, 1684, 1684, 0, 7, 0, 1, NUDGE_NORMAL_LAYOUT},
    {TITLE_STEP_DIALOGS, 1684, 1684, 0, 1, 0, 0, NUDGE_NORMAL_LAYOUT},
    {TITLE_ONLINE_DIALOGS, 1684, 1684, 0, 2, 0, 0, NUDGE_ALWAYS},
    {HOST_JOIN, 1000, 1000, -1, 0, 0, 0, NUDGE_ALWAYS},
    {HOST_JOIN, 1357, 1357, -1, 0, 0, 0, NUDGE_ALWAYS},
    {HOST_JOIN_SKIRMISH, 1358, 1358, -1, 0, 0, 0, NUDGE_ALWAYS},
    {HOST_JOIN_SKIRMISH, 1690, 1690, -1, 0, 0, 0, NUDGE_ALWAYS},
    {SKIRMISH, 1683, 1683, -1, 0, 0, 0, NUDGE_ALWAYS},
    {SKIRMISH, 1686, 1686, -1, 0, 0, 0, NUDGE_ALWAYS},
    {HOST_JOIN, 1359, 1359, 0, -1, 0, 0, NUDGE_ALWAYS},
    {SKIRMISH, 1292, 1292, 0, -1, 0, 0, NUDGE_ALWAYS},
    {HOST_JOIN, 1343, 1343, 0, 0, 1, 0, NUDGE_ALWAYS},
    {LAN_LOBBY, 1344, 1344, 0, 0, -1, 0, NUDGE_ALWAYS},
    // The score lines rise by the difference of the design heights.
    {SCORE, 1695, 1695, 0, -60, 0, 0, NUDGE_WIDE_SCREEN},
    {SCORE, 1775, 1780, 0, -60, 0, 0, NUDGE_WIDE_SCREEN},
    {SCORE, 1782, 1782, 0, -60, 0, 0, NUDGE_WIDE_SCREEN},
    {CAMPAIGN_RESULTS, 1002, 1002, 0, -60, 0, 0, NUDGE_WIDE_SCREEN},
    {CAMPAIGN_RESULTS, 1041, 1042, 0, -60, 0, 0, NUDGE_WIDE_SCREEN},
    {CAMPAIGN_RESULTS, 1049, 1050, 0, -60, 0, 0, NUDGE_WIDE_SCREEN},
    {CAMPAIGN_RESULTS, 1699, 1704, 0, -60, 0, 0, NUDGE_WIDE_SCREEN},
    {CAMPAIGN_RESULTS, 1842, 1843, 0, -60, 0, 0, NUDGE_WIDE_SCREEN},
    {CAMPAIGN_RESULTS, 1845, 1856, 0, -60, 0, 0, NUDGE_WIDE_SCREEN},
};

// The correction of control `control` of dialog `dialog` (summed over the
// rows that apply); {0, 0, 0, 0} when none.
TRect<int> Nudge_Of(int32_t dialog, int32_t control, int32_t screen_width, bool scaled);

}  // namespace OwnerDrawLayout

// A design size {width, height}.
struct OwnerDrawSize {
    int32_t Width;
    int32_t Height;
};

// The dialog at (0, 0) with the screen's size, then each child placed.
void OwnerDraw_Layout_Dialog(HWND dialog, OwnerDrawSize design);
// Child-enumeration callback (lParam: const OwnerDrawSize*); a child whose
// parent is not the dialog being laid out is left alone.
bool OwnerDraw_Layout_Child(HWND child, LPARAM design);
// The fixed rectangle of a control in design coordinates, if it has one.
std::optional<TRect<int>> OwnerDraw_Special_Rect(int32_t dialog_id, int32_t control_id, int32_t screen_width);

// The placements; each moves the child of dialog `dialog`.
void OwnerDraw_Place_Offset(HWND child, const TRect<int>& rect);
void OwnerDraw_Place_Strip_Button(HWND child, OwnerDrawSize design);
void OwnerDraw_Place_Strip_Control(HWND child, OwnerDrawSize design);
void OwnerDraw_Place_Back_Button(HWND child);
void OwnerDraw_Place_Back_Control(HWND child);
void OwnerDraw_Place_Logo(HWND child);
void OwnerDraw_Place_Help_Line(HWND child);
void OwnerDraw_Place_Centred(HWND child, OwnerDrawSize design);
// The correction after a placement; moves the child only when one applies.
void OwnerDraw_Nudge_Child(HWND child);

// Child-enumeration callback (go on): the child's StripInset and
// ShadeAlpha; a small-frame dialog's FrameKind becomes 2.
bool OwnerDraw_Set_Inset(HWND child, LPARAM value);
void OwnerDraw_Set_Insets(HWND dialog);
