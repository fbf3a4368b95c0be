// Any bytes as a scenario's [Infantry] section on the tiny world (the shape
// of scenario_lines.h; bit 1 of the first byte reads it as a scenario is
// read, with no move verdict): every infantry read stands on a spot of a
// map cell that no other infantry holds, with a strength in range.
#include <cstddef>
#include <cstdint>

#include "map/cell.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/units/infantry.h"
#include "rules/infantry_type.h"
#include "scenario_lines.h"

namespace {

void Check_Infantry(const InfantryClass& infantry)
{
    Check(infantry.Strength >= 1 && infantry.Strength <= infantry.Type->Strength);
    Check(infantry.Locomotor.Get() != nullptr);
    const CellClass* const cell = TheMap[infantry.Get_Cell()];
    Check(cell != nullptr && cell != &MapClass::NullCell);
    const uint8_t spot = uint8_t(1u << CellClass::Spot_Index(infantry.Coord));
    Check(((cell->OccupyFlags | cell->AltOccupyFlags) & spot) != 0);
    Check(infantry.Fear == 0 && !infantry.IsSecondLifeUsed);
    // Nobody else stands on its spot.
    for (int32_t i = 0; i < Infantry.Count(); ++i) {
        const InfantryClass* const other = Infantry[i];
        Check(other == &infantry || other->Coord.X != infantry.Coord.X || other->Coord.Y != infantry.Coord.Y ||
              other->Coord.Z != infantry.Coord.Z);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size != 0 && (data[0] & 2) != 0) {
        const ScenarioInitScope reading;
        Run_Scenario_Lines<InfantryClass>(data, size, Infantry, true, Check_Infantry);
    } else {
        Run_Scenario_Lines<InfantryClass>(data, size, Infantry, true, Check_Infantry);
    }
    return 0;
}
