// Crates of any content (any OverlayData, random marks among them) under a
// hostile powerup table (any shares, animation indexes, water flags and
// numbers, NaN and infinities included) taken by a tank on the battle world,
// in single-player and multiplayer games: nothing may crash, and the same
// input taken twice, each on a fresh world, must give the same answers,
// credits and world CRC.
//
// Input, in reading order: the seed (4 bytes), a flag byte (1 multiplayer,
// 2 bases, 4 crates reappear), the crate radius (2), then for each of the
// 19 kinds its share (4), animation index (2), water flag (1) and number
// (an 8-byte double); then pick-ups of 3 bytes each: the crate picture
// (silver, wood, water), the content, and the cell (low nibble the column,
// high nibble the row, 0..7 each, around the tank).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "ai/house.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "fuzz_reader.h"
#include "map/cell.h"
#include "net/session/session.h"
#include "objects/units/unit.h"
#include "rules/overlay_type.h"
#include "rules/powerup_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

constexpr int32_t MAX_PICKUPS = 12;

int32_t Overlay_Index(const OverlayTypeClass* type)
{
    for (int32_t i = 0; i < OverlayTypeRegistry.Count(); ++i) {
        if (OverlayTypeRegistry[i] == type) {
            return i;
        }
    }
    return -1;
}

std::string Run(const uint8_t* data, std::size_t size)
{
    std::ostringstream out;
    {
        TestWorld world("battle");
        FuzzReader in{data, size};
        Scen->RandomNumber = R250RandomClass(in.Take<uint32_t>());
        const uint8_t flags = in.Take<uint8_t>();
        Session.Type = (flags & 1) != 0 ? GAME_IPX : GAME_NORMAL;
        Session.Options.Bases = (flags & 2) != 0;
        Session.Options.Goodies = (flags & 4) != 0;
        Rules->CrateRadius = in.Take<int16_t>();
        for (int32_t kind = 0; kind < POWERUP_COUNT; ++kind) {
            // The rules reader keeps shares within these bounds.
            PowerupTable.Weight[kind] = std::clamp(in.Take<int32_t>(), 0, RulesClass::MAX_POWERUP_SHARE);
            PowerupTable.Anim[kind] = in.Take<int16_t>();
            PowerupTable.WaterOK[kind] = in.Flag() ? 1 : 0;
            PowerupTable.Data[kind] = in.Take<double>();
        }
        OverlayTypeClass* const images[] = {Rules->CrateImg, Rules->WoodCrateImg, Rules->WaterCrateImg};
        HouseClass* const azure = world.House("Azure");
        std::unique_ptr<UnitClass> tank = world.Make_Unit(world.Type<UnitTypeClass>("TANK"), azure, 20, 24);
        for (int32_t i = 0; i < MAX_PICKUPS && in.Size >= 3; ++i) {
            const int32_t image = Overlay_Index(images[in.Take<uint8_t>() % 3]);
            const uint8_t content = in.Take<uint8_t>();
            const uint8_t where = in.Take<uint8_t>();
            CellClass& cell = world.Cell(16 + (where & 7), 20 + ((where >> 4) & 7));
            cell.OverlayTypeIndex = image;
            cell.OverlayData = content;
            out << cell.Crate_Pickup(tank.get()) << ' ' << azure->Credits << ' ' << tank->Strength << '\n';
            if (!tank->IsActive) {
                // A dead picker is the world's to delete.
                tank.release();
                break;
            }
        }
        out << world.Crc();
        tank.reset();
        Session.Type = GAME_NORMAL;
        Session.Options.Bases = false;
        Session.Options.Goodies = false;
    }
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const PowerupTableRecord saved = PowerupTable;
    const std::string first = Run(data, size);
    Check(first == Run(data, size));
    PowerupTable = saved;
    return 0;
}
