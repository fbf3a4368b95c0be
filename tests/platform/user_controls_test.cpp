/*
 * Drives the standard and common window controls through their messages and checks answers, kept
 * texts, widths, items and layout. Each test makes its controls with Make, sends messages with
 * SendMessageA and compares results, mostly from tables whose rows may depend on the rows before.
 * The tree view tests share Insert, Next and Item_Rect, which carry item handles through message
 * parameters. Two things outlive a single call and must be put back: the Destroy_On_Notify flag
 * and the image list drag, which has to be ended before another can begin.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "user_control_fixture.h"

namespace {

using namespace control_test;

using ControlsTest = ControlTest;

TEST_F(ControlsTest, EveryClassAnswersTheDialogManagersQuestion)
{
    // Code is the whole expected answer, compared with EXPECT_EQ, so an extra bit fails a row as
    // much as a missing one.
    struct Case {
        const char* Class;
        uint32_t Style;
        LRESULT Code;
    };
    const Case cases[] = {
        {"Button", BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"Button", BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {"Button", BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {"Button", BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {"Button", BS_AUTOCHECKBOX, DLGC_BUTTON},
        {"Button", BS_OWNERDRAW, DLGC_BUTTON},
        {"Button", BS_GROUPBOX, DLGC_STATIC},
        {"Static", SS_LEFT, DLGC_STATIC},
        {"Edit", 0, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS},
        {"Edit", ES_MULTILINE, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS},
        {"ListBox", 0, DLGC_WANTARROWS | DLGC_WANTCHARS},
        {"ComboBox", CBS_DROPDOWNLIST, DLGC_WANTARROWS | DLGC_WANTCHARS},
        {"ScrollBar", SBS_VERT, DLGC_WANTARROWS},
        {"msctls_trackbar32", 0, DLGC_WANTARROWS},
        {"msctls_progress32", 0, 0},
        {"msctls_hotkey32", 0, DLGC_WANTCHARS | DLGC_WANTARROWS},
        {"SysListView32", 0, DLGC_WANTARROWS | DLGC_WANTCHARS},
        {"SysTreeView32", 0, DLGC_WANTARROWS | DLGC_WANTCHARS},
    };
    int32_t id = 1;
    // The id is raised before use, so the 18 rows take the ids 2 to 19 and stay clear of the
    // button 99 made below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Class);
        const HWND control = Make(c.Class, c.Style, ++id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(SendMessageA(control, WM_GETDLGCODE, 0, 0), c.Code);
    }
    // A button made the default one by style changes its answer.
    const HWND button = Make("Button", BS_PUSHBUTTON, 99);
    // The last parameter asks for a redraw. The control has to work out its answer from the style
    // it has now, not from the one it was created with.
    SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);

    // Registering again changes nothing.
    Register_Standard_Controls();
    // The button was made before the second registration, so this shows that a window already
    // alive keeps its behaviour.
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(ControlsTest, NarrowTextsKeepEveryLatin1Byte)
{
    // The text ends up 129 characters long: the letter x and the 128 bytes from 0x80 to 0xFF. Read
    // as UTF-8 this would not be valid text, so the size checks below also catch a wrong decoding.
    std::string text = "x";
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        text.push_back(char(byte));
    }
    const char* classes[] = {"Button", "Static", "Edit", "ListBox", "ScrollBar", "msctls_trackbar32",
                             "msctls_progress32", "msctls_hotkey32", "SysListView32", "SysTreeView32"};
    int32_t id = 1;
    for (const char* name : classes) {
        SCOPED_TRACE(name);
        // The creation text takes another path than SetWindowTextA and is checked first. Both
        // bytes come from 0x80 to 0x9F, the range where Latin-1 and Windows-1252 disagree.
        const HWND control = Make(name, 0, ++id, "\x80\x9F");
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(Text_Of(control), "\x80\x9F");
        EXPECT_TRUE(SetWindowTextA(control, text.c_str()));
        EXPECT_EQ(Text_Of(control), text);
        EXPECT_EQ(GetWindowTextLengthA(control), int32_t(text.size()));
        // Cut to the buffer given.
        char small[4] = {};
        // Four bytes hold three characters and the terminator, and the returned length leaves the
        // terminator out. The kept part is x, 0x80, 0x81.
        EXPECT_EQ(GetWindowTextA(control, small, 4), 3);
        EXPECT_EQ(std::string(small), text.substr(0, 3));
    }

    // The items of lists and combo boxes, and a combo box's field.
    const HWND list = Make("ListBox", 0, 50);
    const HWND combo = Make("ComboBox", CBS_DROPDOWN, 51, "", {10, 20, 110, 120});
    for (HWND box : {list, combo}) {
        // List boxes and combo boxes have separate message numbers for the same operations, so the
        // loop picks the message by the kind of box.
        const bool is_list = box == list;
        SendMessageA(box, is_list ? LB_ADDSTRING : CB_ADDSTRING, 0, LPARAM(text.c_str()));
        EXPECT_EQ(SendMessageA(box, is_list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, 0, 0), LRESULT(text.size()));
        // One byte more than the length makes room for the terminator. The question marks make a
        // missing terminator visible, since c_str() would then run on into the filler and the
        // comparison would fail.
        std::string back(text.size() + 1, '?');
        SendMessageA(box, is_list ? LB_GETTEXT : CB_GETLBTEXT, 0, LPARAM(back.data()));
        EXPECT_EQ(back.c_str(), text);
    }
    // Selecting an item of a CBS_DROPDOWN box copies its text into the field, and the window text
    // of the combo box is the text of that field.
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(Text_Of(combo), text);
}

// The control's handler is still running when its window is destroyed under it. It must therefore
// return after the notification without using the window's state again, and these rows reach the
// different places from which controls notify.
TEST_F(ControlsTest, ParentMayDestroyAControlWhileHearingFromIt)
{
    // Message, W and L are sent as they stand and are chosen so that the control tells its parent
    // something. A row whose message causes no notification would leave the control alive and
    // fail.
    struct Case {
        const char* Class;
        uint32_t Style;
        uint32_t Message;
        WPARAM W;
        LPARAM L;
    };
    const Case cases[] = {
        {"Button", BS_AUTORADIOBUTTON | BS_NOTIFY, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2)},
        {"Button", BS_AUTOCHECKBOX, BM_CLICK, 0, 0},
        {"Button", BS_OWNERDRAW, BM_SETSTATE, 1, 0},
        {"Static", SS_NOTIFY, WM_LBUTTONDOWN, 0, 0},
        {"Edit", 0, WM_CHAR, 'a', 0},
        {"Edit", 0, WM_SETFOCUS, 0, 0},
        {"ListBox", LBS_NOTIFY, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2)},
        {"ListBox", LBS_NOTIFY, WM_KEYDOWN, VK_DOWN, 0},
        {"ComboBox", CBS_DROPDOWNLIST, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2)},
        {"ComboBox", CBS_DROPDOWNLIST, CB_SHOWDROPDOWN, 1, 0},
        {"ComboBox", CBS_DROPDOWN, WM_SETTEXT, 0, LPARAM("typed")},  // told through its edit
        {"ScrollBar", SBS_VERT, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2)},
        {"msctls_trackbar32", 0, WM_KEYDOWN, VK_RIGHT, 0},
        {"msctls_hotkey32", 0, WM_KEYDOWN, VK_F5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Class);
        // The id 8 can serve for all rows because each control is gone by the end of its row. The
        // window is 100 by 100 pixels, so the clicks at (2, 2) land inside it.
        const HWND control = Make(c.Class, c.Style, 8, "", {10, 20, 110, 120});
        ASSERT_NE(control, nullptr);
        const std::string name = c.Class;
        // The items go in before the flag is set, so that a click or VK_DOWN finds something to
        // select and filling the box cannot destroy it.
        for (const char* item : {"one", "two"}) {
            if (name == "ListBox" || name == "ComboBox") {
                SendMessageA(control, name == "ListBox" ? LB_ADDSTRING : CB_ADDSTRING, 0, LPARAM(item));
            }
        }
        // The flag is up for this one message. Left on, it could destroy the next row's control
        // while that is still being made or filled.
        Destroy_On_Notify() = true;
        SendMessageA(control, c.Message, c.W, c.L);
        Destroy_On_Notify() = false;
        EXPECT_FALSE(IsWindow(control));
    }
}

TEST_F(ControlsTest, FontsAreKeptAsGiven)
{
    const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    for (const char* name : {"Button", "Edit", "ComboBox", "SysTreeView32"}) {
        SCOPED_TRACE(name);
        const HWND control = Make(name, 0, 3);
        // Zero is the answer of a control that was never given a font. Afterwards the very handle
        // passed in must come back, not that of a copy.
        EXPECT_EQ(SendMessageA(control, WM_GETFONT, 0, 0), 0);
        SendMessageA(control, WM_SETFONT, WPARAM(font), 0);
        EXPECT_EQ(SendMessageA(control, WM_GETFONT, 0, 0), LRESULT(font));
    }
}

TEST_F(ControlsTest, ListViewKeepsColumnWidths)
{
    const HWND view = Make("SysListView32", 0, 4, "", {10, 20, 300, 200});
    LVCOLUMNA column;
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    // Index 10 lies past the end, so the column is appended and the answer is the index it really
    // got: 0 for the first, 1 for the second.
    for (int32_t width : {80, 120}) {
        column.cx = width;
        EXPECT_EQ(SendMessageA(view, LVM_INSERTCOLUMNA, 10, LPARAM(&column)), width == 80 ? 0 : 1);
    }
    // Without LVCF_WIDTH the 120 still standing in cx must be ignored, and the column gets width
    // 0. Inserted at 0, it moves the others up, giving 0, 80, 120.
    column.mask = LVCF_TEXT;
    EXPECT_EQ(SendMessageA(view, LVM_INSERTCOLUMNA, 0, LPARAM(&column)), 0);

    // The rows run in order on one view. Column 2 goes from 120 to 45, then deleting column 0
    // leaves 80 and 45, so the last row's column 2 no longer exists and its deletion answers 0.
    struct Case {
        uint32_t Message;
        WPARAM Column;
        int32_t Width;
        LRESULT Result;
    };
    const Case cases[] = {
        {LVM_GETCOLUMNWIDTH, 0, 0, 0},
        {LVM_GETCOLUMNWIDTH, 1, 0, 80},
        {LVM_GETCOLUMNWIDTH, 2, 0, 120},
        {LVM_GETCOLUMNWIDTH, 3, 0, 0},
        {LVM_SETCOLUMNWIDTH, 2, 45, 1},
        {LVM_GETCOLUMNWIDTH, 2, 0, 45},
        {LVM_SETCOLUMNWIDTH, 9, 45, 0},
        {LVM_SETCOLUMNWIDTH, 1, -1, 0},  // the automatic widths measure texts
        {LVM_DELETECOLUMN, 0, 0, 1},
        {LVM_GETCOLUMNWIDTH, 0, 0, 80},
        {LVM_DELETECOLUMN, 2, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // The width travels in the low word of lParam, so -1 arrives as 0xFFFF and has to be read
        // as a signed 16-bit number. The rows that read or delete pass 0 there.
        EXPECT_EQ(SendMessageA(view, c.Message, c.Column, MAKELPARAM(uint32_t(c.Width), 0)), c.Result);
    }
}

// Makes one item and returns its handle, or null when the tree refuses. The item's lParam is the
// first character of its text, which lets a test recognise it later. A children value of 1
// promises children that need not exist yet.
HTREEITEM Insert(HWND tree, HTREEITEM parent, const char* text, HTREEITEM after = TVI_LAST, int32_t children = 0)
{
    TVINSERTSTRUCTA insert;
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    // The structure also serves for reading texts back, so its pointer is not const, and the cast
    // only satisfies that type.
    insert.item.pszText = const_cast<char*>(text);
    insert.item.lParam = LPARAM(text[0]);
    insert.item.cChildren = children;
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&insert)));
}

// Asks for the item standing in the given relation to another one. Null means there is none, which
// is how the walk over siblings ends. For the root, caret, drop target and first visible item the
// callers pass null as the item.
HTREEITEM Next(HWND tree, uint32_t relation, HTREEITEM item)
{
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, LPARAM(item)));
}

TEST_F(ControlsTest, TreeViewKeepsItemsAndTheirExpandedState)
{
    const HWND tree = Make("SysTreeView32", 0, 5, "", {10, 20, 300, 200});
    const HTREEITEM b = Insert(tree, TVI_ROOT, "beta");
    // A null parent means the top level, just as TVI_ROOT does. With TVI_FIRST the order becomes
    // alpha, beta; delta is sorted in behind them, and gamma then goes directly after beta.
    const HTREEITEM a = Insert(tree, nullptr, "alpha", TVI_FIRST);
    const HTREEITEM d = Insert(tree, TVI_ROOT, "delta", TVI_SORT, 1);
    const HTREEITEM c = Insert(tree, TVI_ROOT, "gamma", b);
    const HTREEITEM a1 = Insert(tree, a, "a-one");
    const HTREEITEM a2 = Insert(tree, a, "a-two");
    EXPECT_EQ(Insert(tree, a, "lost", b), nullptr);  // b is no child of a
    // The count covers all levels, four top items and two children. The refused insertion must not
    // have left an item behind.
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 6);

    // Delta was sorted in before anything greater; gamma came in after beta.
    std::vector<HTREEITEM> top;
    for (HTREEITEM item = Next(tree, TVGN_ROOT, nullptr); item != nullptr; item = Next(tree, TVGN_NEXT, item)) {
        top.push_back(item);
    }
    EXPECT_EQ(top, (std::vector<HTREEITEM>{a, b, c, d}));
    EXPECT_EQ(Next(tree, TVGN_CHILD, a), a1);
    EXPECT_EQ(Next(tree, TVGN_PREVIOUS, a2), a1);
    EXPECT_EQ(Next(tree, TVGN_PARENT, a2), a);
    EXPECT_EQ(Next(tree, TVGN_PARENT, a), nullptr);

    // Result is nonzero when the action changed the state, and Expanded is the state after it. The
    // rows for a build on each other: expand, toggle back to collapsed, then a collapse with
    // nothing left to do.
    struct Case {
        HTREEITEM Item;
        uint32_t Action;
        LRESULT Result;
        bool Expanded;
    };
    const Case cases[] = {
        {a, TVE_EXPAND, 1, true},
        {a, TVE_TOGGLE, 1, false},
        {a, TVE_COLLAPSE, 0, false},   // already collapsed
        {b, TVE_EXPAND, 0, false},     // nothing to show
        {d, TVE_EXPAND, 1, true},      // children promised
        {a1, TVE_TOGGLE, 0, false},
    };
    for (const Case& e : cases) {
        SCOPED_TRACE(e.Action);
        EXPECT_EQ(SendMessageA(tree, TVM_EXPAND, e.Action, LPARAM(e.Item)), e.Result);
        EXPECT_EQ(SendMessageA(tree, TVM_GETITEMSTATE, WPARAM(e.Item), TVIS_EXPANDED) != 0, e.Expanded);
    }
    EXPECT_NE(SendMessageA(tree, TVM_GETITEMSTATE, WPARAM(d), TVIS_EXPANDEDONCE), 0);

    // Four bytes take "alp" and the terminator, so the text is cut rather than written past the
    // buffer.
    char text[4] = {};
    TVITEMA item;
    item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    item.hItem = a;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    EXPECT_EQ(SendMessageA(tree, TVM_GETITEMA, 0, LPARAM(&item)), 1);
    EXPECT_STREQ(text, "alp");
    EXPECT_EQ(item.lParam, LPARAM('a'));
    // The item was inserted with 0 here; the 2 comes from the two items added below it since.
    EXPECT_EQ(item.cChildren, 2);

    // The caret and the drop target mark their items; deleting a subtree
    // takes them along, and no handle comes back.
    EXPECT_EQ(SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(a2)), 1);
    EXPECT_EQ(SendMessageA(tree, TVM_SELECTITEM, TVGN_DROPHILITE, LPARAM(c)), 1);
    EXPECT_NE(SendMessageA(tree, TVM_GETITEMSTATE, WPARAM(a2), TVIS_SELECTED), 0);
    // Three of the six items go: a, a1 and a2. The caret stood on a2 and is cleared with it, while
    // the drop target on c survives.
    EXPECT_EQ(SendMessageA(tree, TVM_DELETEITEM, 0, LPARAM(a)), 1);
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(Next(tree, TVGN_CARET, nullptr), nullptr);
    EXPECT_EQ(Next(tree, TVGN_DROPHILITE, nullptr), c);
    // A handle of a deleted item has to be recognised as such and answered with 0, not followed.
    EXPECT_EQ(SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(a)), 0);
    const HTREEITEM e = Insert(tree, TVI_ROOT, "epsilon");
    // The comparison includes the deleted items, so a handle kept too long can never name a newer
    // item.
    for (HTREEITEM old : {a, a1, a2, b, c, d}) {
        EXPECT_NE(e, old);
    }
    EXPECT_EQ(SendMessageA(tree, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT)), 1);
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Next(tree, TVGN_DROPHILITE, nullptr), nullptr);
}


// TVM_GETITEMRECT reads the item handle from the first bytes of the RECT it then fills, hence the
// memcpy before sending. After an answer of 0 the returned rectangle means nothing, so a caller
// that may meet one has to pass result and look at it first.
RECT Item_Rect(HWND tree, HTREEITEM item, bool label, LRESULT* result = nullptr)
{
    RECT rect{};
    std::memcpy(&rect, &item, sizeof(item));
    const LRESULT answer = SendMessageA(tree, TVM_GETITEMRECT, label ? 1 : 0, LPARAM(&rect));
    if (result != nullptr) {
        *result = answer;
    }
    return rect;
}

TEST_F(ControlsTest, TreeViewLaysOutItsVisibleItemsInLines)
{
    // Three lines of 16 pixels show.
    const HWND tree = Make("SysTreeView32", 0, 5, "", {10, 20, 310, 68});
    const HTREEITEM a = Insert(tree, TVI_ROOT, "alpha");
    const HTREEITEM a1 = Insert(tree, a, "a-one");
    const HTREEITEM a2 = Insert(tree, a, "a-two");
    const HTREEITEM b = Insert(tree, TVI_ROOT, "beta");
    const HTREEITEM c = Insert(tree, TVI_ROOT, "gamma");
    const HTREEITEM hidden = Insert(tree, b, "hidden");
    // With a expanded and b left collapsed there are five lines: a, a1, a2, b, c. Three fit, so
    // the top line can move down by two at most.
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(a));

    // The message answers twice, by its result and in hItem, and both must agree. The flags are
    // handed out separately because a miss is told apart by them alone.
    auto hit = [&](int32_t x, int32_t y, uint32_t& flags) {
        TVHITTESTINFO info;
        info.pt = POINT{x, y};
        const auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_HITTEST, 0, LPARAM(&info)));
        EXPECT_EQ(item, info.hItem);
        flags = info.flags;
        return item;
    };
    struct Hit {
        int32_t Scroll;  // lines scrolled down before (negative: up)
        int32_t X, Y;
        HTREEITEM Item;
        uint32_t Flags;
    };
    const Hit hits[] = {
        {0, 5, 0, a, TVHT_ONITEM},
        {0, 299, 31, a1, TVHT_ONITEM},
        {0, 0, 47, a2, TVHT_ONITEM},
        {0, 5, -1, nullptr, TVHT_ABOVE},
        {0, 5, 48, nullptr, TVHT_BELOW},
        {0, -3, 60, nullptr, TVHT_BELOW | TVHT_TOLEFT},
        {0, 300, 5, nullptr, TVHT_TORIGHT},
        {1, 5, 0, a1, TVHT_ONITEM},
        // Scrolling stops once the last line shows.
        {5, 5, 0, a2, TVHT_ONITEM},
        {0, 5, 32, c, TVHT_ONITEM},
        {-1, 5, 0, a1, TVHT_ONITEM},
        {-5, 5, 0, a, TVHT_ONITEM},
    };
    for (size_t i = 0; i < std::size(hits); ++i) {
        SCOPED_TRACE(i);
        const Hit& h = hits[i];
        for (int32_t step = 0; step < std::abs(h.Scroll); ++step) {
            SendMessageA(tree, WM_VSCROLL, h.Scroll < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        }
        uint32_t flags = 0;
        EXPECT_EQ(hit(h.X, h.Y, flags), h.Item);
        EXPECT_EQ(flags, h.Flags);
    }

    SendMessageA(tree, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Next(tree, TVGN_FIRSTVISIBLE, nullptr), a1);
    // Positions are taken with a1 as the top line, so a lies at -16 and c, three lines below a1,
    // at 48. An item outside the client area still has a rectangle; one under a collapsed parent
    // has none. The label of the child a1 starts 19 pixels in, that of the top item c at 0.
    struct Rect {
        HTREEITEM Item;
        bool Label;
        LRESULT Result;
        RECT Rect;
    };
    const Rect rects[] = {
        {a1, false, 1, {0, 0, 300, 16}},
        {a1, true, 1, {19, 0, 300, 16}},
        {a, false, 1, {0, -16, 300, 0}},  // scrolled out of the client area
        {c, true, 1, {0, 48, 300, 64}},
        {hidden, false, 0, {}},           // under a collapsed item
    };
    for (const Rect& r : rects) {
        SCOPED_TRACE(r.Item == a1 ? "a1" : "other");
        LRESULT result = 0;
        const RECT rect = Item_Rect(tree, r.Item, r.Label, &result);
        EXPECT_EQ(result, r.Result);
        if (r.Result != 0) {
            EXPECT_EQ(rect, r.Rect);
        }
    }
    // Fewer lines than the client shows: the top comes back.
    SendMessageA(tree, TVM_EXPAND, TVE_COLLAPSE, LPARAM(a));
    EXPECT_EQ(Next(tree, TVGN_FIRSTVISIBLE, nullptr), a);
    EXPECT_EQ(Item_Rect(tree, c, false), (RECT{0, 32, 300, 48}));
}

TEST_F(ControlsTest, TreeViewKeepsPicturesAndGivesDragImages)
{
    const HWND tree = Make("SysTreeView32", 0, 5, "", {10, 20, 310, 68});
    const HTREEITEM a = Insert(tree, TVI_ROOT, "alpha");
    const HTREEITEM a1 = Insert(tree, a, "a-one");
    TVITEMA item;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = a1;
    item.iImage = 3;
    item.iSelectedImage = 4;
    EXPECT_EQ(SendMessageA(tree, TVM_SETITEMA, 0, LPARAM(&item)), 1);
    // Now the mask names the image alone, so the selected image set before must stay 4 while the
    // image becomes 7.
    item.mask = TVIF_IMAGE;
    item.iImage = 7;
    SendMessageA(tree, TVM_SETITEMA, 0, LPARAM(&item));
    // A second structure is used for reading, so that the values compared come from the tree and
    // not from what was written into item.
    TVITEMA read;
    read.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    read.hItem = a1;
    ASSERT_EQ(SendMessageA(tree, TVM_GETITEMA, 0, LPARAM(&read)), 1);
    EXPECT_EQ(read.iImage, 7);
    EXPECT_EQ(read.iSelectedImage, 4);

    // A value that is no item of the tree must be answered with 0, not used as a pointer.
    EXPECT_EQ(SendMessageA(tree, TVM_CREATEDRAGIMAGE, 0, LPARAM(0x777)), 0);
    auto* images = reinterpret_cast<HIMAGELIST>(SendMessageA(tree, TVM_CREATEDRAGIMAGE, 0, LPARAM(a1)));
    ASSERT_NE(images, nullptr);
    // Index 0 is accepted below and index 1 is not, so the list made for the item holds a single
    // picture.
    EXPECT_FALSE(ImageList_BeginDrag(images, 1, 0, 0));
    EXPECT_FALSE(ImageList_DragEnter(tree, 1, 2));  // no drag on
    ASSERT_TRUE(ImageList_BeginDrag(images, 0, 3, 4));
    // One drag at a time: a second beginning is refused and must leave the hotspot (3, 4) of the
    // running one alone, which is checked below.
    EXPECT_FALSE(ImageList_BeginDrag(images, 0, 0, 0));
    EXPECT_TRUE(ImageList_DragEnter(tree, 5, 6));
    EXPECT_TRUE(ImageList_DragMove(7, 8));
    // The point is where DragMove went last, not where DragEnter began, and the hotspot is the one
    // given to ImageList_BeginDrag.
    POINT point;
    POINT hotspot;
    HIMAGELIST dragged = ImageList_GetDragImage(&point, &hotspot);
    ASSERT_NE(dragged, nullptr);
    EXPECT_NE(dragged, images);
    EXPECT_EQ(point, (POINT{7, 8}));
    EXPECT_EQ(hotspot, (POINT{3, 4}));
    // The source may go at once; the drag's own list stays until the end.
    EXPECT_TRUE(ImageList_Destroy(images));
    // A list already destroyed is refused, and so is the drag's own list while the drag runs.
    // Leaving must name the window that was entered, which is why Parent fails and tree succeeds.
    EXPECT_FALSE(ImageList_Destroy(images));
    EXPECT_FALSE(ImageList_Destroy(dragged));
    EXPECT_FALSE(ImageList_DragLeave(Parent));
    EXPECT_TRUE(ImageList_DragLeave(tree));
    // Ending the drag frees its list, so the old handle is refused afterwards. Without this call
    // the drag would stay on and block the next one.
    ImageList_EndDrag();
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    EXPECT_FALSE(ImageList_Destroy(dragged));
}

TEST_F(ControlsTest, TreeViewEditsALabelInAnEdit)
{
    const HWND tree = Make("SysTreeView32", 0, 5, "", {10, 20, 310, 68});
    Insert(tree, TVI_ROOT, "alpha");
    const HTREEITEM b = Insert(tree, TVI_ROOT, "beta");
    EXPECT_EQ(SendMessageA(tree, TVM_GETEDITCONTROL, 0, 0), 0);
    const auto edit = reinterpret_cast<HWND>(SendMessageA(tree, TVM_EDITLABELA, 0, LPARAM(b)));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(tree, TVM_GETEDITCONTROL, 0, 0)), edit);
    EXPECT_EQ(GetParent(edit), tree);
    char text[16] = {};
    GetWindowTextA(edit, text, int32_t(sizeof(text)));
    EXPECT_STREQ(text, "beta");
    RECT rect{};
    GetWindowRect(edit, &rect);
    RECT tree_rect{};
    GetWindowRect(tree, &tree_rect);
    // Both rectangles are in screen coordinates, so their difference is the place within the tree.
    // Beta is the second line and starts at 1 * 16 pixels.
    EXPECT_EQ(rect.top - tree_rect.top, 16);
    EXPECT_EQ(GetFocus(), edit);
    // A wParam of 0 keeps the edited text instead of cancelling. The edit window is destroyed by
    // this call, so a second one finds nothing to end and answers 0.
    EXPECT_EQ(SendMessageA(tree, TVM_ENDEDITLABELNOW, 0, 0), 1);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(SendMessageA(tree, TVM_GETEDITCONTROL, 0, 0), 0);
    EXPECT_EQ(SendMessageA(tree, TVM_ENDEDITLABELNOW, 0, 0), 0);
}

}  // namespace
