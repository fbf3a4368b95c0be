/*
 * Finds the window under a point, prepares mouse messages, and lets callers walk, enable and
 * redraw the window tree. It keeps no state of its own: everything is read from the window records
 * behind Find_Window, Children_Of and Top_Levels. Mouse_Target picks the receiver of a mouse
 * message and its hit code, and Mouse_Message_Taken uses such a code for activation and the
 * cursor. A sent message can run a procedure that destroys or restacks windows, so loops that send
 * walk a copy of the list and test handles again.
 */
#include "platform/win32/user/window_tree.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/message.h"
#include "platform/win32/window_layer.h"

using namespace win32_layer;

namespace {

bool Shown_And_Enabled(const WindowRecord& record)
{
    return (record.Style & WS_VISIBLE) != 0 && (record.Style & WS_DISABLED) == 0;
}

// Keeps the low 16 bits of each coordinate. GET_X_LPARAM extends the sign again, so x = -5 travels
// as 0xFFFB and comes back as -5.
LPARAM Screen_Param(POINT screen)
{
    return MAKELPARAM(uint32_t(screen.x), uint32_t(screen.y));
}

// The deepest shown, enabled descendant of the parent under the screen
// point: siblings from the top, each asked WM_NCHITTEST before its children
// are searched; one answering HTTRANSPARENT is passed over with its children.
HWND Descendant_At(HWND parent, POINT screen, LRESULT& hit_test)
{
    const std::vector<HWND>* children = Children_Of(parent);
    if (children == nullptr) {
        return nullptr;
    }
    // A copy, because WM_NCHITTEST runs the child's procedure, which may change the list being
    // walked.
    for (HWND child : std::vector<HWND>(*children)) {
        const WindowRecord* record = Find_Window(child);
        RECT rect;
        if (record == nullptr || !Shown_And_Enabled(*record) || !GetWindowRect(child, &rect) ||
            !PtInRect(&rect, screen)) {
            continue;
        }
        const LRESULT answer = SendMessageA(child, WM_NCHITTEST, 0, Screen_Param(screen));
        if (answer == HTTRANSPARENT || !IsWindow(child)) {
            continue;
        }
        if (const HWND deeper = Descendant_At(child, screen, hit_test)) {
            return deeper;
        }
        // Only the window that is returned writes its answer; the answers of the ancestors passed
        // on the way down are dropped.
        hit_test = answer;
        return child;
    }
    return nullptr;
}

void List_Descendants(HWND parent, std::vector<HWND>& out)
{
    // A null parent gives the top-level list, so the whole tree is listed. Nothing is sent here,
    // so the live lists can be walked.
    if (const std::vector<HWND>* children = Children_Of(parent)) {
        for (HWND child : *children) {
            out.push_back(child);
            List_Descendants(child, out);
        }
    }
}

bool Is_Press(uint32_t message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

}  // namespace

namespace win32_layer {

// Capture wins over position: the capturing window is returned with HTCLIENT wherever the point
// lies. The base is the fallback when no descendant takes the point, and is not asked WM_NCHITTEST
// itself.
HWND Mouse_Target(HWND base, POINT screen, LRESULT& hit_test)
{
    hit_test = HTCLIENT;
    if (const HWND capture = GetCapture()) {
        return capture;
    }
    if (base == nullptr) {
        return nullptr;
    }
    if (const HWND found = Descendant_At(base, screen, hit_test)) {
        return found;
    }
    hit_test = HTCLIENT;
    // A disabled window takes no mouse input.
    return IsWindowEnabled(base) ? base : nullptr;
}

bool Mouse_Message_Taken(const MSG& msg, LRESULT hit_test)
{
    // Hit code in the low word, mouse message in the high word, as WM_MOUSEACTIVATE and
    // WM_SETCURSOR both expect: HTCLIENT with WM_LBUTTONDOWN (0x0201) gives 0x02010001.
    const LPARAM code = MAKELPARAM(uint32_t(hit_test), msg.message);
    bool eat = false;
    if (Is_Press(msg.message)) {
        const HWND top = Top_Level(msg.hwnd);
        if (top != nullptr && top != GetActiveWindow()) {
            const LRESULT answer = SendMessageA(msg.hwnd, WM_MOUSEACTIVATE, WPARAM(top), code);
            if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && IsWindow(top)) {
                SetActiveWindow(top);
            }
            eat = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
        }
    }
    // Read again here, since the activation above may have destroyed the window or set a capture.
    // Under capture no WM_SETCURSOR goes out.
    if (GetCapture() == nullptr && IsWindow(msg.hwnd)) {
        SendMessageA(msg.hwnd, WM_SETCURSOR, WPARAM(msg.hwnd), code);
    }
    return !eat;
}

}  // namespace win32_layer

HWND GetWindow(HWND window, uint32_t relation)
{
    const WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return nullptr;
    }
    if (relation == GW_CHILD) {
        return record->Children.empty() ? nullptr : record->Children.front();
    }
    if (relation == GW_OWNER) {
        return Is_Child_Window(window) ? nullptr : record->Owner;
    }
    // Top-level windows are siblings under the null parent. The list holds at least the window
    // itself, so front and back are valid.
    const std::vector<HWND>& siblings = *Children_Of(Is_Child_Window(window) ? record->Parent : nullptr);
    const auto at = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return at + 1 < siblings.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV:
        return at != siblings.begin() ? *(at - 1) : nullptr;
    default:
        return nullptr;
    }
}

bool EnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM lparam)
{
    if (procedure == nullptr || (parent != nullptr && !IsWindow(parent))) {
        return false;
    }
    std::vector<HWND> windows;
    List_Descendants(parent, windows);
    bool called = false;
    for (HWND w : windows) {
        if (!IsWindow(w)) {
            continue;
        }
        called = true;
        if (!procedure(w, lparam)) {
            break;
        }
    }
    return called;
}

bool IsChild(HWND parent, HWND window)
{
    return window != parent && parent != nullptr && Is_Within(window, parent);
}

int32_t GetClassNameA(HWND window, char* name, int32_t size)
{
    const WindowRecord* record = Find_Window(window);
    if (record == nullptr || record->Class == nullptr || name == nullptr || size <= 0) {
        return 0;
    }
    // One byte is left for the terminator: a class name of ten characters with size 4 copies
    // three, puts the zero at index 3 and returns 3.
    const size_t length = std::min(record->Class->Name.size(), size_t(size - 1));
    std::memcpy(name, record->Class->Name.data(), length);
    name[length] = 0;
    return int32_t(length);
}

bool EnableWindow(HWND window, bool enable)
{
    WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return false;
    }
    const bool was_disabled = (record->Style & WS_DISABLED) != 0;
    // Equal values mean there is something to change: a disabled window to enable (true, true) or
    // an enabled one to disable (false, false). Otherwise nothing is sent.
    if (was_disabled != enable) {
        return was_disabled;
    }
    if (enable) {
        record->Style &= ~WS_DISABLED;
    } else {
        // Set before the focus and capture go, so the procedures that hear of it already see the
        // window disabled. They may also destroy it, hence the test before WM_ENABLE.
        record->Style |= WS_DISABLED;
        if (GetFocus() != nullptr && Is_Within(GetFocus(), window)) {
            SetFocus(nullptr);
        }
        if (GetCapture() != nullptr && Is_Within(GetCapture(), window)) {
            ReleaseCapture();
        }
    }
    if (IsWindow(window)) {
        SendMessageA(window, WM_ENABLE, enable ? 1 : 0, 0);
    }
    return was_disabled;
}

bool IsWindowEnabled(HWND window)
{
    const WindowRecord* record = Find_Window(window);
    return record != nullptr && (record->Style & WS_DISABLED) == 0;
}

HWND ChildWindowFromPointEx(HWND parent, POINT point, uint32_t flags)
{
    RECT area;
    if (!GetClientRect(parent, &area) || !PtInRect(&area, point)) {
        return nullptr;
    }
    // The client rectangle was found, so the parent exists and has a list. The point and the
    // children's rectangles share the parent's client coordinates.
    for (HWND child : *Children_Of(parent)) {
        const WindowRecord* record = Find_Window(child);
        if (!PtInRect(&record->Rect, point) ||
            ((flags & CWP_SKIPINVISIBLE) != 0 && (record->Style & WS_VISIBLE) == 0) ||
            ((flags & CWP_SKIPDISABLED) != 0 && (record->Style & WS_DISABLED) != 0) ||
            ((flags & CWP_SKIPTRANSPARENT) != 0 && (record->ExStyle & WS_EX_TRANSPARENT) != 0)) {
            continue;
        }
        return child;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

HWND WindowFromPoint(POINT point)
{
    for (HWND top : std::vector<HWND>(Top_Levels())) {
        const WindowRecord* record = Find_Window(top);
        RECT rect;
        if (record == nullptr || !Shown_And_Enabled(*record) || !GetWindowRect(top, &rect) ||
            !PtInRect(&rect, point)) {
            continue;
        }
        if (SendMessageA(top, WM_NCHITTEST, 0, Screen_Param(point)) == HTTRANSPARENT || !IsWindow(top)) {
            continue;
        }
        // A top-level window that accepted the point ends the search, even when none of its
        // descendants takes it.
        LRESULT hit_test = HTCLIENT;
        const HWND found = Descendant_At(top, point, hit_test);
        return found != nullptr ? found : top;
    }
    return nullptr;
}

bool RedrawWindow(HWND window, const RECT* rect, void* /*region*/, uint32_t flags)
{
    WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return false;
    }
    const ChildPaint children = (flags & RDW_ALLCHILDREN) != 0  ? ChildPaint::All
                                : (flags & RDW_NOCHILDREN) != 0 ? ChildPaint::None
                                                                : ChildPaint::ByClipStyle;
    // Invalidating wins when both flags are given, as RDW_ALLCHILDREN wins over RDW_NOCHILDREN
    // above.
    if ((flags & RDW_INVALIDATE) != 0) {
        Invalidate_Tree(window, rect, (flags & RDW_ERASE) != 0, children);
    } else if ((flags & RDW_VALIDATE) != 0) {
        Validate_Tree(window, rect, children);
    }
    record = Find_Window(window);
    if (record != nullptr && (flags & RDW_NOERASE) != 0) {
        record->Erase = false;
    }
    // Comes last, so that a WM_PAINT sent now already finds the erase flag cleared by RDW_NOERASE.
    if ((flags & (RDW_UPDATENOW | RDW_ERASENOW)) != 0) {
        Paint_Tree_Now(window, children);
    }
    return true;
}
