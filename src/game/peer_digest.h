#pragma once
#include <cstdint>

// A digest of the whole game state that two runs of one game agree on
// (objects kind by kind in their saved order, houses, the computer houses'
// teams, scripts, factories, super weapons and triggers, the scenario, and
// the synchronised generator unless left out).
uint32_t State_Digest(bool with_generator = true);

// The digest two players' machines of one network game agree on: selection
// and redraw flags stay out (the objects leave them out in network games),
// and the game bits (4 to 18) of the options word and each resource type's
// growth and spread queue sizes go in.
uint32_t Peer_Digest();
