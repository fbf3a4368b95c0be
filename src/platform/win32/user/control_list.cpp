/*
 * Stores list items in a vector and reads each incoming LPARAM as HasStrings directs, either as
 * text to copy or as a plain value for Data. Removal moves items out to the caller instead of just
 * destroying them, so their data is still at hand for Send_Delete_Item. Index_After_Removal lets
 * the caller adjust a selection index that is kept outside the list.
 */
#include "platform/win32/user/control_list.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/message.h"
#include "platform/win32/user/control_common.h"
#include "platform/win32/user/controls.h"

namespace controls {

ListItem ListItems::Make(LPARAM string) const
{
    ListItem item;
    if (HasStrings) {
        const char* text = reinterpret_cast<const char*>(string);
        item.Text = text == nullptr ? "" : text;
    } else {
        item.Data = uintptr_t(string);
    }
    return item;
}

int32_t ListItems::Add(LPARAM string, bool sorted)
{
    ListItem item = Make(string);
    auto place = Items.end();
    if (sorted && HasStrings) {
        // Goes before the first greater text, so equal texts keep the order they were added in:
        // "b" added to "A", "B", "c" lands at index 2.
        place = std::find_if(Items.begin(), Items.end(),
                             [&](const ListItem& other) { return Compare_No_Case(item.Text, other.Text) < 0; });
    }
    // The insertion may reallocate and invalidate place; the iterator it returns is the one to
    // count from.
    const auto added = Items.insert(place, std::move(item));
    return int32_t(added - Items.begin());
}

int32_t ListItems::Insert(int32_t index, LPARAM string)
{
    if (index == -1) {
        index = Count();
    }
    // An index equal to the count is valid and appends. No sorting happens here, even in a sorted
    // list.
    if (index < 0 || index > Count()) {
        return -1;
    }
    Items.insert(Items.begin() + index, Make(string));
    return index;
}

bool ListItems::Remove(int32_t index, ListItem& removed)
{
    if (!Valid(index)) {
        return false;
    }
    removed = std::move(Items[size_t(index)]);
    Items.erase(Items.begin() + index);
    return true;
}

std::vector<ListItem> ListItems::Take_All()
{
    std::vector<ListItem> all;
    // The list is already empty when the caller walks through the items, so messages sent for them
    // find nothing left in it.
    all.swap(Items);
    return all;
}

LRESULT ListItems::Text_Length(int32_t index) const
{
    if (!Valid(index)) {
        return -1;
    }
    // Without strings this is the size of the data value, the number of bytes Copy_Text writes.
    return HasStrings ? LRESULT((*this)[index].Text.size()) : LRESULT(sizeof(uintptr_t));
}

LRESULT ListItems::Copy_Text(int32_t index, char* buffer) const
{
    if (!Valid(index) || buffer == nullptr) {
        return -1;
    }
    const ListItem& item = (*this)[index];
    if (!HasStrings) {
        std::memcpy(buffer, &item.Data, sizeof(item.Data));
        return LRESULT(sizeof(item.Data));
    }
    // The extra byte is the closing zero, which the returned length leaves out.
    std::memcpy(buffer, item.Text.c_str(), item.Text.size() + 1);
    return LRESULT(item.Text.size());
}

LRESULT ListItems::Data(int32_t index) const
{
    return Valid(index) ? LRESULT((*this)[index].Data) : -1;
}

LRESULT ListItems::Set_Data(int32_t index, LPARAM data)
{
    if (!Valid(index)) {
        return -1;
    }
    (*this)[index].Data = uintptr_t(data);
    return 0;
}

int32_t ListItems::Find(int32_t start, LPARAM string, bool exact) const
{
    const int32_t count = Count();
    // An empty list has to stop here, before the remainder below divides by its count.
    if (count == 0 || start < -1 || start >= count) {
        return -1;
    }
    // A null string becomes empty text, which as a prefix matches the first item looked at.
    const std::string text = HasStrings && string != 0 ? reinterpret_cast<const char*>(string) : "";
    for (int32_t step = 1; step <= count; ++step) {
        // With 3 items and start 1 the order is 2, 0, 1, so the start item itself comes last;
        // start -1 begins at 0.
        const int32_t index = (start + step) % count;
        const ListItem& item = (*this)[index];
        const bool match = !HasStrings ? item.Data == uintptr_t(string)
                           : exact     ? Equal_No_Case(item.Text, text)
                                       : Starts_With_No_Case(item.Text, text);
        if (match) {
            return index;
        }
    }
    return -1;
}

int32_t Index_After_Removal(int32_t selection, int32_t removed)
{
    if (selection == removed) {
        return -1;
    }
    // Items after the removed one move up: selection 4 becomes 3 when item 2 goes. A selection of
    // -1 stays -1.
    return selection > removed ? selection - 1 : selection;
}

void Send_Delete_Item(HWND to, uint32_t control_type, HWND control, int32_t index, uintptr_t data)
{
    if (data == 0 || to == nullptr) {
        return;
    }
    DELETEITEMSTRUCT item;
    item.CtlType = control_type;
    // Read from the window, so control must still exist when this is called.
    item.CtlID = uint32_t(Control_Id(control));
    item.itemID = uint32_t(index);
    item.hwndItem = control;
    item.itemData = data;
    SendMessageA(to, WM_DELETEITEM, WPARAM(item.CtlID), LPARAM(&item));
}

}  // namespace controls
