// Animation and projectile types over any bytes. The first byte chooses the
// class (bit 0: projectile) and the input (bit 1: a saved record, else INI
// text).
//
// INI text is read, as the rules and as the art, into the type "FUZZ" twice:
// the second reading must make no type and leave the saved record as the
// first left it. A record is loaded into a fresh type and resolved with only
// that type announced: it loads or fails, and no pointer it held points
// anywhere else.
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
#include "rules/anim_type.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/type_registry.h"

namespace {

void Load(GameINIClass& ini, std::string_view text)
{
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
}

int32_t Types_Made()
{
    return AbstractTypes.Count();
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
void Read_Twice(std::string_view text)
{
    GameINIClass ini;
    Load(ini, text);
    Load(ArtINI, text);
    T* const type = T::Find_Or_Make("FUZZ");
    type->Read_INI(ini);
    const int32_t made = Types_Made();
    const std::vector<uint8_t> once = Saved(*type);
    type->Read_INI(ini);
    if (Types_Made() != made || Saved(*type) != once) {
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
    // Only the type itself was announced, so only its own class's fields
    // may point anywhere: at it.
    if constexpr (std::is_same_v<T, AnimTypeClass>) {
        for (const AnimTypeClass* anim : {type.Next, type.Spawns, type.BounceAnim, type.ExpireAnim, type.TrailerAnim}) {
            if (anim != nullptr && anim != &type) {
                std::abort();
            }
        }
        if (type.Warhead != nullptr || type.XeloriteSpawnType != nullptr) {
            std::abort();
        }
    } else if (type.Trailer != nullptr || type.AirburstWeapon != nullptr || type.ShrapnelWeapon != nullptr) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool bullet = (data[0] & 1) != 0;
    const bool record = (data[0] & 2) != 0;
    ++data;
    --size;
    if (record) {
        bullet ? Load_Record<BulletTypeClass>(data, size) : Load_Record<AnimTypeClass>(data, size);
    } else {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        bullet ? Read_Twice<BulletTypeClass>(text) : Read_Twice<AnimTypeClass>(text);
    }
    Empty_Type_Registries();
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
