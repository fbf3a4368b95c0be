#pragma once
#include <vector>

#include "foundation/row_owner.h"

// What the house's per-frame pass asks of work that comes later; while an
// entry is null its step is left out: the announcer is silent (an end takes
// effect at once) and the credits display never flashes.
struct HouseAIRowTable {
    // VoxClass::Is_Speaking: the announcer is still speaking a line.
    bool (*Is_Speaking)() = nullptr;
    // TabClass::Flash_Money: the tab bar flashes its credits display.
    void (*Flash_Money)() = nullptr;
};
extern HouseAIRowTable HouseAIRows;

// The null entries the per-frame pass reads, of HouseAIRows and of the
// HouseRows it shares, with their owners.
std::vector<RowOwner> House_AI_Missing_Rows();
