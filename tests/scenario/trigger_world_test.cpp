// A world whose text carries triggers: its sections, a vehicle's tag and a
// cell's tag load through the scenario's readers, the tags are shared out,
// and the world's teardown leaves none of the five classes behind.
#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "map/cell.h"
#include "objects/units/unit.h"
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

}  // namespace
