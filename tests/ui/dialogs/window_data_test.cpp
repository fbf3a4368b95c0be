/*
 * Tests the record kept for a dialog control: its texts, its linked list of item texts, and the
 * members it owns. Add and Texts are the helpers that fill a record's list and read it back in
 * list order. The copying tests look at pointers as well as contents, because a copy that shared a
 * buffer or node with its source would look right until one of the two was changed or destroyed.
 * Handles are the one thing meant to stay equal across copies, so they are tested apart from the
 * node addresses.
 */
#include "ui/dialogs/window_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/surface/bsurface.h"
#include "graphics/text/bit_text.h"
#include "ui/dialogs/dialog_modal.h"

namespace {

using OwnerDraw::ItemText;
using OwnerDraw::WindowData;

// Writes exactly text.size() characters and no terminator, so it relies on Add_Item leaving the
// buffer terminated; Texts later reads it as a terminated string. The returned node belongs to the
// record's list, and the caller just borrows it.
ItemText* Add(WindowData& record, const std::u16string& text, uint32_t second)
{
    ItemText* item = record.Add_Item(uint32_t(text.size()));
    std::copy(text.begin(), text.end(), item->Text);
    item->IsWide = second;
    return item;
}

// Follows the list from its head. Since Add_Item puts a new node in front, items added as one,
// two, three read back as three, two, one.
std::vector<std::u16string> Texts(const WindowData& record)
{
    std::vector<std::u16string> texts;
    for (const ItemText* item = record.ItemTexts; item != nullptr; item = item->Next) {
        texts.emplace_back(item->Text);
    }
    return texts;
}

TEST(WindowData, NewRecordDefaults)
{
    BitFont* const saved = GameFont;
    // A record takes its font from GameFont when constructed, so the marker value needs to be in
    // place for that one line. It is put back before any assertion can leave the test, and here it
    // is compared, not dereferenced.
    GameFont = reinterpret_cast<BitFont*>(uintptr_t(0x1000));
    WindowData record;
    GameFont = saved;
    EXPECT_EQ(record.Kind, 11);
    EXPECT_EQ(record.Font, reinterpret_cast<BitFont*>(uintptr_t(0x1000)));
    EXPECT_EQ(record.AnimationSpecial, -1);
    EXPECT_FALSE(record.OptionFlag);
    ASSERT_NE(record.HelpText, nullptr);
    EXPECT_TRUE(record.HelpText->Is_Empty());
    EXPECT_TRUE(record.Text.Is_Empty());
    EXPECT_EQ(record.ItemTexts, nullptr);
}

// Assignment copies the plain fields and fresh texts and items (reversed),
// keeps the target's own help text, and does nothing to itself.
TEST(WindowData, AssignmentCopiesTextsAndItemsReversed)
{
    WindowData from;
    from.Kind = 4;
    from.OptionFlag = true;
    from.Set_Text(u"title");
    *from.HelpText = u"help";
    for (const char16_t* text : {u"one", u"two", u"three"}) {
        Add(from, text, 7);
    }
    EXPECT_EQ(Texts(from), (std::vector<std::u16string>{u"three", u"two", u"one"}));

    WindowData to;
    to.Set_Text(u"old");
    Add(to, u"old item", 0);
    // Remembered before the assignment to show that the help text object itself survives, not
    // merely that some help text exists afterwards.
    WideString* own_help = to.HelpText;
    to = from;
    EXPECT_EQ(to.Kind, 4);
    EXPECT_TRUE(to.OptionFlag);
    EXPECT_TRUE(to.Text == u"title");
    // Equal contents at different addresses show that the text has its own buffer, so changing one
    // record leaves the other's text alone.
    EXPECT_NE(to.Text.Peek(), from.Text.Peek());
    EXPECT_EQ(to.HelpText, own_help);
    EXPECT_TRUE(to.HelpText->Is_Empty());
    EXPECT_EQ(Texts(to), (std::vector<std::u16string>{u"one", u"two", u"three"}));
    for (const ItemText* item = to.ItemTexts; item != nullptr; item = item->Next) {
        EXPECT_EQ(item->IsWide, 7u);
        // Looks the source node up by the handle found in the copy. The same handle must lead to a
        // different node with the same text, which makes the copy independent while item data
        // stays valid.
        const ItemText* original = from.Find_Item(item->Handle);
        ASSERT_NE(original, nullptr);
        EXPECT_NE(original, item);
        EXPECT_EQ(std::u16string(original->Text), std::u16string(item->Text));
    }

    ItemText* const head = to.ItemTexts;
    const WideChar* const text = to.Text.Peek();
    // Assigning through a reference reaches the self-assignment path without writing "to = to",
    // which some compilers warn about. The unchanged head and text pointers prove that nothing was
    // released and rebuilt.
    WindowData& self = to;
    to = self;
    EXPECT_EQ(to.ItemTexts, head);
    EXPECT_EQ(to.Text.Peek(), text);
    EXPECT_EQ(to.Item_Count(), 3);

    // An empty text copies as none.
    from.Set_Text(u"");
    to = from;
    EXPECT_TRUE(to.Text.Is_Empty());
}

// A control keeps an item's handle as its item data: the handle names the
// same item in every copy of the record, and no other item anywhere.
TEST(WindowData, ItemHandlesSurviveCopies)
{
    WindowData record;
    ItemText* first = Add(record, u"first", 1);
    ItemText* second = Add(record, u"second", 2);
    EXPECT_NE(first->Handle, second->Handle);
    EXPECT_NE(first->Handle, 0u);
    // Taken by value before the record is assigned to. The assignment replaces the record's nodes,
    // so first and second must not be used after it, while the handle still finds the item.
    const uint32_t item_data = first->Handle;

    WindowData copy(record);
    record = copy;
    const ItemText* found = record.Find_Item(item_data);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::u16string(found->Text), u"first");
    EXPECT_EQ(found->IsWide, 1u);

    WindowData other;
    ItemText* unrelated = Add(other, u"x", 0);
    EXPECT_NE(unrelated->Handle, item_data);
    EXPECT_EQ(other.Find_Item(item_data), nullptr);
    // Handles are never 0 for the items checked above, so 0 can stand for "no item" and finds
    // nothing.
    EXPECT_EQ(record.Find_Item(0), nullptr);

    // Removing takes only this record's node; another list's is left alone.
    record.Remove_Item(unrelated);
    EXPECT_EQ(record.Item_Count(), 2);
    record.Remove_Item(record.Find_Item(item_data));
    EXPECT_EQ(record.Find_Item(item_data), nullptr);
    EXPECT_EQ(Texts(record), (std::vector<std::u16string>{u"second"}));
    EXPECT_NE(copy.Find_Item(item_data), nullptr);

    // A null source is valid and leaves the list empty, so it serves as a way to clear it.
    record.Copy_Items(nullptr);
    EXPECT_EQ(record.ItemTexts, nullptr);
}

// A narrow text widens byte for byte, 0x80-0x9F included; null clears.
TEST(WindowData, NarrowText)
{
    WindowData record;
    record.Set_Narrow_Text("a\x80\x9F\xFF");
    // Each byte has to be widened as unsigned: sign extension would turn 0x80 into 0xFF80. A
    // conversion through code page 1252 would be wrong too, giving 0x20AC for the same byte.
    EXPECT_EQ(std::u16string(record.Text.Peek()), (std::u16string{u'a', 0x80, 0x9F, 0xFF}));
    record.Set_Narrow_Text(nullptr);
    EXPECT_TRUE(record.Text.Is_Empty());
    record.Set_Text(u"x");
    record.Set_Text(nullptr);
    EXPECT_TRUE(record.Text.Is_Empty());
}

// The entry is filled with other values first, so the defaults seen afterwards come from the call
// and not from construction. The call returns the entry it was given, which lets it be used inside
// an expression. The picture pointer is a marker and is not dereferenced here.
TEST(WindowData, ListEntryInit)
{
    OwnerDraw::ListEntry entry;
    entry.EntryKind = 2;
    entry.EntryText = u"name";
    entry.EntryColour = 5;
    entry.EntryPicture = reinterpret_cast<Surface*>(uintptr_t(8));
    entry.EntryValue = 3;
    EXPECT_EQ(&Dialog_Player_Info_Init(entry), &entry);
    EXPECT_EQ(entry.EntryKind, 0);
    EXPECT_TRUE(entry.EntryText.Is_Empty());
    EXPECT_TRUE(entry.EntryHelp.Is_Empty());
    EXPECT_EQ(entry.EntryColour, -1);
    EXPECT_EQ(entry.EntryPicture, nullptr);
    EXPECT_EQ(entry.EntryValue, -1);
}

// The background and the excluded characters belong to one record: a copy
// leaves them empty, a reset frees them, and the text is a copy of the
// caller's (which may be gone by the time it is read).
TEST(WindowData, OwnedMembersStayWithTheirRecord)
{
    // The counter is shared by all records, so the test works with the difference from its
    // starting value rather than an absolute number.
    const int32_t backgrounds = OwnerDraw_Saved_Backgrounds;
    WindowData from;
    from.Kind = 3;
    from.Suspended = 1;
    from.ItemColours[49] = 0x123456;
    // Ownership of the surface passes to the record: nothing here deletes it, and Reset is what
    // brings the counter back down.
    from.Set_Background(new BSurface(4, 4, 2));
    from.SelectionList = {0, 1};
    from.Columns.push_back({40, 0, std::vector<OwnerDraw::ListEntry>(2)});
    {
        std::u16string caller = u"<>|";
        from.Set_Excluded_Chars(caller.c_str());
        // Overwriting the caller's string, and then ending its scope, exposes a record that merely
        // kept the pointer: it would read "xyz" or released memory instead of "<>|".
        caller = u"xyz";
    }
    EXPECT_EQ(OwnerDraw_Saved_Backgrounds, backgrounds + 1);
    ASSERT_NE(from.ExcludedChars, nullptr);
    EXPECT_TRUE(*from.ExcludedChars == u"<>|");

    WindowData copy(from);
    EXPECT_EQ(copy.Kind, 3);
    EXPECT_EQ(copy.ItemColours[49], 0x123456u);
    // Sharing the surface would have two records releasing the same object, so the copy starts
    // without one.
    EXPECT_EQ(copy.Background, nullptr);
    EXPECT_EQ(copy.ExcludedChars, nullptr);
    // A list's arrays and columns are copied with it.
    EXPECT_EQ(copy.SelectionList, from.SelectionList);
    ASSERT_EQ(copy.Columns.size(), 1u);
    EXPECT_EQ(copy.Columns[0].Cells.size(), 2u);

    from.Set_Text(u"text");
    *from.HelpText = u"help";
    from.Reset();
    // Back at the starting value although copy is still alive, which confirms that the copy did
    // not count a background of its own.
    EXPECT_EQ(OwnerDraw_Saved_Backgrounds, backgrounds);
    EXPECT_EQ(from.Background, nullptr);
    EXPECT_EQ(from.ExcludedChars, nullptr);
    EXPECT_EQ(from.Kind, 11);
    EXPECT_EQ(from.Suspended, 0);
    EXPECT_EQ(from.ItemColours[49], 0u);
    EXPECT_TRUE(from.SelectionList.empty());
    EXPECT_TRUE(from.Columns.empty());
    EXPECT_EQ(from.AnimationSpecial, -1);
    EXPECT_TRUE(from.Text.Is_Empty());
    ASSERT_NE(from.HelpText, nullptr);
    EXPECT_TRUE(from.HelpText->Is_Empty());
    from.Set_Excluded_Chars(u"");
    EXPECT_EQ(from.ExcludedChars, nullptr);
}

}  // namespace
