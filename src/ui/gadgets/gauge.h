#pragma once
#include <cstdint>

#include "ui/control.h"

// A value from 0 to a maximum shown as a bar in a sunken box; with a thumb
// the player drags it. A maximum of 0 (or a length of 2 pixels or less)
// holds value 0 at the start pixel.
class GaugeClass : public ControlClass {
public:
    // Sticky, answering to a left press, held and release; maximum 255.
    GaugeClass(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height);
    // All the fields; the copy is not linked.
    GaugeClass(const GaugeClass& gauge) = default;

    bool Draw_Me(bool forced) override;
    bool Action(uint32_t flags, int32_t& key) override;
    // Both true when the value changed; the value stays within 0 and the
    // maximum.
    virtual bool Set_Maximum(int32_t value);
    virtual bool Set_Value(int32_t value);
    virtual int32_t Get_Value() const { return CurValue; }
    virtual void Use_Thumb(bool on) { HasThumb = on ? 1 : 0; }
    virtual int32_t Thumb_Pixels() { return 4; }
    virtual void Draw_Thumb();
    virtual int32_t Pixel_To_Value(int32_t pixel);
    virtual int32_t Value_To_Pixel(int32_t value);

    // Along the gauge: its length and first pixel.
    int32_t Length() const { return IsHorizontal != 0 ? Width : Height; }
    int32_t Start() const { return IsHorizontal != 0 ? X : Y; }

    uint8_t IsColorized = 1;
    uint8_t HasThumb = 1;
    uint8_t IsHorizontal = 0;
    int32_t MaxValue = 255;
    int32_t CurValue = 0;
    // From the thumb's start to where it was grabbed.
    int32_t ClickDiff = 0;

protected:
    // The mouse along the gauge.
    int32_t Mouse_Along() const;
};
