/*
 * Keeps the message queue behind the Win32 calls: posted messages, input, a pending quit and
 * timers, with paint messages made up on demand. GetMessageA and WaitMessage loop over
 * PeekMessageA, which drains the input backends, polls the socket hook and then searches the
 * sources in a fixed order; between passes they sleep briefly. Posting is guarded by a mutex and
 * may come from other threads, while input, quit state and timers are unguarded and belong to the
 * thread that pumps messages. Windows have to be announced on creation and destruction, because
 * posts are checked against that list.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_set>

#include "foundation/clock.h"
#include "platform/win32/input.h"
#include "platform/win32/message.h"
#include "platform/win32/user/message_trace.h"
#include "platform/win32/window_layer.h"

using namespace win32_layer;

namespace {

// Keys is the keyboard as it stood when the input was queued. It is dereferenced when the message
// is removed, so it must not be null.
struct QueuedInput {
    MSG Msg;
    std::shared_ptr<const KeyTable> Keys;
    LRESULT HitTest = 1;
};

// Mouse messages that ask WM_SETCURSOR (and, for a press, WM_MOUSEACTIVATE)
// as they leave the queue; the wheel goes to the focus instead.
bool Is_Pointer_Message(uint32_t message)
{
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEWHEEL;
}

struct Timer {
    HWND Window = nullptr;
    uintptr_t Id = 0;
    uint32_t Elapse = 0;
    // A time on the Get_Msec_Count clock, which wraps; compare it through Due, not with a plain
    // less-than.
    uint32_t Due = 0;
    TIMERPROC Callback = nullptr;
};

struct MessageQueue {
    // Guards Posted and Live: other threads post.
    std::mutex Lock;
    std::condition_variable Posting;
    std::deque<MSG> Posted;
    // Copy of Posted.size(), stored under Lock after each change, so that Peek can skip the mutex
    // while nothing is posted.
    std::atomic<size_t> PostedCount{0};
    std::unordered_set<HWND> Live;
    // The window last found live, which a run of posts to it skips looking
    // up again; cleared when it is destroyed.
    HWND LastLive = nullptr;

    // From here on the fields are used without Lock, so they must be touched by the pumping thread
    // alone.
    std::deque<QueuedInput> Input;
    bool QuitPending = false;
    int32_t QuitCode = 0;
    std::vector<Timer> Timers;
    uintptr_t NextThreadTimer = 1;
};

MessageQueue& Queue()
{
    static MessageQueue queue;
    return queue;
}

// A filter value that is not a window: it selects messages that have no window.
const HWND ThreadOnly = reinterpret_cast<HWND>(intptr_t(-1));

bool In_Range(uint32_t message, uint32_t filter_min, uint32_t filter_max)
{
    // Both limits at 0 mean no filter; otherwise both ends are included.
    return (filter_min == 0 && filter_max == 0) || (message >= filter_min && message <= filter_max);
}

bool Window_Passes(HWND window, HWND filter)
{
    if (filter == nullptr) {
        return true;
    }
    if (filter == ThreadOnly) {
        return window == nullptr;
    }
    // Messages without a window never match a filter on a particular window.
    return window != nullptr && Is_Within(window, filter);
}

MSG Make_Message(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return MSG{window, message, wparam, lparam, Get_Msec_Count(), Stored_Cursor()};
}

bool Due(const Timer& timer, uint32_t now)
{
    // The signed difference survives the clock's wrap: with Due at 5 and now at 0xFFFFFFFB the
    // difference is -10, so the timer is not due yet. It holds while the two are less than 2^31 ms
    // apart.
    return int32_t(now - timer.Due) >= 0;
}

// Sleeps until a post arrives or a short while has passed (input backends
// and timers are looked at again then).
void Wait_Briefly()
{
    MessageQueue& q = Queue();
    std::chrono::milliseconds wait{5};
    if (!q.Timers.empty()) {
        const uint32_t now = Get_Msec_Count();
        int32_t soonest = 5;
        for (const Timer& t : q.Timers) {
            // The nearest timer shortens the 5 ms wait: one due in 2 ms gives 2, and one overdue
            // by 30 ms gives -30, which is raised to 1 below.
            soonest = std::min(soonest, int32_t(t.Due - now));
        }
        wait = std::chrono::milliseconds(std::max(1, soonest));
    }
    // With a socket hook installed the wait is offered to it first, and a true result ends the
    // sleep at once.
    if (Socket_Events != nullptr && Socket_Events(int32_t(wait.count()))) {
        return;
    }
    std::unique_lock lock(q.Lock);
    // No predicate is needed: a spurious wake-up just makes the caller peek again, and a
    // notification sent before this wait costs at most the few milliseconds of the timeout.
    q.Posting.wait_for(lock, wait);
}

// Searches posted messages, input, quit, paint and timers in that order and fills msg from the
// first match. With remove false the queue stays as it was.
bool Peek(MSG* msg, HWND window, uint32_t filter_min, uint32_t filter_max, bool remove)
{
    MessageQueue& q = Queue();
    // Pairs with the release stores made under Lock. A post that arrives just after a zero is read
    // is found on the next pass.
    if (q.PostedCount.load(std::memory_order_acquire) != 0) {
        std::lock_guard lock(q.Lock);
        for (auto it = q.Posted.begin(); it != q.Posted.end(); ++it) {
            if (In_Range(it->message, filter_min, filter_max) && Window_Passes(it->hwnd, window)) {
                *msg = *it;
                if (remove) {
                    if (it == q.Posted.begin()) {
                        q.Posted.pop_front();
                    } else {
                        q.Posted.erase(it);
                    }
                    q.PostedCount.store(q.Posted.size(), std::memory_order_release);
                }
                return true;
            }
        }
    }
    // Loops because a pointer message can be swallowed on its way out, and then the next match has
    // to be tried.
    for (;;) {
        const auto it = std::find_if(q.Input.begin(), q.Input.end(), [&](const QueuedInput& i) {
            return In_Range(i.Msg.message, filter_min, filter_max) && Window_Passes(i.Msg.hwnd, window);
        });
        if (it == q.Input.end()) {
            break;
        }
        // A mere look neither changes the key state nor asks the window about the mouse, so a
        // message seen here may still be dropped when it is removed.
        if (!remove) {
            *msg = it->Msg;
            return true;
        }
        // Copied, because the erase and the sends that follow invalidate the iterator.
        const QueuedInput taken = *it;
        // Set before the sends, so that window procedures see the keys as they were at the time of
        // this input.
        Set_Thread_Key_State(*taken.Keys);
        q.Input.erase(it);
        // The sends below may destroy windows and so change the queue.
        if (Is_Pointer_Message(taken.Msg.message) &&
            (!Mouse_Message_Taken(taken.Msg, taken.HitTest) || !IsWindow(taken.Msg.hwnd))) {
            continue;
        }
        *msg = taken.Msg;
        return true;
    }
    // Quit waits until no posted or input message matches, and it ignores the message and window
    // filters.
    if (q.QuitPending) {
        *msg = Make_Message(nullptr, WM_QUIT, WPARAM(q.QuitCode), 0);
        if (remove) {
            q.QuitPending = false;
        }
        return true;
    }
    // Paint messages are not stored: one is made for as long as a window wants painting, so
    // removing it here changes nothing and it returns until the window has been updated.
    if (Windows_With_Update() != 0 && window != ThreadOnly && In_Range(WM_PAINT, filter_min, filter_max)) {
        if (const HWND paint = Window_To_Paint(window)) {
            *msg = Make_Message(paint, WM_PAINT, 0, 0);
            return true;
        }
    }
    if (!q.Timers.empty() && In_Range(WM_TIMER, filter_min, filter_max)) {
        const uint32_t now = Get_Msec_Count();
        for (Timer& t : q.Timers) {
            if (Due(t, now) && Window_Passes(t.Window, window)) {
                *msg = Make_Message(t.Window, WM_TIMER, t.Id, LPARAM(t.Callback));
                if (remove) {
                    // Counted from now, so missed periods are dropped: a 100 ms timer due at 1000
                    // but taken at 1350 is next due at 1450.
                    t.Due = now + t.Elapse;
                }
                return true;
            }
        }
    }
    return false;
}

bool Bad_Filter(HWND window)
{
    return window != nullptr && window != ThreadOnly && !IsWindow(window);
}

}  // namespace

namespace win32_layer {

MessageTrace* Active_Trace = nullptr;
// Polled with 0 by each PeekMessageA and given the wait in milliseconds by Wait_Briefly.
bool (*Socket_Events)(int32_t wait_msec) = nullptr;

void Queue_Input(const MSG& msg, std::shared_ptr<const KeyTable> keys, LRESULT hit_test)
{
    auto& input = Queue().Input;
    // Merges a move into the newest entry if that is a move for the same window with the same
    // wParam. Looking no further back keeps moves in order with the clicks and keys between them.
    if (msg.message == WM_MOUSEMOVE && !input.empty()) {
        QueuedInput& last = input.back();
        if (last.Msg.message == WM_MOUSEMOVE && last.Msg.hwnd == msg.hwnd && last.Msg.wParam == msg.wParam) {
            last.Msg = msg;
            last.Keys = std::move(keys);
            last.HitTest = hit_test;
            return;
        }
    }
    input.push_back(QueuedInput{msg, std::move(keys), hit_test});
}

void Queue_Window_Created(HWND window)
{
    MessageQueue& q = Queue();
    std::lock_guard lock(q.Lock);
    q.Live.insert(window);
}

void Queue_Window_Destroyed(HWND window)
{
    MessageQueue& q = Queue();
    {
        std::lock_guard lock(q.Lock);
        q.Live.erase(window);
        // Left in place, it would let PostMessageA accept posts to the destroyed window without
        // looking it up.
        if (q.LastLive == window) {
            q.LastLive = nullptr;
        }
        std::erase_if(q.Posted, [&](const MSG& m) { return m.hwnd == window; });
        q.PostedCount.store(q.Posted.size(), std::memory_order_release);
    }
    std::erase_if(q.Input, [&](const QueuedInput& i) { return i.Msg.hwnd == window; });
    std::erase_if(q.Timers, [&](const Timer& t) { return t.Window == window; });
}

// Forgets the live windows as well, so posts to a window are refused until it is announced again.
// NextThreadTimer keeps counting, so ids handed out earlier are not repeated at once.
void Reset_Queue()
{
    MessageQueue& q = Queue();
    {
        std::lock_guard lock(q.Lock);
        q.Posted.clear();
        q.PostedCount.store(0);
        q.Live.clear();
        q.LastLive = nullptr;
    }
    q.Input.clear();
    q.QuitPending = false;
    q.QuitCode = 0;
    q.Timers.clear();
}

}  // namespace win32_layer

bool PeekMessageA(MSG* msg, HWND window, uint32_t filter_min, uint32_t filter_max, uint32_t remove)
{
    Drain_Input();
    if (Socket_Events != nullptr) {
        Socket_Events(0);
    }
    // Tested after input and sockets are served, so those are handled even when the call itself
    // fails, and a window destroyed meanwhile is noticed.
    if (msg == nullptr || Bad_Filter(window)) {
        return false;
    }
    return Peek(msg, window, filter_min, filter_max, (remove & PM_REMOVE) != 0);
}

// Returns 1 for a message, 0 for WM_QUIT and -1 for a bad argument, so a loop that merely tests
// for non-zero would keep running on -1.
int32_t GetMessageA(MSG* msg, HWND window, uint32_t filter_min, uint32_t filter_max)
{
    if (msg == nullptr || Bad_Filter(window)) {
        return -1;
    }
    while (!PeekMessageA(msg, window, filter_min, filter_max, PM_REMOVE)) {
        // The filter window may be destroyed during the loop; without this test the call would go
        // on waiting for its messages.
        if (Bad_Filter(window)) {
            return -1;
        }
        Wait_Briefly();
    }
    return msg->message == WM_QUIT ? 0 : 1;
}

bool WaitMessage()
{
    MSG msg;
    while (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        Wait_Briefly();
    }
    return true;
}

LRESULT SendMessageA(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    const WindowRecord* record = Find_Window(window);
    if (record == nullptr || record->Procedure == nullptr) {
        return 0;
    }
    if (Active_Trace != nullptr) {
        MessageTrace::Record(window, message);
    }
    // Runs directly on the calling thread, without the queue. The record is not touched
    // afterwards, since the procedure may destroy the window.
    return record->Procedure(window, message, wparam, lparam);
}

bool PostMessageA(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    MessageQueue& q = Queue();
    {
        std::lock_guard lock(q.Lock);
        if (window != nullptr && window != q.LastLive) {
            if (!q.Live.contains(window)) {
                return false;
            }
            q.LastLive = window;
        }
        q.Posted.push_back(Make_Message(window, message, wparam, lparam));
        q.PostedCount.store(q.Posted.size(), std::memory_order_release);
    }
    // Notified after Lock is released, so the woken thread does not run straight into a held
    // mutex.
    q.Posting.notify_one();
    return true;
}

void PostQuitMessage(int32_t exit_code)
{
    // A flag rather than a queued message: several calls before it is taken give one WM_QUIT, with
    // the last exit code.
    Queue().QuitPending = true;
    Queue().QuitCode = exit_code;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (msg == nullptr) {
        return 0;
    }
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // The callback is called only if a timer with this window, id and callback still exists,
        // so a message fetched before KillTimer does nothing.
        for (const Timer& t : Queue().Timers) {
            if (t.Window == msg->hwnd && t.Id == msg->wParam && LPARAM(t.Callback) == msg->lParam) {
                t.Callback(msg->hwnd, WM_TIMER, msg->wParam, Get_Msec_Count());
                // Leaving at once is required: the callback may set or kill timers, which
                // invalidates the loop's iterators.
                break;
            }
        }
        return 0;
    }
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

bool TranslateMessage(const MSG* msg)
{
    if (msg == nullptr) {
        return false;
    }
    switch (msg->message) {
    case WM_KEYDOWN:
        break;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return true;
    default:
        return false;
    }
    uint32_t character = 0;
    switch (int32_t(msg->wParam)) {
    case VK_RETURN:
        character = 0x0D;
        break;
    case VK_BACK:
        character = 0x08;
        break;
    case VK_TAB:
        character = 0x09;
        break;
    case VK_ESCAPE:
        character = 0x1B;
        break;
    default:
        // Control with a letter and no Alt gives a control code: 'C' is 67, and 67 - 65 + 1 = 3. A
        // letter without Control posts no WM_CHAR.
        if (msg->wParam >= 'A' && msg->wParam <= 'Z' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
            character = uint32_t(msg->wParam - 'A' + 1);
        }
        break;
    }
    if (character != 0) {
        // Posted messages are taken before input, so this WM_CHAR comes out ahead of the next
        // queued key.
        PostMessageA(msg->hwnd, WM_CHAR, character, msg->lParam);
    }
    return true;
}

uintptr_t SetTimer(HWND window, uintptr_t id, uint32_t elapse, TIMERPROC callback)
{
    if (window != nullptr && !IsWindow(window)) {
        return 0;
    }
    MessageQueue& q = Queue();
    elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    // Captures id by reference, so in the loop below it tests each newly drawn id.
    auto same = [&](const Timer& t) { return t.Window == window && t.Id == id; };
    auto it = std::find_if(q.Timers.begin(), q.Timers.end(), same);
    // A known window and id pair is restarted in place. For an unknown one without a window the
    // passed id is replaced by a fresh one that is neither 0 nor in use.
    if (it == q.Timers.end()) {
        if (window == nullptr) {
            do {
                id = q.NextThreadTimer++;
            } while (id == 0 || std::any_of(q.Timers.begin(), q.Timers.end(), same));
        }
        q.Timers.push_back(Timer{window, id});
        it = q.Timers.end() - 1;
    }
    it->Elapse = elapse;
    it->Due = Get_Msec_Count() + elapse;
    it->Callback = callback;
    // A window's timer may have id 0; 1 is returned then so that success is not read as failure,
    // but the timer is still stored under 0.
    return id != 0 ? id : 1;
}

bool KillTimer(HWND window, uintptr_t id)
{
    return std::erase_if(Queue().Timers, [&](const Timer& t) { return t.Window == window && t.Id == id; }) != 0;
}
