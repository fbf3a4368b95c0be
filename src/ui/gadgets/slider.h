#pragma once
#include <cstdint>

#include "ui/gadgets/gauge.h"

class ShapeButtonClass;

// A scroll bar: the thumb's length stands for the visible amount, a click
// beside it pages, and a free slider's plus and minus buttons step the
// value. The value never passes the maximum less the visible amount.
class SliderClass : public GaugeClass {
public:
    // A free slider makes its plus and minus buttons ("BTN-PLUS.SHP" right
    // of it, "BTN-MINS.SHP" left of it) and links them in after itself; a
    // list's slider has none.
    SliderClass(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height, bool belong_to_list = false);
    SliderClass(const SliderClass&) = delete;
    SliderClass& operator=(const SliderClass&) = delete;
    ~SliderClass() override;

    // A free slider's buttons travel with it, right after it.
    LinkClass& Add(LinkClass& list) override;
    LinkClass& Add_Tail(LinkClass& list) override;
    LinkClass& Add_Head(LinkClass& list) override;
    LinkClass* Remove() override;
    void Peer_To_Peer(uint32_t flags, int32_t& key, GadgetClass& sender) override;
    bool Draw_Me(bool forced) override;
    bool Action(uint32_t flags, int32_t& key) override;
    bool Set_Maximum(int32_t value) override;
    bool Set_Value(int32_t value) override;
    int32_t Thumb_Pixels() override { return ThumbSize; }
    void Draw_Thumb() override;
    // The visible amount, from 1 to the maximum.
    virtual void Set_Thumb_Size(int32_t amount);
    // A page (the visible amount) or one step, up or down.
    virtual void Bump(bool up);
    virtual void Step(bool up);

    void Recalc_Thumb();

    ShapeButtonClass* PlusGadget = nullptr;
    ShapeButtonClass* MinusGadget = nullptr;
    uint8_t BelongToList = 0;
    int32_t Thumb = 1;
    int32_t ThumbSize = 4;
    int32_t ThumbStart = 0;

private:
    void Unlink_Buttons();
    void Link_Buttons();
    // A value past the maximum less the visible amount is pulled back.
    void Limit_Value();
};
