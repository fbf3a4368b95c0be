#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

// The items of a list box or of a combo box's list: texts (or, for an
// owner-drawn list without strings, the item data given in their place),
// item data and the multiple-selection marks. Indexes are checked here;
// errors come back as -1 (LB_ERR and CB_ERR alike).
namespace controls {

struct ListItem {
    std::string Text;
    uintptr_t Data = 0;
    bool Selected = false;
};

class ListItems {
public:
    // has_strings false: an added "string" is the item's data.
    ListItems(bool has_strings = true) : HasStrings(has_strings) {}

    void Set_Has_Strings(bool has_strings) { HasStrings = has_strings; }
    int32_t Count() const { return int32_t(Items.size()); }
    bool Valid(int32_t index) const { return index >= 0 && index < Count(); }
    ListItem& operator[](int32_t index) { return Items[size_t(index)]; }
    const ListItem& operator[](int32_t index) const { return Items[size_t(index)]; }

    // The new item's index: at the end, at its sorted place, or before index
    // (-1: the end); -1 for an index past the end.
    int32_t Add(LPARAM string, bool sorted);
    int32_t Insert(int32_t index, LPARAM string);
    // Takes the item out; false for a bad index.
    bool Remove(int32_t index, ListItem& removed);
    // Takes every item out.
    std::vector<ListItem> Take_All();

    // LB_GETTEXTLEN and LB_GETTEXT (the buffer has room for the length plus
    // a zero, as the caller asked LB_GETTEXTLEN first); -1 for a bad index.
    LRESULT Text_Length(int32_t index) const;
    LRESULT Copy_Text(int32_t index, char* buffer) const;
    LRESULT Data(int32_t index) const;
    LRESULT Set_Data(int32_t index, LPARAM data);

    // The first item after start (-1: from the top), going round once, whose
    // text begins with (exact: equals) the text, case ignored; a list without
    // strings compares the data. -1 when there is none.
    int32_t Find(int32_t start, LPARAM string, bool exact) const;

private:
    ListItem Make(LPARAM string) const;

    bool HasStrings;
    std::vector<ListItem> Items;
};

// After an item left a list: the selection index that follows it.
int32_t Index_After_Removal(int32_t selection, int32_t removed);
// Sends WM_DELETEITEM for a removed item with non-zero data to the window
// (the list's owner, or a combo box that passes it on).
void Send_Delete_Item(HWND to, uint32_t control_type, HWND control, int32_t index, uintptr_t data);

}  // namespace controls
