/*
 * Holds the windows of the program and carries out what is asked of them: classes, creation and
 * destruction, Z-order, activation, focus, capture, update rectangles and the default procedure.
 * All of it works on one WindowTables object, in which a handle is a key to its record. A change
 * is mostly written to the tables first and announced by messages afterwards. A sent message may
 * run a procedure that destroys the window or moves the focus, so a record must be looked up again
 * after a send. Painting is deferred: invalidating merges rectangles, and Window_To_Paint or
 * UpdateWindow acts on them later.
 */
#include "platform/win32/window.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "platform/win32/input.h"
#include "platform/win32/message.h"
#include "platform/win32/user/gdi.h"
#include "platform/win32/user/window_tree.h"
#include "platform/win32/window_layer.h"

// Handles are addresses of these, which are never freed: no two windows of a
// run share one, and a stale handle is simply not found.
struct HWND__ {
    // Counts from 1 in creation order, as it is taken from the size of the deque before the new
    // element goes in.
    uint64_t Serial = 0;
};

using namespace win32_layer;

namespace {

struct WindowTables {
    // A deque leaves its elements where they are when one is added at the end. A vector would move
    // them as it grows, and the handles are their addresses.
    std::deque<HWND__> Handles;
    // Held by pointer, so the class pointers in the window records stay valid when this list
    // grows.
    std::vector<std::unique_ptr<WindowClassRecord>> Classes;
    // Rises with each registered class. Reset_Windows leaves it as it is, so a later class does
    // not start again from the first number.
    uint16_t NextAtom = 0xC000;
    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> Windows;
    // The living windows in creation order, children included. Next_Active reads it from the back
    // to find the newest, FindWindowA from the front.
    std::vector<HWND> Order;
    // Top-level windows, the top of the Z-order first.
    std::vector<HWND> TopLevels;
    // A top-level window. While FocusLost is set this may name a window that has not been told yet
    // that it is active.
    HWND Active = nullptr;
    HWND Focus = nullptr;
    HWND Capture = nullptr;
    // The program has the input focus. GetForegroundWindow gives the active window only while this
    // is set.
    bool AppActive = false;
    // The backend took the input focus away: activation inside the program
    // is then only remembered, until the focus comes back.
    bool FocusLost = false;
    // How many records have HasUpdate set. Set_Update keeps it in step, so HasUpdate must be
    // changed through that function; zero lets Window_To_Paint return without a search.
    int32_t WithUpdate = 0;
    // LockWindowUpdate's window: it and its children are not painted.
    HWND Locked = nullptr;
};

WindowTables& Tables()
{
    static WindowTables tables;
    return tables;
}

// Ignores the case of A to Z only; other bytes must be equal. The loop ends where the shorter name
// ends, and the last comparison accepts the pair only if both ended there: "Edit" matches "EDIT"
// but not "Edit2".
bool Same_Name(const char* a, const char* b)
{
    for (; *a != 0 && *b != 0; ++a, ++b) {
        const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (fold(*a) != fold(*b)) {
            return false;
        }
    }
    return *a == *b;
}

WindowClassRecord* Find_Class(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (auto& c : Tables().Classes) {
        if (Same_Name(c->Name.c_str(), name)) {
            return c.get();
        }
    }
    return nullptr;
}

// Both the style bit and a parent are needed. This test decides which sibling list a window
// belongs to and where the climbs in Top_Level, Is_Within and Client_Origin stop.
bool Is_Child(const WindowRecord& record)
{
    return (record.Style & WS_CHILD) != 0 && record.Parent != nullptr;
}

LRESULT Send(HWND window, uint32_t message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    return SendMessageA(window, message, wparam, lparam);
}

// The parent of a child must still be in the tables, because its record is used without a test.
// Destroy_Tree checks this before it calls here.
std::vector<HWND>& Siblings(const WindowRecord& record)
{
    return Is_Child(record) ? Find_Window(record.Parent)->Children : Tables().TopLevels;
}

// Puts the window among its siblings: at the top, the bottom, or below
// another sibling (the top when that is none). Topmost top-level windows
// stay above the others.
void Link(HWND window, HWND insert_after)
{
    const WindowRecord* record = Find_Window(window);
    std::vector<HWND>& list = Siblings(*record);
    // Taken out first, so a new window and a restacked one go the same way. It has to come before
    // any iterator is taken, since erasing would invalidate it.
    std::erase(list, window);
    auto at = list.begin();
    if (insert_after == HWND_BOTTOM) {
        at = list.end();
    } else if (insert_after != HWND_TOP && insert_after != HWND_TOPMOST && insert_after != HWND_NOTOPMOST) {
        // In the list A, B, C, a window placed after A lands at index 1 and gives A, D, B, C.
        const auto sibling = std::find(list.begin(), list.end(), insert_after);
        at = sibling == list.end() ? list.begin() : sibling + 1;
    }
    list.insert(at, window);
    if (!Is_Child(*record)) {
        // The partition is stable, so both bands keep their inner order. An ordinary window put at
        // the top ends up just below the last topmost one.
        std::stable_partition(list.begin(), list.end(),
                              [](HWND w) { return (Find_Window(w)->ExStyle & WS_EX_TOPMOST) != 0; });
    }
}

// Raises a top-level window, and above it the windows it owns in their
// order.
void Raise(HWND window)
{
    Link(window, HWND_TOP);
    // Collected before any of them is raised, because each raise reorders the list being read.
    std::vector<HWND> owned;
    for (HWND w : Tables().TopLevels) {
        if (Find_Window(w)->Owner == window) {
            owned.push_back(w);
        }
    }
    // From the lowest to the highest, as the one raised last ends on top. With A above B, both
    // owned, B is raised and then A, which gives A, B, window. The recursion brings along what the
    // owned windows own themselves.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        Raise(*it);
    }
}

RECT Client_Area(const WindowRecord& record)
{
    // There is no frame: the client area is as large as the window and starts at 0, 0.
    return RECT{0, 0, record.Rect.right - record.Rect.left, record.Rect.bottom - record.Rect.top};
}

void Set_Update(WindowRecord& record, bool has, const RECT& update)
{
    // Counts only when the flag really changes; growing an update that already exists must not
    // count the window twice.
    if (record.HasUpdate != has) {
        Tables().WithUpdate += has ? 1 : -1;
    }
    record.HasUpdate = has;
    record.Update = has ? update : RECT{};
    if (!has) {
        record.Erase = false;
    }
}

void Change_Focus(HWND window)
{
    WindowTables& t = Tables();
    const HWND old = t.Focus;
    if (old == window) {
        return;
    }
    // Set before the messages, so GetFocus inside WM_KILLFOCUS already gives the new window.
    t.Focus = window;
    if (old != nullptr && Find_Window(old) != nullptr) {
        Send(old, WM_KILLFOCUS, WPARAM(window));
    }
    // The WM_KILLFOCUS handler may have moved the focus on or destroyed the window. WM_SETFOCUS
    // would then announce a focus that no longer holds.
    if (window != nullptr && t.Focus == window && Find_Window(window) != nullptr) {
        Send(window, WM_SETFOCUS, WPARAM(old));
    }
}

void Tell_Top_Levels(uint32_t message, WPARAM wparam)
{
    // The handles are collected first, as the procedures may create or destroy windows during the
    // sends. One that is gone by its turn is skipped.
    std::vector<HWND> tops;
    for (HWND w : Tables().Order) {
        if (!Is_Child(*Find_Window(w))) {
            tops.push_back(w);
        }
    }
    for (HWND w : tops) {
        if (Find_Window(w) != nullptr) {
            Send(w, message, wparam);
        }
    }
}

WPARAM Activation_Word(HWND window, uint32_t state)
{
    // The wParam of WM_ACTIVATE: the state in the low word, and a high word that is not zero for a
    // minimised window.
    const WindowRecord* record = Find_Window(window);
    const bool minimised = record != nullptr && (record->Style & WS_MINIMIZE) != 0;
    return MAKEWPARAM(state, minimised ? 1 : 0);
}

// Makes a top-level window (or none) the active one; the program gains the
// focus with it when it had not.
void Activate(HWND top)
{
    WindowTables& t = Tables();
    // No message is sent and the Z-order stays. App_Focus_Gained activates the remembered window
    // later; AppActive is false by then, so the test below does not take it for already active.
    if (t.FocusLost) {
        t.Active = top;
        return;
    }
    if (top == t.Active && (top == nullptr || t.AppActive)) {
        return;
    }
    // Without the program focus no window counts as active, so there is none to send WA_INACTIVE
    // to.
    const HWND old = t.AppActive ? t.Active : nullptr;
    t.Active = top;
    if (top != nullptr) {
        Raise(top);
    }
    if (old != nullptr && Find_Window(old) != nullptr) {
        Send(old, WM_NCACTIVATE, 0);
        Send(old, WM_ACTIVATE, Activation_Word(old, WA_INACTIVE), LPARAM(top));
    }
    // With no window to activate the focus goes too, but AppActive stays set: the program itself
    // has not lost the input focus.
    if (top == nullptr) {
        if (t.Focus != nullptr) {
            Change_Focus(nullptr);
        }
        return;
    }
    if (!t.AppActive) {
        t.AppActive = true;
        Tell_Top_Levels(WM_ACTIVATEAPP, 1);
    }
    // The messages sent so far may have activated another window or destroyed this one. Going on
    // would tell a window that it is active when it is not.
    if (t.Active != top || Find_Window(top) == nullptr) {
        return;
    }
    Send(top, WM_NCACTIVATE, 1);
    Send(top, WM_ACTIVATE, Activation_Word(top, WA_ACTIVE), LPARAM(old));
    // A WM_ACTIVATE handler may already have put the focus on a child. A focus anywhere inside the
    // window is kept; only one outside it, or none, is moved to the window itself.
    if (t.Active == top && (t.Focus == nullptr || !Is_Within(t.Focus, top))) {
        Change_Focus(top);
    }
}

// What becomes active when the window stops being so: its owner when shown,
// else the newest other shown top-level window, else none.
HWND Next_Active(HWND leaving)
{
    const WindowRecord* record = Find_Window(leaving);
    if (record != nullptr && record->Owner != nullptr && IsWindowVisible(record->Owner)) {
        return record->Owner;
    }
    const auto& order = Tables().Order;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const WindowRecord* other = Find_Window(*it);
        // Order also lists children, which cannot be active. A window that is being destroyed is
        // passed over, or it would be activated just before it goes.
        if (*it != leaving && !Is_Child(*other) && !other->Destroying && IsWindowVisible(*it) &&
            !Is_Within(*it, leaving)) {
            return *it;
        }
    }
    return nullptr;
}

// Takes activation and focus away from a window that is hidden, minimised or destroyed. Activation
// goes first and often takes the focus along; the second test deals with what is left, such as a
// hidden child's focus, which goes to its parent.
void Leave_Activation(HWND window)
{
    WindowTables& t = Tables();
    if (t.Active != nullptr && Is_Within(t.Active, window)) {
        Activate(Next_Active(window));
    }
    if (t.Focus != nullptr && Is_Within(t.Focus, window)) {
        const WindowRecord* record = Find_Window(window);
        Change_Focus(record != nullptr && Is_Child(*record) ? record->Parent : nullptr);
    }
}

// Moves, sizes and restacks a window as SetWindowPos asks (a place in its
// parent's client area, or on the screen): WM_WINDOWPOSCHANGING may change
// the request, WM_WINDOWPOSCHANGED reports what was done, and its default
// sends WM_MOVE and WM_SIZE for what changed.
void Position(HWND window, WINDOWPOS pos, bool repaint)
{
    pos.hwnd = window;
    if ((pos.flags & SWP_NOSENDCHANGING) == 0) {
        // The handler gets the address of this local copy, so what it writes to the place, size,
        // order or flags is used below.
        Send(window, WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
    }
    WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return;
    }
    const RECT old = record->Rect;
    RECT rect = old;
    if ((pos.flags & SWP_NOMOVE) == 0) {
        // The offset moves both edges and so keeps the size: a window from 10 to 60 moved to x =
        // 30 is shifted by 20 and spans 30 to 80.
        OffsetRect(&rect, pos.x - rect.left, pos.y - rect.top);
    }
    if ((pos.flags & SWP_NOSIZE) == 0) {
        // A negative size becomes zero, so the right edge is never left of the left one.
        rect.right = rect.left + std::max(0, pos.cx);
        rect.bottom = rect.top + std::max(0, pos.cy);
    }
    if ((pos.flags & SWP_NOZORDER) == 0) {
        // The style bit must be right before Link runs, because Link sorts the window into its
        // band by that bit. For a child both values mean no more than the top of its siblings.
        if (!Is_Child(*record) && pos.hwndInsertAfter == HWND_TOPMOST) {
            record->ExStyle |= WS_EX_TOPMOST;
        } else if (!Is_Child(*record) && pos.hwndInsertAfter == HWND_NOTOPMOST) {
            record->ExStyle &= ~WS_EX_TOPMOST;
        }
        Link(window, pos.hwndInsertAfter);
    }
    record->Rect = rect;
    const bool moved = old.left != rect.left || old.top != rect.top;
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    const bool sized = width != old.right - old.left || height != old.bottom - old.top;
    // A smaller window can leave part of its update rectangle outside. An update from 40 to 100 in
    // a client area now 50 wide is cut to 40 to 50; if nothing is left, the update is dropped and
    // the count goes down.
    if (sized && record->HasUpdate) {
        RECT clipped;
        const RECT area = Client_Area(*record);
        const bool left = IntersectRect(&clipped, &record->Update, &area);
        Set_Update(*record, left, clipped);
    }
    Desktop_Window_Changed(window);
    if (repaint) {
        InvalidateRect(window, nullptr, true);
    }
    // Reports the place and size really taken. The two flags tell the default handler which of
    // WM_MOVE and WM_SIZE to leave out.
    pos.x = rect.left;
    pos.y = rect.top;
    pos.cx = width;
    pos.cy = height;
    pos.flags |= (moved ? 0 : SWP_NOCLIENTMOVE) | (sized ? 0 : SWP_NOCLIENTSIZE);
    Send(window, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
}

// Sends WM_DESTROY to the window and its children, parents first, then
// WM_NCDESTROY children first, and forgets them.
void Destroy_Tree(HWND window)
{
    Send(window, WM_DESTROY);
    const WindowRecord* parent = Find_Window(window);
    // A copy, since the handlers may destroy children while the loop runs. Children already marked
    // as Destroying are left to the call that marked them.
    const std::vector<HWND> children = parent == nullptr ? std::vector<HWND>{} : parent->Children;
    for (HWND child : children) {
        WindowRecord* r = Find_Window(child);
        if (r != nullptr && !r->Destroying) {
            r->Destroying = true;
            Destroy_Tree(child);
        }
    }
    // By now the children destroyed above are out of the tables, while this window's record is
    // still there for its handler to use.
    Send(window, WM_NCDESTROY);

    WindowTables& t = Tables();
    WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return;
    }
    // Takes the window out of the update count before its record goes. Otherwise the count would
    // never return to zero.
    Set_Update(*record, false, RECT{});
    if (record->Class != nullptr) {
        // UnregisterClassA refuses a class while this count is above zero.
        --record->Class->Windows;
    }
    // These three are cleared without a message. DestroyWindow has already moved activation, focus
    // and capture away with messages; this catches what a handler set again since then.
    if (t.Active == window) {
        t.Active = nullptr;
    }
    if (t.Focus == window) {
        t.Focus = nullptr;
    }
    if (t.Capture == window) {
        t.Capture = nullptr;
    }
    Queue_Window_Destroyed(window);
    Unbind_Desktop_Window(window);
    t.Order.erase(std::remove(t.Order.begin(), t.Order.end(), window), t.Order.end());
    // Siblings uses the parent's record, so a child whose parent is already gone is not looked for
    // in any list.
    if (!Is_Child(*record) || Find_Window(record->Parent) != nullptr) {
        std::erase(Siblings(*record), window);
    }
    // Frees the record, so this has to be the last use of it.
    t.Windows.erase(window);
}

// A window long's slot in the extra bytes, or null when the bytes do not
// hold it.
uint8_t* Extra_Slot(WindowRecord& record, int32_t index, size_t size)
{
    // The sign is tested first, because a negative index would turn into a huge unsigned number.
    // With eight extra bytes, an eight-byte value fits at index 0 but not at index 1.
    if (index < 0 || size_t(index) + size > record.Extra.size()) {
        return nullptr;
    }
    return record.Extra.data() + index;
}

}  // namespace

namespace win32_layer {

// The pointer stays good while other windows come and go, because the map holds the records by
// pointer. It ends with the window itself, so it must not be kept across a send.
WindowRecord* Find_Window(HWND window)
{
    if (window == nullptr) {
        return nullptr;
    }
    auto& windows = Tables().Windows;
    const auto it = windows.find(window);
    return it == windows.end() ? nullptr : it->second.get();
}

const WindowClassRecord* Find_Window_Class(const char* name)
{
    return Find_Class(name);
}

const std::vector<HWND>& Window_Order()
{
    return Tables().Order;
}

// Climbs parent links only. An owned window is its own top-level window, and an unknown handle
// gives null.
HWND Top_Level(HWND window)
{
    const WindowRecord* record = Find_Window(window);
    while (record != nullptr && Is_Child(*record)) {
        window = record->Parent;
        record = Find_Window(window);
    }
    return record == nullptr ? nullptr : window;
}

// A window lies within itself. Owner links are not followed, so a dialog is not within the window
// that owns it.
bool Is_Within(HWND window, HWND ancestor)
{
    while (window != nullptr) {
        if (window == ancestor) {
            return true;
        }
        const WindowRecord* record = Find_Window(window);
        if (record == nullptr || !Is_Child(*record)) {
            return false;
        }
        window = record->Parent;
    }
    return false;
}

// Each rectangle is relative to the parent's client area, so the sum up to the top-level window is
// a screen position: a child at 10, 20 in a window at 100, 50 starts at 110, 70. An unknown handle
// gives 0, 0.
POINT Client_Origin(HWND window)
{
    POINT origin;
    for (const WindowRecord* record = Find_Window(window); record != nullptr;) {
        origin.x += record->Rect.left;
        origin.y += record->Rect.top;
        record = Is_Child(*record) ? Find_Window(record->Parent) : nullptr;
    }
    return origin;
}

uint32_t Class_Style(HWND window)
{
    const WindowRecord* record = Find_Window(window);
    return record == nullptr || record->Class == nullptr ? 0 : record->Class->Class.style;
}

const std::vector<HWND>& Top_Levels()
{
    return Tables().TopLevels;
}

// Null stands for the top-level list; an unknown handle gives null. The result points to the live
// list, so a caller that sends messages while walking it needs a copy.
const std::vector<HWND>* Children_Of(HWND window)
{
    if (window == nullptr) {
        return &Tables().TopLevels;
    }
    const WindowRecord* record = Find_Window(window);
    return record == nullptr ? nullptr : &record->Children;
}

bool Is_Child_Window(HWND window)
{
    const WindowRecord* record = Find_Window(window);
    return record != nullptr && Is_Child(*record);
}

bool Includes_Children(const WindowRecord& record, ChildPaint children)
{
    return children == ChildPaint::All || (children == ChildPaint::ByClipStyle && (record.Style & WS_CLIPCHILDREN) == 0);
}

bool Invalidate_Tree(HWND window, const RECT* rect, bool erase, ChildPaint children)
{
    WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return false;
    }
    const RECT area = Client_Area(*record);
    RECT added;
    // A rectangle wholly outside the client area changes nothing and still counts as success.
    if (!IntersectRect(&added, rect == nullptr ? &area : rect, &area)) {
        return true;
    }
    RECT update = added;
    if (record->HasUpdate) {
        // The update is one rectangle, the bounds of old and new: columns 0 to 10 and 90 to 100
        // become 0 to 100, so more may be painted than was asked for.
        UnionRect(&update, &record->Update, &added);
    }
    Set_Update(*record, true, update);
    // An erase asked for earlier is kept when a later call does not ask for one.
    record->Erase = record->Erase || erase;
    if (Includes_Children(*record, children)) {
        for (HWND child : std::vector<HWND>(record->Children)) {
            const WindowRecord* c = Find_Window(child);
            RECT part;
            if (c != nullptr && (c->Style & WS_VISIBLE) != 0 && IntersectRect(&part, &c->Rect, &added)) {
                // The child gets the part it covers, in its own coordinates. A child from 30 to 80
                // and an area from 20 to 50 meet from 30 to 50, which is 0 to 20 for the child.
                OffsetRect(&part, -c->Rect.left, -c->Rect.top);
                Invalidate_Tree(child, &part, erase, children);
            }
        }
    }
    return true;
}

bool Validate_Tree(HWND window, const RECT* rect, ChildPaint children)
{
    const WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return false;
    }
    ValidateRect(window, rect);
    if (Includes_Children(*record, children)) {
        for (HWND child : std::vector<HWND>(record->Children)) {
            const WindowRecord* c = Find_Window(child);
            RECT part;
            // Null means the whole client area and is handed down as null. Hidden children are
            // validated too, unlike in Invalidate_Tree, which passes them over.
            if (c != nullptr && rect == nullptr) {
                Validate_Tree(child, nullptr, children);
            } else if (c != nullptr && IntersectRect(&part, &c->Rect, rect)) {
                OffsetRect(&part, -c->Rect.left, -c->Rect.top);
                Validate_Tree(child, &part, children);
            }
        }
    }
    return true;
}

void Paint_Tree_Now(HWND window, ChildPaint children)
{
    // Sends WM_PAINT, and the procedure may destroy the window or its children. So the record is
    // read only afterwards, and for a child in the copied list that is gone by then the call does
    // nothing.
    UpdateWindow(window);
    const WindowRecord* record = Find_Window(window);
    if (record != nullptr && Includes_Children(*record, children)) {
        for (HWND child : std::vector<HWND>(record->Children)) {
            Paint_Tree_Now(child, children);
        }
    }
}

HWND Window_To_Paint(HWND filter)
{
    if (Tables().WithUpdate == 0) {
        return nullptr;
    }
    // Shown windows of the tree, each before its children.
    const auto search = [](const auto& self, HWND window) -> HWND {
        // Nothing is sent during the search, so every handle in the lists still has its record.
        const WindowRecord* record = Find_Window(window);
        // A hidden or locked window ends the search for its whole subtree, whatever updates its
        // children hold.
        if ((record->Style & WS_VISIBLE) == 0 || window == Tables().Locked) {
            return nullptr;
        }
        if (record->HasUpdate) {
            return window;
        }
        for (HWND child : record->Children) {
            if (const HWND found = self(self, child)) {
                return found;
            }
        }
        return nullptr;
    };
    if (filter != nullptr) {
        // The search looks only from the filter window downwards, so hidden ancestors and a
        // minimised top-level window are tested here.
        return IsWindowVisible(filter) && !IsIconic(Top_Level(filter)) ? search(search, filter) : nullptr;
    }
    for (HWND top : Tables().TopLevels) {
        if (IsIconic(top)) {
            continue;
        }
        if (const HWND found = search(search, top)) {
            return found;
        }
    }
    return nullptr;
}

int32_t Windows_With_Update()
{
    return Tables().WithUpdate;
}

void App_Focus_Gained(HWND window)
{
    WindowTables& t = Tables();
    // Must be cleared before Activate is called, which would otherwise only remember the window
    // again.
    t.FocusLost = false;
    HWND top = Top_Level(window);
    // The candidates in turn: the top-level window of the one given, the window remembered while
    // the focus was away, and the oldest shown top-level window.
    if (top == nullptr) {
        top = t.Active;
    }
    if (top == nullptr) {
        for (HWND w : t.Order) {
            if (!Is_Child(*Find_Window(w)) && IsWindowVisible(w)) {
                top = w;
                break;
            }
        }
    }
    // With nothing to activate, only the flag is set and no message is sent.
    if (top == nullptr) {
        if (!t.AppActive) {
            t.AppActive = true;
        }
        return;
    }
    Activate(top);
}

void App_Focus_Lost()
{
    WindowTables& t = Tables();
    // Set before anything is sent, so a handler that activates a window during the messages below
    // only has it remembered for the return of the focus.
    t.FocusLost = true;
    if (!t.AppActive) {
        return;
    }
    const HWND old = t.Active;
    const HWND focus = t.Focus;
    // Cleared before the messages, with the old handles kept in locals, so handlers that ask
    // already find no active window and no focus.
    t.Active = nullptr;
    t.Focus = nullptr;
    if (old != nullptr && Find_Window(old) != nullptr) {
        Send(old, WM_NCACTIVATE, 0);
        Send(old, WM_ACTIVATE, Activation_Word(old, WA_INACTIVE));
    }
    t.AppActive = false;
    Tell_Top_Levels(WM_ACTIVATEAPP, 0);
    if (focus != nullptr && Find_Window(focus) != nullptr) {
        Send(focus, WM_KILLFOCUS);
    }
}

void Window_Moved_By_User(HWND window, int32_t x, int32_t y)
{
    WindowRecord* record = Find_Window(window);
    if (record == nullptr || Is_Child(*record)) {
        return;
    }
    RECT rect{x, y, x + record->Rect.right - record->Rect.left, y + record->Rect.bottom - record->Rect.top};
    // The handler gets the address of the rectangle and may write another place into it.
    Send(window, WM_MOVING, 0, LPARAM(&rect));
    record = Find_Window(window);
    if (record != nullptr) {
        // The size stays the window's own: WM_MOVING only places it.
        Position(window, WINDOWPOS{window, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE},
                 false);
    }
}

void Reset_Windows()
{
    WindowTables& t = Tables();
    // Each window is taken out of the queue and off the desktop side while the list still names
    // it. No window gets a message. Handles is not cleared, so a window made later cannot get the
    // address of an earlier one.
    for (HWND w : t.Order) {
        Queue_Window_Destroyed(w);
        Unbind_Desktop_Window(w);
    }
    t.Windows.clear();
    t.Order.clear();
    t.TopLevels.clear();
    t.Classes.clear();
    t.Active = nullptr;
    t.Focus = nullptr;
    t.Capture = nullptr;
    t.AppActive = false;
    t.FocusLost = false;
    t.WithUpdate = 0;
    t.Locked = nullptr;
}

}  // namespace win32_layer

uint16_t RegisterClassA(const WNDCLASSA* window_class)
{
    // A class needs a name and a procedure, and the name must be new regardless of case. Zero
    // reports the failure.
    if (window_class == nullptr || window_class->lpszClassName == nullptr || window_class->lpszClassName[0] == 0 ||
        window_class->lpfnWndProc == nullptr || Find_Class(window_class->lpszClassName) != nullptr) {
        return 0;
    }
    WindowTables& t = Tables();
    auto record = std::make_unique<WindowClassRecord>();
    record->Name = window_class->lpszClassName;
    record->Class = *window_class;
    // The name now lives in the record's own string. The caller's pointers are not kept, since
    // they need not outlive the call.
    record->Class.lpszClassName = nullptr;
    record->Class.lpszMenuName = nullptr;
    // CreateWindowExA turns this into an unsigned size, where a negative number would become
    // enormous.
    record->Class.cbWndExtra = std::max(0, window_class->cbWndExtra);
    record->Atom = t.NextAtom++;
    t.Classes.push_back(std::move(record));
    return t.Classes.back()->Atom;
}

bool UnregisterClassA(const char* class_name, HINSTANCE /*instance*/)
{
    const WindowClassRecord* record = Find_Class(class_name);
    // Window records point to their class, so it cannot go while a window uses it.
    if (record == nullptr || record->Windows > 0) {
        return false;
    }
    auto& classes = Tables().Classes;
    classes.erase(std::find_if(classes.begin(), classes.end(), [&](const auto& c) { return c.get() == record; }));
    return true;
}

HWND CreateWindowExA(uint32_t ex_style, const char* class_name, const char* window_name, uint32_t style, int32_t x,
                     int32_t y, int32_t width, int32_t height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* param)
{
    Ensure_Standard_Classes();
    WindowClassRecord* window_class = Find_Class(class_name);
    // A parent that is given must exist, and a child cannot do without one.
    if (window_class == nullptr || (parent != nullptr && Find_Window(parent) == nullptr) ||
        ((style & WS_CHILD) != 0 && parent == nullptr)) {
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    // A default x also replaces y, and a default width also replaces height. A top-level window
    // then covers the screen, while a child gets no size.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : GetSystemMetrics(SM_CXSCREEN);
        height = child ? 0 : GetSystemMetrics(SM_CYSCREEN);
    }

    WindowTables& t = Tables();
    t.Handles.push_back(HWND__{t.Handles.size() + 1});
    const HWND handle = &t.Handles.back();
    auto record = std::make_unique<WindowRecord>();
    record->Handle = handle;
    record->Class = window_class;
    record->Title = window_name == nullptr ? "" : window_name;
    // Created hidden whatever the caller asked. ShowWindow sets the bit at the end, so showing and
    // activating happen after the creation messages.
    record->Style = style & ~WS_VISIBLE;
    record->ExStyle = ex_style;
    record->Procedure = window_class->Class.lpfnWndProc;
    record->Instance = instance;
    // For a child the menu argument carries its control number; the menu of a top-level window is
    // not kept in the record.
    record->Id = child ? LONG_PTR(menu) : 0;
    record->Parent = child ? parent : nullptr;
    // For a window that is not a child, the parent argument names its owner. Passing a button
    // inside a dialog makes the dialog the owner, because only top-level windows own others.
    record->Owner = child ? nullptr : Top_Level(parent);
    record->Rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    record->Extra.assign(size_t(window_class->Class.cbWndExtra), 0);
    record->Ime = Program_Ime_Context();
    ++window_class->Windows;
    // The record has to be in the table before Link, which looks it up by handle, and before the
    // first message, whose procedure will use the handle.
    t.Windows.emplace(handle, std::move(record));
    t.Order.push_back(handle);
    // A child goes below its siblings (a dialog's controls keep their
    // template's order), a top-level window on top.
    Link(handle, child ? HWND_BOTTOM : HWND_TOP);
    Queue_Window_Created(handle);

    CREATESTRUCTA create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = int32_t(style);
    create.lpszName = window_name;
    create.lpszClass = class_name;
    create.dwExStyle = ex_style;
    // A WM_NCCREATE answered with 0 or a WM_CREATE answered with -1 refuses the window. The lookup
    // between them keeps WM_CREATE from a window that the first handler destroyed; DestroyWindow
    // then merely returns false.
    if (Send(handle, WM_NCCREATE, 0, LPARAM(&create)) == 0 || Find_Window(handle) == nullptr ||
        Send(handle, WM_CREATE, 0, LPARAM(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    WindowRecord* created = Find_Window(handle);
    if (created == nullptr) {
        return nullptr;
    }
    // WM_MOVE reports a child's place within its parent and a top-level window's place on the
    // screen.
    const POINT origin = child ? POINT{x, y} : Client_Origin(handle);
    Send(handle, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(uint32_t(created->Rect.right - created->Rect.left), uint32_t(created->Rect.bottom - created->Rect.top)));
    Send(handle, WM_MOVE, 0, MAKELPARAM(uint32_t(origin.x), uint32_t(origin.y)));
    if ((style & WS_VISIBLE) != 0 && Find_Window(handle) != nullptr) {
        ShowWindow(handle, SW_SHOW);
    }
    // The procedure may have destroyed the window during any of the messages above, so a handle
    // goes out only if it still has a record.
    return Find_Window(handle) == nullptr ? nullptr : handle;
}

bool DestroyWindow(HWND window)
{
    WindowRecord* record = Find_Window(window);
    // The mark makes destruction run once: a handler that calls DestroyWindow again for the same
    // window gets false instead of starting over.
    if (record == nullptr || record->Destroying) {
        return false;
    }
    record->Destroying = true;
    // Owned windows go before their owner. They are collected first, because each destruction
    // removes entries from Order.
    std::vector<HWND> owned;
    for (HWND w : Tables().Order) {
        if (Find_Window(w)->Owner == window) {
            owned.push_back(w);
        }
    }
    for (HWND w : owned) {
        DestroyWindow(w);
    }
    record = Find_Window(window);
    if (record == nullptr) {
        return true;
    }
    // Hidden by the style bit alone, without WM_SHOWWINDOW.
    record->Style &= ~WS_VISIBLE;
    Desktop_Window_Changed(window);
    // Activation, focus and capture leave while the records still exist, so the window can still
    // receive WM_ACTIVATE, WM_KILLFOCUS and WM_CAPTURECHANGED before its WM_DESTROY.
    Leave_Activation(window);
    const HWND capture = Tables().Capture;
    if (capture != nullptr && Is_Within(capture, window)) {
        ReleaseCapture();
    }
    Destroy_Tree(window);
    return true;
}

bool IsWindow(HWND window)
{
    return Find_Window(window) != nullptr;
}

// The window and each of its parents must have WS_VISIBLE. An owner is not asked, and a minimised
// window still counts as visible.
bool IsWindowVisible(HWND window)
{
    for (const WindowRecord* record = Find_Window(window); record != nullptr;
         record = Is_Child(*record) ? Find_Window(record->Parent) : nullptr) {
        if ((record->Style & WS_VISIBLE) == 0) {
            return false;
        }
        if (!Is_Child(*record)) {
            return true;
        }
    }
    return false;
}

bool IsIconic(HWND window)
{
    const WindowRecord* record = Find_Window(window);
    return record != nullptr && (record->Style & WS_MINIMIZE) != 0;
}

HWND GetParent(HWND window)
{
    const WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return nullptr;
    }
    return Is_Child(*record) ? record->Parent : record->Owner;
}

LONG_PTR GetWindowLongPtrA(HWND window, int32_t index)
{
    WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return LONG_PTR(record->Procedure);
    case GWLP_HINSTANCE:
        return LONG_PTR(record->Instance);
    case GWLP_HWNDPARENT:
        return LONG_PTR(GetParent(window));
    case GWLP_ID:
        return record->Id;
    case GWL_STYLE:
        // Goes through a signed 32-bit value, so a style with its highest bit set comes back
        // negative.
        return LONG_PTR(int32_t(record->Style));
    case GWL_EXSTYLE:
        return LONG_PTR(int32_t(record->ExStyle));
    case GWLP_USERDATA:
        return record->UserData;
    default:
        break;
    }
    // Any other index is a byte offset into the extra bytes. It need not be aligned, hence the
    // memcpy; an offset outside them reads as 0.
    LONG_PTR value = 0;
    if (const uint8_t* slot = Extra_Slot(*record, index, sizeof(value))) {
        std::memcpy(&value, slot, sizeof(value));
    }
    return value;
}

LONG_PTR SetWindowLongPtrA(HWND window, int32_t index, LONG_PTR value)
{
    WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return 0;
    }
    const LONG_PTR old = GetWindowLongPtrA(window, index);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is not stored, since every later message to the window would call it.
        // The answer is then 0.
        if (value != 0) {
            record->Procedure = reinterpret_cast<WNDPROC>(value);
        }
        return value != 0 ? old : 0;
    case GWLP_HINSTANCE:
        record->Instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_ID:
        record->Id = value;
        return old;
    case GWL_STYLE:
        record->Style = uint32_t(value);
        return old;
    case GWL_EXSTYLE:
        record->ExStyle = uint32_t(value);
        return old;
    case GWLP_USERDATA:
        record->UserData = value;
        return old;
    default:
        break;
    }
    // GWLP_HWNDPARENT also gets here. It is negative, so it finds no slot: the answer is 0 and the
    // parent stays as it was.
    uint8_t* slot = Extra_Slot(*record, index, sizeof(value));
    if (slot == nullptr) {
        return 0;
    }
    std::memcpy(slot, &value, sizeof(value));
    return old;
}

int32_t GetWindowLongA(HWND window, int32_t index)
{
    WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return 0;
    }
    // Offsets are handled here because this function moves four bytes, while the pointer version
    // moves eight and would touch the neighbouring value or miss the last slot.
    if (index >= 0) {
        int32_t value = 0;
        if (const uint8_t* slot = Extra_Slot(*record, index, sizeof(value))) {
            std::memcpy(&value, slot, sizeof(value));
        }
        return value;
    }
    return int32_t(GetWindowLongPtrA(window, index));
}

int32_t SetWindowLongA(HWND window, int32_t index, int32_t value)
{
    WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return 0;
    }
    if (index >= 0) {
        uint8_t* slot = Extra_Slot(*record, index, sizeof(value));
        if (slot == nullptr) {
            return 0;
        }
        int32_t old = 0;
        std::memcpy(&old, slot, sizeof(old));
        std::memcpy(slot, &value, sizeof(value));
        return old;
    }
    // A 32-bit value cannot hold a procedure.
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT) {
        return 0;
    }
    return int32_t(SetWindowLongPtrA(window, index, LONG_PTR(value)));
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return procedure == nullptr ? 0 : procedure(window, message, wparam, lparam);
}

LRESULT DefWindowProcA(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_NCCREATE:
        // An answer of 0 would make CreateWindowExA give the window up.
        return 1;
    case WM_SYSKEYDOWN:
        if (wparam == WPARAM(VK_F4) && (HIWORD(uintptr_t(lparam)) & KF_ALTDOWN) != 0 &&
            (Class_Style(window) & CS_NOCLOSE) == 0) {
            // Alt+F4 is posted rather than sent, so the window closes from the queue, after this
            // key message has been dealt with. The way on is SC_CLOSE, WM_CLOSE and DestroyWindow,
            // and a procedure can stop it at each message.
            PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command: 0xF063 is still SC_CLOSE, 0xF060.
        switch (wparam & 0xFFF0) {
        case SC_CLOSE:
            Send(window, WM_CLOSE);
            break;
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT:
        // A procedure that does not paint must still get rid of the update, or Window_To_Paint
        // would return the same window again and again.
        ValidateRect(window, nullptr);
        return 0;
    case WM_ERASEBKGND: {
        // Nothing is drawn: the background counts as erased when the class
        // names a brush for it.
        const WindowRecord* record = Find_Window(window);
        return record != nullptr && record->Class != nullptr && record->Class->Class.hbrBackground != nullptr ? 1 : 0;
    }
    case WM_SETTEXT: {
        WindowRecord* record = Find_Window(window);
        if (record == nullptr) {
            return 0;
        }
        const char* text = reinterpret_cast<const char*>(lparam);
        record->Title = text == nullptr ? "" : text;
        Desktop_Window_Changed(window);
        return 1;
    }
    case WM_GETTEXT: {
        const WindowRecord* record = Find_Window(window);
        auto* text = reinterpret_cast<char*>(lparam);
        if (record == nullptr || text == nullptr || wparam == 0) {
            return 0;
        }
        // The wParam counts the terminator, so a title of five characters read with 4 gives three
        // characters and the zero. A wParam of 0 was turned away above, since subtracting 1 from
        // it would wrap around.
        const size_t length = std::min(record->Title.size(), size_t(wparam - 1));
        std::memcpy(text, record->Title.data(), length);
        text[length] = 0;
        return LRESULT(length);
    }
    case WM_GETTEXTLENGTH: {
        const WindowRecord* record = Find_Window(window);
        return record == nullptr ? 0 : LRESULT(record->Title.size());
    }
    case WM_NCHITTEST: {
        RECT rect;
        const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        return GetWindowRect(window, &rect) && PtInRect(&rect, point) ? HTCLIENT : HTNOWHERE;
    }
    case WM_SETCURSOR:
        // No cursor shapes: a parent may still claim the message.
        return Is_Child_Window(window) && Send(GetParent(window), WM_SETCURSOR, wparam, lparam) != 0 ? 1 : 0;
    case WM_MOUSEACTIVATE: {
        // The parent is asked first, and its default does the same, so the question climbs to the
        // top-level window. The first answer other than 0 on the way back down stands.
        const LRESULT parent = Is_Child_Window(window) ? Send(GetParent(window), WM_MOUSEACTIVATE, wparam, lparam) : 0;
        return parent != 0 ? parent : MA_ACTIVATE;
    }
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
        const WindowRecord* record = Find_Window(window);
        if (pos == nullptr || record == nullptr) {
            return 0;
        }
        // Copied, because the WM_MOVE handler may destroy the window and its record before WM_SIZE
        // is put together.
        const RECT rect = record->Rect;
        if ((pos->flags & SWP_NOCLIENTMOVE) == 0) {
            Send(window, WM_MOVE, 0, MAKELPARAM(uint32_t(rect.left), uint32_t(rect.top)));
        }
        if ((pos->flags & SWP_NOCLIENTSIZE) == 0 && Find_Window(window) != nullptr) {
            Send(window, WM_SIZE, IsIconic(window) ? SIZE_MINIMIZED : SIZE_RESTORED,
                 MAKELPARAM(uint32_t(rect.right - rect.left), uint32_t(rect.bottom - rect.top)));
        }
        return 0;
    }
    default:
        return 0;
    }
}

bool ShowWindow(HWND window, int32_t command)
{
    WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return false;
    }
    // The window's own bit, whether or not its parents are shown. This is also the return value,
    // whatever happens below.
    const bool was_visible = (record->Style & WS_VISIBLE) != 0;
    const bool top = !Is_Child(*record);
    if (command == SW_HIDE) {
        if (was_visible) {
            // Cleared before the messages, so handlers and the search for the next active window
            // see it hidden.
            record->Style &= ~WS_VISIBLE;
            Desktop_Window_Changed(window);
            Send(window, WM_SHOWWINDOW, 0);
            Leave_Activation(window);
        }
        return was_visible;
    }
    if (!was_visible) {
        record->Style |= WS_VISIBLE;
        Desktop_Window_Changed(window);
        Send(window, WM_SHOWWINDOW, 1);
    }
    record = Find_Window(window);
    if (record == nullptr) {
        return was_visible;
    }
    const bool minimise = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
    const bool restore = command == SW_SHOWNORMAL || command == SW_RESTORE || command == SW_SHOWDEFAULT ||
                         command == SW_SHOWMAXIMIZED || command == SW_SHOWNOACTIVATE;
    // WM_SIZE is sent only when the minimised state really changes. The rectangle is left alone,
    // so restoring reports the size the window had before.
    if (minimise && (record->Style & WS_MINIMIZE) == 0) {
        record->Style |= WS_MINIMIZE;
        Desktop_Window_Changed(window);
        Send(window, WM_SIZE, SIZE_MINIMIZED);
    } else if (restore && (record->Style & WS_MINIMIZE) != 0) {
        record->Style &= ~WS_MINIMIZE;
        Desktop_Window_Changed(window);
        Send(window, WM_SIZE, SIZE_RESTORED,
             MAKELPARAM(uint32_t(record->Rect.right - record->Rect.left),
                        uint32_t(record->Rect.bottom - record->Rect.top)));
    }
    // Children are shown without any activation.
    if (Find_Window(window) == nullptr || !top) {
        return was_visible;
    }
    // SW_MINIMIZE passes the activation on to another window. The three commands named below leave
    // it where it is, and the remaining ones, SW_SHOWMINIMIZED among them, activate this window.
    if (command == SW_MINIMIZE) {
        Leave_Activation(window);
    } else if (command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE) {
        Activate(window);
    }
    return was_visible;
}

bool MoveWindow(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint)
{
    if (Find_Window(window) == nullptr) {
        return false;
    }
    Position(window, WINDOWPOS{window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE}, repaint);
    return true;
}

bool SetWindowPos(HWND window, HWND insert_after, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags)
{
    if (Find_Window(window) == nullptr) {
        return false;
    }
    Position(window, WINDOWPOS{window, insert_after, x, y, width, height, flags}, false);
    if (Find_Window(window) == nullptr) {
        return true;
    }
    // Hiding wins when both flags are given. With neither flag and no SWP_NOACTIVATE, even a plain
    // move activates the top-level window of a visible window.
    if ((flags & SWP_HIDEWINDOW) != 0) {
        ShowWindow(window, SW_HIDE);
    } else if ((flags & SWP_SHOWWINDOW) != 0) {
        ShowWindow(window, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
    } else if ((flags & SWP_NOACTIVATE) == 0 && Find_Window(window) != nullptr && IsWindowVisible(window)) {
        Activate(Top_Level(window));
    }
    return true;
}

bool GetClientRect(HWND window, RECT* rect)
{
    const WindowRecord* record = Find_Window(window);
    if (record == nullptr || rect == nullptr) {
        return false;
    }
    *rect = Client_Area(*record);
    return true;
}

bool GetWindowRect(HWND window, RECT* rect)
{
    const WindowRecord* record = Find_Window(window);
    if (record == nullptr || rect == nullptr) {
        return false;
    }
    const POINT origin = Client_Origin(window);
    *rect = RECT{origin.x, origin.y, origin.x + record->Rect.right - record->Rect.left,
                 origin.y + record->Rect.bottom - record->Rect.top};
    return true;
}

bool ClientToScreen(HWND window, POINT* point)
{
    if (Find_Window(window) == nullptr || point == nullptr) {
        return false;
    }
    const POINT origin = Client_Origin(window);
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool ScreenToClient(HWND window, POINT* point)
{
    if (Find_Window(window) == nullptr || point == nullptr) {
        return false;
    }
    const POINT origin = Client_Origin(window);
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

bool AdjustWindowRectEx(RECT* rect, uint32_t /*style*/, bool /*menu*/, uint32_t /*ex_style*/)
{
    // Without a frame the window is as large as its client area, so the rectangle is already the
    // answer.
    return rect != nullptr;
}

bool AdjustWindowRect(RECT* rect, uint32_t style, bool menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

bool SetWindowTextA(HWND window, const char* text)
{
    if (Find_Window(window) == nullptr) {
        return false;
    }
    // Goes through the window's procedure, so a control can keep its text its own way. A null text
    // is sent as an empty one.
    return Send(window, WM_SETTEXT, 0, LPARAM(text == nullptr ? "" : text)) != 0;
}

int32_t GetWindowTextA(HWND window, char* text, int32_t size)
{
    if (text == nullptr || size <= 0) {
        return 0;
    }
    // The buffer holds an empty string from here on, even if the window is unknown or its
    // procedure writes nothing.
    text[0] = 0;
    if (Find_Window(window) == nullptr) {
        return 0;
    }
    const LRESULT copied = Send(window, WM_GETTEXT, WPARAM(size), LPARAM(text));
    // The procedure's answer is held to what the buffer can carry: with a size of 100, 500 becomes
    // 99 and -1 becomes 0.
    return int32_t(std::clamp<LRESULT>(copied, 0, size - 1));
}

int32_t GetWindowTextLengthA(HWND window)
{
    return Find_Window(window) == nullptr ? 0 : int32_t(Send(window, WM_GETTEXTLENGTH));
}

HWND FindWindowA(const char* class_name, const char* window_name)
{
    for (HWND w : Tables().Order) {
        const WindowRecord* record = Find_Window(w);
        // Only top-level windows are compared, the oldest first. A null name matches every window,
        // and titles are compared without regard to case, like class names.
        if (!Is_Child(*record) && (class_name == nullptr || Same_Name(record->Class->Name.c_str(), class_name)) &&
            (window_name == nullptr || Same_Name(record->Title.c_str(), window_name))) {
            return w;
        }
    }
    return nullptr;
}

HWND SetFocus(HWND window)
{
    WindowTables& t = Tables();
    const HWND old = t.Focus;
    if (window == nullptr) {
        Change_Focus(nullptr);
        return old;
    }
    if (Find_Window(window) == nullptr) {
        return nullptr;
    }
    const HWND top = Top_Level(window);
    // Only a window in the active top-level window can have the focus. Activate may give the focus
    // to the top-level window for a moment; Change_Focus below then moves it to the one asked for.
    if (top != t.Active || !t.AppActive) {
        Activate(top);
    }
    if (Find_Window(window) != nullptr) {
        Change_Focus(window);
    }
    return old;
}

HWND GetFocus()
{
    return Tables().Focus;
}

HWND SetActiveWindow(HWND window)
{
    const HWND old = Tables().Active;
    if (Find_Window(window) == nullptr) {
        return nullptr;
    }
    Activate(Top_Level(window));
    return old;
}

HWND GetActiveWindow()
{
    return Tables().Active;
}

bool SetForegroundWindow(HWND window)
{
    if (Find_Window(window) == nullptr) {
        return false;
    }
    Activate(Top_Level(window));
    return true;
}

HWND GetForegroundWindow()
{
    return Tables().AppActive ? Tables().Active : nullptr;
}

HWND SetCapture(HWND window)
{
    WindowTables& t = Tables();
    const HWND old = t.Capture;
    // A null or unknown window leaves the capture where it is; letting go is done by
    // ReleaseCapture.
    if (Find_Window(window) == nullptr || old == window) {
        return old;
    }
    t.Capture = window;
    Desktop_Capture(true);
    if (old != nullptr && Find_Window(old) != nullptr) {
        Send(old, WM_CAPTURECHANGED, 0, LPARAM(window));
    }
    return old;
}

bool ReleaseCapture()
{
    WindowTables& t = Tables();
    const HWND old = t.Capture;
    if (old == nullptr) {
        return true;
    }
    // Cleared before the message, so a handler that calls ReleaseCapture again returns at once and
    // does not send a second WM_CAPTURECHANGED.
    t.Capture = nullptr;
    Desktop_Capture(false);
    if (Find_Window(old) != nullptr) {
        Send(old, WM_CAPTURECHANGED, 0, 0);
    }
    return true;
}

HWND GetCapture()
{
    return Tables().Capture;
}

bool InvalidateRect(HWND window, const RECT* rect, bool erase)
{
    if (window == nullptr) {
        // A null window means all of them. The rectangle is then read in each window's own client
        // coordinates.
        for (HWND w : std::vector<HWND>(Tables().Order)) {
            InvalidateRect(w, rect, erase);
        }
        return true;
    }
    return Invalidate_Tree(window, rect, erase, ChildPaint::ByClipStyle);
}

bool ValidateRect(HWND window, const RECT* rect)
{
    WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return false;
    }
    if (!record->HasUpdate) {
        return true;
    }
    if (rect == nullptr) {
        Set_Update(*record, false, RECT{});
        return true;
    }
    // The update rectangle keeps whatever the validated one leaves of it
    // (its bounds, when that is not a rectangle).
    RECT left = record->Update;
    const RECT& cut = *rect;
    // Only a cut across the full width or height can leave a rectangle. From an update of 0, 0 to
    // 100, 100, validating 0, 0 to 100, 30 moves the top to 30. A cut at a corner, or a band
    // through the middle, leaves the update as it was.
    const bool spans_x = cut.left <= left.left && cut.right >= left.right;
    const bool spans_y = cut.top <= left.top && cut.bottom >= left.bottom;
    if (spans_x && spans_y) {
        Set_Update(*record, false, RECT{});
        return true;
    }
    if (spans_x && cut.top <= left.top && cut.bottom > left.top) {
        left.top = cut.bottom;
    } else if (spans_x && cut.bottom >= left.bottom && cut.top < left.bottom) {
        left.bottom = cut.top;
    } else if (spans_y && cut.left <= left.left && cut.right > left.left) {
        left.left = cut.right;
    } else if (spans_y && cut.right >= left.right && cut.left < left.right) {
        left.right = cut.left;
    }
    Set_Update(*record, true, left);
    return true;
}

namespace {

bool Is_Under_Lock(HWND window)
{
    // Climbs with GetParent, which goes on from a top-level window to its owner.
    for (HWND w = window; w != nullptr && Tables().Locked != nullptr; w = GetParent(w)) {
        if (w == Tables().Locked) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool UpdateWindow(HWND window)
{
    const WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return false;
    }
    // WM_PAINT is sent directly here, past the queue, and only when there is something to paint.
    // Under a lock the update stays and waits.
    if (record->HasUpdate && IsWindowVisible(window) && !Is_Under_Lock(window)) {
        Send(window, WM_PAINT);
    }
    return true;
}

bool LockWindowUpdate(HWND window)
{
    WindowTables& t = Tables();
    if (window == nullptr) {
        HWND unlocked = t.Locked;
        t.Locked = nullptr;
        // What changed under the lock shows now.
        if (unlocked != nullptr && IsWindow(unlocked)) {
            InvalidateRect(unlocked, nullptr, true);
        }
        return true;
    }
    // One lock at a time: a second one is refused until the first is lifted with null.
    if (t.Locked != nullptr || !IsWindow(window)) {
        return false;
    }
    t.Locked = window;
    return true;
}

bool GetUpdateRect(HWND window, RECT* rect, bool /*erase*/)
{
    const WindowRecord* record = Find_Window(window);
    const bool has = record != nullptr && record->HasUpdate;
    if (rect != nullptr) {
        *rect = has ? record->Update : RECT{};
    }
    return has;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    WindowRecord* record = Find_Window(window);
    if (record == nullptr || paint == nullptr) {
        return nullptr;
    }
    const HDC dc = GetDC(window);
    paint->hdc = dc;
    // The rectangle and the erase flag are read before ValidateRect, which clears both.
    paint->rcPaint = record->HasUpdate ? record->Update : RECT{};
    const bool erase = record->Erase;
    ValidateRect(window, nullptr);
    // Tells the painter that the background is still to be erased: true only if an erase was asked
    // for and the procedure answered 0 to it.
    paint->fErase = erase && Send(window, WM_ERASEBKGND, WPARAM(dc)) == 0;
    return dc;
}

bool EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (paint != nullptr && paint->hdc != nullptr) {
        ReleaseDC(window, paint->hdc);
    }
    return Find_Window(window) != nullptr;
}

bool SetRect(RECT* rect, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (rect == nullptr) {
        return false;
    }
    *rect = RECT{left, top, right, bottom};
    return true;
}

bool IsRectEmpty(const RECT* rect)
{
    // Inverted rectangles count as empty too, so a right edge at or left of the left edge is
    // enough.
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

bool PtInRect(const RECT* rect, POINT point)
{
    // The right and bottom edges are outside: 0 to 10 holds 9 but not 10, so two windows side by
    // side never share a point.
    return rect != nullptr && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

bool OffsetRect(RECT* rect, int32_t dx, int32_t dy)
{
    if (rect == nullptr) {
        return false;
    }
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return true;
}

bool IntersectRect(RECT* result, const RECT* a, const RECT* b)
{
    if (result == nullptr || a == nullptr || b == nullptr) {
        return false;
    }
    // Worked out in a local first, so the result may be the same object as one of the inputs.
    // Rectangles that only touch, such as 0 to 10 and 10 to 20, have no common area.
    const RECT meet{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                    std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&meet)) {
        *result = RECT{};
        return false;
    }
    *result = meet;
    return true;
}

bool UnionRect(RECT* result, const RECT* a, const RECT* b)
{
    if (result == nullptr || a == nullptr || b == nullptr) {
        return false;
    }
    // An empty rectangle adds nothing. Taking its bounds would stretch 50 to 60 joined with 0 to 0
    // into 0 to 60.
    if (IsRectEmpty(a) || IsRectEmpty(b)) {
        *result = IsRectEmpty(a) ? (IsRectEmpty(b) ? RECT{} : *b) : *a;
        return !IsRectEmpty(result);
    }
    *result = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                   std::max(a->bottom, b->bottom)};
    return true;
}
