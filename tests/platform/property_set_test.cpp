/*
 * Checks the property set format against a stream laid out by hand, then carries it through a
 * compound file. HiAndFive is the reference: decoding, encoding and the damaged variants all start
 * from it. With_Word makes a variant by changing one 32-bit word, so a refusal can be traced to a
 * single field. The last tests store sets in the summary stream of a storage and read them back
 * after reopening the file.
 */
#include "platform/com/storage/property_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/temp_folder.h"
#include "platform/com/com_ptr.h"
#include "platform/com/storage/compound_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The set { 2 = "Hi", 100 = 5 }, byte by byte.
const Bytes HiAndFive = {
    0xFE, 0xFF, 0x00, 0x00,                          // byte order, version 0
    0x06, 0x00, 0x02, 0x00,                          // system id
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // class id
    0x01, 0x00, 0x00, 0x00,                          // one set
    0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,  // the summary's format id
    0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9,  //
    0x30, 0x00, 0x00, 0x00,                          // its section at 48
    0x40, 0x00, 0x00, 0x00,                          // section: 64 bytes
    0x03, 0x00, 0x00, 0x00,                          //   3 values
    0x01, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00,  //   id 1 at 32
    0x02, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00,  //   id 2 at 40
    0x64, 0x00, 0x00, 0x00, 0x38, 0x00, 0x00, 0x00,  //   id 100 at 56
    0x02, 0x00, 0x00, 0x00, 0xB0, 0x04, 0x00, 0x00,  // VT_I2 1200
    0x1F, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,  // VT_LPWSTR of 3 units:
    0x48, 0x00, 0x69, 0x00, 0x00, 0x00, 0x00, 0x00,  //   "Hi", zero, padding
    0x03, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,  // VT_I4 5
};
// The 28-byte header and one 20-byte set entry come first. Offsets inside the section count from
// here, so value 2 at 40 lies at byte 88 of the stream.
constexpr size_t SECTION = 48;

// Writes the value low byte first, as the format stores it. The bytes are taken by value, so
// HiAndFive itself stays whole for the other cases.
Bytes With_Word(Bytes bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return bytes;
}

TEST(PropertySetTest, TheHandBuiltSetReadsAndWritesItselfByteForByte)
{
    PropertySetClass set;
    ASSERT_TRUE(set.Decode(HiAndFive));
    ASSERT_EQ(set.Values.size(), 3u);
    EXPECT_EQ(set.Find(1)->Type, VT_I2);
    EXPECT_EQ(set.Find(1)->Integer, 1200);
    EXPECT_EQ(set.Find(2)->Type, VT_LPWSTR);
    EXPECT_EQ(set.Find(2)->Text, u"Hi");
    EXPECT_EQ(set.Find(100)->Integer, 5);
    EXPECT_EQ(set.Find(3), nullptr);
    // Byte equality also fixes the order of the values, their offsets and the zero padding after
    // the text.
    EXPECT_EQ(set.Encode(), HiAndFive);

    // A value put again keeps its place; the code page is the set's own.
    PropertySetClass made;
    // The 437 put as value 1 must not reach the stream: the encoder writes 1200 there, since its
    // texts are 16-bit units, and puts it first. Value 2 changes from integer to text but stays
    // ahead of 100, which was put before that change.
    made.Put_Integer(2, 7);
    made.Put_Integer(1, 437);
    made.Put_Integer(100, 5);
    made.Put_Text(2, u"Hi");
    EXPECT_EQ(made.Encode(), HiAndFive);
}

TEST(PropertySetTest, AnyOtherTypeKeepsOnlyItsTypeAndTextsEndAtTheirZero)
{
    // "Hi" as a narrow text (VT_LPSTR, 3 bytes), and a wide text whose
    // count runs past its zero.
    Bytes bytes = HiAndFive;
    // The low byte of value 2's type word. The set still decodes, with the type remembered and the
    // text left empty.
    bytes[SECTION + 40] = VT_LPSTR;
    PropertySetClass set;
    ASSERT_TRUE(set.Decode(bytes));
    EXPECT_EQ(set.Find(2)->Type, VT_LPSTR);
    EXPECT_EQ(set.Find(2)->Text, u"");

    // A count of 4 takes in the padding as well: H, i, zero, zero. The text must stop at the first
    // zero rather than hold two units more.
    bytes = With_Word(HiAndFive, SECTION + 44, 4);
    ASSERT_TRUE(set.Decode(bytes));
    EXPECT_EQ(set.Find(2)->Text, u"Hi");

    // A format id the set does not hold is no such set.
    PropertySetClass other(Make_GUID("D5CDD502-2E9C-101B-9397-08002B2CF9AE"));
    EXPECT_FALSE(other.Decode(HiAndFive));
}

// A refused Decode must change nothing, so callers can go on using the set they had. The bounds
// have to hold without wrapping, which is what the huge values try.
TEST(PropertySetTest, ADamagedStreamIsRefusedAndTheSetKept)
{
    struct Case {
        const char* What;
        Bytes Data;
    };
    Bytes other_order = HiAndFive;
    other_order[0] = 0xFF;
    Bytes later_version = HiAndFive;
    later_version[2] = 2;
    // The stream is 112 bytes and its section 64. Five set entries need 28 + 5 * 20 = 128 bytes. A
    // section at 110 leaves 2 bytes, less than its 8-byte header. Eight value entries need 8 + 8 *
    // 8 = 72. An offset of 62 leaves 2 bytes for a 4-byte type. Eleven text units end at 48 + 22 =
    // 70, and 0x80000001 units doubled wrap to 2 in 32 bits. A section of 60 ends just before the
    // integer of value 100.
    std::vector<Case> cases = {
        {"byte order", other_order},
        {"version", later_version},
        {"set count past the entries", With_Word(HiAndFive, 24, 5)},
        {"huge set count", With_Word(HiAndFive, 24, 0xFFFFFFFF)},
        {"section past the end", With_Word(HiAndFive, 44, 110)},
        {"section size past the end", With_Word(HiAndFive, SECTION, 65)},
        {"section size below its header", With_Word(HiAndFive, SECTION, 7)},
        {"value count past the section", With_Word(HiAndFive, SECTION + 4, 8)},
        {"value offset past the section", With_Word(HiAndFive, SECTION + 20, 62)},
        {"huge value offset", With_Word(HiAndFive, SECTION + 20, 0xFFFFFFF0)},
        {"text count past the section", With_Word(HiAndFive, SECTION + 44, 11)},
        {"huge text count", With_Word(HiAndFive, SECTION + 44, 0x80000001)},
        {"integer cut by the section", With_Word(HiAndFive, SECTION, 60)},
        {"too long", Bytes(PropertySetClass::MAX_STREAM_SIZE + 1)},
    };
    // Every stream cut short of its section's end.
    for (size_t size = 0; size < HiAndFive.size(); ++size) {
        // Lengths 0 to 111, so the cut falls in the header, the entries and each value in turn;
        // even one missing byte is refused.
        cases.push_back({"cut", Bytes(HiAndFive.begin(), HiAndFive.begin() + size)});
    }
    for (const Case& c : cases) {
        PropertySetClass set;
        // Value 9 does not occur in the streams, so a Decode that stored part of its input, or
        // emptied the set first, shows up below.
        set.Put_Integer(9, 1);
        EXPECT_FALSE(set.Decode(c.Data)) << c.What << " " << c.Data.size();
        ASSERT_EQ(set.Values.size(), 1u) << c.What;
        EXPECT_EQ(set.Find(9)->Integer, 1) << c.What;
    }
}

TEST(PropertySetTest, TheSetTravelsAsTheRootsSummaryStream)
{
    TempFolder folder;
    const std::string path = folder / "set.sav";
    // Widens one char to one unit, which is right for ASCII paths.
    const std::u16string name(path.begin(), path.end());
    PropertySetClass written;
    written.Put_Text(2, u"Hi");
    written.Put_Integer(100, 5);
    written.Put_Time(12, FILETIME{0x11223344, 0x55667788});
    {
        // The block ends the first storage's life before the file is opened again, as both opens
        // ask for exclusive use. The commit comes before that, so the stream is in the file.
        ComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfile(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                   storage.Put()),
                  S_OK);
        ASSERT_EQ(written.Write(storage.Get()), S_OK);
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    ComPtr<IStorage> storage;
    ASSERT_EQ(StgOpenStorage(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                             storage.Put()),
              S_OK);
    PropertySetClass read;
    ASSERT_EQ(read.Read(storage.Get()), S_OK);
    // Comparing the encodings covers ids, types, values and order at once.
    EXPECT_EQ(read.Encode(), written.Encode());
    EXPECT_EQ(read.Find(12)->Time.dwHighDateTime, 0x55667788u);
    // An opened file takes no new stream.
    EXPECT_EQ(written.Write(storage.Get()), STG_E_ACCESSDENIED);
    EXPECT_EQ(read.Read(nullptr), E_POINTER);
}

TEST(PropertySetTest, AFileWithoutTheStreamOrWithAnotherInItIsNoSet)
{
    TempFolder folder;
    // Creates a storage, puts the given bytes in its summary stream or leaves the stream out when
    // summary is null, then reopens the file and answers what Read returns.
    const auto open = [&folder](const std::string& file, const Bytes* summary) {
        const std::string path = folder / file;
        const std::u16string name(path.begin(), path.end());
        {
            ComPtr<IStorage> storage;
            EXPECT_EQ(StgCreateDocfile(name.c_str(), STGM_CREATE | STGM_READWRITE, 0, storage.Put()), S_OK);
            if (summary != nullptr) {
                ComPtr<IStream> stream;
                EXPECT_EQ(storage->CreateStream(SUMMARY_STREAM_NAME, STGM_CREATE | STGM_READWRITE, 0, 0,
                                                stream.Put()),
                          S_OK);
                // The bytes go in directly rather than through a set's Write, so that a stream no
                // set would produce can be stored.
                stream->Write(summary->data(), static_cast<uint32_t>(summary->size()), nullptr);
            }
            EXPECT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
        }
        ComPtr<IStorage> storage;
        EXPECT_EQ(StgOpenStorage(name.c_str(), nullptr, STGM_READ, nullptr, 0, storage.Put()), S_OK);
        PropertySetClass set;
        return set.Read(storage.Get());
    };
    const Bytes junk = {1, 2, 3};
    // A missing stream and one that does not decode give different errors, so a caller can tell a
    // plain file from a damaged one. The good set goes the same way and succeeds, which shows that
    // the other results come from the contents and not from the helper.
    EXPECT_EQ(open("none.sav", nullptr), STG_E_FILENOTFOUND);
    EXPECT_EQ(open("junk.sav", &junk), STG_E_INVALIDHEADER);
    EXPECT_EQ(open("good.sav", &HiAndFive), S_OK);
}

}  // namespace
