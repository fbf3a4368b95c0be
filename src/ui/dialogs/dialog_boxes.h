#pragma once
#include <cstdint>

#include "foundation/wide_char.h"
#include "platform/win32/win_types.h"

// The status box (dialog 240): the message and, with a button text, the
// Cancel button, which queues Escape and sets *cancel to 1. Created hidden
// on the dialog stack; none when it cannot be.
HWND Status_Dialog_Create(const WideChar* message, const WideChar* button, int32_t* cancel);
// The message line takes the text; the box is repainted.
void Status_Dialog_Set_Text(HWND window, const WideChar* message);
// The OK/Cancel question (dialog 269), run to its end: true only when OK
// was chosen; false for Cancel, a box that could not be made, or a game
// that ended meanwhile.
bool Ask_OK_Cancel(const WideChar* message);
