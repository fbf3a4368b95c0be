#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/countdown.h"
#include "game/event.h"
#include "net/transport/ipx_address.h"
#include "objects/core/mission_type.h"
#include "objects/core/rtti.h"
#include "objects/core/target.h"

namespace {

// A record built by hand: the header, then payload bytes at their offsets;
// everything else 0.
std::vector<uint8_t> Record(uint8_t type, uint8_t house, uint32_t frame,
                            std::initializer_list<std::pair<int, std::vector<uint8_t>>> payload)
{
    std::vector<uint8_t> bytes(111, 0);
    bytes[0] = type;
    bytes[2] = house;
    bytes[3] = uint8_t(frame);
    bytes[4] = uint8_t(frame >> 8);
    bytes[5] = uint8_t(frame >> 16);
    bytes[6] = uint8_t(frame >> 24);
    for (const auto& [offset, data] : payload) {
        std::memcpy(bytes.data() + 7 + offset, data.data(), data.size());
    }
    return bytes;
}

std::vector<uint8_t> Bytes(const EventClass& event)
{
    return {event.Bytes(), event.Bytes() + EventClass::SIZE};
}

TargetClass Target(uint32_t value, uint8_t kind)
{
    TargetClass target;
    target.Value = value;
    target.Kind = kind;
    return target;
}

struct FrameScope {
    explicit FrameScope(int32_t frame) : Saved(GameFrame) { GameFrame = frame; }
    ~FrameScope() { GameFrame = Saved; }
    int32_t Saved;
};

const TargetClass Tank = Target(0x1234, TargetClass::KIND_OBJECT);
const TargetClass Spot = Target(0x0002A0F3, TargetClass::KIND_CELL);
const std::vector<uint8_t> TankBytes = {0x34, 0x12, 0x00, 0x00, 0x34};
const std::vector<uint8_t> SpotBytes = {0xF3, 0xA0, 0x02, 0x00, 0x0B};

}  // namespace

// Each payload form against bytes laid out by hand from the record's
// layout; the frame is odd-sized so that a misplaced or aligned frame shows.
TEST(EventRecord, EveryPayloadFormMatchesItsLayout)
{
    FrameScope frame(0x01020305);
    const Cell cell(0x0123, -2);
    const std::vector<uint8_t> cellBytes = {0x23, 0x01, 0xFE, 0xFF};
    struct Case {
        const char* form;
        EventClass event;
        std::vector<uint8_t> bytes;
    };
    IPXAddressClass address = IPXAddressClass::Zero();
    // The IPv4 host is the node's first four bytes; the network number
    // stays out.
    address.NetworkNumber[0] = 0xA1;
    address.NodeAddress[0] = 0x77;
    address.NodeAddress[3] = 0xA4;
    address.NodeAddress[4] = 0xEE;
    const Case cases[] = {
        {"header", EventClass(3, EventType::EXIT), Record(19, 3, 0x01020305, {})},
        {"target", EventClass(1, EventType::SELL, Tank), Record(22, 1, 0x01020305, {{0, TankBytes}})},
        {"two targets", EventClass(2, EventType::ARCHIVE, Tank, Spot),
         Record(30, 2, 0x01020305, {{0, TankBytes}, {5, SpotBytes}})},
        {"value", EventClass(4, EventType::GAMESPEED, 0xCAFE0102u),
         Record(13, 4, 0x01020305, {{0, {0x02, 0x01, 0xFE, 0xCA}}})},
        {"cell", EventClass(0, EventType::SELLCELL, cell), Record(23, 0, 0x01020305, {{0, cellBytes}})},
        {"production", EventClass(5, EventType::PRODUCE, 7u, 0x0102u, 1u),
         Record(14, 5, 0x01020305, {{0, {7, 0, 0, 0, 0x02, 0x01, 0, 0, 1, 0, 0, 0}}})},
        {"place without index", EventClass(1, EventType::PLACE, RTTI_UNIT, cell),
         Record(11, 1, 0x01020305, {{0, {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}}, {12, cellBytes}})},
        {"place", EventClass(1, EventType::PLACE, RTTI_AIRCRAFT, 9, 1u, cell),
         Record(11, 1, 0x01020305, {{0, {2, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0}}, {12, cellBytes}})},
        {"special place", EventClass(2, EventType::SPECIAL_PLACE, 6u, cell),
         Record(18, 2, 0x01020305, {{0, {6, 0, 0, 0}}, {4, cellBytes}})},
        {"two values", EventClass(0, EventType::ADDPLAYER, 0x11u, 0x2233u),
         Record(31, 0, 0x01020305, {{0, {0x11, 0, 0, 0, 0x33, 0x22, 0, 0}}})},
        {"special", EventClass(6, 0x00001000u), Record(24, 6, 0x01020305, {{0, {0, 0x10, 0, 0}}})},
        {"mega-mission", EventClass(1, Tank, MISSION_MOVE, Target(0, 0), Spot, Tank),
         Record(4, 1, 0x01020305, {{0, TankBytes}, {5, {2}}, {12, SpotBytes}, {17, TankBytes}})},
        {"mega-mission with speeds", EventClass(1, Tank, MISSION_ATTACK, Spot, Tank, 0x01020304u, 5u),
         Record(5, 1, 0x01020305,
                {{0, TankBytes}, {5, {1}}, {6, SpotBytes}, {11, TankBytes}, {16, {4, 3, 2, 1, 5, 0, 0, 0}}})},
        {"animation", EventClass(3, -1, 2, Point2D(0x300, -1)),
         Record(20, 3, 0x01020305,
                {{0, {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0, 3, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}}})},
        {"address", EventClass(2, address, 5), Record(41, 2, 0x01020305, {{0, {5, 0x77, 0, 0, 0xA4}}})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bytes(c.event), c.bytes) << c.form;
    }
}

// Records built where other bytes lay before carry none of them: what a
// form does not name is 0 on every machine.
TEST(EventRecord, ConstructorsStartFromZero)
{
    FrameScope frame(9);
    alignas(EventClass) unsigned char storage[sizeof(EventClass)];
    std::memset(storage, 0xA5, sizeof(storage));
    auto* sell = new (storage) EventClass(1, EventType::SELL, Tank);
    EXPECT_EQ(Bytes(*sell), Record(22, 1, 9, {{0, TankBytes}}));
    std::memset(storage, 0xA5, sizeof(storage));
    auto* mission = new (storage) EventClass(1, Tank, MISSION_MOVE, TargetClass(), Spot, TargetClass());
    EXPECT_EQ(Bytes(*mission), Record(4, 1, 9, {{0, TankBytes}, {5, {2}}, {12, SpotBytes}}));
    std::memset(storage, 0xA5, sizeof(storage));
    auto* empty = new (storage) EventClass(-1, EventType::PLACE, RTTI_UNIT, Cell(3, 3));
    EXPECT_EQ(Bytes(*empty), Record(0, 0xFF, 9, {}));
}

// The fields that live at odd places: the frame at offset 3, the response
// time at payload offset 6, the planning flag at 22 and the byte-wide
// mission read back as signed.
TEST(EventRecord, FieldsAtTheirOffsets)
{
    EventClass event;
    event.Set_Frame(-2);
    EXPECT_EQ(Bytes(event), Record(0, 0, 0xFFFFFFFE, {}));
    EXPECT_EQ(event.Frame(), -2);

    event.Put_U8(EventClass::RESPONSE_TIME, 9);
    EXPECT_EQ(event.Bytes()[13], 9);

    EventClass mission(0, Tank, MISSION_NONE, Tank, Tank, Tank);
    EXPECT_EQ(mission.Mission(), MISSION_NONE);
    EXPECT_FALSE(mission.Is_Planned());
    mission.Set_Planned(true);
    EXPECT_EQ(mission.Bytes()[7 + 22], 1);
    EXPECT_EQ(mission.Whom().Value, Tank.Value);
    EXPECT_EQ(mission.Target(EventClass::Mega::DEST).Kind, TargetClass::KIND_OBJECT);

    event.Set_Executed(true);
    EXPECT_EQ(event.Bytes()[1], 1);
    EXPECT_TRUE(event.Is_Executed());
    event.Set_Executed(false);
    EXPECT_EQ(event.Bytes()[1], 0);
}

// An issuer that names no house gives an empty record of house 0xFF on the
// current frame, with no payload, whatever was asked.
TEST(EventRecord, InvalidHouseGivesEmptyRecord)
{
    FrameScope frame(77);
    const auto empty = Record(0, 0xFF, 77, {});
    EXPECT_EQ(Bytes(EventClass(-1, EventType::SELL, Tank)), empty);
    EXPECT_EQ(Bytes(EventClass(-1, Tank, MISSION_MOVE, Tank, Spot, Tank)), empty);
    EXPECT_EQ(Bytes(EventClass(-3, 0x55u)), empty);
    EXPECT_EQ(Bytes(EventClass(128, EventType::PLACE, RTTI_UNIT, 2, Cell(1, 1))), empty);
}

TEST(EventRecord, TablesByTypeNumber)
{
    EXPECT_STREQ(Event_Name(EventType::EMPTY), "EMPTY");
    EXPECT_STREQ(Event_Name(EventType::RESPONSE_TIME), "RESPONSE_TIME");
    EXPECT_STREQ(Event_Name(EventType::ALLCHEER), "ALLCHEER");
    EXPECT_STREQ(Event_Name(EventType(200)), "?");
    EXPECT_EQ(Event_Length_Table[int(EventType::MEGAMISSION)], 23);
    EXPECT_EQ(Event_Length_Table[int(EventType::FRAMESYNC)], 0);
    EXPECT_EQ(Event_Length_Table[int(EventType::RESPONSE_TIME)], 1);
    EXPECT_EQ(Event_Length_Table[int(EventType::MEGAFRAMEINFO)], 104);
    EXPECT_EQ(Event_Length_Table[int(EventType::ALLCHEER)], 4);
    // No form is longer than the payload.
    for (uint8_t length : Event_Length_Table) {
        EXPECT_LE(length, EventClass::PAYLOAD);
    }
}

// ADDPLAYER carries a handle, not an address: the table hands out small
// numbers that are never reused, and a record read from outside names no
// block of this process.
TEST(EventRecord, AttachedDataIsByHandle)
{
    AttachedDataTable table;
    const uint32_t first = table.Add({1, 2, 3});
    const uint32_t second = table.Add({4});
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    ASSERT_NE(table.Find(first), nullptr);
    EXPECT_EQ(*table.Find(first), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(table.Free(first));
    EXPECT_FALSE(table.Free(first));
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_NE(table.Add({5}), first);
    EXPECT_EQ(table.Find(0), nullptr);

    const EventClass sent(1, EventType::ADDPLAYER, second, 1u);
    const EventClass read = EventClass::From_Bytes(sent.Bytes());
    EXPECT_EQ(read.U32(EventClass::Attached::HANDLE), 0u);
    EXPECT_EQ(read.U32(EventClass::Attached::LENGTH), 1u);
    // Any other record comes in byte for byte.
    const EventClass sell(1, EventType::SELL, Tank);
    EXPECT_EQ(EventClass::From_Bytes(sell.Bytes()), sell);
}
