/*
 * Checks how the main window procedure answers messages about closing, activation, painting,
 * moving, the wheel and input, on a headless window with a video display held in memory. The tests
 * open the window through the fixture or directly, then either send a message straight to the
 * procedure or inject input and drain the queue, and look at the globals, surface pixels and
 * logged calls that result. Nearly all the state is global, so the fixture resets it around each
 * test, and the table tests run the fixture's tear-down and set-up by hand between rows to start
 * each row afresh.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/ime.h"
#include "app/main_window.h"
#include "app/shell_rows.h"
#include "app/shell_test_support.h"
#include "audio/audio_engine.h"
#include "display/gscreen.h"
#include "display/mouse.h"
#include "foundation/countdown.h"
#include "game/game_loop.h"
#include "game/keyboard.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/mouse/mouse_system.h"
#include "graphics/movie/movie_handle.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/ddraw/memory_video.h"

namespace {

constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;

// Calls made to the shell rows and to the recording movie, in order. The row lambdas capture
// nothing, so the log they write to has to live outside the tests.
std::vector<std::string> RowCalls;

// Owns the screen surface and the cursor object, while the other surfaces are held by the
// program's own globals and freed from there in the tear-down.
class MainWindowTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        RowCalls.clear();
        WindowedMode = true;
        GameInFocus = false;
        QuitState = 0;
        FullRedraw = false;
        InGameDialogState = 0;
        ScenarioOnScreen = false;
        SuppressMouseRecapture = false;
        GameFrame = 0;
        // Open and some tests replace the global screen rectangle, so the value found here is put
        // back at the end.
        KeptScreen = ScreenRect;
    }

    void TearDown() override
    {
        // Deleting a null pointer does nothing, so tests need not say which surfaces they made.
        // They are freed while the display that holds their memory still exists; it is released
        // further down.
        for (DSurface** surface : {&PrimarySurface, &HiddenSurface, &AlternateSurface, &CompositeSurface,
                                   &TileSurface, &SidebarSurface}) {
            delete *surface;
            *surface = nullptr;
        }
        // The global only borrows the cursor, so it is cleared before the owner frees the object.
        Mouse = nullptr;
        TheMouse.reset();
        Keyboard = nullptr;
        ShellRows = ShellRowTable{};
        CurrentMovieHandle = nullptr;
        ScreenRect = KeptScreen;
        // The suspend count is global and a test may end with the program out of focus, so output
        // is resumed until the count is back at zero.
        while (Audio_Suspend_Count() > 0) {
            Audio_Resume_Output();
        }
        Restore_Screen_Mode();
        Release_Main_Window_Display();
        MainWindow = nullptr;
        IMEContext = nullptr;
        WindowedMode = false;
        GameInFocus = false;
        InGameDialogState = 0;
        ScenarioOnScreen = false;
        SuppressMouseRecapture = false;
        GameFrame = 0;
        HeadlessWindowTest::TearDown();
    }

    // The main window with the screen mode set and the software cursor made.
    void Open(bool windowed = true)
    {
        // Sets everything up in the order the parts depend on each other: window, screen mode,
        // primary surface, then the cursor, which needs both the window and a surface to draw on.
        WindowedMode = windowed;
        Create_Main_Window(nullptr, SW_SHOWNORMAL, WIDTH, HEIGHT);
        ASSERT_NE(MainWindow, nullptr);
        // Full screen, the surfaces take fills only while the program is
        // active.
        GameInFocus = true;
        ASSERT_TRUE(Set_Video_Mode(MainWindow, WIDTH, HEIGHT, 16));
        PrimarySurface = DSurface::Create_Primary(nullptr);
        ASSERT_NE(PrimarySurface, nullptr);
        // Two bytes a pixel, to match the 16-bit screen mode.
        Screen = std::make_unique<BSurface>(WIDTH, HEIGHT, 2);
        TheMouse = std::make_unique<KXMouseClass>(Screen.get(), MainWindow);
        Mouse = TheMouse.get();
        ScreenRect = TRect<int32_t>(0, 0, WIDTH, HEIGHT);
    }

    // Makes a page filled with one colour. The caller owns it; the tests store it in a surface
    // global, which the tear-down deletes. With system_memory false the page can be lost to the
    // display.
    static DSurface* Page(uint16_t pixel, bool system_memory = true)
    {
        auto* surface = new DSurface(WIDTH, HEIGHT, system_memory);
        surface->Fill(pixel);
        return surface;
    }

    // Reads one pixel as its 16-bit value. The default point 3, 3 lies inside every screen
    // rectangle used here.
    static uint16_t Pixel(Surface* surface, int32_t x = 3, int32_t y = 3)
    {
        return uint16_t(surface->Get_Pixel(Point2D(x, y)));
    }

    // Takes the full path of a focus change, from injected input through the queue. Tests that
    // must look at the state before later messages run send WM_ACTIVATEAPP themselves instead.
    static void Focus(bool gained)
    {
        Inject_Input(Focus_Record(gained));
        Drain();
    }

    std::unique_ptr<BSurface> Screen;
    std::unique_ptr<KXMouseClass> TheMouse;
    TRect<int32_t> KeptScreen;
};

TEST_F(MainWindowTest, WindowedClientAreaIsTheRequestedSize)
{
    Set_Headless_Ime(true);
    Open(true);
    RECT client;
    ASSERT_TRUE(GetClientRect(MainWindow, &client));
    EXPECT_EQ(client.right - client.left, WIDTH);
    EXPECT_EQ(client.bottom - client.top, HEIGHT);
    // The visible bit is masked out because the window has already been shown, which leaves the
    // style it was created with.
    EXPECT_EQ(uint32_t(GetWindowLongA(MainWindow, GWL_STYLE)) & ~WS_VISIBLE, 0x02CA0000u);
    EXPECT_EQ(GetWindowLongA(MainWindow, GWL_EXSTYLE), 0);
    EXPECT_TRUE(IsWindowVisible(MainWindow));
    EXPECT_EQ(GetFocus(), MainWindow);
    EXPECT_NE(IMEContext, nullptr);
    EXPECT_NE(dynamic_cast<MemoryVideoBackend*>(Main_Window_Video_Backend()), nullptr);
    // The cursor sees this window's client area on the screen.
    EXPECT_EQ(Get_Mouse_System().Client_Rect(MainWindow), TRect<int>(0, 0, WIDTH, HEIGHT));
    Set_Headless_Ime(false);
}

TEST_F(MainWindowTest, FullScreenWindowCoversTheScreen)
{
    Open(false);
    EXPECT_EQ(uint32_t(GetWindowLongA(MainWindow, GWL_STYLE)) & ~WS_VISIBLE, 0x82000000u);
    EXPECT_EQ(uint32_t(GetWindowLongA(MainWindow, GWL_EXSTYLE)), WS_EX_TOPMOST);
    RECT client;
    GetClientRect(MainWindow, &client);
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(IMEContext, nullptr);
}

// The close handshake of shut-down: WM_DESTROY answers a pending close with 2
// and forgets the window.
TEST_F(MainWindowTest, DestroyAnswersTheQuitRequest)
{
    for (const int32_t before : {0, 1}) {
        WindowedMode = true;
        Create_Main_Window(nullptr, SW_SHOWNORMAL, WIDTH, HEIGHT);
        QuitState = before;
        // The handler clears MainWindow, so the handle is kept for the clean-up. WM_DESTROY is
        // posted as a plain message, which leaves the window itself in existence until
        // DestroyWindow below; a QuitState of 1 becomes 2, and 0 stays 0.
        HWND window = MainWindow;
        PostMessageA(window, WM_DESTROY, 0, 0);
        Drain();
        EXPECT_EQ(MainWindow, nullptr);
        EXPECT_EQ(QuitState, before == 0 ? 0 : 2);
        DestroyWindow(window);
    }
}

TEST_F(MainWindowTest, OnlyTheProgramClosesItsWindow)
{
    Open(true);
    HWND window = MainWindow;
    // Alt goes down first and comes up last, so that F4 is seen with Alt held.
    Key(usage::LEFT_ALT, true);
    Key(usage::F4, true);
    Key(usage::F4, false);
    Key(usage::LEFT_ALT, false);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_EQ(SendMessageA(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    // A close request from the desktop is a separate way in from the system command above, and it
    // too must leave the window standing.
    Inject_Input(Window_Record(InputKind::Close, window));
    Drain();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(MainWindow, window);
    // Other system commands keep their default handling.
    SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(window));
    // A result of 1 tells the system that the background is dealt with, so it does not erase what
    // has been drawn.
    EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, 0, 0), 1);
}

// Focus loss and return: the sound, the mouse capture and the redraw flag.
TEST_F(MainWindowTest, ActivationTable)
{
    // The first column is the capture before focus is lost, the second is set while the program is
    // away, and the third is the capture expected on return. Only a mouse that was captured, with
    // no suppression, is captured again.
    const struct {
        bool captured;
        bool suppress;
        bool recaptured;
    } cases[] = {
        {true, false, true},
        {true, true, false},
        {false, false, false},
    };
    Open(true);
    for (const auto& c : cases) {
        // Open or the row before has already left the program in focus, so this only settles the
        // starting state.
        Focus(true);
        ASSERT_TRUE(GameInFocus);
        SuppressMouseRecapture = false;
        if (c.captured) {
            Mouse->Capture_Mouse();
        } else {
            Mouse->Release_Mouse();
        }
        FullRedraw = false;
        Focus(false);
        EXPECT_FALSE(GameInFocus);
        EXPECT_TRUE(FullRedraw);
        EXPECT_FALSE(Mouse->Is_Captured());
        EXPECT_EQ(Audio_Suspend_Count(), 1);

        // Set after the loss, so that only the return to focus sees it. The redraw flag and level
        // are cleared here too, so that the values checked below must come from the return.
        SuppressMouseRecapture = c.suppress;
        FullRedraw = false;
        GameMap.RedrawLevel = 0;
        // Sent, so that the paint it asks for is still waiting.
        SendMessageA(MainWindow, WM_ACTIVATEAPP, 1, 0);
        EXPECT_TRUE(GameInFocus);
        EXPECT_TRUE(FullRedraw);
        EXPECT_EQ(Mouse->Is_Captured(), c.recaptured);
        EXPECT_EQ(Audio_Suspend_Count(), 0);
        EXPECT_EQ(GameMap.RedrawLevel, 2);
        RECT update;
        EXPECT_TRUE(GetUpdateRect(MainWindow, &update, false));
    }

    // The same state again changes nothing.
    FullRedraw = false;
    // A repeated activation must not resume the sound a second time, so the count stays at 0.
    SendMessageA(MainWindow, WM_ACTIVATEAPP, 1, 0);
    EXPECT_FALSE(FullRedraw);
    EXPECT_EQ(Audio_Suspend_Count(), 0);
    // Another window's activation is not the program's.
    HWND other = Make_Window([](HWND w, uint32_t m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); });
    // The procedure is called directly with a foreign handle and a loss of focus. GameInFocus
    // staying true shows that it compares the handle with the main window.
    Main_Window_Proc(other, WM_ACTIVATEAPP, 0, 0);
    EXPECT_TRUE(GameInFocus);
}

// Full screen only: surfaces are cleared on restore unless a scenario's
// first 16 frames are on screen; the primary only within the screen
// rectangle, the hidden page never.
TEST_F(MainWindowTest, FocusRestoreClearsSurfaces)
{
    // The rows at 16 and 17 fix the boundary: frame 16 of a scenario still keeps the pages, frame
    // 17 clears them.
    const struct {
        bool windowed;
        bool scenario;
        int32_t frame;
        bool cleared;
    } cases[] = {
        {true, false, 0, false},
        {false, false, 0, true},
        {false, true, 16, false},
        {false, true, 17, true},
    };
    for (const auto& c : cases) {
        Open(c.windowed);
        // The screen rectangle ends at 380 of 480 lines, so the pixel at y 3 is inside it and the
        // one at y 430, read below, is outside and must keep its colour.
        ScreenRect = TRect<int32_t>(0, 0, WIDTH, HEIGHT - 100);
        AlternateSurface = Page(0x1234);
        HiddenSurface = Page(0x1234);
        CompositeSurface = Page(0x1234);
        SidebarSurface = Page(0x1234);
        PrimarySurface->Fill(0x1234);
        ShellRows.Sidebar_Full_Redraw = [] { RowCalls.push_back("sidebar"); };
        RowCalls.clear();
        // Open has already set the focus flag, so this first message repeats the current state.
        // The loss and return that follow make the one real change, with the scenario and frame
        // set in between.
        SendMessageA(MainWindow, WM_ACTIVATEAPP, 1, 0);
        SendMessageA(MainWindow, WM_ACTIVATEAPP, 0, 0);
        ScenarioOnScreen = c.scenario;
        GameFrame = c.frame;
        SendMessageA(MainWindow, WM_ACTIVATEAPP, 1, 0);

        const uint16_t expected = c.cleared ? 0 : 0x1234;
        EXPECT_EQ(Pixel(AlternateSurface), expected);
        EXPECT_EQ(Pixel(CompositeSurface), expected);
        EXPECT_EQ(Pixel(SidebarSurface), expected);
        EXPECT_EQ(Pixel(PrimarySurface), expected);
        EXPECT_EQ(Pixel(PrimarySurface, 3, HEIGHT - 50), 0x1234);
        EXPECT_EQ(Pixel(HiddenSurface), 0x1234);
        // A usable sidebar page is redrawn whether cleared or not.
        EXPECT_EQ(RowCalls.size(), c.windowed ? 0u : 1u);

        // Open makes a new window and new surfaces, so the old ones are freed first. The
        // framework's own tear-down later finds the state left by the last set-up.
        TearDown();
        SetUp();
    }
}

// Surfaces whose memory the display took come back on a full-screen
// restore; in a window they are left to their own next use.
TEST_F(MainWindowTest, FullScreenRestoreRecoversLostSurfaces)
{
    for (const bool windowed : {true, false}) {
        Open(windowed);
        // A page outside system memory, which Lose_Surfaces can take away.
        AlternateSurface = Page(0x1234, false);
        SendMessageA(MainWindow, WM_ACTIVATEAPP, 1, 0);
        SendMessageA(MainWindow, WM_ACTIVATEAPP, 0, 0);
        auto* display = dynamic_cast<MemoryVideoBackend*>(Main_Window_Video_Backend());
        ASSERT_NE(display, nullptr);
        display->Lose_Surfaces();
        ASSERT_TRUE(AlternateSurface->Is_Surface_Lost());
        SendMessageA(MainWindow, WM_ACTIVATEAPP, 1, 0);
        // The expected value is the mode itself: in a window the surface is still lost, in full
        // screen it is back.
        EXPECT_EQ(AlternateSurface->Is_Surface_Lost(), windowed);

        TearDown();
        SetUp();
    }
}

// Stands in for a playing movie and logs what is asked of it. It draws no pixels, so the primary
// surface keeps its old colour when the movie is shown.
class RecordingMovie : public MovieHandle {
public:
    void Draw() override { RowCalls.push_back("movie"); }
    void Pause(bool pause) override { RowCalls.push_back(pause ? "pause" : "resume"); }
};

// What WM_PAINT shows: nothing while a dialog owns the screen, while the
// program is away in full screen, or without the mouse or the pages; else
// the map with its sidebar, the movie, or the hidden page.
TEST_F(MainWindowTest, PaintingTable)
{
    // The values index the table of expected pixels below, so both must keep the same order.
    enum Shows { NOTHING, HIDDEN, COMPOSITE, MOVIE };
    // The first four rows cross focus with windowed mode, and only the pair of no focus and full
    // screen shows nothing. The last three show that a scenario on screen wins over a movie, and a
    // movie over the hidden page.
    const struct {
        int32_t dialog;
        bool focus;
        bool windowed;
        bool mouse;
        bool composite;
        bool scenario;
        bool movie;
        Shows shows;
    } cases[] = {
        {0, true, true, true, true, false, false, HIDDEN},
        {0, false, true, true, true, false, false, HIDDEN},
        {0, true, false, true, true, false, false, HIDDEN},
        {0, false, false, true, true, false, false, NOTHING},
        {1, true, true, true, true, false, false, NOTHING},
        {0, true, true, false, true, false, false, NOTHING},
        {0, true, true, true, false, false, false, NOTHING},
        {0, true, true, true, true, true, false, COMPOSITE},
        {0, true, true, true, true, true, true, COMPOSITE},
        {0, true, true, true, true, false, true, MOVIE},
    };
    for (const auto& c : cases) {
        Open(c.windowed);
        HiddenSurface = Page(0x1111);
        if (c.composite) {
            CompositeSurface = Page(0x2222);
        }
        PrimarySurface->Fill(0x7777);
        // Changed only after the pages are filled, because without focus a full-screen surface
        // would not take the fill.
        GameInFocus = c.focus;
        if (!c.mouse) {
            Mouse = nullptr;
        }
        InGameDialogState = c.dialog;
        ScenarioOnScreen = c.scenario;
        RecordingMovie movie;
        if (c.movie) {
            CurrentMovieHandle = &movie;
        }
        ShellRows.Blit_Sidebar = [](bool complete) { RowCalls.push_back(complete ? "sidebar" : "part"); };
        RowCalls.clear();

        // Marks the whole window as needing paint without an erase; draining the queue then
        // delivers the WM_PAINT.
        InvalidateRect(MainWindow, nullptr, false);
        Drain();
        RECT update;
        // The update region must be empty even where nothing was shown, or the system would go on
        // asking for the same paint.
        EXPECT_FALSE(GetUpdateRect(MainWindow, &update, false));
        const uint16_t shown = Pixel(PrimarySurface);
        // 0x7777 is the fill from above, left alone both when nothing shows and when the movie
        // draws. 0x1111 is the hidden page and 0x2222 the composite page.
        const uint16_t expected[] = {0x7777, 0x1111, 0x2222, 0x7777};
        EXPECT_EQ(shown, expected[c.shows]) << &c - cases;
        std::vector<std::string> calls;
        if (c.shows == COMPOSITE) {
            calls.push_back("sidebar");
        } else if (c.shows == MOVIE) {
            calls.push_back("movie");
        }
        EXPECT_EQ(RowCalls, calls) << &c - cases;

        // This also clears CurrentMovieHandle before the local movie it points at goes out of
        // scope.
        TearDown();
        SetUp();
    }
}

TEST_F(MainWindowTest, WheelRunsOneSidebarCommandAtATime)
{
    Open(true);
    ShellRows.Execute_Command_By_Name = [](const char* name) {
        RowCalls.push_back(name);
        // A wheel message while the command runs makes no second command.
        SendMessageA(MainWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, uint16_t(-WHEEL_DELTA)), 0);
    };
    // The high word carries a signed wheel distance, so the negative value is cast to 16 bits
    // first. Down gives the first command; the injected turn after it gives the second, which
    // shows that the block on nested commands is lifted once a command returns.
    SendMessageA(MainWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, uint16_t(-WHEEL_DELTA)), 0);
    Inject_Input(Wheel_Record(1));
    Drain();
    EXPECT_EQ(RowCalls, (std::vector<std::string>{"SidebarDown", "SidebarUp"}));
}

TEST_F(MainWindowTest, MovingKeepsTheWindowOnTheScreen)
{
    Open(true);
    const int32_t screen_width = GetSystemMetrics(SM_CXFULLSCREEN);
    const int32_t screen_height = GetSystemMetrics(SM_CYFULLSCREEN);
    // The left edge is 30 outside, so the rectangle moves right by 30 and keeps its size. The
    // result is 1 when the procedure changed the rectangle and 0 when it left it alone.
    RECT off{-30, 20, -30 + WIDTH, 20 + HEIGHT};
    EXPECT_EQ(SendMessageA(MainWindow, WM_MOVING, 0, reinterpret_cast<LPARAM>(&off)), 1);
    EXPECT_EQ(off, (RECT{0, 20, WIDTH, 20 + HEIGHT}));
    // The right edge lies 630 past the screen and the bottom edge 470, so the rectangle moves back
    // by those amounts until both edges touch.
    RECT beyond{screen_width - 10, screen_height - 10, screen_width - 10 + WIDTH, screen_height - 10 + HEIGHT};
    EXPECT_EQ(SendMessageA(MainWindow, WM_MOVING, 0, reinterpret_cast<LPARAM>(&beyond)), 1);
    EXPECT_EQ(beyond, (RECT{screen_width - WIDTH, screen_height - HEIGHT, screen_width, screen_height}));
    RECT inside{5, 5, 5 + WIDTH, 5 + HEIGHT};
    EXPECT_EQ(SendMessageA(MainWindow, WM_MOVING, 0, reinterpret_cast<LPARAM>(&inside)), 0);
    EXPECT_EQ(inside, (RECT{5, 5, 5 + WIDTH, 5 + HEIGHT}));
}

// The frame's rows in their order: the transport takes its own messages, the
// map view may rewrite a message before the rest sees it, and the tool tips
// live from WM_CREATE to WM_DESTROY.
TEST_F(MainWindowTest, RowsSeeTheMessagesInOrder)
{
    // The rows are set before Open because the tips are made while the window is being created.
    ShellRows.Tool_Tip_Create = [](HWND) { RowCalls.push_back("tips made"); };
    ShellRows.Tool_Tip_Delete = [] { RowCalls.push_back("tips gone"); };
    // Gives one message the answer 0, another 1 and the rest -1. The sender gets 0 for both of the
    // first two, and a message answered with -1 goes on to the later rows, as the button press
    // below shows.
    ShellRows.Socket_Event = [](HWND, uint32_t message, WPARAM, LPARAM) {
        return message == WM_USER + 117 ? 0 : (message == WM_USER + 115 ? 1 : -1);
    };
    ShellRows.Scroll_Window_Message = [](uint32_t& message, WPARAM&, LPARAM&) {
        if (message == WM_RBUTTONUP) {
            RowCalls.push_back("map took the release");
            // The message is passed by reference, so this turns the release into one that means
            // nothing before the keyboard queue could see it.
            message = WM_NULL;
        }
    };
    ShellRows.Scroll_Drag_Off = [] { RowCalls.push_back("drag off"); };
    Open(true);
    EXPECT_EQ(RowCalls, (std::vector<std::string>{"tips made"}));
    KeyboardClass queue;
    Keyboard = &queue;
    EXPECT_EQ(SendMessageA(MainWindow, WM_USER + 117, 0, 0), 0);
    EXPECT_EQ(SendMessageA(MainWindow, WM_USER + 115, 0, 0), 0);
    SendMessageA(MainWindow, WM_RBUTTONUP, 0, MAKELPARAM(4, 4));
    EXPECT_TRUE(queue.Is_Buffer_Empty());
    SendMessageA(MainWindow, WM_RBUTTONDOWN, 0, MAKELPARAM(4, 4));
    EXPECT_FALSE(queue.Is_Buffer_Empty());
    DestroyWindow(MainWindow);
    // The press passed through the map row unchanged, and no drag off was logged, so neither
    // button message called that row.
    EXPECT_EQ(RowCalls, (std::vector<std::string>{"tips made", "map took the release", "tips gone"}));
}

// Keys and buttons reach the keyboard queue through the pump and the window
// procedure; typed input-method characters reach the typed-character
// buffer.
TEST_F(MainWindowTest, InputReachesTheQueues)
{
    Open(true);
    KeyboardClass queue;
    Keyboard = &queue;
    // The typed text is global, so it is emptied for the comparison at the end to see only this
    // test's character.
    IME_Clear_Typed_Text();
    Key(usage::Q, true);
    Key(usage::Q, false);
    Inject_Input(Button_Record(InputButton::Left, true, 20, 30));
    Inject_Input(Text_Record(u"\u4E2D"));
    Drain();
    EXPECT_EQ(queue.Get(), 'Q');
    EXPECT_EQ(queue.Get(), 'Q' | KeyboardClass::RELEASE_BIT);
    EXPECT_EQ(queue.Get(), KeyboardClass::MOUSE_LEFT);
    // The windowed client area starts at the screen's top left corner, so the injected position
    // comes back unchanged.
    EXPECT_EQ(queue.ButtonX, 20);
    EXPECT_EQ(queue.ButtonY, 30);
    EXPECT_EQ(std::u16string(IMETypedText), u"\u4E2D");
}

}  // namespace
