#pragma once
#include <cstdint>

#include "foundation/rect.h"
#include "foundation/wide_char.h"
#include "platform/win32/user/gdi.h"

class BitFont;
class Surface;

// The longest text the painter draws; the rest is cut.
constexpr int32_t EDIT_TEXT_ROOM = 2048;

// Set: the next paint draws no caret. Every paint clears it.
inline int32_t Edit_Caret_Hidden = 0;

// An edit's text line in `rect` (x and width advance past what is drawn):
// with the focus the input method's composition is shown at the caret in
// the composition colour; a password shows one '*' a character. The first
// visible index, kept by the caller between paints, scrolls so the caret
// keeps five characters to its left in view and never leaves the right
// edge. With the focus and the caret not hidden, the caret is two lines.
// The background flag blanks the line first. The text is one line, never
// wrapped; the print flags are kept for callers. Null font: the game font.
void Edit_Draw_Text(Surface& surface, TRect<int>& rect, const WideChar* text, int32_t caret, BitFont* font,
                    COLORREF colour, int32_t& first_visible, bool focus, bool password, bool background,
                    uint32_t flags);
