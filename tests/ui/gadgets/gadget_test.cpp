// The input pass of a gadget list and the buttons' state machine, with key
// codes put into the keyboard queue and a mouse placed by hand.
#include "ui/gadget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/keyboard.h"
#include "graphics/mouse/mouse_cursor.h"
#include "ui/control.h"
#include "ui/gadgets/shape_button.h"
#include "ui/gadgets/toggle.h"

#include "gadget_world.h"
#include "slot_check.h"

namespace {

// A gadget that notes what it was asked and drawn.
class NotedGadget : public GadgetClass {
public:
    // The log is held by reference and shared between gadgets, so its entries show the order
    // across a whole list. It must outlive them.
    NotedGadget(std::string name, std::vector<std::string>& log, int32_t x, int32_t y, int32_t w, int32_t h,
                uint32_t flags, bool sticky = false)
        : GadgetClass(x, y, w, h, flags, sticky), Name(std::move(name)), Log(log)
    {
    }
    bool Draw_Me(bool forced) override
    {
        // Unforced calls leave no entry, which lets a test tell the first pass over a list from
        // later ones.
        if (forced) {
            Log.push_back(Name + " drawn");
        }
        return GadgetClass::Draw_Me(forced);
    }
    bool Action(uint32_t flags, int32_t& key) override
    {
        // Noted in decimal before the base class acts. In the expected logs 1 is a left press, 4 a
        // left release, 256 a key, and 0 a pass without an event.
        Log.push_back(Name + " " + std::to_string(flags));
        return GadgetClass::Action(flags, key);
    }

    std::string Name;
    std::vector<std::string>& Log;
};

class GadgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Keyboard = &Keys;
        Mouse = &Pointer;
        // These statics are shared by all lists and could still name a gadget of an earlier test,
        // so they are cleared on both sides of each test.
        GadgetClass::StuckOn = GadgetClass::LastList = GadgetClass::Focused = GadgetClass::Hovered = nullptr;
    }
    void TearDown() override
    {
        Keyboard = nullptr;
        Mouse = nullptr;
        GadgetClass::StuckOn = GadgetClass::LastList = GadgetClass::Focused = GadgetClass::Hovered = nullptr;
    }
    void Click(uint16_t code, int32_t x, int32_t y)
    {
        // A mouse event takes three queue entries, in the order code, x, y. The pass uses this
        // recorded position, which may differ from where Pointer stands.
        Keys.Put(code);
        Keys.Put(uint16_t(x));
        Keys.Put(uint16_t(y));
    }

    KeyboardClass Keys;
    PlacedMouse Pointer;
    std::vector<std::string> Log;
};

TEST_F(GadgetTest, SlotsInOrder)
{
    const slot_check::Slot slots[] = {
        BUILT(GadgetClass, Get_Next),        BUILT(GadgetClass, Remove),        BUILT(GadgetClass, Input),
        BUILT(GadgetClass, Draw_All),        BUILT(GadgetClass, Delete_List),   BUILT(GadgetClass, Extract_Gadget),
        BUILT(GadgetClass, Forget_List),     BUILT(GadgetClass, Disable),       BUILT(GadgetClass, Enable),
        BUILT(GadgetClass, Get_ID),          BUILT(GadgetClass, Flag_To_Redraw), BUILT(GadgetClass, Peer_To_Peer),
        BUILT(GadgetClass, Set_Focus),       BUILT(GadgetClass, Clear_Focus),   BUILT(GadgetClass, Has_Focus),
        BUILT(GadgetClass, Is_List_To_Redraw), BUILT(GadgetClass, Is_To_Redraw), BUILT(GadgetClass, Set_Position),
        BUILT(GadgetClass, Set_Size),        BUILT(GadgetClass, Draw_Me),       BUILT(GadgetClass, Mouse_Enter),
        BUILT(GadgetClass, Mouse_Leave),     BUILT(GadgetClass, Sticky_Process), BUILT(GadgetClass, Action),
        BUILT(GadgetClass, Clicked_On),      BUILT(ControlClass, Make_Peer),    BUILT(ControlClass, Get_ID),
        BUILT(ToggleClass, Action),
    };
    slot_check::Expect_Slots(slots);
}

// A press on a sticky gadget keeps the later events without a hit test
// until the release frees the capture.
TEST_F(GadgetTest, CaptureHoldsUntilTheRelease)
{
    NotedGadget a("a", Log, 0, 0, 10, 10, 0, true);
    NotedGadget b("b", Log, 20, 0, 10, 10, GadgetClass::LEFTPRESS | GadgetClass::LEFTRELEASE);
    b.Add_Tail(a);
    Click(KeyboardClass::MOUSE_LEFT, 5, 5);
    a.Input();
    EXPECT_EQ(GadgetClass::StuckOn, &a);
    // No event is queued for the next pass; the pointer is merely moved to b's column. a is still
    // asked, with flags 0, and b stays silent although it takes presses and releases.
    Pointer.X = 25;
    Log.clear();
    a.Input();
    Click(KeyboardClass::RELEASE_BIT | KeyboardClass::MOUSE_LEFT, 25, 5);
    a.Input();
    EXPECT_EQ(Log, (std::vector<std::string>{"a 0", "a 4"})) << "b is never asked while a holds the mouse";
    EXPECT_EQ(GadgetClass::StuckOn, nullptr);
}

TEST_F(GadgetTest, KeysGoToTheFocusElseTheFirstThatAnswers)
{
    NotedGadget a("a", Log, 0, 0, 10, 10, GadgetClass::KEYBOARD);
    NotedGadget b("b", Log, 20, 0, 10, 10, GadgetClass::KEYBOARD);
    b.Add_Tail(a);
    Keys.Put('A');
    a.Input();
    // The pass draws and asks gadget by gadget and ends at the one that answers. a takes the key,
    // so b is not even drawn, hence no "b drawn".
    EXPECT_EQ(Log, (std::vector<std::string>{"a drawn", "a 256"}));
    b.Set_Focus();
    Log.clear();
    Keys.Put('A');
    a.Input();
    EXPECT_EQ(Log, (std::vector<std::string>{"b 256"}));

    // A button code with further bits is a keyboard event at the click.
    b.Clear_Focus();
    Log.clear();
    NotedGadget c("c", Log, 40, 0, 10, 10, GadgetClass::KEYBOARD);
    // c becomes the new head, so the pass must start from it. That makes the list count as new and
    // logs "c drawn" first, which is why only the last entry is compared.
    c.Add_Head(a);
    Click(KeyboardClass::SHIFT_BIT | KeyboardClass::MOUSE_LEFT, 45, 5);
    c.Input();
    EXPECT_EQ(GadgetClass::Hovered, &c) << "the position recorded with the click";
    EXPECT_EQ(Log.back(), "c 256");
}

TEST_F(GadgetTest, ANewListIsDrawnWholeAndDropsCaptureAndFocus)
{
    NotedGadget a("a", Log, 0, 0, 10, 10, 0, true);
    NotedGadget b("b", Log, 20, 0, 10, 10, 0);
    NotedGadget other("other", Log, 0, 0, 10, 10, 0);
    b.Add_Tail(a);
    a.Input();
    Log.clear();
    a.Input();
    EXPECT_TRUE(Log.empty()) << "drawn forced only on the first pass";
    GadgetClass::StuckOn = &a;
    b.Set_Focus();
    // Running another list makes it the last one seen, so a's list counts as new again although
    // nothing in it changed.
    other.Input();
    Log.clear();
    a.Input();
    EXPECT_EQ(Log, (std::vector<std::string>{"a drawn", "b drawn"}));
    EXPECT_EQ(GadgetClass::StuckOn, nullptr);
    EXPECT_EQ(GadgetClass::Focused, nullptr);
}

TEST_F(GadgetTest, HoverAndClicksOverOverlappingAndDisabledGadgets)
{
    NotedGadget big("big", Log, 0, 0, 100, 100, GadgetClass::LEFTPRESS);
    NotedGadget small("small", Log, 10, 10, 10, 10, GadgetClass::LEFTPRESS);
    NotedGadget off("off", Log, 0, 0, 5, 5, GadgetClass::LEFTPRESS);
    small.Add_Tail(big);
    // The list order is now big, small, off. Hovering goes by size and clicks by this order, so
    // the same point (12, 12) gives two different answers.
    off.Add_Tail(big);
    off.Disable();
    Click(KeyboardClass::MOUSE_LEFT, 12, 12);
    big.Input();
    EXPECT_EQ(GadgetClass::Hovered, &small) << "the smaller is hovered";
    EXPECT_EQ(Log, (std::vector<std::string>{"big drawn", "big 1"})) << "the earlier is clicked";
    Log.clear();
    // Forgetting the list makes the next pass start afresh, with forced drawing and no capture
    // left from the click before.
    big.Forget_List();
    Click(KeyboardClass::MOUSE_LEFT, 2, 2);
    big.Input();
    EXPECT_EQ(GadgetClass::Hovered, &big) << "a disabled gadget is never hovered";
    big.IsDisabled = 1;
    small.IsDisabled = 1;
    Log.clear();
    big.Forget_List();
    Click(KeyboardClass::MOUSE_LEFT, 2, 2);
    big.Input();
    // With nobody to answer the click, the pass runs to the end and draws all three.
    EXPECT_EQ(Log, (std::vector<std::string>{"big drawn", "small drawn", "off drawn"})) << "drawn, never asked";
}

TEST_F(GadgetTest, RemoveAnswersTheHeadAndDropsTheFocus)
{
    GadgetClass only(0, 0, 1, 1, 0);
    only.Set_Focus();
    EXPECT_EQ(only.Remove(), nullptr);
    EXPECT_EQ(GadgetClass::Focused, nullptr);
    GadgetClass a(0, 0, 1, 1, 0), b(0, 0, 1, 1, 0);
    b.Add_Tail(a);
    EXPECT_EQ(a.Remove(), &b);
}

// Push, toggle and latch buttons and plain controls, by the key each
// event leaves.
TEST_F(GadgetTest, ButtonsReportOnTheRelease)
{
    // ReleaseX 5 is on the button, which covers 0 to 9, and 50 is off it. Dragging off still
    // leaves the key 0x8007, but a toggle then keeps its old state. A latch stays on after a
    // second click.
    struct Case {
        const char* Name;
        int32_t Type;
        int32_t ReleaseX;
        int32_t Clicks;
        int32_t Key;
        uint8_t On;
    } cases[] = {
        {"push", ToggleClass::PUSH, 5, 1, 7 | 0x8000, 0},
        {"push dragged off", ToggleClass::PUSH, 50, 1, 7 | 0x8000, 0},
        {"toggle", ToggleClass::TOGGLE, 5, 1, 7 | 0x8000, 1},
        {"toggle dragged off", ToggleClass::TOGGLE, 50, 1, 7 | 0x8000, 0},
        {"latch twice", ToggleClass::LATCH, 5, 2, 7 | 0x8000, 1},
    };
    for (const Case& c : cases) {
        ToggleClass button(7, 0, 0, 10, 10);
        button.ToggleType = c.Type;
        for (int i = 0; i < c.Clicks; ++i) {
            // Each case builds a new button, perhaps at the address of the last one, so comparing
            // with LastList could take it for a list already seen.
            button.Forget_List();
            Pointer.X = 5;
            Click(KeyboardClass::MOUSE_LEFT, 5, 5);
            EXPECT_EQ(button.Input(), 0) << c.Name << ": a press reports nothing";
            Pointer.X = c.ReleaseX;
            // A pass without an event lets the button notice where the pointer went before the
            // release arrives at the same x.
            button.Input();
            Click(KeyboardClass::RELEASE_BIT | KeyboardClass::MOUSE_LEFT, c.ReleaseX, 5);
            EXPECT_EQ(button.Input(), c.Key) << c.Name;
        }
        EXPECT_EQ(button.IsOn, c.On) << c.Name;
        EXPECT_EQ(button.IsPressed, 0) << c.Name;
    }

    ControlClass silent(0, 0, 0, 10, 10, GadgetClass::LEFTPRESS);
    int32_t key = 1;
    silent.Action(GadgetClass::LEFTPRESS, key);
    EXPECT_EQ(key, 0) << "ID 0 clears the key";
    ControlClass right(9, 0, 0, 10, 10, GadgetClass::RIGHTPRESS | GadgetClass::RIGHTRELEASE);
    right.Action(GadgetClass::RIGHTRELEASE, key);
    // Releasing the right button sets 0x4000 besides the 0x8000 of a left release, so ID 9 gives
    // 0xC009.
    EXPECT_EQ(key, 9 | 0xC000);
}

}  // namespace

namespace {

TEST(ShapeButton, FlashingFramesAndTheDisabledLook)
{
    ShapeButtonClass button(3, nullptr, 0, 0, 10, 10);
    button.FlashFrames = 1;
    EXPECT_TRUE(button.Set_Flash(2, 0, false));
    EXPECT_FALSE(button.Set_Flash(5, 0, true)) << "already flashing";
    std::vector<int32_t> frames;
    for (int i = 0; i < 4; ++i) {
        button.Flash_AI();
        frames.push_back(button.Shape_Frame());
        // Switched on after the second frame is noted, so frames 0 and 3 are the plain and
        // flashing looks of a button that is off, and 4 and 1 those of one that is on.
        if (i == 1) {
            button.IsOn = 1;
        }
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 3, 4, 1}));
    button.Disable();
    EXPECT_TRUE(button.Flash_AI()) << "a disabled button stops flashing";
    EXPECT_FALSE(button.Is_Flashing());
    // IsOn is still 1 here, so the disabled look takes precedence over the on look.
    EXPECT_EQ(button.Shape_Frame(), 2);
}

}  // namespace
