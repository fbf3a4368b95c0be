#pragma once
#include <cstdint>

// The scenario being played.
class ScenarioClass {
public:
    // The next number of the run's sequence of object IDs.
    int32_t Get_Unique_ID();

    int32_t UniqueID = 1000000;
};

// Null until start-up creates the scenario.
extern ScenarioClass* Scen;
