// The detonate order from any sender on the "battle" world's bombs: each
// vehicle carries a bomb of an infantry soldier, of the kind the input
// gives, and every order a byte pair names (sender house, carrier) sets a
// bomb off only for its own house and only when the rules allow its kind.
//
// Input: byte 0 the kinds (bit i for vehicle i), byte 1 the rules' two
// flags, then pairs of bytes.
#include <cstddef>
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "game/event_rows.h"
#include "objects/effects/bomb.h"
#include "objects/effects/bomb_list.h"
#include "objects/effects/bullet.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/rules.h"
#include "world/test_world.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#include <sanitizer/lsan_interface.h>
#define DETONATE_FUZZ_LSAN 1
#endif
#endif

namespace {

constexpr int32_t CARRIERS = 8;

// Kept to the end: its teardown needs globals that exit destroys first.
TestWorld& Make_World()
{
#ifdef DETONATE_FUZZ_LSAN
    __lsan_disable();
#endif
    auto* const world = new TestWorld("battle");
#ifdef DETONATE_FUZZ_LSAN
    __lsan_enable();
#endif
    // Bombs that hurt nobody: the world stays as it is between inputs.
    Rules->TavoWarhead = nullptr;
    Rules->TavoDamage = 0;
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static TestWorld& world = Make_World();
    if (!world.Loaded() || size < 2 || Infantry.Count() == 0 || Houses.Count() == 0) {
        return 0;
    }
    Rules->CanDetonateTimeBomb = (data[1] & 1) != 0;
    Rules->CanDetonateDeathBomb = (data[1] & 2) != 0;
    const int32_t carriers = Units.Count() < CARRIERS ? Units.Count() : CARRIERS;
    for (int32_t i = 0; i < carriers; ++i) {
        BulletRows.Plant_Bomb(*Infantry[i % Infantry.Count()], *Units[i]);
        if (Units[i]->AttachedBomb != nullptr) {
            Units[i]->AttachedBomb->Kind = (data[0] >> i) & 1 ? BombClass::DEATH : BombClass::TIMED;
        }
    }
    for (std::size_t at = 2; at + 1 < size; at += 2) {
        HouseClass& sender = *Houses[data[at] % Houses.Count()];
        UnitClass& carrier = *Units[data[at + 1] % carriers];
        BombClass* const bomb = carrier.AttachedBomb;
        if (bomb == nullptr) {
            continue;
        }
        const bool allowed =
            bomb->Kind == BombClass::DEATH ? Rules->CanDetonateDeathBomb : Rules->CanDetonateTimeBomb;
        const bool own = bomb->House == &sender;
        EventRows.Detonate(sender, carrier);
        Check(bomb->IsDone == (own && allowed));
        Check((carrier.AttachedBomb == nullptr) == (own && allowed));
    }
    for (int32_t i = 0; i < carriers; ++i) {
        if (Units[i]->AttachedBomb != nullptr) {
            Units[i]->AttachedBomb->Disarm();
        }
    }
    BombList.BombList_AI();
    Check(Bombs.Count() == 0);
    return 0;
}
