// When tips appear and go, on the window layer's timer and the test clock.
#include "display/tool_tip_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/clock.h"
#include "foundation/debug.h"
#include "platform/win32/win32.h"

namespace {

// Test time in milliseconds. SetUp sets it and Wait moves it on, so it stands still while messages
// are pumped and each delay can be counted exactly.
uint32_t Now = 0;
uint32_t Test_Clock()
{
    return Now;
}

std::vector<std::string> Logged;

// A manager whose areas are named by their IDs and that keeps what it was
// asked to do.
class RecordingTips : public ToolTipManager {
public:
    using ToolTipManager::ToolTipManager;
    // The rectangle is kept before the answer is given, so a refused request counts in Allowed as
    // well.
    bool Allow_Tip(TRect<int32_t>& rect) override
    {
        Allowed.push_back(rect);
        return !Refuse;
    }
    // Counts the call, then passes it to the base class so that the tip is still taken down as
    // usual.
    void Erase(const TRect<int32_t>& rect) override
    {
        ++Erased;
        ToolTipManager::Erase(rect);
    }
    const WideChar* Get_Text(int32_t id) override
    {
        Asked.push_back(id);
        // The name ends in the last digit of the ID, so area 1 reads "tip 1". It is built in a
        // member, which keeps the returned pointer valid until the next call.
        Name = u"tip " + std::u16string(1, char16_t(u'0' + id % 10));
        return id == NO_TEXT ? nullptr : id == EMPTY_TEXT ? u"" : id == LONG_TEXT ? Long.c_str() : Name.c_str();
    }

    static constexpr int32_t NO_TEXT = 90;
    static constexpr int32_t EMPTY_TEXT = 91;
    static constexpr int32_t LONG_TEXT = 92;
    // TEXT_UNITS characters with no room left for the closing zero, so one of them has to be
    // dropped when the text is copied.
    std::u16string Long = std::u16string(ToolTipManager::TEXT_UNITS, u'x');
    std::u16string Name;
    std::vector<TRect<int32_t>> Allowed;
    std::vector<int32_t> Asked;
    int32_t Erased = 0;
    bool Refuse = false;
};

ToolTip Area(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height)
{
    ToolTip tip;
    tip.ID = id;
    tip.X = x;
    tip.Y = y;
    tip.Width = width;
    tip.Height = height;
    return tip;
}

LRESULT Plain_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set_Clock_Source(Test_Clock);
        Now = 5000;
        Reset_Window_Layer();
        WNDCLASSA window_class;
        window_class.style = 0;
        window_class.lpfnWndProc = Plain_Proc;
        window_class.lpszClassName = "Tips";
        ASSERT_NE(RegisterClassA(&window_class), 0);
        // The client area sits at (100, 50) on the screen.
        Window = CreateWindowExA(0, "Tips", "tips", WS_POPUP | WS_VISIBLE, 100, 50, 640, 480, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(Window, nullptr);
        Tips = std::make_unique<RecordingTips>(Window);
        Tips->Set_Active(true);
        // Area 1 covers x 10 to 110 and area 2 covers x 110 to 210, both from y 10 to 60. They
        // share the column x = 110, which the edge test relies on.
        ASSERT_TRUE(Tips->Add(Area(1, 10, 10, 100, 50)));
        ASSERT_TRUE(Tips->Add(Area(2, 110, 10, 100, 50)));
        // Drains what creating the window left in the queue, so that a test starts with its own
        // messages.
        Pump();
        // The list outlives a test, so lines from the one before are dropped. The sink is set
        // after Set_Active above, which keeps the fixture's own switching on out of the log.
        Logged.clear();
        Set_Mono_Sink([](const char* text) { Logged.push_back(text); });
    }
    void TearDown() override
    {
        Set_Mono_Sink(nullptr);
        // The manager was built on the window, so it goes before the window layer is reset.
        Tips.reset();
        Reset_Window_Layer();
        Set_Clock_Source(nullptr);
    }
    // Every waiting message, through the manager first as the pump does.
    void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Tips->Process_Message(msg);
            DispatchMessageA(&msg);
        }
    }
    void Move_To(int32_t x, int32_t y)
    {
        // Turns client into screen coordinates: Move_To(20, 20) puts the cursor at (120, 70). The
        // pump that follows delivers the move before the caller goes on.
        SetCursorPos(100 + x, 50 + y);
        Pump();
    }
    void Wait(uint32_t ms)
    {
        // In steps, as the timer's messages come at their time.
        for (uint32_t i = 0; i < ms; i += 10) {
            // The last step is cut short so that the clock moves by exactly the time asked for:
            // Wait(25) steps by 10, 10 and 5.
            Now += std::min<uint32_t>(10, ms - i);
            Pump();
        }
    }
    // Hands one message straight to the manager. It passes through neither the queue nor the
    // window procedure, and the cursor stays where it is.
    void Send(uint32_t message, WPARAM wparam = 0)
    {
        MSG msg;
        msg.hwnd = Window;
        msg.message = message;
        msg.wParam = wparam;
        Tips->Process_Message(msg);
    }
    // Zero stands for no tip, so no area in these tests may have the ID 0.
    int32_t Shown_ID() const { return Tips->Current != nullptr ? Tips->Current->ID : 0; }

    HWND Window = nullptr;
    std::unique_ptr<RecordingTips> Tips;
};

TEST_F(ToolTipTest, ATipShowsAfterARestAndGoesAfterItsTime)
{
    Move_To(20, 20);
    // Ten milliseconds short of the rest of 1000 that brings up the tip.
    Wait(990);
    EXPECT_FALSE(Tips->Has_Current());
    Wait(10);
    ASSERT_EQ(Shown_ID(), 1);
    EXPECT_EQ(std::u16string(Tips->Text), u"tip 1");
    ASSERT_EQ(Tips->Allowed.size(), 1u);
    // The manager offers the mouse position with no size. Allow_Tip here leaves it unchanged, so
    // TipRect ends up the same.
    EXPECT_EQ(Tips->Allowed[0], TRect<int32_t>(20, 20, 0, 0));
    EXPECT_EQ(Tips->TipRect, TRect<int32_t>(20, 20, 0, 0));

    Tips->Process(false);
    // The whole log is compared, so this also shows that nothing was written before Process was
    // called.
    EXPECT_EQ(Logged, (std::vector<std::string>{"ToolTip: tip 1\n"}));

    // Counted from when the tip appeared: 9990 and 10 make up its duration of 10000.
    Wait(9990);
    EXPECT_EQ(Shown_ID(), 1);
    Wait(10);
    EXPECT_FALSE(Tips->Has_Current());
    EXPECT_EQ(Tips->TipRect, TRect<int32_t>());
    // Nothing more until the mouse moves and rests again.
    Wait(3000);
    EXPECT_FALSE(Tips->Has_Current());
    EXPECT_EQ(Tips->Allowed.size(), 1u);
    Move_To(120, 30);
    Wait(1000);
    EXPECT_EQ(Shown_ID(), 2);
}

TEST_F(ToolTipTest, MovesAndButtonsTakeTheTipDown)
{
    const struct {
        uint32_t Message;
        bool Waits;  // a new rest starts
    } cases[] = {
        {WM_MOUSEMOVE, true},    {WM_LBUTTONDOWN, false}, {WM_LBUTTONUP, false},   {WM_RBUTTONDOWN, false},
        {WM_RBUTTONUP, false},   {WM_MBUTTONDOWN, false}, {WM_MBUTTONUP, false},   {WM_LBUTTONDBLCLK, false},
    };
    for (const auto& c : cases) {
        Move_To(30, 30);
        Wait(1000);
        ASSERT_EQ(Shown_ID(), 1) << std::hex << c.Message;
        Send(c.Message);
        EXPECT_FALSE(Tips->Has_Current()) << std::hex << c.Message;
        // The cursor still lies over area 1, so a full rest brings the tip back after a move,
        // while after a button it stays away.
        Wait(1000);
        EXPECT_EQ(Tips->Has_Current(), c.Waits) << std::hex << c.Message;
        // The move case ends with a tip showing. A button takes it down, so the next case starts
        // without one.
        Send(WM_LBUTTONDOWN);
    }

    // Other messages and other timers leave the tip.
    Move_To(30, 30);
    Wait(1000);
    for (uint32_t message : {uint32_t(WM_KEYDOWN), uint32_t(WM_MOUSEWHEEL), uint32_t(WM_PAINT)}) {
        Send(message);
    }
    Send(WM_TIMER, 7);
    EXPECT_EQ(Shown_ID(), 1);
}

TEST_F(ToolTipTest, WithoutADelayTheTipFollowsTheMouse)
{
    Tips->Set_Delay(0);
    Move_To(20, 20);
    // No Wait comes before this: with a delay of zero the move itself shows the tip.
    ASSERT_EQ(Shown_ID(), 1);
    EXPECT_EQ(Tips->TipRect, TRect<int32_t>(20, 20, 0, 0));
    // Uses up 6000 of the 10000. Had the next move kept the old duration, the tip would go after
    // 4000 more and the wait of 9990 below would fail.
    Wait(6000);
    Move_To(150, 40);
    ASSERT_EQ(Shown_ID(), 2);
    EXPECT_EQ(Tips->TipRect, TRect<int32_t>(150, 40, 0, 0));
    // Going from one area straight to the other replaces the tip without a call to Erase.
    EXPECT_EQ(Tips->Erased, 0);
    // The move restarted the duration.
    Wait(9990);
    EXPECT_EQ(Shown_ID(), 2);
    Wait(10);
    EXPECT_FALSE(Tips->Has_Current());

    Move_To(150, 40);
    // This point lies in neither area, so the move leaves no tip.
    Move_To(400, 400);
    EXPECT_FALSE(Tips->Has_Current());
}

TEST_F(ToolTipTest, AreasHoldTheirRightAndBottomEdges)
{
    // Each area includes the pixel at its start plus its size. Area 2 ends at 110 + 100 = 210 and
    // 10 + 50 = 60, so (210, 60) is a hit and (211, 60) a miss.
    const struct {
        int32_t X;
        int32_t Y;
        int32_t ID;
    } cases[] = {
        {10, 10, 1},  {9, 10, 0},    {110, 30, 1},  // the shared edge: the first registered
        {111, 30, 2}, {210, 60, 2},  {211, 60, 0},  {50, 61, 0},
    };
    for (const auto& c : cases) {
        const ToolTip* tip = Tips->Find_At(Point2D(c.X, c.Y));
        EXPECT_EQ(tip != nullptr ? tip->ID : 0, c.ID) << c.X << ", " << c.Y;
    }
    // The mouse over the shared edge, in client pixels of the window.
    Move_To(110, 60);
    Wait(1000);
    EXPECT_EQ(Shown_ID(), 1);
    EXPECT_EQ(Tips->MousePos, Point2D(110, 60));
}

TEST_F(ToolTipTest, TheRegistryKeepsOneRecordAnID)
{
    ToolTip tip = Area(1, 0, 0, 5, 5);
    // Marks this record, so that the end of the test can tell it from the first area 1.
    tip.Flag = 3;
    EXPECT_FALSE(Tips->Add(tip));
    ToolTip kept;
    ASSERT_TRUE(Tips->Get(1, kept));
    EXPECT_EQ(kept.Width, 100);
    EXPECT_EQ(Tips->Tip_Count(), 2);

    // Removing the tip shown erases it first; the others keep their order.
    ASSERT_TRUE(Tips->Add(Area(3, 10, 10, 300, 300)));
    Move_To(20, 20);
    Wait(1000);
    ASSERT_EQ(Shown_ID(), 1);
    Tips->Remove(1);
    EXPECT_EQ(Tips->Erased, 1);
    EXPECT_FALSE(Tips->Has_Current());
    EXPECT_FALSE(Tips->Get(1, kept));
    // An unknown ID is ignored: areas 2 and 3 both remain.
    Tips->Remove(44);
    EXPECT_EQ(Tips->Tip_Count(), 2);
    EXPECT_EQ(Tips->Tips[0]->ID, 2);
    EXPECT_EQ(Tips->Tips[1]->ID, 3);
    Move_To(21, 20);
    Wait(1000);
    EXPECT_EQ(Shown_ID(), 3);
    // The same record that was refused above is taken now that its ID is free.
    ASSERT_TRUE(Tips->Add(tip));
    ASSERT_TRUE(Tips->Get(1, kept));
    EXPECT_EQ(kept.Flag, 3);
}

TEST_F(ToolTipTest, SwitchedOffNothingShows)
{
    Move_To(20, 20);
    Wait(1000);
    ASSERT_TRUE(Tips->Has_Current());
    Tips->Set_Active(false);
    EXPECT_FALSE(Tips->Has_Current());
    // Switching off twice logs once, as the list at the end of the test shows.
    Tips->Set_Active(false);
    Move_To(30, 20);
    Wait(2000);
    EXPECT_FALSE(Tips->Has_Current());

    // Back on: nothing until the mouse rests.
    Tips->Set_Active(true);
    Wait(2000);
    EXPECT_FALSE(Tips->Has_Current());
    Move_To(40, 20);
    Wait(1000);
    EXPECT_TRUE(Tips->Has_Current());
    EXPECT_EQ(Logged, (std::vector<std::string>{"Tooltips are off.\n", "Tooltips are on.\n"}));
}

TEST_F(ToolTipTest, TextsThatDoNotShow)
{
    ASSERT_TRUE(Tips->Add(Area(RecordingTips::NO_TEXT, 300, 300, 10, 10)));
    ASSERT_TRUE(Tips->Add(Area(RecordingTips::EMPTY_TEXT, 320, 300, 10, 10)));
    // The first point falls in the area with a null text, the second in the one with an empty
    // text.
    for (int32_t x : {305, 325}) {
        Move_To(x, 305);
        Wait(1000);
        EXPECT_FALSE(Tips->Has_Current()) << x;
        EXPECT_EQ(Tips->TipRect, TRect<int32_t>());
    }
    // Allow_Tip is not asked when there is no text to show.
    EXPECT_TRUE(Tips->Allowed.empty());

    Tips->Refuse = true;
    Move_To(20, 20);
    Wait(1000);
    EXPECT_EQ(Tips->Allowed.size(), 1u);
    EXPECT_FALSE(Tips->Has_Current());
    // Refused, the manager stays idle: no duration runs.
    Tips->Refuse = false;
    // Longer than the delay and the duration together (1000 + 10000), so a second request would
    // show up in Allowed.
    Wait(20000);
    EXPECT_EQ(Tips->Allowed.size(), 1u);
}

TEST_F(ToolTipTest, ALongTextIsCutAndEnded)
{
    ASSERT_TRUE(Tips->Add(Area(RecordingTips::LONG_TEXT, 300, 300, 10, 10)));
    // A nonzero mark in the last unit, so that the zero found there below must have been written
    // by the manager.
    Tips->Text[ToolTipManager::TEXT_UNITS - 1] = u'?';
    Move_To(305, 305);
    Wait(1000);
    ASSERT_EQ(Shown_ID(), RecordingTips::LONG_TEXT);
    EXPECT_EQ(Wide_Length(Tips->Text), size_t(ToolTipManager::TEXT_UNITS - 1));
    EXPECT_EQ(Tips->Text[ToolTipManager::TEXT_UNITS - 1], 0);
}

}  // namespace
