#pragma once
#include <cstdint>

#include "foundation/wide_char.h"
#include "ui/control.h"

// A one-line text field over a caller's wide buffer: a click gives it the
// keyboard focus, it takes characters of the chosen classes, shows a "_"
// cursor while focused and reports its ID on Enter.
class EditClass : public ControlClass {
public:
    // Accepted characters. A blank is always taken except as the first.
    enum : uint32_t { ALPHA = 0x01, NUMERIC = 0x02, SYMBOLS = 0x04, UPPERCASE = 0x08 };
    // Keypad keys: their digits count as typed digits.
    static constexpr int32_t KEYPAD_BIT = 0x1000;

    // `size` units of buffer hold size - 1 characters. Height -1: the font
    // height + 1; width -1: the text's width + 6, or for an empty buffer the
    // width of "X" per character + 1 and 2 more.
    EditClass(uint32_t id, WideChar* buffer, int32_t size, uint32_t style, int32_t x, int32_t y, int32_t width = -1,
              int32_t height = -1, uint32_t edit_flags = ALPHA | NUMERIC | SYMBOLS);

    void Set_Focus() override;
    bool Draw_Me(bool forced) override;
    bool Action(uint32_t flags, int32_t& key) override;
    virtual void Set_Text(WideChar* buffer, int32_t size);
    virtual WideChar* Get_Text() { return String; }
    virtual void Draw_Background();
    virtual void Draw_Text(const WideChar* text);
    // False only for Enter, which drops the focus.
    virtual bool Handle_Key(WideChar character);

    uint32_t TextFlags = 0;
    uint32_t EditFlags = 0;
    WideChar* String = nullptr;
    int32_t MaxLength = 0;
    int32_t Length = 0;
    int32_t SchemeIndex = 0;
    int32_t IsReadOnly = 0;

protected:
    // Replaces the text with a copy of at most MaxLength units.
    void Copy_Text(const WideChar* text);
};
