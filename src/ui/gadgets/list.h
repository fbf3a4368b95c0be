#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "foundation/wide_char.h"
#include "ui/control.h"
#include "ui/gadgets/shape_button.h"
#include "ui/gadgets/slider.h"

class ShapeFile;

// A scrolling box of text lines, one of them selected. The up and down
// arrows and the slider between them are linked in right after the list
// only while the items do not all fit; the list then narrows by the
// slider's width.
class ListClass : public ControlClass {
public:
    // Answers to a left press and release and to keys. The arrows sit
    // inside the list's right edge, top and bottom, the slider between.
    ListClass(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t text_flags,
              const ShapeFile* up_shape, const ShapeFile* down_shape);
    ListClass(const ListClass&) = delete;
    ListClass& operator=(const ListClass&) = delete;
    ~ListClass() override;

    // The arrows and the slider travel with the list while they are in.
    LinkClass& Add(LinkClass& list) override;
    LinkClass& Add_Tail(LinkClass& list) override;
    LinkClass& Add_Head(LinkClass& list) override;
    LinkClass* Remove() override;
    void Flag_To_Redraw() override;
    void Peer_To_Peer(uint32_t flags, int32_t& key, GadgetClass& sender) override;
    void Set_Position(int32_t x, int32_t y) override;
    bool Draw_Me(bool forced) override;
    bool Action(uint32_t flags, int32_t& key) override;

    // Appends the text (not copied; null is not stored): its index.
    virtual int32_t Add_Item(const WideChar* item);
    virtual bool Add_Scroll_Bar();
    virtual void Bump(bool up);
    virtual int32_t Count() const { return List.Count(); }
    virtual int32_t Current_Index() const { return SelectedIndex; }
    virtual const WideChar* Current_Item() const;
    // The item at the index, the last for an index past the end; null for
    // an empty list.
    virtual const WideChar* Get_Item(int32_t index) const;
    // Selects the item `delta` away: the old index.
    virtual int32_t Step_Selected_Index(int32_t delta);
    virtual void Remove_Item(int32_t index);
    virtual void Remove_Item(const WideChar* item);
    virtual bool Remove_Scroll_Bar();
    // The first item equal to the text, letters' case aside.
    virtual void Set_Selected_Index(const WideChar* text);
    // An index past the end selects item 0 and changes nothing else;
    // otherwise the view follows.
    virtual void Set_Selected_Index(int32_t index);
    virtual void Set_Tabs(const int32_t* tabs) { Tabs = tabs; }
    // The first line shown, from 0 to count less the visible lines: true
    // when it moved.
    virtual bool Set_View_Index(int32_t index);
    virtual void Step(bool up);
    virtual void Draw_Entry(int32_t index, int32_t x, int32_t y, int32_t width, bool selected);

    uint32_t TextFlags = 0;
    const int32_t* Tabs = nullptr;
    DynamicVectorClass<const WideChar*> List;
    int32_t LineHeight = 1;
    int32_t LineCount = 0;
    uint8_t IsScrollActive = 0;
    ShapeButtonClass UpGadget;
    ShapeButtonClass DownGadget;
    SliderClass ScrollGadget;
    int32_t SelectedIndex = 0;
    int32_t CurrentTopIndex = 0;

protected:
    // A line in a scheme and print style, over the selection's shade when
    // selected.
    void Print_Entry(const WideChar* text, int32_t scheme, uint32_t style, int32_t x, int32_t y, int32_t width,
                     bool selected);
    // The style of a line in the list's look.
    uint32_t Entry_Style(bool selected) const;

private:
    void Place_Parts();
    void Link_Parts();
};
