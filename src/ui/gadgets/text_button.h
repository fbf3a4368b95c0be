#pragma once
#include <cstdint>

#include "foundation/wide_char.h"
#include "ui/gadgets/toggle.h"

// A bevelled button with a text: raised, sunken while pressed, dim while
// disabled.
class TextButtonClass : public ToggleClass {
public:
    TextButtonClass();
    // Width -1: the text's width + 8; height -1: the font height + 2.
    TextButtonClass(uint32_t id, const WideChar* text, uint32_t style, int32_t x, int32_t y, int32_t width = -1,
                    int32_t height = -1, bool outlined = false, bool no_background = false);

    bool Draw_Me(bool forced) override;
    virtual void Set_Text(const WideChar* text, bool resize);
    virtual void Set_Style(uint32_t style) { Style = style; }
    virtual void Draw_Background();
    virtual void Draw_Text(const WideChar* text);

    uint8_t IsOutlined = 0;
    uint8_t NoBackground = 0;
    // Not owned.
    const WideChar* Text = nullptr;
    uint32_t Style = 2;
};
