// A foot object's cell work on an 80 x 80 plain: its sensors switched on
// and off over a radius of 10 cells against a plain loop that counts the
// same cells, and the ring search for a resource cell near the edge of a
// radius of 32 against a linear scan of the whole square. Each reports
// "time_ratio" (ours over the plain loop).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "map/cell.h"
#include "map/land_type.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "plain_world.h"
#include "rules/unit_type.h"
#include "time_ratio.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

constexpr int32_t SIDE = 80;
constexpr int32_t SENSORS = 10;
constexpr int32_t SEARCH = 32;

struct Field {
    Field()
        : World(TestWorld::From_Text(Plain_World(SIDE)))
    {
        if (!World.Loaded()) {
            return;
        }
        Tank = World.Type<UnitTypeClass>("TANK");
        Sight = Tank->SensorsSight;
        Tank->SensorsSight = 0;
        Foot = std::make_unique<TestFoot>(Tank, World.House("Azure"));
        Foot->Init();
        World.Place(*Foot, SIDE / 2, SIDE / 2);
        Tank->SensorsSight = SENSORS;
        Centre = Foot->Get_Cell();
    }
    ~Field()
    {
        if (Foot) {
            Tank->SensorsSight = 0;
            Foot->Remove_From_Map();
            Tank->SensorsSight = Sight;
        }
    }
    CellClass* At(int32_t dx, int32_t dy) const
    {
        return TheMap[Cell{int16_t(Centre.X + dx), int16_t(Centre.Y + dy)}];
    }

    TestWorld World;
    UnitTypeClass* Tank = nullptr;
    int32_t Sight = 0;
    std::unique_ptr<TestFoot> Foot;
    Cell Centre;
};

void BM_Sensors_Against_Plain_Loop(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded()) {
        state.SkipWithError(field.World.Error().c_str());
        return;
    }
    const int32_t house = field.Foot->Owner->ID;
    Time_Ratio(
        state,
        [&] {
            field.Foot->Sensors_On(Cell());
            field.Foot->Sensors_Off(Cell());
        },
        [&] {
            for (const bool on : {true, false}) {
                for (int32_t dy = -SENSORS + 1; dy < SENSORS; ++dy) {
                    for (int32_t dx = -SENSORS + 1; dx < SENSORS; ++dx) {
                        if (dx * dx + dy * dy < SENSORS * SENSORS) {
                            CellClass* const cell = field.At(dx, dy);
                            on ? cell->Sensor_Add(house) : cell->Sensor_Remove(house);
                        }
                    }
                }
            }
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_Sensors_Against_Plain_Loop);

void BM_Xelorite_Search_Against_Linear_Scan(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded()) {
        state.SkipWithError(field.World.Error().c_str());
        return;
    }
    // One field on ring 30: the rings before it come up empty.
    field.At(30, -12)->LandType = LAND_XELORITE;
    Time_Ratio(
        state, [&] { benchmark::DoNotOptimize(field.Foot->Search_For_Xelorite(SEARCH, false)); },
        [&] {
            Cell best;
            int32_t best_value = -1;
            for (int32_t dy = -SEARCH + 1; dy < SEARCH; ++dy) {
                for (int32_t dx = -SEARCH + 1; dx < SEARCH; ++dx) {
                    const CellClass* const cell = field.At(dx, dy);
                    if (cell->LandType == LAND_XELORITE && cell->Get_Xelorite_Value() > best_value) {
                        best_value = cell->Get_Xelorite_Value();
                        best = cell->MapCoords;
                    }
                }
            }
            benchmark::DoNotOptimize(best);
        });
}
BENCHMARK(BM_Xelorite_Search_Against_Linear_Scan);

}  // namespace
