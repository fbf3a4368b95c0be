/*
 * Edits text in place in a buffer handed in by the caller. A left press takes the keyboard focus;
 * after that Action translates and filters each key and Handle_Key applies it to the buffer.
 * Length mirrors the position of the terminator and must agree with the buffer before a key is
 * handled, since typing and erasing index by it. Enter ends the editing and reports the field,
 * Escape ends it without a report.
 */
#include "ui/gadgets/edit.h"

#include "display/drawing_surface.h"
#include "game/keyboard.h"
#include "graphics/surface/surface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "ui/text_draw.h"

namespace {

constexpr uint32_t FOCUSED_STYLE = 0x2000;
constexpr WideChar KEY_BACKSPACE = 8;
constexpr WideChar KEY_ENTER = 13;
constexpr int32_t KEY_ESCAPE = 27;

int32_t Text_Width(const WideChar* text)
{
    int width = 0;
    if (GameFont != nullptr && text != nullptr) {
        GameFont->Text_Extent(text, &width, nullptr);
    }
    return width;
}

bool Is_Letter(WideChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool Is_Digit(WideChar c)
{
    return c >= u'0' && c <= u'9';
}

// Printable ASCII that is neither a letter, a digit nor a blank.
bool Is_Symbol(WideChar c)
{
    return c > u' ' && c < 0x7F && !Is_Letter(c) && !Is_Digit(c);
}

}  // namespace

// MaxLength leaves out the terminator: a size of 10 allows 9 characters. Centring is removed from
// the style, as Draw_Text places the underscore by measuring from the left edge.
EditClass::EditClass(uint32_t id, WideChar* buffer, int32_t size, uint32_t style, int32_t x, int32_t y,
                     int32_t width, int32_t height, uint32_t edit_flags)
    : ControlClass(id, x, y, width, height, LEFTPRESS, false), TextFlags(style & ~TPF_CENTER),
      EditFlags(edit_flags), String(buffer), MaxLength(size - 1), Length(int32_t(Wide_Length(buffer))),
      SchemeIndex(Gadget_Color_Scheme_Index())
{
    if (height == -1) {
        Height = (GameFont != nullptr ? GameFont->LineHeight : 0) + 1;
    }
    // A width of -1 fits the starting text, or for an empty buffer of size 10, ten widths of X
    // plus 2.
    if (width == -1) {
        if (Length > 0) {
            Width = Text_Width(buffer) + 6;
        } else {
            Width = Text_Width(u"X") * (MaxLength + 1) + 2;
        }
    }
}

void EditClass::Set_Text(WideChar* buffer, int32_t size)
{
    String = buffer;
    MaxLength = size - 1;
    Length = int32_t(Wide_Length(buffer));
    Flag_To_Redraw();
}

void EditClass::Copy_Text(const WideChar* text)
{
    if (String == nullptr || MaxLength < 0) {
        return;
    }
    // The room passed includes the terminator, hence the 1 added back.
    Length = int32_t(Wide_Copy(String, text, size_t(MaxLength) + 1));
    Flag_To_Redraw();
}

void EditClass::Set_Focus()
{
    // Counted afresh, in case the buffer was changed from outside since the last count.
    Length = int32_t(Wide_Length(String));
    ControlClass::Set_Focus();
}

bool EditClass::Action(uint32_t flags, int32_t& key)
{
    if (IsReadOnly != 0) {
        return false;
    }
    if ((flags & LEFTPRESS) != 0) {
        // With the press taken out, a plain click reaches the base with flags 0, so it moves the
        // focus without reporting the ID.
        flags &= ~LEFTPRESS;
        Set_Focus();
        Flag_To_Redraw();
    } else if ((flags & KEYBOARD) != 0 && Has_Focus()) {
        if (key == KEY_ESCAPE) {
            Clear_Focus();
            Flag_To_Redraw();
            // Flags 0 keep the ID from being written over the Escape key.
            return ControlClass::Action(0, key);
        }
        const WideChar c = Keyboard != nullptr ? WideChar(uint8_t(Keyboard->To_ASCII(uint16_t(key)))) : 0;
        WideChar typed = 0;
        bool accepted = false;
        // Keypad keys count only as digits, and lose their keypad bit; other keys need a character
        // from 32 to 255.
        if ((key & KEYPAD_BIT) != 0 && Is_Digit(c)) {
            key &= ~KEYPAD_BIT;
            typed = c;
            accepted = true;
        } else if ((key & KEYPAD_BIT) == 0 && c >= 32 && c <= 255) {
            typed = c;
            accepted = true;
        } else if (key == KEY_ENTER || key == KEY_BACKSPACE) {
            typed = WideChar(key);
            accepted = true;
        }
        if (!accepted) {
            // A refused key is swallowed: without the KEYBOARD flag the base does not turn the
            // cleared key into a report.
            key = 0;
            return ControlClass::Action(flags & ~KEYBOARD, key);
        }
        // Releases type nothing. Handle_Key returns false only for Enter, which then goes on with
        // KEYBOARD set, so that the base replaces the key with the field's ID.
        if ((key & KeyboardClass::RELEASE_BIT) == 0 && Handle_Key(typed)) {
            key = 0;
            return ControlClass::Action(flags & ~KEYBOARD, key);
        }
    }
    return ControlClass::Action(flags, key);
}

bool EditClass::Handle_Key(WideChar character)
{
    switch (character) {
    case 0:
        return true;
    case KEY_BACKSPACE:
        if (Length > 0 && String != nullptr) {
            String[--Length] = 0;
            Flag_To_Redraw();
        }
        return true;
    case KEY_ENTER:
        Clear_Focus();
        Flag_To_Redraw();
        return false;
    default:
        break;
    }
    // A blank is refused as the first character, so the text cannot be typed with a leading one.
    if (String == nullptr || Length >= MaxLength || character < u' ' || character == 0x7F ||
        (character == u' ' && Length == 0)) {
        return true;
    }
    const int32_t advance = GameFont != nullptr ? GameFont->Advance(character) : 0;
    // With Width 100 and text 90 wide, an advance of 7 fits, but 8 reaches the limit of 98 and is
    // refused.
    if (Text_Width(String) + advance >= Width - 2) {
        return true;
    }
    if ((EditFlags & UPPERCASE) != 0 && character >= u'a' && character <= u'z') {
        character = WideChar(character - u'a' + u'A');
    }
    // A blank needs no flag. Characters above 0x7F belong to none of the classes, so they are
    // dropped here even though Action lets them through.
    const bool take = character == u' ' || (Is_Digit(character) && (EditFlags & NUMERIC) != 0) ||
                      (Is_Letter(character) && (EditFlags & ALPHA) != 0) ||
                      (Is_Symbol(character) && (EditFlags & SYMBOLS) != 0);
    if (take) {
        // Length is below MaxLength here, so the new terminator lands at the buffer's last unit at
        // the furthest.
        String[Length++] = character;
        String[Length] = 0;
        Flag_To_Redraw();
    }
    return true;
}

bool EditClass::Draw_Me(bool forced)
{
    if (!ControlClass::Draw_Me(forced)) {
        return false;
    }
    Draw_Background();
    Draw_Text(String);
    return true;
}

void EditClass::Draw_Background()
{
    Draw_Box(TRect<int32_t>(X, Y, Width, Height), BOX_OUTLINE, true);
}

void EditClass::Draw_Text(const WideChar* text)
{
    Surface* surface = DrawingSurface;
    if (surface == nullptr) {
        return;
    }
    const bool focused = Has_Focus();
    const TRect<int32_t> window(0, 0, surface->Get_Width(), surface->Get_Height());
    const uint32_t style = TextFlags | (focused ? FOCUSED_STYLE : 0);
    Point2D at;
    Scheme_Text_Print_Tabbed(at, text, surface, window, Point2D(X + 1, Y + 1), SchemeIndex, 0, style, Width - 2,
                             nullptr);
    const int32_t width = Text_Width(text);
    // The underscore shows only with the focus, while another character is allowed and there is
    // room for the mark itself.
    if (focused && Length < MaxLength && width + Text_Width(u"_") < Width - 2) {
        Scheme_Text_Print(at, u"_", surface, window, Point2D(X + 1 + width, Y + 1), SchemeIndex, 0, style);
    }
}
