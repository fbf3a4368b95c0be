// List boxes: the scroll bar that comes and goes, selection and view, the
// check marks and the colour looks, driven through the input pass.
#include "ui/gadgets/list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/gadgets/check_list.h"
#include "ui/gadgets/color_list.h"
#include "ui/gadgets/drop_list.h"
#include "ui/gadgets/edit.h"
#include "ui/text_draw.h"

#include "gadget_world.h"
#include "slot_check.h"

namespace {

// The tests compare Get_Item's answer with these pointers by address, so a list must hand back the
// very pointer it was given. The strings therefore have to outlive the lists. Lookups by text are
// tried with capitals, such as "F" for the sixth entry, and must ignore case.
const WideChar* const ITEMS[] = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h"};

// Five visible lines of 5 pixels: the arrows at x 82, the slider between
// them, 8 pixels wide.
class ListTest : public GadgetWorld {
protected:
    // The count may not exceed the eight entries of ITEMS. With five visible lines, up to 5 items
    // leave the scroll bar off and 6 or more bring it in.
    template <class List = ListClass>
    void Fill(List& list, int count)
    {
        for (int i = 0; i < count; ++i) {
            list.Add_Item(ITEMS[i]);
        }
    }
    // The walk starts at the gadget passed and never looks back, so pass the true head or the
    // front of the chain goes unseen. That is why the check after Add_Head starts from the list
    // and not from the old head.
    std::vector<GadgetClass*> Order(GadgetClass& head)
    {
        std::vector<GadgetClass*> order;
        for (GadgetClass* g = &head; g != nullptr; g = g->Get_Next()) order.push_back(g);
        return order;
    }
};

// This is a plain TEST because it builds no gadget and needs no font, page or mouse.
TEST(ListSlots, InOrder)
{
    const slot_check::Slot slots[] = {
        BUILT(ListClass, Add),
        BUILT(ListClass, Add_Tail),
        BUILT(ListClass, Add_Head),
        BUILT(ListClass, Remove),
        BUILT(ListClass, Flag_To_Redraw),
        BUILT(ListClass, Peer_To_Peer),
        BUILT(ListClass, Set_Position),
        BUILT(ListClass, Draw_Me),
        BUILT(ListClass, Action),
        BUILT(ListClass, Add_Scroll_Bar),
        BUILT(ListClass, Bump),
        BUILT(ListClass, Count),
        BUILT(ListClass, Current_Index),
        BUILT(ListClass, Current_Item),
        BUILT(ListClass, Get_Item),
        BUILT(ListClass, Step_Selected_Index),
        BUILT(ListClass, Remove_Scroll_Bar),
        BUILT(ListClass, Set_Tabs),
        BUILT(ListClass, Set_View_Index),
        BUILT(ListClass, Step),
        BUILT(ListClass, Draw_Entry),
        BUILT(CheckListClass, Action),
        BUILT(CheckListClass, Draw_Entry),
        BUILT(ColorListClass, Draw_Entry),
        BUILT(ColorListClass, Set_Selected_Style),
        BUILT(EditClass, Set_Focus),
        BUILT(EditClass, Draw_Me),
        BUILT(EditClass, Action),
        BUILT(EditClass, Set_Text),
        BUILT(EditClass, Get_Text),
        BUILT(EditClass, Draw_Background),
        BUILT(EditClass, Draw_Text),
        BUILT(EditClass, Handle_Key),
        BUILT(DropListClass, Add),
        BUILT(DropListClass, Add_Tail),
        BUILT(DropListClass, Add_Head),
        BUILT(DropListClass, Zap),
        BUILT(DropListClass, Remove),
        BUILT(DropListClass, Peer_To_Peer),
        BUILT(DropListClass, Clear_Focus),
        BUILT(DropListClass, Set_Position),
        BUILT(DropListClass, Add_Item),
        BUILT(DropListClass, Current_Item),
        BUILT(DropListClass, Current_Index),
        BUILT(DropListClass, Count),
        BUILT(DropListClass, Get_Item),
    };
    slot_check::Expect_Slots(slots);
}

// The sixth item brings the arrows and the slider in right after the list
// and narrows it; back to five they leave and it widens.
TEST_F(ListTest, ScrollBarComesWithTheSixthItem)
{
    // A neighbour on each side of the list shows where the scroll parts are linked in: they must
    // land between the list and the gadget after it, not at the tail.
    ControlClass head(1, 150, 0, 10, 10, GadgetClass::LEFTPRESS);
    ControlClass after(3, 150, 20, 10, 10, GadgetClass::LEFTPRESS);
    ListClass list(2, 10, 10, 80, 26, 0, Up.get(), Down.get());
    list.Add_Tail(head);
    after.Add_Tail(head);
    ASSERT_EQ(list.LineCount, 5);
    Fill(list, 5);
    EXPECT_EQ(list.IsScrollActive, 0);
    EXPECT_EQ(Order(head), (std::vector<GadgetClass*>{&head, &list, &after}));
    list.Add_Item(ITEMS[5]);
    EXPECT_EQ(list.IsScrollActive, 1);
    // The arrow shapes are 8 by 6 pixels and the box is 80 by 26 at (10, 10). The list gives up 8
    // pixels of width, so the arrows start at 10 + 72 = 82. The down arrow sits at 10 + 26 - 6 =
    // 30, and the slider fills the gap from 16 to 30, which is 14 pixels.
    EXPECT_EQ(list.Width, 72);
    EXPECT_EQ(Order(head), (std::vector<GadgetClass*>{&head, &list, &list.UpGadget, &list.DownGadget,
                                                       &list.ScrollGadget, &after}));
    // The slider's range is the item count and its thumb is the number of visible lines, so its
    // highest value is 6 - 5 = 1, the last top line that still fills the box.
    EXPECT_EQ(list.ScrollGadget.MaxValue, 6);
    EXPECT_EQ(list.ScrollGadget.Thumb, 5);
    EXPECT_EQ(list.UpGadget.X, 82);
    EXPECT_EQ(list.DownGadget.Y, 30);
    EXPECT_EQ(list.ScrollGadget.Y, 16);
    EXPECT_EQ(list.ScrollGadget.Height, 14);

    list.Set_Position(20, 10);
    EXPECT_EQ(list.UpGadget.X, 92) << "the parts move with the list";
    list.Remove_Item(0);
    EXPECT_EQ(list.IsScrollActive, 0);
    EXPECT_EQ(list.Width, 80);
    EXPECT_EQ(Order(head), (std::vector<GadgetClass*>{&head, &list, &after}));

    // Linked again with the scroll bar on, the parts follow the list.
    list.Add_Item(ITEMS[6]);
    // Seven gadgets' worth of links is not left behind: removing the list takes its arrows and
    // slider out of the chain too, and the up arrow ends up with no next gadget.
    list.Remove();
    EXPECT_EQ(Order(head), (std::vector<GadgetClass*>{&head, &after}));
    EXPECT_EQ(list.UpGadget.Get_Next(), nullptr);
    list.Add_Head(head);
    EXPECT_EQ(Order(list), (std::vector<GadgetClass*>{&list, &list.UpGadget, &list.DownGadget, &list.ScrollGadget,
                                                       &head, &after}));
}

// Keys, clicks and removals keep the selection and the view in range.
TEST_F(ListTest, SelectionAndViewStayInRange)
{
    ListClass list(2, 10, 10, 80, 26, 0, Up.get(), Down.get());
    Fill(list, 8);
    // Item 7 has to be on the last of five visible lines, so the top line becomes 7 - 4 = 3.
    list.Set_Selected_Index(7);
    EXPECT_EQ(list.CurrentTopIndex, 3) << "the view follows the selection";
    EXPECT_EQ(Press_Key(list, 0x28), 2 | 0x8000);
    EXPECT_EQ(list.Current_Index(), 0) << "down on the last item";
    EXPECT_EQ(list.CurrentTopIndex, 3) << "the view stays";
    EXPECT_EQ(Press_Key(list, 0x26), 2 | 0x8000);
    EXPECT_EQ(list.Current_Index(), 0) << "up on the first item";
    EXPECT_EQ(Press_Key(list, 'A'), 'A') << "other keys pass";
    list.Set_Selected_Index(u"F");
    EXPECT_EQ(list.Current_Index(), 5);

    // The view already stands at its limit of 8 - 5 = 3, so asking for 100 changes nothing and the
    // answer is false.
    EXPECT_FALSE(list.Set_View_Index(100));
    EXPECT_EQ(list.CurrentTopIndex, 3) << "never past count less the visible lines";
    list.Set_Selected_Index(7);
    // Seven items are left, so the selection drops to 6 and the top line to 7 - 5 = 2. The slider
    // has to be given the same value, or its thumb would no longer match the view.
    list.Remove_Item(7);
    EXPECT_EQ(list.Current_Index(), 6) << "the selected last item removed";
    EXPECT_EQ(list.CurrentTopIndex, 2);
    EXPECT_EQ(list.ScrollGadget.Get_Value(), 2);
    list.Remove_Item(u"a");
    // Index 42 is out of range and removes nothing. Only "a" has gone, which leaves "b" to "g",
    // six items with a top line of 6 - 5 = 1. Get_Item clamps 99 to the last of them, "g".
    list.Remove_Item(42);
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.CurrentTopIndex, 1);
    EXPECT_EQ(list.Get_Item(99), ITEMS[6]);

    ListClass short_list(4, 10, 40, 80, 26, 0, Up.get(), Down.get());
    Fill(short_list, 3);
    // The click lands at y 61, on the fifth line of a list with three items, so the last item is
    // chosen.
    const std::vector<int32_t> keys = Left_Click(short_list, 20, 40 + 1 + 5 * 4);
    EXPECT_EQ(short_list.Current_Index(), 2) << "a click below the items";
    EXPECT_EQ(keys, (std::vector<int32_t>{4 | 0x8000, 0, 0})) << "the release reports nothing";
    ListClass empty(5, 10, 40, 80, 26, 0, Up.get(), Down.get());
    Left_Click(empty, 20, 45);
    EXPECT_EQ(empty.Current_Index(), 0);
    EXPECT_EQ(empty.Current_Item(), nullptr);
}

// The arrows step the view by a line, the slider pages it.
TEST_F(ListTest, ArrowsAndSliderMoveTheView)
{
    ListClass list(2, 10, 10, 80, 26, 0, Up.get(), Down.get());
    Fill(list, 8);
    // The down arrow covers y 30 to 35 and the up arrow y 10 to 15, both from x 82 to 89.
    // Left_Click runs the press, the hold and the release as separate passes, yet the view moves
    // one line for the whole click.
    Left_Click(list, 86, 33);
    EXPECT_EQ(list.CurrentTopIndex, 1) << "down arrow";
    Left_Click(list, 86, 12);
    Left_Click(list, 86, 12);
    EXPECT_EQ(list.CurrentTopIndex, 0) << "up arrow, stopping at the top";
    // At y 28 the click is near the slider's lower end. A page is the five visible lines, so 0 + 5
    // is cut to the limit of 3.
    Left_Click(list, 86, 28);
    EXPECT_EQ(list.CurrentTopIndex, 3) << "below the thumb: a page, cut at the end";
    EXPECT_EQ(list.Current_Index(), 0) << "the selection stays";
}

// A click flips the mark of the item it selects; removing by index frees
// that item's record and the marks stay with their items.
TEST_F(ListTest, CheckMarksFollowTheirItems)
{
    CheckListClass list(2, 10, 10, 80, 26, 0, Up.get(), Down.get());
    Fill(list, 4);
    Left_Click(list, 20, 10 + 1 + 5 * 2);
    EXPECT_TRUE(list.Is_Checked(2));
    Left_Click(list, 20, 10 + 1 + 5 * 3);
    Left_Click(list, 20, 10 + 1 + 5 * 3);
    EXPECT_FALSE(list.Is_Checked(3));
    list.Remove_Item(0);
    EXPECT_EQ(list.Items.size(), 3u);
    EXPECT_TRUE(list.Is_Checked(1)) << "the mark moved up with its item";
    EXPECT_EQ(list.Get_Item(1), ITEMS[2]);
    list.Remove_Item(u"D");
    EXPECT_EQ(list.Items.size(), 2u);
    EXPECT_EQ(list.Count(), 2);
    list.IsReadOnly = 1;
    int32_t key = 1;
    // Action is called directly, without the input pass. The pointer still rests at y 26, below
    // the two items left, where a press on a plain list picks the last one. A flip would therefore
    // show at index 1, the item that is checked.
    EXPECT_FALSE(list.Action(GadgetClass::LEFTPRESS, key));
    EXPECT_TRUE(list.Is_Checked(1));
}

class WideListTest : public GadgetWorld {
protected:
    // The page is wide enough for a line of more than 99 glyphs, and low because only one line is
    // drawn.
    WideListTest() : GadgetWorld(600, 30) {}
    // Copies the whole page row by row, so a drawing can be kept while the page is cleared and
    // used again.
    std::vector<uint32_t> Pixels()
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < Page.Get_Height(); ++y)
            for (int x = 0; x < Page.Get_Width(); ++x) pixels.push_back(Page.Get_Pixel(Point2D(x, y)));
        return pixels;
    }
};

// The drawn line is the mark, a blank and the text, cut to 99 units.
TEST_F(WideListTest, CheckLineIsCutAtItsBuffer)
{
    const std::u16string long_text(300, u'?');
    const std::u16string line = u"  " + long_text.substr(0, 97);
    // The box has room for 120 glyphs, more than the 99 that may be drawn, so the cut comes from
    // the line's length and not from the box's edge.
    const int32_t width = GlyphAdvance * 120 + 2;
    ASSERT_LE(width, Page.Get_Width());
    CheckListClass checks(1, 0, 0, width, 26, 0, Up.get(), Down.get());
    checks.Add_Item(long_text.c_str());
    checks.Draw_Me(true);
    const std::vector<uint32_t> drawn = Pixels();
    Page.Fill(0);
    // The expected picture comes from a plain list of the same size and place. Its text is two
    // blanks, for the empty mark and the separator, and then 97 characters, 99 units in all.
    ListClass plain(1, 0, 0, width, 26, 0, Up.get(), Down.get());
    plain.Add_Item(line.c_str());
    plain.Draw_Me(true);
    EXPECT_TRUE(drawn == Pixels());
}

// An unselected item prints in its own scheme; the selected one in the
// chosen look.
TEST_F(ListTest, ColorListLooks)
{
    const int32_t red = ColorScheme::Find_Index("Red", 1);
    const int32_t grey = Gadget_Color_Scheme_Index();
    const uint32_t mark = Scheme_Shade(red, 16);
    const uint32_t background = Scheme_Shade(grey, 24);
    struct Case {
        int32_t Style;
        uint32_t Edge;
        uint32_t Inside;
    } cases[] = {
        {ColorListClass::SELECT_TEXT, background, background},
        {ColorListClass::SELECT_BRIGHT, background, background},
        {ColorListClass::SELECT_OUTLINE, mark, background},
        {ColorListClass::SELECT_FILL, mark, mark},
        {4, background, background},
    };
    // Counts matching pixels in the rows from y0 up to but not including y1. Rows 16 to 20 are the
    // second line, which is not selected.
    const auto count = [&](int32_t y0, int32_t y1, uint32_t pixel) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 11; x < 60; ++x) n += Page.Get_Pixel(Point2D(x, y)) == pixel ? 1 : 0;
        return n;
    };
    for (const Case& c : cases) {
        // Clearing the page keeps one style's marks from being counted for the next.
        Page.Fill(0);
        ColorListClass list(2, 10, 10, 80, 26, 0, Up.get(), Down.get());
        list.Add_Item(u"???", red);
        list.Add_Item(u"???", red);
        list.Set_Selected_Style(c.Style, 0);
        list.Draw_Me(true);
        // Both points lie on the first line, which is selected from the start, and far to the
        // right of its three glyphs, so text cannot disturb them. The first is on the rim of the
        // selection and the second inside it: an outline colours only the rim, a fill colours
        // both.
        EXPECT_EQ(Page.Get_Pixel(Point2D(88, 11)), c.Edge) << c.Style;
        EXPECT_EQ(Page.Get_Pixel(Point2D(87, 13)), c.Inside) << c.Style;
        EXPECT_GT(count(16, 21, Scheme_Pixel(red)), 0) << "the second item in its scheme";
        EXPECT_EQ(count(16, 21, Scheme_Pixel(grey)), 0);
    }
    ColorListClass list(2, 10, 10, 80, 26, 0, Up.get(), Down.get());
    list.Add_Item(u"a", red);
    list.Add_Item(u"b");
    // The colours sit in an array beside the items, so removing an item must drop the entry at the
    // same index. What remains is the 0 stored for "b", which was added without a colour.
    list.Remove_Item(0);
    EXPECT_EQ(list.ItemColors.Count(), 1);
    EXPECT_EQ(list.ItemColors[0], 0) << "kept parallel";
}

// A list of heap gadgets holding a list's parts and a slider's buttons is
// freed gadget by gadget, each part with its owner.
TEST_F(ListTest, DeleteListLeavesPartsToTheirOwners)
{
    auto* head = new ControlClass(1, 150, 0, 10, 10, GadgetClass::LEFTPRESS);
    auto* list = new ListClass(2, 10, 10, 80, 26, 0, Up.get(), Down.get());
    auto* slider = new SliderClass(3, 20, 60, 60, 8);
    auto* drop = new DropListClass(4, nullptr, 0, 0, 10, 80, 60, 30, Up.get(), Down.get());
    list->Add_Tail(*head);
    slider->Add_Tail(*head);
    drop->Add_Tail(*head);
    // Filling after linking brings the scroll parts into the shared chain, so Delete_List meets
    // them on its way. They are members of the list object and not heap blocks of their own, so
    // deleting them one by one would break the heap.
    Fill(*list, 8);
    drop->Expand();
    head->Delete_List();
}

}  // namespace
