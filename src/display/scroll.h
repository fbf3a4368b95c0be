#pragma once
#include "display/tab.h"

// The scrolling layer of the screen: mouse capture over the map, edge and
// drag scrolling.
class ScrollClass : public TabClass {
};
