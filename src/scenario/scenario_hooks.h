#pragma once

// Gives the lower layers their answers from the scenario and the session:
// the lit converters' ion-storm and lightning-storm tints (100, 100, 100,
// no tint, while there is no scenario) and movie playback's game type.
void Install_Scenario_Hooks();
