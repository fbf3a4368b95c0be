/*
 * Collects helpers for the game's windows: class and position queries, the system version, saved
 * window placement, cached fonts, and tree view dragging and label editing. Placement is saved and
 * restored by paired child walks that build the same keys, so a change to one walk needs the same
 * change in the other. A drag runs through TreeView_Drag: Begin fills it, Move updates its target,
 * Scroll reads it on timer ticks, and End clears it and reports the drop. Fonts pass from
 * Font_Create into FontCache, where later Font_Get calls find them.
 */
#include "ui/dialogs/window_helpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/ddraw_setup.h"
#include "io/text/ini.h"
#include "platform/win32/os_version.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog.h"
#include "platform/win32/user/window_tree.h"
#include "platform/win32/win32.h"

namespace {

constexpr const char* HELP_FILE = "ZOL.HLP";
constexpr int32_t LIST_COLUMNS = 10;
constexpr int32_t WIDEST_COLUMN = 1000;

struct CachedFont {
    char Face[128];
    int32_t Width;
    int32_t Height;
    uint32_t Style;
    HFONT Font;
};
std::vector<CachedFont> FontCache;

// The child walks of a save or a restore, with their section.
struct PlacementWalk {
    const char* Section;
    INIClass* Ini;
};

// Walks the root items and their siblings without descending to children. Numbering starts at 1
// and follows the current order, so a saved number means a position and not a particular item.
template <class Visit>
void For_Root_Items(HWND tree, Visit visit)
{
    LPARAM item = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    for (int32_t i = 1; item != 0; ++i) {
        visit(item, i);
        item = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, item);
    }
}

// Called for each descendant window. Returning true keeps the enumeration going, also past windows
// that are neither a tree nor a list view.
bool Save_Child(HWND child, LPARAM lparam)
{
    const auto& walk = *reinterpret_cast<const PlacementWalk*>(lparam);
    if (Window_Class_Is(child, "SysTreeView32")) {
        For_Root_Items(child, [&](LPARAM item, int32_t i) {
            const LRESULT state = SendMessageA(child, TVM_GETITEMSTATE, WPARAM(item), TVIS_EXPANDED);
            walk.Ini->Put_Bool(walk.Section, Format_Key("TV", i), (state & TVIS_EXPANDED) != 0);
        });
    } else if (Window_Class_Is(child, "SysListView32")) {
        for (int32_t column = 0; column < LIST_COLUMNS; ++column) {
            walk.Ini->Put_Int(walk.Section, Format_Key("LV", column),
                              int32_t(SendMessageA(child, LVM_GETCOLUMNWIDTH, WPARAM(column), 0)));
        }
    }
    return true;
}

bool Restore_Child(HWND child, LPARAM lparam)
{
    const auto& walk = *reinterpret_cast<const PlacementWalk*>(lparam);
    if (Window_Class_Is(child, "SysTreeView32")) {
        For_Root_Items(child, [&](LPARAM item, int32_t i) {
            // An item without a saved entry is collapsed, since the default is false.
            const bool expand = walk.Ini->Get_Bool(walk.Section, Format_Key("TV", i), false);
            SendMessageA(child, TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE, item);
        });
    } else if (Window_Class_Is(child, "SysListView32")) {
        for (int32_t column = 0; column < LIST_COLUMNS; ++column) {
            const int32_t current = int32_t(SendMessageA(child, LVM_GETCOLUMNWIDTH, WPARAM(column), 0));
            // The present width serves as the default, so a column without a saved entry keeps its
            // size.
            const int32_t width = walk.Ini->Get_Int(walk.Section, Format_Key("LV", column), current);
            if (width < WIDEST_COLUMN) {
                SendMessageA(child, LVM_SETCOLUMNWIDTH, WPARAM(column), width);
            }
        }
    }
    return true;
}

// The next tick of the auto-scroll timer, for a cursor this many pixels
// outside the tree.
uint32_t Scroll_Interval(int32_t distance)
{
    // The delay starts at 500 milliseconds and drops by 40 for each pixel: 5 pixels give 300, 12
    // give 20, and from 13 on the floor of 5 holds.
    return uint32_t(std::max(5, 500 - 40 * distance));
}

// The parent's answer for the current target; no target allows nothing.
bool Drop_Allowed(const TreeViewDragState& drag)
{
    return drag.Target != nullptr && SendMessageA(GetParent(drag.Tree), TREE_DRAG_QUERY_DROP, WPARAM(drag.Item),
                                                  LPARAM(drag.Target)) != 0;
}

// The image is placed relative to the tree's window rectangle.
POINT Image_Point(HWND tree, POINT screen)
{
    // For a tree whose window starts at (100, 50), the screen point (130, 90) becomes (30, 40).
    // The drag image calls count from the window's corner, borders included, and not from the
    // client area.
    RECT rect{};
    GetWindowRect(tree, &rect);
    return POINT{screen.x - rect.left, screen.y - rect.top};
}

}  // namespace

// State shared by the drag functions below. Dragging is the guard: while it is false, Move, Scroll
// and End return without touching the rest.
TreeViewDragState TreeView_Drag;

bool Window_Class_Is(HWND window, const char* name)
{
    // The zero fill leaves an empty string if the class name can't be read, which then matches no
    // real name. The comparison is case-sensitive.
    char class_name[64] = {};
    GetClassNameA(window, class_name, int32_t(sizeof(class_name)));
    return std::strcmp(class_name, name) == 0;
}

bool Window_Rect_In_Parent(HWND window, RECT* rect)
{
    if (!GetWindowRect(window, rect)) {
        return false;
    }
    // Client point (0, 0) of the main window, turned into screen coordinates, is the offset to
    // subtract. With that origin at (8, 31), a left edge at 108 becomes 100; the size is
    // unchanged.
    POINT origin{0, 0};
    ClientToScreen(MainWindow, &origin);
    rect->left -= origin.x;
    rect->right -= origin.x;
    rect->top -= origin.y;
    rect->bottom -= origin.y;
    return true;
}

int32_t Combo_Find_Item_Data(HWND box, int32_t first, intptr_t value)
{
    const int32_t count = int32_t(SendMessageA(box, CB_GETCOUNT, 0, 0));
    for (int32_t i = first; i < count; ++i) {
        if (intptr_t(SendMessageA(box, CB_GETITEMDATA, WPARAM(i), 0)) == value) {
            return i;
        }
    }
    return -1;
}

VersionInfo& Version_Info_Init(VersionInfo& info)
{
    // Clearing first means that a failed query leaves zero version numbers, an empty service pack
    // and both system flags false.
    info = VersionInfo{};
    OSVERSIONINFOA os;
    // The system reads this size to learn which structure it was given, so it must be set before
    // the call.
    os.dwOSVersionInfoSize = sizeof(os);
    if (!GetVersionExA(&os)) {
        return info;
    }
    info.Major = os.dwMajorVersion;
    info.Minor = os.dwMinorVersion;
    info.Build = os.dwBuildNumber;
    info.Is9x = os.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    info.IsNT = os.dwPlatformId == VER_PLATFORM_WIN32_NT;
    std::snprintf(info.ServicePack, sizeof(info.ServicePack), "%.127s", os.szCSDVersion);
    return info;
}

// The tests run from narrow to wide: 4.0 of the 9x line is 95, and 4.10 or later is 98. On the NT
// line, major versions from 5 up share one name and lower ones the other. The longest system name
// has 13 characters, so with 127 of service pack and the terminator the buffer suffices.
const char* Version_Name(const VersionInfo& info)
{
    static char name[160];
    const char* system = "";
    if (info.Is9x && info.Major == 4 && info.Minor == 0) {
        system = "Windows 95 ";
    } else if (info.Is9x && (info.Major > 4 || (info.Major == 4 && info.Minor >= 10))) {
        system = "Windows 98 ";
    } else if (info.IsNT) {
        system = info.Major >= 5 ? "Windows NT 5 " : "Windows NT 4 ";
    }
    std::snprintf(name, sizeof(name), "%s%s", system, info.ServicePack);
    return name;
}

void Context_Help_Popup(HWND window)
{
    WinHelpA(window, HELP_FILE, HELP_CONTEXTPOPUP, 0);
}

void Context_Help_Menu(HWND window)
{
    WinHelpA(window, HELP_FILE, HELP_CONTEXTMENU, uintptr_t(GetDlgCtrlID(window)));
}

// Prefix "TV" with 3 gives "TV3", and a null prefix with 7 gives "7". The next call overwrites the
// result, so a key must be used or copied before another is made.
const char* Format_Key(const char* prefix, int32_t number)
{
    static char key[64];
    if (prefix != nullptr) {
        std::snprintf(key, sizeof(key), "%s%d", prefix, number);
    } else {
        std::snprintf(key, sizeof(key), "%d", number);
    }
    return key;
}

void Window_Placement_Save(const char* section, HWND window, INIClass& ini)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    ini.Put_Int(section, "X", rect.left);
    ini.Put_Int(section, "Y", rect.top);
    PlacementWalk walk{section, &ini};
    // The walk can live on the stack because the enumeration finishes before the call returns.
    EnumChildWindows(window, Save_Child, LPARAM(&walk));
}

void Window_Placement_Restore(const char* section, HWND window, INIClass& ini)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    int32_t x = ini.Get_Int(section, "X", rect.left);
    int32_t y = ini.Get_Int(section, "Y", rect.top);
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    // Pulls the window back from the right edge of the primary screen: 300 wide at 900 on a
    // 1024-wide screen moves to 724. The bottom edge is treated alike.
    if (x + width > GetSystemMetrics(SM_CXSCREEN)) {
        x = GetSystemMetrics(SM_CXSCREEN) - width;
    }
    if (y + height > GetSystemMetrics(SM_CYSCREEN)) {
        y = GetSystemMetrics(SM_CYSCREEN) - height;
    }
    // The left and top limits come last so that they win for a window larger than the screen: 1100
    // wide on 1024 gives -76, then 0, which keeps its title bar corner in view.
    x = x < 0 ? 0 : x;
    y = y < 0 ? 0 : y;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PlacementWalk walk{section, &ini};
    EnumChildWindows(window, Restore_Child, LPARAM(&walk));
}

// A hit needs no device context. The cache keeps the handle it returns, so a caller that deletes
// the font would leave a dead handle for later calls with the same four values.
HFONT Font_Get(HDC dc, const char* face, int32_t width, int32_t height, uint32_t style)
{
    for (const CachedFont& cached : FontCache) {
        if (std::strcmp(cached.Face, face) == 0 && cached.Width == width && cached.Height == height &&
            cached.Style == style) {
            return cached.Font;
        }
    }
    if (dc == nullptr) {
        return nullptr;
    }
    CachedFont entry{};
    std::strncpy(entry.Face, face, sizeof(entry.Face) - 1);
    entry.Width = width;
    entry.Height = height;
    entry.Style = style;
    entry.Font = Font_Create(dc, face, width, height, style);
    // Capacity is raised by hand to 10, then 20, then 40 entries.
    if (FontCache.size() == FontCache.capacity()) {
        FontCache.reserve(std::max<size_t>(2 * FontCache.size(), 10));
    }
    FontCache.push_back(entry);
    return entry.Font;
}

HFONT Font_Create(HDC dc, const char* face, int32_t width, int32_t height, uint32_t style)
{
    // The window layer maps no units: logical and device units are one.
    LOGFONTA font;
    // A negative height asks for the height of the characters themselves; a positive one would
    // mean the whole cell, with its internal leading.
    font.lfHeight = -height;
    font.lfWeight = (style & FONT_BOLD) != 0 ? FW_BOLD : 0;
    font.lfItalic = (style & FONT_ITALIC) != 0;
    font.lfUnderline = (style & FONT_UNDERLINE) != 0;
    font.lfStrikeOut = (style & FONT_STRIKE_OUT) != 0;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    HFONT created = CreateFontIndirectA(&font);
    if (width == 0 || created == nullptr) {
        return created;
    }
    // The first font serves to measure the average character width. The previous font is selected
    // back before the deletion, because a font must not be deleted while a device context holds
    // it.
    HGDIOBJ previous = SelectObject(dc, created);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    DeleteObject(created);
    // Height 0 gives no ratio: the font keeps its own width.
    font.lfWidth = height == 0
                       ? 0
                       : int32_t(std::lround(double(std::abs(width)) * metrics.tmAveCharWidth / std::abs(height)));
    // The width was scaled by width over height: an average of 8 with width 12 and height 16 gives
    // 6, and equal width and height keep the natural average. The other attributes carry over from
    // the first font.
    return CreateFontIndirectA(&font);
}

void Font_Cache_Free()
{
    // Assigning a new vector also gives back the storage, which clear would keep.
    FontCache = std::vector<CachedFont>();
}

void Mouse_Redraw_Window(HWND window, bool show)
{
    // Without a mouse object nothing happens at all, not even the repaint.
    if (Mouse == nullptr) {
        return;
    }
    if (!show) {
        Mouse->Hide_Mouse();
        return;
    }
    Mouse->Show_Mouse();
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_ALLCHILDREN | RDW_ERASENOW | RDW_FRAME);
}

uint32_t Memory_Touch_Pages(const void* start, size_t length)
{
    // Volatile keeps the compiler from dropping the reads, which matter for touching the memory
    // more than for their sum. A length of 4097 reads offsets 0 and 4096; a length of 0 reads
    // nothing.
    const auto* bytes = static_cast<const volatile uint8_t*>(start);
    uint32_t sum = 0;
    for (size_t offset = 0; offset < length; offset += 4096) {
        sum += bytes[offset];
    }
    return sum;
}

// The shared state is written last, so each early return leaves no drag on. The point goes from
// the tree's client area to the screen and then to the tree's window corner, as the image calls
// need.
bool TreeView_Begin_Drag(HWND tree, HTREEITEM item, POINT point)
{
    if (TreeView_Drag.Dragging) {
        return false;
    }
    auto* images = reinterpret_cast<HIMAGELIST>(SendMessageA(tree, TVM_CREATEDRAGIMAGE, 0, LPARAM(item)));
    if (images == nullptr) {
        return false;
    }
    if (!ImageList_BeginDrag(images, 0, 0, 0)) {
        // The tree hands over ownership of the image list it creates, so it is destroyed here on
        // failure and in TreeView_End_Drag otherwise.
        ImageList_Destroy(images);
        return false;
    }
    ClientToScreen(tree, &point);
    const POINT at = Image_Point(tree, point);
    ImageList_DragEnter(tree, at.x, at.y);
    HWND parent = GetParent(tree);
    SetCapture(parent);
    // The first tick comes after 500 milliseconds; TreeView_Drag_Scroll shortens the delay once
    // the cursor is outside.
    SetTimer(parent, TREE_DRAG_TIMER, Scroll_Interval(0), nullptr);
    TreeView_Drag = TreeViewDragState{true, tree, images, item, nullptr};
    return true;
}

void TreeView_Drag_Move(POINT point)
{
    TreeViewDragState& drag = TreeView_Drag;
    if (!drag.Dragging) {
        return;
    }
    ClientToScreen(GetParent(drag.Tree), &point);
    const POINT at = Image_Point(drag.Tree, point);
    ImageList_DragMove(at.x, at.y);
    TVHITTESTINFO hit;
    hit.pt = point;
    // The hit test wants the tree's client coordinates, while the image was placed from its window
    // corner, so the screen point is converted twice. Off any item the result is null, which
    // clears the highlight.
    ScreenToClient(drag.Tree, &hit.pt);
    auto* target = reinterpret_cast<HTREEITEM>(SendMessageA(drag.Tree, TVM_HITTEST, 0, LPARAM(&hit)));
    if (target != drag.Target) {
        SendMessageA(drag.Tree, TVM_SELECTITEM, TVGN_DROPHILITE, LPARAM(target));
        drag.Target = target;
    }
    // The parent is asked on each move, even over an unchanged target, so its answer may vary
    // during the drag.
    SetCursor(LoadCursorA(nullptr, Drop_Allowed(drag) ? IDC_ARROW : IDC_NO));
}

void TreeView_Drag_Scroll()
{
    const TreeViewDragState& drag = TreeView_Drag;
    if (!drag.Dragging) {
        return;
    }
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(drag.Tree, &cursor);
    RECT client{};
    GetClientRect(drag.Tree, &client);
    int32_t distance = 0;
    uint32_t code = SB_LINEUP;
    if (cursor.y < 0) {
        distance = -cursor.y;
    } else if (cursor.y >= client.bottom) {
        // The bottom edge is exclusive, so the first row below the tree counts as distance 1: with
        // a bottom of 200, a cursor at 200 gives 460 milliseconds.
        distance = cursor.y - client.bottom + 1;
        code = SB_LINEDOWN;
    } else {
        // Inside the tree's height the timer is left running at its last interval, so scrolling
        // resumes when the cursor leaves again. The horizontal position plays no part.
        return;
    }
    SendMessageA(drag.Tree, WM_VSCROLL, code, 0);
    // Setting a timer with the same window and id replaces the running one, so just the interval
    // changes.
    SetTimer(GetParent(drag.Tree), TREE_DRAG_TIMER, Scroll_Interval(distance), nullptr);
}

bool TreeView_End_Drag()
{
    // Works on a copy and clears the shared state before any call that can send messages. If
    // releasing the capture or the drop message leads back here, no drag is found and the cleanup
    // isn't repeated. The copy still supplies the item and target for the last query.
    const TreeViewDragState drag = TreeView_Drag;
    if (!drag.Dragging) {
        return false;
    }
    TreeView_Drag = TreeViewDragState{};
    ImageList_DragLeave(drag.Tree);
    ImageList_EndDrag();
    ImageList_Destroy(drag.Images);
    HWND parent = GetParent(drag.Tree);
    ReleaseCapture();
    KillTimer(parent, TREE_DRAG_TIMER);
    SendMessageA(drag.Tree, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
    if (!Drop_Allowed(drag)) {
        return false;
    }
    SendMessageA(parent, TREE_DRAG_DROP, WPARAM(drag.Item), LPARAM(drag.Target));
    return true;
}

void TreeView_Item_Expanded(HWND tree, HTREEITEM item, int32_t open_image, int32_t closed_image)
{
    const LRESULT state = SendMessageA(tree, TVM_GETITEMSTATE, WPARAM(item), TVIS_EXPANDED);
    TVITEMA change;
    change.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    change.hItem = item;
    change.iImage = (state & TVIS_EXPANDED) != 0 ? open_image : closed_image;
    // The selected picture is set too; otherwise a selected item would go on showing its old
    // state.
    change.iSelectedImage = change.iImage;
    SendMessageA(tree, TVM_SETITEMA, 0, LPARAM(&change));
}

void TreeView_Begin_Label_Edit(HWND tree, int32_t limit)
{
    HWND edit = reinterpret_cast<HWND>(SendMessageA(tree, TVM_GETEDITCONTROL, 0, 0));
    if (edit != nullptr) {
        SendMessageA(edit, EM_LIMITTEXT, WPARAM(limit), 0);
    }
}

bool TreeView_End_Label_Edit(HWND tree, HTREEITEM item, const char* text, char* buffer, int32_t capacity)
{
    if (text == nullptr) {
        return false;
    }
    // The cast matters because isspace is undefined for negative values, which plain char can hold
    // for accented letters.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    // Stops at the terminator, which isn't a blank. Text made up of blanks therefore ends with
    // length 0 and gives the item an empty label.
    while (blank(*text)) {
        ++text;
    }
    size_t length = std::strlen(text);
    while (length > 0 && blank(text[length - 1])) {
        --length;
    }
    if (buffer != nullptr && capacity > 0) {
        // Shortening the shared length cuts the item's label along with the buffer: "  Red fox "
        // with capacity 4 gives "Red" in both. Without a usable buffer the item gets the whole
        // trimmed text.
        length = std::min(length, size_t(capacity - 1));
        std::memcpy(buffer, text, length);
        buffer[length] = 0;
    }
    // The item structure takes a writable, terminated string, so the cut text needs a copy of its
    // own; it must outlive the message below.
    std::string label(text, length);
    TVITEMA change;
    change.mask = TVIF_HANDLE | TVIF_TEXT;
    change.hItem = item;
    change.pszText = label.data();
    SendMessageA(tree, TVM_SETITEMA, 0, LPARAM(&change));
    return true;
}
