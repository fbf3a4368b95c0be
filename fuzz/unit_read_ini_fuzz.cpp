// Any bytes as scenario INI text whose [Units] section is read onto the
// tiny world (either cell form, by the first byte's low bit). No half-made
// vehicle stays: every vehicle read has a type and a house, is on the map
// and in the ID index, and there are no more of them than lines. The
// section is written out again, and every vehicle goes with no trace.
#include <cstddef>
#include <cstdint>

#include "app/class_factories.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/target.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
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

    const int32_t before = Units.Count();
    const int32_t technos = Technos.Count();
    UnitClass::Read_INI(ini);
    Check(Units.Count() - before <= ini.Entry_Count(UnitClass::SECTION));
    for (int32_t i = before; i < Units.Count(); ++i) {
        UnitClass* const unit = Units[i];
        Check(unit->Type != nullptr && unit->Owner != nullptr && !unit->InLimbo && unit->IsActive);
        Check(TargetIndex.Fetch_Index(unit->ID) == unit);
        Check(unit->Strength >= 1 && unit->Strength <= unit->Type->Strength);
        Check(unit->LinkedUnit == nullptr || unit->LinkedUnit->IsLinked);
    }
    GameINIClass written;
    UnitClass::Write_INI(written);
    Check(written.Entry_Count(UnitClass::SECTION) == Units.Count());

    while (Units.Count() > before) {
        UnitClass* const unit = Units[Units.Count() - 1];
        unit->Remove_From_Map();
        delete unit;
    }
    Check(Technos.Count() == technos);
    return 0;
}
