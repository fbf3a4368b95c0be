// A saved vehicle from any bytes, loaded into a vehicle of the class
// factory's form. Save key 1 is a vehicle type, 2 another, nothing else is
// known. Loaded, its type
// is a vehicle type or nothing, it is in Units and under its saved ID in
// the index, and when every reference found its object it saves again to a
// record that loads back to the same digest; refused, it queued nothing for fix-up and is out of the index.
// Either way it leaves Units and the index when it goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "locomotion/drive_locomotion.h"
#include "objects/core/swizzle.h"
#include "objects/core/target.h"
#include "objects/units/unit.h"
#include "platform/com/memory_stream.h"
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

// The keys under which the two types are announced.
struct Keys {
    int32_t Tank = 1;
    int32_t Apc = 2;
};

void Announce(const Known& known, const Keys& keys)
{
    SwizzleManager.Here_I_Am(keys.Tank, static_cast<AbstractClass*>(known.Tank));
    SwizzleManager.Here_I_Am(keys.Apc, static_cast<AbstractClass*>(known.Apc));
}

int32_t Digest(const UnitClass& unit)
{
    CRCAccumulator crc;
    unit.Compute_CRC(crc);
    return crc.Value();
}

std::vector<uint8_t> Saved(UnitClass& unit)
{
    SwizzleManager.Start_Save();
    MemoryStream* stream = MemoryStream::Create();
    Check(unit.Save(stream, false) == S_OK);
    std::vector<uint8_t> bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

// Loads bytes into a new vehicle; null when refused.
// `resolved` learns whether every reference of the record found its object.
UnitClass* Load(const Known& known, const Keys& keys, const std::vector<uint8_t>& bytes, bool* resolved = nullptr)
{
    auto* unit = new UnitClass();
    const int32_t blank = unit->ID;
    MemoryStream* stream = MemoryStream::Create(bytes);
    const HRESULT result = unit->Load(stream);
    stream->Release();
    if (FAILED(result)) {
        Check(SwizzleManager.Requests.Count() == 0);
        Check(TargetIndex.Fetch_Index(blank) == nullptr);
        // Out of the index already: back in under its own ID to go.
        TargetIndex.Add_Index(unit->ID, unit);
        delete unit;
        return nullptr;
    }
    Announce(known, keys);
    const int32_t unresolved = SwizzleManager.Resolve().Total();
    Check(unit->Type == nullptr || unit->Type == known.Tank || unit->Type == known.Apc);
    Check(TargetIndex.Fetch_Index(unit->ID) == unit);
    if (unresolved != 0 && resolved != nullptr) {
        *resolved = false;
    }
    return unit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const Known known;
    const int32_t units = Units.Count();
    bool resolved = true;
    UnitClass* const unit = Load(known, Keys{}, std::vector<uint8_t>(data, data + size), &resolved);
    // A record whose references dangle (a cargo head naming nothing, say) is
    // no saved game's: only a whole one must save and load back the same.
    if (unit != nullptr && !resolved) {
        delete unit;
    } else if (unit != nullptr) {
        Check(Units.Count() == units + 1);
        // Saved again, it loads back to the same digest. The save numbers
        // its keys anew: the copy's types are announced under those.
        const int32_t digest = Digest(*unit);
        const std::vector<uint8_t> saved = Saved(*unit);
        const Keys keys{SwizzleManager.Save_Key(known.Tank), SwizzleManager.Save_Key(known.Apc)};
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        const int32_t id = unit->ID;
        // Two objects may not share an ID: the original steps aside.
        TargetIndex.Remove_Index(id);
        unit->ID = id == -1 ? -2 : -1;
        TargetIndex.Add_Index(unit->ID, unit);
        UnitClass* const copy = Load(known, keys, saved);
        Check(copy != nullptr && copy->ID == id && Digest(*copy) == digest);
        delete copy;
        delete unit;
    }
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    Check(Units.Count() == units);
    return 0;
}
