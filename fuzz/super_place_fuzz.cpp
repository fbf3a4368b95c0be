// SPECIAL_PLACE orders of any house, super index and cell, executed on the
// battle world between logic frames, with the supers of the houses granted,
// charged or made one-time first: no crash, and the same orders on a fresh
// world give the same frames and state twice.
//
// Input: 12-byte orders, back to back (a short tail is ignored):
//   0 s8 house ID      1 u8 preparation of the house's super at
//      (index modulo its count): 0 none, 1 granted, 2 granted and charged,
//      3 one-time (modulo 4)
//   2 u32 super index (as sent)
//   6 s16 picture column, 8 s16 picture row
//   10 u8 frames to run afterwards, in eights; 11 unused
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/house.h"
#include "ai/super.h"
#include "app/globals.h"
#include "fuzz_reader.h"
#include "game/event.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

constexpr std::size_t ORDER_SIZE = 12;
constexpr std::size_t MAX_ORDERS = 16;
// Frames of one run at most: a strike's flight and its aftermath. Each
// frame of the battle world is played twice an input.
constexpr int32_t MAX_FRAMES = 512;
constexpr int32_t FRAME_UNIT = 8;

enum Preparation : uint8_t { NONE, GRANTED, CHARGED, ONE_TIME, PREPARATION_COUNT };

struct Record {
    int8_t House;
    Preparation Prepare;
    uint32_t Index;
    int16_t Col;
    int16_t Row;
    uint8_t Frames;
};

void Prepare(const Record& r)
{
    HouseClass* const house = HouseClass::Find_By_ID(r.House);
    if (house == nullptr || house->Supers.Count() == 0 || r.Prepare == NONE) {
        return;
    }
    SuperClass* const super = house->Supers[int32_t(r.Index % uint32_t(house->Supers.Count()))];
    if (super == nullptr) {
        return;
    }
    super->Enable(r.Prepare == ONE_TIME, false, false);
    if (r.Prepare == CHARGED) {
        super->Force_Charged(false);
    }
}

std::vector<uint32_t> Run(const std::vector<Record>& records)
{
    TestWorld world("battle");
    if (!world.Loaded()) {
        std::abort();
    }
    Scen->RandomNumber = R250RandomClass(51);
    int32_t frames = 0;
    for (const Record& record : records) {
        Prepare(record);
        EventClass(record.House, EventType::SPECIAL_PLACE, record.Index, world.At(record.Col, record.Row)).Execute();
        const int32_t steps = std::min(record.Frames * FRAME_UNIT, MAX_FRAMES - frames);
        world.Logic_Step(steps);
        frames += steps;
    }
    std::vector<uint32_t> state = world.Crc_Trail();
    state.push_back(static_cast<uint32_t>(world.Crc()));
    for (int32_t i = 0; i < SuperHeap.Count(); ++i) {
        const SuperClass* const super = SuperHeap[i];
        state.push_back(uint32_t(super->IsPresent) | uint32_t(super->IsReady) << 1 | uint32_t(super->IsOneTime) << 2);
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
        r.House = in.Take<int8_t>();
        r.Prepare = static_cast<Preparation>(in.Take<uint8_t>() % PREPARATION_COUNT);
        r.Index = in.Take<uint32_t>();
        r.Col = in.Take<int16_t>();
        r.Row = in.Take<int16_t>();
        r.Frames = in.Take<uint8_t>();
        records.push_back(r);
    }
    const std::vector<uint32_t> first = Run(records);
    if (Run(records) != first) {
        std::abort();
    }
    return 0;
}
