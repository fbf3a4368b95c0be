/*
 * Stores a tree of items in a map from handle to node and answers the tree view messages from it.
 * Each node names its parent and lists its children in order, so inserting and deleting must
 * change both the map and the parent's list. Tree_View_Message unpacks each message and passes it
 * to a helper. Lines are not stored: Visible_Items walks the expanded nodes afresh whenever a
 * rectangle, hit test or scroll needs them, and Top_Line limits the stored first line to what
 * exists at that moment.
 */
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/win32/user/control_common.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/window.h"
#include "platform/win32/window_layer.h"

// "SysTreeView32": a tree of items (text, parameter, state, pictures) with
// their expanded state, the caret and the drop target. Item handles are
// never given twice by one tree. The visible items (those whose ancestors
// are all expanded), in order, make lines of one fixed height; each label
// starts one indent in per level.
namespace controls {
namespace {

// The pseudo item under which the top-level items hang.
constexpr uintptr_t Root = 0;
constexpr int32_t Item_Height = 16;
constexpr int32_t Indent = 19;

// One item, keyed in the map by its handle. The same type serves for the root, of which only the
// child list matters.
struct TreeNode {
    uintptr_t Parent = Root;
    std::vector<uintptr_t> Children;
    std::string Text;
    LPARAM Param = 0;
    uint32_t State = 0;
    int32_t Image = 0;
    int32_t SelectedImage = 0;
    // TVIF_CHILDREN's count: whether an item without children yet may have
    // some (it can then be expanded).
    int32_t ChildCount = 0;
};

struct TreeViewState : ControlState {
    // The root node exists from the start and is never erased, so looking up the parent of a
    // top-level item always succeeds.
    TreeViewState() { Nodes[Root]; }
    std::unordered_map<uintptr_t, TreeNode> Nodes;
    // Starts at 1 because 0 is the root, and only ever counts up, even when the tree is emptied. A
    // handle kept after its item was deleted therefore finds nothing rather than a newer item.
    uintptr_t NextHandle = 1;
    // Root stands for "none" here and in DropTarget; Handle_Of turns it into a null handle.
    uintptr_t Caret = Root;
    uintptr_t DropTarget = Root;
    // The line shown at the top, an index into the visible items.
    int32_t FirstVisible = 0;
    // The label edit, or null. The window may be destroyed without this field being cleared, so
    // its users check IsWindow as well.
    HWND Edit = nullptr;
};

HTREEITEM Handle_Of(uintptr_t key)
{
    return reinterpret_cast<HTREEITEM>(key);
}

// A real item (not the root), or null.
TreeNode* Find(TreeViewState& state, HTREEITEM item)
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(item);
    const auto found = state.Nodes.find(key);
    return key == Root || found == state.Nodes.end() ? nullptr : &found->second;
}

// Null and TVI_ROOT both mean the root. Other handles pass through unchecked, so callers look them
// up before indexing the map, where operator[] would add an empty node for an unknown key.
uintptr_t Key_Of(HTREEITEM item)
{
    return item == nullptr || item == TVI_ROOT ? Root : reinterpret_cast<uintptr_t>(item);
}

// Copies only the fields named in the mask, so one routine serves both a new item and a change to
// an existing one.
void Apply_Item(TreeNode& node, const TVITEMA& item)
{
    if ((item.mask & TVIF_TEXT) != 0) {
        // LPSTR_TEXTCALLBACK (-1) asks the parent for the text each time,
        // which nothing here does: the item keeps no text.
        const bool callback = reinterpret_cast<intptr_t>(item.pszText) == -1;
        node.Text = item.pszText == nullptr || callback ? "" : item.pszText;
    }
    if ((item.mask & TVIF_PARAM) != 0) {
        node.Param = item.lParam;
    }
    if ((item.mask & TVIF_STATE) != 0) {
        // Only the bits in stateMask change: state 0x22 with mask 0x30 and new bits 0x10 becomes
        // 0x02 | 0x10 = 0x12, which clears expanded, sets bold and keeps selected.
        node.State = (node.State & ~item.stateMask) | (item.state & item.stateMask);
    }
    if ((item.mask & TVIF_IMAGE) != 0) {
        node.Image = item.iImage;
    }
    if ((item.mask & TVIF_SELECTEDIMAGE) != 0) {
        node.SelectedImage = item.iSelectedImage;
    }
    if ((item.mask & TVIF_CHILDREN) != 0) {
        node.ChildCount = item.cChildren;
    }
}

HTREEITEM Insert(TreeViewState& state, const TVINSERTSTRUCTA& insert)
{
    const uintptr_t parent_key = Key_Of(insert.hParent);
    const auto parent = state.Nodes.find(parent_key);
    if (parent == state.Nodes.end()) {
        return nullptr;
    }
    // This reference outlives the insertion into the map below: an unordered_map may rehash, but
    // its elements do not move.
    std::vector<uintptr_t>& siblings = parent->second.Children;
    TreeNode node;
    node.Parent = parent_key;
    Apply_Item(node, insert.item);
    auto place = siblings.end();
    if (insert.hInsertAfter == TVI_FIRST) {
        place = siblings.begin();
    } else if (insert.hInsertAfter == TVI_SORT) {
        // Places the item before the first sibling whose text compares greater, so an equal text
        // goes after those already there: "b" put into "a", "b", "d" lands before "d". The result
        // is sorted only if the siblings already were.
        place = std::find_if(siblings.begin(), siblings.end(), [&](uintptr_t key) {
            return Compare_No_Case(node.Text, state.Nodes[key].Text) < 0;
        });
    } else if (insert.hInsertAfter != nullptr && insert.hInsertAfter != TVI_LAST) {
        const auto after = std::find(siblings.begin(), siblings.end(), Key_Of(insert.hInsertAfter));
        // An unknown predecessor, or one under another parent, makes the insertion fail before a
        // handle is used up or anything is changed.
        if (after == siblings.end()) {
            return nullptr;
        }
        place = after + 1;
    }
    const uintptr_t key = state.NextHandle++;
    siblings.insert(place, key);
    state.Nodes[key] = std::move(node);
    return Handle_Of(key);
}

// Erases the children before the node itself and resets the caret and drop target if they pointed
// into the subtree, so neither mark is left on a missing node. The parent's child list is not
// touched; Delete does that afterwards.
void Erase_Subtree(TreeViewState& state, uintptr_t key)
{
    for (uintptr_t child : state.Nodes[key].Children) {
        Erase_Subtree(state, child);
    }
    if (key == state.Caret) {
        state.Caret = Root;
    }
    if (key == state.DropTarget) {
        state.DropTarget = Root;
    }
    if (key != Root) {
        state.Nodes.erase(key);
    }
}

bool Delete(TreeViewState& state, HTREEITEM item)
{
    // A null item counts as the root here, as TVI_ROOT does, and deleting the root empties the
    // whole tree.
    const uintptr_t key = Key_Of(item);
    if (key != Root && Find(state, item) == nullptr) {
        return false;
    }
    // The parent has to be read before the erasure, which destroys the node that names it.
    const uintptr_t parent = key == Root ? Root : state.Nodes[key].Parent;
    Erase_Subtree(state, key);
    std::vector<uintptr_t>& siblings = state.Nodes[parent].Children;
    if (key == Root) {
        siblings.clear();
    } else {
        siblings.erase(std::find(siblings.begin(), siblings.end(), key));
    }
    return true;
}

// Expanding needs children, or the promise of some.
bool Expand(TreeViewState& state, uint32_t action, HTREEITEM item)
{
    TreeNode* node = Find(state, item);
    if (node == nullptr) {
        return false;
    }
    const bool expanded = (node->State & TVIS_EXPANDED) != 0;
    // TVE_TOGGLE (3) contains the bits of both TVE_COLLAPSE (1) and TVE_EXPAND (2), so it is
    // compared as a whole first. Toggling an expanded item gives false here and passes the
    // collapse test below, since the collapse bit is set.
    const bool expand = (action & TVE_TOGGLE) == TVE_TOGGLE ? !expanded : (action & TVE_EXPAND) != 0;
    if (!expand) {
        if (!expanded || (action & TVE_COLLAPSE) == 0) {
            return false;
        }
        // Descendants keep their own expanded bits, so expanding this item again shows the subtree
        // as it was. TVIS_EXPANDEDONCE also stays.
        node->State &= ~TVIS_EXPANDED;
        return true;
    }
    if (node->Children.empty() && node->ChildCount == 0) {
        return false;
    }
    node->State |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    return true;
}

uintptr_t Sibling(TreeViewState& state, uintptr_t key, int32_t step)
{
    const std::vector<uintptr_t>& siblings = state.Nodes[state.Nodes[key].Parent].Children;
    const auto at = std::find(siblings.begin(), siblings.end(), key);
    // The index is signed so that a step back from the first child gives -1 and is caught. Past
    // either end the result is Root, which becomes a null handle. The key must be that of a live
    // item.
    const ptrdiff_t index = (at - siblings.begin()) + step;
    return index < 0 || index >= ptrdiff_t(siblings.size()) ? Root : siblings[size_t(index)];
}

// Answers in two stages: the first switch holds the relations that work without a real item, the
// second those that need one. TVGN_FIRSTVISIBLE depends on the window's height and is answered in
// Tree_View_Message.
HTREEITEM Next_Item(TreeViewState& state, uint32_t relation, HTREEITEM item)
{
    switch (relation) {
    case TVGN_ROOT:
        return Handle_Of(state.Nodes[Root].Children.empty() ? Root : state.Nodes[Root].Children.front());
    case TVGN_CARET:
        return Handle_Of(state.Caret);
    case TVGN_DROPHILITE:
        return Handle_Of(state.DropTarget);
    case TVGN_CHILD: {
        // For children, null and TVI_ROOT ask for the first top-level item; any other handle must
        // be live.
        if (item != nullptr && item != TVI_ROOT && Find(state, item) == nullptr) {
            return nullptr;
        }
        const std::vector<uintptr_t>& children = state.Nodes[Key_Of(item)].Children;
        return Handle_Of(children.empty() ? Root : children.front());
    }
    default:
        break;
    }
    const TreeNode* node = Find(state, item);
    if (node == nullptr) {
        return nullptr;
    }
    switch (relation) {
    case TVGN_NEXT:
        return Handle_Of(Sibling(state, Key_Of(item), 1));
    case TVGN_PREVIOUS:
        return Handle_Of(Sibling(state, Key_Of(item), -1));
    case TVGN_PARENT:
        // A top-level item's parent is Root, so the answer is null.
        return Handle_Of(node->Parent);
    default:
        return nullptr;
    }
}

// Moves the caret or the drop target (null: none), keeping the items'
// state bits in step.
bool Select(TreeViewState& state, uint32_t which, HTREEITEM item)
{
    // Null clears the mark, while TVI_ROOT is refused because it is no real item.
    if (item != nullptr && Find(state, item) == nullptr) {
        return false;
    }
    uintptr_t* mark = which == TVGN_CARET ? &state.Caret : which == TVGN_DROPHILITE ? &state.DropTarget : nullptr;
    if (mark == nullptr) {
        return false;
    }
    const uint32_t bit = which == TVGN_CARET ? TVIS_SELECTED : TVIS_DROPHILITED;
    // Taking the bit off the old item before setting the new one also keeps it right when both are
    // the same item. The old node still exists, because Erase_Subtree resets marks on erased
    // items.
    if (*mark != Root) {
        state.Nodes[*mark].State &= ~bit;
    }
    *mark = Key_Of(item);
    if (*mark != Root) {
        state.Nodes[*mark].State |= bit;
    }
    return true;
}

bool Get_Item(TreeViewState& state, TVITEMA* item)
{
    const TreeNode* node = item == nullptr ? nullptr : Find(state, item->hItem);
    if (node == nullptr) {
        return false;
    }
    if ((item->mask & TVIF_TEXT) != 0 && item->pszText != nullptr && item->cchTextMax > 0) {
        // Leaves room for the closing zero: "Folder" into a buffer of 4 gives "Fol".
        const size_t count = std::min(node->Text.size(), size_t(item->cchTextMax - 1));
        std::memcpy(item->pszText, node->Text.data(), count);
        item->pszText[count] = 0;
    }
    if ((item->mask & TVIF_PARAM) != 0) {
        item->lParam = node->Param;
    }
    if ((item->mask & TVIF_STATE) != 0) {
        item->state = node->State & item->stateMask;
    }
    if ((item->mask & TVIF_IMAGE) != 0) {
        item->iImage = node->Image;
    }
    if ((item->mask & TVIF_SELECTEDIMAGE) != 0) {
        item->iSelectedImage = node->SelectedImage;
    }
    if ((item->mask & TVIF_CHILDREN) != 0) {
        // Real children outweigh the promised count, which is reported only while there are none.
        item->cChildren = node->Children.empty() ? node->ChildCount : int32_t(node->Children.size());
    }
    return true;
}

// Adds each child followed at once by its expanded subtree, which is the order of the lines on
// screen. The starting node is neither added nor tested, so top-level items are listed whatever
// the root's state.
void Add_Visible(const TreeViewState& state, uintptr_t key, std::vector<uintptr_t>& lines)
{
    for (uintptr_t child : state.Nodes.at(key).Children) {
        lines.push_back(child);
        if ((state.Nodes.at(child).State & TVIS_EXPANDED) != 0) {
            Add_Visible(state, child, lines);
        }
    }
}

std::vector<uintptr_t> Visible_Items(const TreeViewState& state)
{
    std::vector<uintptr_t> lines;
    Add_Visible(state, Root, lines);
    return lines;
}

// Counts the ancestors below the root: 0 for a top-level item, 1 for its children.
int32_t Depth(const TreeViewState& state, uintptr_t key)
{
    int32_t depth = 0;
    for (key = state.Nodes.at(key).Parent; key != Root; key = state.Nodes.at(key).Parent) {
        ++depth;
    }
    return depth;
}

int32_t Client_Height(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom;
}

// The first visible line, kept so that scrolling down stops once the last
// item shows.
int32_t Top_Line(HWND window, int32_t wanted, int32_t count)
{
    // Only whole lines count: a height of 100 holds 6, so 10 items allow a top line of at most 4.
    // A window lower than one line still counts as one.
    const int32_t page = std::max(1, Client_Height(window) / Item_Height);
    return std::clamp(wanted, 0, std::max(0, count - page));
}

// The item's line (or its label only), which may lie outside the client
// area; false for an item under a collapsed one.
bool Item_Rect(const TreeViewState& state, HWND window, uintptr_t key, bool label, RECT& rect)
{
    const std::vector<uintptr_t> lines = Visible_Items(state);
    const auto at = std::find(lines.begin(), lines.end(), key);
    if (at == lines.end()) {
        return false;
    }
    const int32_t row = int32_t(at - lines.begin()) - Top_Line(window, state.FirstVisible, int32_t(lines.size()));
    RECT client{};
    GetClientRect(window, &client);
    rect = RECT{label ? Depth(state, key) * Indent : 0, row * Item_Height, client.right, (row + 1) * Item_Height};
    return true;
}

// A whole line counts as on its item.
HTREEITEM Hit_Test(const TreeViewState& state, HWND window, TVHITTESTINFO& info)
{
    RECT client{};
    GetClientRect(window, &client);
    info.hItem = nullptr;
    // The vertical and horizontal flags can combine, for example above and to the left. Any of
    // them ends the test with no item.
    info.flags = info.pt.y < 0 ? TVHT_ABOVE : info.pt.y >= client.bottom ? TVHT_BELOW : 0;
    info.flags |= info.pt.x < 0 ? TVHT_TOLEFT : info.pt.x >= client.right ? TVHT_TORIGHT : 0;
    if (info.flags != 0) {
        return nullptr;
    }
    const std::vector<uintptr_t> lines = Visible_Items(state);
    const int32_t line =
        Top_Line(window, state.FirstVisible, int32_t(lines.size())) + info.pt.y / Item_Height;
    if (line >= int32_t(lines.size())) {
        info.flags = TVHT_NOWHERE;
        return nullptr;
    }
    info.flags = TVHT_ONITEM;
    info.hItem = Handle_Of(lines[size_t(line)]);
    return info.hItem;
}

bool Scroll_Line(TreeViewState& state, HWND window, int32_t step)
{
    const int32_t count = int32_t(Visible_Items(state).size());
    // Steps from the limited top line, not the stored one, which may be too large after items were
    // collapsed or deleted. Stored 9 with at most 4 allowed, one step up gives 3 at once.
    const int32_t top = Top_Line(window, state.FirstVisible, count);
    state.FirstVisible = Top_Line(window, top + step, count);
    return state.FirstVisible != top;
}

// The drag image is the item's label: one picture of its size.
HIMAGELIST Drag_Image(TreeViewState& state, HWND window, HTREEITEM item)
{
    if (Find(state, item) == nullptr) {
        return nullptr;
    }
    RECT client{};
    GetClientRect(window, &client);
    // The same width as the label in Item_Rect: a 200 pixel client at depth 2 gives 200 - 38 =
    // 162. Unlike there, an item under a collapsed one gets an image too.
    const int32_t width = std::max(1, client.right - Depth(state, Key_Of(item)) * Indent);
    return win32_layer::Make_Image_List(width, Item_Height, 1);
}

void End_Edit(TreeViewState& state)
{
    if (state.Edit != nullptr && IsWindow(state.Edit)) {
        DestroyWindow(state.Edit);
    }
    state.Edit = nullptr;
}

// An edit over the item's label holding its text. No notification goes to
// the parent, and ending the edit leaves the item's text as it is: the
// parent stores a new label itself.
HWND Edit_Label(TreeViewState& state, HWND window, HTREEITEM item)
{
    const TreeNode* node = Find(state, item);
    if (node == nullptr) {
        return nullptr;
    }
    // Ends any earlier edit first, so that the tree has at most one.
    End_Edit(state);
    RECT rect{};
    if (!Item_Rect(state, window, Key_Of(item), true, rect)) {
        // An item under a collapsed one has no line; its edit is still created, with no width, at
        // the top left.
        rect = RECT{0, 0, 0, Item_Height};
    }
    state.Edit = CreateWindowExA(0, "Edit", node->Text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                 rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, window, nullptr,
                                 nullptr, nullptr);
    if (state.Edit != nullptr) {
        // From 0 to -1 selects the whole text, so typing replaces the old label.
        SendMessageA(state.Edit, EM_SETSEL, 0, -1);
        SetFocus(state.Edit);
    }
    return state.Edit;
}

LRESULT Tree_View_Message(TreeViewState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (Text_And_Font(state, window, message, wparam, lparam, result)) {
        return result;
    }
    // Many messages carry the item in lparam. For the others this value is meaningless and goes
    // unused; it is never dereferenced, only looked up.
    const auto item = reinterpret_cast<HTREEITEM>(lparam);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case TVM_INSERTITEMA: {
        const auto* insert = reinterpret_cast<const TVINSERTSTRUCTA*>(lparam);
        const HTREEITEM added = insert == nullptr ? nullptr : Insert(state, *insert);
        if (added != nullptr) {
            InvalidateRect(window, nullptr, true);
        }
        return reinterpret_cast<LRESULT>(added);
    }
    case TVM_DELETEITEM:
        return Delete(state, item) ? 1 : 0;
    case TVM_EXPAND:
        return Expand(state, uint32_t(wparam), item) ? 1 : 0;
    case TVM_GETCOUNT:
        // The root node is not an item and is left out of the count.
        return LRESULT(state.Nodes.size() - 1);
    case TVM_GETNEXTITEM:
        if (wparam == TVGN_FIRSTVISIBLE) {
            const std::vector<uintptr_t> lines = Visible_Items(state);
            const int32_t top = Top_Line(window, state.FirstVisible, int32_t(lines.size()));
            // With no items the top line is 0, which would index an empty list.
            return reinterpret_cast<LRESULT>(lines.empty() ? nullptr : Handle_Of(lines[size_t(top)]));
        }
        return reinterpret_cast<LRESULT>(Next_Item(state, uint32_t(wparam), item));
    case TVM_SELECTITEM:
        return Select(state, uint32_t(wparam), item) ? 1 : 0;
    case TVM_GETITEMA:
        return Get_Item(state, reinterpret_cast<TVITEMA*>(lparam)) ? 1 : 0;
    case TVM_SETITEMA: {
        const auto* change = reinterpret_cast<const TVITEMA*>(lparam);
        TreeNode* node = change == nullptr ? nullptr : Find(state, change->hItem);
        if (node == nullptr) {
            return 0;
        }
        Apply_Item(*node, *change);
        return 1;
    }
    case TVM_GETITEMSTATE: {
        const TreeNode* node = Find(state, reinterpret_cast<HTREEITEM>(wparam));
        return node == nullptr ? 0 : LRESULT(node->State & uint32_t(lparam));
    }
    case TVM_CREATEDRAGIMAGE:
        return reinterpret_cast<LRESULT>(Drag_Image(state, window, item));
    case TVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lparam);
        if (rect == nullptr) {
            return 0;
        }
        // The item comes in the rectangle's first bytes.
        HTREEITEM asked = nullptr;
        // Read before Item_Rect writes its answer over the same bytes. If the item is unknown or
        // has no line, the rectangle stays as the caller filled it.
        std::memcpy(&asked, rect, sizeof(asked));
        return Find(state, asked) != nullptr && Item_Rect(state, window, Key_Of(asked), wparam != 0, *rect) ? 1 : 0;
    }
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lparam);
        return info == nullptr ? 0 : reinterpret_cast<LRESULT>(Hit_Test(state, window, *info));
    }
    case WM_VSCROLL: {
        const uint32_t code = LOWORD(wparam);
        // Other scroll codes change nothing, and a step that is already at the end causes no
        // repaint.
        if ((code == SB_LINEUP || code == SB_LINEDOWN) && Scroll_Line(state, window, code == SB_LINEUP ? -1 : 1)) {
            InvalidateRect(window, nullptr, true);
        }
        return 0;
    }
    case TVM_EDITLABELA:
        return reinterpret_cast<LRESULT>(Edit_Label(state, window, item));
    case TVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(state.Edit != nullptr && IsWindow(state.Edit) ? state.Edit : nullptr);
    case TVM_ENDEDITLABELNOW: {
        // Noted before End_Edit clears the field, since the answer tells whether an edit was open.
        // wparam is not looked at: the item's text stays the same either way.
        const bool editing = state.Edit != nullptr && IsWindow(state.Edit);
        End_Edit(state);
        return editing ? 1 : 0;
    }
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

void Register_Tree_View_Class()
{
    Register_Control_Class("SysTreeView32", Control_Procedure<TreeViewState, Tree_View_Message>, CS_DBLCLKS);
}

}  // namespace controls
