#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/gadgets/list.h"

// A list whose items carry a check mark; a click flips the mark of the
// item it selects.
class CheckListClass : public ListClass {
public:
    // One item: the text (not owned) and its mark; the list owns these.
    struct CheckItem {
        const WideChar* Text = nullptr;
        uint8_t IsChecked = 0;
    };
    // The longest line drawn, in UTF-16 units with the terminator: the
    // mark, a blank and the text.
    static constexpr int32_t LINE_ROOM = 100;

    using ListClass::ListClass;

    bool Action(uint32_t flags, int32_t& key) override;
    int32_t Add_Item(const WideChar* text) override;
    void Remove_Item(int32_t index) override;
    // The first item equal to the text, letters' case aside.
    void Remove_Item(const WideChar* text) override;
    void Draw_Entry(int32_t index, int32_t x, int32_t y, int32_t width, bool selected) override;

    void Check_Item(int32_t index, bool checked);
    bool Is_Checked(int32_t index) const;

    // Parallel to the items.
    std::vector<std::unique_ptr<CheckItem>> Items;
    uint8_t IsReadOnly = 0;
};
