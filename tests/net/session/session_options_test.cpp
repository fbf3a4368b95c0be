/*
 * Checks how SessionOptions goes to and from a stream: a length word of four bytes, holding 236,
 * then a record of 236 bytes with fixed field offsets. The tests build the bytes by hand with
 * Empty_Block and Put32 and pass them through a MemoryStream, so a field that moves shows up as a
 * byte difference. Load is held to three rules: it leaves the map index at -1, it keeps the
 * credits when it refuses a block, and it brings values that are out of range back into range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/globals.h"
#include "net/session/session_data.h"
#include "platform/com/memory_stream.h"
#include "world/test_world.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the value in little-endian order, so 236 becomes EC 00 00 00 and -2 becomes FE FF FF FF.
// The cast to unsigned lets the shift bring in zero bits for negative values too. Four bytes must
// exist from the given position on, since operator[] does no bounds check.
void Put32(Bytes& bytes, size_t at, int32_t value)
{
    for (int32_t i = 0; i < 4; ++i) {
        bytes[at + i] = uint8_t(uint32_t(value) >> (8 * i));
    }
}

// The length word 236 and a record of 236 zero bytes.
Bytes Empty_Block()
{
    Bytes bytes(4 + 236, 0);
    Put32(bytes, 0, 236);
    return bytes;
}

bool Load(SessionOptions& options, const Bytes& bytes)
{
    MemoryStream* stream = MemoryStream::Create(bytes);
    const bool loaded = options.Load(stream);
    stream->Release();
    return loaded;
}

class SessionOptionsTest : public ::testing::Test {
protected:
    // The slot countries are checked against the countries of the rules.
    TestWorld World{"tiny"};
};

TEST_F(SessionOptionsTest, SavesTheRecordAtItsOffsetsAndLoadsItBackWithoutTheMapIndex)
{
    SessionOptions options;
    options.GameModeIndex = 0x01020304;
    options.ScenarioIndex = 7;
    options.Bases = false;
    options.Credits = 0x05060708;
    options.BridgeDestruction = true;
    options.Goodies = true;
    options.ShortGame = true;
    options.SuperWeaponsAllowed = true;
    options.BuildOffAlly = true;
    options.GameSpeed = 6;
    options.MultiEngineer = true;
    options.Ghosts = true;
    options.UnitCount = 0x0A0B0C0D;
    options.AIPlayers = 3;
    options.AIDifficulty = 2;
    for (int32_t i = 0; i < 8; ++i) {
        options.AISlotKind[i] = i % 4 - 1;
        options.AISlotCountry[i] = i % 2 == 0 ? -2 : 1;
        options.AISlotColor[i] = 7 - i;
    }
    options.Reserved_140[2] = true;
    options.MCVRepacks = true;
    for (int32_t i = 0; i < 43; ++i) {
        // 43 characters leave element 43 as the terminator. Character i is 0x4100 + i, so the low
        // byte i and the high byte 0x41 tell the byte order apart.
        options.ScenarioDescription[i] = char16_t(0x4100 + i);
    }

    Bytes expected = Empty_Block();
    const auto at = [&](size_t offset) -> uint8_t& { return expected[4 + offset]; };
    Put32(expected, 4 + 0, 0x01020304);
    Put32(expected, 4 + 4, 7);
    Put32(expected, 4 + 12, 0x05060708);
    // A flag that is set takes one byte holding 1. Offset 8, the flag Bases, is left out because
    // it is false here, and 142 is element 2 of Reserved_140.
    for (size_t offset : {16, 17, 18, 19, 20, 28, 29, 142, 144}) {
        at(offset) = 1;
    }
    Put32(expected, 4 + 24, 6);
    Put32(expected, 4 + 32, 0x0A0B0C0D);
    Put32(expected, 4 + 36, 3);
    Put32(expected, 4 + 40, 2);
    for (int32_t i = 0; i < 8; ++i) {
        Put32(expected, 4 + 44 + 4 * i, i % 4 - 1);
        Put32(expected, 4 + 76 + 4 * i, i % 2 == 0 ? -2 : 1);
        Put32(expected, 4 + 108 + 4 * i, 7 - i);
    }
    for (int32_t i = 0; i < 43; ++i) {
        at(146 + 2 * i) = uint8_t(i);
        at(146 + 2 * i + 1) = 0x41;
    }

    MemoryStream* stream = MemoryStream::Create();
    ASSERT_TRUE(options.Save(stream));
    EXPECT_EQ(stream->Bytes(), expected);
    stream->Release();

    SessionOptions loaded;
    ASSERT_TRUE(Load(loaded, expected));
    EXPECT_EQ(loaded.ScenarioIndex, -1);
    // The bytes held 7, yet Load gives -1, so the index is copied over by hand before the two
    // objects are compared as raw memory.
    loaded.ScenarioIndex = options.ScenarioIndex;
    EXPECT_EQ(std::memcmp(&loaded, &options, sizeof(options)), 0);
}

TEST_F(SessionOptionsTest, RefusesAnotherLengthAShortRecordAndFailingStreams)
{
    const auto with_length = [](int32_t length) {
        Bytes bytes = Empty_Block();
        Put32(bytes, 0, length);
        return bytes;
    };
    Bytes short_record = Empty_Block();
    short_record.pop_back();
    // Lengths one below and one above 236, zero, a record one byte short, and a block that ends
    // inside the length word.
    for (const Bytes& bytes : {with_length(235), with_length(237), with_length(0), short_record, Bytes{236, 0}}) {
        SessionOptions options;
        options.Credits = 99;
        EXPECT_FALSE(Load(options, bytes)) << bytes.size();
        // The record stays as it was but for the map index.
        EXPECT_EQ(options.Credits, 99);
        EXPECT_EQ(options.ScenarioIndex, -1);
    }
    SessionOptions options;
    EXPECT_FALSE(options.Load(nullptr));
    EXPECT_EQ(options.ScenarioIndex, -1);
    EXPECT_FALSE(options.Save(nullptr));

    MemoryStream* stream = MemoryStream::Create();
    stream->Fail_Writes_At(100, E_FAIL);
    EXPECT_FALSE(options.Save(stream));
    stream->Release();
}

// A record from a file holds any bytes: what reads it gets sound values.
TEST_F(SessionOptionsTest, LoadMakesEveryFieldSound)
{
    const int32_t countries = HouseTypeRegistry.Count();
    ASSERT_GT(countries, 2);
    Bytes bytes = Empty_Block();
    const auto at = [&](size_t offset) -> uint8_t& { return bytes[4 + offset]; };
    // Each flag byte gets its own offset as its value, for instance 17 at offset 17: nonzero but
    // not 1, so Load has to turn it into a proper bool.
    for (size_t offset : {8, 16, 17, 18, 19, 20, 28, 29, 140, 141, 142, 143, 144}) {
        at(offset) = uint8_t(offset);
    }
    Put32(bytes, 4 + 24, 9);
    Put32(bytes, 4 + 40, -5);
    // Kinds are clamped to -1..2, so 3 gives 2 and -4 gives -1. Countries outside -2..countries -
    // 1 and colors outside -2..7 are replaced by -1 instead, so color 8 gives -1 and not 7.
    const struct {
        int32_t Kind, Country, Color;
        int32_t WantKind, WantCountry, WantColor;
    } slots[8] = {
        {3, countries, 8, 2, -1, -1},
        {-4, -3, -3, -1, -1, -1},
        {2, countries - 1, 7, 2, countries - 1, 7},
        {-1, -2, -2, -1, -2, -2},
        {0, -1, -1, 0, -1, -1},
        {1, 0, 0, 1, 0, 0},
        {INT32_MIN, INT32_MAX, INT32_MIN, -1, -1, -1},
        {INT32_MAX, INT32_MIN, INT32_MAX, 2, -1, -1},
    };
    for (int32_t i = 0; i < 8; ++i) {
        Put32(bytes, 4 + 44 + 4 * i, slots[i].Kind);
        Put32(bytes, 4 + 76 + 4 * i, slots[i].Country);
        Put32(bytes, 4 + 108 + 4 * i, slots[i].Color);
    }
    // Fills all 44 characters, the 88 bytes from 146 to 233, so the text has no terminator; Load
    // has to put a zero in the last one.
    for (size_t i = 146; i < 234; ++i) {
        at(i) = 0x41;
    }

    SessionOptions options;
    ASSERT_TRUE(Load(options, bytes));
    for (const bool* flag : {&options.Bases, &options.BridgeDestruction, &options.Goodies, &options.ShortGame,
                             &options.SuperWeaponsAllowed, &options.BuildOffAlly, &options.MultiEngineer,
                             &options.Ghosts, &options.Reserved_140[0], &options.Reserved_140[3],
                             &options.MCVRepacks}) {
        // The raw byte is copied out because a test of the bool itself could hide a stored value
        // such as 17.
        uint8_t byte;
        std::memcpy(&byte, flag, 1);
        EXPECT_EQ(byte, 1);
    }
    EXPECT_EQ(options.GameSpeed, 6);
    EXPECT_EQ(options.AIDifficulty, 0);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(options.AISlotKind[i], slots[i].WantKind) << i;
        EXPECT_EQ(options.AISlotCountry[i], slots[i].WantCountry) << i;
        EXPECT_EQ(options.AISlotColor[i], slots[i].WantColor) << i;
    }
    EXPECT_EQ(options.ScenarioDescription[42], 0x4141);
    EXPECT_EQ(options.ScenarioDescription[43], 0);
}

}  // namespace
