#include "rules/side.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/globals.h"
#include "rules/type_fixture.h"

namespace {

using SideTest = RulesTypeTest;

std::vector<int32_t> Entries(const SideClass& side)
{
    return std::vector<int32_t>(side.HouseTypes.Items, side.HouseTypes.Items + side.HouseTypes.Count());
}

// A side record laid out by hand: the type record, then the country count
// and the countries.
Bytes Record(const std::vector<uint32_t>& countries, uint32_t count)
{
    Bytes bytes;
    Append_Type_Body(bytes, 0x21, "Nod", 5);
    Append_LE32(bytes, count);
    for (const uint32_t country : countries) {
        Append_LE32(bytes, country);
    }
    return bytes;
}

TEST_F(SideTest, LoadsAHandMadeRecordAndRefusesBadCounts)
{
    SideClass side;
    ASSERT_EQ(Load_Bytes(side, Record({4, 0xFFFFFFFFu, 7}, 3)), S_OK);
    EXPECT_STREQ(side.IniName, "Nod");
    EXPECT_STREQ(side.Name, "Nod");
    EXPECT_EQ(side.ID, 5);
    EXPECT_EQ(Entries(side), (std::vector<int32_t>{4, -1, 7}));

    // Cut short, or a count past the bound: the load fails and the list
    // stays.
    EXPECT_TRUE(FAILED(Load_Bytes(side, Record({1, 2}, 3))));
    EXPECT_TRUE(FAILED(Load_Bytes(side, Record({}, SideClass::MAX_COUNTRIES + 1))));
    EXPECT_TRUE(FAILED(Load_Bytes(side, Record({}, 0xFFFFFFFFu))));
    EXPECT_EQ(Entries(side), (std::vector<int32_t>{4, -1, 7}));
}

// Save then load gives the same countries in the same order, in storage of
// the loaded side's own, and the same checksum.
TEST_F(SideTest, SaveLoadRoundTrip)
{
    SideClass side("GDI");
    for (const int32_t country : {3, 0, 3, 9}) {
        side.HouseTypes.Add(country);
    }
    SideClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, Saved(side)), S_OK);
    EXPECT_STREQ(loaded.IniName, "GDI");
    EXPECT_EQ(Entries(loaded), Entries(side));
    EXPECT_NE(loaded.HouseTypes.Items, side.HouseTypes.Items);
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(side));
    EXPECT_EQ(SideHeap.Count(), 2);
}

// The checksum counts the countries but does not read them.
TEST_F(SideTest, ChecksumSequenceAndGoldenValue)
{
    SideClass first("GDI");
    first.HouseTypes.Add(0);
    first.HouseTypes.Add(3);
    CRCAccumulator expected;
    expected.Add_Long(0);  // ID without a scenario
    expected.Add_Bool(false);
    expected.Add_String("GDI");
    expected.Add_String("GDI");
    expected.Add_String("");
    expected.Add_Long(2);
    EXPECT_EQ(CRC_Of(first), expected.Value());
    // The zlib CRC-32 of those 15 bytes and one zero of padding.
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(first)), 925091813u);

    SideClass second("GDI");
    second.HouseTypes.Add(5);
    second.HouseTypes.Add(7);
    EXPECT_EQ(CRC_Of(second), CRC_Of(first));
    second.HouseTypes.Add(7);
    EXPECT_NE(CRC_Of(second), CRC_Of(first));
}

}  // namespace
