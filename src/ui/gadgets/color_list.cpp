/*
 * Gives each line of the base list a colour scheme, held in an array matched to the items by
 * index. Adding and removing update that array before the base list. Drawing takes an unselected
 * line's scheme from it, while the selected line may swap the scheme and gain a brighter style, an
 * outline or a fill.
 */
#include "ui/gadgets/color_list.h"

#include "display/drawing_surface.h"
#include "graphics/surface/surface.h"
#include "ui/text_draw.h"

namespace {

constexpr uint32_t SELECTED_STYLE = 0x2000;
// The print styles that take the bright look.
constexpr uint32_t BRIGHT_STYLES = 0x02 | 0x04;
constexpr int32_t OUTLINE_SHADE = 16;

}  // namespace

int32_t ColorListClass::Add_Item(const WideChar* text)
{
    return Add_Item(text, 0);
}

int32_t ColorListClass::Add_Item(const WideChar* text, int32_t scheme)
{
    // A null text adds no colour entry, though the call still reaches the base.
    if (text != nullptr) {
        ItemColors.Add(scheme);
    }
    return ListClass::Add_Item(text);
}

void ColorListClass::Remove_Item(int32_t index)
{
    if (uint32_t(index) >= uint32_t(ItemColors.Count())) {
        return;
    }
    ItemColors.Delete(index);
    ListClass::Remove_Item(index);
}

void ColorListClass::Set_Selected_Style(int32_t style, int32_t scheme)
{
    SelectStyle = style;
    SelectColor = scheme;
}

void ColorListClass::Draw_Entry(int32_t index, int32_t x, int32_t y, int32_t width, bool selected)
{
    // An index with no colour entry falls back to scheme 0.
    const int32_t own = uint32_t(index) < uint32_t(ItemColors.Count()) ? ItemColors[index] : 0;
    const WideChar* text = Get_Item(index);
    if (!selected) {
        Print_Entry(text, own, Entry_Style(false), x, y, width, false);
        return;
    }
    // Zero means no override: with SelectColor 0, an item of scheme 5 stays in 5 when selected.
    const int32_t scheme = SelectColor != 0 ? SelectColor : own;
    uint32_t style = TextFlags;
    Surface* surface = DrawingSurface;
    switch (SelectStyle) {
    case SELECT_BRIGHT:
        if ((TextFlags & BRIGHT_STYLES) != 0) {
            style |= SELECTED_STYLE;
        }
        break;
    case SELECT_OUTLINE:
        if (surface != nullptr) {
            surface->Draw_Rect(TRect<int32_t>(x, y, width, LineHeight), Scheme_Shade(scheme, OUTLINE_SHADE));
        }
        break;
    case SELECT_FILL:
        if (surface != nullptr) {
            surface->Fill_Rect(TRect<int32_t>(x, y, width, LineHeight), Scheme_Shade(scheme, OUTLINE_SHADE));
        }
        break;
    default:
        break;
    }
    // Printed after the outline or fill, which would otherwise cover the text.
    Print_Entry(text, scheme, style, x, y, width, false);
}
