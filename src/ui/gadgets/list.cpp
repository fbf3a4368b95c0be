/*
 * Shows text lines in a box, with two arrow buttons and a slider that join the gadget list only
 * while there are more items than rows. CurrentTopIndex is the first visible item and is kept in
 * step with the slider's value: the parts report through Peer_To_Peer, and Set_View_Index writes
 * the view back to the slider. Clicks and arrow keys arrive in Action and change SelectedIndex.
 * Changes flag the list and its parts, and Draw_Me paints the visible rows on a later pass.
 */
#include "ui/gadgets/list.h"

#include <algorithm>

#include "display/drawing_surface.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/surface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "ui/text_draw.h"

namespace {

// Print styles of a line.
constexpr uint32_t SELECTED_STYLE = 0x2000;
constexpr uint32_t PLAIN_STYLE = 0x1000;
constexpr uint32_t OWN_LOOK_STYLE = 0x4000;
// The shade under the selected line.
constexpr int32_t SELECTION_SHADE = 25;
constexpr int32_t KEY_UP = 0x26;
constexpr int32_t KEY_DOWN = 0x28;

int32_t Line_Height()
{
    const int32_t height = GameFont != nullptr ? GameFont->LineHeight - 1 : 0;
    // Never below 1, because the row count and the clicked row are found by dividing by it.
    return std::max(height, 1);
}

}  // namespace

// Only whole rows count, less a border pixel: height 101 with 10-pixel lines gives 10 rows, and
// 100 gives 9. KEYBOARD is among the accepted flags from the start, so the list gets keys without
// focus as long as no other gadget holds it.
ListClass::ListClass(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t text_flags,
                     const ShapeFile* up_shape, const ShapeFile* down_shape)
    : ControlClass(id, x, y, width, height, LEFTPRESS | LEFTRELEASE | KEYBOARD, false), TextFlags(text_flags),
      LineHeight(Line_Height()), LineCount((height - 1) / LineHeight), UpGadget(0, up_shape, 0, 0),
      DownGadget(0, down_shape, 0, 0), ScrollGadget(0, 0, 0, 1, 1, true)
{
    Place_Parts();
    for (ControlClass* part : {static_cast<ControlClass*>(&UpGadget), static_cast<ControlClass*>(&DownGadget),
                               static_cast<ControlClass*>(&ScrollGadget)}) {
        part->Make_Peer(*this);
        // The parts are members of this object, so Delete_List must skip them instead of deleting
        // them.
        part->IsPart = 1;
    }
}

ListClass::~ListClass()
{
    Remove_Scroll_Bar();
}

void ListClass::Place_Parts()
{
    // An active scroll bar has already been taken off Width. Adding it back keeps the parts at the
    // same right edge: 184 + 16 is the original 200.
    const int32_t full_width = Width + (IsScrollActive != 0 ? ScrollGadget.Width : 0);
    const int32_t wider = std::max(UpGadget.Width, DownGadget.Width);
    UpGadget.Set_Position(X + full_width - UpGadget.Width, Y);
    DownGadget.Set_Position(X + full_width - DownGadget.Width, Y + Height - DownGadget.Height);
    ScrollGadget.Set_Position(X + full_width - wider, Y + UpGadget.Height);
    ScrollGadget.Set_Size(wider, Height - UpGadget.Height - DownGadget.Height);
    ScrollGadget.IsHorizontal = 0;
    ScrollGadget.Recalc_Thumb();
}

void ListClass::Link_Parts()
{
    if (IsScrollActive == 0) {
        return;
    }
    // Each part goes directly after the one before, giving list, up, down, slider. The list itself
    // must already be linked.
    UpGadget.Add(*this);
    DownGadget.Add(UpGadget);
    ScrollGadget.Add(DownGadget);
}

LinkClass& ListClass::Add(LinkClass& list)
{
    ControlClass::Add(list);
    Link_Parts();
    return Head_Of_List();
}

LinkClass& ListClass::Add_Tail(LinkClass& list)
{
    ControlClass::Add_Tail(list);
    Link_Parts();
    return Head_Of_List();
}

LinkClass& ListClass::Add_Head(LinkClass& list)
{
    ControlClass::Add_Head(list);
    Link_Parts();
    return *this;
}

LinkClass* ListClass::Remove()
{
    // The parts leave first, so the head that the last call returns is not one of them.
    if (IsScrollActive != 0) {
        UpGadget.Remove();
        DownGadget.Remove();
        ScrollGadget.Remove();
    }
    return ControlClass::Remove();
}

void ListClass::Flag_To_Redraw()
{
    ControlClass::Flag_To_Redraw();
    UpGadget.Flag_To_Redraw();
    DownGadget.Flag_To_Redraw();
    ScrollGadget.Flag_To_Redraw();
}

void ListClass::Set_Position(int32_t x, int32_t y)
{
    ControlClass::Set_Position(x, y);
    Place_Parts();
}

int32_t ListClass::Add_Item(const WideChar* item)
{
    // Null adds nothing but still refreshes the view; the result is then the index of the last
    // item, or -1 for an empty list.
    if (item != nullptr) {
        List.Add(item);
    }
    Flag_To_Redraw();
    if (Count() > LineCount) {
        Add_Scroll_Bar();
    }
    if (IsScrollActive != 0) {
        ScrollGadget.Set_Maximum(Count());
    }
    return Count() - 1;
}

bool ListClass::Add_Scroll_Bar()
{
    if (IsScrollActive != 0) {
        return false;
    }
    IsScrollActive = 1;
    Flag_To_Redraw();
    // The rows give up the slider's width; Remove_Scroll_Bar adds the same amount back, so that
    // width must not change in between.
    Width -= ScrollGadget.Width;
    UpGadget.Make_Peer(*this);
    DownGadget.Make_Peer(*this);
    ScrollGadget.Make_Peer(*this);
    Link_Parts();
    Flag_To_Redraw();
    ScrollGadget.Set_Maximum(Count());
    ScrollGadget.Set_Thumb_Size(LineCount);
    ScrollGadget.Set_Value(CurrentTopIndex);
    return true;
}

bool ListClass::Remove_Scroll_Bar()
{
    if (IsScrollActive == 0) {
        return false;
    }
    IsScrollActive = 0;
    Width += ScrollGadget.Width;
    UpGadget.Remove();
    DownGadget.Remove();
    ScrollGadget.Remove();
    Flag_To_Redraw();
    return true;
}

void ListClass::Step(bool up)
{
    if (IsScrollActive == 0) {
        return;
    }
    // The slider decides how far a step goes and where it stops. At either end its value stays put
    // and the list is not repainted.
    const int32_t old = ScrollGadget.Get_Value();
    ScrollGadget.Step(up);
    if (ScrollGadget.Get_Value() != old) {
        CurrentTopIndex = ScrollGadget.Get_Value();
        Flag_To_Redraw();
    }
}

void ListClass::Bump(bool up)
{
    Step(up);
}

const WideChar* ListClass::Current_Item() const
{
    // The unsigned compare also rejects negative indexes, and an empty list gives null. Get_Item
    // moves a bad index to the nearest item instead.
    return uint32_t(SelectedIndex) < uint32_t(Count()) ? List[SelectedIndex] : nullptr;
}

const WideChar* ListClass::Get_Item(int32_t index) const
{
    if (Count() == 0) {
        return nullptr;
    }
    return List[std::clamp(index, 0, Count() - 1)];
}

int32_t ListClass::Step_Selected_Index(int32_t delta)
{
    const int32_t old = SelectedIndex;
    Set_Selected_Index(SelectedIndex + delta);
    return old;
}

void ListClass::Remove_Item(int32_t index)
{
    if (uint32_t(index) >= uint32_t(Count())) {
        return;
    }
    List.Delete(index);
    // Once everything fits, the bar goes and the rows get their full width back.
    if (Count() <= LineCount) {
        Remove_Scroll_Bar();
    }
    if (IsScrollActive != 0) {
        ScrollGadget.Set_Maximum(Count());
    }
    if (CurrentTopIndex >= Count()) {
        CurrentTopIndex = std::max(CurrentTopIndex - 1, 0);
    }
    if (SelectedIndex >= Count()) {
        SelectedIndex = std::max(SelectedIndex - 1, 0);
        if (IsScrollActive != 0) {
            ScrollGadget.Step(true);
        }
    }
    // The view never shows rows past the last item while there are more
    // items than rows.
    Set_View_Index(CurrentTopIndex);
    Flag_To_Redraw();
}

void ListClass::Remove_Item(const WideChar* item)
{
    for (int32_t i = 0; i < Count(); ++i) {
        // Compares the entries directly and removes only the first match, unlike the lookup by
        // text below, which ignores case.
        if (List[i] == item) {
            Remove_Item(i);
            return;
        }
    }
}

void ListClass::Set_Selected_Index(const WideChar* text)
{
    for (int32_t i = 0; i < Count(); ++i) {
        if (Wide_Compare_No_Case(Get_Item(i), text) == 0) {
            Set_Selected_Index(i);
            return;
        }
    }
}

void ListClass::Set_Selected_Index(int32_t index)
{
    // An index outside the items, a negative one included, selects 0 and leaves the view where it
    // is.
    if (uint32_t(index) >= uint32_t(Count())) {
        SelectedIndex = 0;
        return;
    }
    SelectedIndex = index;
    Flag_To_Redraw();
    if (index < CurrentTopIndex) {
        Set_View_Index(index);
    } else if (index >= CurrentTopIndex + LineCount) {
        // Scrolls just far enough to make the item the bottom row: with 10 rows, index 12 puts the
        // view at 3, showing 3 to 12.
        Set_View_Index(index - LineCount + 1);
    }
}

bool ListClass::Set_View_Index(int32_t index)
{
    // The inner max keeps the upper limit from going negative when there are fewer items than
    // rows, which std::clamp does not allow.
    index = std::clamp(index, 0, std::max(Count() - LineCount, 0));
    if (index == CurrentTopIndex) {
        return false;
    }
    CurrentTopIndex = index;
    Flag_To_Redraw();
    if (IsScrollActive != 0) {
        // When the slider itself caused the change, this hands it back the index after clamping.
        ScrollGadget.Set_Value(index);
    }
    return true;
}

void ListClass::Peer_To_Peer(uint32_t flags, int32_t&, GadgetClass& sender)
{
    // Any message from the slider moves the view, while the arrows count only on release, so one
    // click is one step.
    if (&sender == &ScrollGadget) {
        Set_View_Index(ScrollGadget.Get_Value());
    } else if ((flags & LEFTRELEASE) != 0 && &sender == &UpGadget) {
        Step(true);
    } else if ((flags & LEFTRELEASE) != 0 && &sender == &DownGadget) {
        Step(false);
    }
}

bool ListClass::Action(uint32_t flags, int32_t& key)
{
    if ((flags & LEFTRELEASE) != 0) {
        // The release ends here: neither the key nor the flag goes on to the base class.
        key = 0;
        flags &= ~LEFTRELEASE;
    }
    if ((flags & KEYBOARD) != 0) {
        if (key == KEY_UP || key == KEY_DOWN) {
            Step_Selected_Index(key == KEY_UP ? -1 : 1);
            key = 0;
        } else {
            // Other keys are not for the list; the key keeps its value so that something else can
            // use it.
            flags &= ~KEYBOARD;
        }
    }
    if ((flags & LEFTPRESS) != 0) {
        const int32_t mouse_y = Mouse != nullptr ? Mouse->Get_Mouse_Y() : Y;
        // With Y 50, 10-pixel lines and the view at 3, a click at 74 is 23 pixels in, which is row
        // 2 and so item 5.
        const int32_t index = (mouse_y - Y - 1) / LineHeight + CurrentTopIndex;
        // Clicks below the last item select the last one. The outer max comes second so that an
        // empty list, where the limit is -1, gives 0.
        SelectedIndex = std::max(std::min(index, Count() - 1), 0);
        Flag_To_Redraw();
    }
    return ControlClass::Action(flags, key);
}

bool ListClass::Draw_Me(bool forced)
{
    // The parts are not drawn here; as members of the gadget list they get their own Draw_Me
    // calls.
    if (!GadgetClass::Draw_Me(forced)) {
        return false;
    }
    Draw_Box(TRect<int32_t>(X, Y, Width, Height), BOX_OUTLINE, true);
    for (int32_t row = 0; row < LineCount; ++row) {
        const int32_t index = CurrentTopIndex + row;
        if (index >= Count()) {
            break;
        }
        Draw_Entry(index, X + 1, Y + LineHeight * row + 1, Width - 2, index == SelectedIndex);
    }
    return true;
}

uint32_t ListClass::Entry_Style(bool selected) const
{
    if (selected) {
        return TextFlags | SELECTED_STYLE;
    }
    // Unselected lines get the plain style unless the caller's flags already carry a look of their
    // own.
    return (TextFlags & OWN_LOOK_STYLE) != 0 ? TextFlags : TextFlags | PLAIN_STYLE;
}

void ListClass::Print_Entry(const WideChar* text, int32_t scheme, uint32_t style, int32_t x, int32_t y,
                            int32_t width, bool selected)
{
    Surface* surface = DrawingSurface;
    if (surface == nullptr) {
        return;
    }
    if (selected) {
        // The bar is filled before printing, as it would otherwise cover the text.
        surface->Fill_Rect(TRect<int32_t>(x, y, width, LineHeight),
                           Scheme_Shade(Gadget_Color_Scheme_Index(), SELECTION_SHADE));
    }
    Point2D at;
    Scheme_Text_Print_Tabbed(at, text, surface, TRect<int32_t>(0, 0, surface->Get_Width(), surface->Get_Height()),
                             Point2D(x, y), scheme, 0, style, width, Tabs);
}

void ListClass::Draw_Entry(int32_t index, int32_t x, int32_t y, int32_t width, bool selected)
{
    Print_Entry(Get_Item(index), Gadget_Color_Scheme_Index(), Entry_Style(selected), x, y, width, selected);
}
