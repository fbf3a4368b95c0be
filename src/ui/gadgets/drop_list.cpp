/*
 * Joins an edit field, a button and a list into one control. The button and the list have the
 * field as their peer, so their actions arrive in Peer_To_Peer, which opens or closes the list,
 * copies the chosen item into the field and reports the field's ID. The button is linked whenever
 * the field is; the list is linked only while IsDropped is set.
 */
#include "ui/gadgets/drop_list.h"

#include "graphics/shape/shape.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"

namespace {

// The field's height the list is placed below.
constexpr int32_t FIELD_HEIGHT = 18;

}  // namespace

DropListClass::DropListClass(uint32_t id, WideChar* buffer, int32_t size, uint32_t style, int32_t x, int32_t y,
                             int32_t width, int32_t list_height, const ShapeFile* up_shape,
                             const ShapeFile* down_shape)
    : EditClass(id, buffer, size, style, x, y, width, FIELD_HEIGHT, ALPHA | NUMERIC | SYMBOLS),
      ListHeight(list_height), DropButton(0, down_shape, x + width, y),
      List(0, x, y + FIELD_HEIGHT, width, list_height, style, up_shape, down_shape)
{
    Height = (GameFont != nullptr ? GameFont->LineHeight : 0) + 1;
    // Both parts have ID 0, so their own actions leave no report in the key; the peer call puts
    // the field's ID there.
    DropButton.Make_Peer(*this);
    List.Make_Peer(*this);
    // The parts are members, not heap objects, so Delete_List must pass them over.
    DropButton.IsPart = 1;
    List.IsPart = 1;
}

LinkClass& DropListClass::Add(LinkClass& list)
{
    EditClass::Add(list);
    DropButton.Add(*this);
    return Head_Of_List();
}

LinkClass& DropListClass::Add_Tail(LinkClass& list)
{
    EditClass::Add_Tail(list);
    DropButton.Add(*this);
    return Head_Of_List();
}

LinkClass& DropListClass::Add_Head(LinkClass& list)
{
    EditClass::Add_Head(list);
    DropButton.Add(*this);
    return *this;
}

void DropListClass::Zap()
{
    // Closed first, while the field is still linked; otherwise the open list would stay behind in
    // the old chain.
    Collapse();
    DropButton.Zap();
    EditClass::Zap();
}

LinkClass* DropListClass::Remove()
{
    Collapse();
    DropButton.Remove();
    return EditClass::Remove();
}

void DropListClass::Clear_Focus()
{
    Collapse();
    // The field gives up the keyboard as well: a field that kept it would
    // answer every key of later passes.
    EditClass::Clear_Focus();
}

void DropListClass::Set_Position(int32_t x, int32_t y)
{
    EditClass::Set_Position(x, y);
    const int32_t below = DropButton.Shape != nullptr ? DropButton.Shape->Get_Height() : 0;
    List.Set_Position(x, y + below);
    DropButton.Set_Position(x + Width, y);
}

void DropListClass::Expand()
{
    if (IsDropped != 0) {
        return;
    }
    // Placed anew on each opening, from the field's present position and width.
    List.Set_Position(X, Y + FIELD_HEIGHT);
    List.Set_Size(Width, ListHeight);
    List.Add(Head_Of_List());
    List.Flag_To_Redraw();
    IsDropped = 1;
}

void DropListClass::Collapse()
{
    if (IsDropped == 0) {
        return;
    }
    List.Remove();
    IsDropped = 0;
}

void DropListClass::Peer_To_Peer(uint32_t flags, int32_t& key, GadgetClass& sender)
{
    if (&sender == &DropButton) {
        // Only the button's release acts, so one click toggles once. Opening leaves the key at 0;
        // closing reports the field's ID.
        if ((flags & LEFTRELEASE) == 0) {
            return;
        }
        if (IsDropped != 0) {
            Collapse();
            key = int32_t(ID | REPORT_BIT);
        } else {
            Expand();
        }
    } else if (&sender == &List) {
        // Copies the current item whatever the flags are, and leaves the list open.
        Copy_Text(List.Current_Item());
        key = int32_t(ID | REPORT_BIT);
    }
}

void DropListClass::Add_Item(const WideChar* text)
{
    // Changes the field's text only; the list's selection is not set here.
    Copy_Text(text);
    List.Add_Item(text);
}

void DropListClass::Set_Selected_Index(int32_t index)
{
    // The unsigned cast sends negative indexes down the same path as those past the end.
    if (uint32_t(index) < uint32_t(List.Count())) {
        List.Set_Selected_Index(index);
        Copy_Text(List.Get_Item(index));
    } else {
        Copy_Text(nullptr);
    }
}

void DropListClass::Set_Selected_Index(const WideChar* text)
{
    // Takes the first match, ignoring case; without one, the field and the selection stay as they
    // were.
    for (int32_t i = 0; i < List.Count(); ++i) {
        if (Wide_Compare_No_Case(List.Get_Item(i), text) == 0) {
            Set_Selected_Index(i);
            return;
        }
    }
}
