#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "platform/win32/hwnd.h"

class BSurface;
class ConvertClass;
class ShapeFile;
class Surface;

// The mouse as the game sees it. Every operation of the base does nothing
// and answers 0 or false.
class MouseBaseClass {
public:
    MouseBaseClass() = default;
    MouseBaseClass(const MouseBaseClass&) = delete;
    MouseBaseClass& operator=(const MouseBaseClass&) = delete;
    virtual ~MouseBaseClass() = default;

    // The hot spot is the point of the frame that sits at the mouse position.
    virtual void Set_Cursor(const Point2D& /*hot_spot*/, const ShapeFile* /*shape*/, uint32_t /*frame*/) {}
    virtual bool Is_Hidden() const { return false; }
    virtual void Hide_Mouse() {}
    virtual void Show_Mouse() {}
    virtual void Release_Mouse() {}
    virtual void Capture_Mouse() {}
    virtual bool Is_Captured() const { return false; }
    virtual void Conditional_Hide_Mouse() {}
    virtual void Conditional_Show_Mouse() {}
    virtual int32_t Get_Hide_Level() const { return 0; }
    virtual int32_t Get_Mouse_X() const { return 0; }
    virtual int32_t Get_Mouse_Y() const { return 0; }
    virtual void Get_Mouse_XY(Point2D& /*point*/) const {}
    virtual void Set_Mouse_XY(int32_t /*x*/, int32_t /*y*/) {}
    // Draws the cursor into another surface (buffer 0 or 1 keeps what it
    // covered) and takes it out again.
    virtual void Draw_Mouse(Surface* /*target*/, int32_t /*which*/) {}
    virtual void Erase_Mouse(Surface* /*target*/, int32_t /*which*/) {}
    // Screen to client coordinates, clamped to the client area.
    virtual void Convert_Coordinate(int32_t& /*x*/, int32_t& /*y*/) const {}
};

// The software cursor: a shape frame drawn on the screen surface, with what
// it covers saved before and put back after, redrawn by the mouse thread
// whenever the pointer moves. The mouse thread and the main thread share
// every field used for drawing, and all drawing on the screen by this class,
// through MouseMutex; an operation that cannot have the mutex in time logs a
// warning and leaves the drawing state as it was.
class KXMouseClass : public MouseBaseClass {
public:
    // Starts hidden and released with the system cursor hidden; becomes the
    // mouse the thread updates.
    KXMouseClass(Surface* screen, HWND window);
    ~KXMouseClass() override;

    void Set_Cursor(const Point2D& hot_spot, const ShapeFile* shape, uint32_t frame) override;
    bool Is_Hidden() const override { return HideLevel < 0; }
    void Hide_Mouse() override;
    void Show_Mouse() override;
    void Release_Mouse() override;
    void Capture_Mouse() override;
    bool Is_Captured() const override { return IsCaptured; }
    void Conditional_Hide_Mouse() override { Hide_Mouse(); }
    void Conditional_Show_Mouse() override { Show_Mouse(); }
    int32_t Get_Hide_Level() const override { return HideLevel; }
    int32_t Get_Mouse_X() const override { return MouseX.load(std::memory_order_relaxed); }
    int32_t Get_Mouse_Y() const override { return MouseY.load(std::memory_order_relaxed); }
    void Get_Mouse_XY(Point2D& point) const override;
    // Stores the position only; the cursor is not moved.
    void Set_Mouse_XY(int32_t x, int32_t y) override;
    void Draw_Mouse(Surface* target, int32_t which) override;
    void Erase_Mouse(Surface* target, int32_t which) override;
    void Convert_Coordinate(int32_t& x, int32_t& y) const override;

    // The window's client area on the screen; again whenever the window
    // moves or changes size.
    void Calc_Confining_Rect();

    // The per-tick redraw: reads the pointer and redraws the cursor when it
    // moved or a redraw is due. Called with the mutex held or not.
    void Update();

    // The horizontal offsets by which Draw_Mouse moves the cursor on a target
    // with buffer 0 and 1; they belong to the display, which sets them.
    int32_t BackBufferOffset = 0;
    int32_t AltBufferOffset = 0;

    const ShapeFile* MouseShape = nullptr;
    uint32_t ShapeNumber = 0;
    int32_t HideLevel = -1;
    bool IsCaptured = false;
    int32_t DrawnX = 0;
    int32_t DrawnY = 0;
    std::atomic<int32_t> MouseX{0};
    std::atomic<int32_t> MouseY{0};
    Surface* Screen = nullptr;
    HWND Window = nullptr;
    TRect<int> ConfiningRect;
    int32_t HotSpotX = 0;
    int32_t HotSpotY = 0;
    std::unique_ptr<BSurface> SaveSurface;
    TRect<int> SaveRect;
    std::unique_ptr<BSurface> BackSaveSurface;
    TRect<int> BackSaveRect;
    std::unique_ptr<BSurface> AltSaveSurface;
    TRect<int> AltSaveRect;

private:
    // The cursor's rectangle in client coordinates; empty without a frame.
    TRect<int> Cursor_Rect() const;
    // Drops save buffers too small for the shape and makes missing ones;
    // true when all three exist.
    bool Prepare_Save_Buffers();
    void Save_And_Draw();
    void Restore_Background();
    // The cursor at SaveRect's place moved by (dx, dy), within the window.
    void Draw_Cursor(Surface* target, const TRect<int>& window, int32_t dx, int32_t dy);
    void Show_System_Cursor();
    void Hide_System_Cursor();
};

// The program's mouse; the shell makes it after starting the thread.
extern KXMouseClass* Mouse;
// The converter that draws the cursor's 8-bit frame; the shell sets it up.
extern ConvertClass* MouseDrawer;

// A mutex that its owner may take again (each take matched by one release)
// and that others wait for with a time limit. Built on a plain mutex and a
// condition so that race checkers see every hand-over.
class MouseMutexClass {
public:
    void lock();
    bool try_lock();
    bool try_lock_for(std::chrono::milliseconds wait);
    // False, changing nothing, when the calling thread does not hold it.
    bool unlock();
    bool Is_Held_By_Caller();

private:
    std::mutex Guard;
    std::condition_variable Freed;
    std::thread::id Owner;
    int32_t Depth = 0;
};

// Guards the mouse drawing state between the mouse thread and the main
// thread. Anything else that draws on the screen surface while the thread
// runs takes it too.
extern MouseMutexClass MouseMutex;
// How long a wait for MouseMutex lasts before it is given up (10 s).
extern std::atomic<int32_t> MouseMutexWaitMs;

// Waits for MouseMutex; on a timeout logs "Warning: Probable deadlock
// occurred on MouseMutex. <file>, line <line>" and answers false. Each true
// answer is matched by one MouseMutex.unlock().
bool Mouse_Mutex_Lock(const char* file, int line);

// Holds MouseMutex for a scope when it could be had.
class MouseLock {
public:
    MouseLock(const char* file, int line) : Held(Mouse_Mutex_Lock(file, line)) {}
    ~MouseLock()
    {
        if (Held) {
            MouseMutex.unlock();
        }
    }
    MouseLock(const MouseLock&) = delete;
    MouseLock& operator=(const MouseLock&) = delete;
    explicit operator bool() const { return Held; }

private:
    const bool Held;
};

// The mouse thread's record.
struct MouseThreadRecord {
    std::atomic<bool> StopRequest{false};
    std::atomic<uint32_t> Ticks{0};
    std::atomic<bool> Stopped{false};
    uint32_t PeriodMs = 16;
    std::atomic<bool> Started{false};
};
extern MouseThreadRecord MouseThreadData;

// Starts the thread that updates the current mouse every period when none
// runs, at the highest priority it may have (a refusal is logged once and
// the thread runs on at its normal priority), and keeps the presentation of
// the screen out of the cursor's drawing.
void Mouse_Thread_Start(uint32_t period_ms = 16);
// Stops the thread and waits for it to end.
void Mouse_Thread_Stop();
bool Mouse_Thread_Running();
// One update of the current mouse, as the thread does it; the main loop
// calls it while no thread runs.
void Mouse_Update();
// Present guard for the video layer: holds MouseMutex while a frame is read
// from the screen.
void Mouse_Present_Guard(bool enter);

// While an input session is recorded or played back the recorder keeps the
// mouse position itself (through Set_Mouse_XY); the game installs the
// query. Null: no session.
using MouseRecorderQuery = bool (*)();
void Set_Mouse_Recorder_Query(MouseRecorderQuery query);

// Receives every line the mouse code logs, besides the debug output; null
// for none. It is called from whichever thread logs.
using MouseLogHandler = void (*)(const char* line);
void Set_Mouse_Log_Handler(MouseLogHandler handler);
