#include "app/class_factories.h"

#include "display/tactical.h"
#include "foundation/debug.h"
#include "map/cell.h"
#include "objects/core/cstream.h"
#include "platform/com/class_objects.h"
#include "scenario/waypoint_path.h"

namespace {

// Each class adds its row at its number once it can be built and loaded.
const ClassFactoryRow Rows[] = {
    {1, "CStreamClass", CStreamClass::ClassID, Make_Class_Factory<TClassFactory<CStreamClass>>},
    {7, "Tactical", Tactical::ClassID, Make_Class_Factory<TClassFactory<Tactical>>},
    {8, "CellClass", CellClass::ClassID, Make_Class_Factory<TClassFactory<CellClass>>},
    {16, "WaypointPathClass", WaypointPathClass::ClassID, Make_Class_Factory<TClassFactory<WaypointPathClass>>},
};

}  // namespace

DynamicVectorClass<uint32_t> ClassObjectCookies;

std::span<const ClassFactoryRow> Class_Factory_Table()
{
    return Rows;
}

void Register_Class_Factories(std::span<const ClassFactoryRow> rows)
{
    for (const ClassFactoryRow& row : rows) {
        IClassFactory* factory = row.Make_Factory();
        if (factory == nullptr) {
            Mono_Printf("No class factory for %s: out of memory\n", row.Name);
            continue;
        }
        // The table takes the one reference; the program keeps none.
        uint32_t cookie = 0;
        const HRESULT result = CoRegisterClassObject(row.ClassID, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                                     &cookie);
        if (FAILED(result)) {
            Mono_Printf("Class factory for %s not registered (%08X)\n", row.Name, static_cast<uint32_t>(result));
            // Frees the factory nobody holds.
            factory->AddRef();
            factory->Release();
            continue;
        }
        ClassObjectCookies.Add(cookie);
    }
}

void Revoke_Class_Factories()
{
    for (int32_t i = 0; i < ClassObjectCookies.Count(); ++i) {
        CoRevokeClassObject(ClassObjectCookies[i]);
    }
    ClassObjectCookies.Clear();
}
