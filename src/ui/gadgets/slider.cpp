/*
 * Runs a scroll bar whose thumb covers the visible amount out of MaxValue. Page clicks and button
 * releases change CurValue through Set_Value, which caps it and has Recalc_Thumb turn it into the
 * pixel offset and length that Action tests and Draw_Thumb draws. A change to MaxValue, CurValue
 * or Thumb has to end in Recalc_Thumb, or the drawn thumb and the click areas go stale. A free
 * slider owns two buttons that are relinked whenever it changes lists; a list's slider keeps both
 * pointers null.
 */
#include "ui/gadgets/slider.h"

#include <algorithm>

#include "graphics/shape/shape.h"
#include "objects/core/object_type.h"
#include "ui/gadgets/shape_button.h"
#include "ui/text_draw.h"

namespace {

constexpr int32_t MIN_THUMB = 4;

// A button of the slider's, its shape (owned) from the cached archives.
ShapeButtonClass* Make_Button(uint32_t id, const char* name, int32_t x, int32_t y)
{
    const void* data = nullptr;
    int32_t size = 0;
    const ShapeFile* shape = Fetch_Cached_Shape(name, data, size) ? new ShapeFile(data, size) : nullptr;
    auto* button = new ShapeButtonClass(id, shape, x, y);
    button->Set_Shape_Owned(true);
    button->IsPart = 1;
    return button;
}

}  // namespace

SliderClass::SliderClass(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height, bool belong_to_list)
    : GaugeClass(id, x, y, width, height), BelongToList(belong_to_list ? 1 : 0)
{
    if (!belong_to_list) {
        PlusGadget = Make_Button(id, "BTN-PLUS.SHP", x + width + 2, y);
        MinusGadget = Make_Button(id, "BTN-MINS.SHP", x - 6, y);
        for (ShapeButtonClass* button : {PlusGadget, MinusGadget}) {
            button->Make_Peer(*this);
            button->Flag_To_Redraw();
        }
        Link_Buttons();
    }
    Thumb = 1;
    Recalc_Thumb();
    IsColorized = 0;
}

SliderClass::~SliderClass()
{
    delete PlusGadget;
    delete MinusGadget;
}

void SliderClass::Unlink_Buttons()
{
    for (ShapeButtonClass* button : {PlusGadget, MinusGadget}) {
        if (button != nullptr) {
            button->Remove();
        }
    }
}

void SliderClass::Link_Buttons()
{
    for (ShapeButtonClass* button : {PlusGadget, MinusGadget}) {
        if (button != nullptr) {
            button->Add(*this);
        }
    }
}

LinkClass& SliderClass::Add(LinkClass& list)
{
    // The buttons leave their old list first and rejoin once the slider has its new place, since
    // Link_Buttons places them relative to the slider.
    Unlink_Buttons();
    GaugeClass::Add(list);
    Link_Buttons();
    return Head_Of_List();
}

LinkClass& SliderClass::Add_Tail(LinkClass& list)
{
    Unlink_Buttons();
    GaugeClass::Add_Tail(list);
    Link_Buttons();
    return Head_Of_List();
}

LinkClass& SliderClass::Add_Head(LinkClass& list)
{
    Unlink_Buttons();
    GaugeClass::Add_Head(list);
    Link_Buttons();
    return *this;
}

LinkClass* SliderClass::Remove()
{
    Unlink_Buttons();
    return GaugeClass::Remove();
}

void SliderClass::Recalc_Thumb()
{
    const int64_t length = Length();
    if (MaxValue <= 0) {
        ThumbSize = int32_t(std::max<int64_t>(MIN_THUMB, length));
        ThumbStart = 0;
        return;
    }
    // Length 100, maximum 50, visible 10 and value 40 give a thumb of 20 pixels at 80, flush with
    // the end. With maximum 1000 and value 990 the size is raised from 1 to 4, and the start is
    // held at 96 instead of 99. The 64-bit length keeps the products from overflowing.
    ThumbSize = int32_t(std::max<int64_t>(MIN_THUMB, length * Thumb / MaxValue));
    ThumbStart = int32_t(std::min<int64_t>(length * CurValue / MaxValue, length - ThumbSize));
    ThumbStart = std::max(ThumbStart, 0);
}

void SliderClass::Limit_Value()
{
    const int32_t most = std::max(MaxValue - Thumb, 0);
    if (CurValue > most) {
        // The base setter is called directly, so the thumb is not recalculated here; both callers
        // do that next.
        GaugeClass::Set_Value(most);
    }
}

bool SliderClass::Set_Maximum(int32_t value)
{
    if (!GaugeClass::Set_Maximum(value)) {
        return false;
    }
    Limit_Value();
    Recalc_Thumb();
    return true;
}

bool SliderClass::Set_Value(int32_t value)
{
    if (!GaugeClass::Set_Value(std::min(value, MaxValue - Thumb))) {
        return false;
    }
    Recalc_Thumb();
    return true;
}

void SliderClass::Set_Thumb_Size(int32_t amount)
{
    // The amount is capped by the current maximum, so set the maximum first: with maximum 0 an
    // amount of 10 is stored as 1.
    Thumb = std::max(std::min(amount, MaxValue), 1);
    Flag_To_Redraw();
    Limit_Value();
    Recalc_Thumb();
}

void SliderClass::Bump(bool up)
{
    Set_Value(up ? CurValue - Thumb : CurValue + Thumb);
}

void SliderClass::Step(bool up)
{
    Set_Value(up ? CurValue - 1 : CurValue + 1);
}

bool SliderClass::Action(uint32_t flags, int32_t& key)
{
    if ((flags & LEFTPRESS) == 0) {
        return GaugeClass::Action(flags, key);
    }
    const int32_t mouse = Mouse_Along();
    const int32_t thumb = Start() + 1 + ThumbStart;
    if (mouse < thumb) {
        Bump(true);
        // The press flag is left out, so a click beside the thumb does not reach the base as a
        // press.
        GaugeClass::Action(0, key);
    } else if (mouse > thumb + ThumbSize) {
        Bump(false);
        GaugeClass::Action(0, key);
    } else {
        GaugeClass::Action(flags, key);
    }
    key = 0;
    return true;
}

void SliderClass::Peer_To_Peer(uint32_t flags, int32_t&, GadgetClass& sender)
{
    if ((flags & LEFTRELEASE) == 0) {
        return;
    }
    if (&sender == PlusGadget) {
        // Plus raises the value, because `up` means towards 0.
        Step(false);
    } else if (&sender == MinusGadget) {
        Step(true);
    }
}

bool SliderClass::Draw_Me(bool forced)
{
    if (BelongToList == 0) {
        return GaugeClass::Draw_Me(forced);
    }
    // A list's slider bypasses the gauge's drawing and paints track and thumb itself.
    if (!ControlClass::Draw_Me(forced)) {
        return false;
    }
    Draw_Box(TRect<int32_t>(X, Y, Width, Height), BOX_SUNKEN, true);
    Draw_Thumb();
    return true;
}

void SliderClass::Draw_Thumb()
{
    if (IsHorizontal != 0) {
        Draw_Box(TRect<int32_t>(X + ThumbStart, Y, ThumbSize, Height), BOX_RAISED, true);
    } else {
        Draw_Box(TRect<int32_t>(X, Y + ThumbStart, Width, ThumbSize), BOX_RAISED, true);
    }
}
