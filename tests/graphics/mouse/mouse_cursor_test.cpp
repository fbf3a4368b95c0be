/*
 * Drives the software mouse cursor against a memory screen and a headless mouse system, and checks
 * what it draws, erases and logs. The fixture places a small client area inside a larger surface,
 * so that screen and client coordinates differ. Tests move the pointer, call Mouse_Update
 * themselves or let the mouse thread do it, then count the pixels that differ from the background.
 * The cursor object, its drawer and the mouse thread share global state, so teardown stops the
 * thread before it destroys anything the thread uses.
 */
#include "graphics/mouse/mouse_cursor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/blit/convert.h"
#include "graphics/mouse/mouse_system.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "platform/ddraw/ddraw.h"
#include "graphics/video_helpers.h"

namespace {

// Marks untouched pixels. A cursor color that converted to this same value would not be counted,
// so the shape's colors must differ from it.
constexpr uint16_t BACKGROUND = 0x1234;
constexpr int SCREEN_W = 64;
constexpr int SCREEN_H = 48;

// Guards LogLines, since the log handler may run on another thread than the test that reads the
// lines.
std::mutex LogLock;
std::vector<std::string> LogLines;

void Record_Log(const char* line)
{
    std::lock_guard<std::mutex> lock(LogLock);
    LogLines.emplace_back(line);
}

int Log_Count(const std::string& start)
{
    std::lock_guard<std::mutex> lock(LogLock);
    int count = 0;
    for (const std::string& line : LogLines) {
        // Searching backward from position 0 can match only at the start of the line, so text that
        // varies at the end, such as a line number, does not matter.
        count += line.rfind(start, 0) == 0 ? 1 : 0;
    }
    return count;
}

// A 16-bit memory screen, with the game window's client area of
// SCREEN_W x SCREEN_H at (100, 50), whose blitting can be switched off.
class TestScreen : public BSurface {
public:
    // The client area spans x 100 to 163 and y 50 to 97, which leaves surface on all sides of it.
    TestScreen() : BSurface(200, 120, 2) { Fill(BACKGROUND); }
    bool Can_Blit(int, int) override { return Blittable; }
    // In client coordinates.
    uint16_t At(int x, int y) { return uint16_t(Get_Pixel(Point2D(100 + x, 50 + y))); }
    // Pixels that are not the background.
    int Cursor_Pixels()
    {
        // Scans the whole surface and not just the client area, so pixels drawn outside the window
        // are counted too.
        int count = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                count += Get_Pixel(Point2D(x, y)) != BACKGROUND ? 1 : 0;
            }
        }
        return count;
    }
    bool Blittable = true;
};

// Two 4x4 frames in a 6x6 box: frame 0 at (0, 0), frame 1 at (2, 2).
std::vector<uint8_t> Cursor_Shape()
{
    // Both frames are solid, with no pixel of the transparent value 0, so an uncut cursor covers
    // exactly 16 pixels.
    std::vector<ShapeFrameImage> frames(2);
    frames[0] = ShapeFrameImage{0, 0, 4, 4, std::vector<uint8_t>(16, 7), false};
    frames[1] = ShapeFrameImage{2, 2, 4, 4, std::vector<uint8_t>(16, 9), false};
    std::vector<uint8_t> out;
    EXPECT_TRUE(Build_Shape_Image(6, 6, frames, out));
    return out;
}

class MouseCursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pixel format has to be in place before the drawer is built, because the drawer turns
        // the palette into screen colors.
        Use_565();
        LogLines.clear();
        Set_Mouse_Log_Handler(Record_Log);
        Headless_Mouse_System().Set_Client_Rect(TRect<int>(100, 50, SCREEN_W, SCREEN_H));
        Headless_Mouse_System().Set_Cursor_Position(100, 50);
        for (int i = 0; i < 256; ++i) {
            // Red equals the index, so no two entries are the same, although blue wraps around
            // above index 85.
            Palette[i] = RGBClass(uint8_t(i), uint8_t(255 - i), uint8_t(i * 3));
        }
        Drawer = std::make_unique<ConvertClass>(Palette, Palette, Screen, 1, false);
        MouseDrawer = Drawer.get();
        Object = std::make_unique<KXMouseClass>(&Screen, nullptr);
    }
    void TearDown() override
    {
        // Comes first because the thread works on the objects released below. A test that ends
        // early on a failed assertion can leave it running.
        Mouse_Thread_Stop();
        Object.reset();
        MouseDrawer = nullptr;
        // Undoes the zero wait of the timeout test, even when that test ends early; otherwise
        // later tests would give up on a busy mutex at once.
        MouseMutexWaitMs.store(10000);
        Headless_Mouse_System().Set_Client_Rect(TRect<int>());
        Set_Mouse_Log_Handler(nullptr);
    }
    // Pointer at client (x, y) and one update.
    void Move_To(int x, int y)
    {
        Headless_Mouse_System().Set_Cursor_Position(100 + x, 50 + y);
        Mouse_Update();
    }
    // Shown and captured, frame 0 with its top-left corner at the pointer.
    void Show_Captured()
    {
        Object->Set_Cursor(Point2D(0, 0), &Shape, 0);
        // The hide level starts at -1, so a single show is enough to reach 0 and make the cursor
        // visible.
        Object->Show_Mouse();
        Object->Capture_Mouse();
    }

    // Declaration order matters here: Shape points into ShapeBytes, and Drawer is built from
    // Palette and Screen. Members are destroyed in reverse, so what is pointed to outlives its
    // user.
    std::vector<uint8_t> ShapeBytes = Cursor_Shape();
    ShapeFile Shape{ShapeBytes.data(), int32_t(ShapeBytes.size())};
    TestScreen Screen;
    PaletteClass Palette;
    std::unique_ptr<ConvertClass> Drawer;
    std::unique_ptr<KXMouseClass> Object;
};

TEST_F(MouseCursorTest, HideAndShowLevels)
{
    EXPECT_TRUE(Object->Is_Hidden());
    EXPECT_EQ(Object->Get_Hide_Level(), -1);
    EXPECT_LT(Headless_Mouse_System().Display_Count(), 0) << "system cursor hidden at creation";
    Object->Show_Mouse();
    EXPECT_FALSE(Object->Is_Hidden());
    EXPECT_GE(Headless_Mouse_System().Display_Count(), 0);
    Object->Show_Mouse();
    EXPECT_EQ(Object->Get_Hide_Level(), 0) << "extra shows stay at 0";
    // Levels run from 0 downward and each hide takes one off: 0 to -1 to -2. The first show below
    // only gets back to -1, which is still hidden, and the second reaches 0.
    Object->Hide_Mouse();
    Object->Conditional_Hide_Mouse();
    EXPECT_EQ(Object->Get_Hide_Level(), -2);
    EXPECT_LT(Headless_Mouse_System().Display_Count(), 0);
    Object->Show_Mouse();
    EXPECT_TRUE(Object->Is_Hidden());
    Object->Conditional_Show_Mouse();
    EXPECT_FALSE(Object->Is_Hidden());
}

TEST_F(MouseCursorTest, CoordinatesClampToTheClientArea)
{
    struct Case {
        int X, Y, WantX, WantY;
    };
    // The last valid client position is size minus one: 100 + 64 - 1 = 163 gives 63, and 164 gives
    // 63 as well.
    const Case cases[] = {
        {0, 0, 0, 0},
        {99, 49, 0, 0},
        {100, 50, 0, 0},
        {110, 60, 10, 10},
        {163, 97, 63, 47},
        {164, 98, 63, 47},
        {1000, 1000, 63, 47},
    };
    for (const Case& c : cases) {
        int x = c.X;
        int y = c.Y;
        Object->Convert_Coordinate(x, y);
        EXPECT_EQ(x, c.WantX) << c.X;
        EXPECT_EQ(y, c.WantY) << c.Y;
    }
    // Seven conversions leave one line, so the confining rectangle is logged when it is first
    // worked out and not on each call.
    EXPECT_EQ(Log_Count("Calc_Confining_Rect(100,50,64,48)"), 1);
}

TEST_F(MouseCursorTest, CaptureDrawsAndLogsOnce)
{
    Object->Release_Mouse();
    EXPECT_EQ(Log_Count("Release_Mouse()"), 0) << "releasing an uncaptured mouse does nothing";
    Move_To(10, 20);
    Show_Captured();
    // Capturing again while captured must neither log a second line nor draw a second cursor.
    Object->Capture_Mouse();
    EXPECT_EQ(Log_Count("Capture_Mouse()"), 1);
    EXPECT_TRUE(Object->Is_Captured());
    EXPECT_EQ(Screen.Cursor_Pixels(), 16);
    EXPECT_NE(Screen.At(10, 20), BACKGROUND);
    // The far corner of the 4x4 frame: 10 + 3 and 20 + 3.
    EXPECT_NE(Screen.At(13, 23), BACKGROUND);

    Object->Release_Mouse();
    EXPECT_EQ(Log_Count("Release_Mouse()"), 1);
    EXPECT_EQ(Screen.Cursor_Pixels(), 0) << "background put back";
}

TEST_F(MouseCursorTest, UpdateMovesTheCursor)
{
    Show_Captured();
    Move_To(30, 5);
    EXPECT_EQ(Object->Get_Mouse_X(), 30);
    EXPECT_EQ(Object->Get_Mouse_Y(), 5);
    EXPECT_EQ(Screen.Cursor_Pixels(), 16);
    EXPECT_NE(Screen.At(30, 5), BACKGROUND);
    // Near the edge the cursor is cut to the client area.
    Move_To(62, 46);
    EXPECT_EQ(Screen.At(30, 5), BACKGROUND);
    // From (62, 46) only 64 - 62 = 2 columns and 48 - 46 = 2 rows remain inside the client area.
    EXPECT_EQ(Screen.Cursor_Pixels(), 4);
    Object->Hide_Mouse();
    EXPECT_EQ(Screen.Cursor_Pixels(), 0);
    Move_To(20, 20);
    EXPECT_EQ(Screen.Cursor_Pixels(), 0) << "hidden cursors are not drawn";
    Object->Show_Mouse();
    // Showing draws at the position taken while hidden, without a further update.
    EXPECT_NE(Screen.At(20, 20), BACKGROUND);
}

// The screen may be redrawn while it cannot be blitted; the cursor comes
// back on the next update even though the pointer stayed put.
TEST_F(MouseCursorTest, UnblittableScreenForcesARedraw)
{
    Show_Captured();
    Move_To(8, 8);
    Screen.Blittable = false;
    // This update can neither erase nor draw, so the old cursor stays on the surface at (8, 8).
    Move_To(12, 12);
    EXPECT_NE(Screen.At(8, 8), BACKGROUND) << "nothing drawn meanwhile";
    // Stands for a redraw by the game, which wipes the old cursor behind the mouse object's back.
    // The count of 16 below also shows that no stale piece of it returns.
    Screen.Fill_Rect(TRect<int>(100, 50, SCREEN_W, SCREEN_H), BACKGROUND);
    Screen.Blittable = true;
    Mouse_Update();
    EXPECT_EQ(Screen.Cursor_Pixels(), 16);
    EXPECT_NE(Screen.At(12, 12), BACKGROUND);
}

TEST_F(MouseCursorTest, CursorImageChanges)
{
    Show_Captured();
    Move_To(10, 10);
    const uint16_t frame0 = Screen.At(10, 10);
    // The frame number is ignored together with the null shape; frame 1 would have moved the
    // cursor away from (10, 10).
    Object->Set_Cursor(Point2D(0, 0), nullptr, 1);
    EXPECT_EQ(Object->MouseShape, &Shape) << "a null shape keeps the old cursor";
    EXPECT_EQ(Screen.At(10, 10), frame0);

    // The hot spot is subtracted and the frame's offset in its box is added: 10 - 1 + 2 = 11, so
    // (10, 10) gets its background back.
    Object->Set_Cursor(Point2D(1, 1), &Shape, 1);
    EXPECT_EQ(Screen.At(10, 10), BACKGROUND);
    EXPECT_NE(Screen.At(11, 11), BACKGROUND);
    EXPECT_NE(Screen.At(11, 11), frame0);
    EXPECT_EQ(Screen.Cursor_Pixels(), 16);

    // The shape has frames 0 and 1, so 2 is the first number out of range. The old image is still
    // erased.
    Object->Set_Cursor(Point2D(0, 0), &Shape, 2);
    EXPECT_EQ(Screen.Cursor_Pixels(), 0) << "a frame at the count draws nothing";
    Move_To(20, 20);
    EXPECT_EQ(Screen.Cursor_Pixels(), 0);
}

TEST_F(MouseCursorTest, DrawAndEraseOnABackBuffer)
{
    Show_Captured();
    Move_To(5, 6);
    // The buffer is only as large as the client area, so the cursor lands at client (5, 6) and not
    // at (105, 56) as on the screen.
    BSurface back(SCREEN_W, SCREEN_H, 2);
    // Differs from the screen's background, so the last check can tell which surface the saved
    // pixels came from.
    back.Fill(0x0F0F);
    Object->Draw_Mouse(&back, 0);
    EXPECT_NE(back.Get_Pixel(Point2D(5, 6)), 0x0F0Fu);
    EXPECT_EQ(Object->BackSaveRect, TRect<int>(5, 6, 4, 4));
    Object->Erase_Mouse(&back, 0);
    EXPECT_EQ(back.Get_Pixel(Point2D(5, 6)), 0x0F0Fu);
    // The screen's saved background is now what the back buffer shows.
    Object->Hide_Mouse();
    EXPECT_EQ(Screen.At(5, 6), 0x0F0F);
}

// A wait that times out is logged and the step is skipped: nothing changes,
// and nothing is released that was not had.
TEST_F(MouseCursorTest, MutexTimeoutSkipsTheStep)
{
    Show_Captured();
    Move_To(10, 10);
    const int drawn = Screen.Cursor_Pixels();
    ASSERT_EQ(drawn, 16);

    std::mutex gate;
    std::condition_variable changed;
    int stage = 0;
    bool still_held = false;
    bool released = false;
    // The holder keeps MouseMutex from stage 1 until the main thread sets stage 2, then reports in
    // stage 3. Waiting on the condition gives up only gate, so MouseMutex stays locked throughout.
    std::thread holder([&] {
        MouseMutex.lock();
        std::unique_lock<std::mutex> lock(gate);
        stage = 1;
        changed.notify_all();
        changed.wait(lock, [&] { return stage == 2; });
        still_held = MouseMutex.Is_Held_By_Caller();
        // The result tells whether this thread still owned the mutex after the main thread's three
        // failed attempts.
        released = MouseMutex.unlock();
        stage = 3;
        changed.notify_all();
    });
    {
        // Without this wait the main thread could get to MouseMutex before the holder, and nothing
        // would time out.
        std::unique_lock<std::mutex> lock(gate);
        changed.wait(lock, [&] { return stage == 1; });
    }
    // Each attempt now fails at once instead of after ten seconds.
    MouseMutexWaitMs.store(0);
    Object->Hide_Mouse();
    Headless_Mouse_System().Set_Cursor_Position(140, 80);
    Mouse_Update();
    Object->Set_Cursor(Point2D(0, 0), &Shape, 1);
    // One warning for each skipped step: the hide, the update and the cursor change. These checks
    // are non-fatal, because returning here would destroy the holder thread before it is joined
    // and end the program.
    EXPECT_EQ(Log_Count("Warning: Probable deadlock occurred on MouseMutex. mouse_cursor.cpp, line "), 3);
    EXPECT_EQ(Object->Get_Hide_Level(), 0);
    EXPECT_EQ(Object->Get_Mouse_X(), 10);
    EXPECT_EQ(Object->ShapeNumber, 0u);
    EXPECT_EQ(Screen.Cursor_Pixels(), drawn);
    EXPECT_NE(Screen.At(10, 10), BACKGROUND);
    {
        std::unique_lock<std::mutex> lock(gate);
        stage = 2;
        changed.notify_all();
        changed.wait(lock, [&] { return stage == 3; });
    }
    holder.join();
    EXPECT_TRUE(still_held);
    EXPECT_TRUE(released);
    EXPECT_FALSE(MouseMutex.Is_Held_By_Caller());

    // The mutex is free again for anyone.
    bool free_elsewhere = false;
    // Tried from a new thread, so that a lock still owned by the main thread would make this fail.
    std::thread([&] {
        free_elsewhere = MouseMutex.try_lock();
        if (free_elsewhere) {
            MouseMutex.unlock();
        }
    }).join();
    EXPECT_TRUE(free_elsewhere);
    MouseMutexWaitMs.store(10000);
    Mouse_Update();
    // The position set during the timeout is picked up now: 140 - 100 = 40.
    EXPECT_EQ(Object->Get_Mouse_X(), 40);
}

// Waits (bounded) until the thread has run `ticks` more ticks.
bool Wait_For_Ticks(uint32_t ticks)
{
    const uint32_t target = MouseThreadData.Ticks.load() + ticks;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (MouseThreadData.Ticks.load() < target) {
        // The deadline turns a stalled or stopped thread into a test failure instead of a hang.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// The main thread changes the cursor while the thread redraws it; under
// ThreadSanitizer this shows that every shared access is guarded.
TEST_F(MouseCursorTest, MainThreadAgainstMouseThread)
{
    Show_Captured();
    Mouse_Thread_Start(1);
    // A second start must be harmless: the single stop further down has to end the thread.
    Mouse_Thread_Start(1);
    ASSERT_TRUE(Mouse_Thread_Running());
    ASSERT_TRUE(Wait_For_Ticks(1));
    EXPECT_TRUE(MouseThreadData.Started.load());
    for (int i = 0; i < 200; ++i) {
        Headless_Mouse_System().Set_Cursor_Position(100 + i % 60, 50 + i % 44);
        // Hot spot and frame both change from turn to turn, so the area to erase keeps differing
        // from the area drawn next.
        Object->Set_Cursor(Point2D(i % 3, 0), &Shape, uint32_t(i % 2));
        if (i % 10 == 0) {
            Object->Hide_Mouse();
            Object->Show_Mouse();
        }
        if (i % 20 == 0) {
            // Makes sure the thread gets its turn during the loop; otherwise all 200 changes could
            // pass between two ticks.
            ASSERT_TRUE(Wait_For_Ticks(1));
        }
        (void)Object->Get_Mouse_X();
    }
    Headless_Mouse_System().Set_Cursor_Position(120, 70);
    // Two ticks, because one already under way may have read the old position; the next one sees
    // the new one.
    ASSERT_TRUE(Wait_For_Ticks(2));
    EXPECT_EQ(Object->Get_Mouse_X(), 20);
    EXPECT_EQ(Screen.Cursor_Pixels(), 16) << "one cursor, nothing left behind";
    Mouse_Thread_Stop();
    EXPECT_FALSE(Mouse_Thread_Running());
    EXPECT_TRUE(MouseThreadData.Stopped.load());
    Object->Hide_Mouse();
    EXPECT_EQ(Screen.Cursor_Pixels(), 0);
    // A refused priority is logged once, however often the thread starts.
    Mouse_Thread_Start(1);
    Mouse_Thread_Stop();
    // The count may also be 0, where the system grants the priority.
    EXPECT_LE(Log_Count("Unable to change the priority of the mouse thread - "), 1);
}

// On the real primary surface: the thread draws into the page while the main
// thread presents it.
class MousePrimaryTest : public VideoTest {};

TEST_F(MousePrimaryTest, ThreadDrawsWhileMainPresents)
{
    Start(640, 480, 16);
    // With an empty client rectangle the pointer position is used as the surface position, so (3,
    // 3) is expected at (3, 3).
    Headless_Mouse_System().Set_Client_Rect(TRect<int>());
    Headless_Mouse_System().Set_Cursor_Position(3, 3);
    Primary->Fill(BACKGROUND);
    std::vector<uint8_t> bytes = Cursor_Shape();
    ShapeFile shape(bytes.data(), int32_t(bytes.size()));
    PaletteClass palette(RGBClass(200, 10, 10));
    {
        // The nested scopes fix the order of destruction: the mouse goes first, then MouseDrawer
        // is cleared, and only then does the drawer go.
        ConvertClass drawer(palette, palette, *Primary, 1, false);
        MouseDrawer = &drawer;
        {
            KXMouseClass mouse(Primary, nullptr);
            mouse.Set_Cursor(Point2D(0, 0), &shape, 0);
            mouse.Show_Mouse();
            mouse.Capture_Mouse();
            EXPECT_NE(Primary->Get_Pixel(Point2D(3, 3)), BACKGROUND);
            Mouse_Thread_Start(1);
            for (int i = 0; i < 100; ++i) {
                Headless_Mouse_System().Set_Cursor_Position(i % 50, i % 40);
                DirectDraw_Present(true);
                if (i % 10 == 0) {
                    ASSERT_TRUE(Wait_For_Ticks(1));
                }
            }
            Headless_Mouse_System().Set_Cursor_Position(49, 39);
            ASSERT_TRUE(Wait_For_Ticks(2));
            // The thread must be stopped before the pixels are read, or it could be drawing at the
            // same moment.
            Mouse_Thread_Stop();
            EXPECT_NE(Primary->Get_Pixel(Point2D(49, 39)), BACKGROUND);
            mouse.Hide_Mouse();
            EXPECT_EQ(Primary->Get_Pixel(Point2D(49, 39)), BACKGROUND);
        }
        MouseDrawer = nullptr;
    }
}

}  // namespace
