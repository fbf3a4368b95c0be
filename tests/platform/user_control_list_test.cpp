/*
 * Checks list boxes and combo boxes by sending them messages and comparing the answers, the
 * notifications to the parent and the resulting rectangles. The tests build up state step by step,
 * so an expected index or selection often depends on the messages sent before it. Deleted reads
 * the parent's log to show which items left, with which data and in what order. The last test also
 * puts Counting_Proc in front of a combo box, to see that deletions pass through the combo box's
 * own procedure on their way to the parent.
 */
#include <gtest/gtest.h>

#include "user_control_fixture.h"

namespace {

using namespace control_test;

using ListTest = ControlTest;

// The (item, data) pairs of the WM_DELETEITEMs the parent got.
std::vector<std::pair<uint32_t, uintptr_t>> Deleted(HWND control, uint32_t type, uint32_t id)
{
    std::vector<std::pair<uint32_t, uintptr_t>> out;
    for (const Told& told : Told_Of(WM_DELETEITEM)) {
        // A wrong sender, type or id fails the test without ending it, and the pair is still
        // returned, so the caller's comparison shows the whole sequence.
        EXPECT_EQ(told.Control, control);
        EXPECT_EQ(told.Type, type);
        EXPECT_EQ(told.Id, id);
        out.emplace_back(told.Item, told.Data);
    }
    return out;
}

using Pairs = std::vector<std::pair<uint32_t, uintptr_t>>;

TEST_F(ListTest, ItemDataFollowsItsItemAndLeavesWithWmDeleteItem)
{
    const HWND list = Make("ListBox", LBS_SORT | LBS_NOTIFY, 20, "", {10, 20, 110, 85});
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, LPARAM("mango")), 0);
    EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 0, 0x1111), 0);
    // Apple sorts ahead of mango and takes index 0, so mango moves to 1 with its 0x1111. Banana,
    // inserted at 1, moves it on to 2, where the data are read back below.
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, LPARAM("apple")), 0);
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, LPARAM("zucchini")), 2);
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 1, LPARAM("banana")), 1);  // no sorting when inserted
    SendMessageA(list, LB_SETITEMDATA, 0, 0xAAAA);
    SendMessageA(list, LB_SETITEMDATA, 3, 0x2222);
    // Data are pointer-sized.
    const uintptr_t wide = uintptr_t(0x1234567890ABCDEFull);
    SendMessageA(list, LB_SETITEMDATA, 1, LPARAM(wide));
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 0x1111);
    EXPECT_EQ(uintptr_t(SendMessageA(list, LB_GETITEMDATA, 1, 0)), wide);
    // With four items, 4 is the first index past the end, and both reading and writing the data
    // there fail.
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 4, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 4, 1), LB_ERR);

    // apple AAAA, banana wide, mango 1111, zucchini 2222.
    SendMessageA(list, LB_SETCURSEL, 3, 0);
    // The answer is the number of items left. Mango and zucchini move up by one, so the selection
    // goes from 3 to 2.
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 1, 0), 3);
    EXPECT_EQ(Deleted(list, ODT_LISTBOX, 20), (Pairs{{1, wide}}));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);  // the selection moved up with its item
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 1, 0), 0x1111);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 3, 0), LB_ERR);

    // An item without data leaves unannounced.
    Parent_Log().clear();
    // Cherry sorts in between apple and mango, at index 1. That index is absent from the pairs
    // expected below, because cherry has no data; the others keep the indexes they had when the
    // reset began.
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM("cherry"));
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(Deleted(list, ODT_LISTBOX, 20), (Pairs{{0, 0xAAAA}, {2, 0x1111}, {3, 0x2222}}));
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);

    // Nor do the items of a destroyed list go without a word.
    Parent_Log().clear();
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM("x"));
    SendMessageA(list, LB_SETITEMDATA, 0, 0x77);
    DestroyWindow(list);
    // Counting the messages first shows that the item was announced once; the entry read next is
    // then that one.
    EXPECT_EQ(Told_Of(WM_DELETEITEM).size(), 1u);
    EXPECT_EQ(Told_Of(WM_DELETEITEM)[0].Data, 0x77u);
}

TEST_F(ListTest, FindingIgnoresLatin1CaseAndGoesRoundOnce)
{
    const HWND list = Make("ListBox", 0, 21);
    // The list is unsorted, so the order here gives the indexes 0 to 4. The literals are split
    // after a hex escape because the escape would otherwise take in the hex digits that follow,
    // such as the c of "cole".
    for (const char* text : {"\xC9" "cole", "Ecole", "\x8A" "a", "abc", "ab"}) {
        SendMessageA(list, LB_ADDSTRING, 0, LPARAM(text));
    }
    struct Case {
        uint32_t Message;
        int32_t Start;
        const char* Text;
        LRESULT Found;
    };
    // LB_FINDSTRING matches beginnings, so "AB" stops at "abc" (3), while the exact search goes on
    // to "ab" (4). The search begins one after the start index, which is why -1 covers the list
    // from its first item. From 4 it wraps to 0 and reaches "abc" at 3.
    const Case cases[] = {
        {LB_FINDSTRING, -1, "\xE9" "CO", 0},   // accented capitals fold like A-Z
        {LB_FINDSTRING, -1, "ecole", 1},
        {LB_FINDSTRING, -1, "\x9A" "a", LB_ERR},  // 0x80-0x9F are no letters
        {LB_FINDSTRING, -1, "AB", 3},
        {LB_FINDSTRING, 3, "ab", 4},            // the search starts after start
        {LB_FINDSTRING, 4, "ab", 3},            // and goes round
        {LB_FINDSTRINGEXACT, -1, "AB", 4},
        {LB_FINDSTRINGEXACT, -1, "a", LB_ERR},
        {LB_FINDSTRING, 5, "ab", LB_ERR},       // start past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(SendMessageA(list, c.Message, WPARAM(c.Start), LPARAM(c.Text)), c.Found);
    }
    // Unlike the searches above, this one also moves the selection, as the next line shows.
    EXPECT_EQ(SendMessageA(list, LB_SELECTSTRING, WPARAM(-1), LPARAM("ecole")), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);

    // An owner-drawn list without strings keeps what it is given as data and
    // finds by it.
    const HWND drawn = Make("ListBox", LBS_OWNERDRAWFIXED, 22);
    SendMessageA(drawn, LB_ADDSTRING, 0, LPARAM(0x50));
    SendMessageA(drawn, LB_ADDSTRING, 0, LPARAM(0x60));
    EXPECT_EQ(SendMessageA(drawn, LB_GETITEMDATA, 1, 0), 0x60);
    EXPECT_EQ(SendMessageA(drawn, LB_FINDSTRING, WPARAM(-1), LPARAM(0x60)), 1);
    // There is no text to measure, so the length is that of the stored value, 8 bytes on a 64-bit
    // build.
    EXPECT_EQ(SendMessageA(drawn, LB_GETTEXTLEN, 0, 0), LRESULT(sizeof(uintptr_t)));
}

TEST_F(ListTest, SelectionBySingleAndMultipleLists)
{
    const HWND single = Make("ListBox", LBS_NOTIFY, 23, "", {10, 20, 110, 59});  // 3 rows of 13
    const HWND multiple = Make("ListBox", LBS_MULTIPLESEL | LBS_NOTIFY, 24, "", {200, 20, 300, 59});
    for (HWND list : {single, multiple}) {
        for (const char* text : {"a", "b", "c", "d", "e", "f"}) {
            SendMessageA(list, LB_ADDSTRING, 0, LPARAM(text));
        }
    }
    struct Case {
        HWND List;
        uint32_t Message;
        WPARAM W;
        LPARAM L;
        LRESULT Result;
    };
    // The rows run in order and each builds on the ones before. Selecting 4 with three rows
    // visible scrolls to top index 2 (rows 2, 3, 4); asking for top 5 gives 6 - 3 = 3. Index 6 is
    // refused and leaves 4 selected, whereas -1 clears the selection although it also answers
    // LB_ERR. In the multiple list, 1 and 3 plus the reversed range 5 to 4 make four selected
    // items.
    const Case cases[] = {
        {single, LB_SETCURSEL, 4, 0, 4},
        {single, LB_GETSEL, 4, 0, 1},
        {single, LB_SETCURSEL, 6, 0, LB_ERR},
        {single, LB_GETCURSEL, 0, 0, 4},
        {single, LB_SETSEL, 1, 2, LB_ERR},
        {single, LB_GETSELCOUNT, 0, 0, LB_ERR},
        {single, LB_GETTOPINDEX, 0, 0, 2},  // the selection was scrolled into view
        {single, LB_SETTOPINDEX, 5, 0, 0},
        {single, LB_GETTOPINDEX, 0, 0, 3},  // the last page stays full
        {single, LB_SETTOPINDEX, 6, 0, LB_ERR},
        {single, LB_SETCURSEL, WPARAM(-1), 0, LB_ERR},
        {single, LB_GETCURSEL, 0, 0, LB_ERR},
        {multiple, LB_SETCURSEL, 1, 0, LB_ERR},
        {multiple, LB_SETSEL, 1, 1, 0},
        {multiple, LB_SETSEL, 1, 3, 0},
        {multiple, LB_SELITEMRANGE, 1, MAKELPARAM(5, 4), 0},
        {multiple, LB_GETSELCOUNT, 0, 0, 4},
        {multiple, LB_SETSEL, 0, 4, 0},
        {multiple, LB_GETSEL, 4, 0, 0},
        {multiple, LB_SETSEL, 1, 6, LB_ERR},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        EXPECT_EQ(SendMessageA(c.List, c.Message, c.W, c.L), c.Result);
    }
    int32_t chosen[8] = {};
    // Items 1, 3 and 5 are selected by now, but the buffer size given is 2, so only the first two
    // are written and counted.
    EXPECT_EQ(SendMessageA(multiple, LB_GETSELITEMS, 2, LPARAM(chosen)), 2);
    EXPECT_EQ(chosen[0], 1);
    EXPECT_EQ(chosen[1], 3);

    // Only the user's choices are told.
    EXPECT_TRUE(Commands().empty());
    // Scrolls back to the top so that the click's row is the item index: 30 / 13 gives 2.
    SendMessageA(single, LB_SETTOPINDEX, 0, 0);
    SendMessageA(single, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 30));  // row 2
    EXPECT_EQ(SendMessageA(single, LB_GETCURSEL, 0, 0), 2);
    // Down goes from 2 to 3 and End to 5; the second End finds the selection already there. With
    // the click, that makes three changes in the single list.
    SendMessageA(single, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(single, WM_KEYDOWN, VK_END, 0);
    SendMessageA(single, WM_KEYDOWN, VK_END, 0);  // no move, no word
    EXPECT_EQ(SendMessageA(single, LB_GETCURSEL, 0, 0), 5);
    SendMessageA(multiple, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 2));  // toggles row 0
    EXPECT_EQ(SendMessageA(multiple, LB_GETSEL, 0, 0), 1);
    // The first click gives the single list the focus before its selection changes. The click on
    // the other list takes the focus away, so LBN_KILLFOCUS and the second LBN_SETFOCUS come
    // before the last change.
    EXPECT_EQ(Commands(), (std::vector<uint32_t>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE,
                                                 LBN_KILLFOCUS, LBN_SETFOCUS, LBN_SELCHANGE}));

    RECT row;
    // With item 1 at the top, item 3 begins at (3 - 1) * 13 = 26. The point at y 14 is in the
    // second visible row, item 2; the one at y 200 is outside, so the answer is the last item, 5,
    // with 1 in the high word.
    SendMessageA(single, LB_SETTOPINDEX, 1, 0);
    EXPECT_EQ(SendMessageA(single, LB_GETITEMRECT, 3, LPARAM(&row)), 1);
    EXPECT_EQ(row, (RECT{0, 26, 100, 39}));
    EXPECT_EQ(SendMessageA(single, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 14)), MAKELRESULT(2, 0));
    EXPECT_EQ(SendMessageA(single, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 200)), MAKELRESULT(5, 1));
}

TEST_F(ListTest, ComboBoxKeepsTheFieldHeightAndTheDroppedRectangle)
{
    // The parent's client area starts at (100, 50) on the screen.
    struct Case {
        uint32_t Style;
        int32_t WindowHeight;
    };
    const Case cases[] = {{CBS_DROPDOWNLIST, 21}, {CBS_DROPDOWN, 21}, {CBS_SIMPLE, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Style);
        const HWND combo = Make("ComboBox", c.Style, 30, "", {10, 20, 130, 170});
        RECT rect;
        GetWindowRect(combo, &rect);
        // The origin is (100 + 10, 50 + 20). The 150 asked for becomes the height of the dropped
        // rectangle, 70 to 220; the window itself keeps that height only in the simple style.
        EXPECT_EQ(rect, (RECT{110, 70, 230, 70 + c.WindowHeight}));
        SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&rect));
        EXPECT_EQ(rect, (RECT{110, 70, 230, 220}));
        EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, WPARAM(-1), 0), 15);
        EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0), 13);
        DestroyWindow(combo);
    }

    // A taller field grows the window, not the dropped rectangle; a move to
    // a new height gives the dropped rectangle that height.
    const HWND combo = Make("ComboBox", CBS_DROPDOWNLIST, 31, "", {10, 20, 130, 170});
    // Index -1 means the field and 0 the list items. The window is 6 higher than its field: 15
    // gave 21 before, and 20 gives 26 now. A height of 300 is refused for the items.
    EXPECT_EQ(SendMessageA(combo, CB_SETITEMHEIGHT, WPARAM(-1), 20), CB_OKAY);
    EXPECT_EQ(SendMessageA(combo, CB_SETITEMHEIGHT, 0, 300), CB_ERR);
    RECT rect;
    GetWindowRect(combo, &rect);
    EXPECT_EQ(rect.bottom - rect.top, 26);
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&rect));
    EXPECT_EQ(rect, (RECT{110, 70, 230, 220}));
    // The window takes the new place and width, but its height stays 26. The 300 goes to the
    // dropped rectangle instead, from 80 to 380.
    MoveWindow(combo, 40, 30, 150, 300, false);
    GetWindowRect(combo, &rect);
    EXPECT_EQ(rect, (RECT{140, 80, 290, 106}));
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&rect));
    EXPECT_EQ(rect, (RECT{140, 80, 290, 380}));
}

TEST_F(ListTest, ComboBoxDropsAndSelects)
{
    const HWND combo = Make("ComboBox", CBS_DROPDOWNLIST, 32, "", {10, 20, 130, 170});
    for (const char* text : {"red", "green", "blue"}) {
        SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(text));
    }

    // Open and closed by message, by click and by losing the focus; the
    // parent hears of each.
    EXPECT_EQ(SendMessageA(combo, CB_SHOWDROPDOWN, 1, 0), 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 1);
    // Showing a list that is already open tells the parent nothing, so just one CBN_DROPDOWN comes
    // before the first CBN_CLOSEUP.
    SendMessageA(combo, CB_SHOWDROPDOWN, 1, 0);
    SendMessageA(combo, CB_SHOWDROPDOWN, 0, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
    // A click takes the focus before it drops the list, whereas CB_SHOWDROPDOWN leaves the focus
    // alone: CBN_SETFOCUS is expected only from here on. When the focus goes, the list closes
    // before CBN_KILLFOCUS is sent.
    SendMessageA(combo, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 1);
    EXPECT_EQ(GetFocus(), combo);
    SetFocus(Parent);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
    EXPECT_EQ(Commands(), (std::vector<uint32_t>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_SETFOCUS, CBN_DROPDOWN,
                                                 CBN_CLOSEUP, CBN_KILLFOCUS}));

    // The field shows the selection; a text set is looked for in the list.
    Parent_Log().clear();
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(Text_Of(combo), "blue");
    // Index 3 is past the end. Here the failed call clears both the selection and the field, while
    // the list box in the test above keeps its selection after such a call.
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 3, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Text_Of(combo), "");
    EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, LPARAM("GREEN")), 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, LPARAM("grey")), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_SELECTSTRING, WPARAM(-1), LPARAM("r")), 0);
    EXPECT_TRUE(Commands().empty());
    // CB_SELECTSTRING has left "red" (0) selected, so one step down reaches "green". This is the
    // first change made by the user, and the only one told.
    SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Text_Of(combo), "green");
    EXPECT_EQ(Commands(), std::vector<uint32_t>{CBN_SELCHANGE});
}

// A procedure put in front of a combo box, as the game's drawing layer puts
// one, counting the WM_DELETEITEMs it sees.
int Seen_Deletes = 0;
// Holds the combo box's former procedure, to which Counting_Proc passes each message on; it has to
// be set for Counting_Proc to work.
WNDPROC Combo_Old_Proc = nullptr;
LRESULT Counting_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // Only counts. The message is still forwarded, so the combo box can handle it and the parent
    // gets its own copy to log.
    Seen_Deletes += message == WM_DELETEITEM ? 1 : 0;
    return CallWindowProcA(Combo_Old_Proc, window, message, wparam, lparam);
}

TEST_F(ListTest, ComboBoxItemsLeaveThroughTheComboBox)
{
    const HWND combo = Make("ComboBox", CBS_DROPDOWNLIST, 33, "", {10, 20, 130, 170});
    Combo_Old_Proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(combo, GWLP_WNDPROC, LONG_PTR(Counting_Proc)));
    Seen_Deletes = 0;
    for (const char* text : {"one", "two", "three"}) {
        const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(text));
        // The data are 0x100 plus the index at the time of adding, so an item can be told apart
        // after its index has changed.
        SendMessageA(combo, CB_SETITEMDATA, WPARAM(index), LPARAM(0x100 + index));
    }
    // The item deleted next is the selected one, which leaves no selection and an empty field.
    // "three" moves from 2 to 1 and keeps its 0x102.
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 1, 0), 2);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Text_Of(combo), "");
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), 0x102);
    char text[16] = {};
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 1, LPARAM(text)), 5);
    EXPECT_STREQ(text, "three");
    DestroyWindow(combo);
    // The first pair is from CB_DELETESTRING, the other two from destroying the window, with the
    // indexes they had by then. Control, type and id are those of the combo box, not of a list
    // inside it.
    EXPECT_EQ(Deleted(combo, ODT_COMBOBOX, 33), (Pairs{{1, 0x101}, {0, 0x100}, {1, 0x102}}));
    EXPECT_EQ(Seen_Deletes, 3);
}

}  // namespace
