#pragma once
#include "foundation/vector.h"
#include "objects/core/forward.h"

// A keyboard command: what a hot key does.
class CommandClass {
};

// Every command object, in creation order; owns them for the run.
extern DynamicVectorClass<const CommandClass*> Commands;
// The command bound to each key code.
extern SortedIndexClass<const CommandClass*> HotkeyIndex;
