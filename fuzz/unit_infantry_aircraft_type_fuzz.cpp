// Vehicle, infantry, aircraft and building types over any bytes. The first
// byte chooses the class by its two low bits (0 vehicle, 1 infantry, 2
// aircraft, 3 building) and the input (bit 2: a saved record, else INI
// text).
//
// INI text is read, as the rules and as the art, into the type "FUZZ" twice
// (and into "FV", the type that reads turret pairs): the second reading must
// make no type and leave the saved record as the first left it. A record is
// loaded into a fresh type: it loads or fails, and after a resolve with
// nothing announced no type field points anywhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/globals.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"

namespace {

void Load(GameINIClass& ini, std::string_view text)
{
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
}

std::vector<uint8_t> Saved(AbstractClass& type)
{
    SwizzleManager.Start_Save();
    MemoryStream* stream = MemoryStream::Create();
    type.Save(stream, 1);
    std::vector<uint8_t> bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

template <class T>
void Read_Twice(std::string_view text, const char* id)
{
    GameINIClass ini;
    Load(ini, text);
    Load(ArtINI, text);
    T* const type = T::Find_Or_Make(id);
    type->Read_INI(ini);
    const int32_t made = AbstractTypes.Count();
    const std::vector<uint8_t> once = Saved(*type);
    type->Read_INI(ini);
    if (AbstractTypes.Count() != made || Saved(*type) != once) {
        std::abort();
    }
    ArtINI.Clear();
}

template <class T>
void Load_Record(const uint8_t* data, std::size_t size)
{
    T type;
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = type.Load(stream);
    stream->Release();
    SwizzleManager.Resolve();
    if (result != S_OK && !FAILED(result)) {
        std::abort();
    }
    if constexpr (std::is_same_v<T, InfantryTypeClass>) {
        for (int32_t i = 0; i < type.DeathAnims.Count(); ++i) {
            if (type.DeathAnims[i] != nullptr) {
                std::abort();
            }
        }
    } else if constexpr (std::is_same_v<T, AircraftTypeClass>) {
        if (type.Trailer != nullptr) {
            std::abort();
        }
    } else if constexpr (std::is_same_v<T, BuildingTypeClass>) {
        if (type.FreeUnit != nullptr || type.ToOverlay != nullptr) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The techno reader takes some defaults from the rules.
    RulesClass rules;
    Rules = &rules;
    const int kind = data[0] & 3;
    const bool record = (data[0] & 4) != 0;
    ++data;
    --size;
    if (record) {
        if (kind == 0) {
            Load_Record<UnitTypeClass>(data, size);
        } else if (kind == 1) {
            Load_Record<InfantryTypeClass>(data, size);
        } else if (kind == 2) {
            Load_Record<AircraftTypeClass>(data, size);
        } else {
            Load_Record<BuildingTypeClass>(data, size);
        }
    } else {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        if (kind == 0) {
            Read_Twice<UnitTypeClass>(text, "FUZZ");
            Read_Twice<UnitTypeClass>(text, "FV");
        } else if (kind == 1) {
            Read_Twice<InfantryTypeClass>(text, "FUZZ");
        } else if (kind == 2) {
            Read_Twice<AircraftTypeClass>(text, "FUZZ");
        } else {
            Read_Twice<BuildingTypeClass>(text, "FUZZ");
        }
    }
    Empty_Type_Registries();
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    Rules = nullptr;
    return 0;
}
