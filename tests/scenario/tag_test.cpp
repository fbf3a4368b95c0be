// Live tags and triggers: springing by persistence and holder, latching,
// timers, the difficulty gate, the walks over the tag lists and the
// share-out of the tags at the scenario start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "game/logic.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "display/map_section_rows.h"
#include "objects/core/foot_cells_rows.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "objects/core/techno.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "slot_check.h"
#include "trigger_fixture.h"
#include "world/test_world.h"

namespace {

using Tags_ = TriggerTest;

// The plain TEST form uses no fixture, so no world is loaded for this check. The rows differ by
// class: only the two type classes list Read_INI and Write_INI, and the live TriggerClass and
// TagClass list no Get_Heap_ID.
TEST(TriggerSlots, DeclaredByTheFiveClasses)
{
    slot_check::Expect_Slots({
        BUILT(TEventClass, GetClassID),        BUILT(TEventClass, Load),
        BUILT(TEventClass, Save),              BUILT(TEventClass, Detach),
        BUILT(TEventClass, Get_RTTI),          BUILT(TEventClass, Size_Of),
        BUILT(TEventClass, Compute_CRC),       BUILT(TEventClass, Get_Heap_ID),
        BUILT(TriggerTypeClass, GetClassID),   BUILT(TriggerTypeClass, Load),
        BUILT(TriggerTypeClass, Save),         BUILT(TriggerTypeClass, Detach),
        BUILT(TriggerTypeClass, Get_RTTI),     BUILT(TriggerTypeClass, Size_Of),
        BUILT(TriggerTypeClass, Compute_CRC),  BUILT(TriggerTypeClass, Get_Heap_ID),
        BUILT(TriggerTypeClass, Read_INI),     BUILT(TriggerTypeClass, Write_INI),
        BUILT(TriggerClass, GetClassID),       BUILT(TriggerClass, Load),
        BUILT(TriggerClass, Save),             BUILT(TriggerClass, Detach),
        BUILT(TriggerClass, Get_RTTI),         BUILT(TriggerClass, Size_Of),
        BUILT(TriggerClass, Compute_CRC),      BUILT(TagTypeClass, GetClassID),
        BUILT(TagTypeClass, Load),             BUILT(TagTypeClass, Save),
        BUILT(TagTypeClass, Detach),           BUILT(TagTypeClass, Get_RTTI),
        BUILT(TagTypeClass, Size_Of),          BUILT(TagTypeClass, Compute_CRC),
        BUILT(TagTypeClass, Get_Heap_ID),      BUILT(TagTypeClass, Read_INI),
        BUILT(TagTypeClass, Write_INI),        BUILT(TagClass, GetClassID),
        BUILT(TagClass, Load),                 BUILT(TagClass, Save),
        BUILT(TagClass, Detach),               BUILT(TagClass, Get_RTTI),
        BUILT(TagClass, Size_Of),              BUILT(TagClass, Compute_CRC),
    });
}

// Each row: a tag type of one persistence held by `Holders` units, or by
// one cell; each unit in turn reports its death (29) or the cell an entry
// (1). After each report: whether it fired, and how many hold the tag.
TEST_F(Tags_, PersistenceDecidesWhoFiresAndWhoLetsGo)
{
    UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* const azure = World.House("Azure");
    ASSERT_TRUE(tank && azure);
    // Fires and HeldAfter have one entry per report, so the length of Fires sets how many reports
    // a row makes. Semi-persistent on two units: the first death only lowers the holders from 2 to
    // 1, and the second, from the last holder, fires. Volatile on two units fires at the first
    // death.
    const struct {
        const char* Name;
        int32_t Persistence;
        int32_t Holders;  // 0: a cell
        std::vector<bool> Fires;
        std::vector<int32_t> HeldAfter;
        bool Lives;
    } cases[] = {
        {"semi-persistent on two units", 1, 2, {false, true}, {1, 1}, false},
        {"semi-persistent on one unit", 1, 1, {true}, {1}, false},
        {"volatile on a cell", 0, 0, {true}, {0}, false},
        {"volatile on two units", 0, 2, {true}, {1}, false},
        {"persistent on two units", 2, 2, {true, true, true}, {2, 2, 2}, true},
        {"of no known persistence", 7, 1, {false}, {1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const int32_t event = c.Holders == 0 ? 1 : 29;
        Read(Lines({{"T", "1," + std::to_string(event) + ",0,-1"}}, "G=" + std::to_string(c.Persistence) + ",G,T\n"));
        TagClass* const tag = Tag("G");
        std::vector<std::unique_ptr<TechnoClass>> units;
        for (int32_t i = 0; i < c.Holders; ++i) {
            units.push_back(World.Make(tank, azure, 4 + i, 6));
            units.back()->Attach_Tag(tag);
        }
        CellClass& cell = World.Cell(4, 7);
        std::unique_ptr<TechnoClass> visitor;
        if (c.Holders == 0) {
            cell.Set_Tag(tag);
            visitor = World.Make(tank, azure, 4, 6);
        }
        Fired().clear();
        // The index wraps round the units: the persistent row has two units and three reports, so
        // units 0, 1 and 0 report in turn.
        for (size_t i = 0; i < c.Fires.size(); ++i) {
            const bool fired = c.Holders == 0 ? tag->Spring(event, visitor.get(), World.At(4, 7))
                                              : tag->Spring(event, units[i % units.size()].get());
            EXPECT_EQ(fired, c.Fires[i]) << "report " << i;
            EXPECT_EQ(Fired().size(), size_t(fired ? 1 : 0));
            Fired().clear();
            // The holder count is compared only while the tag is still in use. For a row that
            // fires and is spent, the last HeldAfter entry is not looked at.
            if (c.Lives || !fired) {
                EXPECT_EQ(tag->AttachCount, c.HeldAfter[i]) << "report " << i;
            }
        }
        // The cell must be free as soon as the tag has sprung, so this is tested before the dead
        // objects are deleted. The units are tested after that.
        if (c.Holders == 0) {
            EXPECT_EQ(cell.AttachedTag, nullptr);
        }
        Delete_Dead_Objects();
        // From here on a spent tag may be gone from memory, so the pointer is only compared as an
        // address and never followed.
        EXPECT_EQ(Tags.ID(tag) >= 0, c.Lives);
        for (const auto& unit : units) {
            EXPECT_EQ(unit->AttachedTag == tag, c.Lives) << "a spent tag leaves every holder";
        }
        for (auto& unit : units) {
            Remove(unit);
        }
        units.clear();
        // Rows with units never make a visitor. Remove passes over the empty pointer.
        Remove(visitor);
        cell.Set_Tag(nullptr);
        Clear_Triggers();
    }
}

TEST_F(Tags_, AChainHoldsOneTriggerPerTypeTestedLastFirst)
{
    // A names B as its next type and the tag type starts at A, so the types run A, B. The live
    // chain is expected the other way round, B then A, and the firing order follows the live
    // chain.
    Read(Lines({{"A", "1,8,0,0", "B"}, {"B", "1,8,0,0"}}, "G=2,G,A\n"));
    TagClass* const tag = Tag("G");
    ASSERT_NE(tag->FirstTrigger, nullptr);
    EXPECT_STREQ(tag->FirstTrigger->Type->IniName, "B");
    ASSERT_NE(tag->FirstTrigger->Next, nullptr);
    EXPECT_STREQ(tag->FirstTrigger->Next->Type->IniName, "A");
    EXPECT_EQ(tag->FirstTrigger->Next->Next, nullptr);
    // The tag helper finds or makes, so a second call for the same ID must return the first object
    // and not build a second chain.
    EXPECT_EQ(Tag("G"), tag) << "one live tag per tag type";
    EXPECT_TRUE(tag->Spring(8));
    EXPECT_EQ(Fired(), (std::vector<std::string>{"B", "A"}));
}

TEST_F(Tags_, AChainThatLoopsIsWalkedOnce)
{
    // Each type names the other as its next, a ring of two. There is no [Events] section, so
    // neither trigger has an event, which is why Attaches_To gives 0 and Has_Event(8) is false
    // below.
    Read("[Triggers]\nA=Azure,B,A,0,1,1,1,0\nB=Azure,A,B,0,1,1,1,0\n[Tags]\nG=2,G,A\n");
    TagClass* const tag = Tag("G");
    int32_t live = 0;
    // The limit of 10 keeps the test from hanging if the live chain were itself a ring. The count
    // would then stop at 10 and fail against the expected 2.
    for (TriggerClass* t = tag->FirstTrigger; t != nullptr && live < 10; t = t->Next) {
        ++live;
    }
    EXPECT_EQ(live, 2);
    EXPECT_EQ(tag->Type->Attaches_To(), 0);
    EXPECT_FALSE(tag->Has_Event(8));
}

TEST_F(Tags_, ANestedReportAnswersFalse)
{
    Read(Lines({{"T", "0"}}, "G=2,G,T\n"));
    // The lambda below captures nothing, so the tag and the results are static for it to reach
    // them. Both are set afresh at the start because statics outlive a run of the test.
    static TagClass* tag = nullptr;
    static std::vector<bool> nested;
    tag = Tag("G");
    nested.clear();
    // This takes the place of the fixture's recorder, so Fired() stays empty in this test. The
    // action reports to the very tag that is springing: the inner call must answer false without
    // firing again, while the outer one still answers true.
    TriggerRows.Fire_Actions = [](TriggerClass&, HouseClass*, ObjectClass*, const Cell&) {
        nested.push_back(tag->Spring(8));
        return true;
    };
    EXPECT_TRUE(tag->Spring(8)) << "a trigger without events springs on any report";
    EXPECT_TRUE(tag->Spring(31));
    EXPECT_EQ(nested, (std::vector<bool>{false, false}));
    // The mark has to be down again after each outer report. If it stayed up, the second report
    // (31) would have been refused like a nested one.
    EXPECT_FALSE(tag->IsSpringing);
}

// A persistent tag latches a satisfied occurrence that can latch, so a
// later report need not repeat it; an entry (1) is never latched.
TEST_F(Tags_, OccurrencesLatchWhileTheReportIsRemembered)
{
    // An event line is a count followed by three numbers per event: 2,4,0,0,27,0,3 holds event 4
    // and event 27, the latter watching global variable 3. Both must be met, so the first report
    // alone never fires the trigger.
    const struct {
        const char* Events;
        int32_t First;
        bool Latched;
    } cases[] = {
        {"2,4,0,0,27,0,3", 4, true},
        {"2,1,0,-1,27,0,3", 1, false},
    };
    UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Events);
        // The row before leaves the variable set. Unless it is cleared, event 27 would already be
        // met at the first report and nothing would be left for the latch to show.
        Scen->Set_Global_Variable(3, false);
        Read(Lines({{"T", c.Events}}, "G=2,G,T\n"));
        TagClass* const tag = Tag("G");
        auto unit = World.Make(tank, World.House("Azure"), 4, 6);
        EXPECT_FALSE(tag->Spring(c.First, unit.get()));
        EXPECT_EQ(tag->FirstTrigger->EventsOccurred != 0, c.Latched);
        Scen->Set_Global_Variable(3, true);
        // This report brings only the variable. Event 4 counts through its latch, so the first row
        // fires; the entry of the second row was not kept, so that row stays silent.
        EXPECT_EQ(tag->Spring(EVENT_GLOBAL_SET), c.Latched);
        Remove(unit);
        Clear_Triggers();
    }
}

TEST_F(Tags_, TimedEventsShareOneTimerSetByTheLastInTheList)
{
    // The line's events come reversed: the first line lists 13, then 51.
    R250RandomClass draws = Scen->RandomNumber;
    // The generator is copied before the tag is made, so the copy foretells the draw without using
    // it up. A parameter of 10 gives 10 / 2 = 5 plus 0 to 10, so 5 to 15, times 15 frames: 75 to
    // 225.
    const int32_t expected = (10 / 2 + draws(0, 10)) * 15;
    Read(Lines({{"R", "2,51,0,10,13,0,4"}}, "G=2,G,R\n"));
    // The live tag, its trigger and the timer come into being at this first lookup, not at Read.
    // That is why Started equals the current frame.
    TriggerClass* const random_last = Tag("G")->FirstTrigger;
    EXPECT_EQ(random_last->Timer.Duration, expected);
    EXPECT_EQ(random_last->Timer.Started, GameFrame);
    Clear_Triggers();

    // With the order swapped, event 13 comes last and its 4 sets the timer: 4 * 15 = 60 frames,
    // whatever 51 drew before. Both events test that one timer, so they come true together after
    // 60 frames.
    Read(Lines({{"E", "2,13,0,4,51,0,10"}}, "G=2,G,E\n"));
    TriggerClass* const elapsed_last = Tag("G")->FirstTrigger;
    EXPECT_EQ(elapsed_last->Timer.Duration, 60);
    EXPECT_FALSE(Tag("G")->Spring(13));
    GameFrame += 60;
    EXPECT_TRUE(Tag("G")->Spring(13));
    Clear_Triggers();

    Read(Lines({{"Z", "1,13,0,0"}}, "G=0,G,Z\n"));
    EXPECT_TRUE(Tag("G")->Spring(13)) << "a time of 0 has run out at once";
}

TEST_F(Tags_, AVariableChangeRestartsTheTimersOfTriggersWatchingIt)
{
    Scen->Set_Global_Variable(3, false);
    // W starts disabled and watches variable 3; U is enabled and watches variable 5. Only variable
    // 3 changes below, so only W's timer may restart.
    Read(Lines({{"W", "2,13,0,4,27,0,3", "<none>", "1"}, {"U", "2,13,0,4,27,0,5"}}, "G=2,G,W\nH=2,H,U\n"));
    TriggerClass* const watching = Tag("G")->FirstTrigger;
    TriggerClass* const other = Tag("H")->FirstTrigger;
    ASSERT_FALSE(watching->IsEnabled);
    const int32_t start = GameFrame;
    // Moving 30 frames on sets a restarted timer apart from one that still has its first start
    // frame.
    GameFrame += 30;
    Scen->Set_Global_Variable(3, true);
    EXPECT_EQ(watching->Timer.Started, GameFrame) << "restarted, although disabled";
    EXPECT_EQ(other->Timer.Started, start);
}

TEST_F(Tags_, DifficultyGatesTheTriggersAtTheirMaking)
{
    // Difficulties 0, 1 and 2 look at the easy, medium and hard flag. A value outside these, such
    // as 7, is not gated at all, even with every flag 0. The disabled flag wins over a matching
    // difficulty, as the last row shows.
    const struct {
        int32_t Difficulty;
        const char* Flags;  // disabled, easy, medium, hard
        bool Enabled;
    } cases[] = {
        {0, "0,1,0,0", true}, {0, "0,0,1,1", false}, {1, "0,0,1,0", true}, {1, "0,1,0,1", false},
        {2, "0,0,0,1", true}, {2, "0,1,1,0", false}, {7, "0,0,0,0", true}, {0, "1,1,1,1", false},
    };
    for (const auto& c : cases) {
        // The difficulty must be set before the tag is looked up below, because the trigger reads
        // it when it is made.
        Scen->Difficulty = c.Difficulty;
        Read(std::string("[Triggers]\nT=Azure,<none>,T,") + c.Flags + ",0\n[Tags]\nG=2,G,T\n");
        EXPECT_EQ(Tag("G")->FirstTrigger->IsEnabled, c.Enabled) << c.Difficulty << " " << c.Flags;
        Clear_Triggers();
    }
}

// Three tags in the per-frame list, all due at once; the first and the
// last fire once and go. None is skipped, none offered the frame twice.
TEST_F(Tags_, SpentTagsLeaveThePerFrameWalkWithoutSkippingOne)
{
    // A and C are volatile and B is persistent. When A leaves the list during the walk, B slides
    // into its slot, so a walk that simply stepped on would miss it.
    Read(Lines({{"V1", "1,13,0,0"}, {"P", "1,13,0,0"}, {"V2", "1,13,0,0"}}, "A=0,A,V1\nB=2,B,P\nC=0,C,V2\n"));
    for (const char* id : {"A", "B", "C"}) {
        TagListB.Add(Tag(id));
    }
    World.Logic_Step();
    EXPECT_EQ(Fired(), (std::vector<std::string>{"V1", "P", "V2"}));
    ASSERT_EQ(TagListB.Count(), 1);
    EXPECT_STREQ(TagListB[0]->Type->IniName, "B");
    EXPECT_EQ(Tags.Count(), 1) << "the spent tags were deleted";
}

// A vehicle settling in a cell springs the cell's tag (1), the tags that
// watch its marked row (25), then the zone watchers of TagListA (24), of
// which two spend themselves without a third being skipped.
TEST_F(Tags_, ACellEntrySpringsTheCellTheCrossingsAndTheZoneWatchers)
{
    Read(Lines({{"E", "1,1,0,-1"}, {"R", "1,25,0,-1"}, {"A", "1,24,0,-1"}, {"B", "1,24,0,-1"}, {"C", "1,24,0,-1"}},
               "TE=2,TE,E\nTR=2,TR,R\nTA=0,TA,A\nTB=2,TB,B\nTC=0,TC,C\n"));
    auto unit = World.Make_Unit(World.Type<UnitTypeClass>("TANK"), World.House("Azure"), 4, 6);
    CellClass& cell = *unit->Get_Cell_Ptr();
    cell.Set_Tag(Tag("TE"));
    // TR's cell shares its row with the unit's cell, five columns away. It is the mark on the
    // entered cell that brings it in, not a tag on that cell.
    World.Cell(9, 6).Set_Tag(Tag("TR"));
    cell.Flags2 |= CELL2_ROW_EVENT;
    for (const char* id : {"TA", "TB", "TC"}) {
        // The zone watchers are placed in a third cell, so they cannot be confused with the
        // entered cell's own tag.
        Tag(id)->Set_Cell(World.At(6, 6));
        TagListA.Add(Tag(id));
    }
    FootCellRows.Spring_Cell_Events(*unit, cell);
    EXPECT_EQ(Fired(), (std::vector<std::string>{"E", "R", "A", "B", "C"}));
    ASSERT_EQ(TagListA.Count(), 1);
    EXPECT_EQ(TagListA[0], Tag("TB"));
    cell.Flags2 &= ~CELL2_ROW_EVENT;
    cell.Set_Tag(nullptr);
    World.Cell(9, 6).Set_Tag(nullptr);
    unit->Remove_From_Map();
}

// An agent's cell entry also reports the house and the infantry type it
// poses as; anyone else's reports only the entry.
TEST_F(Tags_, AnAgentsCellEntryTellsWhomItPosesAs)
{
    Register_Class_Factories();
    InfantryTypeClass* const spy_type = World.Type<InfantryTypeClass>("SPY");
    InfantryTypeClass* const rifle_type = World.Type<InfantryTypeClass>("RIFLE");
    HouseClass* const azure = World.House("Azure");
    HouseClass* const crimson = World.House("Crimson");
    ASSERT_TRUE(spy_type && rifle_type && azure && crimson);
    // Event 53 is matched against the country index of Crimson and event 54 against the heap ID of
    // RIFLE. The spy is an Azure SPY, so it can meet either only through its disguise.
    Read(Lines({{"H", "1,53,0," + std::to_string(crimson->Type->CountryIndex)},
                {"I", "1,54,0," + std::to_string(rifle_type->Get_Heap_ID())}},
               "TH=0,TH,H\nTI=0,TI,I\n"));
    auto copied = std::make_unique<InfantryClass>(rifle_type, crimson);
    auto spy = std::make_unique<InfantryClass>(spy_type, azure);
    auto rifle = std::make_unique<InfantryClass>(rifle_type, azure);
    ASSERT_TRUE(World.Place(*copied, 10, 10));
    ASSERT_TRUE(World.Place(*spy, 4, 6));
    ASSERT_TRUE(World.Place(*rifle, 5, 6));
    spy->Take_Disguise(copied.get());
    CellClass& cell = *spy->Get_Cell_Ptr();
    for (const char* id : {"TH", "TI"}) {
        SCOPED_TRACE(id);
        cell.Set_Tag(Tag(id));
        Fired().clear();
        // The plain rifleman goes first, since both tags are volatile and a wrong firing would
        // spend them. For TI it really is a RIFLE, yet must not fire, because only a disguise is
        // reported.
        FootCellRows.Spring_Cell_Events(*rifle, cell);
        EXPECT_TRUE(Fired().empty());
        FootCellRows.Spring_Cell_Events(*spy, cell);
        // Stepping one character into the ID drops the T, so tag TH is expected to fire trigger H.
        EXPECT_EQ(Fired(), std::vector<std::string>{std::string(id + 1)});
    }
    cell.Set_Tag(nullptr);
    Remove(copied);
    Remove(spy);
    Remove(rifle);
    Revoke_Class_Factories();
}

// [CellTags] by the scenario format's cell numbers: each named cell gets
// the live tag of its type once; numbers off the map and unknown names give
// nothing; the writer gives every tagged cell back in the later form.
TEST_F(Tags_, CellTagsReadAndWriteBack)
{
    // The format number is global, so it is kept here and put back at the end for the tests that
    // follow.
    const int32_t format = NewINIFormat;
    const Cell a = World.At(4, 6);
    const Cell b = World.At(5, 7);
    // Format 4 counts 1000 cells to a row and format 3 counts 128. A cell with X 4 and Y 6 is 6 *
    // 1000 + 4 = 6004 in the first and 6 * 128 + 4 = 772 in the second.
    const struct {
        int32_t Format;
        int32_t Width;
    } cases[] = {{4, 1000}, {3, 128}};
    for (const auto& c : cases) {
        NewINIFormat = c.Format;
        const auto number = [&c](const Cell& cell) { return std::to_string(cell.Y * c.Width + cell.X); };
        GameINIClass& ini = Ini("[Tags]\nG=2,G,<none>\nH=0,H,<none>\n[CellTags]\n" + number(a) + "=G\n" +
                                number(b) + "=H\n-5=G\n99999999=G\n1=none\n");
        // The tag types have to be known before the cell section is read, as its entries name
        // them.
        TagTypeClass::Read_Scenario_INI(ini);
        MapSectionRows.Read_Cell_Tags(ini);
        EXPECT_EQ(TheMap[a]->AttachedTag, Tag("G")) << c.Format;
        EXPECT_EQ(TheMap[b]->AttachedTag, Tag("H")) << c.Format;
        EXPECT_EQ(Tag("G")->Get_Cell(), a);
        EXPECT_EQ(Tag("G")->AttachCount, 1);
        // The three bad entries must not leave a live tag behind, so only those of G and H exist.
        EXPECT_EQ(Tags.Count(), 2);

        GameINIClass written;
        MapSectionRows.Write_Cell_Tags(written);
        EXPECT_EQ(written.Entry_Count("CellTags"), 2);
        // The keys use 1000 in both passes: the writer keeps to the later form even while the
        // format number is 3.
        EXPECT_EQ(Value(written, "CellTags", std::to_string(a.Y * 1000 + a.X).c_str()), "G");
        EXPECT_EQ(Value(written, "CellTags", std::to_string(b.Y * 1000 + b.X).c_str()), "H");
        TheMap[a]->Set_Tag(nullptr);
        TheMap[b]->Set_Tag(nullptr);
        Clear_Triggers();
    }
    NewINIFormat = format;
}

TEST_F(Tags_, ACellTagLeavingItsListMovesTheCellEntryWalkBack)
{
    Read("[Tags]\nA=0,A,<none>\nB=0,B,<none>\nC=0,C,<none>\n");
    // The index drops by one when the tag that goes stands at or before it, and stays when the tag
    // stands after it. Losing A at index 0 gives -1, so that the next step forward lands on slot
    // 0, where B now is.
    const struct {
        const char* Gone;
        int32_t Index;
        int32_t After;
    } cases[] = {{"A", 1, 0}, {"B", 1, 0}, {"C", 1, 1}, {"A", 0, -1}};
    for (const auto& c : cases) {
        TagListA.Clear();
        for (const char* id : {"A", "B", "C"}) {
            TagListA.Add(Tag(id));
        }
        CellTagIndex = c.Index;
        Forget_Cell_Tag(Tag(c.Gone));
        EXPECT_EQ(CellTagIndex, c.After) << c.Gone << " at " << c.Index;
        EXPECT_EQ(TagListA.Count(), 2);
    }
    // The walk index is a global that the fixture does not reset, and the last row leaves it at
    // -1.
    CellTagIndex = 0;
}

TEST_F(Tags_, TheScenarioStartSharesTheTagsOutByTheirAttachBits)
{
    Read(Lines({{"TIMED", "1,13,0,9"}, {"ZONE", "1,24,0,-1"}, {"HOUSE", "1,9,0,2"}, {"HIT", "1,6,0,0"}},
               "L=2,L,TIMED\nZ=2,Z,ZONE\nH=2,H,HOUSE\nO=2,O,HIT\n"));
    HouseClass* const azure = World.House("Azure");
    // No live tag exists before this call, so all those counted below were made by the share-out
    // itself.
    Distribute_Tags();
    const std::vector<TagClass*> logic(TagListB.Items, TagListB.Items + TagListB.Count());
    const std::vector<TagClass*> cells(TagListA.Items, TagListA.Items + TagListA.Count());
    const std::vector<TagClass*> house(azure->Tags.Items, azure->Tags.Items + azure->Tags.Count());
    EXPECT_EQ(logic, (std::vector<TagClass*>{Tag("L")}));
    EXPECT_EQ(cells, (std::vector<TagClass*>{Tag("Z")}));
    EXPECT_EQ(house, (std::vector<TagClass*>{Tag("H")}));
    // Tag("O") must not be called before this count, since the lookup would make the missing tag.
    // The three lookups above only find tags that are already there.
    EXPECT_EQ(Tags.Count(), 3) << "an object's tag is made by its object";

    // A tag that goes leaves every list.
    delete Tag("H");
    EXPECT_EQ(azure->Tags.Count(), 0);
}

TEST_F(Tags_, RemovedTypesTakeTheirLiveObjectsWithThem)
{
    Read(Lines({{"A", "1,8,0,0", "B"}, {"B", "1,8,0,0"}}, "G=2,G,A\n"));
    TagClass* const tag = Tag("G");
    const int32_t events = TEvents.Count();
    delete TriggerTypeClass::From_Name("B");
    EXPECT_EQ(TEvents.Count(), events - 1);
    EXPECT_STREQ(TagTypeClass::From_Name("G")->FirstTriggerType->IniName, "A");
    // A's link to the deleted type must be cleared, or a later walk along the types would follow a
    // dead pointer.
    EXPECT_EQ(TriggerTypeClass::From_Name("A")->Next, nullptr);
    // B's live trigger stays at the head of the chain without a type. A walk therefore has to
    // allow for a null Type and go on to A behind it.
    ASSERT_NE(tag->FirstTrigger, nullptr);
    EXPECT_EQ(tag->FirstTrigger->Type, nullptr) << "B's trigger lost its type and springs no more";
    EXPECT_TRUE(tag->Spring(8));
    EXPECT_EQ(Fired(), (std::vector<std::string>{"A"}));

    delete TagTypeClass::From_Name("G");
    Delete_Dead_Objects();
    EXPECT_EQ(Tags.Count(), 0);
    EXPECT_EQ(Triggers.Count(), 0);
    // Nothing here deletes type A directly, so a count of 0 shows that it went along with the tag
    // type, and its event too.
    EXPECT_EQ(TriggerTypes.Count(), 0);
    EXPECT_EQ(TEvents.Count(), 0);
}

}  // namespace
