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

#include "rules/anim_type.h"
#include "rules/bullet_type.h"
#include "rules/type_registry.h"
#include "type_fuzz.h"

namespace {

using type_fuzz::Load_Record;
using type_fuzz::Read_Twice;

// Only the type itself was announced, so only its own class's fields may
// point anywhere: at it.
void Check_Anim(const AnimTypeClass& type)
{
    for (const AnimTypeClass* anim : {type.Next, type.Spawns, type.BounceAnim, type.ExpireAnim, type.TrailerAnim}) {
        if (anim != nullptr && anim != &type) {
            std::abort();
        }
    }
    if (type.Warhead != nullptr || type.XeloriteSpawnType != nullptr) {
        std::abort();
    }
}

void Check_Bullet(const BulletTypeClass& type)
{
    if (type.Trailer != nullptr || type.AirburstWeapon != nullptr || type.ShrapnelWeapon != nullptr) {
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
        bullet ? Load_Record<BulletTypeClass>(data, size, Check_Bullet) : Load_Record<AnimTypeClass>(data, size, Check_Anim);
    } else {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        bullet ? Read_Twice<BulletTypeClass>(text, "FUZZ") : Read_Twice<AnimTypeClass>(text, "FUZZ");
    }
    type_fuzz::Forget_Types();
    return 0;
}
