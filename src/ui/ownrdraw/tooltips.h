#pragma once
#include <cstdint>

#include "foundation/wide_string.h"
#include "platform/win32/win_types.h"

class BSurface;

// The help-line texts of the game dialogs' controls, by the dialog's ID and
// the control's ID, and the one floating tip box.

// Builds the look-up from the compiled key table (once; later calls do
// nothing).
void Tooltip_Table_Init();
// The (dialog, control) pairs of the key table and the distinct keys the
// lookup can answer, those of the run-time rows included.
int32_t Tooltip_Table_Rows();
int32_t Tooltip_Table_Keys();
// Each key the lookup can answer, once, in table order.
const char* Tooltip_Table_Key(int32_t index);

// The control's key in its dialog (the DialogId of the dialog's record);
// null without one, for a dialog without a record too.
const char* OwnerDraw_Control_Tooltip(HWND dialog, HWND control);
// The string table's text of that key; empty without a key.
WideString OwnerDraw_Tooltip_Text(HWND dialog, HWND control);

// The tip box on the primary surface, in screen pixels.
struct OwnerDrawTooltip {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    // What the box covers, while it is shown; owned.
    BSurface* Saved = nullptr;
    // At most 127 characters.
    WideChar Text[128] = {};
    bool Shown = false;
    // The saved pixels are back over the box.
    bool Erased = false;
    HWND Owner = nullptr;
};
extern OwnerDrawTooltip OwnerDraw_Tooltip;

// A tip shown already is taken down first. The text is "GUI:ToolTip"'s
// followed by the given one (null none).
void OwnerDraw_Tooltip_Show(const RECT& box, const WideChar* text, HWND owner);
// The tip drawn, first saving what it covers when asked; false without one.
bool OwnerDraw_Tooltip_Draw(bool save_background);
// What the tip covers put back, the tip kept; false when there was nothing
// to put back.
bool OwnerDraw_Tooltip_Erase();
// The tip taken down and forgotten; false without one.
bool OwnerDraw_Tooltip_Hide();
// The tip forgotten without touching the screen (start-up, release).
void OwnerDraw_Tooltip_Clear();

// The owner-draw window procedure's tip rows and the class procedures of
// the buttons, statics, value controls and hot keys, into OwnerDrawRows.
void Install_Owner_Draw_Control_Rows();
