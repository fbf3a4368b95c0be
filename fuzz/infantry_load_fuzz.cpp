// A saved infantry from any bytes (the shape of object_round_trip.h, with
// Infantry as the list): loaded, its type is one of the two infantry types
// or nothing, and its sequence, which indexes the type's sequence table, is
// one of the table's or none.
#include <cstddef>
#include <cstdint>

#include "app/class_factories.h"
#include "app/globals.h"
#include "locomotion/walk_locomotion.h"
#include "object_round_trip.h"
#include "objects/units/infantry.h"
#include "rules/infantry_type.h"

namespace {

struct Known {
    Known()
    {
        Register_Class_Factories();
        for (InfantryTypeClass* type : {Rifle, Engineer}) {
            type->Locomotor = WalkLocomotionClass::ClassID;
        }
    }
    InfantryTypeClass* Rifle = InfantryTypeClass::Find_Or_Make("RIFLE");
    InfantryTypeClass* Engineer = InfantryTypeClass::Find_Or_Make("ENGINEER");
};

const Known& The_Known()
{
    static const Known known;
    return known;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static ObjectRoundTrip<InfantryClass, InfantryTypeClass> trip(
        The_Known().Rifle, The_Known().Engineer, [] { return Infantry.Count(); },
        [](const InfantryClass& infantry) {
            Check(infantry.Type == nullptr || infantry.Type == The_Known().Rifle ||
                  infantry.Type == The_Known().Engineer);
            Check(infantry.Sequence >= SEQUENCE_NONE && infantry.Sequence < InfantryTypeClass::SEQUENCE_COUNT);
        });
    trip.Run(data, size);
    return 0;
}
