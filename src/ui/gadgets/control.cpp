/*
 * Adds an ID and an optional peer to a gadget. An action first turns the key into the ID report,
 * then shows it to the peer, which may change it, and last goes to the base.
 */
#include "ui/control.h"

ControlClass::ControlClass(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags,
                           bool sticky)
    : GadgetClass(x, y, width, height, flags, sticky), ID(id)
{
}

ControlClass::ControlClass(const ControlClass& control) : GadgetClass(control), ID(control.ID), Peer(control.Peer) {}

bool ControlClass::Draw_Me(bool forced)
{
    if (Peer != nullptr) {
        Peer->Draw_Me(false);
    }
    return GadgetClass::Draw_Me(forced);
}

bool ControlClass::Action(uint32_t flags, int32_t& key)
{
    // With flags 0 the key passes through unchanged; with others, ID 0 clears it.
    if (flags != 0) {
        key = ID != 0 ? int32_t(ID | REPORT_BIT) : 0;
        if ((flags & RIGHTRELEASE) != 0 && (Flags & RIGHTPRESS) != 0 && ID != 0) {
            key |= RIGHT_BIT;
        }
    }
    if (Peer != nullptr) {
        Peer->Peer_To_Peer(flags, key, *this);
    }
    return GadgetClass::Action(flags, key);
}
