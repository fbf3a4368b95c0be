#pragma once
#include <cstdint>

namespace OwnerDraw {

// A text read into the caller's buffer: at most Capacity − 1 units (bytes
// or wide characters) and a terminator.
struct TextRequest {
    void* Buffer = nullptr;
    int32_t Capacity = 0;
};

}  // namespace OwnerDraw

// The owner-draw layer's private window messages. Other code sends them to
// subclassed windows; a window that is not subclassed ignores them.

// Sent once when a window is subclassed.
constexpr uint32_t ODM_SUBCLASSED = 0x497;
// lParam: the value. Answers the previous value.
constexpr uint32_t ODM_SET_TRACKING = 0x49A;
// lParam: a surface replacing a push button's face. Answers the previous one.
constexpr uint32_t ODM_SET_PICTURE = 0x49C;
// lParam: the value, also given to the partner window. Answers the previous.
constexpr uint32_t ODM_SET_SUSPENDED = 0x49D;
// wParam: the device context.
constexpr uint32_t ODM_RESTORE_DC = 0x49E;
constexpr uint32_t ODM_SAVE_DC = 0x49F;
// 1 when the window has a partner.
constexpr uint32_t ODM_HAS_PARTNER = 0x4A0;
// Reaches the class procedure in place of WM_PAINT while painting is held.
constexpr uint32_t ODM_PAINT_SUSPENDED = 0x4A5;
// wParam: a window (0 this one); lParam: 0 remove, non-zero push.
constexpr uint32_t ODM_SET_TOP_WINDOW = 0x4A9;
// lParam: the pressed face. Answers the previous one.
constexpr uint32_t ODM_SET_PRESSED_PICTURE = 0x4AA;
// Sent to each child after its dialog's first complete paint.
constexpr uint32_t ODM_FIRST_PAINT_DONE = 0x4AF;
// A dialog is the top dialog again.
constexpr uint32_t ODM_TOP_AGAIN = 0x4B0;
// lParam: the wide text or null.
constexpr uint32_t ODM_SET_TEXT_W = 0x4B2;
// lParam: an OwnerDraw::TextRequest for wide text.
constexpr uint32_t ODM_GET_TEXT_W = 0x4B3;
// lParam: the 8-bit text or null.
constexpr uint32_t ODM_SET_TEXT_A = 0x4B4;
// lParam: an OwnerDraw::TextRequest for 8-bit text.
constexpr uint32_t ODM_GET_TEXT_A = 0x4B5;
// wParam: an item's index; lParam: an OwnerDraw::TextRequest for its
// text, wide or 8-bit, of a list box and of a combo box.
constexpr uint32_t ODM_LIST_GET_TEXT_W = 0x4B6;
constexpr uint32_t ODM_LIST_GET_TEXT_A = 0x4B7;
constexpr uint32_t ODM_COMBO_GET_TEXT_A = 0x4BD;
constexpr uint32_t ODM_COMBO_GET_TEXT_W = 0x4C3;
// 1 when the text was not given as 8-bit text.
constexpr uint32_t ODM_TEXT_IS_WIDE = 0x4CE;
// wParam: the value. Answers the previous one.
constexpr uint32_t ODM_SET_NARROW_ONLY = 0x4D1;
// lParam: a mouse position; answers the part of the control there.
constexpr uint32_t ODM_PART_AT = 0x4E8;
// lParam: {control, part, wide text}; the dialog fills the help text.
constexpr uint32_t ODM_FILL_HELP = 0x4E9;
// A check box's two variant bytes: lParam the flag; the second one read.
constexpr uint32_t ODM_CHECK_SET_VARIANT_1 = 0x4E5;
constexpr uint32_t ODM_CHECK_SET_VARIANT_2 = 0x4E6;
constexpr uint32_t ODM_CHECK_VARIANT_2 = 0x4E7;
// lParam: the wide characters an edit refuses (copied).
constexpr uint32_t ODM_SET_EXCLUDED_CHARS = 0x4EB;
// A text change stopped the window's running timed text.
constexpr uint32_t ODM_RESTART_TEXT = 0x4EE;

// A static's text colour (wParam a COLORREF, -1 the owner-draw text
// colour); a list's or combo box's item colour.
constexpr uint32_t ODM_SET_TEXT_COLOUR = 0x498;
// A trackbar's step (lParam), its value box (lParam) and its click (wParam
// 0 silent).
constexpr uint32_t ODM_SET_STEP = 0x4AB;
constexpr uint32_t ODM_SHOW_VALUE = 0x4AC;
constexpr uint32_t ODM_SET_SOUND = 0x4AE;
// A static's fill colour (lParam), from its next paint.
constexpr uint32_t ODM_SET_FILL = 0x4B1;
// A scroll bar's capture goes back to its Owner after a drag (lParam).
constexpr uint32_t ODM_RETURN_CAPTURE = 0x4D2;
// An animated-shape static: start, stop, set frame (wParam), the frame
// (answer, -1 not animated), the window told of frames (wParam).
constexpr uint32_t ODM_START_ANIMATION = 0x4D3;
constexpr uint32_t ODM_STOP_ANIMATION = 0x4D4;
constexpr uint32_t ODM_SET_FRAME = 0x4D5;
constexpr uint32_t ODM_GET_FRAME = 0x4D6;
constexpr uint32_t ODM_SET_FRAME_NOTIFY = 0x4D7;
// Sent to that window after each new frame: wParam the frame, lParam the
// static.
constexpr uint32_t ODM_FRAME_SHOWN = 0x4D8;
// A push button's flashing: lParam 1 on, else off.
constexpr uint32_t ODM_FLASH = 0x4DC;
// A static's movie: by number (wParam, the rules' movie list), pause,
// resume, stop, loop (wParam), by name (lParam, 8-bit).
constexpr uint32_t ODM_PLAY_MOVIE = 0x4DF;
constexpr uint32_t ODM_PAUSE_MOVIE = 0x4E0;
constexpr uint32_t ODM_RESUME_MOVIE = 0x4E1;
constexpr uint32_t ODM_STOP_MOVIE = 0x4E2;
constexpr uint32_t ODM_LOOP_MOVIE = 0x4E3;
constexpr uint32_t ODM_PLAY_MOVIE_NAMED = 0x4E4;

// Combo and list boxes. lParam of the find, select, insert and add
// messages: the text (8-bit or wide); wParam: the first index searched or
// the index inserted at. Answers: the index, or -1 (CB_ERR, CB_ERRSPACE).
constexpr uint32_t ODM_COMBO_FIND_PREFIX_A = 0x4B8;
constexpr uint32_t ODM_COMBO_FIND_EXACT_A = 0x4B9;
constexpr uint32_t ODM_COMBO_SELECT_A = 0x4BA;
constexpr uint32_t ODM_COMBO_INSERT_A = 0x4BB;
constexpr uint32_t ODM_COMBO_ADD_A = 0x4BC;
constexpr uint32_t ODM_COMBO_FIND_PREFIX_W = 0x4BE;
constexpr uint32_t ODM_COMBO_FIND_EXACT_W = 0x4BF;
constexpr uint32_t ODM_COMBO_SELECT_W = 0x4C0;
constexpr uint32_t ODM_COMBO_INSERT_W = 0x4C1;
constexpr uint32_t ODM_COMBO_ADD_W = 0x4C2;
constexpr uint32_t ODM_LIST_FIND_PREFIX_A = 0x4C4;
constexpr uint32_t ODM_LIST_FIND_EXACT_A = 0x4C5;
constexpr uint32_t ODM_LIST_SELECT_A = 0x4C6;
constexpr uint32_t ODM_LIST_INSERT_A = 0x4C7;
constexpr uint32_t ODM_LIST_ADD_A = 0x4C8;
constexpr uint32_t ODM_LIST_FIND_PREFIX_W = 0x4C9;
constexpr uint32_t ODM_LIST_FIND_EXACT_W = 0x4CA;
constexpr uint32_t ODM_LIST_SELECT_W = 0x4CB;
constexpr uint32_t ODM_LIST_INSERT_W = 0x4CC;
constexpr uint32_t ODM_LIST_ADD_W = 0x4CD;
// wParam: an item; 1 when its text was given wide.
constexpr uint32_t ODM_LIST_ITEM_IS_WIDE = 0x4CF;
constexpr uint32_t ODM_COMBO_ITEM_IS_WIDE = 0x4D0;
// A combo box: items carry swatches (lParam 1); most rows shown (lParam).
constexpr uint32_t ODM_COMBO_SET_SWATCHES = 0x4DD;
constexpr uint32_t ODM_COMBO_SET_MAX_ROWS = 0x4DE;
// A list box's columns: add (lParam x, wParam width), remove (lParam x),
// set a cell (wParam x | row << 16, lParam an OwnerDraw::ListEntry*), the
// cell's help at a point (wParam x | y << 16, lParam an
// OwnerDraw::TextRequest for wide text).
constexpr uint32_t ODM_LIST_ADD_COLUMN = 0x4A6;
constexpr uint32_t ODM_LIST_REMOVE_COLUMN = 0x4A7;
constexpr uint32_t ODM_LIST_SET_ENTRY = 0x4A8;
constexpr uint32_t ODM_LIST_ENTRY_HELP = 0x4AD;
// A list box's scroll bar, or null.
constexpr uint32_t ODM_LIST_SCROLL_BAR = 0x4EF;
// A drop-down: the combo box whose list it shows.
constexpr uint32_t ODM_DROP_MASTER = 0x4EA;
// A drop-down: its hot item becomes the combo box's selection.
constexpr uint32_t ODM_DROP_TAKE_SELECTION = 0x7E8;
