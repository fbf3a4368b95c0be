#pragma once
#include <cstdint>

// Run-wide states the game logic tests everywhere; all clear at start.

// A game is being played.
extern bool GameActive;
// Depth of scenario set-up in progress; above 0 while objects are being
// created by the scenario rather than by play. Raise it through
// ScenarioInitScope.
extern int32_t ScenarioInit;
extern bool RandomMapActive;
extern bool MapEditing;
extern bool ObjectPlacementActive;
extern bool GlobalOverride;
extern int32_t PlacementCounter;
extern int32_t LogicCounter;
// Set but while the scenario code reads structures or destroys the objects
// of a scenario being cleared; the object code's to read.
extern bool ObjectCodeFlag;
// The map view draws the selected objects' order lines; on at start (the
// player's UnitActionLines setting).
extern bool ActionLines;

// Raises ScenarioInit for its lifetime.
class ScenarioInitScope {
public:
    ScenarioInitScope() { ++ScenarioInit; }
    ~ScenarioInitScope() { --ScenarioInit; }

    ScenarioInitScope(const ScenarioInitScope&) = delete;
    ScenarioInitScope& operator=(const ScenarioInitScope&) = delete;
};
