#include "ui/dialogs/window_helpers.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cstdio>
#include <string>

#include "io/text/ini.h"
#include "platform/win32/user/controls.h"
#include "ui/dialogs/dialog_test_support.h"

namespace {

using WindowHelpersTest = DialogTest;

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
    Version_Info_Init(info);
    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    EXPECT_TRUE(info.IsNT);
    EXPECT_FALSE(info.Is9x);
    EXPECT_EQ(std::to_string(info.Major) + "." + std::to_string(info.Minor),
              std::string(name.release).substr(0, std::to_string(info.Major).size() + 1 +
                                                      std::to_string(info.Minor).size()));
    EXPECT_STREQ(Format_Key("LV", 3), "LV3");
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
        SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(width), LPARAM(&column));
    }
    HWND tree = Child(window, "SysTreeView32");
    LPARAM items[2] = {};
    for (LPARAM& item : items) {
        TVINSERTSTRUCTA insert;
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        item = SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&insert));
        TVINSERTSTRUCTA child;
        child.hParent = reinterpret_cast<HTREEITEM>(item);
        child.hInsertAfter = TVI_LAST;
        SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&child));
    }
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, items[1]);

    INIClass ini;
    Window_Placement_Save("Box", window, ini);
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
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, items[0]);
    SendMessageA(tree, TVM_EXPAND, TVE_COLLAPSE, items[1]);
    ini.Put_Int("Box", "LV1", 1000);
    ini.Put_Int("Box", "X", 100000);
    Window_Placement_Restore("Box", window, ini);
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 50);
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), 10);
    EXPECT_EQ(SendMessageA(tree, TVM_GETITEMSTATE, WPARAM(items[0]), TVIS_EXPANDED) & TVIS_EXPANDED, 0);
    EXPECT_NE(SendMessageA(tree, TVM_GETITEMSTATE, WPARAM(items[1]), TVIS_EXPANDED) & TVIS_EXPANDED, 0);
    DestroyWindow(window);
}

TEST_F(WindowHelpersTest, FontsAreCachedAndScaled)
{
    HDC dc = GetDC(Main);
    EXPECT_EQ(Font_Get(nullptr, "Arial", 0, 12, FONT_BOLD), nullptr);
    HFONT bold = Font_Get(dc, "Arial", 0, 12, FONT_BOLD);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(Font_Get(nullptr, "Arial", 0, 12, FONT_BOLD), bold);
    EXPECT_EQ(Font_Get(dc, "Arial", 0, 12, FONT_BOLD), bold);
    EXPECT_NE(Font_Get(dc, "Arial", 0, 12, FONT_ITALIC), bold);
    LOGFONTA font;
    ASSERT_GT(GetObjectA(bold, sizeof(font), &font), 0);
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_STREQ(font.lfFaceName, "Arial");

    // The reference average width is 6: width 5 at height 12 gives 2.5,
    // rounded to 3; height 0 gives no ratio.
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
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
    EXPECT_EQ(Font_Get(nullptr, "Arial", 0, 12, FONT_BOLD), nullptr);
    ReleaseDC(Main, dc);
}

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

}  // namespace
