#pragma once

#include "objects/core/forward.h"

// The pulses' answers in the logic and techno row tables
// (objects/effects/em_pulse.cpp).
//
// Once a frame: the pulses whose time is up go.
void EMPulse_Update_All();
// The end of a techno's paralysis: its "EMPulseSparkles" animations end
// after their current pass.
void EMPulse_Stop_Sparkles(TechnoClass& techno);
