// Any bytes as a scenario's [Units] section on the tiny world (the shape of
// scenario_lines.h): every vehicle read holds a strength in range, and a
// vehicle it follows is marked as followed.
#include <cstddef>
#include <cstdint>

#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "scenario_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Run_Scenario_Lines<UnitClass>(data, size, Units, true, [](const UnitClass& unit) {
        Check(unit.Strength >= 1 && unit.Strength <= unit.Type->Strength);
        Check(unit.LinkedUnit == nullptr || unit.LinkedUnit->IsLinked);
    });
    return 0;
}
