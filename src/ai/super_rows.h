#pragma once
#include <vector>

#include "foundation/row_owner.h"

// What a super weapon has other parts of the game do. While an entry is
// null its step is skipped, as the owner's off state would answer: nothing
// is spoken.
struct SuperRowTable {
    // VoxClass::Speak_Name: an announcer line by name.
    void (*Speak)(const char* name) = nullptr;
};
extern SuperRowTable SuperRows;

// A step still null and the work that fills it, in declaration order.
std::vector<RowOwner> Super_Missing_Rows();
