// The drive locomotor's per-frame step for 1,000 vehicles driving east on a
// 64 x 64 plain (test foot objects of the tiny rules' tank, each with its
// own drive locomotor), 40 frames of Process_Movement, against a plain loop
// that moves the same objects along the same straight track by the table's
// offsets and the same budget. Both start from the same places each
// iteration. Reports "time_ratio" (the locomotor over the plain loop).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/class_factories.h"
#include "foundation/countdown.h"
#include "locomotion/drive_locomotion.h"
#include "locomotion/tracks.h"
#include "map/cell.h"
#include "objects/core/foot.h"
#include "plain_world.h"
#include "rules/unit_type.h"
#include "time_ratio.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

constexpr int32_t SIDE = 64;
constexpr int32_t VEHICLES = 1000;
constexpr int32_t COLUMNS = 16;
constexpr int32_t FRAMES = 40;
constexpr int32_t EAST = 2;

struct Field {
    Field()
        : World(TestWorld::From_Text(Plain_World(SIDE)))
    {
        if (!World.Loaded()) {
            return;
        }
        static const bool registered = [] {
            Register_Class_Factories();
            return true;
        }();
        (void)registered;
        UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
        for (int32_t i = 0; i < VEHICLES; ++i) {
            Feet.push_back(std::make_unique<TestFoot>(tank, World.House("Azure")));
            TestFoot& foot = *Feet.back();
            foot.Locomotor.Reset();
            foot.Locomotor.CreateInstance(DriveLocomotionClass::ClassID);
            foot.Locomotor->Attach_To_Object(static_cast<IPersistStream*>(&foot));
            World.Place(foot, i % COLUMNS, i / COLUMNS);
            Starts.push_back(foot.Coord);
        }
        Budgets.resize(Feet.size());
        Steps.resize(Feet.size());
        Heads.resize(Feet.size());
    }
    ~Field()
    {
        for (auto& foot : Feet) {
            foot->Remove_From_Map();
        }
        GameFrame = 0;
    }

    // Back at the start, facing east, a path east and the destination at
    // its end; the plain loop's state at the start of its track.
    void Reset()
    {
        GameFrame = 0;
        for (size_t i = 0; i < Feet.size(); ++i) {
            TestFoot& foot = *Feet[i];
            foot.Locomotor->Mark_Occupation(0);
            foot.Mark(MARK_UP);
            foot.Set_Coord(Starts[i]);
            foot.Mark(MARK_DOWN);
            foot.BodyFacing.Set_Immediate(DirStruct(EAST * 0x2000));
            foot.Set_Speed(0.0);
            std::fill(std::begin(foot.Path), std::end(foot.Path), EAST);
            foot.Path[FootClass::PATH_DIRECTIONS - 1] = -1;
            auto& drive = static_cast<DriveLocomotionClass&>(*foot.Locomotor.Get());
            drive.HeadTo = Coordinate();
            drive.IsDriving = false;
            drive.TrackNumber = -1;
            drive.SpeedAccum = 0;
            drive.Move_To(Coordinate(Starts[i].X + 23 * 256, Starts[i].Y, 0));
            Budgets[i] = 0;
            Steps[i] = 0;
            Heads[i] = Coordinate(Starts[i].X + 256, Starts[i].Y, 0);
        }
    }

    TestWorld World;
    std::vector<std::unique_ptr<TestFoot>> Feet;
    std::vector<Coordinate> Starts;
    std::vector<int32_t> Budgets;
    std::vector<int32_t> Steps;
    std::vector<Coordinate> Heads;
};

void BM_Drive_Process_Movement(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded()) {
        state.SkipWithError(field.World.Error().c_str());
        return;
    }
    const int32_t track = Track_Number(EAST, EAST);
    const int32_t last = Track_End_Index(track);
    Time_Ratio(
        state,
        [&] {
            field.Reset();
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (auto& foot : field.Feet) {
                    foot->Locomotor->Process_Movement();
                }
                ++GameFrame;
            }
        },
        [&] {
            field.Reset();
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (size_t i = 0; i < field.Feet.size(); ++i) {
                    TestFoot& foot = *field.Feet[i];
                    field.Budgets[i] += foot.Type->Speed;
                    while (field.Budgets[i] > DriveLocomotionClass::STEP_COST) {
                        field.Budgets[i] -= DriveLocomotionClass::STEP_COST;
                        if (field.Steps[i] == last) {
                            field.Steps[i] = 0;
                            field.Heads[i].X += 256;
                        }
                        int32_t facing = 0;
                        foot.Set_Coord(Track_Step_Coord(track, field.Steps[i]++, field.Heads[i], &facing));
                        foot.BodyFacing.Set_Immediate(DirStruct(facing * 256));
                    }
                }
                ++GameFrame;
            }
        });
    benchmark::DoNotOptimize(field.Feet.front()->Coord);
}
BENCHMARK(BM_Drive_Process_Movement);

}  // namespace
