#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "ui/gadgets/list.h"

// A list whose items each print in a colour scheme of their own; the
// selected line prints in a chosen look and scheme.
class ColorListClass : public ListClass {
public:
    // Looks of the selected line. Any other prints the text alone.
    enum : int32_t { SELECT_TEXT = 0, SELECT_BRIGHT = 1, SELECT_OUTLINE = 2, SELECT_FILL = 3 };

    using ListClass::ListClass;

    // In scheme 0.
    int32_t Add_Item(const WideChar* text) override;
    void Remove_Item(int32_t index) override;
    using ListClass::Remove_Item;
    void Draw_Entry(int32_t index, int32_t x, int32_t y, int32_t width, bool selected) override;
    virtual int32_t Add_Item(const WideChar* text, int32_t scheme);
    // Scheme 0: the item's own.
    virtual void Set_Selected_Style(int32_t style, int32_t scheme);

    // Parallel to the items.
    DynamicVectorClass<int32_t> ItemColors;
    int32_t SelectStyle = SELECT_BRIGHT;
    int32_t SelectColor = 0;
};
