/*
 * Builds input records from plain arguments, leaving the fields a kind does not use at their
 * defaults. The pointer, wheel and focus makers start from Window_Record and add their own fields;
 * the key and text makers fill a record directly.
 */
#include "platform/win32/input_record.h"

#include <utility>

InputRecord Key_Record(uint16_t usage, bool down, bool repeat, uint32_t symbol, HWND window)
{
    InputRecord record;
    record.Kind = InputKind::Key;
    record.Window = window;
    record.Usage = usage;
    record.Down = down;
    record.Repeat = repeat;
    record.Symbol = symbol;
    return record;
}

// The text is taken by value and moved into the record, so a caller that passes a temporary pays
// for no copy.
InputRecord Text_Record(std::u16string text, HWND window)
{
    InputRecord record;
    record.Kind = InputKind::Text;
    record.Window = window;
    record.Text = std::move(text);
    return record;
}

InputRecord Move_Record(int32_t x, int32_t y, HWND window)
{
    return Window_Record(InputKind::Move, window, x, y);
}

InputRecord Button_Record(InputButton button, bool down, int32_t x, int32_t y, uint8_t clicks, HWND window)
{
    InputRecord record = Window_Record(InputKind::Button, window, x, y);
    record.Button = button;
    record.Down = down;
    record.Clicks = clicks;
    return record;
}

// Position is left at 0, 0, the defaults of Window_Record.
InputRecord Wheel_Record(int32_t delta, bool flipped, HWND window)
{
    InputRecord record = Window_Record(InputKind::Wheel, window);
    record.Delta = delta;
    record.Flipped = flipped;
    return record;
}

InputRecord Focus_Record(bool gained, HWND window)
{
    InputRecord record = Window_Record(InputKind::Focus, window);
    // Focus has no field of its own: Down holds true for gained and false for lost.
    record.Down = gained;
    return record;
}

InputRecord Window_Record(InputKind kind, HWND window, int32_t x, int32_t y)
{
    InputRecord record;
    record.Kind = kind;
    record.Window = window;
    record.X = x;
    record.Y = y;
    return record;
}
