#pragma once
#include <cstdint>

#include "foundation/point.h"
#include "ui/control.h"

// A sunken square with eight knobs around its centre and a pointer to the
// chosen one; dragging turns the pointer, and the dial reports its ID each
// time the pointer moves to another eighth. Eighth 0 is straight up, the
// others follow clockwise.
class Dial8Class : public ControlClass {
public:
    // Sticky, answering to a left press, held and release; `direction` in
    // 256 steps.
    Dial8Class(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height, int32_t direction);

    bool Draw_Me(bool forced) override;
    bool Action(uint32_t flags, int32_t& key) override;

    int32_t Get_Direction() const { return Direction; }
    void Set_Direction(int32_t direction);

    // The eighth of a 16-bit binary angle, each centred on its direction.
    static int32_t Eighth(uint32_t angle) { return int32_t((((angle & 0xFFFF) >> 12) + 1) >> 1) & 7; }

    int32_t FaceX = 0;
    int32_t FaceY = 0;
    Point2D KnobPoints[8];
    Point2D PointerPoints[8];
    int32_t Direction = 0;
    int32_t Facing = 0;
    int32_t OldFacing = 0;

    // A left press on a dial started a drag.
    static bool Dragging;
};
