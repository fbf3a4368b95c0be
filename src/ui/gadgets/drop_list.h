#pragma once
#include <cstdint>

#include "ui/gadgets/edit.h"
#include "ui/gadgets/list.h"
#include "ui/gadgets/shape_button.h"

class ShapeFile;

// An edit field with a button that opens a list below it; choosing an item
// copies it into the field and reports the drop list's ID.
class DropListClass : public EditClass {
public:
    // The field's height 18 while placing the list; then the font height
    // + 1. The button is right of the field, the list below it.
    DropListClass(uint32_t id, WideChar* buffer, int32_t size, uint32_t style, int32_t x, int32_t y, int32_t width,
                  int32_t list_height, const ShapeFile* up_shape, const ShapeFile* down_shape);
    DropListClass(const DropListClass&) = delete;
    DropListClass& operator=(const DropListClass&) = delete;

    // The button travels with the field; leaving a list closes the open
    // one.
    LinkClass& Add(LinkClass& list) override;
    LinkClass& Add_Tail(LinkClass& list) override;
    LinkClass& Add_Head(LinkClass& list) override;
    void Zap() override;
    LinkClass* Remove() override;
    void Peer_To_Peer(uint32_t flags, int32_t& key, GadgetClass& sender) override;
    // Closes an open list as well.
    void Clear_Focus() override;
    void Set_Position(int32_t x, int32_t y) override;

    // The text goes into the field as well, so the last added shows.
    virtual void Add_Item(const WideChar* text);
    virtual const WideChar* Current_Item() const { return List.Current_Item(); }
    virtual int32_t Current_Index() const { return List.Current_Index(); }
    virtual void Set_Selected_Index(const WideChar* text);
    // An index past the end empties the field.
    virtual void Set_Selected_Index(int32_t index);
    virtual int32_t Count() const { return List.Count(); }
    virtual const WideChar* Get_Item(int32_t index) const { return List.Get_Item(index); }

    // Links the list in right after the head of the field's list.
    void Expand();
    void Collapse();

    uint8_t IsDropped = 0;
    int32_t ListHeight = 0;
    ShapeButtonClass DropButton;
    ListClass List;
};
