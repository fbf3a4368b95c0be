#pragma once
#include "ui/gadget.h"

// A gadget with an ID that reports itself through the key code: ID | 0x8000
// (| 0x4000 for a right release on a right-click control), 0 for ID 0.
class ControlClass : public GadgetClass {
public:
    enum : int32_t { REPORT_BIT = 0x8000, RIGHT_BIT = 0x4000 };
    ControlClass(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags,
                 bool sticky = false);
    ControlClass(const ControlClass& control);

    uint32_t Get_ID() const override { return ID; }
    bool Draw_Me(bool forced) override;
    bool Action(uint32_t flags, int32_t& key) override;
    // The gadget told of every action of this control.
    virtual void Make_Peer(GadgetClass& gadget) { Peer = &gadget; }

    uint32_t ID = 0;
    GadgetClass* Peer = nullptr;
};
