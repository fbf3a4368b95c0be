#pragma once
#include "objects/core/forward.h"

// A target as it travels in orders and files: an object by its ID or a cell by
// its position.
class TargetClass {
};

// Every object by its ID.
extern SortedIndexClass<AbstractClass*> TargetIndex;
