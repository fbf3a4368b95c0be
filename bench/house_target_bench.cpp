// A guarding aircraft's search for the nearest enemy vehicle (the house's
// Find_Nearest_Target over the 369 cells around it) on a 64 x 64 plain
// holding 400 enemy tanks, against a plain scan of every vehicle with the
// same tests that keeps the nearest within the same disc. Both must name
// the same vehicle. Reports "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/sight_rings.h"
#include "objects/units/unit.h"
#include "plain_world.h"
#include "rules/unit_type.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

constexpr int32_t SIDE = 64;
constexpr int32_t TANKS = 400;

struct Field {
    Field()
        : World(TestWorld::From_Text(Plain_World(SIDE)))
    {
        if (!World.Loaded()) {
            return;
        }
        Register_Class_Factories();
        Searcher = World.House("Azure");
        UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
        HouseClass* const enemy = World.House("Crimson");
        uint32_t seed = 4321;
        std::vector<bool> taken(SIDE * SIDE, false);
        // The middle stays clear, so the search walks several rings.
        for (int32_t row = SIDE / 2 - 4; row <= SIDE / 2 + 4; ++row) {
            for (int32_t col = SIDE / 2 - 4; col <= SIDE / 2 + 4; ++col) {
                taken[row * SIDE + col] = true;
            }
        }
        for (int32_t i = 0; i < TANKS;) {
            seed = seed * 1103515245u + 12345u;
            const int32_t slot = int32_t((seed >> 8) % (SIDE * SIDE));
            if (taken[slot]) {
                continue;
            }
            taken[slot] = true;
            Tanks.push_back(World.Make_Unit(tank, enemy, slot % SIDE, slot / SIDE));
            ++i;
        }
        Centre = TheMap[World.At(SIDE / 2, SIDE / 2)]->Center_Coord();
        for (auto& row : Order) {
            row.fill(-1);
        }
        for (int32_t k = 0; k < SIGHT_RING_CELLS; ++k) {
            Order[SightRingOffsets[k].Y + SIGHT_MAX_RADIUS][SightRingOffsets[k].X + SIGHT_MAX_RADIUS] = k;
        }
    }
    ~Field()
    {
        if (World.Loaded()) {
            Tanks.clear();
            Revoke_Class_Factories();
        }
    }

    // Every vehicle tested as the search tests it, the nearest of those on
    // the disc kept (the first on the rings among equals).
    UnitClass* Scan() const
    {
        const Cell centre = Cell_Of(Centre);
        UnitClass* best = nullptr;
        int64_t best_distance = 0;
        int32_t best_order = 0;
        for (int32_t i = 0; i < Units.Count(); ++i) {
            UnitClass* const vehicle = Units[i];
            const HouseClass* const owner = vehicle->Owner;
            if (vehicle->InLimbo || owner == nullptr || Searcher->Is_Ally(owner) ||
                owner->Which_Zone(vehicle->Center_Coord()) != -1 || vehicle->Get_Height() < -20 ||
                vehicle->CloakState == 2) {
                continue;
            }
            const Cell at = vehicle->Get_Cell();
            const int32_t dx = at.X - centre.X;
            const int32_t dy = at.Y - centre.Y;
            if (std::abs(dx) > SIGHT_MAX_RADIUS || std::abs(dy) > SIGHT_MAX_RADIUS) {
                continue;
            }
            const int32_t order = Order[dy + SIGHT_MAX_RADIUS][dx + SIGHT_MAX_RADIUS];
            if (order < 0) {
                continue;
            }
            int64_t distance = Coord_Distance_3D(Centre, vehicle->Center_Coord());
            if (vehicle->Anti_Air_Rating() > 0) {
                distance *= 2;
            }
            if (best == nullptr || distance < best_distance || (distance == best_distance && order < best_order)) {
                best = vehicle;
                best_distance = distance;
                best_order = order;
            }
        }
        return best;
    }

    TestWorld World;
    HouseClass* Searcher = nullptr;
    Coordinate Centre;
    // The place of each offset on the rings; -1 off the disc.
    std::array<std::array<int32_t, 2 * SIGHT_MAX_RADIUS + 1>, 2 * SIGHT_MAX_RADIUS + 1> Order;
    std::vector<std::unique_ptr<UnitClass>> Tanks;
};

void BM_Find_Nearest_Target_Against_Scan(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded()) {
        state.SkipWithError(field.World.Error().c_str());
        return;
    }
    UnitClass* const ours = field.Searcher->Find_Nearest_Target(field.Centre);
    if (ours == nullptr || ours != field.Scan()) {
        state.SkipWithError("the ring search and the scan disagree");
        return;
    }
    Time_Ratio(
        state, [&] { benchmark::DoNotOptimize(field.Searcher->Find_Nearest_Target(field.Centre)); },
        [&] { benchmark::DoNotOptimize(field.Scan()); });
}
BENCHMARK(BM_Find_Nearest_Target_Against_Scan);

}  // namespace
