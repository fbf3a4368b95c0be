#pragma once
#include <cstdint>

#include "ui/gadgets/link.h"

// A control the game draws on its own surfaces and feeds with input. A
// screen keeps its gadgets in one list and asks the head for one input pass
// a frame; the key that comes back is the frame's key, or a control's ID
// with 0x8000.
class GadgetClass : public LinkClass {
public:
    // Input flags: the events a gadget answers to (Flags) and the event of
    // an input pass. KEYBOARD is also set in Flags while the gadget holds
    // the keyboard focus.
    enum : uint32_t {
        LEFTPRESS = 0x001,
        LEFTHELD = 0x002,
        LEFTRELEASE = 0x004,
        LEFTUP = 0x008,
        RIGHTPRESS = 0x010,
        RIGHTHELD = 0x020,
        RIGHTRELEASE = 0x040,
        RIGHTUP = 0x080,
        KEYBOARD = 0x100,
    };
    // An empty, unplaced gadget answering to nothing.
    GadgetClass() = default;
    // A sticky gadget answers to a left press and release as well.
    GadgetClass(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags, bool sticky = false);
    // The geometry and flags; the copy is not linked.
    GadgetClass(const GadgetClass& gadget);
    GadgetClass& operator=(const GadgetClass&) = delete;
    // Drops the focus and the capture it holds, then leaves the list.
    ~GadgetClass() override;

    GadgetClass* Get_Next() const override;
    GadgetClass* Get_Prev() const override;
    LinkClass* Remove() override;
    // One input pass over the list from this gadget: the frame's key code,
    // possibly replaced by the gadget that took it.
    virtual int32_t Input();
    virtual void Draw_All(bool forced);
    // Destroys every gadget of the list (they must be heap-made) but the
    // parts, which go with their owners.
    virtual void Delete_List();
    // The first gadget from this one on with that ID; null for 0.
    virtual GadgetClass* Extract_Gadget(uint32_t id);
    // The next Input treats its list as new.
    virtual void Forget_List();
    virtual void Disable();
    virtual void Enable();
    virtual uint32_t Get_ID() const;
    virtual void Flag_To_Redraw();
    // A control whose peer this gadget is acted.
    virtual void Peer_To_Peer(uint32_t flags, int32_t& key, GadgetClass& sender);
    virtual void Set_Focus();
    virtual void Clear_Focus();
    virtual bool Has_Focus();
    virtual bool Is_List_To_Redraw();
    virtual bool Is_To_Redraw();
    virtual void Set_Position(int32_t x, int32_t y);
    virtual void Set_Size(int32_t width, int32_t height);
    // True when the caller is to draw (forced, or flagged; the flag is
    // taken).
    virtual bool Draw_Me(bool forced);
    virtual void Mouse_Enter();
    virtual void Mouse_Leave();
    virtual void Sticky_Process(uint32_t flags);
    virtual bool Action(uint32_t flags, int32_t& key);
    virtual bool Clicked_On(int32_t& key, uint32_t flags, int32_t x, int32_t y);

    bool Is_Enabled() const { return IsDisabled == 0; }
    // The enabled gadget of the list from this one on that holds the point,
    // the smallest (the later of equals); none larger than 1024 x 768.
    GadgetClass* Find_Gadget_At(int32_t x, int32_t y);
    bool Contains(int32_t x, int32_t y) const;

    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t IsToRepaint = 0;
    uint8_t IsSticky = 0;
    uint8_t IsDisabled = 0;
    uint32_t Flags = 0;
    // A part of another gadget (a slider's buttons, a list's arrows), which
    // destroys it: Delete_List leaves it to its owner.
    uint8_t IsPart = 0;

    // The gadget holding the mouse from a press to the release.
    static GadgetClass* StuckOn;
    // The list of the last input pass.
    static GadgetClass* LastList;
    static GadgetClass* Focused;
    // Under the mouse at the last input pass.
    static GadgetClass* Hovered;
};

// The "Grey" interface scheme of one shade; 0 when there is none.
int32_t Gadget_Color_Scheme_Index();
