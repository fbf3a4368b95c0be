// Gauges, sliders and the eight-way dial: their values, thumbs and drags,
// driven through the input pass.
#include "ui/gadgets/gauge.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/gadgets/dial8.h"
#include "ui/gadgets/shape_button.h"
#include "ui/gadgets/slider.h"

#include "gadget_world.h"
#include "slot_check.h"

namespace {

class GaugeTest : public GadgetWorld {};

TEST(GaugeSlots, InOrder)
{
    const slot_check::Slot slots[] = {
        BUILT(GaugeClass, Draw_Me),         BUILT(GaugeClass, Action),         BUILT(GaugeClass, Set_Maximum),
        BUILT(GaugeClass, Set_Value),       BUILT(GaugeClass, Get_Value),      BUILT(GaugeClass, Use_Thumb),
        BUILT(GaugeClass, Thumb_Pixels),    BUILT(GaugeClass, Draw_Thumb),     BUILT(GaugeClass, Pixel_To_Value),
        BUILT(GaugeClass, Value_To_Pixel),  BUILT(SliderClass, Peer_To_Peer),  BUILT(SliderClass, Draw_Me),
        BUILT(SliderClass, Action),         BUILT(SliderClass, Set_Maximum),   BUILT(SliderClass, Set_Value),
        BUILT(SliderClass, Thumb_Pixels),   BUILT(SliderClass, Draw_Thumb),    BUILT(SliderClass, Set_Thumb_Size),
        BUILT(SliderClass, Bump),           BUILT(SliderClass, Step),          BUILT(Dial8Class, Draw_Me),
        BUILT(Dial8Class, Action),
    };
    slot_check::Expect_Slots(slots);
}

// The value stays within 0 and the maximum less the visible amount, which
// itself stays within 1 and the maximum, whatever the order of the calls.
TEST_F(GaugeTest, SliderValueAndVisibleAmountLimits)
{
    constexpr int32_t NONE = INT32_MIN;
    struct Case {
        const char* Name;
        int32_t ValueFirst;
        int32_t Thumb;
        int32_t Value;
        int32_t WantThumb;
        int32_t WantValue;
    } cases[] = {
        {"value past the visible end", 0, 4, 9, 4, 6},
        {"value set before the thumb grows", 9, 4, NONE, 4, 6},
        {"amount past the maximum", 0, 12, 3, 10, 0},
        {"amount 0", 0, 0, 20, 1, 9},
        {"below 0", 0, 4, -5, 4, 0},
    };
    for (const Case& c : cases) {
        SliderClass slider(1, 0, 0, 10, 100, true);
        slider.Set_Maximum(10);
        slider.Set_Value(c.ValueFirst);
        slider.Set_Thumb_Size(c.Thumb);
        if (c.Value != NONE) {
            slider.Set_Value(c.Value);
        }
        EXPECT_EQ(slider.Thumb, c.WantThumb) << c.Name;
        EXPECT_EQ(slider.Get_Value(), c.WantValue) << c.Name;
        EXPECT_GE(slider.ThumbSize, 4) << c.Name;
        EXPECT_LE(slider.ThumbStart + slider.ThumbSize, slider.Height) << c.Name;
    }

    // A short thumb keeps its 4 pixels and stops at the end.
    SliderClass slider(1, 0, 0, 10, 30, true);
    slider.Set_Maximum(1000);
    slider.Set_Thumb_Size(1);
    slider.Set_Value(1000);
    EXPECT_EQ(slider.ThumbSize, 4);
    EXPECT_EQ(slider.ThumbStart + slider.ThumbSize, 30);
}

// Grabbed in its middle the thumb keeps the grab point under the mouse;
// grabbed and not moved it reports nothing; a click above it pages up and
// the press reports nothing.
TEST_F(GaugeTest, SliderDragsFromTheGrabPointAndPages)
{
    SliderClass slider(5, 0, 0, 10, 102, true);
    slider.Set_Maximum(100);
    slider.Set_Thumb_Size(10);
    ASSERT_EQ(slider.ThumbSize, 10);

    Click(KeyboardClass::MOUSE_LEFT, 5, 5);
    EXPECT_EQ(slider.Input(), 0);
    EXPECT_EQ(GadgetClass::StuckOn, &slider);
    EXPECT_EQ(slider.ClickDiff, 5);
    Hold(true);
    EXPECT_EQ(slider.Input(), 0) << "held without moving";
    EXPECT_EQ(slider.Get_Value(), 0);
    Pointer.Y = 45;
    Pointer.X = 40;
    EXPECT_EQ(slider.Input(), 5 | 0x8000) << "dragged off to the side, still captured";
    EXPECT_EQ(slider.Get_Value(), slider.Pixel_To_Value(45 - 5));
    EXPECT_EQ(slider.Get_Value(), 39);
    Hold(false);
    Click(KeyboardClass::RELEASE_BIT | KeyboardClass::MOUSE_LEFT, 40, 45);
    EXPECT_EQ(slider.Input(), 5 | 0x8000);
    EXPECT_EQ(GadgetClass::StuckOn, nullptr);

    // The thumb now covers 39..48: a click above it pages up by 10.
    Click(KeyboardClass::MOUSE_LEFT, 5, 20);
    EXPECT_EQ(slider.Input(), 0) << "the press of a page reports nothing";
    EXPECT_EQ(slider.Get_Value(), 29);
    EXPECT_EQ(GadgetClass::StuckOn, nullptr) << "paging captures nothing";
}

// A maximum of 0, or a gauge 2 pixels long or less, holds value 0 at its
// start pixel.
TEST_F(GaugeTest, EmptyRangesHoldZeroAtTheStart)
{
    struct Case {
        int32_t Length;
        int32_t Maximum;
    } cases[] = {{100, 0}, {2, 10}, {1, 10}, {0, 10}, {100, -5}};
    for (const Case& c : cases) {
        GaugeClass gauge(1, 10, 20, c.Length, 200);
        gauge.IsHorizontal = 0;
        gauge.Height = c.Length;
        gauge.Set_Maximum(c.Maximum);
        gauge.Set_Value(7);
        EXPECT_EQ(gauge.Get_Value(), c.Maximum > 0 ? 7 : 0) << c.Length << " " << c.Maximum;
        EXPECT_EQ(gauge.Pixel_To_Value(60), 0) << c.Length << " " << c.Maximum;
        EXPECT_EQ(gauge.Value_To_Pixel(0), 20) << c.Length << " " << c.Maximum;
        if (c.Maximum <= 0) {
            EXPECT_EQ(gauge.Value_To_Pixel(7), 20);
        }
        gauge.Draw_Me(true);
        SliderClass slider(1, 10, 20, 10, c.Length, true);
        slider.Set_Maximum(c.Maximum);
        slider.Set_Thumb_Size(3);
        EXPECT_EQ(slider.ThumbStart, 0);
        slider.Draw_Me(true);
    }
}

// A free slider's buttons step it by one; they are parts of it that travel
// with it, and a list holding them is freed once.
TEST_F(GaugeTest, FreeSliderButtonsStepAndGoWithIt)
{
    auto* slider = new SliderClass(3, 20, 0, 60, 8);
    ASSERT_NE(slider->PlusGadget, nullptr);
    EXPECT_EQ(slider->Get_Next(), slider->MinusGadget);
    EXPECT_EQ(slider->MinusGadget->Get_Next(), slider->PlusGadget);
    EXPECT_EQ(slider->PlusGadget->X, 82);
    EXPECT_EQ(slider->MinusGadget->X, 14);
    slider->Set_Maximum(10);
    slider->Set_Thumb_Size(2);
    int32_t key = 0;
    for (ShapeButtonClass* button : {slider->PlusGadget, slider->PlusGadget, slider->MinusGadget}) {
        button->Action(GadgetClass::LEFTPRESS, key);
        button->Action(GadgetClass::LEFTRELEASE, key);
    }
    EXPECT_EQ(slider->Get_Value(), 1);

    // Linked into a list, the buttons follow the slider there and out.
    auto* head = new ControlClass(9, 0, 40, 10, 10, GadgetClass::LEFTPRESS);
    auto* after = new ControlClass(8, 0, 60, 10, 10, GadgetClass::LEFTPRESS);
    after->Add_Tail(*head);
    slider->Add(*head);
    EXPECT_EQ(head->Get_Next(), slider);
    EXPECT_EQ(slider->PlusGadget->Get_Next(), after);
    slider->Remove();
    EXPECT_EQ(head->Get_Next(), after);
    EXPECT_EQ(slider->PlusGadget->Get_Prev(), nullptr);
    slider->Add_Tail(*head);
    EXPECT_EQ(after->Get_Next(), slider);
    EXPECT_EQ(slider->MinusGadget->Get_Prev(), slider);
    head->Delete_List();
}

// The pointer turns to the knob nearest to the mouse; the dial reports
// once per eighth crossed and never on the release.
TEST_F(GaugeTest, DialReportsEachEighthOnce)
{
    Dial8Class dial(4, 0, 0, 40, 40, 0);
    EXPECT_EQ(dial.KnobPoints[2], Point2D(36, 20));
    EXPECT_EQ(dial.PointerPoints[7], Point2D(12, 12));
    struct Step {
        int32_t X;
        int32_t Y;
        int32_t Key;
        int32_t Facing;
    } steps[] = {
        {20, 2, 0, 0},            // straight up, the eighth it shows
        {40, 20, 4 | 0x8000, 2},  // straight right
        {40, 22, 0, 2},           // still the same eighth
        {40, 40, 4 | 0x8000, 3},
        {20, 40, 4 | 0x8000, 4},
    };
    Click(KeyboardClass::MOUSE_LEFT, steps[0].X, steps[0].Y);
    EXPECT_EQ(dial.Input(), steps[0].Key);
    EXPECT_EQ(dial.Facing, steps[0].Facing);
    Hold(true);
    for (size_t i = 1; i < std::size(steps); ++i) {
        Pointer.X = steps[i].X;
        Pointer.Y = steps[i].Y;
        EXPECT_EQ(dial.Input(), steps[i].Key) << i;
        EXPECT_EQ(dial.Facing, steps[i].Facing) << i;
    }
    EXPECT_EQ(dial.Get_Direction(), 128);
    Hold(false);
    Click(KeyboardClass::RELEASE_BIT | KeyboardClass::MOUSE_LEFT, 0, 20);
    EXPECT_EQ(dial.Input(), 0) << "the release reports nothing";
    EXPECT_FALSE(Dial8Class::Dragging);
    EXPECT_EQ(dial.Facing, 4);
}

}  // namespace
