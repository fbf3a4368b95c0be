// Any bytes as a scenario's [Structures] section on the tiny world (the
// shape of scenario_lines.h): every building read holds a strength and an
// upgrade level in range.
#include <cstddef>
#include <cstdint>

#include "objects/units/building.h"
#include "rules/building_type.h"
#include "scenario_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Run_Scenario_Lines<BuildingClass>(data, size, Buildings, false, [](const BuildingClass& building) {
        Check(building.Strength >= 0 && building.Strength <= building.Type->Strength);
        Check(building.UpgradeLevel >= 0 && building.UpgradeLevel <= BuildingClass::MAX_UPGRADES);
    });
    return 0;
}
