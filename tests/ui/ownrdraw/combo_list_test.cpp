/*
 * Drives owner-drawn combo boxes, their drop-down lists, list boxes and tabs with window messages
 * and checks answers, records, pixels, sounds and notices. Each test builds a dialog of plain
 * controls, subclasses it and fills it through the ODM messages. The controls keep their items in
 * two places, the standard control and the owner-draw record, and many checks compare the two. A
 * drop-down list is a window of its own that takes the mouse while open and reports back to its
 * combo. The font has a fixed size, so row heights and text widths can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "graphics/picture/bmp_writer.h"
#include "graphics/surface/bsurface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_helpers.h"
#include "graphics/text/font_writer.h"
#include "graphics/picture/pcx_cache.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog_template_writer.h"
#include "rules/rules.h"
#include "ui/dialogs/control_text.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/combo_box.h"
#include "ui/ownrdraw/combo_drop.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/list_box.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/owner_draw_screen.h"
#include "ui/ownrdraw/pictures.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/tab.h"
#include "ui/ownrdraw/window_proc.h"
#include "ui/screens/ui_art.h"
#include "ui/ui_art_files.h"

namespace {

// Kept in the order played. At namespace scope because the spy is a plain function; like
// Dialog_Heard, it lasts from test to test and is emptied in SetUp.
std::vector<int32_t> Sounds;
void Note_Sound(int32_t index) { Sounds.push_back(index); }

struct Heard {
    uint32_t Message;
    WPARAM WParam;
    LPARAM LParam;
};
std::vector<Heard> Dialog_Heard;

// Notes the WM_COMMAND messages that controls send to their parent. Returning 0 leaves every
// message to the default handling.
INT_PTR Listening_Dialog(HWND, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_COMMAND) {
        Dialog_Heard.push_back({message, wparam, lparam});
    }
    return 0;
}

// Three different numbers, so that the list of sounds shows which was played and in what order.
constexpr int32_t OPEN = 21;
constexpr int32_t CLOSE = 22;
constexpr int32_t CLICK = 23;
// The test font: every printable character 6 pixels wide, lines 9 high.
constexpr int32_t GLYPH = 6;
// Combo rows are six pixels higher than a line, 15 in all; list box rows are two higher, 11 in
// all.
constexpr int32_t LINE = 9;

std::vector<uint8_t> Block_Font()
{
    FontDescription description;
    description.Rows = 8;
    description.LineHeight = LINE;
    for (WideChar code = 0x20; code < 0x7F; ++code) {
        FontGlyph glyph;
        glyph.Code = code;
        glyph.Width = GLYPH;
        // The space is left empty; all other characters share one block, so a pixel check does not
        // depend on which letter was drawn.
        glyph.Bitmap.assign(8, code == 0x20 ? 0 : 0x78);
        description.Glyphs.push_back(glyph);
    }
    return Build_Range_Font(description);
}

// A control placed in pixels of the dialog's client area.
struct Placed {
    const char* Class;
    uint32_t Style;
    uint32_t Id;
    // Edges, not a size: {20, 20, 220, 320} is 200 wide and 300 high.
    RECT Place;
};

// The art pack's pictures, a 6-pixel font, the combo's drop-down class and
// the rows of the combo boxes, lists and tabs; sounds and commands heard.
class ComboListTest : public OwnerDrawScreenTest {
protected:
    void SetUp() override
    {
        OwnerDrawScreenTest::SetUp();
        ASSERT_TRUE(Load_Font_Bytes(Font, Block_Font()));
        SavedFont = GameFont;
        SavedText = GameText;
        GameFont = &Font;
        GameText = &Printer;
        OwnerDraw_Load_Images();
        Install_Owner_Draw_Hooks();
        WNDCLASSA drop;
        drop.lpfnWndProc = ComboDrop_Window_Proc;
        drop.lpszClassName = COMBO_DROP_CLASS;
        // Registered before any combo is opened, since the drop-down list is a window of this
        // class.
        RegisterClassA(&drop);
        AlternateSurface->Fill(0x8410);
        Rules = &TestRules;
        TestRules.GUIComboOpenSound = OPEN;
        TestRules.GUIComboCloseSound = CLOSE;
        TestRules.GenericClick = CLICK;
        Sounds.clear();
        Dialog_Heard.clear();
        OwnerDraw_Sound_Spy = Note_Sound;
    }
    void TearDown() override
    {
        OwnerDraw_Sound_Spy = nullptr;
        Rules = nullptr;
        // The records go while the fixture's font and printer are still in use. The global
        // pointers are put back after that, because Font and Printer end with the fixture.
        Release_Owner_Draw();
        GameFont = SavedFont;
        GameText = SavedText;
        ComboDrop_Master = nullptr;
        OwnerDrawScreenTest::TearDown();
    }

    // Builds the dialog from a template, moves it and its controls to exact pixels, then
    // subclasses, so that the controls have their final size by then. It is painted once and the
    // queue emptied before the test goes on.
    HWND Make_Dialog(const std::vector<Placed>& placed)
    {
        DialogTemplate dialog;
        dialog.Style = WS_CHILD | WS_VISIBLE;
        dialog.Width = 300;
        dialog.Height = 200;
        for (const Placed& p : placed) {
            dialog.Items.push_back(Test_Dialog_Item(p.Class, p.Style, p.Id));
        }
        // Kept in a member so that the bytes outlive this call. A later push_back moves the inner
        // vectors but not their data, so pointers to earlier images stay good.
        Images.push_back(Write_Dialog_Template(dialog));
        HWND window = CreateDialogIndirectParamA(nullptr, Images.back().data(), Images.back().size(), Main,
                                                 Listening_Dialog, 0);
        MoveWindow(window, 0, 0, 600, 440, false);
        for (const Placed& p : placed) {
            MoveWindow(GetDlgItem(window, int32_t(p.Id)), p.Place.left, p.Place.top, p.Place.right - p.Place.left,
                       p.Place.bottom - p.Place.top, false);
        }
        OwnerDraw_Subclass_Dialog(window, 0);
        InvalidateRect(window, nullptr, false);
        UpdateWindow(window);
        Pump();
        return window;
    }
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Timer messages are taken off the queue but not passed on, so nothing driven by time
            // happens in the middle of a test.
            if (msg.message != WM_TIMER) {
                DispatchMessageA(&msg);
            }
        }
    }
    // For windows that have a record; the pointer is not checked. Where a test expects none, it
    // calls OwnerDraw_Find_Record itself.
    static OwnerDraw::WindowData& Record(HWND window) { return *OwnerDraw_Find_Record(window); }
    // Each coordinate is packed into 16 bits, so -10 arrives as 0xFFF6 and the receiver has to
    // read it as signed.
    static LPARAM At(int x, int y) { return MAKELPARAM(uint32_t(x), uint32_t(y)); }
    static void Add(HWND box, const char16_t* text, bool list = false)
    {
        // The message must suit the control: list boxes and combo boxes have their own. A failing
        // ASSERT leaves just this helper, not the test that called it.
        ASSERT_GE(SendMessageA(box, list ? ODM_LIST_ADD_W : ODM_COMBO_ADD_W, 0, LPARAM(text)), 0);
    }
    static RECT Client(HWND window)
    {
        RECT rect{};
        GetClientRect(window, &rect);
        return rect;
    }
    static TRect<int> Screen_Rect(HWND window)
    {
        TRect<int> rect;
        OwnerDraw_Control_Rect(window, rect);
        return rect;
    }
    static unsigned Pixel(int x, int y) { return AlternateSurface->Get_Pixel({x, y}); }

    // A drop-down list combo of the items, at (20, 20), 200 wide, its list
    // reaching `dropped` pixels below its top.
    HWND Combo_With(const std::vector<const char16_t*>& items, int32_t dropped = 300, uint32_t style = CBS_DROPDOWNLIST)
    {
        // The height given to a combo box includes its open list, so `dropped` sets the room for
        // the list rather than the height of the closed box.
        Dialog = Make_Dialog({{"ComboBox", style | WS_VSCROLL, 5, {20, 20, 220, 20 + dropped}}});
        HWND combo = GetDlgItem(Dialog, 5);
        for (const char16_t* item : items) {
            Add(combo, item);
        }
        return combo;
    }
    static HWND Open(HWND combo)
    {
        SendMessageA(combo, CB_SHOWDROPDOWN, 1, 0);
        // Null when the list did not open.
        return Record(combo).DropDown;
    }

    BitFont Font;
    BitText Printer;
    BitFont* SavedFont = nullptr;
    BitText* SavedText = nullptr;
    RulesClass TestRules;
    UIArtFiles Files;
    std::vector<std::vector<uint8_t>> Images;
    HWND Dialog = nullptr;
};

TEST_F(ComboListTest, DropDownSizesItsBarByTheItems)
{
    HWND combo = Combo_With({u"One", u"Two", u"Three"});
    HWND drop = Open(combo);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(ComboDrop_Master, combo);
    EXPECT_EQ(GetCapture(), drop);
    // 9 + 6 = 15, so three items make a list 45 pixels high.
    const int32_t h = int32_t(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(h, LINE + 6);
    // Three items that fit: three rows, the combo's width, no bar.
    EXPECT_EQ(Client(drop).bottom, 3 * h);
    EXPECT_EQ(Client(drop).right, Client(combo).right);
    // WM_NULL asks for nothing. It merely gives the list a message at which to bring its scroll
    // bar up to date; three items fit, so there is none.
    SendMessageA(drop, WM_NULL, 0, 0);
    EXPECT_EQ(Record(drop).Partner, nullptr);

    // Items added while it is open: a bar at the next message, the list
    // 20 pixels narrower; the bar goes with the list.
    for (int i = 0; i < 9; ++i) {
        Add(combo, u"More");
    }
    SendMessageA(drop, WM_NULL, 0, 0);
    HWND bar = Record(drop).Partner;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Record(drop).ScrollWidth, 20);
    EXPECT_EQ(Client(drop).right, Client(combo).right - 20);
    EXPECT_EQ(Record(bar).Owner, drop);

    // The top index: clamped to 0 and to n − H / h.
    SendMessageA(drop, CB_SETTOPINDEX, WPARAM(-5), 0);
    EXPECT_EQ(SendMessageA(drop, CB_GETTOPINDEX, 0, 0), 0);
    SendMessageA(drop, CB_SETTOPINDEX, 1000, 0);
    // Twelve items, and 45 / 15 = 3 rows in view, so the top index stops at 9 and the last item is
    // on the last row.
    EXPECT_EQ(SendMessageA(drop, CB_GETTOPINDEX, 0, 0), 12 - 3);
    // The combo answers for a point over its open list.
    const int32_t below = Client(combo).bottom + 2;
    // Two pixels below the combo is the first row of its list. With the top index at 9 that row is
    // item 9, and one row height further down is item 10.
    EXPECT_EQ(SendMessageA(combo, ODM_PART_AT, 0, At(5, below)), 9);
    EXPECT_EQ(SendMessageA(combo, ODM_PART_AT, 0, At(5, below + h)), 10);

    SendMessageA(combo, CB_SHOWDROPDOWN, 0, 0);
    // Closing destroys the list and its bar together. The combo forgets the window, the list's
    // record is gone, and a point below the combo names no item again.
    EXPECT_FALSE(IsWindow(drop));
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(Record(combo).DropDown, nullptr);
    EXPECT_EQ(OwnerDraw_Find_Record(drop), nullptr);
    EXPECT_EQ(OwnerDraw_Open_Drop_Down(Dialog), nullptr);
    EXPECT_EQ(SendMessageA(combo, ODM_PART_AT, 0, At(5, below)), -1);

    // Destroying the combo closes its list.
    drop = Open(combo);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(OwnerDraw_Open_Drop_Down(Dialog), drop);
    DestroyWindow(combo);
    EXPECT_FALSE(IsWindow(drop));
    EXPECT_EQ(ComboDrop_Window, nullptr);
}

// The dialog's first paint draws an open list after its other controls.
TEST_F(ComboListTest, OpenListPaintsOverTheControlsBelow)
{
    // The list box begins at y 60, where the open list of the combo above will cover it.
    Dialog = Make_Dialog({{"ComboBox", CBS_DROPDOWNLIST, 5, {20, 20, 220, 300}},
                          {"ListBox", LBS_NOTIFY, 6, {20, 60, 220, 200}}});
    HWND combo = GetDlgItem(Dialog, 5);
    for (int i = 0; i < 8; ++i) {
        Add(combo, u"Item");
    }
    HWND drop = Open(combo);
    ASSERT_NE(drop, nullptr);
    Record(drop).HotItem = 2;
    const TRect<int> rect = Screen_Rect(drop);
    const int x = rect.X + rect.Width - 3;
    const int y = rect.Y + 2 * (LINE + 6) + 2;
    // The pixel in the hot row must lie over the list box as well; otherwise the final check would
    // say nothing about which was painted last.
    ASSERT_GE(y, Screen_Rect(GetDlgItem(Dialog, 6)).Y);
    AlternateSurface->Fill(0);
    // Puts the dialog back to its first paint, the one that draws an open list after the other
    // controls.
    Record(Dialog).PaintStage = 0;
    InvalidateRect(Dialog, nullptr, false);
    UpdateWindow(Dialog);
    // A COLORREF has red in its lowest byte, so 0x0000FF is red, the colour of the hot row.
    EXPECT_EQ(Pixel(x, y), OwnerDraw_Colour_To_Pixel(0x0000FF));
}

TEST_F(ComboListTest, DropDownClicks)
{
    struct Case {
        const char* Name;
        int X, Y;
        int32_t Selection;
        bool Command;
    };
    const int32_t h = LINE + 6;
    // The list is 3 rows: y 3h is its bottom edge, still inside.
    const Case cases[] = {
        {"first row", 5, 2, 0, true},
        {"below the last item", 5, 3 * h, 2, true},
        {"outside", 5, 3 * h + 40, -1, false},
        {"left of it", -10, 5, -1, false},
    };
    // A fresh dialog for each case, because a click closes the list whether or not it chose an
    // item.
    for (const Case& c : cases) {
        HWND combo = Combo_With({u"One", u"Two", u"Three"});
        HWND drop = Open(combo);
        ASSERT_NE(drop, nullptr) << c.Name;
        // Opening has already played its sound, so both records are emptied to hold only what the
        // click causes.
        Sounds.clear();
        Dialog_Heard.clear();
        SendMessageA(drop, WM_LBUTTONDOWN, 0, At(c.X, c.Y));
        Pump();
        EXPECT_FALSE(IsWindow(drop)) << c.Name;
        EXPECT_NE(GetCapture(), drop) << c.Name;
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.Selection) << c.Name;
        EXPECT_EQ(Sounds, (std::vector<int32_t>{CLOSE})) << c.Name;
        // A click outside closes the list with its sound but leaves the selection at -1 and tells
        // the dialog nothing.
        ASSERT_EQ(Dialog_Heard.size(), c.Command ? 1u : 0u) << c.Name;
        if (c.Command) {
            EXPECT_EQ(Dialog_Heard[0].WParam, MAKEWPARAM(5, CBN_SELCHANGE)) << c.Name;
            EXPECT_EQ(HWND(Dialog_Heard[0].LParam), combo) << c.Name;
        }
        DestroyWindow(Dialog);
    }
}

TEST_F(ComboListTest, ComboOpensOnlyFromItsArrow)
{
    HWND combo = Combo_With({u"One"});
    const int32_t width = Client(combo).right;
    // 25 pixels from the right edge is still the text; 5 pixels from it is the arrow.
    SendMessageA(combo, WM_LBUTTONDOWN, 0, At(width - 25, 3));
    Pump();
    EXPECT_EQ(Record(combo).DropDown, nullptr);
    SendMessageA(combo, WM_LBUTTONDOWN, 0, At(width - 5, 3));
    Pump();
    EXPECT_NE(Record(combo).DropDown, nullptr);
    // The sound is played at both presses, although only the second opens the list.
    EXPECT_EQ(Sounds, (std::vector<int32_t>{OPEN, OPEN}));
}

TEST_F(ComboListTest, OpenListHeight)
{
    struct Case {
        int32_t Items;
        int32_t MaxRows;
        int32_t Dropped;
        int32_t Rows;
    };
    const int32_t h = LINE + 6;
    // A limit of 0 means none. A dropped height of 100 has room for 100 / 15 = 6 rows. In the last
    // case the dialog ends first: 440 - 20 - 17 - 1 = 402, and 402 / 15 = 26 rows.
    const Case cases[] = {
        {12, 5, 300, 5},  // the limit
        {3, 0, 300, 3},   // all fit
        {12, 0, 100, 100 / h},  // the dropped rectangle's room
        {40, 0, 900, (440 - 20 - (LINE + 8) - 1) / h},  // cut at the dialog's bottom
    };
    for (const Case& c : cases) {
        std::vector<const char16_t*> items(size_t(c.Items), u"Item");
        HWND combo = Combo_With(items, c.Dropped);
        SendMessageA(combo, ODM_COMBO_SET_MAX_ROWS, 0, c.MaxRows);
        HWND drop = Open(combo);
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(Client(drop).bottom, c.Rows * h) << c.Items << " " << c.MaxRows << " " << c.Dropped;
        DestroyWindow(Dialog);
    }
}

TEST_F(ComboListTest, ElidedTexts)
{
    const int32_t c = OwnerDraw_Text_Width(u"x", &Font);
    ASSERT_EQ(OwnerDraw_Text_Width(u"abcdef", &Font), 6 * c);
    struct Case {
        int32_t Width;
        const char16_t* Shown;
    };
    // The dots count as characters. At 6c the text fits whole; one pixel less leaves room for
    // five, so two letters and the dots. Below 3c the dots are still given in full, even at a
    // width of 1.
    const Case cases[] = {
        {6 * c, u"abcdef"}, {6 * c - 1, u"ab..."}, {5 * c, u"ab..."}, {5 * c - 1, u"a..."}, {3 * c, u"..."}, {1, u"..."},
    };
    for (const Case& each : cases) {
        EXPECT_TRUE(OwnerDraw_Elide_Text(u"abcdef", each.Width, &Font) == each.Shown) << each.Width;
    }
    // An empty text gets no dots, even with no room at all.
    EXPECT_TRUE(OwnerDraw_Elide_Text(u"", 0, &Font) == u"");
}

TEST_F(ComboListTest, DropDownPaintsItsRows)
{
    // 3 × 15 + 5 = 50 pixels, so three of the five items are in view.
    HWND combo = Combo_With({u"One", u"Two", u"Three", u"Four", u"Five"}, 3 * (LINE + 6) + 5);
    SendMessageA(combo, ODM_COMBO_SET_SWATCHES, 0, 1);
    // The WPARAM is the item's index, so the green swatch belongs to row 1.
    SendMessageA(combo, ODM_SET_TEXT_COLOUR, 1, 0x00FF00);
    HWND drop = Open(combo);
    ASSERT_NE(drop, nullptr);
    ASSERT_EQ(Client(drop).bottom / (LINE + 6), 3);
    const int32_t h = LINE + 6;
    const auto row_pixel = [&](int row) {
        const TRect<int> rect = Screen_Rect(drop);
        // Close to the right edge and the top of the row, where neither the short text nor the
        // swatch reaches, so the pixel shows the row's own colour.
        return Pixel(rect.X + rect.Width - 2, rect.Y + row * h + 1);
    };
    const unsigned hot = OwnerDraw_Colour_To_Pixel(0x0000FF);
    const unsigned swatch = OwnerDraw_Colour_To_Pixel(0x00FF00);
    Record(drop).HotItem = 0;
    InvalidateRect(drop, nullptr, false);
    UpdateWindow(drop);
    EXPECT_EQ(row_pixel(0), hot);
    const TRect<int> rect = Screen_Rect(drop);
    EXPECT_EQ(Pixel(rect.X + rect.Width - 5, rect.Y + h + 4), swatch);
    EXPECT_EQ(Record(drop).Background->Get_Width(), rect.Width);

    // A hot item below the visible rows is not drawn.
    Record(drop).HotItem = 4;
    AlternateSurface->Fill(0);
    InvalidateRect(drop, nullptr, false);
    UpdateWindow(drop);
    for (int row = 0; row < 3; ++row) {
        EXPECT_NE(row_pixel(row), hot) << row;
    }
    EXPECT_NE(Pixel(rect.X + 2, rect.Y + rect.Height + 1), hot);

    // The background: the dialog's picture under the list, darkened once.
    auto* picture = new BSurface(600, 440, 2);
    picture->Fill(0xFFFF);
    Record(Dialog).Set_Background(picture);
    // The list keeps its darkened picture once made, so the old one is dropped to have the next
    // paint make another from the dialog's new picture.
    Record(drop).Free_Background();
    Record(drop).ShadeAlpha = 128;
    Record(drop).HotItem = -1;
    InvalidateRect(drop, nullptr, false);
    UpdateWindow(drop);
    EXPECT_EQ(Pixel(rect.X + rect.Width - 2, rect.Y + 1), OwnerDraw_Blend_Pixel(0xFFFF, 0, 128));
    EXPECT_EQ(Record(drop).Background->Get_Pixel({0, 0}), OwnerDraw_Blend_Pixel(0xFFFF, 0, 128));
}

// The items' data are the callers' (pointer-sized); the standard control
// keeps the node's handle, so anything else there names no item.
TEST_F(ComboListTest, ItemDataGoesThroughTheNodes)
{
    HWND combo = Combo_With({u"One", u"Two"});
    // Its address is an arbitrary pointer-sized value, which would come back changed if it were
    // cut to 32 bits on the way.
    static int object = 0;
    const intptr_t pointer = reinterpret_cast<intptr_t>(&object);
    EXPECT_NE(SendMessageA(combo, CB_SETITEMDATA, 1, pointer), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), pointer);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 7, 0), CB_ERR);

    // A foreign value in the standard control: an empty row, no text read.
    OwnerDraw_Call_Old_Proc(combo, CB_SETITEMDATA, 0, pointer);
    // The stored value is no handle of a node, so the lookup gives null instead of treating it as
    // a pointer. The list must still open and paint, and item 1 must still read as before.
    EXPECT_EQ(OwnerDraw_Item_Node(combo, 0), nullptr);
    HWND drop = Open(combo);
    ASSERT_NE(drop, nullptr);
    UpdateWindow(drop);
    WideString text;
    Combo_Get_Wide_Item_Text(combo, 1, text);
    EXPECT_TRUE(text == u"Two");
}

// An old procedure that answers a zero item height.
WNDPROC Real_Old = nullptr;
// Takes the place of a combo's old procedure and changes one answer. All else goes on to Real_Old,
// which has to be set before this is put in.
LRESULT Flat_Items(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == CB_GETITEMHEIGHT) {
        return 0;
    }
    return CallWindowProcA(Real_Old, window, message, wparam, lparam);
}

TEST_F(ComboListTest, ZeroItemHeightCountsAsOne)
{
    HWND combo = Combo_With({u"One", u"Two"});
    HWND drop = Open(combo);
    ASSERT_NE(drop, nullptr);
    WNDPROC* old = nullptr;
    // Find gives the address of the stored entry, so writing through `old` changes where the
    // combo's messages go. The real procedure is written back at the end.
    ASSERT_TRUE(OwnerDraw_Old_Procs.Find(combo, old));
    Real_Old = *old;
    *old = Flat_Items;
    // The height of 0 is taken as 1, which avoids a division by zero: y 1 is then row 1, and y 0
    // is row 0.
    EXPECT_EQ(SendMessageA(drop, ODM_PART_AT, 0, At(3, 1)), 1);
    SendMessageA(drop, WM_MOUSEMOVE, 0, At(3, 0));
    EXPECT_EQ(Record(drop).HotItem, 0);
    SendMessageA(drop, WM_LBUTTONDOWN, 0, At(3, 1));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    *old = Real_Old;
}

TEST_F(ComboListTest, SwatchIndexOutsideTheTableIsIgnored)
{
    HWND combo = Combo_With({u"One"});
    // The table has fifty entries, 0 to 49. As a WPARAM, -1 is the largest value there is, so one
    // upper bound covers it too.
    for (WPARAM index : {WPARAM(50), WPARAM(51), WPARAM(-1)}) {
        SendMessageA(combo, ODM_SET_TEXT_COLOUR, index, 0x123456);
    }
    SendMessageA(combo, ODM_SET_TEXT_COLOUR, 49, 0x00FF00);
    const OwnerDraw::WindowData& record = Record(combo);
    EXPECT_EQ(record.ItemColours[49], 0x00FF00u);
    // An entry that was not set holds -1, which stands for no colour.
    EXPECT_EQ(record.ItemColours[0], COLORREF(-1));
    EXPECT_EQ(record.Picture, nullptr);
    EXPECT_EQ(record.PressedPicture, nullptr);
}

TEST_F(ComboListTest, SelectionShowsElidedWithItsSwatch)
{
    HWND combo = Combo_With({u"A very long item text that cannot fit at all", u"B"});
    SendMessageA(combo, ODM_COMBO_SET_SWATCHES, 0, 1);
    SendMessageA(combo, ODM_SET_TEXT_COLOUR, 0, 0x00FF00);
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    // Asked of the standard control directly: the selection has to be passed on, not just kept in
    // the record.
    EXPECT_EQ(OwnerDraw_Call_Old_Proc(combo, CB_GETCURSEL, 0, 0), 0);
    InvalidateRect(combo, nullptr, false);
    UpdateWindow(combo);
    const TRect<int> rect = Screen_Rect(combo);
    // Past the text the swatch shows; the text stops short of the arrow.
    const int32_t room = rect.Width - 20;
    const WideString shown = OwnerDraw_Elide_Text(u"A very long item text that cannot fit at all", room, &Font);
    EXPECT_EQ(shown.Char_At(shown.Length() - 1), u'.');
    EXPECT_LE(OwnerDraw_Text_Width(shown.Peek(), &Font), room);
    EXPECT_EQ(Pixel(rect.X + room - 3, rect.Y + 3), OwnerDraw_Colour_To_Pixel(0x00FF00));
}

TEST_F(ComboListTest, DropDownComboHandsItsTextToTheEdit)
{
    HWND combo = Combo_With({u"First", u"Second"}, 300, CBS_DROPDOWN);
    // A CBS_DROPDOWN combo has an edit control as its child, found by a fixed id.
    HWND edit = GetDlgItem(combo, Combo_Edit_Id);
    ASSERT_NE(edit, nullptr);
    SendMessageA(combo, CB_LIMITTEXT, 5, 0);
    // The limit given to the combo ends up in its edit. It holds for typing: "Second" has six
    // characters and is still set whole below.
    EXPECT_EQ(OwnerDraw_Call_Old_Proc(edit, EM_GETLIMITTEXT, 0, 0), 5);
    // The answer here is 0, not the index as from a plain combo box, so the selection is read back
    // separately.
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 1, 0), 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Record(edit).Text == u"Second");
    // The edit's change reaches the dialog as the combo's (setting the text
    // above has notified already).
    Dialog_Heard.clear();
    // The edit's parent is the combo, so the notice arrives there first. The combo sends it on
    // under its own id and with the combo's code.
    SendMessageA(combo, WM_COMMAND, MAKEWPARAM(Combo_Edit_Id, EN_CHANGE), LPARAM(edit));
    ASSERT_EQ(Dialog_Heard.size(), 1u);
    EXPECT_EQ(Dialog_Heard[0].WParam, MAKEWPARAM(5, CBN_EDITCHANGE));
}

TEST_F(ComboListTest, ItemTextsAreCutToTheRequest)
{
    Dialog = Make_Dialog({{"ComboBox", CBS_DROPDOWNLIST, 5, {20, 20, 220, 200}},
                          {"ListBox", LBS_NOTIFY, 6, {20, 60, 220, 200}}});
    HWND combo = GetDlgItem(Dialog, 5);
    HWND list = GetDlgItem(Dialog, 6);
    Add(combo, u"abcdef");
    SendMessageA(list, ODM_LIST_ADD_A, 0, LPARAM("uvwxyz"));
    char16_t wide[8];
    std::fill(std::begin(wide), std::end(wide), u'#');
    // The size counts characters and includes the terminating zero: 4 gives "abc" and returns 3.
    // The filler after it shows that nothing was written past the size.
    OwnerDraw::TextRequest request{wide, 4};
    EXPECT_EQ(SendMessageA(combo, ODM_COMBO_GET_TEXT_W, 0, LPARAM(&request)), 3);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(wide[4], u'#');
    char narrow[8];
    std::fill(std::begin(narrow), std::end(narrow), '#');
    OwnerDraw::TextRequest small{narrow, 3};
    EXPECT_EQ(SendMessageA(list, ODM_LIST_GET_TEXT_A, 0, LPARAM(&small)), 2);
    EXPECT_EQ(std::string(narrow), "uv");
    EXPECT_EQ(narrow[3], '#');
    // An item that does not exist returns 0 and leaves an empty string, so the caller does not
    // read the text from the request before.
    EXPECT_EQ(SendMessageA(list, ODM_LIST_GET_TEXT_A, 5, LPARAM(&small)), 0);
    EXPECT_EQ(narrow[0], 0);
    // The list's item was added as narrow text and the combo's as wide, and each item remembers
    // which it was.
    EXPECT_EQ(SendMessageA(list, ODM_LIST_ITEM_IS_WIDE, 0, 0), 0);
    EXPECT_EQ(SendMessageA(combo, ODM_COMBO_ITEM_IS_WIDE, 0, 0), 1);
    // The full length, not the part that was copied.
    EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 0, 0), 6);
}

TEST_F(ComboListTest, FindByPrefixAndExactly)
{
    Dialog = Make_Dialog({{"ComboBox", CBS_DROPDOWNLIST, 5, {20, 20, 220, 200}},
                          {"ListBox", LBS_NOTIFY, 6, {20, 60, 220, 200}}});
    struct Box {
        HWND Window;
        bool List;
        uint32_t Prefix, Exact, Select;
    };
    const Box boxes[] = {
        {GetDlgItem(Dialog, 5), false, ODM_COMBO_FIND_PREFIX_W, ODM_COMBO_FIND_EXACT_A, ODM_COMBO_SELECT_W},
        {GetDlgItem(Dialog, 6), true, ODM_LIST_FIND_PREFIX_W, ODM_LIST_FIND_EXACT_A, ODM_LIST_SELECT_W},
    };
    for (const Box& box : boxes) {
        // The mixed case matters: "ABC" at 1, "abd" at 2 and "AB" at 3 all begin with "ab" once
        // case is ignored, while just the last equals it.
        for (const char16_t* text : {u"xyz", u"ABC", u"abd", u"AB"}) {
            Add(box.Window, text, box.List);
        }
        EXPECT_EQ(SendMessageA(box.Window, box.Prefix, 0, LPARAM(u"ab")), 1);
        // The WPARAM is the first index looked at, so a search from 2 finds item 2 itself. From 4,
        // past the end, it finds nothing and does not start over, unlike the standard find
        // messages.
        EXPECT_EQ(SendMessageA(box.Window, box.Prefix, 2, LPARAM(u"ab")), 2);
        EXPECT_EQ(SendMessageA(box.Window, box.Prefix, 4, LPARAM(u"ab")), -1);
        EXPECT_EQ(SendMessageA(box.Window, box.Exact, 0, LPARAM("ab")), 3);
        EXPECT_EQ(SendMessageA(box.Window, box.Exact, 0, LPARAM("abx")), -1);
        EXPECT_EQ(SendMessageA(box.Window, box.Select, 0, LPARAM(u"AbD")), 2);
        // Selecting by text also makes the item found the current one.
        EXPECT_EQ(SendMessageA(box.Window, box.List ? LB_GETCURSEL : CB_GETCURSEL, 0, 0), 2);
    }
}

TEST_F(ComboListTest, ListSelectionAndNotices)
{
    Dialog = Make_Dialog({{"ListBox", LBS_NOTIFY, 6, {20, 20, 220, 200}},
                          {"ListBox", LBS_MULTIPLESEL, 7, {240, 20, 440, 200}}});
    HWND list = GetDlgItem(Dialog, 6);
    HWND multi = GetDlgItem(Dialog, 7);
    for (HWND box : {list, multi}) {
        for (const char16_t* text : {u"One", u"Two", u"Three"}) {
            Add(box, text, true);
        }
    }
    const int32_t h = int32_t(OwnerDraw_Call_Old_Proc(list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(h, LINE + 2);
    // Counts the selection notices from one control, told apart by its id in the low word, since
    // both lists report to the same dialog.
    const auto notices = [&](HWND box) {
        size_t n = 0;
        for (const Heard& heard : Dialog_Heard) {
            n += heard.WParam == MAKEWPARAM(uint32_t(GetDlgCtrlID(box)), LBN_SELCHANGE) ? 1 : 0;
        }
        return n;
    };

    SendMessageA(list, LB_SETCURSEL, 1, 0);
    Dialog_Heard.clear();
    // Past the end: nothing changes, the parent hears of it.
    SendMessageA(list, LB_SETCURSEL, 3, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(notices(list), 1u);
    // A click: once from LB_SETCURSEL, once after the click.
    Dialog_Heard.clear();
    // 2 × 11 + 2 = 24, a little way into item 2.
    SendMessageA(list, WM_LBUTTONDOWN, 0, At(5, 2 * h + 2));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageA(list, LB_GETSEL, 1, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETSEL, 2, 0), 1);
    EXPECT_EQ(notices(list), 2u);
    // Sounds is not emptied in this test, so the one click sound also shows that the two
    // LB_SETCURSEL messages played none.
    EXPECT_EQ(Sounds, (std::vector<int32_t>{CLICK}));

    // Multiple selection toggles; a click below the items changes nothing;
    // the right button clears.
    SendMessageA(multi, WM_LBUTTONDOWN, 0, At(5, 2));
    // Item 2 is clicked twice and ends unselected. The click after that, at y 57, lies below the
    // three rows, so item 0 alone stays selected.
    SendMessageA(multi, WM_LBUTTONDOWN, 0, At(5, 2 * h + 2));
    SendMessageA(multi, WM_LBUTTONDOWN, 0, At(5, 2 * h + 2));
    SendMessageA(multi, WM_LBUTTONDOWN, 0, At(5, 5 * h + 2));
    EXPECT_EQ(SendMessageA(multi, LB_GETSELCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(multi, LB_GETSEL, 0, 0), 1);
    int32_t items[4] = {};
    EXPECT_EQ(SendMessageA(multi, LB_GETSELITEMS, 4, LPARAM(items)), 1);
    EXPECT_EQ(items[0], 0);
    SendMessageA(multi, WM_RBUTTONDOWN, 0, At(5, 2));
    EXPECT_EQ(SendMessageA(multi, LB_GETSELCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(multi, LB_GETCURSEL, 0, 0), -1);
    // The range runs from 1 to 9 and is cut to the items there are, 1 and 2.
    SendMessageA(multi, LB_SELITEMRANGE, 1, MAKELPARAM(1, 9));
    EXPECT_EQ(SendMessageA(multi, LB_GETSELCOUNT, 0, 0), 2);
    // -1 would mean all items; -2 is simply a wrong index.
    EXPECT_EQ(SendMessageA(multi, LB_SETSEL, 1, -2), LB_ERR);
}

TEST_F(ComboListTest, ListColumnsAndMeters)
{
    Dialog = Make_Dialog({{"ListBox", LBS_NOTIFY, 6, {20, 20, 320, 200}}});
    HWND list = GetDlgItem(Dialog, 6);
    EXPECT_EQ(SendMessageA(list, ODM_LIST_REMOVE_COLUMN, 0, 0), -1);
    OwnerDraw::ListEntry meter;
    meter.EntryKind = 3;
    // There are no columns yet, so the entry has no place to go.
    EXPECT_EQ(SendMessageA(list, ODM_LIST_SET_ENTRY, MAKEWPARAM(0, 0), LPARAM(&meter)), -1);
    for (int i = 0; i < 4; ++i) {
        Add(list, u"Row", true);
    }
    SendMessageA(list, ODM_LIST_ADD_COLUMN, 0, 0);
    // A column is known by its left edge, given in LPARAM. In ODM_LIST_SET_ENTRY the low word must
    // name that edge exactly and the high word is the row: 50 is no column, and row 4 is past the
    // last.
    SendMessageA(list, ODM_LIST_ADD_COLUMN, 0, 100);
    EXPECT_EQ(SendMessageA(list, ODM_LIST_SET_ENTRY, MAKEWPARAM(50, 0), LPARAM(&meter)), -1);
    EXPECT_EQ(SendMessageA(list, ODM_LIST_SET_ENTRY, MAKEWPARAM(100, 4), LPARAM(&meter)), -1);
    struct Case {
        int32_t Value;
        COLORREF Colour;
        int32_t Filled;
    };
    // A value past the full bar is drawn full, inside its cell.
    const Case cases[] = {{250, RGB(0, 192, 0), 8},
                          {-1, RGB(0, 0, 192), 32},
                          {5000, RGB(192, 0, 0), 32},
                          {INT32_MAX, RGB(192, 0, 0), 32}};
    for (int row = 0; row < 4; ++row) {
        meter.EntryValue = cases[row].Value;
        meter.EntryHelp = row == 0 ? u"Quarter" : u"";
        ASSERT_EQ(SendMessageA(list, ODM_LIST_SET_ENTRY, MAKEWPARAM(100, uint32_t(row)), LPARAM(&meter)), 0);
    }
    OwnerDraw::ListEntry own;
    own.EntryKind = 1;
    own.EntryText = u"Own";
    ASSERT_EQ(SendMessageA(list, ODM_LIST_SET_ENTRY, MAKEWPARAM(0, 2), LPARAM(&own)), 0);
    // Setting row 2 makes cells 0 to 2 and no more. The two before it are filled in as kind 4, and
    // row 3 has no cell of its own here.
    ASSERT_EQ(Record(list).Columns[0].Cells.size(), 3u);
    EXPECT_EQ(Record(list).Columns[0].Cells[0].EntryKind, 4) << "the first column shows the item";
    AlternateSurface->Fill(0);
    InvalidateRect(list, nullptr, false);
    UpdateWindow(list);
    const TRect<int> rect = Screen_Rect(list);
    const int32_t h = LINE + 2;
    for (int row = 0; row < 4; ++row) {
        const Case& c = cases[row];
        // One pixel of border, the rows above, then six pixels down, which is about the middle of
        // an 11-pixel row. The bar begins at the column's edge, 100, after the same border.
        const int y = rect.Y + 1 + row * h + 6;
        const int x = rect.X + 1 + 100;
        EXPECT_EQ(Pixel(x + c.Filled - 1, y), OwnerDraw_Colour_To_Pixel(c.Colour)) << c.Value;
        // Together with the check above this fixes the bar's end to the pixel: the last filled one
        // has the colour and the next does not.
        EXPECT_NE(Pixel(x + c.Filled, y), OwnerDraw_Colour_To_Pixel(c.Colour)) << c.Value;
    }

    char16_t help[16];
    OwnerDraw::TextRequest request{help, 16};
    // Here the WPARAM is a point, not a column and row: x 120 lies in the column that starts at
    // 100, and y 2 in row 0. The answer is the row, even when its help text is empty, as for row 1
    // below.
    EXPECT_EQ(SendMessageA(list, ODM_LIST_ENTRY_HELP, MAKEWPARAM(120, 2), LPARAM(&request)), 0);
    EXPECT_EQ(std::u16string(help), u"Quarter");
    EXPECT_EQ(SendMessageA(list, ODM_LIST_ENTRY_HELP, MAKEWPARAM(120, uint32_t(h + 2)), LPARAM(&request)), 1);

    // Inserting moves the cells down; resetting drops the columns.
    SendMessageA(list, ODM_LIST_INSERT_W, 0, LPARAM(u"New"));
    EXPECT_EQ(Record(list).Columns[1].Cells[1].EntryValue, 250);
    SendMessageA(list, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(Record(list).Columns[1].Cells[0].EntryValue, 250);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    Add(list, u"Again", true);
    // The row exists again but the column at 100 went with the reset, so the entry is refused.
    EXPECT_EQ(SendMessageA(list, ODM_LIST_SET_ENTRY, MAKEWPARAM(100, 0), LPARAM(&meter)), -1);
}

TEST_F(ComboListTest, ListScrollBarFollowsTheItems)
{
    const int32_t h = LINE + 2;
    // Five rows of 11 and a border of one pixel at the top and bottom, 57 in all.
    Dialog = Make_Dialog({{"ListBox", LBS_NOTIFY, 6, {20, 20, 220, 20 + 5 * h + 2}}});
    HWND list = GetDlgItem(Dialog, 6);
    for (int i = 0; i < 10; ++i) {
        Add(list, u"Row", true);
    }
    HWND bar = HWND(SendMessageA(list, ODM_LIST_SCROLL_BAR, 0, 0));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Record(bar).Owner, list);
    EXPECT_EQ(Client(list).right, 200 - 20);
    // The range is the highest top index, ten items less the five in view, and a top index of 99
    // is held to the same 5.
    EXPECT_EQ(Record(bar).RangeMax, 10 - 5);
    SendMessageA(list, LB_SETTOPINDEX, 99, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 5);
    RECT item{};
    // With item 5 on top, item 4 is out of view and has no rectangle. Item 6 is the second row, so
    // its top is one row height, 11.
    EXPECT_EQ(SendMessageA(list, LB_GETITEMRECT, 4, LPARAM(&item)), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMRECT, 6, LPARAM(&item)), 0);
    EXPECT_EQ(item.top, h);
    EXPECT_EQ(SendMessageA(list, ODM_PART_AT, 0, At(3, h + 1)), 6);

    // While painting is held the bar stays, and its range is left alone
    // once the items fit.
    SendMessageA(list, ODM_SET_SUSPENDED, 0, 1);
    for (int i = 0; i < 8; ++i) {
        SendMessageA(list, LB_DELETESTRING, 0, 0);
    }
    SendMessageA(list, WM_NULL, 0, 0);
    EXPECT_EQ(SendMessageA(list, ODM_LIST_SCROLL_BAR, 0, 0), LRESULT(bar));
    EXPECT_GT(Record(bar).RangeMax, 0);
    SendMessageA(list, ODM_SET_SUSPENDED, 0, 0);
    SendMessageA(list, WM_NULL, 0, 0);
    EXPECT_EQ(SendMessageA(list, ODM_LIST_SCROLL_BAR, 0, 0), 0);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(Client(list).right, 200);
}

// Spies on what the tab control's own procedure is asked.
std::vector<int32_t> Tab_Reads;
bool Tab_Reads_Fail = false;
WNDPROC Tab_Old = nullptr;
// Put in place of the tab control's old procedure. It notes which tabs are read, in order, and can
// make the read fail; all else goes on to Tab_Old.
LRESULT Tab_Spy(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == TCM_GETITEMA) {
        Tab_Reads.push_back(int32_t(wparam));
        if (Tab_Reads_Fail) {
            return 0;
        }
    }
    return CallWindowProcA(Tab_Old, window, message, wparam, lparam);
}

TEST_F(ComboListTest, TabsDrawTheSelectedOneLast)
{
    Dialog = Make_Dialog({{"SysTabControl32", 0, 8, {20, 20, 420, 300}}});
    HWND tabs = GetDlgItem(Dialog, 8);
    for (const char* text : {"Alpha", "Title", "Gamma"}) {
        TCITEMA item;
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(text);
        // An index past the end appends, so the tabs keep the order of the loop.
        SendMessageA(tabs, TCM_INSERTITEMA, 9, LPARAM(&item));
    }
    SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
    RECT first{};
    SendMessageA(tabs, TCM_GETITEMRECT, 0, LPARAM(&first));
    const BSurface* end = OwnerDraw_Get_Picture("tab_tlu.pcx");
    ASSERT_NE(end, nullptr);
    // The tabs are one pixel lower than their end picture; the 40-pixel picture at the end of this
    // test gives 39.
    EXPECT_EQ(first.bottom - first.top, const_cast<BSurface*>(end)->Get_Height() - 1);
    EXPECT_EQ(first.right - first.left, OWNER_DRAW_TAB_WIDTH);

    WNDPROC* old = nullptr;
    ASSERT_TRUE(OwnerDraw_Old_Procs.Find(tabs, old));
    Tab_Old = *old;
    *old = Tab_Spy;
    Tab_Reads.clear();
    InvalidateRect(tabs, nullptr, false);
    UpdateWindow(tabs);
    // The text is read as a tab is drawn, so the reads show the order: the others from the last to
    // the first, then the selected tab 1, which can thus cover the edges of its neighbours.
    EXPECT_EQ(Tab_Reads, (std::vector<int32_t>{2, 0, 1}));

    // A text that cannot be read shows "Title": tab 1 then looks as with its
    // own text "Title".
    const TRect<int> rect = Screen_Rect(tabs);
    const auto tab_pixels = [&]() {
        std::vector<unsigned> pixels;
        RECT second{};
        SendMessageA(tabs, TCM_GETITEMRECT, 1, LPARAM(&second));
        for (int y = rect.Y + second.top; y < rect.Y + second.bottom; ++y) {
            // Starts six pixels left of the tab to take in the part that reaches over its
            // neighbour.
            for (int x = rect.X + second.left - 6; x < rect.X + second.right; ++x) {
                pixels.push_back(Pixel(x, y));
            }
        }
        return pixels;
    };
    const std::vector<unsigned> titled = tab_pixels();
    Tab_Reads_Fail = true;
    // Filled anew, so that pixels left from the earlier paint cannot pass for the new one.
    AlternateSurface->Fill(0x8410);
    InvalidateRect(tabs, nullptr, false);
    UpdateWindow(tabs);
    Tab_Reads_Fail = false;
    EXPECT_EQ(tab_pixels(), titled);
    *old = Tab_Old;

    // A taller picture makes taller tabs at the next subclassing.
    PaletteClass palette;
    // The cache finds pictures by name, so the old one is removed before another is added under
    // the same name.
    OwnerDraw_Pictures.Remove("tab_tlu.pcx");
    const std::vector<uint8_t> bmp = Build_BMP_Image(8, 40, std::vector<uint8_t>(8 * 40, 1), palette);
    ASSERT_TRUE(OwnerDraw_Pictures.Add_BMP("tab_tlu.pcx", bmp.data(), int(bmp.size())));
    // The tab size is worked out when this message arrives, not at each paint, so the new picture
    // shows only after it.
    SendMessageA(tabs, ODM_SUBCLASSED, 0, 0);
    SendMessageA(tabs, TCM_GETITEMRECT, 0, LPARAM(&first));
    EXPECT_EQ(first.bottom - first.top, 39);
}

// Random adds, inserts, deletes, selections and finds keep every item's
// node reachable by its handle and the selection inside the count.
TEST_F(ComboListTest, RandomEditsKeepItemsAndSelection)
{
    Dialog = Make_Dialog({{"ComboBox", CBS_DROPDOWNLIST, 5, {20, 20, 220, 200}},
                          {"ListBox", LBS_NOTIFY, 6, {240, 20, 440, 200}}});
    // A fixed seed, so that a failing step comes up again at the next run.
    std::mt19937 random(104);
    for (HWND box : {GetDlgItem(Dialog, 5), GetDlgItem(Dialog, 6)}) {
        const bool list = Window_Class_Is(box, "ListBox");
        const uint32_t add = list ? ODM_LIST_ADD_W : ODM_COMBO_ADD_W;
        const uint32_t insert = list ? ODM_LIST_INSERT_A : ODM_COMBO_INSERT_A;
        const uint32_t erase = list ? LB_DELETESTRING : CB_DELETESTRING;
        const uint32_t select = list ? LB_SETCURSEL : CB_SETCURSEL;
        const uint32_t get = list ? LB_GETCURSEL : CB_GETCURSEL;
        const uint32_t find = list ? ODM_LIST_SELECT_W : ODM_COMBO_SELECT_W;
        const uint32_t count_message = list ? LB_GETCOUNT : CB_GETCOUNT;
        std::vector<std::u16string> model;
        int32_t selected = -1;
        for (int step = 0; step < 600; ++step) {
            const int32_t count = int32_t(model.size());
            // Runs from -1 to count + 1, so indexes just outside both ends come up too, and an
            // empty box still gets -1, 0 and 1.
            const int32_t index = int32_t(random() % uint32_t(count + 3)) - 1;
            // There are just 26 texts, so duplicates are common and a find has to give the first
            // of them.
            const std::u16string text = u"item" + std::u16string(1, char16_t(u'a' + random() % 26));
            switch (random() % 5) {
            case 0:
                if (SendMessageA(box, add, 0, LPARAM(text.c_str())) >= 0) {
                    model.push_back(text);
                }
                break;
            case 1:
                if (index >= 0 && index <= count &&
                    SendMessageA(box, insert, WPARAM(index), LPARAM(std::string(text.begin(), text.end()).c_str())) >= 0) {
                    model.insert(model.begin() + index, text);
                    // An insert at or before the selected item moves it down by one. With nothing
                    // selected, -1 is below any index and stays.
                    selected += selected >= index ? 1 : 0;
                }
                break;
            case 2:
                SendMessageA(box, erase, WPARAM(index), 0);
                if (index >= 0 && index < count) {
                    model.erase(model.begin() + index);
                    // Deleting the selected item leaves none selected, and deleting one before it
                    // moves the selection up by one. With 4 selected, erasing 2 gives 3.
                    selected = selected == index ? -1 : selected - (selected > index ? 1 : 0);
                }
                break;
            case 3:
                SendMessageA(box, select, WPARAM(index), 0);
                // A combo box takes an index without an item as none.
                if (index >= -1 && index < count) {
                    selected = index;
                } else if (!list) {
                    selected = -1;
                }
                break;
            default: {
                const LRESULT found = SendMessageA(box, find, 0, LPARAM(text.c_str()));
                const auto at = std::find(model.begin(), model.end(), text);
                ASSERT_EQ(found, at == model.end() ? -1 : at - model.begin());
                // A text that is not found leaves the selection as it was.
                if (found >= 0) {
                    selected = int32_t(found);
                }
                break;
            }
            }
            // Checked after each step: the standard control, the record and the model have to
            // agree on the count, then on the selection, then on each text. The step number in the
            // message shows where they first part.
            ASSERT_EQ(OwnerDraw_Call_Old_Proc(box, count_message, 0, 0), LRESULT(model.size())) << step;
            ASSERT_EQ(Record(box).Item_Count(), int32_t(model.size())) << step;
            ASSERT_EQ(SendMessageA(box, get, 0, 0), selected) << step;
            for (size_t i = 0; i < model.size(); ++i) {
                const OwnerDraw::ItemText* node = OwnerDraw_Item_Node(box, int32_t(i));
                ASSERT_NE(node, nullptr) << step << " " << i;
                ASSERT_EQ(std::u16string(node->Text), model[i]) << step << " " << i;
            }
        }
    }
}

}  // namespace
