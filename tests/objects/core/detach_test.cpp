/*
 * Checks that an object going away is announced to the right tracker lists and services in the
 * right order, even when listeners drop out while being told. Listeners append their names to a
 * log that the test owns, and the log is compared with the expected sequence. Further tests cover
 * the freeing of inactive dead objects and the deletion of several types in one call, which must
 * leave the same lists as deleting them singly. The tracker lists and DeadObjects are globals, so
 * the fixture empties them before and after a test.
 */
#include "objects/core/detach.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "objects/core/core_objects.h"

namespace {

using Log = std::vector<std::string>;
using TrackerList = DynamicVectorClass<AbstractClass*>;

// A holder that writes its name into the log whenever it is told to let go
// of something, and may then take members out of its list.
class Member : public TestAbstract {
public:
    // The log is held by reference, so it has to be declared before the members that write to it
    // and outlive them.
    Member(Log& log, std::string name)
        : Journal(log)
        , Name(std::move(name))
    {
    }

    // The call is recorded before anything is removed, so a member that takes itself out of the
    // list still leaves its line in the log.
    void Detach(AbstractClass* target, bool all) override
    {
        Journal.push_back(Name);
        Targets.push_back(target);
        Alls.push_back(all);
        if (List != nullptr) {
            for (AbstractClass* gone : Removes) {
                List->Delete(gone);
            }
        }
    }

    Log& Journal;
    std::string Name;
    std::vector<AbstractClass*> Targets;
    std::vector<bool> Alls;
    // While this is null, the member only records and Removes is ignored. Neither the list nor the
    // pointers in Removes are owned.
    TrackerList* List = nullptr;
    std::vector<AbstractClass*> Removes;
};

// The tracker lists, by the step that walks each.
std::vector<DetachStep> List_Steps()
{
    // The result is in enum order, so a position in it equals the value of the step. This is what
    // lets a test pick the TypeTrackers member by index 3.
    std::vector<DetachStep> steps;
    for (int32_t i = 0; i < FIRST_DETACH_SERVICE; ++i) {
        steps.push_back(static_cast<DetachStep>(i));
    }
    return steps;
}

class DetachTest : public CoreTest {
protected:
    // Cleared at both ends: pointers left by other code must not receive calls here, and pointers
    // to this test's members must not stay in the globals for the next one.
    DetachTest() { Clear_Lists(); }
    ~DetachTest() override { Clear_Lists(); }

    static void Clear_Lists()
    {
        for (const DetachStep step : List_Steps()) {
            Detach_List(step).Clear();
        }
        DeadObjects.Clear();
    }
};

// An object going away, of one kind, on the map or not.
std::unique_ptr<AbstractClass> Leaving(RTTIType kind, bool map_object)
{
    auto object = std::make_unique<TestAbstract>(kind);
    // Set by hand and independently of the kind, so a table row decides whether the object counts
    // as a map object.
    object->IsObject = map_object ? 1 : 0;
    return object;
}

TEST_F(DetachTest, EachKindWalksItsListsAndTellsItsServicesInOrder)
{
    // The steps column mixes tracker lists and services in the order of the plan. In the row
    // marked as a type, the kind is not used: the object is then a TestType made directly.
    const struct {
        const char* name;
        RTTIType kind;
        bool map_object;
        bool type;
        Log steps;
    } cases[] = {
        {"house", RTTI_HOUSE, false, false, {"pending placement", "HouseTrackers", "logic"}},
        {"anim", RTTI_ANIM, true, false, {"pending placement", "AnimTrackers"}},
        {"particle system",
         RTTI_PARTICLESYSTEM,
         true,
         false,
         {"pending placement", "gas cloud", "ObjectTrackers", "bomb list", "kamikaze tracker", "command list",
          "tactical", "logic"}},
        {"unit",
         RTTI_UNIT,
         true,
         false,
         {"pending placement", "ObjectTrackers", "bomb list", "kamikaze tracker", "techno tracker", "command list",
          "tactical", "logic"}},
        {"infantry",
         RTTI_INFANTRY,
         true,
         false,
         {"pending placement", "ObjectTrackers", "bomb list", "kamikaze tracker", "techno tracker", "command list",
          "tactical", "logic"}},
        {"building",
         RTTI_BUILDING,
         true,
         false,
         {"pending placement", "ObjectTrackers", "bomb list", "kamikaze tracker", "command list", "tactical",
          "logic"}},
        {"bullet",
         RTTI_BULLET,
         true,
         false,
         {"pending placement", "ObjectTrackers", "bomb list", "kamikaze tracker", "command list", "tactical",
          "logic"}},
        {"type", RTTI_NONE, false, true, {"pending placement", "TypeTrackers", "rules"}},
        {"factory", RTTI_FACTORY, false, false, {"pending placement", "FactoryTrackers", "map"}},
        {"team", RTTI_TEAM, false, false, {"pending placement", "TeamTrackers"}},
        {"trigger", RTTI_TRIGGER, false, false, {"pending placement", "TriggerTrackers"}},
        {"tag", RTTI_TAG, false, false, {"pending placement", "TagTrackers", "map", "logic"}},
        {"action", RTTI_ACTION, false, false, {"pending placement", "ActionEventTrackers"}},
        {"event", RTTI_EVENT, false, false, {"pending placement", "ActionEventTrackers"}},
        {"waypoint", RTTI_WAYPOINT, false, false, {"pending placement", "WaypointTrackers"}},
        {"neuron", RTTI_NEURON, false, false, {"pending placement", "NeuronTrackers"}},
        {"campaign", RTTI_CAMPAIGN, false, false, {"pending placement"}},
    };
    // The steps walk the globals of their names.
    const TrackerList* globals[] = {&ObjectTrackers,     &AnimTrackers,        &HouseTrackers,    &TypeTrackers,
                                    &FactoryTrackers,    &TeamTrackers,        &TriggerTrackers,  &TagTrackers,
                                    &ActionEventTrackers, &WaypointTrackers,   &NeuronTrackers};
    // Has to be fatal: the loop below indexes globals by step, and more steps than entries would
    // read past the array.
    ASSERT_EQ(List_Steps().size(), std::size(globals));
    for (const DetachStep step : List_Steps()) {
        // Addresses are compared, not contents, since all these lists are empty at this point.
        EXPECT_EQ(&Detach_List(step), globals[static_cast<int32_t>(step)]) << Detach_Step_Name(step);
    }

    Log log;
    std::vector<std::unique_ptr<Member>> members;
    for (const DetachStep step : List_Steps()) {
        // One member per list, named after the step that walks it, so a line in the log tells
        // which list was walked.
        members.push_back(std::make_unique<Member>(log, Detach_Step_Name(step)));
        Detach_List(step).Add(members.back().get());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AbstractClass> object =
            c.type ? std::unique_ptr<AbstractClass>(std::make_unique<TestType>()) : Leaving(c.kind, c.map_object);

        const DetachPlan plan = Plan_Detach(object.get());
        Log steps;
        Log walks;
        for (int32_t i = 0; i < plan.Count; ++i) {
            steps.push_back(Detach_Step_Name(plan.Steps[i]));
            // Services have no member that could log, so only the list steps are expected in the
            // log. For the tag row the plan has four steps, but walks holds just "TagTrackers";
            // for the campaign row it stays empty and nobody may be told.
            if (static_cast<int32_t>(plan.Steps[i]) < FIRST_DETACH_SERVICE) {
                walks.push_back(steps.back());
            }
        }
        EXPECT_EQ(steps, c.steps);

        // The members stay listed through all the cases and share this log, so the lines of the
        // previous case have to go first.
        log.clear();
        Detach_This_From_All(object.get(), c.type);
        EXPECT_EQ(log, walks);
    }
    // The object and the flag reach every member as given.
    const Member& types = *members[3];
    ASSERT_EQ(types.Name, "TypeTrackers");
    // The row marked as a type is the only one that walks TypeTrackers, so this member has been
    // told exactly once in the whole loop.
    ASSERT_EQ(types.Alls.size(), 1u);
    EXPECT_TRUE(types.Alls[0]);
    // The object told about was destroyed at the end of its loop round, so the pointer may be
    // compared with null but not followed.
    EXPECT_NE(types.Targets[0], nullptr);
}

// Removal shifts the later entries down during the walk. If C (index 2) removes B, D moves from 3
// to 2, and a walk that simply went on to index 3 would skip it and tell E. A member removed
// before its turn, such as D in the {3} case, must not be told at all.
TEST_F(DetachTest, MembersLeavingDuringTheWalkAreNeitherSkippedNorToldTwice)
{
    // Five members A B C D E; C takes members out of the list when told.
    const struct {
        const char* name;
        // Indexes into A to E, removed in the order given, so {2, 1} takes C itself out first and
        // then B.
        std::vector<int> removed_by_c;
        Log told;
    } cases[] = {
        {"nothing", {}, {"A", "B", "C", "D", "E"}},
        {"itself", {2}, {"A", "B", "C", "D", "E"}},
        {"the one before it", {1}, {"A", "B", "C", "D", "E"}},
        {"two before it", {0, 1}, {"A", "B", "C", "D", "E"}},
        {"the one after it", {3}, {"A", "B", "C", "E"}},
        {"itself and the one before it", {2, 1}, {"A", "B", "C", "D", "E"}},
        {"itself and two before it", {2, 0, 1}, {"A", "B", "C", "D", "E"}},
        {"itself and the one after it", {2, 3}, {"A", "B", "C", "E"}},
        {"the one before it and the one after it", {1, 3}, {"A", "B", "C", "E"}},
        {"the last", {4}, {"A", "B", "C", "D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The members of the previous case died with its loop round, so their entries must be gone
        // before the next walk.
        TagTrackers.Clear();
        Log log;
        std::vector<std::unique_ptr<Member>> members;
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            members.push_back(std::make_unique<Member>(log, name));
            TagTrackers.Add(members.back().get());
        }
        // Only C gets a list, so the other four just record.
        members[2]->List = &TagTrackers;
        for (int index : c.removed_by_c) {
            members[2]->Removes.push_back(members[index].get());
        }
        auto tag = Leaving(RTTI_TAG, false);
        Detach_This_From_All(tag.get(), false);
        EXPECT_EQ(log, c.told);
    }
}

// A member of DeadObjects whose destruction is counted.
class Dead : public TestAbstract {
public:
    // The counter lives outside the object, so it can still be read after the object has been
    // deleted.
    Dead(int& deletions, bool inactive)
        : Deletions(deletions)
        , Inactive(inactive)
    {
    }
    ~Dead() override { ++Deletions; }
    bool Is_Inactive() const override { return Inactive; }

    int& Deletions;
    bool Inactive;
};

TEST_F(DetachTest, DeadObjectsAreDeletedOnceWhenInactive)
{
    int deleted_twice_listed = 0;
    int deleted_active = 0;
    int deleted_other = 0;
    // Plain new, because Delete_Dead_Objects takes over the deletion; a smart pointer here would
    // delete a second time.
    auto* twice = new Dead(deleted_twice_listed, true);
    auto* active = new Dead(deleted_active, false);
    auto* other = new Dead(deleted_other, true);
    for (AbstractClass* object : {static_cast<AbstractClass*>(twice), static_cast<AbstractClass*>(active),
                                  static_cast<AbstractClass*>(twice), static_cast<AbstractClass*>(other)}) {
        DeadObjects.Add(object);
    }

    Delete_Dead_Objects();
    EXPECT_EQ(deleted_twice_listed, 1);
    EXPECT_EQ(deleted_other, 1);
    EXPECT_EQ(deleted_active, 0);
    // The list was twice, active, twice, other. One entry left means that both entries of the
    // repeated object were dropped although it was deleted once. Fatal, because the next line
    // reads entry 0.
    ASSERT_EQ(DeadObjects.Count(), 1);
    EXPECT_EQ(DeadObjects[0], active);

    // Looked at again by the next call, once it has become inactive.
    Delete_Dead_Objects();
    EXPECT_EQ(deleted_active, 0);
    // Reading the object is valid here because the two calls before left it alive.
    active->Inactive = true;
    Delete_Dead_Objects();
    EXPECT_EQ(deleted_active, 1);
    EXPECT_EQ(DeadObjects.Count(), 0);
}

// A type that holds type pointers, as the techno types do: it joins
// TypeTrackers, tells every holder when it goes and logs what it is told.
class HoldingType : public TestType {
public:
    HoldingType(Log& log, const char* name)
        : TestType(name)
        , Journal(log)
    {
        TypeTrackers.Add(this);
    }
    ~HoldingType() override
    {
        // Telling comes before unlisting, so the type is still in the list and hears of its own
        // end, which gives the line "A < A". The call still reaches this class's Detach, because
        // the derived part is alive while its destructor body runs.
        Detach_This_From_All(this, true);
        Unlist_Type(TypeTrackers, this);
    }
    void Detach(AbstractClass* target, bool) override
    {
        // The cast holds only if the target is a type, so objects of this class may be listed only
        // while types are the ones being announced.
        Journal.push_back(std::string(IniName) + " < " + static_cast<AbstractTypeClass*>(target)->IniName);
    }

    Log& Journal;
};

// What deleting three of four types leaves: the log of who was told what,
// and the IDs and holders still listed.
struct TypeEnd {
    // Names instead of pointers, because the two runs build different objects and only their names
    // can be compared.
    Log Journal;
    Log Types;
    Log Holders;
};

TypeEnd Delete_Three(bool together)
{
    TypeEnd end;
    // Creation order is list order: Keep, A, C and then the map member. The expected journals
    // depend on it.
    auto* keep = new HoldingType(end.Journal, "Keep");
    AbstractTypeClass* const going[] = {new HoldingType(end.Journal, "A"), new TestType("B"),
                                        new HoldingType(end.Journal, "C")};
    Member map_object(end.Journal, "map");
    TypeTrackers.Add(&map_object);
    if (together) {
        // Null and repeated entries are passed over.
        AbstractTypeClass* const listed[] = {going[0], nullptr, going[1], going[0], going[2]};
        Delete_Types(listed);
    } else {
        for (AbstractTypeClass* const type : going) {
            delete type;
        }
    }
    // Taken before the clean-up below, so the type that stays is still part of the result.
    for (int32_t i = 0; i < AbstractTypes.Count(); ++i) {
        end.Types.push_back(AbstractTypes[i]->IniName);
    }
    for (int32_t i = 0; i < TypeTrackers.Count(); ++i) {
        // An entry that is neither survivor becomes "?", so a deleted type left in the list shows
        // up without its pointer being followed.
        end.Holders.push_back(TypeTrackers[i] == keep ? "Keep" : TypeTrackers[i] == &map_object ? "map" : "?");
    }
    // Both leave the list before keep is deleted. Otherwise its destructor would add lines to the
    // journal, and the list would keep a pointer to a member on this stack.
    TypeTrackers.Delete(&map_object);
    TypeTrackers.Delete(keep);
    delete keep;
    return end;
}

TEST_F(DetachTest, TypesDeletedTogetherLeaveWhatDeletingThemOneByOneLeaves)
{
    const TypeEnd one_by_one = Delete_Three(false);
    const TypeEnd together = Delete_Three(true);
    EXPECT_EQ(together.Types, one_by_one.Types);
    EXPECT_EQ(together.Holders, (Log{"Keep", "map"}));
    EXPECT_EQ(together.Holders, one_by_one.Holders);
    // One by one, the types about to go hear of each other (and of
    // themselves); together, only the holders that stay are told, in the
    // same order. B, which tells nobody when it goes, leaves no line.
    EXPECT_EQ(one_by_one.Journal, (Log{"Keep < A", "A < A", "C < A", "map", "Keep < C", "C < C", "map"}));
    EXPECT_EQ(together.Journal, (Log{"Keep < A", "map", "Keep < C", "map"}));
}

TEST_F(DetachTest, ServicesNotBuiltYetAreListed)
{
    const std::vector<const char*> names = Missing_Detach_Services();
    // Copied into strings so that the comparison is by text; comparing the char pointers would
    // compare addresses.
    const std::vector<std::string> missing(names.begin(), names.end());
    EXPECT_EQ(missing, (std::vector<std::string>{"kamikaze tracker", "command list"}));
}

}  // namespace
