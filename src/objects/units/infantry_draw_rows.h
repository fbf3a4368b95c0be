#pragma once
#include <cstdint>
#include <vector>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/lightning_storm.h"

// Steps of an infantry's drawing that later work supplies. While an entry
// is null: an infantry coming down in a drop pod is drawn as any other, and
// its light takes the scene's ambient light as it stands.
struct InfantryDrawRowTable {
    // An infantry above the ground on the drop-pod locomotor: draws the pod
    // ("POD.SHP") at the point moved by the locomotor's shadow offset, with
    // the frame the locomotor gives; true when it drew it.
    bool (*Draw_Drop_Pod)(InfantryClass& infantry, const Point2D& point, const TRect<int32_t>& clip) = nullptr;
    // The ambient light the lightning storm gives while it runs (its second
    // value in its state 1); -1 while no storm runs.
    int32_t (*Storm_Ambient)() = &LightningStorm::Storm_Ambient;
};
extern InfantryDrawRowTable InfantryDrawRows;
std::vector<RowOwner> Infantry_Draw_Missing_Rows();
