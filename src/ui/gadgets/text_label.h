#pragma once
#include <cstdint>

#include "foundation/wide_char.h"
#include "ui/gadget.h"

// A line of wide text in a colour scheme, optionally typing itself out one
// character per 16 ms; the lines of the message list.
class TextLabelClass : public GadgetClass {
public:
    // A 1 x 1 gadget answering to nothing; up to the surface's right edge.
    TextLabelClass(const WideChar* text, int32_t x, int32_t y, int32_t scheme, uint32_t style);

    bool Draw_Me(bool forced) override;
    virtual void Set_Text(const WideChar* text) { Text = text; }

    int32_t UserData1 = 0;
    int32_t UserData2 = 0;
    uint32_t Style = 0;
    // Not owned.
    const WideChar* Text = nullptr;
    int32_t ColorScheme = 0;
    // -1: up to the right edge of the surface.
    int32_t PixWidth = -1;
    int32_t ScrollOffset = 0;
    uint8_t IsHidden = 0;
    uint8_t IsTyping = 0;
    int32_t TypedChars = 0;
    uint32_t LastTime = 0;
};

// Plays an interface sound by its index (the rules' [AudioVisual] sounds);
// tests put a recorder here.
extern void (*Gadget_Play_Sound)(int32_t sound);
