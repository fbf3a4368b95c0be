// The map mouse's frame work against the picking it is built on: Track_Mouse
// (hover, action, cursor) over 500 visible objects of the battle world
// against Object_At_Client alone at the same point. "time_ratio" is ours
// over the reference.
#include <benchmark/benchmark.h>

#include "ai/house.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "objects/core/object.h"
#include "platform/win32/message.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

void BM_TrackMouse(benchmark::State& state)
{
    TestWorld world("battle");
    world.Set_Player(world.House("Azure"));
    world.Render(1024, 768);
    // Nothing shrouded: the hover picks every frame.
    const content::WorldGeometry& geometry = world.Picture().Geometry;
    for (int32_t row = 0; row < geometry.Rows; ++row) {
        for (int32_t col = 0; col < geometry.Columns; ++col) {
            GameMap.Map_Cell(world.At(col, row), PlayerPtr);
        }
    }
    const Point2D at(512, 384);
    world.Mouse_Message(WM_MOUSEMOVE, at.X, at.Y);
    // 500 entries spread over the view, the world's objects over and over.
    TacticalMap->VisibleObjectCount = 0;
    for (int32_t i = 0; i < Tactical::MAX_VISIBLE_OBJECTS && Objects.Count() > 0; ++i) {
        TacticalMap->Register_Visible_Object(Objects[i % Objects.Count()], (i * 37) % 1024, (i * 53) % 768);
    }
    Time_Ratio(
        state, [&] { GameMap.Track_Mouse(); },
        [&] { benchmark::DoNotOptimize(TacticalMap->Object_At_Client(at)); });
}
BENCHMARK(BM_TrackMouse);

}  // namespace
