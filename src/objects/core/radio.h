#pragma once
#include "objects/core/mission.h"

// An object that holds radio contact with others of its kind and answers
// their messages.
class RadioClass : public MissionClass {
};
