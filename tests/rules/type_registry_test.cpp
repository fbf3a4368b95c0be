/*
 * Tests the type registry through small probe classes that differ only in their traits: which
 * special names are refused, how an index is kept, and who is told when a type leaves. Types are
 * made by look-up or with new, found by name or index, and taken out by deleting them or emptying
 * the registry. Each probe class has its own static list and all share TypeTrackers and
 * AbstractTypes, so the fixture empties the lists after every test.
 */
#include "rules/type_registry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "objects/core/save_stream.h"
#include "rules/rules_types.h"
#include "rules/type_fixture.h"

namespace {

// The classes that keep a count as their index and tell no holder.
template <class T>
struct SuperWeaponLike : PlainTraits<T> {
    // The index is the count taken before the append, so it is set even when the append then
    // fails.
    static constexpr HeapIDRule HeapRule = HeapIDRule::COUNT_BEFORE_APPEND;
    static constexpr bool DetachOnLeave = false;
};
// An empty text past the end; a holder of type pointers.
template <class T>
struct AnimLike : PlainTraits<T> {
    // Name_From_Index then answers "" where the plain traits answer null.
    static constexpr bool EmptyTextOutOfRange = true;
    static constexpr HolderMoment Holders = HolderMoment::AFTER_APPEND;
};
// From_Name refuses the special names too.
template <class T>
struct InfantryLike : PlainTraits<T> {
    static constexpr NoneNames FromNameRefuses = NoneNames::BOTH;
};
// No index kept; Find_Or_Make_Index refuses only "<none>".
template <class T>
struct BulletLike : PlainTraits<T> {
    // HeapID stays at -1, as constructed; a position must be asked of the list.
    static constexpr HeapIDRule HeapRule = HeapIDRule::NONE;
    static constexpr NoneNames IndexRefuses = NoneNames::BRACKETED;
};
// A holder that joins before its append.
template <class T>
struct VoxelLike : PlainTraits<T> {
    static constexpr HeapIDRule HeapRule = HeapIDRule::NONE;
    static constexpr HolderMoment Holders = HolderMoment::BEFORE_APPEND;
};

using SuperProbe = ProbeType<SuperWeaponLike>;
using AnimProbe = ProbeType<AnimLike>;
using InfantryProbe = ProbeType<InfantryLike>;
using BulletProbe = ProbeType<BulletLike>;
using VoxelProbe = ProbeType<VoxelLike>;

// A holder of type pointers, as the animation types are, that counts what
// it is told.
class HearingAnim : public AnimProbe {
public:
    using AnimProbe::AnimProbe;
    void Detach(AbstractClass*, bool) override { ++Heard; }
    // One sum for all objects, since those that might hear are deleted before the test looks. It
    // carries over from earlier use and must be set to 0 first.
    static inline int Heard = 0;
};

// A holder of type pointers that notes the ID of every type it is told to
// let go of.
class Recorder : public TestAbstract {
public:
    void Detach(AbstractClass* target, bool all) override
    {
        // The cast holds because only types are announced in these tests. The name is copied, as
        // the target is about to go.
        Told.push_back(static_cast<AbstractTypeClass*>(target)->IniName);
        Alls.push_back(all);
    }
    std::vector<std::string> Told;
    std::vector<bool> Alls;
};

class TypeRegistryTest : public CoreTest {
protected:
    // The lists are static and outlive the test, so types left in them would shift the indices the
    // next test expects. HearingAnim and LoadedProbe objects go with the lists of their base
    // classes.
    ~TypeRegistryTest() override
    {
        Probe::Registry::Empty();
        SuperProbe::Registry::Empty();
        AnimProbe::Registry::Empty();
        InfantryProbe::Registry::Empty();
        BulletProbe::Registry::Empty();
        VoxelProbe::Registry::Empty();
        TypeTrackers.Clear();
    }

    // The IDs in registry order, so one comparison checks both which types are left and where they
    // stand.
    template <class T>
    static std::vector<std::string> IDs()
    {
        std::vector<std::string> ids;
        for (int32_t i = 0; i < T::Types.Count(); ++i) {
            ids.push_back(T::Types[i]->IniName);
        }
        return ids;
    }
};

const char* const NoneSpellings[] = {"none", "NONE", "None", "nOnE", "<none>", "<NONE>", "<None>"};

TEST_F(TypeRegistryTest, SpecialNamesAreRefusedAsEachLookupSays)
{
    for (const char* name : NoneSpellings) {
        EXPECT_EQ(Probe::Find_Or_Make(name), nullptr) << name;
        EXPECT_EQ(InfantryProbe::Find_Or_Make(name), nullptr) << name;
        // Where the pointer look-up answers null, the index look-up answers -1; neither adds a
        // type.
        EXPECT_EQ(Probe::Registry::Find_Or_Make_Index(name), -1) << name;
    }
    EXPECT_EQ(Probe::Types.Count(), 0);
    EXPECT_EQ(InfantryProbe::Types.Count(), 0);

    // Types of those names can exist; only some lookups refuse them.
    new Probe("none");
    new Probe("<none>");
    new InfantryProbe("none");
    new InfantryProbe("<none>");
    EXPECT_EQ(Probe::Registry::From_Name("NONE"), 0);
    EXPECT_EQ(Probe::Registry::From_Name("<None>"), 1);
    EXPECT_EQ(InfantryProbe::Registry::From_Name("none"), -1);
    EXPECT_EQ(InfantryProbe::Registry::From_Name("<none>"), -1);

    // The projectile's index lookup refuses "<none>" alone.
    EXPECT_EQ(BulletProbe::Registry::Find_Or_Make_Index("<NONE>"), -1);
    EXPECT_EQ(BulletProbe::Types.Count(), 0);
    // Without brackets the name is an ordinary one here, so a type is made at index 0.
    EXPECT_EQ(BulletProbe::Registry::Find_Or_Make_Index("None"), 0);
    EXPECT_EQ(IDs<BulletProbe>(), (std::vector<std::string>{"None"}));
}

TEST_F(TypeRegistryTest, NamesMatchWithAsciiLettersFoldedAndKeepTheirFirstSpelling)
{
    Probe* const tank = Probe::Find_Or_Make("Tank");
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(Probe::Find_Or_Make("TANK"), tank);
    EXPECT_EQ(Probe::Find_Or_Make("tank"), tank);
    // Later look-ups in other letter cases do not rewrite the ID.
    EXPECT_STREQ(tank->IniName, "Tank");

    EXPECT_EQ(Probe::Registry::Find_Or_Make_Index("tAnK"), 0);
    EXPECT_EQ(Probe::Registry::Find_Or_Make_Index("Jeep"), 1);
    EXPECT_EQ(Probe::Registry::From_Name("JEEP"), 1);

    // Bytes beyond ASCII are compared as they are.
    Probe* const upper = Probe::Find_Or_Make("\xC4rt");
    // The two first bytes differ by 0x20, just as ASCII upper and lower case do, yet they are not
    // folded, so a second type is made.
    EXPECT_NE(Probe::Find_Or_Make("\xE4rt"), upper);

    // Looking up makes nothing.
    EXPECT_EQ(Probe::Registry::From_Name("Truck"), -1);
    EXPECT_EQ(Probe::Registry::From_Name(nullptr), -1);
    EXPECT_EQ(Probe::Find_Or_Make(nullptr), nullptr);
    EXPECT_EQ(IDs<Probe>(), (std::vector<std::string>{"Tank", "Jeep", "\xC4rt", "\xE4rt"}));
}

TEST_F(TypeRegistryTest, ALongNameMakesOneTypeWhateverItsLength)
{
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters
    Probe* const type = Probe::Find_Or_Make(name.c_str());
    ASSERT_NE(type, nullptr);
    // The ID keeps 24 characters, so the final Y is cut off. A look-up must cut the name it is
    // given in the same way; otherwise the full name would never match and each call would make
    // another type.
    EXPECT_STREQ(type->IniName, name.substr(0, 24).c_str());
    EXPECT_EQ(Probe::Find_Or_Make(name.c_str()), type);
    // Anything that agrees in the first 24 characters is the same type, even a much longer name.
    EXPECT_EQ(Probe::Find_Or_Make((name + "Z-and-more").c_str()), type);
    EXPECT_EQ(Probe::Registry::From_Name(name.c_str()), 0);
    EXPECT_EQ(Probe::Registry::Find_Or_Make_Index(name.c_str()), 0);
    EXPECT_EQ(Probe::Types.Count(), 1);
}

TEST_F(TypeRegistryTest, NameFromIndexAnswersOutOfRangeAsTheClassSays)
{
    Probe::Find_Or_Make("Alpha");
    AnimProbe::Find_Or_Make("Fire");
    EXPECT_STREQ(Probe::Registry::Name_From_Index(0), "Alpha");
    EXPECT_STREQ(AnimProbe::Registry::Name_From_Index(0), "Fire");
    // One below the range, the first index past a single entry, and one far beyond.
    for (const int32_t index : {-1, 1, 1000}) {
        EXPECT_EQ(Probe::Registry::Name_From_Index(index), nullptr) << index;
        EXPECT_STREQ(AnimProbe::Registry::Name_From_Index(index), "") << index;
    }
}

TEST_F(TypeRegistryTest, EachHeapIDRuleHoldsWhenTheAppendFails)
{
    Probe* const first = Probe::Find_Or_Make("First");
    SuperProbe* const super_first = SuperProbe::Find_Or_Make("First");
    BulletProbe* const bullet = BulletProbe::Find_Or_Make("First");
    EXPECT_EQ(first->HeapID, 0);
    EXPECT_EQ(super_first->HeapID, 0);
    EXPECT_EQ(bullet->HeapID, -1);  // not kept: left as constructed

    // A registry that cannot grow: the type exists outside it.
    Probe::Types.Set_Growth_Step(0);
    SuperProbe::Types.Set_Growth_Step(0);
    // Fills the storage already there, so that the next append must fail.
    while (Probe::Types.Count() < Probe::Types.Length()) {
        new Probe(nullptr);
    }
    while (SuperProbe::Types.Count() < SuperProbe::Types.Length()) {
        new SuperProbe(nullptr);
    }
    Probe* const outside = new Probe("Outside");
    SuperProbe* const super_outside = new SuperProbe("Outside");
    const int32_t full = Probe::Types.Count();
    EXPECT_EQ(Probe::Types.Index_Of(outside), -1);
    // The plain rule leaves -1 for a type that did not get into the list.
    EXPECT_EQ(outside->HeapID, -1);
    EXPECT_EQ(super_outside->HeapID, SuperProbe::Types.Count());  // the index it would have had
    // The type is constructed before its append fails, so -1 here does not mean that nothing was
    // made.
    EXPECT_EQ(Probe::Registry::Find_Or_Make_Index("Elsewhere"), -1);
    // No pointer to the "Elsewhere" type was returned; it is reached as the newest entry of
    // AbstractTypes.
    delete AbstractTypes[AbstractTypes.Count() - 1];  // made, but in no registry
    delete outside;
    delete super_outside;
    // The lists are static, so later tests would be unable to add types if the step stayed at 0.
    Probe::Types.Set_Growth_Step(10);
    SuperProbe::Types.Set_Growth_Step(10);
    // Deleting types that were never listed takes no entry out.
    EXPECT_EQ(Probe::Types.Count(), full);
}

TEST_F(TypeRegistryTest, LeavingShiftsLaterTypesButKeepsTheirHeapIDs)
{
    std::vector<Probe*> types;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        types.push_back(Probe::Find_Or_Make(name));
    }
    // C goes from position 2, so D moves from 3 to 2 and E from 4 to 3, while both keep the HeapID
    // they were given.
    delete types[2];
    EXPECT_EQ(IDs<Probe>(), (std::vector<std::string>{"A", "B", "D", "E"}));
    EXPECT_EQ(Probe::Registry::From_Name("D"), 2);
    EXPECT_EQ(Probe::Registry::From_Name("E"), 3);
    EXPECT_EQ(types[3]->HeapID, 3);
    // After a removal HeapID is no longer a position, nor unique: E still has 4, and F gets 4 as
    // well.
    EXPECT_EQ(types[4]->HeapID, 4);
    // The next type takes the next free place, not a stored index.
    EXPECT_EQ(Probe::Find_Or_Make("F")->HeapID, 4);
}

TEST_F(TypeRegistryTest, HoldersOfTypePointersJoinAndLeaveWithTheirType)
{
    AnimProbe* const anim = AnimProbe::Find_Or_Make("Fire");
    VoxelProbe* const voxel = VoxelProbe::Find_Or_Make("Debris");
    Probe* const plain = Probe::Find_Or_Make("Plain");
    EXPECT_GE(TypeTrackers.Index_Of(anim), 0);
    // Joining before or after the append makes no difference once the type is made.
    EXPECT_GE(TypeTrackers.Index_Of(voxel), 0);
    // The plain traits name no holder moment, so such a type is not tracked.
    EXPECT_EQ(TypeTrackers.Index_Of(plain), -1);
    delete anim;
    delete voxel;
    EXPECT_EQ(TypeTrackers.Count(), 0);
}

TEST_F(TypeRegistryTest, LeavingTellsTheHoldersUnlessTheClassSkipsIt)
{
    Recorder recorder;
    TypeTrackers.Add(&recorder);
    delete Probe::Find_Or_Make("Told");
    // This class sets DetachOnLeave to false, so its types go without a word to the recorder.
    delete SuperProbe::Find_Or_Make("Untold");
    EXPECT_EQ(recorder.Told, (std::vector<std::string>{"Told"}));
    EXPECT_EQ(recorder.Alls, (std::vector<bool>{true}));
}

TEST_F(TypeRegistryTest, EmptyingDeletesTheFirstEntryUntilNoneIsLeft)
{
    Recorder recorder;
    TypeTrackers.Add(&recorder);
    for (const char* name : {"A", "B", "C"}) {
        Probe::Find_Or_Make(name);
    }
    Probe::Registry::Empty();
    // The order of the notes shows that the entry at the front is deleted each time.
    EXPECT_EQ(recorder.Told, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Probe::Types.Count(), 0);

    // Entries whose destructor leaves them listed are dropped all the same.
    DynamicVectorClass<TestAbstract*> unlisting;
    for (int i = 0; i < 3; ++i) {
        unlisting.Add(new TestAbstract);
    }
    Empty_Registry(unlisting);
    EXPECT_EQ(unlisting.Count(), 0);
}

TEST_F(TypeRegistryTest, EmptyingTellsOnlyTheHoldersThatStay)
{
    Recorder recorder;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("Anim" + std::to_string(i));
        // Each of these joins TypeTrackers through the traits of AnimProbe, so there are 40
        // holders that are also about to go.
        new HearingAnim(names.back().c_str());
    }
    TypeTrackers.Add(&recorder);
    HearingAnim::Heard = 0;
    AnimProbe::Registry::Empty();
    // Each going type used to hear of every other: the work of a tear-down
    // grew with the square of the count.
    EXPECT_EQ(HearingAnim::Heard, 0);
    // The recorder is no animation and stays, so it must still hear of all 40, in registry order.
    EXPECT_EQ(recorder.Told, names);
    EXPECT_EQ(AnimProbe::Types.Count(), 0);
    ASSERT_EQ(TypeTrackers.Count(), 1);
    EXPECT_EQ(TypeTrackers[0], &recorder);
}

// A probe that loads its type body, as every saved type does.
class LoadedProbe : public Probe {
public:
    using Probe::Probe;
    HRESULT Load(IStream* stream) override
    {
        // Loading replaces the ID of a type already in the list, without an append or a removal,
        // so a name index cannot notice the change from the count.
        LoadStream in(stream);
        return Load_Type(in);
    }
};

// Loads a hand-made record into the type, which gives it a new ID in place. The type must be a
// LoadedProbe for its Load to read this record. The static counter gives every record a save key
// of its own.
void Load_As(Probe* type, const char* id)
{
    static uint32_t key = 0;
    Bytes record;
    Append_Type_Body(record, ++key, id);
    ASSERT_EQ(Load_Bytes(*type, record), S_OK) << id;
}

// Compares the indexed look-up with the plain scan after each of a chain of changes. Find runs
// after every step, so an index built for the state before meets each change and must not answer
// from old positions.
TEST_F(TypeRegistryTest, TheIndexAnswersAsTheScanThroughEveryChange)
{
    const std::string long_name = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters
    // The Expected lists follow this order. The long name matches by its first 24 characters, the
    // last but one differs from the type made in a byte beyond ASCII, and the empty name must find
    // nothing, even while a nameless type is listed.
    const std::vector<std::string> names = {"tank",   "JEEP",         "apc",    "truck",  "halftrack",
                                            "LOADED", long_name + "z", "\xC4RT", "\xE4rt", ""};
    using Names = std::vector<int32_t>;
    struct Step {
        const char* What;
        std::function<void()> Change;
        Names Expected;  // the position each name answers
    };
    // The steps build on each other and cannot be reordered: their positions count on what earlier
    // steps left behind.
    const Step steps[] = {
        {"made in order, one ID twice, one cut",
         [&] {
             for (const char* name : {"Tank", "Jeep"}) {
                 Probe::Find_Or_Make(name);
             }
             // A LoadedProbe, because after two removals it stands at position 0, where a later
             // step loads it under another ID.
             new LoadedProbe("Halftrack");
             for (const char* name : {long_name.c_str(), "\xC4rt"}) {
                 Probe::Find_Or_Make(name);
             }
             // Made with new, since Find_Or_Make would return the Tank already there. Of two equal
             // IDs the first answers, so "tank" gives 0 and not 5; once that one is deleted, the
             // second answers from position 4.
             new Probe("TANK");
         },
         {0, 1, -1, -1, 2, -1, 3, 4, -1, -1}},
        {"made by a look-up", [] { Probe::Registry::Find_Or_Make_Index("Apc"); }, {0, 1, 6, -1, 2, -1, 3, 4, -1, -1}},
        {"the first of two equal IDs leaves", [] { delete Probe::Types[0]; }, {4, 0, 5, -1, 1, -1, 2, 3, -1, -1}},
        {"one leaves and one comes: the same count in the same storage",
         [] {
             // Jeep goes and Truck comes, so the count is 6 before and after. An index that
             // watched only the count and the storage would still answer 0 for "JEEP".
             delete Probe::Types[0];
             new Probe("Truck");
         },
         {3, -1, 4, 5, 0, -1, 1, 2, -1, -1}},
        {"a nameless type comes to be loaded", [] { new LoadedProbe(); }, {3, -1, 4, 5, 0, -1, 1, 2, -1, -1}},
        {"loaded under its saved ID", [] { Load_As(Probe::Types[6], "Loaded"); },
         {3, -1, 4, 5, 0, 6, 1, 2, -1, -1}},
        {"loaded under the ID of a later type", [] { Load_As(Probe::Types[0], "APC"); },
         {3, -1, 0, 5, -1, 6, 1, 2, -1, -1}},
        {"emptied", [] { Probe::Registry::Empty(); }, Names(names.size(), -1)},
        {"made again",
         [] {
             // The order is turned round on purpose to show fresh positions: Truck is 0 and tank
             // is 1.
             Probe::Find_Or_Make("Truck");
             Probe::Find_Or_Make("tank");
         },
         {1, -1, -1, 0, -1, -1, -1, -1, -1, -1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        step.Change();
        Names indexed;
        Names scanned;
        for (const std::string& name : names) {
            indexed.push_back(Probe::Registry::Find(name.c_str()));
            scanned.push_back(Probe::Registry::Scan(name.c_str()));
        }
        // The scan is checked against positions worked out by hand first, so the two look-ups
        // cannot agree on a wrong answer unnoticed.
        EXPECT_EQ(scanned, step.Expected);
        EXPECT_EQ(indexed, scanned);
    }
}

TEST_F(TypeRegistryTest, ManyTypesMadeBetweenLookUpsAreEachFound)
{
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        names.push_back("Type" + std::to_string(i));
        // Each call looks the name up, misses and appends, so the index has to keep pace with 300
        // single additions. ASSERT stops at the first wrong position, as the later ones would all
        // be off too.
        ASSERT_EQ(Probe::Registry::Find_Or_Make_Index(names.back().c_str()), i);
    }
    for (int i = 0; i < 300; ++i) {
        std::string upper = names[i];
        for (char& c : upper) {
            // Passing a negative char to toupper is undefined, hence the cast to unsigned char.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(Probe::Registry::Find(upper.c_str()), i) << upper;
        // One letter more must miss: a match on the beginning of a name is not enough.
        EXPECT_EQ(Probe::Registry::Find((upper + "x").c_str()), -1) << upper;
    }
}

TEST_F(TypeRegistryTest, AFullRegistryMakesNoMoreTypesAndSaysWhich)
{
    // Fills the registry to its limit; types made with new count towards it like any others.
    while (Probe::Types.Count() < MAX_REGISTRY_TYPES) {
        new Probe(nullptr);
    }
    Probe* const known = Probe::Types[7];
    const int32_t types = AbstractTypes.Count();
    const MonoLines log;
    EXPECT_EQ(Probe::Find_Or_Make("Extra"), nullptr);
    EXPECT_EQ(Probe::Registry::Find_Or_Make_Index("Extra"), -1);
    EXPECT_EQ(Probe::Registry::From_Name("Extra"), -1);
    // The limit stops only the making of types; one already listed is still found.
    EXPECT_EQ(Probe::Find_Or_Make(known->IniName), known);
    EXPECT_EQ(Probe::Types.Count(), MAX_REGISTRY_TYPES);
    // The limit is checked before construction, so no unlisted type is left over, unlike after a
    // failed append.
    EXPECT_EQ(AbstractTypes.Count(), types);
    // One line for each of the two calls that would have made the type; From_Name never makes any
    // and logs nothing.
    ASSERT_EQ(MonoLines::Lines().size(), 2u);
    EXPECT_NE(MonoLines::Lines()[0].find("Extra not made"), std::string::npos) << MonoLines::Lines()[0];

    // A place set free takes a new type again.
    delete known;
    EXPECT_NE(Probe::Find_Or_Make("Extra"), nullptr);
}

}  // namespace
