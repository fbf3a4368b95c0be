/*
 * Keeps a mark record beside each item of the base list and draws the mark as a prefix of the
 * item's line. Records and items are matched by index alone, so adding and removing go through
 * both in step. A click lets the base list act first, then flips the mark of the current item.
 */
#include "ui/gadgets/check_list.h"

namespace {

// The mark of a checked item.
constexpr WideChar CHECK_MARK = 3;

}  // namespace

int32_t CheckListClass::Add_Item(const WideChar* text)
{
    if (text != nullptr) {
        auto item = std::make_unique<CheckItem>();
        item->Text = text;
        Items.push_back(std::move(item));
    }
    return ListClass::Add_Item(text);
}

void CheckListClass::Remove_Item(int32_t index)
{
    // The unsigned cast turns a negative index into a huge one, so one comparison rejects both
    // ends before the erase.
    if (uint32_t(index) >= uint32_t(Items.size())) {
        return;
    }
    Items.erase(Items.begin() + index);
    ListClass::Remove_Item(index);
}

void CheckListClass::Remove_Item(const WideChar* text)
{
    for (size_t i = 0; i < Items.size(); ++i) {
        if (Wide_Compare_No_Case(Items[i]->Text, text) == 0) {
            Remove_Item(int32_t(i));
            return;
        }
    }
}

void CheckListClass::Check_Item(int32_t index, bool checked)
{
    if (uint32_t(index) < uint32_t(Items.size())) {
        Items[size_t(index)]->IsChecked = checked ? 1 : 0;
        Flag_To_Redraw();
    }
}

bool CheckListClass::Is_Checked(int32_t index) const
{
    return uint32_t(index) < uint32_t(Items.size()) && Items[size_t(index)]->IsChecked != 0;
}

bool CheckListClass::Action(uint32_t flags, int32_t& key)
{
    if (IsReadOnly != 0) {
        return false;
    }
    // The base runs first because the flip below reads Current_Index; an index without a record is
    // ignored by Check_Item.
    const bool result = ListClass::Action(flags, key);
    if ((flags & LEFTPRESS) != 0) {
        Check_Item(Current_Index(), !Is_Checked(Current_Index()));
    }
    return result;
}

void CheckListClass::Draw_Entry(int32_t index, int32_t x, int32_t y, int32_t width, bool selected)
{
    WideChar line[LINE_ROOM];
    line[0] = Is_Checked(index) ? CHECK_MARK : u' ';
    line[1] = u' ';
    // Two units hold the prefix, so 98 of the 100 remain for the text and its terminator.
    Wide_Copy(line + 2, Get_Item(index), LINE_ROOM - 2);
    Print_Entry(line, Gadget_Color_Scheme_Index(), Entry_Style(selected), x, y, width, selected);
}
