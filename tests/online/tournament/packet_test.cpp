/*
 * Checks that packets of tagged fields turn into bytes and back, and that malformed bytes are
 * turned down. Field and Message lay out the expected wire bytes by hand, so the tests do not lean
 * on the code they check; Flatten and Parses wrap Build_Buffer and Parse. A message is a 4-byte
 * header of total and id, then fields of tag, type, length, value and padding. The fields form a
 * list whose head is the last added or parsed, which is why building and parsing each reverse the
 * order.
 */
#include "online/tournament/packet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/field.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A refused build comes back as an empty vector, which cannot be mistaken for a message: even one
// without fields has its 4 header bytes.
Bytes Flatten(const PacketClass& packet)
{
    int32_t length = -1;
    const std::unique_ptr<uint8_t[]> buffer = packet.Build_Buffer(length);
    return buffer != nullptr ? Bytes(buffer.get(), buffer.get() + length) : Bytes{};
}

// Gives the vector's whole size as the bytes received. Cases that need another length call Parse
// themselves.
bool Parses(PacketClass& packet, const Bytes& bytes)
{
    return packet.Parse(bytes.data(), int32_t(bytes.size()));
}

// A field laid out by hand: tag, type and length big-endian, value, padding.
// The tag's first four bytes are taken: pad a shorter one with "\0".
Bytes Field(const char* tag, uint16_t type, const Bytes& value, size_t padding)
{
    // Four bytes are read whatever the string holds. A three-letter literal such as "S16" is
    // enough, since its terminator is the fourth byte, but "C" alone would be read past its end.
    Bytes bytes(tag, tag + 4);
    // The length counts the value without its padding: five bytes padded to eight are still
    // written as 0, 5.
    bytes.insert(bytes.end(), {uint8_t(type >> 8), uint8_t(type), uint8_t(value.size() >> 8), uint8_t(value.size())});
    bytes.insert(bytes.end(), value.begin(), value.end());
    // The caller picks the padding, normally what brings the value to a multiple of 4, as 5 + 3 =
    // 8.
    bytes.insert(bytes.end(), padding, 0);
    return bytes;
}

Bytes Message(uint16_t id, const std::vector<Bytes>& fields)
{
    // The total is not known until the fields are in, so its two bytes start as 0 and are filled
    // in at the end. It counts the header too: one field with 4 bytes of value and padding gives 4
    // + 8 + 4 = 16.
    Bytes bytes = {0, 0, uint8_t(id >> 8), uint8_t(id)};
    for (const Bytes& field : fields) {
        bytes.insert(bytes.end(), field.begin(), field.end());
    }
    bytes[0] = uint8_t(bytes.size() >> 8);
    bytes[1] = uint8_t(bytes.size());
    return bytes;
}

TEST(PacketTest, FlattensToTheWireLayout)
{
    PacketClass empty;
    empty.ID = 0x1234;
    EXPECT_EQ(Flatten(empty), (Bytes{0x00, 0x04, 0x12, 0x34}));

    PacketClass packet;
    packet.ID = 7;
    packet.Add_Field(new FieldClass("TEXT", "abc"));
    packet.Add_Field(new FieldClass("BYTE", uint8_t(0xFE)));
    packet.Add_Field(new FieldClass("INT", int32_t(-2)));
    packet.Add_Field(new FieldClass("WORD", uint16_t(0x0102)));
    // The temporary vector is gone after this statement, so the bytes expected below come out only
    // if the field keeps its own copy.
    packet.Add_Field(new FieldClass("BLOB", Bytes{9, 8, 7, 6, 5}.data(), 5));
    // The last added leaves first.
    const Bytes expected = Message(7, {
                                          Field("BLOB", 20, {9, 8, 7, 6, 5}, 3),
                                          Field("WORD", 4, {0x01, 0x02}, 2),
                                          Field("INT\0", 5, {0xFF, 0xFF, 0xFF, 0xFE}, 0),
                                          Field("BYTE", 2, {0xFE}, 3),
                                          Field("TEXT", 7, {'a', 'b', 'c', 0}, 0),
                                      });
    // 68 bytes in all: 4 of header, 16 for BLOB and 12 for each of the other four fields.
    EXPECT_EQ(Flatten(packet), expected);
    // The fields are left in host order: flattening again gives the same.
    EXPECT_EQ(Flatten(packet), expected);
    int32_t value = 0;
    EXPECT_TRUE(packet.Get_Field("INT", value));
    EXPECT_EQ(value, -2);
}

TEST(PacketTest, ParsesBackWithTheFirstFieldAtTheHead)
{
    const Bytes message = Message(0x0102, {
                                              Field("C\0\0\0", 1, {0x80}, 3),
                                              Field("S16", 3, {0xFF, 0xFE}, 2),
                                              Field("U32", 6, {0x01, 0x02, 0x03, 0x04}, 0),
                                              Field("NAME", 7, {'h', 'i', 0}, 1),
                                              Field("DATA", 20, {1, 2, 3, 4, 5, 6}, 2),
                                              Field("U32", 6, {0, 0, 0, 9}, 0),
                                          });
    PacketClass packet;
    ASSERT_TRUE(Parses(packet, message));
    // The header's total, here 4 + 5 × 12 + 16 = 80.
    EXPECT_EQ(packet.Size, message.size());
    EXPECT_EQ(packet.ID, 0x0102);
    // An assertion that ends the test, because the next line reads through Head.
    ASSERT_NE(packet.Head, nullptr);
    EXPECT_EQ(std::string(packet.Head->ID, 3), "U32");  // the last on the wire

    int8_t c = 0;
    int16_t s16 = 0;
    uint32_t u32 = 0;
    EXPECT_TRUE(packet.Get_Field("C", c));
    EXPECT_EQ(c, -128);
    EXPECT_TRUE(packet.Get_Field("S16", s16));
    EXPECT_EQ(s16, -2);
    // A tag twice: the occurrence nearer the end of the message.
    EXPECT_TRUE(packet.Get_Field("U32", u32));
    // The search starts at the head, which is the last field on the wire, so 9 is found before
    // 0x01020304.
    EXPECT_EQ(u32, 9u);
    // Tags match on four characters at most.
    EXPECT_NE(packet.Find_Field("NAMEX"), nullptr);
    // A shorter name is no prefix match: its terminator is compared with the E of NAME.
    EXPECT_EQ(packet.Find_Field("NAM"), nullptr);
    EXPECT_EQ(packet.Find_Field(nullptr), nullptr);

    // Added fields come out reversed and parse back to the first at the head.
    PacketClass built;
    built.Add_Field(new FieldClass("ONE", int8_t(1)));
    built.Add_Field(new FieldClass("TWO", int8_t(2)));
    built.Add_Field(new FieldClass("THRE", int8_t(3)));
    const Bytes wire = Flatten(built);
    EXPECT_EQ(wire, Message(0, {Field("THRE", 1, {3}, 3), Field("TWO\0", 1, {2}, 3), Field("ONE\0", 1, {1}, 3)}));
    PacketClass parsed;
    ASSERT_TRUE(Parses(parsed, wire));
    // Comparing as a C string works because the tag's fourth byte is 0; a four-letter tag such as
    // THRE fills all four bytes.
    EXPECT_STREQ(parsed.Head->ID, "ONE");
}

TEST(PacketTest, GettersKeepToTheCallersWidths)
{
    PacketClass packet;
    packet.Add_Field(new FieldClass("TEXT", "hello"));
    packet.Add_Field(new FieldClass("BLOB", Bytes{1, 2, 3, 4, 5, 6}.data(), 6));
    packet.Add_Field(new FieldClass("ONE", uint8_t(5)));
    packet.Add_Field(new FieldClass("RAW", "ab\0", 2));  // a text without its NUL

    // A block shorter than the field: what fits, and the full length.
    uint8_t block[8] = {};
    // The length goes in as the block's capacity and comes out as the field's size, so a result
    // above the capacity tells the caller that the copy was cut.
    int32_t length = 4;
    EXPECT_TRUE(packet.Get_Field("BLOB", block, length));
    EXPECT_EQ(length, 6);
    // The fifth byte is still 0, so nothing was written past the 4 allowed.
    EXPECT_EQ(Bytes(block, block + 5), (Bytes{1, 2, 3, 4, 0}));
    // A negative capacity is not an error either: the size is still reported.
    length = -3;
    EXPECT_TRUE(packet.Get_Field("BLOB", block, length));
    EXPECT_EQ(length, 6);

    // Numbers wider than the value are refused and the output kept.
    uint16_t word = 0xAAAA;
    uint32_t number = 0xAAAAAAAA;
    uint8_t byte = 0;
    EXPECT_FALSE(packet.Get_Field("ONE", word));
    EXPECT_FALSE(packet.Get_Field("ONE", number));
    EXPECT_EQ(word, 0xAAAA);
    EXPECT_EQ(number, 0xAAAAAAAAu);
    EXPECT_TRUE(packet.Get_Field("ONE", byte));
    EXPECT_EQ(byte, 5);
    EXPECT_FALSE(packet.Get_Field("NONE", byte));

    // The text getter keeps to the caller's size and always terminates.
    const struct {
        const char* Tag;
        int32_t Size;
        bool Result;
        std::string Text;
    } texts[] = {
        {"TEXT", 16, true, "hello"}, {"TEXT", 6, true, "hello"}, {"TEXT", 3, true, "he"},
        {"TEXT", 1, true, ""},       {"TEXT", 0, false, "#####"}, {"RAW", 16, true, "ab"},
    };
    for (const auto& t : texts) {
        char text[16];
        std::memset(text, '#', sizeof(text));
        // Ends the fill, so that the buffer can be read as a string even when the getter writes
        // nothing.
        text[15] = 0;
        EXPECT_EQ(packet.Get_Field(t.Tag, text, t.Size), t.Result) << t.Tag << " " << t.Size;
        // A refused call must leave the fill alone, so only the first five of its # signs are
        // compared. After a successful one the whole string must match: size 3 leaves room for
        // "he" and the terminator.
        EXPECT_EQ(std::string(text).substr(0, t.Result ? std::string::npos : t.Text.size()), t.Text)
            << t.Tag << " " << t.Size;
    }
}

TEST(PacketTest, HostileMessagesAreRefusedWhole)
{
    // 4 + 12 + 12 = 28 bytes. Totals this small fit the low byte, so the variants below patch byte
    // 1 alone.
    const Bytes good = Message(1, {Field("A\0\0\0", 2, {1}, 3), Field("B\0\0\0", 7, {'x', 0}, 2)});
    Bytes past_total = good;
    past_total[1] = uint8_t(good.size() + 1);
    Bytes short_total = good;
    short_total[1] = 3;
    Bytes field_past = good;
    field_past[1] = uint8_t(good.size() - 1);  // the last field's padding runs past the total
    // The total is patched to 20 and agrees with the bytes sent, so the only fault is the second
    // field: 4 bytes where its header needs 8.
    Bytes header_cut = Message(1, {Field("A\0\0\0", 2, {1}, 3)});
    header_cut.insert(header_cut.end(), {'B', 0, 0, 0});
    header_cut[1] = uint8_t(header_cut.size());

    const struct {
        const char* Name;
        Bytes Message;
        // 0 stands for the message's own size.
        int32_t Received;
    } cases[] = {
        {"fewer than 4 bytes", {0, 4, 0}, 3},
        {"a total below 4", short_total, int32_t(short_total.size())},
        {"a total past the bytes received", past_total, int32_t(past_total.size())},
        {"a total past the length given", good, int32_t(good.size()) - 1},
        {"a field past the total", field_past, int32_t(field_past.size())},
        {"a field header cut off", header_cut, int32_t(header_cut.size())},
        {"a value length past the total", {0, 16, 0, 1, 'L', 0, 0, 0, 0, 20, 0, 200, 1, 2, 3, 4}, 0},
        {"a 16-bit number of 1 byte", Message(1, {Field("N\0\0\0", 3, {1}, 3)}), 0},
        {"a 32-bit number of 2 bytes", Message(1, {Field("N\0\0\0", 6, {1, 2}, 2)}), 0},
        {"an 8-bit number of 4 bytes", Message(1, {Field("N\0\0\0", 1, {1, 2, 3, 4}, 0)}), 0},
    };
    for (const auto& c : cases) {
        const int32_t received = c.Received != 0 ? c.Received : int32_t(c.Message.size());
        PacketClass packet;
        // A field from before, so that a null Head shows that a failed parse also drops the old
        // contents.
        packet.Add_Field(new FieldClass("OLD", int8_t(1)));
        EXPECT_FALSE(packet.Parse(c.Message.data(), received)) << c.Name;
        EXPECT_EQ(packet.Head, nullptr) << c.Name;
        EXPECT_EQ(packet.Size, 0) << c.Name;
    }
    PacketClass packet;
    EXPECT_TRUE(Parses(packet, good));
    // Bytes after the total are not the message's.
    Bytes longer = good;
    longer.insert(longer.end(), {1, 2, 3});
    EXPECT_TRUE(Parses(packet, longer));
    // 28 and not 31; the packet is also reused here, and the second parse replaces the first.
    EXPECT_EQ(packet.Size, good.size());
    EXPECT_FALSE(packet.Parse(nullptr, 8));
}

TEST(PacketTest, MessagesOver65535BytesAreNotBuilt)
{
    PacketClass packet;
    // 4 + 65,516 + 12: the largest total, a multiple of 4.
    const Bytes block(65508, 1);
    packet.Add_Field(new FieldClass("BIG", block.data(), int32_t(block.size())));
    packet.Add_Field(new FieldClass("ONE", int8_t(1)));
    int32_t length = -1;
    EXPECT_NE(packet.Build_Buffer(length), nullptr);
    EXPECT_EQ(length, 65532);
    // Another 12 bytes would make 65,544, more than the 16-bit total can hold. The build then
    // gives no buffer and sets the length to 0.
    packet.Add_Field(new FieldClass("TWO", int8_t(2)));
    EXPECT_EQ(packet.Build_Buffer(length), nullptr);
    EXPECT_EQ(length, 0);
}

// Pins the list's wording, order and length, so a changed entry fails here until the expected text
// is changed with it.
TEST(PacketTest, UsersLeftForLaterOwners)
{
    std::vector<std::string> users;
    for (const PacketUserOwner& user : Missing_Packet_Users()) {
        users.push_back(user.User);
        EXPECT_STREQ(user.Owner, "Tournament state, campaign, conflicts, results report, net-utility events");
    }
    EXPECT_EQ(users, (std::vector<std::string>{"the received tournament state, read from tagged fields",
                                               "the game results report, built as tagged fields"}));
}

}  // namespace
