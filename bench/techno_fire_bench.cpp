// The fire check on a battle map of 2,000 tanks: 100,000 Can_Fire calls
// (range and line of fire included) against as many plain distance checks
// of the same pairs; and the range test of shots that cliffs and walls stop,
// which walks the line of fire, against the same test of shots that fly
// over everything. Each reports "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "objects/core/techno.h"
#include "rules/bullet_type.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"
#include "time_ratio.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

constexpr int32_t TECHNOS = 2000;
constexpr int32_t CALLS = 100000;

// Two armies of tanks spread over the battle map's picture, and the pairs
// the calls take: firer i against a target drawn across the whole field.
struct Battle {
    Battle()
        : World("battle")
    {
        if (!World.Loaded()) {
            return;
        }
        UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
        HouseClass* const houses[2] = {World.House("Azure"), World.House("Crimson")};
        const int32_t width = World.Picture().Geometry.Columns;
        const int32_t height = World.Picture().Geometry.Rows;
        for (int32_t i = 0; i < TECHNOS; ++i) {
            auto techno = std::make_unique<TestTechno>(tank, houses[i % 2]);
            techno->Init();
            World.Place(*techno, (i * 7) % width, (i / 2) % height);
            Technos.push_back(std::move(techno));
        }
        for (int32_t i = 0; i < CALLS; ++i) {
            Pairs.push_back({Technos[i % TECHNOS].get(), Technos[(i * 7919 + 13) % TECHNOS].get()});
        }
        Weapon = tank->Weapon_Record(0)->Weapon;
    }
    ~Battle()
    {
        for (auto& techno : Technos) {
            techno->Remove_From_Map();
        }
        Technos.clear();
    }

    struct Pair {
        TechnoClass* Firer;
        TechnoClass* Target;
    };
    TestWorld World;
    std::vector<std::unique_ptr<TestTechno>> Technos;
    std::vector<Pair> Pairs;
    WeaponTypeClass* Weapon = nullptr;
};

int32_t Plain_Distance(const Coordinate& a, const Coordinate& b)
{
    const int64_t dx = int64_t(a.X) - b.X;
    const int64_t dy = int64_t(a.Y) - b.Y;
    const int64_t dz = int64_t(a.Z) - b.Z;
    return static_cast<int32_t>(Float_To_Long(Fast_Sqrt(double(dx * dx + dy * dy + dz * dz))));
}

void BM_Can_Fire_Against_Distance(benchmark::State& state)
{
    Battle battle;
    if (!battle.World.Loaded()) {
        state.SkipWithError(battle.World.Error().c_str());
        return;
    }
    const int32_t range = battle.Weapon->Range;
    Time_Ratio(
        state,
        [&] {
            int32_t ok = 0;
            for (const Battle::Pair& pair : battle.Pairs) {
                ok += pair.Firer->Can_Fire(pair.Target, 0, true) == FIRE_OK;
            }
            benchmark::DoNotOptimize(ok);
        },
        [&] {
            int32_t ok = 0;
            for (const Battle::Pair& pair : battle.Pairs) {
                ok += Plain_Distance(pair.Firer->Center_Coord(), pair.Target->Center_Coord()) <= range;
            }
            benchmark::DoNotOptimize(ok);
        });
}
BENCHMARK(BM_Can_Fire_Against_Distance)->Unit(benchmark::kMillisecond);

void BM_Range_With_Line_Of_Fire(benchmark::State& state)
{
    Battle battle;
    if (!battle.World.Loaded()) {
        state.SkipWithError(battle.World.Error().c_str());
        return;
    }
    WeaponTypeClass* const weapon = battle.Weapon;
    BulletTypeClass* const projectile = weapon->Projectile;
    // Far enough that every pair walks its whole line.
    weapon->Range = 256 * 256;
    auto in_range = [&](bool walk) {
        projectile->SubjectToCliffs = walk;
        projectile->SubjectToWalls = walk;
        int32_t ok = 0;
        for (const Battle::Pair& pair : battle.Pairs) {
            ok += pair.Firer->In_Range_Of(pair.Firer->Center_Coord(), pair.Target, weapon);
        }
        benchmark::DoNotOptimize(ok);
    };
    Time_Ratio(state, [&] { in_range(true); }, [&] { in_range(false); });
}
BENCHMARK(BM_Range_With_Line_Of_Fire)->Unit(benchmark::kMillisecond);

}  // namespace
