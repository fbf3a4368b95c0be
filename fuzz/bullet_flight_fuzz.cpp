// A projectile type, weapon and launch made of any bytes, fired on the
// battle map from one tank at another and flown until it goes off (at most
// BulletBattle::MAX_FRAMES frames): zero rates, counts, spreads, turn rates
// and speeds, and negative ones, must neither crash nor leave a bullet
// behind once the frames are over and the list is cleared. The battle is
// made once; each launch starts from it as made (BulletBattle::Reset).
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "kept_object.h"
#include "world/bullet_battle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static BulletBattle& battle = Make_Kept<BulletBattle>();
    Check(battle.Fly(data, size));
    battle.Reset();
    return 0;
}
