// A saved building from any bytes, loaded into a building of the class
// factory's form. Save key 1 is a building type, 2 another, nothing else is
// known. Loaded, its type and upgrades are those types or nothing, its
// upgrade level is 0..3, it is in Buildings and under its saved ID in the
// index, and it saves again to a record that loads back to the same
// digest; refused, it queued nothing for fix-up and is out of the index.
// Either way it leaves Buildings and the index when it goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "objects/core/target.h"
#include "objects/units/building.h"
#include "platform/com/memory_stream.h"
#include "rules/building_type.h"

namespace {

struct Known {
    Known() { Register_Class_Factories(); }
    BuildingTypeClass* Yard = BuildingTypeClass::Find_Or_Make("YARD");
    BuildingTypeClass* Power = BuildingTypeClass::Find_Or_Make("POWER");
};

// The keys under which the two types are announced.
struct Keys {
    int32_t Yard = 1;
    int32_t Power = 2;
};

void Announce(const Known& known, const Keys& keys)
{
    SwizzleManager.Here_I_Am(keys.Yard, static_cast<AbstractClass*>(known.Yard));
    SwizzleManager.Here_I_Am(keys.Power, static_cast<AbstractClass*>(known.Power));
}

int32_t Digest(const BuildingClass& building)
{
    CRCAccumulator crc;
    building.Compute_CRC(crc);
    return crc.Value();
}

std::vector<uint8_t> Saved(BuildingClass& building)
{
    SwizzleManager.Start_Save();
    MemoryStream* stream = MemoryStream::Create();
    Check(building.Save(stream, false) == S_OK);
    std::vector<uint8_t> bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

// Loads bytes into a new building; null when refused.
BuildingClass* Load(const Known& known, const Keys& keys, const std::vector<uint8_t>& bytes)
{
    auto* building = new BuildingClass();
    const int32_t blank = building->ID;
    MemoryStream* stream = MemoryStream::Create(bytes);
    const HRESULT result = building->Load(stream);
    stream->Release();
    if (FAILED(result)) {
        Check(SwizzleManager.Requests.Count() == 0);
        Check(TargetIndex.Fetch_Index(blank) == nullptr);
        // Out of the index already: back in under its own ID to go.
        TargetIndex.Add_Index(building->ID, building);
        delete building;
        return nullptr;
    }
    Announce(known, keys);
    SwizzleManager.Resolve();
    auto known_type = [&known](const BuildingTypeClass* type) {
        return type == nullptr || type == known.Yard || type == known.Power;
    };
    Check(known_type(building->Type));
    for (const BuildingTypeClass* upgrade : building->Upgrades) {
        Check(known_type(upgrade));
    }
    Check(building->UpgradeLevel >= 0 && building->UpgradeLevel <= BuildingClass::MAX_UPGRADES);
    Check(TargetIndex.Fetch_Index(building->ID) == building);
    return building;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const Known known;
    const int32_t buildings = Buildings.Count();
    BuildingClass* const building = Load(known, Keys{}, std::vector<uint8_t>(data, data + size));
    if (building != nullptr) {
        Check(Buildings.Count() == buildings + 1);
        // Saved again, it loads back to the same digest. The save numbers
        // its keys anew: the copy's types are announced under those.
        const int32_t digest = Digest(*building);
        const std::vector<uint8_t> saved = Saved(*building);
        const Keys keys{SwizzleManager.Save_Key(known.Yard), SwizzleManager.Save_Key(known.Power)};
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        const int32_t id = building->ID;
        // Two objects may not share an ID: the original steps aside.
        TargetIndex.Remove_Index(id);
        building->ID = -1;
        TargetIndex.Add_Index(building->ID, building);
        BuildingClass* const copy = Load(known, keys, saved);
        Check(copy != nullptr && copy->ID == id && Digest(*copy) == digest);
        delete copy;
        delete building;
    }
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    Check(Buildings.Count() == buildings);
    return 0;
}
