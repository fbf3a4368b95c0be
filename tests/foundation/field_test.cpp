/*
 * Checks the byte image of a typed field: four ID bytes, a 16-bit type, a 16-bit length and then
 * the value. Values are held in host order; Host_To_Net turns header and value into network order
 * in place, and Net_To_Host turns them back. Text and raw blocks keep their byte order, with only
 * the header converted. Lengths are limited to 16 bits.
 */
#include "foundation/field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The field's 8 header bytes followed by its value block, as they stand.
std::vector<uint8_t> Image(const FieldClass& field, size_t value_bytes)
{
    std::vector<uint8_t> bytes(8 + value_bytes);
    // Copying from the object's address relies on ID, type and length being its first eight bytes.
    std::memcpy(bytes.data(), &field, 8);
    if (value_bytes > 0) {
        std::memcpy(bytes.data() + 8, field.Data, value_bytes);
    }
    return bytes;
}

TEST(FieldClass, NetworkImageOfEveryType)
{
    const uint8_t block[3] = {0x01, 0x02, 0x03};
    const struct {
        FieldClass* field;
        std::vector<uint8_t> wire;
    } cases[] = {
        {new FieldClass("SC", int8_t(-2)), {'S', 'C', 0, 0, 0, 1, 0, 1, 0xFE}},
        {new FieldClass("UC", uint8_t(0xAB)), {'U', 'C', 0, 0, 0, 2, 0, 1, 0xAB}},
        {new FieldClass("SHRT", int16_t(-2)), {'S', 'H', 'R', 'T', 0, 3, 0, 2, 0xFF, 0xFE}},
        {new FieldClass("USHT", uint16_t(0x1234)), {'U', 'S', 'H', 'T', 0, 4, 0, 2, 0x12, 0x34}},
        {new FieldClass("INT", int32_t(-2)), {'I', 'N', 'T', 0, 0, 5, 0, 4, 0xFF, 0xFF, 0xFF, 0xFE}},
        {new FieldClass("UINT", uint32_t(0x12345678)), {'U', 'I', 'N', 'T', 0, 6, 0, 4, 0x12, 0x34, 0x56, 0x78}},
        {new FieldClass("TEXT", "abc"), {'T', 'E', 'X', 'T', 0, 7, 0, 4, 'a', 'b', 'c', 0}},
        {new FieldClass("BLOCK", block, 3), {'B', 'L', 'O', 'C', 0, 20, 0, 3, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        FieldClass& field = *c.field;
        // The length is taken from the expected bytes because Size itself is byte-swapped between
        // the two conversions.
        const size_t value_bytes = c.wire.size() - 8;
        EXPECT_EQ(field.Size, value_bytes);
        EXPECT_EQ(field.Next, nullptr);
        // This is captured before converting, so the round trip is compared with the field's own
        // starting bytes.
        const std::vector<uint8_t> host = Image(field, value_bytes);

        field.Host_To_Net();
        EXPECT_EQ(Image(field, value_bytes), c.wire) << field.ID[0] << field.ID[1];
        field.Net_To_Host();
        EXPECT_EQ(Image(field, value_bytes), host) << field.ID[0] << field.ID[1];
        delete c.field;
    }
}

TEST(FieldClass, ValuesAreHeldInHostOrder)
{
    const FieldClass field("VAL", int32_t(0x01020304));
    int32_t value = 0;
    std::memcpy(&value, field.Data, 4);
    EXPECT_EQ(value, 0x01020304);

    const FieldClass empty_text("T", static_cast<const char*>(nullptr));
    // Null text is stored as an empty string, whose terminator still counts as one byte.
    EXPECT_EQ(empty_text.Size, 1);
    EXPECT_EQ(empty_text.Data[0], 0);

    const FieldClass zeros("Z", nullptr, 2);
    // A null block with a length is filled with zeros, while a negative length counts as 0.
    EXPECT_EQ(zeros.Size, 2);
    EXPECT_EQ(zeros.Data[0] | zeros.Data[1], 0);
    const FieldClass negative("N", "x", -5);
    EXPECT_EQ(negative.Size, 0);
}

TEST(FieldClass, OverlongValuesAreCutToTheSixteenBitLength)
{
    const std::vector<char> text(70000, 'x');
    std::vector<char> terminated(text);
    terminated.push_back(0);
    const FieldClass long_text("LONG", terminated.data());
    EXPECT_EQ(long_text.Size, 0xFFFF);
    // Of the 65535 bytes kept, the last is the terminator, so 65534 characters of the 70000
    // remain.
    EXPECT_EQ(long_text.Data[0xFFFE], 0);

    const FieldClass long_block("BLK", text.data(), 70000);
    EXPECT_EQ(long_block.Size, 0xFFFF);
}

TEST(FieldClass, ShortValueBlockIsNotConvertedPastItsEnd)
{
    // A received field may claim a 32-bit type with a 1-byte value.
    FieldClass field;
    field.DataType = 0x0500;  // type 5 in network order
    // The swapped 0x0100 reads as 1 on a little-endian host.
    field.Size = 0x0100;      // length 1 in network order
    field.Data = new uint8_t[1]{0x7F};
    field.Net_To_Host();
    EXPECT_EQ(field.DataType, FieldClass::TYPE_INT);
    EXPECT_EQ(field.Size, 1);
    // Swapping four bytes here would touch three beyond the block, so the header is converted and
    // the value stays as it is.
    EXPECT_EQ(field.Data[0], 0x7F);
}

}  // namespace
