// A saved building from any bytes (the shape of object_round_trip.h, with
// Buildings as the list): loaded, its type and upgrades are one of the two
// building types or nothing, and its upgrade level is 0..3.
#include <cstddef>
#include <cstdint>

#include "app/class_factories.h"
#include "app/globals.h"
#include "object_round_trip.h"
#include "objects/units/building.h"
#include "rules/building_type.h"

namespace {

struct Known {
    Known() { Register_Class_Factories(); }
    BuildingTypeClass* Yard = BuildingTypeClass::Find_Or_Make("YARD");
    BuildingTypeClass* Power = BuildingTypeClass::Find_Or_Make("POWER");
};

const Known& The_Known()
{
    static const Known known;
    return known;
}

bool Is_Known(const BuildingTypeClass* type)
{
    return type == nullptr || type == The_Known().Yard || type == The_Known().Power;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static ObjectRoundTrip<BuildingClass, BuildingTypeClass> trip(
        The_Known().Yard, The_Known().Power, [] { return Buildings.Count(); },
        [](const BuildingClass& building) {
            Check(Is_Known(building.Type));
            for (const BuildingTypeClass* upgrade : building.Upgrades) {
                Check(Is_Known(upgrade));
            }
            Check(building.UpgradeLevel >= 0 && building.UpgradeLevel <= BuildingClass::MAX_UPGRADES);
        });
    trip.Run(data, size);
    return 0;
}
