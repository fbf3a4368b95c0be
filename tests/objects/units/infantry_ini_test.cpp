// The [Infantry] lines of a scenario: written and read back, strength and
// spots, the old one-number cells, and lines that make nothing.
#include "objects/units/infantry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "objects/core/game_flags.h"
#include "objects/units/scenario_lines.h"
#include "rules/infantry_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

class InfantryLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Rifle && Engineer && Azure && Crimson);
        World.Clear_Vehicles();
        Register_Class_Factories();
        NewINIFormat = 4;
    }
    void TearDown() override
    {
        GameActive = false;
        World.Clear_Infantry();
        Revoke_Class_Factories();
    }
    std::string At(int32_t col, int32_t row) const { return Cell_Text(World, col, row); }
    void Read(const std::vector<std::string>& lines)
    {
        // As a scenario is read: placement asks no move verdict.
        const ScenarioInitScope reading;
        GameINIClass ini;
        ScenarioLines<InfantryClass>::Put(ini, lines);
        InfantryClass::Read_INI(ini);
    }
    std::vector<std::string> Written() const { return ScenarioLines<InfantryClass>::Written(); }

    TestWorld World{"tiny"};
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    InfantryTypeClass* Engineer = World.Type<InfantryTypeClass>("ENGINEER");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
};

TEST_F(InfantryLinesTest, WrittenLinesReadBackTheSame)
{
    const std::vector<std::string> lines = {
        "Azure,RIFLE,256," + At(4, 6) + ",2,Guard,96,None,100,2,0,0,1",
        "Crimson,ENGINEER,256," + At(4, 6) + ",4,Sleep,0,None,0,-1,0,1,0",
        // Placement hands out corner spots only.
        "Crimson,RIFLE,256," + At(6, 6) + ",3,Guard,192,None,0,-1,0,1,1",
    };
    Read(lines);
    ASSERT_EQ(Infantry.Count(), 3);
    const InfantryClass& first = *Infantry[0];
    EXPECT_EQ(first.Get_Cell(), World.At(4, 6));
    EXPECT_EQ(CellClass::Spot_Index(first.Coord), 2);
    EXPECT_EQ(first.Strength, Rifle->Strength);
    EXPECT_EQ(first.BodyFacing.Current().Get_Facing(), 96);
    EXPECT_EQ(first.Group, 2);
    EXPECT_TRUE(first.Veterancy.Is_Veteran());
    EXPECT_FALSE(first.IsRecruitableA);
    EXPECT_TRUE(first.IsRecruitableB);
    EXPECT_EQ(Infantry[1]->Mission, MISSION_SLEEP);
    EXPECT_EQ(CellClass::Spot_Index(Infantry[1]->Coord), 4);
    EXPECT_EQ(Written(), lines);
    // Health goes out truncated to 1/256 of the strength.
    Infantry[2]->Strength = Rifle->Strength / 2;
    const std::string health = std::to_string(Rifle->Strength / 2 * 256 / Rifle->Strength);
    EXPECT_EQ(Written()[2].rfind("Crimson,RIFLE," + health + ",", 0), 0u) << Written()[2];
}

// Health is a share of 256 of the type's strength: within 3 of full is
// full, nothing is 1, past 256 is full.
TEST_F(InfantryLinesTest, HealthBecomesStrength)
{
    const int32_t full = Rifle->Strength;
    const int32_t near_full = (full - 2) * 256 / full + 1;
    const struct {
        int32_t Health;
        int32_t Strength;
    } cases[] = {{256, full}, {near_full, full}, {128, full / 2}, {0, 1}, {9999, full}, {-5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Health);
        Read({"Azure,RIFLE," + std::to_string(c.Health) + "," + At(4, 6) + ",0,Guard"});
        ASSERT_EQ(Infantry.Count(), 1);
        EXPECT_EQ(Infantry[0]->Strength, c.Strength);
        World.Clear_Infantry();
    }
}

// Before format 4 the cell is one number X + 128 Y and every later field
// moves up one place.
TEST_F(InfantryLinesTest, OldFormatCellNumbersSplit)
{
    NewINIFormat = 3;
    const Cell cell = World.At(4, 6);
    Read({"Azure,RIFLE,256," + std::to_string(cell.X + 128 * cell.Y) + ",3,Guard,64"});
    ASSERT_EQ(Infantry.Count(), 1);
    EXPECT_EQ(Infantry[0]->Get_Cell(), cell);
    EXPECT_EQ(CellClass::Spot_Index(Infantry[0]->Coord), 3);
    EXPECT_EQ(Infantry[0]->BodyFacing.Current().Get_Facing(), 64);
}

// Lines from another player's map that make nothing at all.
TEST_F(InfantryLinesTest, MalformedLinesAreSkippedWhole)
{
    const std::string at = At(4, 6);
    const std::vector<std::string> lines = {
        "",
        "Azure,RIFLE,256," + at + ",0",
        "Nobody,RIFLE,256," + at + ",0,Guard",
        "Azure,TANK,256," + at + ",0,Guard",
        "Azure,RIFLE,full," + at + ",0,Guard",
        "Azure,RIFLE,256," + at + ",5,Guard",
        "Azure,RIFLE,256," + at + ",-1,Guard",
        "Azure,RIFLE,256,9999,9999,0,Guard",
        "Azure,RIFLE,256," + at + ",0,Dance",
        "Azure,RIFLE,256," + at + ",0,Guard,x",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const int32_t technos = Technos.Count();
        Read({line});
        EXPECT_EQ(Infantry.Count(), 0);
        EXPECT_EQ(Technos.Count(), technos);
    }
    // A "None" tag attaches nothing.
    Read({"Azure,RIFLE,256," + at + ",0,Guard,0,None"});
    ASSERT_EQ(Infantry.Count(), 1);
    EXPECT_EQ(Infantry[0]->AttachedTag, nullptr);
}

// A bridge line is placed at its spot as it stands, with no search for a
// free one: a second line of the same spot is skipped, on a deck or on
// ground that lost its bridge alike, and a spot still free is taken.
TEST_F(InfantryLinesTest, ABridgeSpotHoldsOneInfantry)
{
    CellClass& cell = World.Cell(4, 6);
    for (const bool deck : {true, false}) {
        SCOPED_TRACE(deck);
        cell.Flags2 = deck ? (cell.Flags2 | CELL2_BRIDGE_DECK) : (cell.Flags2 & ~CELL2_BRIDGE_DECK);
        const std::string line = "Azure,RIFLE,256," + At(4, 6) + ",2,Guard,0,None,0,-1,1";
        Read({line, line, "Azure,ENGINEER,256," + At(4, 6) + ",3,Guard,0,None,0,-1,1"});
        ASSERT_EQ(Infantry.Count(), 2);
        EXPECT_EQ(CellClass::Spot_Index(Infantry[0]->Coord), 2);
        EXPECT_EQ(Infantry[1]->Type, Engineer);
        EXPECT_EQ(CellClass::Spot_Index(Infantry[1]->Coord), 3);
        World.Clear_Infantry();
    }
    cell.Flags2 &= ~CELL2_BRIDGE_DECK;
}

// A world's objects lines of infantry types are its [Infantry], in either
// cell form.
TEST(InfantryWorld, ObjectsLinesLoadAsInfantry)
{
    for (const char* format : {"", "ini Basic NewINIFormat=3\n"}) {
        SCOPED_TRACE(format);
        const std::string text = std::string("world foot\nplayer Azure\n") + format +
                                 "house Azure country=Azure control=player\n"
                                 "house Crimson country=Crimson control=computer\n"
                                 "objects\nAzure RIFLE 1,1 spot=3\nCrimson ENGINEER 4,3 Guard 64 128 spot=4\n"
                                 "picture\n......\n......\n......\n......\n......\n......\n";
        TestWorld w = TestWorld::From_Text(text);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        ASSERT_EQ(Infantry.Count(), 2);
        EXPECT_EQ(Infantry[0]->Get_Cell(), w.At(1, 1));
        EXPECT_EQ(CellClass::Spot_Index(Infantry[0]->Coord), 3);
        EXPECT_STREQ(Infantry[1]->Owner->IniName, "Crimson");
        EXPECT_EQ(Infantry[1]->Get_Cell(), w.At(4, 3));
        EXPECT_EQ(CellClass::Spot_Index(Infantry[1]->Coord), 4);
        EXPECT_EQ(Infantry[1]->Strength, Infantry[1]->Type->Strength / 2);
        EXPECT_EQ(Infantry[1]->BodyFacing.Current().Get_Facing(), 64);
    }
    const ScenarioReadStep* const step = Find_Read_Step("InfantryClass::Read_INI");
    ASSERT_NE(step, nullptr);
    EXPECT_GT(step, Find_Read_Step("UnitClass::Read_INI"));
    EXPECT_LT(step, Find_Read_Step("BuildingClass::Read_INI"));
}

}  // namespace
