#pragma once
#include <cstdint>

#include "foundation/vector.h"

// A line of the announcer's speech.
class VoxClass {
public:
    // The index of the first speech line of that name (case ignored); -1
    // for a null name or none.
    static int32_t From_Name(const char* name);
    // The line's name; "none" for an index outside the list.
    static const char* Name_Of(int32_t index);

    // The names of the speech lines in file order; empty until the speech
    // definitions are read. Not owned.
    static DynamicVectorClass<const char*> Names;
};
