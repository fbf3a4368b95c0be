// Edit fields and drop lists: what a field takes, Enter and Escape, and the
// list that opens below a drop list, driven through the input pass.
#include "ui/gadgets/edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/gadgets/drop_list.h"

#include "gadget_world.h"

namespace {

class EditTest : public GadgetWorld {
protected:
    // Virtual keys typed one input pass each.
    void Type(GadgetClass& list, const std::vector<uint16_t>& keys)
    {
        for (uint16_t key : keys) {
            Press_Key(list, key);
        }
    }
};

TEST_F(EditTest, FieldTakesTheCharactersOfItsClasses)
{
    constexpr uint16_t SPACE = 0x20;
    constexpr uint16_t SHIFT = 0x100;
    struct Case {
        const char* Name;
        uint32_t Flags;
        int32_t Glyphs;
        std::vector<uint16_t> Keys;
        std::u16string Text;
    } cases[] = {
        {"size 8 holds 7", EditClass::ALPHA, 40, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'}, u"abcdefg"},
        {"no leading blank", EditClass::ALPHA, 40, {SPACE, 'A', SPACE, 'B'}, u"a b"},
        {"blank whatever the flags", EditClass::NUMERIC, 40, {'1', SPACE, 'A'}, u"1 "},
        {"upper case", EditClass::ALPHA | EditClass::UPPERCASE, 40, {'A', SHIFT | 'B'}, u"AB"},
        {"letters only", EditClass::ALPHA, 40, {'A', '1', SHIFT | '1'}, u"a"},
        {"digits only", EditClass::NUMERIC, 40, {'A', '1', SHIFT | '1'}, u"1"},
        {"symbols only", EditClass::SYMBOLS, 40, {'A', '1', SHIFT | '1'}, u"!"},
        {"backspace", EditClass::ALPHA, 40, {'A', 'B', 8, 8, 8, 'C'}, u"c"},
        {"as wide as the field", EditClass::ALPHA, 3, {'A', 'B', 'C'}, u"ab"},
    };
    for (const Case& c : cases) {
        WideChar buffer[8] = {};
        EditClass edit(5, buffer, 8, 0, 10, 10, c.Glyphs * GlyphAdvance + 2, -1, c.Flags);
        EXPECT_EQ(edit.Height, LINE_HEIGHT + 1);
        Left_Click(edit, 12, 12);
        ASSERT_TRUE(edit.Has_Focus()) << c.Name;
        Type(edit, c.Keys);
        EXPECT_EQ(std::u16string(buffer), c.Text) << c.Name;
        EXPECT_EQ(edit.Length, int32_t(c.Text.size())) << c.Name;
    }
}

// Enter reports the field and drops the focus; Escape only drops it; keys
// reach the field only while it has the focus.
TEST_F(EditTest, EnterReportsEscapeOnlyLeaves)
{
    WideChar buffer[8] = u"ab";
    EditClass edit(5, buffer, 8, 0, 10, 10);
    EXPECT_EQ(edit.Width, 2 * GlyphAdvance + 6);
    EXPECT_EQ(Press_Key(edit, 'C'), 'C') << "not focused";
    Left_Click(edit, 12, 12);
    EXPECT_EQ(edit.Length, 2);
    EXPECT_EQ(Press_Key(edit, 0x0D), 5 | 0x8000);
    EXPECT_FALSE(edit.Has_Focus());
    Left_Click(edit, 12, 12);
    EXPECT_EQ(Press_Key(edit, 0x1B), 0x1B) << "Escape reports nothing";
    EXPECT_FALSE(edit.Has_Focus());
    edit.IsReadOnly = 1;
    Left_Click(edit, 12, 12);
    EXPECT_FALSE(edit.Has_Focus());

    WideChar empty[5] = {};
    EditClass sized(6, empty, 5, 0, 10, 10);
    EXPECT_EQ(sized.Width, 5 * GlyphAdvance + 2);
}

// The button opens the list right after the head of the gadget list;
// choosing an item fills the field and reports the drop list.
TEST_F(EditTest, DropListOpensAfterTheHeadAndFillsTheField)
{
    WideChar buffer[6] = {};
    ControlClass head(1, 150, 0, 10, 10, GadgetClass::LEFTPRESS);
    ControlClass after(3, 150, 20, 10, 10, GadgetClass::LEFTPRESS);
    DropListClass drop(7, buffer, 6, 0, 10, 10, 60, 30, Up.get(), Down.get());
    drop.Add_Tail(head);
    after.Add_Tail(head);
    EXPECT_EQ(head.Get_Next(), &drop);
    EXPECT_EQ(drop.Get_Next(), &drop.DropButton);
    for (const WideChar* item : {u"alpha", u"bravissimo", u"gamma"}) {
        drop.Add_Item(item);
    }
    EXPECT_EQ(std::u16string(buffer), u"gamma");

    EXPECT_EQ(Left_Click(head, 72, 12).back(), 0) << "opening reports nothing";
    ASSERT_TRUE(drop.IsDropped);
    EXPECT_EQ(head.Get_Next(), &drop.List);
    EXPECT_EQ(drop.List.Get_Next(), &drop);
    EXPECT_EQ(Left_Click(head, 20, 28 + 1 + 5).front(), 7 | 0x8000);
    EXPECT_EQ(std::u16string(buffer), u"bravi") << "cut to the field";
    EXPECT_EQ(Left_Click(head, 72, 12).back(), 7 | 0x8000) << "closing reports";
    EXPECT_FALSE(drop.IsDropped);
    EXPECT_EQ(head.Get_Next(), &drop);

    drop.Set_Selected_Index(u"ALPHA");
    EXPECT_EQ(std::u16string(buffer), u"alpha");
    EXPECT_EQ(drop.Current_Index(), 0);
    drop.Set_Selected_Index(9);
    EXPECT_EQ(std::u16string(buffer), u"");

    // Losing the focus closes the list and gives up the keyboard.
    drop.Expand();
    drop.Set_Focus();
    after.Set_Focus();
    EXPECT_FALSE(drop.IsDropped);
    EXPECT_EQ(drop.Flags & GadgetClass::KEYBOARD, 0u);
    after.Clear_Focus();

    drop.Expand();
    drop.Remove();
    EXPECT_FALSE(drop.IsDropped);
    EXPECT_EQ(head.Get_Next(), &after);
    EXPECT_EQ(drop.DropButton.Get_Next(), nullptr);
    drop.Set_Position(20, 40);
    EXPECT_EQ(drop.DropButton.X, 80);
    EXPECT_EQ(drop.List.Y, 46);
}

}  // namespace
