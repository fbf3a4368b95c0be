// An explosion of five cells' spread among 200 tanks on the battle map,
// each blast through Combat_Damage_Area (the rings of cells around it, the
// distance of everyone met, each hit), against a brute-force scan that
// measures the distance of all 200 to the blast. Reports "time_ratio"
// (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "map/cell.h"
#include "objects/core/techno.h"
#include "objects/effects/combat.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "time_ratio.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

constexpr int32_t TANKS = 200;
constexpr int32_t BLASTS = 64;

// A tank that takes no harm, so that every blast meets the same field.
class Dummy : public TestTechno {
public:
    using TestTechno::TestTechno;
    DamageResultType Take_Damage(int32_t& damage, int32_t, WarheadTypeClass*, TechnoClass*, bool, bool) override
    {
        Taken += damage;
        return RESULT_LIGHT;
    }
    int64_t Taken = 0;
};

struct Field {
    Field()
        : World("battle")
    {
        if (!World.Loaded()) {
            return;
        }
        UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
        HouseClass* const house = World.House("Crimson");
        Warhead = WarheadTypeClass::Find_Or_Make("BenchBlast");
        for (double& share : Warhead->Verses) {
            share = 1.0;
        }
        Warhead->CellSpread = 5.0f;
        Warhead->PercentAtMax = 0.5f;
        // 200 tanks over a 20 x 10 block of cells, each in its cell's chain.
        for (int32_t i = 0; i < TANKS; ++i) {
            auto dummy = std::make_unique<Dummy>(tank, house);
            dummy->Init();
            World.Place(*dummy, 2 + i % 20, 2 + i / 20);
            dummy->Get_Cell_Ptr()->Add_Object(dummy.get(), false);
            Tanks.push_back(std::move(dummy));
        }
        for (int32_t i = 0; i < BLASTS; ++i) {
            Blasts.push_back(World.Cell(2 + (i * 7) % 20, 2 + (i * 3) % 10).Center_Coord());
        }
    }
    ~Field()
    {
        for (auto& dummy : Tanks) {
            dummy->Get_Cell_Ptr()->Remove_Object(dummy.get(), false);
            dummy->Remove_From_Map();
        }
    }

    TestWorld World;
    WarheadTypeClass* Warhead = nullptr;
    std::vector<std::unique_ptr<Dummy>> Tanks;
    std::vector<Coordinate> Blasts;
};

void BM_Damage_Area_Against_Scan(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded()) {
        state.SkipWithError(field.World.Error().c_str());
        return;
    }
    const int32_t spread = 5 * 256;
    int64_t reached = 0;
    Time_Ratio(
        state,
        [&] {
            for (const Coordinate& blast : field.Blasts) {
                benchmark::DoNotOptimize(Combat_Damage_Area(blast, 100, nullptr, field.Warhead, false));
            }
        },
        [&] {
            for (const Coordinate& blast : field.Blasts) {
                for (const auto& dummy : field.Tanks) {
                    const Coordinate c = dummy->Center_Coord();
                    const double dx = double(c.X) - blast.X;
                    const double dy = double(c.Y) - blast.Y;
                    const double dz = double(c.Z) - blast.Z;
                    if (Float_To_Long(Fast_Sqrt(dx * dx + dy * dy + dz * dz)) <= spread) {
                        ++reached;
                    }
                }
            }
            benchmark::DoNotOptimize(reached);
        });
}
BENCHMARK(BM_Damage_Area_Against_Scan);

}  // namespace
