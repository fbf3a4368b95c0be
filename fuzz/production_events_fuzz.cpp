// Production, placement, wall-sale and primary-factory orders of any house,
// kind, type index and cell, executed on the battle world between logic
// frames: no crash, and the same orders on a fresh world give the same
// frames and state twice.
//
// Input: 12-byte orders, back to back (a short tail is ignored):
//   0 u8 order (0 PRODUCE, 1 PLACE, 2 SELLCELL, 3 PRIMARY; modulo 4)
//   1 s8 house ID      2 u8 RTTI kind      3 s16 type index
//   5 u8 flag          6 s16 picture column, 8 s16 picture row
//   10 u8 building: an index into the world's buildings (PRIMARY); one
//      past them names nothing
//   11 u8 frames to run afterwards, in eights
// Walls of both houses lie as overlay pieces west of each wall, and the
// wall posts raise them, so that sales and wall placements find lines.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "fuzz_reader.h"
#include "game/event.h"
#include "map/cell.h"
#include "objects/core/target.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

constexpr std::size_t ORDER_SIZE = 12;
constexpr std::size_t MAX_ORDERS = 16;
// Frames of one run at most: a building or two produced and placed. Each
// frame of the battle world is played twice an input.
constexpr int32_t MAX_FRAMES = 1024;
constexpr int32_t FRAME_UNIT = 8;
// Picture rows of the base walls and their columns.
constexpr int32_t WALL_TOP = 16, WALL_BOTTOM = 30;
constexpr int32_t AZURE_WALL_COL = 10, CRIMSON_WALL_COL = 37;

enum Order : uint8_t { PRODUCE, PLACE, SELLCELL, PRIMARY, ORDER_COUNT };

struct Record {
    Order Kind;
    int8_t House;
    uint8_t Rtti;
    int16_t Index;
    uint8_t Flag;
    int16_t Col;
    int16_t Row;
    uint8_t Building;
    uint8_t Frames;
};

int32_t Wall_Overlay()
{
    for (int32_t i = 0; i < OverlayTypeRegistry.Count(); ++i) {
        if (OverlayTypeRegistry[i] != nullptr && OverlayTypeRegistry[i]->Wall) {
            return i;
        }
    }
    return -1;
}

void Lay_Walls(TestWorld& world, const HouseClass* house, int32_t col, int32_t overlay)
{
    if (house == nullptr || overlay < 0) {
        return;
    }
    for (int32_t row = WALL_TOP; row <= WALL_BOTTOM; ++row) {
        CellClass& cell = world.Cell(col, row);
        cell.OverlayTypeIndex = overlay;
        cell.OverlayOwnerIndex = house->ID;
    }
}

// Walls to sell, on a freshly loaded world.
void Prepare(TestWorld& world)
{
    Scen->RandomNumber = R250RandomClass(51);
    const int32_t overlay = Wall_Overlay();
    if (BuildingTypeClass* const wall = world.Type<BuildingTypeClass>("WALL"); wall != nullptr && overlay >= 0) {
        wall->ToOverlay = OverlayTypeRegistry[overlay];
        wall->GuardRange = 4 * 256;
    }
    Lay_Walls(world, world.House("Azure"), AZURE_WALL_COL - 1, overlay);
    Lay_Walls(world, world.House("Crimson"), CRIMSON_WALL_COL + 1, overlay);
}

EventClass Event_Of(const TestWorld& world, const Record& r, const std::vector<BuildingClass*>& buildings)
{
    const Cell cell = world.At(r.Col, r.Row);
    switch (r.Kind) {
    case PRODUCE:
        return EventClass(r.House, EventType::PRODUCE, uint32_t(r.Rtti), uint32_t(int32_t(r.Index)),
                          uint32_t(r.Flag));
    case PLACE:
        return EventClass(r.House, EventType::PLACE, static_cast<RTTIType>(r.Rtti), int32_t(r.Index),
                          uint32_t(r.Flag), cell);
    case SELLCELL:
        return EventClass(r.House, EventType::SELLCELL, cell);
    default:
        break;
    }
    TargetClass target;
    if (r.Building < buildings.size()) {
        target = TargetClass(buildings[r.Building]);
    }
    return EventClass(r.House, EventType::PRIMARY, target);
}

std::vector<uint32_t> Run(const std::vector<Record>& records)
{
    TestWorld world("battle");
    if (!world.Loaded()) {
        std::abort();
    }
    Prepare(world);
    std::vector<BuildingClass*> buildings;
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        buildings.push_back(Buildings[i]);
    }
    int32_t frames = 0;
    for (const Record& record : records) {
        Event_Of(world, record, buildings).Execute();
        // A sold or placed building may have changed the list.
        buildings.clear();
        for (int32_t i = 0; i < Buildings.Count(); ++i) {
            buildings.push_back(Buildings[i]);
        }
        const int32_t steps = std::min(record.Frames * FRAME_UNIT, MAX_FRAMES - frames);
        world.Logic_Step(steps);
        frames += steps;
    }
    std::vector<uint32_t> state = world.Crc_Trail();
    state.push_back(static_cast<uint32_t>(world.Crc()));
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        state.push_back(static_cast<uint32_t>(Houses[i]->Available_Money()));
    }
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<Record> records;
    for (std::size_t at = 0; at + ORDER_SIZE <= size && records.size() < MAX_ORDERS; at += ORDER_SIZE) {
        FuzzReader in{data + at, ORDER_SIZE};
        Record r;
        r.Kind = static_cast<Order>(in.Take<uint8_t>() % ORDER_COUNT);
        r.House = in.Take<int8_t>();
        r.Rtti = in.Take<uint8_t>();
        r.Index = in.Take<int16_t>();
        r.Flag = in.Take<uint8_t>();
        r.Col = in.Take<int16_t>();
        r.Row = in.Take<int16_t>();
        r.Building = in.Take<uint8_t>();
        r.Frames = in.Take<uint8_t>();
        records.push_back(r);
    }
    const std::vector<uint32_t> first = Run(records);
    if (Run(records) != first) {
        std::abort();
    }
    return 0;
}
