/*
 * Tests the helpers for combo boxes, version names, saved window placement, fonts, memory touching
 * and tree views against the headless window layer. Controls are real ones driven by messages, and
 * results are read back the same way, so the helpers are checked by their effect on the controls.
 * The tree view tests add a parent window that logs the drag messages and a clock the test moves
 * by hand. Drag state is global, so a drag has to be ended before the next can begin, and the
 * steps inside a test often build on the state left by earlier ones.
 */
#include "ui/dialogs/window_helpers.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "io/text/ini.h"
#include "platform/win32/user/controls.h"
#include "ui/dialogs/dialog_test_support.h"

namespace {

using WindowHelpersTest = DialogTest;

// Registers the control classes before every creation, since CreateWindowExA fails for an unknown
// class. The child goes when its parent is destroyed, so callers do not destroy it themselves.
HWND Child(HWND parent, const char* class_name, uint32_t style = 0)
{
    Register_Standard_Controls();
    return CreateWindowExA(0, class_name, "", WS_CHILD | WS_VISIBLE | style, 10, 20, 100, 80, parent, nullptr,
                           nullptr, nullptr);
}

TEST_F(WindowHelpersTest, ComboFindsPointerSizedItemData)
{
    HWND box = Child(Main, "ComboBox", CBS_DROPDOWNLIST);
    const intptr_t wide = intptr_t(0x7654321012345678ll);
    for (intptr_t data : {intptr_t(5), wide, intptr_t(0x12345678), wide}) {
        // The items share one text, so item data is all that tells them apart. The data ends up as
        // 5, wide, 0x12345678, wide at indices 0 to 3.
        const LRESULT index = SendMessageA(box, CB_ADDSTRING, 0, LPARAM("item"));
        SendMessageA(box, CB_SETITEMDATA, WPARAM(index), LPARAM(data));
    }
    struct Case {
        int32_t First;
        intptr_t Value;
        int32_t Index;
    };
    // 0x12345678 is the low half of `wide`: a 32-bit compare would find it
    // at 1.
    const Case cases[] = {{0, wide, 1}, {2, wide, 3}, {0, 0x12345678, 2}, {0, 9, -1}, {4, 5, -1}, {9, 5, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Combo_Find_Item_Data(box, c.First, c.Value), c.Index) << c.First << " " << c.Value;
    }
}

TEST(WindowHelpers, VersionNames)
{
    struct Case {
        bool Is9x, IsNT;
        uint32_t Major, Minor;
        const char* Name;
    };
    // With Is9x set, 4.0 and 4.10 select the two names, 5.0 falls under the later one and 4.3 gets
    // none. With IsNT set the major number alone is shown, so 5.1 yields "NT 5". Without a name
    // the service pack text stands by itself.
    const Case cases[] = {
        {true, false, 4, 0, "Windows 95 SP"}, {true, false, 4, 10, "Windows 98 SP"},
        {true, false, 5, 0, "Windows 98 SP"}, {true, false, 4, 3, "SP"},
        {false, true, 4, 0, "Windows NT 4 SP"}, {false, true, 5, 1, "Windows NT 5 SP"},
        {false, false, 5, 0, "SP"},
    };
    for (const Case& c : cases) {
        VersionInfo info;
        info.Is9x = c.Is9x;
        info.IsNT = c.IsNT;
        info.Major = c.Major;
        info.Minor = c.Minor;
        std::snprintf(info.ServicePack, sizeof(info.ServicePack), "SP");
        EXPECT_STREQ(Version_Name(info), c.Name);
    }
    VersionInfo info;
    // Fills the record from the host: the kernel's release is reported as an NT version. For a
    // release beginning "6.8.0", major 6 and minor 8 give "6.8", which is compared with the first
    // 1 + 1 + 1 characters of the release.
    Version_Info_Init(info);
    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    EXPECT_TRUE(info.IsNT);
    EXPECT_FALSE(info.Is9x);
    EXPECT_EQ(std::to_string(info.Major) + "." + std::to_string(info.Minor),
              std::string(name.release).substr(0, std::to_string(info.Major).size() + 1 +
                                                      std::to_string(info.Minor).size()));
    EXPECT_STREQ(Format_Key("LV", 3), "LV3");
    // A null prefix is accepted and leaves the number alone, sign included.
    EXPECT_STREQ(Format_Key(nullptr, -12), "-12");
}

TEST_F(WindowHelpersTest, PlacementRoundTrip)
{
    HWND window = Make_Window(Main_Proc, 30, 40, 200, 100);
    HWND list = Child(window, "SysListView32");
    for (int32_t width : {50, 70}) {
        LVCOLUMNA column;
        column.mask = LVCF_WIDTH;
        column.cx = width;
        // The insert position is the width, 50 or 70, which lies beyond the existing columns, so
        // the list view appends. The columns therefore end up as 0 and 1, matching the keys LV0
        // and LV1.
        SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(width), LPARAM(&column));
    }
    HWND tree = Child(window, "SysTreeView32");
    LPARAM items[2] = {};
    for (LPARAM& item : items) {
        TVINSERTSTRUCTA insert;
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        item = SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&insert));
        // A tree item without children cannot be expanded, so each root gets one child to give it
        // an expansion state worth saving.
        TVINSERTSTRUCTA child;
        child.hParent = reinterpret_cast<HTREEITEM>(item);
        child.hInsertAfter = TVI_LAST;
        SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&child));
    }
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, items[1]);

    INIClass ini;
    Window_Placement_Save("Box", window, ini);
    // The defaults differ from the expected values here and below, for instance true where false
    // is expected, so a key that was not written fails the test. List columns are numbered from
    // LV0, the two roots appear as TV1 and TV2.
    EXPECT_EQ(ini.Get_Int("Box", "X", -1), 30);
    EXPECT_EQ(ini.Get_Int("Box", "Y", -1), 40);
    EXPECT_EQ(ini.Get_Int("Box", "LV0", -1), 50);
    EXPECT_EQ(ini.Get_Int("Box", "LV1", -1), 70);
    EXPECT_FALSE(ini.Get_Bool("Box", "TV1", true));
    EXPECT_TRUE(ini.Get_Bool("Box", "TV2", false));

    // Changed, then put back; a width of 1000 and a place off the screen
    // are not taken as they are.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, 10);
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, 10);
    // Both roots are put in the opposite of their saved state, so restoring has to collapse one
    // and expand the other.
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, items[0]);
    SendMessageA(tree, TVM_EXPAND, TVE_COLLAPSE, items[1]);
    ini.Put_Int("Box", "LV1", 1000);
    ini.Put_Int("Box", "X", 100000);
    Window_Placement_Restore("Box", window, ini);
    RECT rect{};
    GetWindowRect(window, &rect);
    // The saved X of 100000 is brought back until the window's right edge meets the screen's right
    // edge. Y was in range and is restored as 40.
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 50);
    // The rejected width of 1000 leaves the column at the 10 set above; it is not cut down to some
    // maximum.
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), 10);
    EXPECT_EQ(SendMessageA(tree, TVM_GETITEMSTATE, WPARAM(items[0]), TVIS_EXPANDED) & TVIS_EXPANDED, 0);
    EXPECT_NE(SendMessageA(tree, TVM_GETITEMSTATE, WPARAM(items[1]), TVIS_EXPANDED) & TVIS_EXPANDED, 0);
    DestroyWindow(window);
}

TEST_F(WindowHelpersTest, FontsAreCachedAndScaled)
{
    HDC dc = GetDC(Main);
    // A font that is not cached yet needs a device context to be created, so the null one yields
    // no font. After the next call has cached it, the same null request succeeds.
    EXPECT_EQ(Font_Get(nullptr, "Arial", 0, 12, FONT_BOLD), nullptr);
    HFONT bold = Font_Get(dc, "Arial", 0, 12, FONT_BOLD);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(Font_Get(nullptr, "Arial", 0, 12, FONT_BOLD), bold);
    EXPECT_EQ(Font_Get(dc, "Arial", 0, 12, FONT_BOLD), bold);
    // The style flags are part of what identifies a cached font, so italic must not return the
    // bold handle.
    EXPECT_NE(Font_Get(dc, "Arial", 0, 12, FONT_ITALIC), bold);
    LOGFONTA font;
    ASSERT_GT(GetObjectA(bold, sizeof(font), &font), 0);
    // A negative height asks GDI for a character height of 12, where a positive one would mean the
    // height of the whole cell.
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_STREQ(font.lfFaceName, "Arial");

    // The reference average width is 6: width 5 at height 12 gives 2.5,
    // rounded to 3; height 0 gives no ratio.
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    // The width expected below rests on this average. If the headless font's metrics change, the
    // test stops here and does not fail on a rounding result that is hard to explain.
    ASSERT_EQ(metrics.tmAveCharWidth, 6);
    HFONT narrow = Font_Create(dc, "Arial", 5, 12, FONT_UNDERLINE | FONT_STRIKE_OUT);
    ASSERT_GT(GetObjectA(narrow, sizeof(font), &font), 0);
    EXPECT_EQ(font.lfWidth, 3);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(font.lfStrikeOut, 1);
    HFONT flat = Font_Create(dc, "Arial", 5, 0, 0);
    ASSERT_GT(GetObjectA(flat, sizeof(font), &font), 0);
    EXPECT_EQ(font.lfWidth, 0);
    Font_Cache_Free();
    // The same request hit the cache earlier, so a null result now shows that freeing emptied it.
    EXPECT_EQ(Font_Get(nullptr, "Arial", 0, 12, FONT_BOLD), nullptr);
    ReleaseDC(Main, dc);
}

// Reads one byte at every 4096 from the start of the buffer. With 12289 bytes that is offsets 0,
// 4096, 8192 and 12288, giving 1 + 2 + 0 + 4 = 7; the 50 at offset 1 is skipped. With 12288 bytes
// the last offset is out of range and must not be read, giving 3.
TEST(WindowHelpers, TouchPagesSumsOneBytePerPage)
{
    std::vector<uint8_t> bytes(3 * 4096 + 1, 0);
    bytes[0] = 1;
    bytes[1] = 50;
    bytes[4096] = 2;
    bytes[3 * 4096] = 4;
    EXPECT_EQ(Memory_Touch_Pages(bytes.data(), bytes.size()), 7u);
    EXPECT_EQ(Memory_Touch_Pages(bytes.data(), 3 * 4096), 3u);
}

// A tree view's parent that allows drops onto the items of a set and
// writes down what it is asked and told.
struct DropTold {
    // Item holds the dragged item and Target the one under the cursor, both kept in the raw form
    // of the message parameters.
    uint32_t Message;
    WPARAM Item;
    LPARAM Target;
    bool operator==(const DropTold&) const = default;
};
// At namespace scope because a window procedure is a plain function and cannot reach the fixture.
// SetUp clears both vectors, so nothing carries over between tests.
std::vector<DropTold> Drop_Log;
std::vector<LPARAM> Drop_Allowed;

// Logs the query and the drop alike and answers 1 when the target is in Drop_Allowed, otherwise 0.
// Every other message gets the default handling.
LRESULT Drop_Parent_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == TREE_DRAG_QUERY_DROP || message == TREE_DRAG_DROP) {
        Drop_Log.push_back(DropTold{message, wparam, lparam});
        return std::find(Drop_Allowed.begin(), Drop_Allowed.end(), lparam) != Drop_Allowed.end() ? 1 : 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// Stands still unless a test changes it, so timer periods can be measured to the millisecond and
// do not depend on the machine's speed.
uint32_t Now = 0;
uint32_t Test_Clock()
{
    return Now;
}

class TreeViewHelpersTest : public WindowHelpersTest {
protected:
    void SetUp() override
    {
        WindowHelpersTest::SetUp();
        // Installed before the windows and the drag timer exist, so that every period in the test
        // is counted on the same clock.
        Set_Clock_Source(Test_Clock);
        Now = 1000;
        Drop_Log.clear();
        Drop_Allowed.clear();
        Parent = Make_Window(Drop_Parent_Proc, 0, 0, 640, 480);
        // Three lines of 16 pixels show at (10, 100) of the parent.
        Register_Standard_Controls();
        Tree = CreateWindowExA(0, "SysTreeView32", "", WS_CHILD | WS_VISIBLE, 10, 100, 200, 48, Parent, nullptr,
                               nullptr, nullptr);
        for (HTREEITEM& item : Items) {
            TVINSERTSTRUCTA insert;
            insert.hParent = TVI_ROOT;
            insert.hInsertAfter = TVI_LAST;
            item = reinterpret_cast<HTREEITEM>(SendMessageA(Tree, TVM_INSERTITEMA, 0, LPARAM(&insert)));
        }
    }
    void TearDown() override
    {
        // Comes first, while the parent and tree still exist, so that a test stopped by a failed
        // assertion does not leave its drag, capture or timer behind. Without a drag it does
        // nothing.
        TreeView_End_Drag();
        Set_Clock_Source(nullptr);
        WindowHelpersTest::TearDown();
    }

    LPARAM Item(int32_t index) const { return LPARAM(Items[index]); }
    // Asks for a relation that concerns the tree as a whole, such as the drop highlight or the
    // first visible item, so no starting item is passed.
    HTREEITEM Next(uint32_t relation) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessageA(Tree, TVM_GETNEXTITEM, relation, 0));
    }
    // Milliseconds until the drag timer's next WM_TIMER, looking no further
    // than a second.
    uint32_t Next_Tick()
    {
        // Moves Now forward until the timer message arrives and leaves it there, so the next call
        // measures a full period from that tick. If nothing arrives, it returns 0 with Now just
        // over a second later.
        const uint32_t start = Now;
        for (; Now <= start + 1000; ++Now) {
            MSG msg;
            if (PeekMessageA(&msg, Parent, WM_TIMER, WM_TIMER, PM_REMOVE)) {
                EXPECT_EQ(msg.wParam, TREE_DRAG_TIMER);
                return Now - start;
            }
        }
        return 0;
    }

    HWND Parent = nullptr;
    HWND Tree = nullptr;
    HTREEITEM Items[6] = {};
};

TEST_F(TreeViewHelpersTest, DragRoundTrip)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR no = LoadCursorA(nullptr, IDC_NO);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(no, nullptr);
    // The table below tells allowed from refused by the cursor handle, which would prove nothing
    // if both handles were the same.
    ASSERT_NE(arrow, no);
    // Nothing happens without a drag.
    TreeView_Drag_Move(POINT{15, 120});
    TreeView_Drag_Scroll();
    EXPECT_FALSE(TreeView_End_Drag());
    EXPECT_TRUE(Drop_Log.empty());

    ASSERT_TRUE(TreeView_Begin_Drag(Tree, Items[0], POINT{5, 5}));
    // A second drag is refused while one is running, and the checks below show that the first item
    // is still the dragged one.
    EXPECT_FALSE(TreeView_Begin_Drag(Tree, Items[1], POINT{5, 5}));
    EXPECT_TRUE(TreeView_Drag.Dragging);
    EXPECT_EQ(TreeView_Drag.Tree, Tree);
    EXPECT_EQ(TreeView_Drag.Item, Items[0]);
    EXPECT_EQ(TreeView_Drag.Target, nullptr);
    EXPECT_NE(TreeView_Drag.Images, nullptr);
    EXPECT_EQ(GetCapture(), Parent);
    POINT image{};
    ASSERT_NE(ImageList_GetDragImage(&image, nullptr), nullptr);
    EXPECT_EQ(image, (POINT{5, 5}));
    EXPECT_EQ(Next_Tick(), 500u);

    // Moves in the parent's client area: the item under the cursor is the
    // target, the parent says whether it takes a drop there.
    Drop_Allowed = {Item(2)};
    struct Move {
        POINT Point;
        HTREEITEM Target;
        bool Asked;
        HCURSOR Cursor;
    };
    const Move moves[] = {
        {{15, 121}, Items[1], true, no},
        {{15, 140}, Items[2], true, arrow},
        {{150, 133}, Items[2], true, arrow},
        {{250, 121}, nullptr, false, no},  // right of the tree
        {{15, 100}, Items[0], true, no},   // onto itself, which this parent refuses
    };
    for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        const Move& m = moves[i];
        // Emptied before each move, so the log must hold exactly one question, or none when the
        // cursor is off the tree.
        Drop_Log.clear();
        TreeView_Drag_Move(m.Point);
        EXPECT_EQ(TreeView_Drag.Target, m.Target);
        EXPECT_EQ(Next(TVGN_DROPHILITE), m.Target);
        EXPECT_EQ(GetCursor(), m.Cursor);
        ImageList_GetDragImage(&image, nullptr);
        // The drag image is placed relative to the tree's corner, not the parent's: the move to
        // (15, 121) puts it at (5, 21).
        EXPECT_EQ(image, (POINT{m.Point.x - 10, m.Point.y - 100}));
        const std::vector<DropTold> asked{{TREE_DRAG_QUERY_DROP, WPARAM(Items[0]), LPARAM(m.Target)}};
        EXPECT_EQ(Drop_Log, m.Asked ? asked : std::vector<DropTold>{});
    }

    // The cursor below or above the tree scrolls a line per tick, the
    // sooner the farther it is; inside, the ticks do nothing.
    struct Scroll {
        int32_t Y;  // the parent's client area (and the screen)
        HTREEITEM FirstVisible;
        uint32_t Interval;
    };
    // The tree covers y 100 to 147. The periods follow 500 - 40 × distance: 460 at one pixel, 100
    // at ten, 20 at twelve. Six items with three showing make Items[3] the last possible first
    // line. Each row starts from the scroll position the previous one left, so the order of the
    // rows matters.
    const Scroll scrolls[] = {
        {148, Items[1], 460},  // one pixel below
        {157, Items[2], 100},
        {157, Items[3], 100},
        {170, Items[3], 10},   // at the bottom already; 5 ms asked, the timers' least given
        {88, Items[2], 20},    // twelve above
        {60, Items[1], 10},
        {130, Items[1], 0},    // inside: the timer keeps its last period
    };
    for (size_t i = 0; i < std::size(scrolls); ++i) {
        SCOPED_TRACE(i);
        const Scroll& s = scrolls[i];
        // Scrolling takes no point and looks at the real cursor position instead, so the cursor
        // itself has to be moved.
        SetCursorPos(15, s.Y);
        TreeView_Drag_Scroll();
        EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), s.FirstVisible);
        if (s.Interval != 0) {
            EXPECT_EQ(Next_Tick(), s.Interval);
        }
    }
    // The row at y 60 set a period of 10, and the row inside the tree left it alone.
    EXPECT_EQ(Next_Tick(), 10u);

    // Dropped onto an allowed target: the parent is told once.
    TreeView_Drag_Move(POINT{15, 120});
    ASSERT_EQ(TreeView_Drag.Target, Items[2]);
    Drop_Log.clear();
    EXPECT_TRUE(TreeView_End_Drag());
    // The parent is asked once more at the moment of dropping and told of the drop after it
    // agrees, so an answer from an earlier move is not relied on.
    EXPECT_EQ(Drop_Log, (std::vector<DropTold>{{TREE_DRAG_QUERY_DROP, WPARAM(Items[0]), Item(2)},
                                               {TREE_DRAG_DROP, WPARAM(Items[0]), Item(2)}}));
    EXPECT_FALSE(TreeView_Drag.Dragging);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Next(TVGN_DROPHILITE), nullptr);
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    EXPECT_EQ(Next_Tick(), 0u);

    // A refused target ends the drag all the same, with no drop.
    ASSERT_TRUE(TreeView_Begin_Drag(Tree, Items[3], POINT{5, 5}));
    TreeView_Drag_Move(POINT{15, 105});
    ASSERT_EQ(TreeView_Drag.Target, Items[1]);
    Drop_Log.clear();
    EXPECT_FALSE(TreeView_End_Drag());
    EXPECT_EQ(Drop_Log, (std::vector<DropTold>{{TREE_DRAG_QUERY_DROP, WPARAM(Items[3]), Item(1)}}));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Next(TVGN_DROPHILITE), nullptr);
    EXPECT_EQ(Next_Tick(), 0u);
}

TEST_F(TreeViewHelpersTest, ExpansionSetsTheOpenOrClosedPicture)
{
    TVINSERTSTRUCTA insert;
    // The child makes Items[0] expandable; without it the expand messages would have no effect.
    insert.hParent = Items[0];
    SendMessageA(Tree, TVM_INSERTITEMA, 0, LPARAM(&insert));
    struct Case {
        uint32_t Action;
        int32_t Image;
    };
    // The rows run in order on one item: the toggle opens it because the row before closed it. The
    // helper gets 7 for open and 2 for closed, and picks by the state the tree has after the
    // message.
    const Case cases[] = {{TVE_EXPAND, 7}, {TVE_COLLAPSE, 2}, {TVE_TOGGLE, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Action);
        SendMessageA(Tree, TVM_EXPAND, c.Action, Item(0));
        TreeView_Item_Expanded(Tree, Items[0], 7, 2);
        TVITEMA item;
        item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.hItem = Items[0];
        ASSERT_EQ(SendMessageA(Tree, TVM_GETITEMA, 0, LPARAM(&item)), 1);
        EXPECT_EQ(item.iImage, c.Image);
        EXPECT_EQ(item.iSelectedImage, c.Image);
    }
}

TEST_F(TreeViewHelpersTest, LabelEditIsLimitedAndTrimmed)
{
    const auto edit = reinterpret_cast<HWND>(SendMessageA(Tree, TVM_EDITLABELA, 0, Item(1)));
    ASSERT_NE(edit, nullptr);
    TreeView_Begin_Label_Edit(Tree, 5);
    // Read from the edit control the tree created for the label, which shows that the helper found
    // that control from the tree alone.
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 5);

    struct Case {
        const char* Text;
        int32_t Capacity;
        bool Stored;
        const char* Label;
    };
    // The capacity counts the terminator, and trimming comes before cutting: " abcdefgh " with
    // room for 4 becomes "abcdefgh" and then "abc". Cutting first would have left "ab". The null
    // row expects the "abc" of the row before it, while blanks alone are a valid entry and store
    // an empty label.
    const Case cases[] = {
        {"  new name \t", 32, true, "new name"},
        {" abcdefgh ", 4, true, "abc"},
        {nullptr, 32, false, "abc"},  // cancelled: both keep what they had
        {" \t ", 32, true, ""},
    };
    char buffer[32] = "abc";
    for (const Case& c : cases) {
        // A null C string cannot be used as trace text, so the cancelled case gets a word of its
        // own.
        SCOPED_TRACE(c.Text == nullptr ? "null" : c.Text);
        EXPECT_EQ(TreeView_End_Label_Edit(Tree, Items[1], c.Text, buffer, c.Capacity), c.Stored);
        EXPECT_STREQ(buffer, c.Label);
        // Reads the label back from the tree, because the helper has to update the item as well as
        // the caller's buffer. cchTextMax tells the tree how much it may write.
        char text[32] = {};
        TVITEMA item;
        item.mask = TVIF_TEXT;
        item.hItem = Items[1];
        item.pszText = text;
        item.cchTextMax = int32_t(sizeof(text));
        ASSERT_EQ(SendMessageA(Tree, TVM_GETITEMA, 0, LPARAM(&item)), 1);
        EXPECT_STREQ(text, c.Label);
    }
}

}  // namespace
