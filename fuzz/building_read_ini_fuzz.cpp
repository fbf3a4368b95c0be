// Any bytes as scenario INI text whose [Structures] section is read onto
// the tiny world (either cell form, by the first byte's low bit). No
// half-made building stays: every building read has a type and a house, is
// on the map and in the ID index, holds a strength and upgrade level in
// range, and there are no more of them than lines. The section is written
// out again, and every building goes with no trace.
#include <cstddef>
#include <cstdint>

#include "app/class_factories.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/target.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

TestWorld& World()
{
    static TestWorld world("tiny");
    static const bool ready = (Check(world.Loaded()), Register_Class_Factories(), true);
    (void)ready;
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    World();
    if (size == 0) {
        return 0;
    }
    NewINIFormat = (data[0] & 1) != 0 ? 4 : 3;
    GameINIClass ini;
    BufferStraw straw(data + 1, static_cast<int32_t>(size - 1));
    ini.Load_Straw(straw, false, false);

    const int32_t before = Buildings.Count();
    const int32_t technos = Technos.Count();
    BuildingClass::Read_INI(ini);
    Check(Buildings.Count() - before <= ini.Entry_Count(BuildingClass::SECTION));
    for (int32_t i = before; i < Buildings.Count(); ++i) {
        BuildingClass* const building = Buildings[i];
        Check(building->Type != nullptr && building->Owner != nullptr && !building->InLimbo && building->IsActive);
        Check(TargetIndex.Fetch_Index(building->ID) == building);
        Check(building->Strength >= 0 && building->Strength <= building->Type->Strength);
        Check(building->UpgradeLevel >= 0 && building->UpgradeLevel <= BuildingClass::MAX_UPGRADES);
    }
    GameINIClass written;
    BuildingClass::Write_INI(written);
    Check(written.Entry_Count(BuildingClass::SECTION) <= Buildings.Count());

    while (Buildings.Count() > before) {
        delete Buildings[Buildings.Count() - 1];
    }
    Check(Technos.Count() == technos);
    return 0;
}
