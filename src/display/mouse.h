#pragma once
#include "display/scroll.h"

// The top layer of the screen: the mouse cursor shapes and their animation.
class MouseClass : public ScrollClass {
};

// The whole in-game screen; built before the entry point runs.
extern MouseClass GameMap;
