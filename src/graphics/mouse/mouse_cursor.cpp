/*
 * Keeps a software cursor on the screen surface and saves the pixels beneath it so that they can
 * be put back. A thread calls Mouse_Update at a fixed period; it takes the pointer position,
 * restores the old background, then saves and draws at the new place. Draw_Mouse and Erase_Mouse
 * do the same for another surface with save buffers of their own. MouseMutex guards this state
 * between the thread and other callers. It may be taken again by the thread that holds it, which
 * the nested calls here rely on.
 */
#include "graphics/mouse/mouse_cursor.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <thread>

#include "foundation/debug.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/mouse/mouse_system.h"
#include "graphics/shape/shape.h"
#include "platform/ddraw/ddraw.h"
#include "platform/thread/named_thread.h"

KXMouseClass* Mouse = nullptr;
ConvertClass* MouseDrawer = nullptr;
MouseMutexClass MouseMutex;
// Read anew at each Mouse_Mutex_Lock, so a change applies from the next attempt on.
std::atomic<int32_t> MouseMutexWaitMs{10000};
MouseThreadRecord MouseThreadData;

namespace {

// The mouse the thread updates; guarded by MouseMutex.
KXMouseClass* CurrentMouse = nullptr;
// Set when Update had to put off drawing; makes a later Update redraw even if the pointer has not
// moved.
std::atomic<bool> ForceRedraw{false};

NamedThread MouseThread;
std::atomic<bool> ThreadRunning{false};

// Both hooks are atomic because they are set and read without holding MouseMutex.
std::atomic<MouseRecorderQuery> RecorderQuery{nullptr};
std::atomic<MouseLogHandler> LogHandler{nullptr};

// Remembers per thread whether entering the guard got the mutex, so that leaving gives back just
// what was taken.
thread_local bool PresentGuardHeld = false;

void Mouse_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Text past 255 characters is cut off. The handler runs on the calling thread, in places with
// MouseMutex held.
void Mouse_Log(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    // Passed as an argument, not as the format, so a percent sign in the finished line is not
    // interpreted again.
    Mono_Printf("%s", line);
    if (MouseLogHandler handler = LogHandler.load()) {
        handler(line);
    }
}

const char* Base_Name(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// Hands over the place of use for the timeout warning. The lock can fail, so test the named object
// before touching guarded state.
#define MOUSE_LOCK(name) MouseLock name(__FILE__, __LINE__)

// A frame whose pixels can be wrapped as they are: stored raw, not packed.
const uint8_t* Raw_Frame(const ShapeFile* shape, uint32_t frame)
{
    // The range test comes before the casts, which would turn a larger number negative.
    if (shape == nullptr || frame > uint32_t(INT32_MAX) || shape->Is_Frame_Packed(int32_t(frame))) {
        return nullptr;
    }
    return shape->Get_Frame_Data(int32_t(frame));
}

// Body of the mouse thread. Ticks rises after the wait, so it counts finished rounds.
void Mouse_Thread_Main(MouseThreadRecord* record, ThreadControl& control)
{
    record->Stopped.store(false);
    record->Started.store(true);
    while (!record->StopRequest.load()) {
        Mouse_Update();
        control.Wait_For_Quit(record->PeriodMs);
        record->Ticks.fetch_add(1);
    }
    record->Stopped.store(true);
}

}  // namespace

// Waits without a limit. A thread that already owns the mutex gets through at once and adds one
// level, which needs its own unlock.
void MouseMutexClass::lock()
{
    std::unique_lock<std::mutex> lock(Guard);
    const std::thread::id self = std::this_thread::get_id();
    // Guard is held just for this bookkeeping, not for as long as the mouse mutex is owned.
    Freed.wait(lock, [&] { return Depth == 0 || Owner == self; });
    Owner = self;
    ++Depth;
}

bool MouseMutexClass::try_lock()
{
    // Even with no wait the condition is tested, so a free mutex or one held by the caller is
    // taken.
    return try_lock_for(std::chrono::milliseconds(0));
}

bool MouseMutexClass::try_lock_for(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(Guard);
    const std::thread::id self = std::this_thread::get_id();
    // On a timeout Depth and Owner stay as they were, so there is nothing to unlock.
    if (!Freed.wait_for(lock, wait, [&] { return Depth == 0 || Owner == self; })) {
        return false;
    }
    Owner = self;
    ++Depth;
    return true;
}

// Refuses callers that do not own the mutex. From Depth 2 the first call leaves the caller as
// owner with Depth 1; the second clears the owner and wakes the waiters.
bool MouseMutexClass::unlock()
{
    bool freed = false;
    {
        std::lock_guard<std::mutex> lock(Guard);
        if (Depth == 0 || Owner != std::this_thread::get_id()) {
            return false;
        }
        if (--Depth == 0) {
            Owner = std::thread::id();
            freed = true;
        }
    }
    // Done after Guard is released, so a woken thread does not run straight into it.
    if (freed) {
        Freed.notify_all();
    }
    return true;
}

// The answer is about the calling thread and stays true until that thread locks or unlocks itself.
bool MouseMutexClass::Is_Held_By_Caller()
{
    std::lock_guard<std::mutex> lock(Guard);
    return Depth > 0 && Owner == std::this_thread::get_id();
}

// On false the caller does not hold the mutex and must not unlock it. The log line names the place
// that waited, not the holder.
bool Mouse_Mutex_Lock(const char* file, int line)
{
    if (MouseMutex.try_lock_for(std::chrono::milliseconds(MouseMutexWaitMs.load()))) {
        return true;
    }
    Mouse_Log("Warning: Probable deadlock occurred on MouseMutex. %s, line %d\n", Base_Name(file), line);
    return false;
}

void Set_Mouse_Recorder_Query(MouseRecorderQuery query)
{
    RecorderQuery.store(query);
}

void Set_Mouse_Log_Handler(MouseLogHandler handler)
{
    LogHandler.store(handler);
}

KXMouseClass::KXMouseClass(Surface* screen, HWND window) : Screen(screen), Window(window)
{
    {
        // The thread must never see a mouse that is half made or gone, so
        // this waits on past a timeout.
        MouseLock lock(__FILE__, __LINE__);
        if (!lock) {
            MouseMutex.lock();
        }
        // Takes the mutex a second time, which works because the same thread already owns it.
        Calc_Confining_Rect();
        HotSpotX = ConfiningRect.Width / 2;
        HotSpotY = ConfiningRect.Height / 2;
        // Set last, once the rectangle and hot spot are in place, because from here on the thread
        // may call Update on this object.
        CurrentMouse = this;
        if (!lock) {
            MouseMutex.unlock();
        }
    }
    Get_Mouse_System().Show_Cursor(false);
}

KXMouseClass::~KXMouseClass()
{
    MouseLock lock(__FILE__, __LINE__);
    if (!lock) {
        MouseMutex.lock();
    }
    // A mouse made later may have taken over; it must stay current when this one goes.
    if (CurrentMouse == this) {
        CurrentMouse = nullptr;
    }
    // Freed under the mutex, so that an Update in progress cannot lose its buffers.
    SaveSurface.reset();
    BackSaveSurface.reset();
    AltSaveSurface.reset();
    if (!lock) {
        MouseMutex.unlock();
    }
}

// If the lock times out, the previous rectangle stays in force.
void KXMouseClass::Calc_Confining_Rect()
{
    MOUSE_LOCK(lock);
    if (!lock) {
        return;
    }
    ConfiningRect = Get_Mouse_System().Client_Rect(Window);
    Mouse_Log("Calc_Confining_Rect(%d,%d,%d,%d)\n", ConfiningRect.X, ConfiningRect.Y, ConfiningRect.Width,
              ConfiningRect.Height);
}

// Turns screen coordinates into window coordinates and clamps them. With the window at X 100 and
// 640 wide, 90 becomes 0 and 800 becomes 639.
void KXMouseClass::Convert_Coordinate(int32_t& x, int32_t& y) const
{
    x -= ConfiningRect.X;
    y -= ConfiningRect.Y;
    if (x < 0) {
        x = 0;
    }
    if (y < 0) {
        y = 0;
    }
    if (x >= ConfiningRect.Width) {
        x = ConfiningRect.Width - 1;
    }
    if (y >= ConfiningRect.Height) {
        y = ConfiningRect.Height - 1;
    }
}

void KXMouseClass::Get_Mouse_XY(Point2D& point) const
{
    point = Point2D(Get_Mouse_X(), Get_Mouse_Y());
}

// Each coordinate is atomic by itself, but the pair is not stored as one unit.
void KXMouseClass::Set_Mouse_XY(int32_t x, int32_t y)
{
    MouseX.store(x, std::memory_order_relaxed);
    MouseY.store(y, std::memory_order_relaxed);
}

// Rectangle of the frame in window coordinates, taken from the drawn position and not the latest
// pointer position. DrawnX 200, hot spot 8 and a frame offset of 3 give X = 195. No shape or an
// empty frame gives an empty rectangle.
TRect<int> KXMouseClass::Cursor_Rect() const
{
    if (MouseShape == nullptr || ShapeNumber > uint32_t(INT32_MAX)) {
        return TRect<int>();
    }
    const TRect<int> frame = Shape_Frame_Rect(MouseShape, int32_t(ShapeNumber));
    if (frame.Is_Empty()) {
        return TRect<int>();
    }
    return TRect<int>(DrawnX - HotSpotX + frame.X, DrawnY - HotSpotY + frame.Y, frame.Width, frame.Height);
}

// The buffers are sized for the whole shape, not the current frame, so changing frames needs no
// new ones. A buffer too small in either direction is replaced and its saved pixels are lost, so
// restore the background before switching shapes.
bool KXMouseClass::Prepare_Save_Buffers()
{
    if (MouseShape == nullptr) {
        return false;
    }
    const int32_t width = MouseShape->Get_Width();
    const int32_t height = MouseShape->Get_Height();
    std::unique_ptr<BSurface>* buffers[] = {&SaveSurface, &BackSaveSurface, &AltSaveSurface};
    bool all = true;
    for (std::unique_ptr<BSurface>* buffer : buffers) {
        if (*buffer != nullptr && ((*buffer)->Width < width || (*buffer)->Height < height)) {
            buffer->reset();
        }
        if (*buffer == nullptr && Screen != nullptr && width > 0 && height > 0) {
            *buffer = std::make_unique<BSurface>(width, height, Screen->Get_Bytes_Per_Pixel());
        }
        all = all && *buffer != nullptr && (*buffer)->Buffer.Data != nullptr;
    }
    return all;
}

// Draws at SaveRect moved by dx and dy, so SaveRect has to be current. The source surface wraps
// the shape's own pixels, one byte each, without copying them.
void KXMouseClass::Draw_Cursor(Surface* target, const TRect<int>& window, int32_t dx, int32_t dy)
{
    if (MouseShape == nullptr || target == nullptr || MouseDrawer == nullptr) {
        return;
    }
    const uint8_t* pixels = Raw_Frame(MouseShape, ShapeNumber);
    const TRect<int> frame = Shape_Frame_Rect(MouseShape, int32_t(ShapeNumber));
    if (pixels == nullptr || frame.Is_Empty()) {
        return;
    }
    // The drawer only reads the source.
    BSurface source(frame.Width, frame.Height, 1, const_cast<uint8_t*>(pixels));
    const TRect<int> source_rect(0, 0, frame.Width, frame.Height);
    const Point2D position(SaveRect.X + dx, SaveRect.Y + dy);
    Draw_Shape_Frame_With_Blitter(target, MouseDrawer, &source, &source_rect, &position, &window, nullptr, nullptr, 0,
                               0, 1000, 0);
}

void KXMouseClass::Save_And_Draw()
{
    if (Screen == nullptr || !Prepare_Save_Buffers()) {
        return;
    }
    // Stored even when empty, which tells Restore_Background that there is nothing to put back.
    SaveRect = Cursor_Rect();
    if (SaveRect.Is_Empty()) {
        return;
    }
    // SaveRect is relative to the window, while the screen surface needs the window's origin
    // added.
    const TRect<int> on_screen(SaveRect.X + ConfiningRect.X, SaveRect.Y + ConfiningRect.Y, SaveRect.Width,
                               SaveRect.Height);
    // Must come before the drawing, or the cursor itself would be saved as background.
    SaveSurface->Copy_From_Rect(TRect<int>(0, 0, SaveRect.Width, SaveRect.Height), *Screen, on_screen, false,
                                false);
    Draw_Cursor(Screen, ConfiningRect, 0, 0);
}

// Puts back what Save_And_Draw saved. SaveRect is kept, so a second call writes the same pixels
// again.
void KXMouseClass::Restore_Background()
{
    if (Screen == nullptr || SaveSurface == nullptr || SaveRect.Is_Empty()) {
        return;
    }
    const TRect<int> on_screen(SaveRect.X + ConfiningRect.X, SaveRect.Y + ConfiningRect.Y, SaveRect.Width,
                               SaveRect.Height);
    Screen->Copy_From_Rect(on_screen, *SaveSurface, TRect<int>(0, 0, SaveRect.Width, SaveRect.Height), false,
                           false);
}

// The system cursor shows while its count is 0 or more. From -3 this takes three calls: -2, -1, 0.
void KXMouseClass::Show_System_Cursor()
{
    MouseSystem& system = Get_Mouse_System();
    // Bounded: the count rises by one each time.
    for (int i = 0; i < 1024 && system.Show_Cursor(true) < 0; ++i) {
    }
}

// The reverse: lowers the count until it falls below 0.
void KXMouseClass::Hide_System_Cursor()
{
    MouseSystem& system = Get_Mouse_System();
    for (int i = 0; i < 1024 && system.Show_Cursor(false) >= 0; ++i) {
    }
}

void KXMouseClass::Update()
{
    MOUSE_LOCK(outer);
    if (!outer) {
        return;
    }
    MouseRecorderQuery recording = RecorderQuery.load();
    // While the query reports true, the system pointer is not read and the coordinates last set
    // through Set_Mouse_XY are used.
    if (recording == nullptr || !recording()) {
        const Point2D pointer = Get_Mouse_System().Cursor_Position();
        int32_t x = pointer.X;
        int32_t y = pointer.Y;
        Convert_Coordinate(x, y);
        Set_Mouse_XY(x, y);
    }
    const int32_t x = Get_Mouse_X();
    const int32_t y = Get_Mouse_Y();
    if (Screen == nullptr) {
        return;
    }
    if (!Screen->Can_Blit(0, 0) && !ForceRedraw.load()) {
        // Drawn once the screen can take it again.
        DrawnX = x;
        DrawnY = y;
        ForceRedraw.store(true);
        return;
    }
    {
        MOUSE_LOCK(inner);
        if (!inner) {
            return;
        }
        if (x != DrawnX || y != DrawnY || ForceRedraw.load()) {
            // The software cursor is on the screen only while captured, not hidden and in focus;
            // otherwise just the position is noted.
            const bool shown = IsCaptured && !Is_Hidden() && GameInFocus;
            if (shown) {
                // The old background goes back first, since Save_And_Draw overwrites both SaveRect
                // and the saved pixels.
                Restore_Background();
            }
            // Updated even when nothing is shown, so that a later show draws at the current place.
            DrawnX = x;
            DrawnY = y;
            if (shown) {
                Save_And_Draw();
            }
        }
    }
    ForceRedraw.store(false);
}

void KXMouseClass::Set_Cursor(const Point2D& hot_spot, const ShapeFile* shape, uint32_t frame)
{
    if (shape == nullptr) {
        return;
    }
    MOUSE_LOCK(lock);
    if (!lock) {
        return;
    }
    // Without capture the software cursor is not on the screen, so the new shape is merely noted
    // for later.
    if (!IsCaptured) {
        MouseShape = shape;
        ShapeNumber = frame;
        HotSpotX = hot_spot.X;
        HotSpotY = hot_spot.Y;
        return;
    }
    const bool visible = !Is_Hidden();
    // The restore has to precede the change of shape: a larger shape makes Save_And_Draw replace
    // the buffer holding the old background.
    if (visible) {
        Restore_Background();
    }
    MouseShape = shape;
    ShapeNumber = frame;
    HotSpotX = hot_spot.X;
    HotSpotY = hot_spot.Y;
    if (visible) {
        Save_And_Draw();
    }
}

void KXMouseClass::Show_Mouse()
{
    // 0 means shown and negative values hidden, so a surplus call has no effect.
    if (HideLevel == 0) {
        return;
    }
    MOUSE_LOCK(lock);
    if (!lock) {
        return;
    }
    // Hides nest: after two of them the level is -2, the first call here gives -1, and the second
    // reaches 0 and draws.
    if (++HideLevel == 0) {
        if (!IsCaptured) {
            Show_System_Cursor();
        } else {
            Save_And_Draw();
        }
    }
    if (HideLevel > 0) {
        HideLevel = 0;
    }
}

void KXMouseClass::Hide_Mouse()
{
    MOUSE_LOCK(lock);
    if (!lock) {
        return;
    }
    // Just the first of several nested hides takes the cursor off the screen; later ones lower the
    // level.
    if (HideLevel == 0) {
        if (!IsCaptured) {
            Hide_System_Cursor();
        } else {
            Restore_Background();
        }
    }
    --HideLevel;
}

void KXMouseClass::Capture_Mouse()
{
    if (IsCaptured) {
        return;
    }
    MOUSE_LOCK(lock);
    if (!lock) {
        return;
    }
    Mouse_Log("Capture_Mouse()\n");
    IsCaptured = true;
    if (!Is_Hidden()) {
        Save_And_Draw();
    }
    // Lowers the system's show count by one; Release_Mouse raises it again through
    // Show_System_Cursor.
    Get_Mouse_System().Show_Cursor(false);
}

void KXMouseClass::Release_Mouse()
{
    if (!IsCaptured) {
        return;
    }
    MOUSE_LOCK(lock);
    if (!lock) {
        return;
    }
    Mouse_Log("Release_Mouse()\n");
    IsCaptured = false;
    if (!Is_Hidden()) {
        // The software cursor leaves the screen before the system cursor appears, so the two do
        // not show together.
        Restore_Background();
        Show_System_Cursor();
    }
}

// Draws the cursor into a surface other than the screen. The value 1 for which selects the Alt
// buffer, rectangle and offset, any other value the Back set; Erase_Mouse needs the same value to
// undo it.
void KXMouseClass::Draw_Mouse(Surface* target, int32_t which)
{
    if (Is_Hidden() || !IsCaptured || target == nullptr || target == Screen) {
        return;
    }
    MOUSE_LOCK(lock);
    if (!lock) {
        return;
    }
    std::unique_ptr<BSurface>& buffer = which == 1 ? AltSaveSurface : BackSaveSurface;
    TRect<int>& rect = which == 1 ? AltSaveRect : BackSaveRect;
    if (buffer == nullptr || SaveSurface == nullptr) {
        // An empty rectangle makes a following Erase_Mouse do nothing.
        rect.Width = 0;
        return;
    }
    const int32_t offset = which == 1 ? AltBufferOffset : BackBufferOffset;
    rect = TRect<int>(SaveRect.X + offset, SaveRect.Y, SaveRect.Width, SaveRect.Height);
    if (rect.Is_Empty()) {
        return;
    }
    const TRect<int> whole(0, 0, rect.Width, rect.Height);
    // Saved before the cursor is drawn, so that Erase_Mouse can put the target's own pixels back.
    buffer->Copy_From_Rect(whole, *target, rect, false, false);
    // The screen's saved background becomes what the target will show
    // there once it reaches the screen.
    if (which == 1 && rect.X < 0 && -rect.X < SaveSurface->Width) {
        // With rect.X = -6 and width 20, cut is 6: target columns 0..13 go to columns 6..19 of the
        // saved background, and the first six keep their old pixels.
        const int32_t cut = -rect.X;
        SaveSurface->Copy_From_Rect(TRect<int>(cut, 0, rect.Width - cut, rect.Height), *target,
                                    TRect<int>(0, rect.Y, rect.Width - cut, rect.Height), false, false);
    } else {
        SaveSurface->Copy_From_Rect(whole, *target, rect, false, false);
    }
    TRect<int> window;
    target->Get_Rect(window);
    // The same offset as in rect, so the cursor lands on the area just saved.
    Draw_Cursor(target, window, offset, 0);
}

// Counterpart of Draw_Mouse: copies the saved pixels back to where they came from.
void KXMouseClass::Erase_Mouse(Surface* target, int32_t which)
{
    if (Is_Hidden() || !IsCaptured || target == nullptr || target == Screen || BackSaveSurface == nullptr ||
        AltSaveSurface == nullptr) {
        return;
    }
    BSurface& buffer = which == 1 ? *AltSaveSurface : *BackSaveSurface;
    const TRect<int>& rect = which == 1 ? AltSaveRect : BackSaveRect;
    if (rect.Is_Empty()) {
        return;
    }
    target->Copy_From_Rect(rect, buffer, TRect<int>(0, 0, rect.Width, rect.Height), false, false);
}

void Mouse_Update()
{
    // Held across the null test and the update, so the destructor cannot clear CurrentMouse in
    // between.
    MOUSE_LOCK(lock);
    if (!lock) {
        return;
    }
    if (CurrentMouse != nullptr) {
        CurrentMouse->Update();
    }
}

// Called in pairs on one thread, with true and then false. If entering times out, leaving does
// nothing.
void Mouse_Present_Guard(bool enter)
{
    if (enter) {
        PresentGuardHeld = Mouse_Mutex_Lock(__FILE__, __LINE__);
    } else if (PresentGuardHeld) {
        PresentGuardHeld = false;
        MouseMutex.unlock();
    }
}

bool Mouse_Thread_Running()
{
    return ThreadRunning.load();
}

void Mouse_Thread_Start(uint32_t period_ms)
{
    if (ThreadRunning.load()) {
        return;
    }
    // The record is reset before the start, because the new thread reads StopRequest and PeriodMs
    // at once.
    MouseThreadData.StopRequest.store(false);
    MouseThreadData.Ticks.store(0);
    MouseThreadData.Stopped.store(false);
    MouseThreadData.Started.store(false);
    MouseThreadData.PeriodMs = period_ms;
    if (!MouseThread.Start("mouse", ThreadPriority::Time_Critical,
                           [](ThreadControl& control) { Mouse_Thread_Main(&MouseThreadData, control); })) {
        // A failed start leaves ThreadRunning false and no guard set, so a later call can try
        // again.
        return;
    }
    ThreadRunning.store(true);
    Set_Present_Guard(Mouse_Present_Guard);
}

void Mouse_Thread_Stop()
{
    if (!ThreadRunning.load()) {
        return;
    }
    MouseThreadData.StopRequest.store(true);
    // Waits for the thread to end. If the caller holds MouseMutex, a round waiting for it must
    // first run into its timeout.
    MouseThread.Stop(THREAD_WAIT_FOREVER);
    ThreadRunning.store(false);
    // Removed after the thread has ended, so presents stay guarded while it may still draw.
    Set_Present_Guard(nullptr);
}
