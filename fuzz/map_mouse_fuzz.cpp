// Random mouse messages and frames on the battle world, the player's tanks
// on the map: no crash, the map's capture flag agrees with the window's
// capture, and the band is closed, pending or dragging, never both.
//
// Input: 5-byte steps, back to back (a short tail is ignored):
//   0 u8 what (mod 7): left down, left up, right down, right up, move,
//     capture lost, frames
//   1 u16 x, 3 u16 y: the tactical pixel (mod the screen's size); for
//     frames the low byte of x is the count (mod 4, plus 1)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "fuzz_reader.h"
#include "kept_object.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "objects/effects/particle_system.h"
#include "objects/effects/voxel_anim.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"
#include "graphics/surface/ddraw_setup.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

constexpr std::size_t STEP_SIZE = 5;
constexpr std::size_t MAX_STEPS = 64;
constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;

struct Battle {
    Battle()
        : World("battle")
    {
        HouseClass* const azure = World.House("Azure");
        World.Set_Player(azure);
        TechnoTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
        Tanks.push_back(World.Make(tank, azure, 10, 24));
        Tanks.push_back(World.Make(tank, azure, 12, 24));
        World.Render(WIDTH, HEIGHT);
        World.Mouse_Message(WM_MOUSEMOVE, WIDTH / 2, HEIGHT / 2);
    }
    TestWorld World;
    std::vector<std::unique_ptr<TechnoClass>> Tanks;
};

void Check(const Battle&)
{
    const bool held = GetCapture() == MainWindow && MainWindow != nullptr;
    if ((GameMap.MapCaptured == 1) != held) {
        std::abort();
    }
    if (GameMap.MapCaptured > 1 || (GameMap.BandDragging && GameMap.BandPending)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static Battle& battle = Make_Kept<Battle>();
    const uint32_t messages[] = {ScrollClass::MESSAGE_LEFT_DOWN, ScrollClass::MESSAGE_LEFT_UP,
                                 ScrollClass::MESSAGE_RIGHT_DOWN, ScrollClass::MESSAGE_RIGHT_UP, WM_MOUSEMOVE,
                                 ScrollClass::MESSAGE_CAPTURE_CHANGED};
    std::size_t steps = 0;
    for (std::size_t at = 0; at + STEP_SIZE <= size && steps < MAX_STEPS; at += STEP_SIZE, ++steps) {
        FuzzReader in{data + at, STEP_SIZE};
        const uint8_t what = in.Take<uint8_t>() % 7;
        const uint16_t x = in.Take<uint16_t>();
        const uint16_t y = in.Take<uint16_t>();
        if (what == 6) {
            battle.World.Frame(x % 4 + 1);
        } else {
            battle.World.Mouse_Message(messages[what], x % WIDTH, y % HEIGHT);
        }
        Check(battle);
    }
    // The next input starts with the buttons up and nothing held.
    battle.World.Mouse_Message(ScrollClass::MESSAGE_LEFT_UP, WIDTH / 2, HEIGHT / 2);
    battle.World.Mouse_Message(ScrollClass::MESSAGE_RIGHT_UP, WIDTH / 2, HEIGHT / 2);
    GameMap.Abort_Drag_Select();
    CurrentObjects.Clear();
    // What the frames' fighting left in flight goes with the input, so that
    // nothing but the kept world outlives the run.
    while (Bullets.Count() > 0) {
        delete Bullets[Bullets.Count() - 1];
    }
    while (AnimList.Count() > 0) {
        delete AnimList[AnimList.Count() - 1];
    }
    while (ParticleSystemList.Count() > 0) {
        delete ParticleSystemList[ParticleSystemList.Count() - 1];
    }
    VoxelAnimClass::Delete_All();
    Check(battle);
    return 0;
}
