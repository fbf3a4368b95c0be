#pragma once
#include "ui/gadgets/link.h"

// A control the game draws on its own surfaces and feeds with input.
class GadgetClass : public LinkClass {
};
