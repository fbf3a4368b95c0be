/*
 * Checks that a house survives being written to a byte record and read back, and that its checksum
 * stays the same on both sides. The main fixture builds two houses that refer to each other, saves
 * them to memory streams and loads the records into fresh houses. Pointers travel as keys, so the
 * loaded houses are complete only after SwizzleManager has resolved them, which has to wait until
 * both records are in. Other tests pin the checksum sequence, the record layout and the refusal of
 * damaged data. The base plan is also tested by itself, against a record put together byte by
 * byte.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "ai/base.h"
#include "ai/house.h"
#include "ai/house_fixture.h"
#include "foundation/byte_order.h"
#include "foundation/crc.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Saved(HouseClass& house)
{
    StreamRef stream;
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value. Load_All is bound by the same rule.
    EXPECT_EQ(house.Save(stream, true), S_OK);
    return stream->Bytes();
}

int32_t CRC_Of(const HouseClass& house)
{
    // A fresh accumulator for each call, so two results can be compared directly.
    CRCAccumulator crc;
    house.Compute_CRC(crc);
    return crc.Value();
}

// A house with something in every part of its record.
void Populate(HouseClass& house, HouseClass& other)
{
    house.Credits = 1234;
    house.Power = 300;
    house.Drain = 120;
    house.IsHuman = true;
    house.CurBuildings = 4;
    house.RegionValues[5000] = 77;
    // Angers and Scouts hold an entry for the other house, so both houses must have been
    // constructed before this is called.
    house.Angers[0].Anger = 9;
    house.Scouts[0].IsScouted = true;
    house.BuildingsOwned.Increment(3);
    house.AircraftBuilt.Increment(1);
    house.KindStatistics.Increment(18);
    house.OreStorage.Increase_Amount(2.5f, 2);
    house.BaseCenter = Coordinate(1000, 2000, 30);
    house.AlertTimer.Start(400);
    house.Base.PercentBuilt = 60;
    house.Base.Nodes.Add(BaseNodeClass{3, Cell(10, 12), 0, 0});
    // A node without a building type or a set cell, to show that such an entry comes back
    // unchanged as well.
    house.Base.Nodes.Add(BaseNodeClass{-1, Cell(), 1, 5});
    house.Base.CandidateCells.Add(Cell(4, 4));
    Wide_Copy(house.WideUIName, u"Ann", HouseClass::WIDE_NAME_LENGTH + 1);
    house.Allies = 1u << other.ID;
}

class HouseSaveTest : public HouseTest {
protected:
    HouseSaveTest()
    {
        Alpha = Country("Alpha");
        Beta = Country("Beta");
        First = new HouseClass(Alpha);
        Second = new HouseClass(Beta);
        // Only the first house is filled; the second keeps its constructed state, so the round
        // trip covers a plain record too.
        Populate(*First, *Second);
    }

    // Fresh houses as the class factory makes them, loaded from the records
    // and fixed up; the countries are announced as the save would have them.
    std::vector<HouseClass*> Load_All(const std::vector<Bytes>& records)
    {
        std::vector<HouseClass*> loaded;
        for (const Bytes& record : records) {
            auto* house = new HouseClass(nullptr);
            StreamRef stream(record);
            EXPECT_EQ(house->Load(stream), S_OK);
            loaded.push_back(house);
        }
        // The countries aren't part of the house records, so their new addresses are announced by
        // hand under the keys the save wrote for them. Without this the Type pointers would stay
        // unresolved.
        SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(Alpha), static_cast<AbstractClass*>(Alpha));
        SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(Beta), static_cast<AbstractClass*>(Beta));
        // Done after the loop because the first house names the second, whose address is known
        // only once its own record is loaded. The result equals an empty SwizzleFaults when no key
        // was left open.
        EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
        return loaded;
    }

    HouseTypeClass* Alpha = nullptr;
    HouseTypeClass* Beta = nullptr;
    HouseClass* First = nullptr;
    HouseClass* Second = nullptr;
};

TEST_F(HouseTest, TheChecksumFoldsTimeLeftNotStartFrames)
{
    auto* house = new HouseClass(Country("Alpha"));
    house->AlertTimer.Start(100);
    house->BorrowedTime.Start(30);
    // After 20 frames the timers have 100 - 20 = 80 and 30 - 20 = 10 left. Starting them now with
    // 80 and 10 gives other start frames but the same time left, so the checksum must not move; 11
    // makes it differ.
    GameFrame += 20;
    const int32_t before = CRC_Of(*house);
    house->AlertTimer.Start(80);
    house->BorrowedTime.Start(10);
    EXPECT_EQ(CRC_Of(*house), before);
    house->BorrowedTime.Start(11);
    EXPECT_NE(CRC_Of(*house), before);
}

TEST_F(HouseTest, TheChecksumSequence)
{
    auto* house = new HouseClass(Country("Alpha"));
    // Values unlike the defaults mark their places in the sequence below, so that folding one of
    // them at another position changes the result.
    house->Difficulty = 2;
    house->CostBias = 0.75;
    house->IsDefeated = true;
    house->Credits = 500;
    house->NavalFactories = 3;
    house->Enemy = 4;
    house->AlertTimer.Start(9);
    house->Base.Nodes.Add(BaseNodeClass{6, Cell(-2, 300), 1, 1});

    CRCAccumulator expected;
    // Qualified because HouseClass has an ID of its own, the house number, which hides the
    // object's ID.
    expected.Add_Long(house->AbstractClass::ID);
    expected.Add_Bool(house->Dirty);
    expected.Add_Long(2);
    expected.Add_Long(0);
    // The sixth factor is the CostBias set above.
    for (const double bias : {1.0, 1.0, 1.0, 1.0, 1.0, 0.75, 1.0, 0.0, 0.0}) {
        expected.Add_Double(bias);
    }
    for (const bool flag : {false, false, false, false, true}) {
        expected.Add_Bool(flag);
    }
    // IQ, state, win block, three timers, four counts, credits, capacity,
    // factory counts (naval before buildings), the spare word, power,
    // drain, the word before the base centre, the enemy.
    for (const int32_t value : {0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 500, 0, 0, 0, 0, 3, 0, 0, 0, 0, -1, 4}) {
        expected.Add_Long(value);
    }
    // The base plan comes last: its node count, then type, X and Y of each node. X is folded as 16
    // bits, so -2 becomes 0xFFFE. The node's flag and counter, both 1 here, are left out.
    expected.Add_Long(1);
    expected.Add_Long(6);
    expected.Add_Short(0xFFFE);
    expected.Add_Short(300);
    EXPECT_EQ(CRC_Of(*house), expected.Value());
    // The first object of a fresh scenario in this state.
    EXPECT_EQ(CRC_Of(*house), static_cast<int32_t>(0x55D79C43u));
}

TEST_F(HouseSaveTest, TheRecordBeginsWithTheHousesFields)
{
    First->Difficulty = 2;
    First->FirepowerBias = 1.5;
    const Bytes record = Saved(*First);
    // The common part: key, ID, kind flags, reserved key and word, dirty.
    constexpr size_t COMMON = 4 + 4 + 1 + 4 + 4 + 1;
    // The common part is 18 bytes and the fields read below take 20 more: number, country key and
    // difficulty of 4 each, then a double of 8. The check keeps these reads inside the record.
    ASSERT_GT(record.size(), COMMON + 20);
    const uint8_t* fields = record.data() + COMMON;
    EXPECT_EQ(Read_LE32(fields), 0u) << "the house number";
    EXPECT_EQ(Read_LE32(fields + 4), static_cast<uint32_t>(SwizzleManager.Save_Key(Alpha)));
    EXPECT_EQ(Read_LE32(fields + 8), 2u);
    EXPECT_EQ(Read_LE64(fields + 12), std::bit_cast<uint64_t>(1.5));
    // The controller flag ends it: no controller.
    EXPECT_EQ(Read_LE32(record.data() + record.size() - 4), 0u);
}

TEST_F(HouseSaveTest, SavedAndLoadedHousesAreTheSame)
{
    const int32_t first_crc = CRC_Of(*First);
    const int32_t second_crc = CRC_Of(*Second);
    // The original houses stay alive while the copies are loaded, so the pointer checks below
    // prove that references lead to the loaded houses and not back to First and Second.
    const std::vector<HouseClass*> loaded = Load_All({Saved(*First), Saved(*Second)});
    HouseClass& first = *loaded[0];
    HouseClass& second = *loaded[1];

    EXPECT_EQ(CRC_Of(first), first_crc);
    EXPECT_EQ(CRC_Of(second), second_crc);
    EXPECT_EQ(first.Type, Alpha);
    EXPECT_EQ(first.ID, 0);
    EXPECT_EQ(second.ID, 1);
    ASSERT_EQ(first.Angers.Count(), 1);
    EXPECT_EQ(first.Angers[0].House, &second);
    EXPECT_EQ(first.Angers[0].Anger, 9);
    EXPECT_EQ(first.Scouts[0].House, &second);
    EXPECT_TRUE(first.Scouts[0].IsScouted);
    EXPECT_EQ(second.Angers[0].House, &first);
    EXPECT_EQ(first.Base.House, &first);
    EXPECT_EQ(first.Base.Nodes, First->Base.Nodes);
    EXPECT_EQ(first.Base.CandidateCells, First->Base.CandidateCells);
    EXPECT_EQ(first.BuildingsOwned.Value(3), 1);
    EXPECT_EQ(first.AircraftBuilt.Value(1), 1);
    EXPECT_EQ(first.KindStatistics.Size(), HouseClass::STATISTICS_KINDS);
    EXPECT_EQ(first.KindStatistics.Counts()[18], 1);
    EXPECT_EQ(first.RegionValues[5000], 77);
    EXPECT_FLOAT_EQ(first.OreStorage.Get_Amount(2), 2.5f);
    EXPECT_EQ(std::u16string(first.WideUIName), u"Ann");
    EXPECT_STREQ(first.IniName, "Alpha");
    EXPECT_TRUE(first.Is_Ally(&second));
    EXPECT_EQ(first.AIPlugin, nullptr);
    EXPECT_EQ(first.ConnectionPoints.Count(), 1) << "a loaded house keeps one connection point";
    EXPECT_EQ(first.BaseCenter, Coordinate(1000, 2000, 30));
}

TEST_F(HouseSaveTest, ARecordNamingAControllerIsRefused)
{
    Bytes record = Saved(*First);
    // The last word says whether a controller follows. As it ends the record, the refusal comes
    // after the fields holding pointer keys, and what they asked of SwizzleManager must be
    // withdrawn, or Resolve would write into a house whose load failed.
    Write_LE32(record.data() + record.size() - 4, 1);
    auto* house = new HouseClass(nullptr);
    const int32_t requests = SwizzleManager.Requests.Count();
    const int32_t registrations = SwizzleManager.Registrations.Count();
    StreamRef stream(record);
    EXPECT_EQ(house->Load(stream), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(SwizzleManager.Requests.Count(), requests) << "the failed load asks nothing of the fix-up";
    EXPECT_EQ(SwizzleManager.Registrations.Count(), registrations);

    // A flag that is neither 0 nor 1 fails as well; which error it gives is left open.
    Write_LE32(record.data() + record.size() - 4, 2);
    StreamRef other(record);
    EXPECT_TRUE(FAILED(house->Load(other)));
}

TEST_F(HouseSaveTest, DamagedRecordsFailToLoad)
{
    const Bytes record = Saved(*First);
    // The last tally: its size (19) and counters come before the flag.
    const size_t last_tally = record.size() - 4 - 4 * (1 + HouseClass::STATISTICS_KINDS);
    ASSERT_EQ(Read_LE32(record.data() + last_tally), static_cast<uint32_t>(HouseClass::STATISTICS_KINDS));
    Bytes oversized = record;
    // 513 counters would need 2052 bytes, but only 80 follow the size word.
    Write_LE32(oversized.data() + last_tally, 513);

    // Besides the false size, the record is cut inside the controller flag, in the middle, within
    // the 18 bytes of the common part, and down to nothing.
    const std::vector<Bytes> damaged = {
        oversized,
        Bytes(record.begin(), record.end() - 1),
        Bytes(record.begin(), record.begin() + record.size() / 2),
        Bytes(record.begin(), record.begin() + 10),
        {},
    };
    for (const Bytes& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        auto* house = new HouseClass(nullptr);
        StreamRef stream(bytes);
        EXPECT_TRUE(FAILED(house->Load(stream)));
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
        // A house whose load stopped partway must still be fit to destroy.
        delete house;
    }
}

// A base plan of one candidate cell and one node, by hand.
Bytes Hand_Base()
{
    // Every number is little-endian and a cell is two 16-bit values. The node count lands at
    // offset 20, where the bad-record test overwrites it, and the whole record is 44 bytes.
    Bytes bytes;
    Append_LE32(bytes, 7);       // percent built
    Append_LE32(bytes, 1);       // one candidate cell
    Append_LE16(bytes, 3);
    Append_LE16(bytes, 4);
    Append_LE32(bytes, 0);       // no defence cells
    Append_LE16(bytes, 5);       // centre
    Append_LE16(bytes, 6);
    Append_LE32(bytes, 1);       // one node
    Append_LE32(bytes, 2);       // type
    Append_LE16(bytes, 10);      // X
    Append_LE16(bytes, 0xFFFD);  // Y -3
    bytes.push_back(1);          // flag
    // Padding that brings the counter to a multiple of four. Saving must write zeros here too,
    // since the output is compared byte for byte.
    bytes.insert(bytes.end(), 3, 0);
    Append_LE32(bytes, 9);       // counter
    Append_LE32(bytes, 0);       // no owner
    return bytes;
}

TEST(BasePlan, ReadsAndWritesItsRecord)
{
    StreamRef stream(Hand_Base());
    LoadStream in(stream);
    BaseClass base;
    ASSERT_EQ(base.Load(in), S_OK);
    EXPECT_EQ(base.PercentBuilt, 7);
    ASSERT_EQ(base.CandidateCells.Count(), 1);
    EXPECT_EQ(base.CandidateCells[0], Cell(3, 4));
    EXPECT_EQ(base.DefenceCells.Count(), 0);
    EXPECT_EQ(base.CenterCell, Cell(5, 6));
    ASSERT_EQ(base.Nodes.Count(), 1);
    EXPECT_EQ(base.Nodes[0].Type, 2);
    EXPECT_EQ(base.Nodes[0].Where, Cell(10, -3));
    EXPECT_EQ(base.Nodes[0].Flag, 1);
    EXPECT_EQ(base.Nodes[0].Counter, 9);
    EXPECT_EQ(base.House, nullptr);

    StreamRef out;
    SaveStream saving(out);
    EXPECT_EQ(base.Save(saving), S_OK);
    // Writing back what was read must give the same bytes, so reader and writer can't drift from
    // the layout together.
    EXPECT_EQ(out->Bytes(), Hand_Base());

    CRCAccumulator crc;
    base.Compute_CRC(crc);
    CRCAccumulator expected;
    // Only the node count and each node's type and cell enter the checksum; percent built, the
    // candidate cell, flag and counter don't.
    expected.Add_Long(1);
    expected.Add_Long(2);
    expected.Add_Short(10);
    expected.Add_Short(0xFFFD);
    EXPECT_EQ(crc.Value(), expected.Value());
}

TEST(BasePlan, ABadRecordLeavesThePlan)
{
    const Bytes good = Hand_Base();
    Bytes too_many = good;
    Write_LE32(too_many.data() + 20, BaseClass::MAX_NODES + 1);
    // One record claims a node more than allowed; the other lacks the last byte of the owner key,
    // so it fails only after the nodes have been read.
    const Bytes bad[] = {too_many, Bytes(good.begin(), good.end() - 1)};
    for (const Bytes& bytes : bad) {
        BaseClass base;
        base.PercentBuilt = 55;
        base.Nodes.Add(BaseNodeClass{});
        StreamRef stream(bytes);
        LoadStream in(stream);
        EXPECT_TRUE(FAILED(base.Load(in)));
        // A load that filled the plan while reading would leave the record's 7 here. The old 55
        // shows that a failed load changes nothing.
        EXPECT_EQ(base.PercentBuilt, 55);
        EXPECT_EQ(base.Nodes.Count(), 1);
    }
}

}  // namespace
