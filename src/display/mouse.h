#pragma once
#include "display/scroll.h"

// The top layer of the screen: the mouse cursor shapes and their animation.
//
// Its saved record is the whole screen with the map (display/
// screen_persist.cpp): the layers below first, the scenario's theater, the
// screen's fields one by one, the map's zone data, the cells, the tagged
// cells and the cells whose bridge deck collapsed. A load stops at the first
// failure and answers it; it refuses a field out of its range, a count past
// what the map can hold or the bytes left, a record of another class than a
// cell and a cell read twice. What it asked of the fix-up manager is then
// taken back and the map is left empty.
class MouseClass : public ScrollClass {
public:
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream) override;
};

// The whole in-game screen; built before the entry point runs.
extern MouseClass GameMap;
