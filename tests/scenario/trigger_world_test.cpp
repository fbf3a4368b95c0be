// A world whose text carries triggers: its sections, an object's tag and a
// cell's tag load through the scenario's readers, the tags are shared out,
// and the world's teardown leaves none of the five classes behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "map/cell.h"
#include "objects/units/building.h"
#include "objects/units/line_fields.h"
#include "objects/units/scenario_lines.h"
#include "objects/units/unit.h"
#include "rules/warhead_type.h"
#include "scenario/trigger_rows.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_type.h"
#include "world/test_world.h"

namespace {

const std::string Text = "world trig\nplayer Azure\nhouse Azure country=Azure control=player\n"
                         "house Crimson country=Crimson control=computer\n"
                         "objects\nAzure TANK 1,1 tag=Escort\nCrimson APC 4,3 Guard 0 128\n"
                         "celltag 2,4 Gate\n"
                         "triggers\n"
                         "Triggers T1=Azure,<none>,Lost,0,1,1,1,0\n"
                         "Triggers T2=Crimson,<none>,Entered,0,1,1,1,0\n"
                         "Triggers T3=Azure,<none>,Clock,0,1,1,1,0\n"
                         "Events T1=1,29,0,0\nEvents T2=1,1,0,-1\nEvents T3=1,13,0,20\n"
                         "Tags Escort=1,Escort,T1\nTags Gate=0,Gate,T2\nTags Clock=2,Clock,T3\n"
                         "picture\n......\n......\n......\n......\n......\n......\n";

TEST(TriggerWorld, TheWorldTextCarriesTriggersAndTags)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TestWorld w = TestWorld::From_Text(Text);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        EXPECT_EQ(TriggerTypes.Count(), 3);
        EXPECT_EQ(TEvents.Count(), 3);
        ASSERT_EQ(TagTypes.Count(), 3);
        ASSERT_EQ(Units.Count(), 2);
        ASSERT_NE(Units[0]->AttachedTag, nullptr);
        EXPECT_STREQ(Units[0]->AttachedTag->Type->IniName, "Escort");
        EXPECT_EQ(Units[0]->AttachedTag->AttachCount, 1);
        EXPECT_EQ(Units[1]->AttachedTag, nullptr);
        TagClass* const gate = w.Cell(2, 4).AttachedTag;
        ASSERT_NE(gate, nullptr);
        EXPECT_STREQ(gate->Type->IniName, "Gate");
        EXPECT_EQ(gate->Get_Cell(), w.At(2, 4));
        // Only the clock's tag goes to the per-frame list; the others wait
        // for their holders' reports.
        ASSERT_EQ(TagListB.Count(), 1);
        EXPECT_STREQ(TagListB[0]->Type->IniName, "Clock");
        EXPECT_EQ(Tags.Count(), 3) << w.Tags();
        EXPECT_NE(w.Tags().find("tag Clock persistence 2 held 0 cell 0,0: [T3 on latched 0x0 timer 300]"),
                  std::string::npos)
            << w.Tags();
    }
    EXPECT_EQ(TriggerTypes.Count() + TEvents.Count() + TagTypes.Count() + Tags.Count() + Triggers.Count(), 0);
}

// The world's text, dumped, holds its triggers, tags and the objects' and
// cells' tags: a world made from it has the same tags.
TEST(TriggerWorld, TheDumpCarriesTheTags)
{
    std::string dump;
    std::string tags;
    {
        TestWorld w = TestWorld::From_Text(Text);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        dump = w.Dump();
        tags = w.Tags();
    }
    for (const char* line : {"Azure TANK 1,1 Guard 0 256 tag=Escort\n", "celltag 2,4 Gate\n",
                             "Tags Escort=1,Escort,T1\n", "Events T3=1,13,0,20\n"}) {
        EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
    }
    TestWorld again = TestWorld::From_Text(dump);
    ASSERT_TRUE(again.Loaded()) << again.Error() << "\n" << dump;
    EXPECT_EQ(again.Dump(), dump);
    EXPECT_EQ(again.Tags(), tags);
}

// A building's tag comes with its [Structures] line, is written back by
// name, and hears the building's death: a persistent tag over a chain of
// three triggers, one per death event of a building killed by a vehicle,
// each latching its event. A vehicle's death reaches its tag the same way.
TEST(TriggerWorld, ABuildingsTagComesWithItsLineAndHearsItsDeath)
{
    TestWorld w = TestWorld::From_Text(
        "world post\nplayer Azure\nhouse Azure country=Azure control=player\n"
        "house Crimson country=Crimson control=computer\n"
        "objects\nCrimson POWER 1,1 tag=Post\nAzure POWER 4,4\nAzure TANK 4,1\nCrimson APC 1,4 tag=Crew\n"
        "Crimson APC 2,3 tag=Wreck\n"
        "triggers\n"
        "Triggers P1=Crimson,P2,P1,0,1,1,1,0\nTriggers P2=Crimson,P3,P2,0,1,1,1,0\n"
        "Triggers P3=Crimson,<none>,P3,0,1,1,1,0\n"
        "Events P1=1,7,0,0\nEvents P2=1,48,0,0\nEvents P3=1,29,0,0\n"
        "Triggers C1=Crimson,<none>,C1,0,1,1,1,0\nEvents C1=1,7,0,0\n"
        "Triggers W1=Crimson,<none>,W1,0,1,1,1,0\nEvents W1=1,29,0,0\n"
        "Tags Post=2,Post,P1\nTags Crew=0,Crew,C1\nTags Wreck=2,Wreck,W1\n"
        "picture\n......\n......\n......\n......\n......\n......\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    ASSERT_EQ(Buildings.Count(), 2);
    ASSERT_EQ(Units.Count(), 3);
    BuildingClass* const post = Buildings[0];
    ASSERT_NE(post->AttachedTag, nullptr) << w.Tags();
    TagClass* const tag = post->AttachedTag;
    EXPECT_STREQ(tag->Type->IniName, "Post");
    EXPECT_EQ(Buildings[1]->AttachedTag, nullptr);

    const std::vector<std::string> lines = ScenarioLines<BuildingClass>::Written();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Split_Line_Fields(lines[0].c_str()).at(6), "Post");
    EXPECT_EQ(Split_Line_Fields(lines[1].c_str()).at(6), "None");
    // Read again over the standing buildings, the lines place nothing, and
    // the tag counts no holder that was never placed.
    {
        GameINIClass ini;
        ScenarioLines<BuildingClass>::Put(ini, lines);
        BuildingClass::Read_INI(ini);
    }
    EXPECT_EQ(Buildings.Count(), 2);
    EXPECT_EQ(tag->AttachCount, 1) << w.Tags();

    static std::vector<std::string> fired;
    fired.clear();
    TriggerRows.Fire_Actions = [](TriggerClass& trigger, HouseClass*, ObjectClass*, const Cell&) {
        fired.push_back(trigger.Type->IniName);
        return true;
    };
    int32_t damage = post->Strength * 4;
    EXPECT_EQ(post->Take_Damage(damage, 0, w.Type<WarheadTypeClass>("HE"), Units[0], true, false),
              RESULT_DESTROYED);
    // Reports 7, 48, 29 in turn; each fires the triggers latched so far.
    const std::vector<std::string> death = {"P1", "P2", "P1", "P3", "P2", "P1"};
    EXPECT_EQ(fired, death) << w.Tags();
    // Until its AI takes it away, a second blow finds nothing to kill.
    damage = 100;
    EXPECT_EQ(post->Take_Damage(damage, 0, w.Type<WarheadTypeClass>("HE"), Units[0], true, false), RESULT_NONE);
    EXPECT_EQ(fired, death);

    // A vehicle's death reaches its tag as well.
    fired.clear();
    damage = Units[1]->Strength * 4;
    EXPECT_EQ(Units[1]->Take_Damage(damage, 0, w.Type<WarheadTypeClass>("HE"), Units[0], true, false),
              RESULT_DESTROYED);
    EXPECT_EQ(fired, std::vector<std::string>{"C1"}) << w.Tags();

    // A vehicle reports each of its death events once: latched by 29, a
    // persistent trigger fires again on the 6 and 4 that follow.
    UnitClass* const wreck = Units[2];
    ASSERT_NE(wreck->AttachedTag, nullptr);
    ASSERT_STREQ(wreck->AttachedTag->Type->IniName, "Wreck");
    fired.clear();
    damage = wreck->Strength * 4;
    EXPECT_EQ(wreck->Take_Damage(damage, 0, w.Type<WarheadTypeClass>("HE"), Units[0], true, false),
              RESULT_DESTROYED);
    EXPECT_EQ(fired, std::vector<std::string>(3, "W1")) << w.Tags();
    TriggerRows = TriggerStepRows();
}

}  // namespace
