// A saved vehicle from any bytes (the shape of object_round_trip.h, with
// Units as the list): loaded, its type is one of the two vehicle types or
// nothing.
#include <cstddef>
#include <cstdint>

#include "app/class_factories.h"
#include "app/globals.h"
#include "locomotion/drive_locomotion.h"
#include "object_round_trip.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"

namespace {

struct Known {
    Known()
    {
        Register_Class_Factories();
        for (UnitTypeClass* type : {Tank, Apc}) {
            type->Locomotor = DriveLocomotionClass::ClassID;
        }
    }
    UnitTypeClass* Tank = UnitTypeClass::Find_Or_Make("TANK");
    UnitTypeClass* Apc = UnitTypeClass::Find_Or_Make("APC");
};

const Known& The_Known()
{
    static const Known known;
    return known;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static ObjectRoundTrip<UnitClass, UnitTypeClass> trip(
        The_Known().Tank, The_Known().Apc, [] { return Units.Count(); },
        [](const UnitClass& unit) {
            Check(unit.Type == nullptr || unit.Type == The_Known().Tank || unit.Type == The_Known().Apc);
        });
    trip.Run(data, size);
    return 0;
}
