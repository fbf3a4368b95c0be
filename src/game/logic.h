#pragma once
#include "game/layer.h"

// The objects that take part in the per-frame logic.
class LogicClass : public LayerClass {
};

extern LogicClass Logic;
