// Trigger actions: their lines, their chains under a trigger type, their
// saved records, checksums and the rows and numbers still left to others.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "action_fixture.h"
#include "ai/team_type.h"
#include "audio/vox.h"
#include "foundation/crc.h"
#include "platform/memory_stream_ref.h"
#include "scenario/comma_tokens.h"
#include "slot_check.h"
#include "world/test_world.h"

namespace {

using ActionLines = ActionTest;
using ActionChains = ActionTest;
using ActionSave = ActionTest;

// The buffer starts as an empty string and its size goes along as the limit. The return copies it
// into a std::string, so the result does not point into this function.
std::string Line_Of(const TActionClass& action)
{
    char line[TActionClass::LINE_LENGTH] = "";
    action.Write_INI(line, sizeof(line));
    return line;
}

TEST(ActionSlots, DeclaredByTheClass)
{
    slot_check::Expect_Slots({
        BUILT(TActionClass, GetClassID),  BUILT(TActionClass, Load),     BUILT(TActionClass, Save),
        BUILT(TActionClass, Detach),      BUILT(TActionClass, Get_RTTI), BUILT(TActionClass, Size_Of),
        BUILT(TActionClass, Compute_CRC), BUILT(TActionClass, Get_Heap_ID),
    });
}

// Four team types "01000000" to "01000003" stand at entries 0 to 3: a
// short argument is an entry, a long one an ID.
TEST_F(ActionLines, FieldsReadAndWriteBack)
{
    // The world's own team types make room.
    while (TeamTypes.Count() > 0) {
        // Deleting a team type takes it out of TeamTypes, which is what ends the loop. Working
        // from the end leaves the remaining entries in place.
        delete TeamTypes[TeamTypes.Count() - 1];
    }
    for (const char* id : {"01000000", "01000001", "01000002", "01000003"}) {
        // The order of making fixes the entry numbers: argument "3" finds "01000003" only because
        // that ID is made fourth in an emptied list.
        TeamTypeClass::Find_Or_Make(id);
    }
    // Gives the speech names something to find. Names match without regard to case: "EVA_HELLO" is
    // read as entry 0 and written back as "EVA_Hello".
    new VoxClass("EVA_Hello");
    // A line has eight fields: the action's number, the kind of its argument, the argument, four
    // numbers and the waypoint. Each case is read into a new action, compared field by field and
    // written out again.
    const struct {
        const char* Line;
        // The argument as a number, or the entry of a name in its list. For action 104 the
        // argument is the team type and Value comes from the last field.
        int32_t Value;
        // Counted from letters: A is 0, Z 25, AA 26. AZ is 1 * 26 + 25 = 51 and BA 2 * 26 + 0 =
        // 52; small letters count the same.
        int32_t Waypoint;
        const char* Team;  // the team type's ID; null for none
        // At most 31 characters are kept: of the 36 given in the long case, the last five are cut.
        const char* Text;
        // Not always the line read: an index comes back as the ID, a name in its list's spelling,
        // and absent fields as zeros and A.
        const char* Written;
    } cases[] = {
        {"1,0,5,0,0,0,0,A", 5, 0, nullptr, "", "1,0,5,0,0,0,0,A"},
        {"4,1,01000002,0,0,0,0,B", 0, 1, "01000002", "", "4,1,01000002,0,0,0,0,B"},
        {"4,1,3,0,0,0,0,C", 0, 2, "01000003", "", "4,1,01000003,0,0,0,0,C"},
        // Past the registry's end names nothing, as -1 and "<none>" do; a
        // null team type writes kind 0.
        {"4,1,7,0,0,0,0,A", 0, 0, nullptr, "", "4,0,0,0,0,0,0,A"},
        {"4,1,-1,0,0,0,0,A", 0, 0, nullptr, "", "4,0,0,0,0,0,0,A"},
        {"7,1,<none>,0,0,0,0,A", 0, 0, nullptr, "", "7,0,0,0,0,0,0,A"},
        // A new ID is made.
        {"80,1,0A00BEEF,0,0,0,0,D", 0, 3, "0A00BEEF", "", "80,1,0A00BEEF,0,0,0,0,D"},
        {"104,5,01000001,0,0,0,0,3", 3, 0, "01000001", "", "104,5,01000001,0,0,0,0,3"},
        {"11,4,-1,0,0,0,0,A", 0, 0, nullptr, "", "11,4,-1,0,0,0,0,A"},
        {"103,4,Mission:Timer,0,0,0,0,A", 0, 0, nullptr, "Mission:Timer", "103,4,Mission:Timer,0,0,0,0,A"},
        {"11,4,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,0,0,0,0,A", 0, 0, nullptr, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234",
         "11,4,ABCDEFGHIJKLMNOPQRSTUVWXYZ01234,0,0,0,0,A"},
        {"21,6,EVA_HELLO,0,0,0,0,A", 0, 0, nullptr, "", "21,6,EVA_Hello,0,0,0,0,A"},
        // Unknown names are -1: "none" or "<none>" by the name's own list.
        {"21,6,EVA_Gone,0,0,0,0,A", -1, 0, nullptr, "", "21,6,none,0,0,0,0,A"},
        {"19,7,Boom,0,0,0,0,A", -1, 0, nullptr, "", "19,7,<none>,0,0,0,0,A"},
        {"20,8,Song,0,0,0,0,A", -1, 0, nullptr, "", "20,8,none,0,0,0,0,A"},
        {"40,0,0,1,-2,3,4,A", 0, 0, nullptr, "", "40,0,0,1,-2,3,4,A"},
        {"1,0,0,0,0,0,0,AA", 0, 26, nullptr, "", "1,0,0,0,0,0,0,AA"},
        {"1,0,0,0,0,0,0,az", 0, 51, nullptr, "", "1,0,0,0,0,0,0,AZ"},
        {"1,0,0,0,0,0,0,BA", 0, 52, nullptr, "", "1,0,0,0,0,0,0,BA"},
        // A field that is not there leaves waypoint A; a number stops at
        // its first non-digit.
        {"1,0,3x", 3, 0, nullptr, "", "1,0,3,0,0,0,0,A"},
        // The kind written follows the number, not the kind read.
        {"2,1,01000000,0,0,0,0,A", 0, 0, "01000000", "", "2,0,0,0,0,0,0,A"},
    };
    for (const auto& c : cases) {
        TActionClass action;
        CommaTokens tokens(c.Line);
        action.Read_INI(tokens);
        EXPECT_EQ(action.Value, c.Value) << c.Line;
        EXPECT_EQ(action.Waypoint, c.Waypoint) << c.Line;
        // Two null pointers count as equal here, while a null against a text fails, so one check
        // covers the cases with and without a team.
        EXPECT_STREQ(action.TeamType != nullptr ? action.TeamType->IniName : nullptr, c.Team) << c.Line;
        EXPECT_STREQ(action.Text, c.Text) << c.Line;
        // An empty text is handed out as null, so callers need only one test for having none.
        EXPECT_EQ(action.Get_Text() == nullptr, c.Text[0] == '\0') << c.Line;
        EXPECT_EQ(Line_Of(action), c.Written) << c.Line;
    }
    EXPECT_EQ(TeamTypes.Count(), 5) << "one made, by 0A00BEEF";

    TActionClass two;
    CommaTokens tokens("106,9,7,0,0,0,0,12");
    two.Read_INI(tokens);
    EXPECT_EQ(two.Value, 7);
    // This action keeps a second number where others have their waypoint, so 12 is read as digits
    // and comes back as digits.
    EXPECT_EQ(two.Value2, 12);
    EXPECT_EQ(Line_Of(two), "106,9,7,0,0,0,0,12");
    // The same object under another number: what is written follows the present Action, so the
    // kind is 0, Value 7 stays, and the last field is the waypoint again.
    two.Action = ACTION_WINNER_IS;
    two.Waypoint = -1;
    EXPECT_EQ(Line_Of(two), "1,0,7,0,0,0,0,") << "no waypoint writes an empty last field";
}

TEST_F(ActionLines, TriggerAndTagTypeArguments)
{
    TActionClass destroy;
    CommaTokens first("12,2,Bridge,0,0,0,0,A");
    destroy.Read_INI(first);
    // "Bridge" did not exist before; reading the line made the type, just as a new ID makes a team
    // type.
    ASSERT_NE(destroy.TriggerType, nullptr);
    EXPECT_STREQ(destroy.TriggerType->IniName, "Bridge");
    EXPECT_EQ(Line_Of(destroy), "12,2,Bridge,0,0,0,0,A");
    // A short argument is the entry of its own registry.
    TActionClass again;
    CommaTokens second("22,2,0,0,0,0,0,A");
    again.Read_INI(second);
    // The 0 is looked up among the trigger types, where Bridge is the first entry, so both actions
    // share one type.
    EXPECT_EQ(again.TriggerType, destroy.TriggerType);

    TActionClass tag;
    CommaTokens third("70,3,Convoy,0,0,0,0,A");
    tag.Read_INI(third);
    ASSERT_NE(tag.TagType, nullptr);
    EXPECT_EQ(Line_Of(tag), "70,3,Convoy,0,0,0,0,A");
    TActionClass none;
    // Only Convoy stands among the tag types, so entry 5 names nothing. The action then writes
    // kind 0 and argument 0.
    CommaTokens fourth("70,3,5,0,0,0,0,A");
    none.Read_INI(fourth);
    EXPECT_EQ(none.TagType, nullptr);
    EXPECT_EQ(Line_Of(none), "70,0,0,0,0,0,0,A");
    // A type whose ID would read as an index is written as its index.
    TriggerTypeClass* const two = TriggerTypeClass::Find_Or_Make("T2");
    // Bridge holds entry 0. The written line below contains this index, so the test stops here if
    // the entry is another.
    ASSERT_EQ(TriggerTypes.ID(two), 1);
    TActionClass short_id;
    short_id.Action = ACTION_ENABLE_TRIGGER;
    short_id.TriggerType = two;
    EXPECT_EQ(Line_Of(short_id), "53,2,1,0,0,0,0,A");
    CommaTokens fifth(Line_Of(short_id).c_str());
    short_id.Read_INI(fifth);
    EXPECT_EQ(short_id.TriggerType, two);
    // Removing the types lets go of them.
    delete destroy.TriggerType;
    // Deleting through one action's pointer is enough. The removal reaches every action that held
    // the type, which is why both "destroy" and "again" end up null.
    delete tag.TagType;
    EXPECT_EQ(destroy.TriggerType, nullptr);
    EXPECT_EQ(again.TriggerType, nullptr);
    EXPECT_EQ(tag.TagType, nullptr);
}

// The "Actions" entry: a count, then the actions' fields in line order.
TEST_F(ActionChains, EntriesReadInOrderAndWriteBackByteForByte)
{
    // One entry holds all actions of a trigger type: the count, then eight fields for each.
    // Actions lists the numbers expected in the chain.
    const struct {
        const char* Entry;
        std::vector<int32_t> Actions;
        // The count is written from the chain and not kept from the entry: 5 with two actions
        // present comes back as 2, and -2 as 0.
        const char* Written;
    } cases[] = {
        {"3,1,0,5,0,0,0,0,A,28,0,4,0,0,0,0,B,97,0,0,0,0,0,0,A", {1, 28, 97},
         "3,1,0,5,0,0,0,0,A,28,0,4,0,0,0,0,B,97,0,0,0,0,0,0,A"},
        // A count past the fields reads what is there; a short last action
        // keeps the defaults of what it lacks.
        {"5,1,0,5,0,0,0,0,A,97,0", {1, 97}, "2,1,0,5,0,0,0,0,A,97,0,0,0,0,0,0,A"},
        // An action without a waypoint writes its last field empty; the
        // action after it stays in place.
        {"2,1,0,7,0,0,0,0,,97,0,0,0,0,0,0,A", {1, 97}, "2,1,0,7,0,0,0,0,,97,0,0,0,0,0,0,A"},
        {"-2,1,0,5,0,0,0,0,A", {}, "0"},
        {"0", {}, "0"},
    };
    for (const auto& c : cases) {
        Read(Lines({{"T", "1,8,0,0"}}, "") + "[Actions]\nT=" + c.Entry + "\n");
        TriggerTypeClass* const type = TriggerTypeClass::From_Name("T");
        // A type without actions must still exist; only its chain is empty.
        ASSERT_NE(type, nullptr);
        std::vector<int32_t> read;
        for (const TActionClass* action : TAction_Chain(type->Actions)) {
            read.push_back(action->Action);
        }
        EXPECT_EQ(read, c.Actions) << c.Entry;
        // TActions holds every action made, so this finds actions created for a count that is too
        // high, even if they never joined the chain.
        EXPECT_EQ(TActions.Count(), static_cast<int32_t>(c.Actions.size())) << "no empty actions";
        GameINIClass written;
        TriggerTypeClass::Write_Scenario_INI(written);
        EXPECT_EQ(Value(written, "Actions", "T"), c.Written) << c.Entry;
        Clear_Triggers();
        // The next case counts from 0 again, so actions left behind here would spoil its result.
        EXPECT_EQ(TActions.Count(), 0) << "the actions go with their type";
    }
}

TEST_F(ActionChains, RemovalClosesTheChainAndTheTypeAsksItsActions)
{
    // The three numbers differ, so the chain's order and the removal of a particular action can be
    // told apart.
    Read(Lines({{"T", "1,13,0,1"}}, "") + "[Actions]\nT=3,97,0,0,0,0,0,0,A,14,0,0,0,0,0,0,A,15,0,0,0,0,0,0,A\n");
    TriggerTypeClass* const type = TriggerTypeClass::From_Name("T");
    TActionClass* const first = type->Actions;
    TActionClass* const middle = first->Next;
    TActionClass* const last = middle->Next;
    EXPECT_TRUE(type->Has_Action(ACTION_NONE_15));
    EXPECT_FALSE(type->Has_Action(ACTION_WINNER_IS));
    EXPECT_EQ(type->Attaches_To() & ATTACH_OBJECT, ATTACH_OBJECT) << "action 14 works on attached objects";
    // The removal bridges the gap by itself: first is linked to last, without any call on the
    // type.
    delete middle;
    EXPECT_EQ(first->Next, last);
    // The answer is worked out from the present chain and events; with action 14 gone, nothing in
    // the type asks for an object.
    EXPECT_EQ(type->Attaches_To() & ATTACH_OBJECT, 0) << "the elapsed-time event is of no object";
    EXPECT_TRUE(type->Remove_Action(first));
    // Removing the head moves the type's link on to the next action.
    EXPECT_EQ(type->Actions, last);
    EXPECT_FALSE(type->Remove_Action(first)) << "no longer in the chain";
    delete last;
    EXPECT_EQ(type->Actions, nullptr) << "the type's own link lets go";
    // Only middle and last were deleted here, so a count of 0 shows that Remove_Action took first
    // out of the registry too.
    EXPECT_EQ(TActions.Count(), 0);
}

// Firing runs each action of an enabled trigger in chain order.
TEST_F(ActionChains, FiringRunsTheChainOfAnEnabledTrigger)
{
    // Q has no actions at all and D is marked disabled. T sets global 4 between two toggles, so
    // the variable shows that the middle of the chain ran.
    Read(Lines({{"T", "1,8,0,0"}, {"Q", "1,8,0,0"}, {"D", "1,8,0,0", "<none>", "1"}}, "") +
         "[Actions]\nT=3,97,0,0,0,0,0,0,A,28,0,4,0,0,0,0,A,97,0,0,0,0,0,0,A\n"
         "D=1,97,0,0,0,0,0,0,A\n");
    const bool crate = Scen->TrainCrate;
    TriggerClass* const fired = TriggerClass::Find_Or_Make(TriggerTypeClass::From_Name("T"));
    EXPECT_TRUE(fired->Fire(nullptr, Cell()));
    // Two toggles cancel out, which alone would look like no run at all; the global variable
    // checked next settles it.
    EXPECT_EQ(Scen->TrainCrate, crate) << "toggled twice";
    bool set = false;
    // The call answers whether the variable exists and stores its state in "set". The &&
    // guarantees that the state is read only after the call.
    EXPECT_TRUE(Scen->Get_Global_Variable(4, set) && set);

    // The trigger is enabled, but with an empty chain no action answers true, so firing reports
    // false.
    EXPECT_FALSE(TriggerClass::Find_Or_Make(TriggerTypeClass::From_Name("Q"))->Fire(nullptr, Cell()))
        << "no action answered";
    TriggerClass* const disabled = TriggerClass::Find_Or_Make(TriggerTypeClass::From_Name("D"));
    // D has a toggle in its chain, so the unchanged flag shows that nothing ran, not just that the
    // answer was false.
    EXPECT_FALSE(disabled->Fire(nullptr, Cell()));
    EXPECT_EQ(Scen->TrainCrate, crate);
}

// An action that forces or deletes the trigger it runs in.
TEST_F(ActionChains, ATriggerActingOnItselfNeitherRecursesNorVanishes)
{
    // The order within each chain matters. Force toggles before it forces itself, so a second run
    // would toggle back; Kill deletes itself before it toggles, so the toggle shows that the chain
    // continued.
    Read(Lines({{"Force", "1,8,0,0"}, {"Kill", "1,8,0,0"}}, "") +
         "[Actions]\nForce=2,97,0,0,0,0,0,0,A,22,2,Force,0,0,0,0,A\nKill=2,12,2,Kill,0,0,0,0,A,97,0,0,0,0,0,0,A\n");
    const bool crate = Scen->TrainCrate;
    TriggerClass* const forcing = TriggerClass::Find_Or_Make(TriggerTypeClass::From_Name("Force"));
    EXPECT_TRUE(forcing->Fire(nullptr, Cell()));
    EXPECT_NE(Scen->TrainCrate, crate) << "run once: forcing its own type does not fire it again";

    TriggerClass* const deleting = TriggerClass::Find_Or_Make(TriggerTypeClass::From_Name("Kill"));
    EXPECT_TRUE(deleting->Fire(nullptr, Cell()));
    // Force flipped the flag once and Kill flipped it back, so equality here means one more
    // toggle.
    EXPECT_EQ(Scen->TrainCrate, crate) << "the rest of its chain still ran";
    // Until the queue is worked off, the trigger is marked destroyed yet still listed, so code
    // that walks Triggers can still meet it.
    EXPECT_GE(Triggers.ID(deleting), 0) << "a firing trigger is queued, not deleted";
    EXPECT_TRUE(deleting->IsDestroyed);
    EXPECT_GE(DeadObjects.ID(deleting), 0);
}

TEST_F(ActionSave, RecordsLoadBackWithTheirLinksAndChecksums)
{
    TeamTypeClass* const team = TeamTypeClass::Find_Or_Make("01000000");
    // The three actions cover the kinds of links and fields: a team type, a tag type, and a text
    // with four numbers and waypoint AB, which is 27.
    Read(Lines({{"T", "1,8,0,0"}}, "Guard=2,G,T\n") +
         "[Actions]\nT=3,4,1,01000000,0,0,0,0,C,70,3,Guard,0,0,0,0,A,11,4,Mission:Hello,1,2,3,4,AB\n");
    TriggerTypeClass* const type = TriggerTypeClass::From_Name("T");
    const std::vector<TActionClass*> chain = TAction_Chain(type->Actions);
    ASSERT_EQ(chain.size(), 3u);
    // Set by hand because the line of action 11 has no place for it. Only the record can bring it
    // back.
    chain[2]->Value2 = 9;
    SwizzleManager.Start_Save();
    std::vector<std::vector<uint8_t>> bytes;
    std::vector<int32_t> crcs;
    // Line and checksum are the measure of the loaded actions, so the checksums are taken from the
    // originals while these still have their links.
    for (TActionClass* action : chain) {
        StreamRef out;
        ASSERT_EQ(action->Save(out, true), S_OK);
        bytes.push_back(out->Bytes());
        CRCAccumulator crc;
        action->Compute_CRC(crc);
        crcs.push_back(crc.Value());
    }
    // Whatever is noted from here on comes from the loads alone; entries left from before could
    // resolve a link by accident.
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    std::vector<std::unique_ptr<TActionClass>> loaded;
    for (const std::vector<uint8_t>& record : bytes) {
        // The loaded actions are new objects beside the originals, which still stand, so a link to
        // the wrong set can be noticed.
        loaded.push_back(std::make_unique<TActionClass>());
        StreamRef in(record);
        ASSERT_EQ(loaded.back()->Load(in), S_OK);
    }
    // The types are the scenario's: announced by their own loads.
    for (AbstractClass* object : std::initializer_list<AbstractClass*>{team, TagTypes[0]}) {
        // The records name their types by save key. Each type is registered under its key with its
        // present address; without this the links to team and tag type would have nothing to
        // resolve to.
        SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(object), object);
    }
    // Comes after all loads: the first record links to the second action, whose address is known
    // only once it is loaded. A default SwizzleFaults means that no link was left open.
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    for (size_t i = 0; i < chain.size(); ++i) {
        CRCAccumulator crc;
        loaded[i]->Compute_CRC(crc);
        // Checksums take in the IDs of linked objects, so they can agree only after the links are
        // resolved.
        EXPECT_EQ(crc.Value(), crcs[i]) << i;
        EXPECT_EQ(Line_Of(*loaded[i]), Line_Of(*chain[i])) << i;
    }
    // Compared with the loaded neighbour: the chain has to join the new actions and not lead back
    // into the old one.
    EXPECT_EQ(loaded[0]->Next, loaded[1].get());
    EXPECT_EQ(loaded[0]->TeamType, team);
    EXPECT_EQ(loaded[1]->TagType, TagTypes[0]);
    EXPECT_EQ(loaded[2]->Next, nullptr);
    EXPECT_EQ(loaded[2]->Value2, 9);
    EXPECT_STREQ(loaded[2]->Text, "Mission:Hello");

    // A record cut anywhere fails and leaves no fix-up behind.
    for (size_t cut = 0; cut < bytes[1].size(); cut += 3) {
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        TActionClass blank;
        // The second record is used because it holds both a Next and a tag type, so a load that
        // stops halfway has links to leave behind. The stream gets its first "cut" bytes, from
        // none upwards in steps of 3.
        StreamRef in(std::vector<uint8_t>(bytes[1].begin(), bytes[1].begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_TRUE(FAILED(blank.Load(in))) << cut;
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
        EXPECT_EQ(SwizzleManager.Registrations.Count(), 0);
        EXPECT_EQ(blank.Next, nullptr);
    }
}

TEST_F(ActionSave, ChecksumsFollowTheirFieldOrderAndKeepTheirValue)
{
    Read(Lines({{"Target", "1,8,0,0"}}, "Guard=2,G,Target\n") +
         "[Actions]\nTarget=2,70,3,Guard,0,0,0,0,A,12,2,Target,7,0,0,0,B\n");
    TActionClass* const first = TriggerTypeClass::From_Name("Target")->Actions;
    // A nonzero value, so that leaving it out of the checksum or feeding it elsewhere changes the
    // result.
    first->Value = 6;
    CRCAccumulator fed;
    // Feeds by hand what the action should feed: its ID, its dirty flag, the next action's ID, its
    // number, the tag type's ID and its value. The result depends on the order, so these lines may
    // not be rearranged.
    fed.Add_Long(first->ID);
    fed.Add_Bool(first->Dirty);
    fed.Add_Long(first->Next->ID);
    fed.Add_Long(70);
    fed.Add_Long(first->TagType->ID);
    fed.Add_Long(6);
    CRCAccumulator crc;
    first->Compute_CRC(crc);
    EXPECT_EQ(crc.Value(), fed.Value());

    // Fixed IDs: a change of order or of what is fed shows here.
    TActionClass* const second = first->Next;
    first->ID = 1001;
    // The sums below are literals, so every ID and flag that enters them is pinned first. The
    // second action's ID also goes into the first one's sum through Next and must be set before
    // either is computed.
    first->Dirty = false;
    second->ID = 1002;
    second->Dirty = true;
    second->TriggerType->ID = 1003;
    first->TagType->ID = 1004;
    CRCAccumulator a;
    first->Compute_CRC(a);
    CRCAccumulator b;
    second->Compute_CRC(b);
    EXPECT_EQ(a.Value(), 947441549);
    // The second action covers what the first does not: the end of the chain, a trigger type in
    // place of a tag type, and the number 7 after the argument.
    EXPECT_EQ(b.Value(), -1143100738);
}

// Numbers of no effect yet, and those outside 1 to 117, do nothing and
// answer true; the services still off and the numbers still to come are
// listed with their owners.
TEST_F(ActionLines, NumbersAndServicesLeftToLaterWork)
{
    // The list is compared whole and in order, so connecting a service or renaming its owner means
    // changing the expected rows as well.
    std::vector<std::string> rows;
    for (const RowOwner& row : TAction_Missing_Rows()) {
        rows.push_back(std::string(row.Row) + " <- " + row.Owner);
    }
    const std::string sounds = "Sound definitions, audio events, play lists, sound effects";
    const std::string speech = "Speech, music themes, audio content";
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Queue_Radar_Movie <- Radar",
                        "Play_Sound <- " + sounds,
                        "Play_Sound_At <- " + sounds,
                        "Stop_Sounds_At <- " + sounds,
                        "Queue_Song <- " + speech,
                        "Speak <- " + speech,
                        "Flag_Tabs_To_Redraw <- Command bar, credits counter, planning model and building plans",
                    }));

    std::string later;
    // The numbers just outside the range at both ends and two well outside it; the unfinished ones
    // are added by the loop below.
    std::vector<int32_t> numbers = {ACTION_NONE, -1, ACTION_COUNT, 1000};
    for (const RowOwner& row : TAction_Missing_Actions()) {
        EXPECT_STREQ(row.Owner, "Reinforcements, remaining trigger actions, mission end, carry-over, neurons");
        later += std::string(later.empty() ? "" : ", ") + row.Row;
        // The list gives names only, so each is looked up among all the numbers. A name that fits
        // no number or fits two makes the count below wrong.
        for (int32_t n = 1; n < ACTION_COUNT; ++n) {
            if (std::strcmp(TActionClass::Name_Of(n), row.Row) == 0) {
                numbers.push_back(n);
            }
        }
    }
    std::cout << "Actions still to come: " << later << "\n";
    // Puts the list into the test report as well as on the console.
    RecordProperty("missing_actions", later);
    // 117 numbers less these 76 leave the 41 named in the message. Finishing an action changes
    // both figures.
    EXPECT_EQ(numbers.size(), 4u + 76u) << "41 numbers are done here";
    // These have no effect but are not listed as still to come, so they are added after the count
    // is checked.
    numbers.insert(numbers.end(), {ACTION_NONE_15, ACTION_NONE_39, ACTION_NONE_92, ACTION_NONE_93});
    for (const int32_t number : numbers) {
        // The scenario's checksum before and after stands for its state: an action that changes
        // anything the checksum covers is found.
        CRCAccumulator before;
        Scen->Compute_CRC(before);
        TActionClass action;
        action.Action = number;
        action.Value = 3;
        Cell cell;
        // House, trigger and object are all null, so these numbers must not follow any of them.
        EXPECT_TRUE(action(nullptr, nullptr, nullptr, cell)) << number;
        CRCAccumulator after;
        Scen->Compute_CRC(after);
        EXPECT_EQ(after.Value(), before.Value()) << number;
    }
}

// A world text's "Actions" lines load with their trigger types, come back
// in its dump, and go with the world.
TEST(ActionWorld, TheWorldTextCarriesActions)
{
    const std::string text = "world acts\nplayer Azure\nhouse Azure country=Azure control=player\n"
                             "triggers\n"
                             "Triggers T1=Azure,<none>,Clock,0,1,1,1,0\nEvents T1=1,13,0,20\n"
                             "Actions T1=2,97,0,0,0,0,0,0,A,28,0,4,0,0,0,0,C\n"
                             "Tags Clock=2,Clock,T1\n"
                             "picture\n......\n......\n......\n......\n......\n......\n";
    // Declared outside the block because the dump has to outlive its world: the first world must
    // be gone before the registry is counted and the second one is built.
    std::string dump;
    {
        TestWorld w = TestWorld::From_Text(text);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        EXPECT_EQ(TActions.Count(), 2);
        dump = w.Dump();
        // The line comes back just as it was given, so the two actions kept their order, the value
        // 4 and waypoint C.
        EXPECT_NE(dump.find("Actions T1=2,97,0,0,0,0,0,0,A,28,0,4,0,0,0,0,C\n"), std::string::npos) << dump;
    }
    EXPECT_EQ(TActions.Count(), 0);
    TestWorld again = TestWorld::From_Text(dump);
    ASSERT_TRUE(again.Loaded()) << again.Error();
    // Dumping the world built from the dump gives the same text, so nothing is lost or reordered
    // on the way through.
    EXPECT_EQ(again.Dump(), dump);
}

}  // namespace
