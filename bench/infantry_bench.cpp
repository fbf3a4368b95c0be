// Infantry on the test worlds:
// - the move verdict of an empty cell, a cell crowded with three standing
//   allies and a bridge cell asked at its deck, against the map's own
//   clear-to-move test of the same cell for the infantry's speed type;
// - 100 frames of the per-frame update of 1,000 guarding infantry of one
//   house on the battle world against as many empty virtual calls.
// Each reports "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "objects/core/mission_type.h"
#include "objects/core/move_type.h"
#include "objects/units/infantry.h"
#include "rules/infantry_type.h"
#include "empty_calls.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

// Verdicts asked per timed pass, so the pass is long enough to time.
constexpr int32_t ASKS = 1000;
constexpr int32_t SOLDIERS = 1000;
constexpr int32_t FRAMES = 100;

enum CellKind : int32_t { EMPTY_CELL, CROWDED_CELL, BRIDGE_CELL };

struct Factories {
    Factories() { Register_Class_Factories(); }
    ~Factories() { Revoke_Class_Factories(); }
};

// Everything placed leaves the map before it goes.
struct Squad {
    ~Squad()
    {
        for (auto& man : Men) {
            if (!man->InLimbo) {
                man->Remove_From_Map();
            }
        }
        Men.clear();
    }
    InfantryClass* Add(TestWorld& world, InfantryTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        auto man = std::make_unique<InfantryClass>(type, house);
        if (!world.Place(*man, col, row)) {
            return nullptr;
        }
        man->Mission = MISSION_GUARD;
        Men.push_back(std::move(man));
        return Men.back().get();
    }
    std::vector<std::unique_ptr<InfantryClass>> Men;
};

void BM_Infantry_Can_Enter_Cell_Against_Clear_To_Move(benchmark::State& state)
{
    TestWorld world("tiny");
    if (!world.Loaded()) {
        state.SkipWithError(world.Error().c_str());
        return;
    }
    const Factories factories;
    InfantryTypeClass* const rifle = world.Type<InfantryTypeClass>("RIFLE");
    HouseClass* const azure = world.House("Azure");
    Squad squad;
    InfantryClass* const walker = rifle != nullptr ? squad.Add(world, rifle, azure, 4, 6) : nullptr;
    if (walker == nullptr) {
        state.SkipWithError("no rifleman could be placed");
        return;
    }
    // Clear ground next to the walker's cell.
    CellClass& cell = world.Cell(5, 7);
    int32_t level = -1;
    int32_t expected = MOVE_OK;
    switch (state.range(0)) {
    case CROWDED_CELL:
        for (int32_t i = 0; i < 3; ++i) {
            squad.Add(world, rifle, azure, 5, 7);
        }
        expected = MOVE_STANDING_FRIEND;
        break;
    case BRIDGE_CELL:
        cell.Flags2 |= CELL2_BRIDGE_DECK;
        level = cell.Level + 4;
        break;
    default:
        break;
    }
    // A cell that is not what it should be would time another path.
    if (walker->Can_Enter_Cell(&cell, 3, level, 0, 1) != expected) {
        state.SkipWithError("the cell does not give its verdict");
        cell.Flags2 &= ~CELL2_BRIDGE_DECK;
        return;
    }
    int32_t answers = 0;
    Time_Ratio(
        state,
        [&] {
            for (int32_t i = 0; i < ASKS; ++i) {
                answers += walker->Can_Enter_Cell(&cell, 3, level, 0, 1);
            }
        },
        [&] {
            for (int32_t i = 0; i < ASKS; ++i) {
                answers += cell.Is_Clear_To_Move(rifle->SpeedType, false, false, -1, int32_t(rifle->MovementZone), level,
                                                 level != -1);
            }
        });
    benchmark::DoNotOptimize(answers);
    cell.Flags2 &= ~CELL2_BRIDGE_DECK;
}
BENCHMARK(BM_Infantry_Can_Enter_Cell_Against_Clear_To_Move)
    ->ArgName("cell")
    ->Arg(EMPTY_CELL)
    ->Arg(CROWDED_CELL)
    ->Arg(BRIDGE_CELL);

// One house only: nobody fights, so every soldier stays for every frame.
void BM_Infantry_AI_Against_Empty_Call(benchmark::State& state)
{
    TestWorld world("battle");
    if (!world.Loaded()) {
        state.SkipWithError(world.Error().c_str());
        return;
    }
    const Factories factories;
    InfantryTypeClass* const rifle = world.Type<InfantryTypeClass>("RIFLE");
    HouseClass* const azure = world.House("Azure");
    Squad squad;
    const int32_t columns = world.Picture().Geometry.Columns;
    const int32_t cells = columns * world.Picture().Geometry.Rows;
    // Up to three to a cell, one per corner spot.
    for (int32_t i = 0; rifle != nullptr && i < cells * 3 && int32_t(squad.Men.size()) < SOLDIERS; ++i) {
        squad.Add(world, rifle, azure, (i / 3) % columns, (i / 3) / columns);
    }
    if (int32_t(squad.Men.size()) < SOLDIERS) {
        state.SkipWithError("the battle world holds too few infantry");
        return;
    }
    const EmptyCalls empty(SOLDIERS);
    Time_Ratio(
        state,
        [&] {
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (auto& man : squad.Men) {
                    man->AI();
                }
                ++GameFrame;
            }
        },
        [&] {
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                empty.Call();
                benchmark::ClobberMemory();
                ++GameFrame;
            }
        });
    GameFrame = 0;
}
BENCHMARK(BM_Infantry_AI_Against_Empty_Call);

}  // namespace
