#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// The game's own window classes and the replacement of edits.

// Registers "ComboDropWin" (the drop-down lists, with the procedure
// OwnerDrawRows.ComboDrop_Window_Proc) and "NewEdit" (NewEdit_Default_Proc)
// once. Without a drop-down procedure only "NewEdit" is registered, and the
// next call tries the other again.
void OwnerDraw_Register_Classes();
// The next call registers again (the window layer was reset).
void OwnerDraw_Forget_Classes();
// Every message to the default window procedure.
LRESULT NewEdit_Default_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// A child-enumeration callback (always true): a visible, enabled child of
// class "Edit", not a combo box's own, gives way to a NewEdit, a list box at its place with its ID,
// shown and enabled, entered in OwnerDraw_NewEdit_Styles with the Edit's
// style. The Edit stays, hidden and disabled, under the list box's ID.
bool OwnerDraw_Replace_Edit(HWND child, LPARAM value);

// A NewEdit standing for an Edit with ES_PASSWORD.
bool NewEdit_Is_Password(HWND window);
