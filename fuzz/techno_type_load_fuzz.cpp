// Saved combat types over any bytes: a vehicle type loads the bytes and is
// resolved with only itself announced. It loads or fails; a failure leaves
// no fix-up request behind; a loaded type keeps its counts within the weapon
// records, points nowhere but at itself, and saves a record that loads
// again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/globals.h"
#include "foundation/byte_order.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/rules.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"

namespace {

HRESULT Load(TechnoTypeClass& type, std::vector<uint8_t> bytes)
{
    MemoryStream* stream = MemoryStream::Create(std::move(bytes));
    const HRESULT result = type.Load(stream);
    stream->Release();
    return result;
}

template <class List>
bool Points_Nowhere(const List& list)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] != nullptr) {
            return false;
        }
    }
    return true;
}

bool Points_Only_At(const UnitTypeClass& type)
{
    for (int32_t i = 0; i < TechnoTypeClass::MAX_WEAPONS; ++i) {
        if (type.Weapons[i].Weapon != nullptr || type.EliteWeapons[i].Weapon != nullptr) {
            return false;
        }
    }
    const bool own = (type.UndeploysInto == nullptr || type.UndeploysInto == &type) &&
                     (type.UnloadingClass == nullptr || type.UnloadingClass == &type);
    return own && type.DeploysInto == nullptr && type.Spawns == nullptr && type.DeathWeapon == nullptr &&
           type.NaturalParticleSystem == nullptr && Points_Nowhere(type.Dock) && Points_Nowhere(type.DebrisTypes) &&
           Points_Nowhere(type.DebrisAnims) && Points_Nowhere(type.Explosion) && Points_Nowhere(type.DestroyAnim) &&
           Points_Nowhere(type.DamageParticleSystems) && Points_Nowhere(type.DestroyParticleSystems);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    RulesClass rules;
    Rules = &rules;
    {
        UnitTypeClass type;
        const HRESULT result = Load(type, std::vector<uint8_t>(data, data + size));
        if (FAILED(result)) {
            if (SwizzleManager.Requests.Count() != 0) {
                std::abort();
            }
        } else {
            // The record starts with the type's own key.
            SwizzleManager.Here_I_Am(static_cast<int32_t>(Read_LE32(data)), static_cast<AbstractClass*>(&type));
            SwizzleManager.Resolve();
            if (result != S_OK || type.TurretCount < 0 || type.TurretCount > TechnoTypeClass::MAX_WEAPONS ||
                type.WeaponCount < 0 || type.WeaponCount > TechnoTypeClass::MAX_WEAPONS || !Points_Only_At(type)) {
                std::abort();
            }
            SwizzleManager.Start_Save();
            MemoryStream* stream = MemoryStream::Create();
            type.Save(stream, 1);
            UnitTypeClass again;
            if (Load(again, stream->Bytes()) != S_OK) {
                std::abort();
            }
            stream->Release();
        }
    }
    Empty_Type_Registries();
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    Rules = nullptr;
    return 0;
}
