// A computer tank's ring search of radius 10 (Greatest_Threat) in a 64 x 64
// plain crowded with 500 enemy tanks, against a brute-force pass over
// Technos that evaluates every one of them and keeps the best of the rings
// the search would stop at. Both must name the same target. Reports
// "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/techno.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "plain_world.h"
#include "time_ratio.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

constexpr int32_t SIDE = 64;
constexpr int32_t TANKS = 500;
constexpr int32_t RADIUS = 10;
constexpr int32_t BITS = TechnoClass::THREAT_RANGE | TechnoClass::THREAT_VEHICLES;

struct Field {
    Field()
        : World(TestWorld::From_Text(Plain_World(SIDE)))
    {
        if (!World.Loaded()) {
            return;
        }
        UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
        tank->Weapons[1] = tank->Weapons[0];
        tank->Strength = 1000;
        // A guard range of 5 cells doubles to the rings' radius of 10.
        tank->GuardRange = RADIUS * 256 / 2;
        // Every tank's worth differs by its strength: no ties.
        Rules->DumbTargetStrengthCoefficient = 100000.0;
        Searcher = Add(tank, World.House("Crimson"), SIDE / 2, SIDE / 2);
        uint32_t seed = 12345;
        std::vector<bool> taken(SIDE * SIDE, false);
        taken[SIDE / 2 * SIDE + SIDE / 2] = true;
        for (int32_t i = 0; i < TANKS;) {
            seed = seed * 1103515245u + 12345u;
            const int32_t slot = int32_t((seed >> 8) % (SIDE * SIDE));
            if (taken[slot]) {
                continue;
            }
            taken[slot] = true;
            Add(tank, World.House("Azure"), slot % SIDE, slot / SIDE)->Strength = 1 + i;
            ++i;
        }
    }
    ~Field()
    {
        for (auto& techno : Tanks) {
            techno->Get_Cell_Ptr()->Remove_Object(techno.get(), false);
            techno->Remove_From_Map();
        }
    }

    TechnoClass* Add(TechnoTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        Tanks.push_back(World.Make(type, house, col, row));
        TechnoClass* techno = Tanks.back().get();
        techno->Get_Cell_Ptr()->Add_Object(techno, false);
        techno->IsSightEnabled = true;
        techno->Mission = MISSION_GUARD;
        return techno;
    }

    // Every techno evaluated; the best of the rings up to the first quarter
    // or half ring that holds one, as the rings stop there.
    AbstractClass* Brute_Force() const
    {
        const Cell centre = Searcher->Get_Cell();
        const int32_t zone = TheMap.Zone_At(centre, Searcher->Techno_Type_Class()->MovementZone, false);
        TechnoClass* best[RADIUS + 1] = {};
        int32_t values[RADIUS + 1] = {};
        for (int32_t i = 0; i < Technos.Count(); ++i) {
            TechnoClass* const techno = Technos[i];
            const Cell at = techno->Get_Cell();
            const int32_t ring = std::max(std::abs(at.X - centre.X), std::abs(at.Y - centre.Y));
            int32_t value = 0;
            if (techno == Searcher || ring > RADIUS || Searcher->Owner->Is_Ally(techno) ||
                !Searcher->Evaluate_Object(BITS, 1 << RTTI_UNIT, 0, techno, value, zone, Coordinate{})) {
                continue;
            }
            if (value > values[ring]) {
                best[ring] = techno;
                values[ring] = value;
            }
        }
        TechnoClass* found = nullptr;
        int32_t found_value = 0;
        for (int32_t ring = 0; ring <= RADIUS; ++ring) {
            if (values[ring] > found_value) {
                found = best[ring];
                found_value = values[ring];
            }
            if (found != nullptr && (ring == RADIUS / 4 || ring == RADIUS / 2)) {
                break;
            }
        }
        return found;
    }

    TestWorld World;
    TechnoClass* Searcher = nullptr;
    std::vector<std::unique_ptr<TechnoClass>> Tanks;
};

void BM_Greatest_Threat_Against_Scan(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded()) {
        state.SkipWithError(field.World.Error().c_str());
        return;
    }
    const Coordinate centre = field.Searcher->Center_Coord();
    AbstractClass* ours = field.Searcher->Greatest_Threat(BITS, centre, false);
    if (ours == nullptr || ours != field.Brute_Force()) {
        state.SkipWithError("the ring search and the brute-force scan disagree");
        return;
    }
    Time_Ratio(
        state, [&] { benchmark::DoNotOptimize(field.Searcher->Greatest_Threat(BITS, centre, false)); },
        [&] { benchmark::DoNotOptimize(field.Brute_Force()); });
}
BENCHMARK(BM_Greatest_Threat_Against_Scan);

}  // namespace
