/*
 * Draws one line of edit text with its caret and any input-method composition. Edit_Draw_Text
 * joins the text before the caret, the composition and the remaining text in a local buffer, lets
 * Scroll choose the first character to show, then prints three runs through Print_Run, which moves
 * the rectangle past what it drew. The scroll position belongs to the caller and is updated by
 * reference, while the composition and the caret-hidden flag are globals.
 */
#include "ui/ownrdraw/edit_painter.h"

#include <algorithm>
#include <cstring>

#include "app/ime.h"
#include "graphics/surface/surface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "ui/dialogs/control_text.h"
#include "ui/ownrdraw/draw_helpers.h"

namespace {

// Characters the caret keeps in view to its left.
constexpr int32_t CARET_MARGIN = 5;

int Width_Of(const BitFont& font, const WideChar* from, const WideChar* to)
{
    int width = 0;
    for (const WideChar* p = from; p < to; ++p) {
        width += font.Advance(*p);
    }
    return width;
}

// The first visible index moved so that the caret at `caret` shows.
int32_t Scroll(const BitFont& font, const WideChar* text, int32_t length, int32_t caret, int32_t first, int room)
{
    // With first at 4 and the caret at 8, 8 < 9 moves first back to 3, which leaves five
    // characters before the caret.
    if (caret < first + CARET_MARGIN) {
        first = std::max(caret - CARET_MARGIN, 0);
    }
    // A window [first, end) of the characters that fit, slid right.
    int used = 0;
    int32_t end = first;
    // Stops once the window's end reaches the caret. With 10-pixel characters, a room of 50, first
    // 0 and the caret at 12, end begins at 5 and the loop leaves first at 7 and end at 12.
    while (first < length) {
        while (end < length && used + font.Advance(text[end]) <= room) {
            used += font.Advance(text[end]);
            ++end;
        }
        if (end - first >= caret - first) {
            break;
        }
        used -= font.Advance(text[first]);
        ++first;
    }
    return first;
}

// Prints [from, to) of the buffer on one line clipped to the rectangle,
// whose x then moves past it.
void Print_Run(Surface& surface, TRect<int>& rect, BitFont& font, WideChar* from, WideChar* to, COLORREF colour)
{
    if (from >= to || GameText == nullptr) {
        return;
    }
    // Print is given no length, so the run is ended by a temporary zero at `to`. For the last run
    // that is the buffer's terminator, so `to` must always be a writable unit.
    const WideChar kept = *to;
    *to = 0;
    font.Reset_Clip(true);
    font.Set_Clip_Rect(rect.X, rect.Y, rect.X + rect.Width - 1, rect.Y + rect.Height - 1);
    font.Set_Color(OwnerDraw_Colour_To_Pixel(colour));
    GameText->Print(&font, &surface, from, rect.X, rect.Y);
    *to = kept;
    const int drawn = Width_Of(font, from, to);
    // The right edge stays where it was, so the next run is clipped at the same place.
    rect.X += drawn;
    rect.Width = std::max(0, rect.Width - drawn);
}

}  // namespace

void Edit_Draw_Text(Surface& surface, TRect<int>& rect, const WideChar* text, int32_t caret, BitFont* font,
                    COLORREF colour, int32_t& first_visible, bool focus, bool password, bool background,
                    uint32_t)
{
    BitFont* chosen = font != nullptr ? font : GameFont;
    const WideChar* source = text != nullptr ? text : u"";
    int32_t length = 0;
    while (source[length] != 0 && length < EDIT_TEXT_ROOM) {
        ++length;
    }
    // A caret outside the text counts as 0, not as the end.
    if (caret < 0 || caret > length) {
        caret = 0;
    }
    int32_t composing = 0;
    if (focus) {
        IME_Update_Composition();
        composing = std::clamp(IMECompositionLength, 0, IME_COMPOSITION_SIZE);
    }

    // Before the caret, the composition, the rest; cut at the room.
    WideChar buffer[EDIT_TEXT_ROOM + 1];
    // With text "abcd", caret 2 and composition "XY" the buffer becomes "abXYcd",
    // composition_start is 2 and composition_end 4. When the room runs out, the later pieces are
    // the ones cut.
    int32_t total = 0;
    const auto append = [&](const WideChar* from, int32_t count) {
        count = std::min(count, EDIT_TEXT_ROOM - total);
        std::copy(from, from + count, buffer + total);
        total += count;
    };
    append(source, caret);
    const int32_t composition_start = total;
    append(IMECompositionText, composing);
    const int32_t composition_end = total;
    append(source + caret, length - caret);
    buffer[total] = 0;
    // Done before anything is measured, so that scrolling and the caret use the width of '*'; the
    // composition is masked too.
    if (password) {
        std::fill(buffer, buffer + total, u'*');
    }

    int32_t shown_caret = caret;
    if (composing > 0 && IMEComposing) {
        shown_caret = std::min(caret + std::clamp(IMECompositionCaret, 0, composing), total);
    }
    shown_caret = std::min(shown_caret, total);

    if (chosen != nullptr) {
        // The text may have become shorter since the caller's last paint.
        int32_t first = std::clamp(first_visible, 0, total);
        first = Scroll(*chosen, buffer, total, shown_caret, first, rect.Width - 5);
        first_visible = first;

        if (background) {
            const int visible = Width_Of(*chosen, buffer + first, buffer + total);
            surface.Fill_Rect({rect.X - 1, rect.Y - 1, visible + 5, rect.Height + 2}, 0);
        }
        // Must be measured before the runs are printed, because Print_Run advances rect.X.
        const int caret_x = rect.X + Width_Of(*chosen, buffer + first, buffer + std::max(first, shown_caret));
        WideChar* const start = buffer + first;
        // Scrolling may have passed part of the composition: with first 3 and the composition at
        // [2, 4), the first run is empty and the second is [3, 4).
        WideChar* const composition_from = buffer + std::max(first, composition_start);
        WideChar* const composition_to = buffer + std::max(first, composition_end);
        Print_Run(surface, rect, *chosen, start, composition_from, colour);
        Print_Run(surface, rect, *chosen, composition_from, composition_to, OwnerDraw_Colours.Composition);
        Print_Run(surface, rect, *chosen, composition_to, buffer + total, colour);

        if (focus && caret_x > 0 && Edit_Caret_Hidden == 0) {
            const uint16_t pixel = OwnerDraw_Colour_To_Pixel(OwnerDraw_Colours.Caret);
            const int bottom = rect.Y + rect.Height - 2;
            OwnerDraw_Draw_Line(surface, {caret_x, rect.Y}, {caret_x, bottom}, pixel, 255);
            OwnerDraw_Draw_Line(surface, {caret_x + 1, rect.Y}, {caret_x + 1, bottom}, pixel, 255);
        }
    }
    Edit_Caret_Hidden = 0;
    // No copy of an edit's line outlives the call.
    Wipe_Text(buffer, sizeof(WideChar) * size_t(total + 1));
}
