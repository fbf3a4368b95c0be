/*
 * Defines the run-wide flags once; constant initialisation sets them before any dynamic
 * initialiser runs.
 */
#include "objects/core/game_flags.h"

bool GameActive = false;
int32_t ScenarioInit = 0;
bool RandomMapActive = false;
bool MapEditing = false;
bool ActionLines = true;
bool ObjectPlacementActive = false;
bool GlobalOverride = false;
int32_t PlacementCounter = 0;
int32_t LogicCounter = 0;
bool ObjectCodeFlag = true;
