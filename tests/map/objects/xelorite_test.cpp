/*
 * Runs a resource type through INI reading, hand-built binary records, checksums, detaching and
 * the rules' own load and emptying, and compares the fields each leaves behind. List reads append
 * to the shared Xelorites registry, while most other tests build a local object and read one
 * section into it. Image runs and debris are pointers to other types, so overlay types must be
 * registered before an Image entry is read. Pointers in a loaded record are only keys until
 * SwizzleManager resolves them, so each object has to be announced before Resolve is called.
 */
#include "map/objects/xelorite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "foundation/byte_order.h"
#include "objects/core/core_objects.h"
#include "rules/anim_type.h"
#include "rules/overlay_type.h"
#include "rules/rules_steps.h"
#include "rules/type_fixture.h"
#include "rules/type_registry.h"

namespace {

class XeloriteTest : public RulesTypeTest {
protected:
    // Overlay types 0..count-1, nameless.
    static void Make_Overlays(int32_t count)
    {
        // A new overlay type enters the registry by being constructed, which is what ends the
        // loop. The count is a total, so types already registered count towards it.
        while (OverlayTypeRegistry.Count() < count) {
            new OverlayTypeClass();
        }
    }

    static void Read_List(const std::string& text)
    {
        GameINIClass ini;
        Load_Text(ini, text);
        EXPECT_TRUE(XeloriteClass::Read_Types(ini));
    }

    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Xelorites.Count(); ++i) {
            // HeapID must equal the position in the list, so a reread that made a second object or
            // left a gap shows up here as well as in the names.
            EXPECT_EQ(Xelorites[i]->HeapID, i);
            names.push_back(Xelorites[i]->IniName);
        }
        return names;
    }
};

// Keys are list positions: one already made is read again under its own
// name, any other (a negative one too) appends a type named by the value.
TEST_F(XeloriteTest, ListKeysRereadOrAppend)
{
    Read_List("[Xelorites]\n0=Ore\n1=Gems\n[Ore]\nValue=25\n[Gems]\nValue=50\n");
    ASSERT_EQ(Names(), (std::vector<std::string>{"Ore", "Gems"}));

    // Key 0 exists, so "Renamed" is ignored and [Ore] is read again, giving 30 and not 99. Keys 7
    // and -1 match no position and append at 2 and 3, in the order they are written. The empty
    // entry adds no fifth type. Gems is not mentioned and keeps its 50.
    Read_List("[Xelorites]\n0=Renamed\n7=Third\n-1=Fourth\n2=\n[Ore]\nValue=30\n[Renamed]\nValue=99\n"
              "[Third]\nValue=7\n[Fourth]\nValue=8\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ore", "Gems", "Third", "Fourth"}));
    EXPECT_EQ(Xelorites[0]->Value, 30);
    EXPECT_EQ(Xelorites[1]->Value, 50);
    EXPECT_EQ(Xelorites[2]->Value, 7);
    EXPECT_EQ(Xelorites[3]->Value, 8);
}

TEST_F(XeloriteTest, SectionKeysKeepWhatTheyDoNotName)
{
    XeloriteClass ore("Ore");
    // A missing section makes the read return false and leaves the defaults, which is why 0.1 can
    // be compared exactly below.
    EXPECT_FALSE(Read(ore, "[Other]\nValue=5\n"));
    EXPECT_EQ(ore.Value, 0);
    EXPECT_EQ(ore.SpreadPercentage, 0.1);

    // A percentage may be written as "5%" or as a plain fraction such as 0.25. In the debris list
    // the blank entry and "none" are skipped, so four entries give two types.
    ASSERT_TRUE(Read(ore, "[Ore]\nName=Ore field\nSpread=40\nSpreadPercentage=5%\nGrowth=90\nGrowthPercentage=0.25\n"
                          "Value=25\nPower=3\nDebris=ROCK1,,ROCK2,none\n"));
    EXPECT_STREQ(ore.Name, "Ore field");
    EXPECT_EQ(ore.Spread, 40);
    EXPECT_NEAR(ore.SpreadPercentage, 0.05, 1e-6);
    EXPECT_EQ(ore.Growth, 90);
    EXPECT_NEAR(ore.GrowthPercentage, 0.25, 1e-6);
    EXPECT_EQ(ore.Power, 3);
    ASSERT_EQ(ore.Debris.Count(), 2);
    EXPECT_STREQ(ore.Debris[0]->IniName, "ROCK1");
    EXPECT_STREQ(ore.Debris[1]->IniName, "ROCK2");

    // An empty entry keeps the list, the numbers their values.
    ASSERT_TRUE(Read(ore, "[Ore]\nDebris=\n"));
    EXPECT_EQ(ore.Debris.Count(), 2);
    EXPECT_EQ(ore.Value, 25);
    EXPECT_EQ(ore.Spread, 40);
}

// "Image" picks the run; 2 leaves the slope count as it was. A run the
// overlay list lacks is ignored and logged.
TEST_F(XeloriteTest, ImageTable)
{
    // The last run starts at 147 and needs 12 images and 8 slope images, so its final index is 166
    // and 167 types are just enough.
    Make_Overlays(167);
    struct Row {
        int32_t Image;
        int32_t Slopes;  // before the reading
        int32_t First;   // -1: no run
        int32_t NumSlopes;
    };
    const Row rows[] = {
        {0, 3, 102, 8}, {1, 0, 102, 8}, {2, 3, 27, 3}, {2, 0, 27, 0},
        {3, 0, 127, 8}, {4, 0, 147, 8}, {5, 3, -1, 3}, {-1, 3, -1, 3},
    };
    for (const Row& row : rows) {
        XeloriteClass ore("Ore");
        // Set before the read so that a count left alone (3 stays 3 for Image 2) can be told from
        // one that was written (3 becomes 8 for Image 0).
        ore.NumSlopes = row.Slopes;
        ASSERT_TRUE(Read(ore, "[Ore]\nImage=" + std::to_string(row.Image) + "\n"));
        SCOPED_TRACE(row.Image);
        if (row.First < 0) {
            EXPECT_EQ(ore.Image, nullptr);
            EXPECT_EQ(ore.NumFrames, 0);
            EXPECT_EQ(ore.NumImages, 0);
        } else {
            EXPECT_EQ(ore.Image, OverlayTypeRegistry[row.First]);
            EXPECT_EQ(ore.NumFrames, 12);
            EXPECT_EQ(ore.NumImages, 12);
        }
        EXPECT_EQ(ore.NumSlopes, row.NumSlopes);
    }
}

TEST_F(XeloriteTest, ImageRunMissingFromTheOverlayListIsIgnored)
{
    // Enough for the run at 27, one short of 102's slope images.
    Make_Overlays(121);
    XeloriteClass ore("Ore");
    // Must exist before the read, since the lines logged by it are examined below.
    MonoLines lines;
    ASSERT_TRUE(Read(ore, "[Ore]\nImage=1\n"));
    EXPECT_EQ(ore.Image, nullptr);
    EXPECT_EQ(ore.NumFrames, 0);
    EXPECT_EQ(ore.NumSlopes, 0);
    ASSERT_EQ(lines.Lines().size(), 1u);
    EXPECT_NE(lines.Lines()[0].find("Ore"), std::string::npos);

    // The refusal leaves the object usable: the run at 27 needs only indices 27 to 38 for its
    // images, and the same object takes it.
    ASSERT_TRUE(Read(ore, "[Ore]\nImage=2\n"));
    EXPECT_EQ(ore.Image, OverlayTypeRegistry[27]);
}

// The record laid out by hand: the type part, the fields, two debris keys.
Bytes Record(uint32_t debris_count, uint32_t image_key = 0x51)
{
    // The order and width of these appends are the record's layout. A field added to the type's
    // saved form must be added here at the same place, or everything after it is read shifted.
    Bytes out;
    Append_Type_Body(out, 0x40, "Ore", 0);
    Append_LE32(out, 3);  // HeapID
    Append_LE32(out, 40);
    Append_Double(out, 0.05);
    Append_LE32(out, 90);
    Append_Double(out, 0.25);
    Append_LE32(out, 25);
    Append_LE32(out, 2);
    Append_LE32(out, 6);
    // A key standing for the overlay pointer; the test decides which object it becomes by
    // announcing one under the same number.
    Append_LE32(out, image_key);
    Append_LE32(out, 12);
    Append_LE32(out, 12);
    Append_LE32(out, 8);
    Append_LE32(out, 17);  // SpreadCount
    // Three words make up a timer: the first comes back as Started and the last as Duration.
    for (uint32_t word : {100u, 0u, 30u}) {
        Append_LE32(out, word);
    }
    Append_LE32(out, 18);  // GrowthCount
    // All bits set reads back as a Started of -1.
    for (uint32_t word : {0xFFFFFFFFu, 0u, 45u}) {
        Append_LE32(out, word);
    }
    // The list comes last, its count ahead of its keys, which run upward from 0x61. With a count
    // of 0 the record therefore ends in the count itself.
    Append_List(out, debris_count, 0x61);
    return out;
}

TEST_F(XeloriteTest, LoadsAHandBuiltRecordWithTypedFixUps)
{
    OverlayTypeClass overlay("XEL01");
    AnimTypeClass rock1("ROCK1");
    AnimTypeClass rock2("ROCK2");
    XeloriteClass ore;
    ASSERT_EQ(Load_Bytes(ore, Record(2)), S_OK);
    SwizzleManager.Here_I_Am(0x51, static_cast<AbstractClass*>(&overlay));
    SwizzleManager.Here_I_Am(0x61, static_cast<AbstractClass*>(&rock1));
    // An overlay type where an animation type belongs stays out.
    SwizzleManager.Here_I_Am(0x62, static_cast<AbstractClass*>(&overlay));
    const SwizzleFaults faults = SwizzleManager.Resolve();
    EXPECT_EQ(faults.WrongClass, 1);

    EXPECT_STREQ(ore.IniName, "Ore");
    EXPECT_EQ(ore.HeapID, 3);
    EXPECT_EQ(ore.Spread, 40);
    // Compared exactly, unlike the values parsed from text, because the double's bytes are stored
    // in the record.
    EXPECT_EQ(ore.SpreadPercentage, 0.05);
    EXPECT_EQ(ore.Growth, 90);
    EXPECT_EQ(ore.GrowthPercentage, 0.25);
    EXPECT_EQ(ore.Value, 25);
    EXPECT_EQ(ore.Power, 2);
    EXPECT_EQ(ore.Color, 6);
    EXPECT_EQ(ore.Image, &overlay);
    EXPECT_EQ(ore.NumFrames, 12);
    EXPECT_EQ(ore.NumImages, 12);
    EXPECT_EQ(ore.NumSlopes, 8);
    EXPECT_EQ(ore.SpreadCount, 17);
    EXPECT_EQ(ore.SpreadTimer.Started, 100);
    EXPECT_EQ(ore.SpreadTimer.Duration, 30);
    EXPECT_EQ(ore.GrowthCount, 18);
    EXPECT_EQ(ore.GrowthTimer.Started, -1);
    EXPECT_EQ(ore.GrowthTimer.Duration, 45);
    ASSERT_EQ(ore.Debris.Count(), 2);
    EXPECT_EQ(ore.Debris[0], &rock1);
    // The rejected entry keeps its slot as null, so the count stays 2 and later entries would not
    // move.
    EXPECT_EQ(ore.Debris[1], nullptr);
    EXPECT_EQ(ore.SpreadHeap, nullptr);
    EXPECT_EQ(ore.GrowthMarks, nullptr);

    // What the record says is what the type writes again.
    ore.Debris[1] = &rock2;
    const int32_t crc = CRC_Of(ore);
    const Bytes saved = Saved(ore);
    XeloriteClass again;
    ASSERT_EQ(Load_Bytes(again, saved), S_OK);
    // The objects are still the ones that were saved, so each is announced as its own replacement.
    Announce(&overlay, &overlay);
    Announce(&rock1, &rock1);
    Announce(&rock2, &rock2);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(again.Debris[1], &rock2);
    EXPECT_EQ(again.Image, &overlay);
    EXPECT_EQ(CRC_Of(again), crc);
    EXPECT_EQ(Saved(again), saved);
}

// A debris count past what one entry can name, or a record cut short,
// fails the load.
TEST_F(XeloriteTest, LoadRefusesDamagedRecords)
{
    Expect_Refused<XeloriteClass>([](uint32_t n) { return Record(n); }, XeloriteClass::MAX_DEBRIS + 1);
    // A count no stream could hold is refused before anything is made.
    Bytes huge = Record(0);
    // Cuts off the zero count that ends the record and puts the huge one in its place.
    huge.resize(huge.size() - 4);
    Append_LE32(huge, 0x7FFFFFFF);
    XeloriteClass refused;
    EXPECT_TRUE(FAILED(Load_Bytes(refused, huge)));
}

TEST_F(XeloriteTest, ChecksumSequenceAndGoldenValue)
{
    XeloriteClass ore("Ore");
    ASSERT_TRUE(Read(ore, "[Ore]\nName=Field\nSpread=4\nGrowth=5\nValue=25\nPower=6\nSpreadPercentage=0.7\n"));
    ore.Color = 7;
    ore.NumFrames = 8;
    ore.NumImages = 9;
    ore.NumSlopes = 10;
    CRCAccumulator expected;
    expected.Add_Long(ore.ID);
    expected.Add_Bool(ore.Dirty);
    expected.Add_String("Ore");
    expected.Add_String("Field");
    expected.Add_String("");
    // In order: Spread, Growth, Value, Power, Color, NumFrames, NumImages. The values differ from
    // one another so that a swapped pair changes the sum. NumSlopes and SpreadPercentage are set
    // above but are not part of it.
    for (int32_t value : {4, 5, 25, 6, 7, 8, 9}) {
        expected.Add_Long(value);
    }
    EXPECT_EQ(CRC_Of(ore), expected.Value());

    XeloriteClass golden("GOLD");
    // Pins the sum of a type with default fields, so a changed default in a summed field shows up
    // too. The cast is needed because the number is above the int32_t maximum and the signed
    // checksum is negative.
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(golden)), 2625124734u);
}

TEST_F(XeloriteTest, DetachDropsEveryOccurrence)
{
    XeloriteClass ore("Ore");
    OverlayTypeClass overlay("XEL01");
    AnimTypeClass rock("ROCK");
    AnimTypeClass stays("STAYS");
    ore.Image = &overlay;
    // Two of the dropped entries stand side by side: a forward walk that removes one and then
    // steps on would miss the other.
    for (AnimTypeClass* entry : {&rock, &stays, &rock, &rock}) {
        ore.Debris.Add(entry);
    }
    ore.Detach(&rock, true);
    ASSERT_EQ(ore.Debris.Count(), 1);
    EXPECT_EQ(ore.Debris[0], &stays);
    EXPECT_EQ(ore.Image, &overlay);
    ore.Detach(&overlay, true);
    EXPECT_EQ(ore.Image, nullptr);
}

// The rules' step reads the list; the rules' emptying takes the types.
TEST_F(XeloriteTest, RulesStepAndEmptying)
{
    Process("[Xelorites]\n0=Ore\n[Ore]\nValue=25\n");
    ASSERT_EQ(Xelorites.Count(), 1);
    EXPECT_EQ(Xelorites[0]->Value, 25);
    // Empties the registry through the rules' own path, so the pointer read above must not be used
    // after this.
    Empty_Rules_Registries();
    EXPECT_EQ(Xelorites.Count(), 0);
}

}  // namespace
