// The test world's mouse over the map view.
#include <memory>

#include "display/mouse.h"
#include "display/tactical.h"
#include "game/game_loop.h"
#include "game/keyboard.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/mouse/mouse_system.h"
#include "graphics/surface/ddraw_setup.h"
#include "map/cell.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"
#include "platform/win32/window_system.h"
#include "test_world.h"

// The Kept members copy the globals at the moment the struct is built, so it has to be created
// before Mouse_Message replaces any of them; the deleter writes the copies back.
struct TestWorld::WorldMouse {
    HWND Window = nullptr;
    HWND KeptMain = MainWindow;
    KXMouseClass* KeptMouse = Mouse;
    bool KeptInGame = InGameScreen;
    bool KeptOnScreen = ScenarioOnScreen;
    KeyboardClass* KeptKeyboard = Keyboard;
    // The world's own software mouse and key queue, when there were none:
    // the held buttons are read through the queue.
    std::unique_ptr<KXMouseClass> Own;
    std::unique_ptr<KeyboardClass> OwnKeys;
};

// Undoes what Mouse_Message set up on its first call. A world that never sent a mouse message has
// no WorldMouse, and nothing is touched.
void TestWorld::MouseDeleter::operator()(WorldMouse* mouse) const
{
    if (mouse == nullptr) {
        return;
    }
    // The capture is given up while the window still exists, and only if this window holds it.
    if (GetCapture() == mouse->Window) {
        ReleaseCapture();
    }
    GameMap.MapCaptured = 0;
    // The global goes back before the object behind it is destroyed, so Mouse never points at a
    // dead KXMouseClass. Keyboard follows the same order below.
    Mouse = mouse->KeptMouse;
    mouse->Own.reset();
    Keyboard = mouse->KeptKeyboard;
    mouse->OwnKeys.reset();
    MainWindow = mouse->KeptMain;
    InGameScreen = mouse->KeptInGame;
    ScenarioOnScreen = mouse->KeptOnScreen;
    if (mouse->Window != nullptr) {
        DestroyWindow(mouse->Window);
    }
    // What the records made is not for the windows that come later.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    delete mouse;
}

namespace {

LRESULT World_Window_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

HWND Make_World_Window(int32_t width, int32_t height)
{
    // A window class is registered once per process, while worlds come and go. A failed
    // registration leaves the flag false, so the next world tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = World_Window_Proc;
        window_class.lpszClassName = "XeTestWorldMouse";
        registered = RegisterClassA(&window_class) != 0;
    }
    HWND window = CreateWindowExA(0, "XeTestWorldMouse", "world", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                  nullptr, nullptr);
    if (window != nullptr) {
        ShowWindow(window, SW_SHOW);
        SetFocus(window);
    }
    return window;
}

// The messages the records became; the map was handed its own already.
void Drain_Messages()
{
    // Messages are removed without being dispatched, so World_Window_Proc does not get the queued
    // ones.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace

// Takes a pixel of the map view, not of the screen. The first call makes the window and puts the
// world's input state in the globals; later calls reuse it.
void TestWorld::Mouse_Message(uint32_t message, int32_t x, int32_t y)
{
    // The window takes its size from ScreenRect, so a frame must have been rendered first; a
    // Render that returns 0 ends the call.
    if (Screen == nullptr && Render() == 0) {
        return;
    }
    if (Pointer == nullptr) {
        Pointer.reset(new WorldMouse);
        Pointer->Window = Make_World_Window(ScreenRect.Width, ScreenRect.Height);
        if (Pointer->Window == nullptr) {
            Fail("the world's window could not be made");
            return;
        }
        MainWindow = Pointer->Window;
        if (Mouse == nullptr) {
            Pointer->Own = std::make_unique<KXMouseClass>(nullptr, Pointer->Window);
            Mouse = Pointer->Own.get();
        }
        if (Keyboard == nullptr) {
            Pointer->OwnKeys = std::make_unique<KeyboardClass>();
            Keyboard = Pointer->OwnKeys.get();
        }
        InGameScreen = true;
        ScenarioOnScreen = true;
    }
    // With TacticalRect at (0, 16), for instance, view pixel (10, 20) becomes screen pixel (10,
    // 36).
    const int32_t sx = x + TacticalRect.X;
    const int32_t sy = y + TacticalRect.Y;
    Mouse->Set_Mouse_XY(sx, sy);
    switch (message) {
    case ScrollClass::MESSAGE_LEFT_DOWN:
    case ScrollClass::MESSAGE_LEFT_UP:
        Inject_Input(Button_Record(InputButton::Left, message == ScrollClass::MESSAGE_LEFT_DOWN, sx, sy));
        break;
    case ScrollClass::MESSAGE_RIGHT_DOWN:
    case ScrollClass::MESSAGE_RIGHT_UP:
        Inject_Input(Button_Record(InputButton::Right, message == ScrollClass::MESSAGE_RIGHT_DOWN, sx, sy));
        break;
    // A lost capture comes here too: it is injected as a move and then handed to the map below.
    default:
        Inject_Input(Move_Record(sx, sy));
        break;
    }
    Drain_Messages();
    // A plain move is not handed to the map here. Its effect shows in the next Frame, so callers
    // run one after it.
    const bool handled = message == ScrollClass::MESSAGE_LEFT_DOWN || message == ScrollClass::MESSAGE_LEFT_UP ||
                         message == ScrollClass::MESSAGE_RIGHT_DOWN || message == ScrollClass::MESSAGE_RIGHT_UP ||
                         message == ScrollClass::MESSAGE_CAPTURE_CHANGED;
    if (handled) {
        WPARAM wparam = 0;
        // X goes in the low word and Y in the high one: (400, 300) packs to 0x012C0190.
        LPARAM lparam = MAKELPARAM(uint32_t(sx) & 0xFFFF, uint32_t(sy) & 0xFFFF);
        GameMap.Window_Message(message, wparam, lparam);
    }
}

// The result is relative to the view and fits Mouse_Message as it is. It holds for the current
// view position, so ask again after the view moves. Without a TacticalMap it is a default Point2D.
Point2D TestWorld::Cell_Pixel(int32_t col, int32_t row) const
{
    Point2D pixel;
    if (TacticalMap != nullptr) {
        TacticalMap->Coord_To_Client(Cell(col, row).Center_Coord(), pixel);
    }
    return pixel;
}

// Unlike Mouse_Message, this takes screen pixels: a caller with a Cell_Pixel result adds
// TacticalRect's corner first.
void TestWorld::Show_Cursor_At(int32_t x, int32_t y)
{
    Headless_Mouse_System().Set_Cursor_Position(x, y);
    if (Mouse != nullptr) {
        Mouse->Capture_Mouse();
        Mouse->Show_Mouse();
    }
    Mouse_Update();
}

void TestWorld::Mouse_To(int32_t col, int32_t row)
{
    // Rendered before the cell is turned into a pixel, not left to Mouse_Message, which would do
    // it after the pixel was computed.
    if (Screen == nullptr) {
        Render();
    }
    const Point2D at = Cell_Pixel(col, row);
    Mouse_Message(WM_MOUSEMOVE, at.X, at.Y);
    Frame();
}

namespace {

// The mouse rests over the cell, the button goes down, a frame, it comes up.
void Button_At(TestWorld& world, int32_t col, int32_t row, uint32_t down, uint32_t up)
{
    world.Mouse_To(col, row);
    // Asked for again, because Mouse_To has run a frame since its own pixel was computed.
    const Point2D at = world.Cell_Pixel(col, row);
    world.Mouse_Message(down, at.X, at.Y);
    world.Frame();
    world.Mouse_Message(up, at.X, at.Y);
}

}  // namespace

void TestWorld::Press_Release(int32_t col, int32_t row)
{
    // No frame follows the release, so a caller can read what the click queued in OutList before
    // the game goes on.
    Button_At(*this, col, row, ScrollClass::MESSAGE_LEFT_DOWN, ScrollClass::MESSAGE_LEFT_UP);
}

void TestWorld::Left_Click(int32_t col, int32_t row)
{
    Press_Release(col, row);
    Frame();
}

void TestWorld::Right_Click(int32_t col, int32_t row)
{
    Button_At(*this, col, row, ScrollClass::MESSAGE_RIGHT_DOWN, ScrollClass::MESSAGE_RIGHT_UP);
    Frame();
}

void TestWorld::Drag(const Point2D& from, const Point2D& to)
{
    Mouse_Message(ScrollClass::MESSAGE_LEFT_DOWN, from.X, from.Y);
    Frame();
    // The first held frame past the band distance starts the band, the
    // next moves its corner.
    Mouse_Message(WM_MOUSEMOVE, to.X, to.Y);
    Frame(2);
    Mouse_Message(ScrollClass::MESSAGE_LEFT_UP, to.X, to.Y);
    Frame();
}
