/*
 * Checks how houses ally, fall out, pick an enemy and keep a threat table, by calling HouseClass
 * directly and comparing its fields with literal values. Allies and VisionShare are bit masks
 * indexed by house ID, and much of the set-up writes Allies directly to reach a state without the
 * side effects of Make_Ally. Speech, messages and refreshes are collected in Trace(), which tests
 * reset after preparing a case so that just the call under test is counted. Session.Type,
 * PlayerPtr, ObserverMode and TestRules are shared state that decides what is announced, so they
 * are set before the call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_fixture.h"
#include "io/temp_folder.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/core_objects.h"
#include "objects/core/object.h"

namespace {

using Strings = std::vector<std::string>;

// Two alliance messages in the string table, and houses with names.
class AllianceTest : public HouseTest {
protected:
    AllianceTest()
    {
        Write_Bytes(Folder / "game.csf", Write_CSF_Image({{"TXT_HAS_ALLIED", {{u"%s allied with %s", ""}}},
                                                          {"TXT_AT_WAR", {{u"%s at war with %s", ""}}}}));
        // The path names game.str, yet just game.csf was written, so the message texts the tests
        // expect come from the CSF image beside it.
        StringTable_Load((Folder / "game.str").c_str());
    }
    ~AllianceTest() override { StringTable_Shutdown(); }

    HouseClass* Named_House(const char16_t* name, bool human, int32_t color = 0)
    {
        // The colour goes into the country, not the house; it reappears as the first number of a
        // traced message.
        HouseTypeClass* const country = Country(nullptr, -1, color);
        auto* house = new HouseClass(country);
        Wide_Copy(house->WideUIName, name, HouseClass::WIDE_NAME_LENGTH + 1);
        house->IsHuman = human;
        return house;
    }

    // Members are destroyed after the destructor body has run, so the string table is shut down
    // before the folder goes.
    TempFolder Folder;
};

// An object owned by a house.
struct OwnedObject : Concrete<ObjectClass> {
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_UNIT; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // Not owned by this object, and null stands for an object that belongs to no house.
    HouseClass* Owner = nullptr;
    HouseClass* Owner_House() const override { return Owner; }
};

TEST_F(HouseTest, AllyFormsAndMasks)
{
    std::vector<HouseClass*> houses;
    // The checks below rely on houses[i] having ID i. With 34 houses, the last two IDs, 32 and 33,
    // lie past the 32 bits of the mask.
    for (int32_t i = 0; i < 34; ++i) {
        houses.push_back(new HouseClass(Country(nullptr)));
    }
    HouseClass* const first = houses[0];
    HouseClass* const big = houses[33];
    // With all bits set, a false answer must come from a range check. If the shift count merely
    // wrapped, 33 would become 33 & 31 = 1 and find a set bit.
    first->Allies = 0xFFFFFFFFu;
    const struct {
        int32_t id;
        bool expected;
    } by_number[] = {{0, true}, {5, true}, {31, true}, {-1, false}, {32, false}, {33, false}, {-7, false}};
    for (const auto& c : by_number) {
        EXPECT_EQ(first->Is_Ally(c.id), c.expected) << c.id;
    }
    EXPECT_FALSE(first->Is_Ally(big)) << "no mask bit for house 33";
    // A house is its own ally by identity, so this holds for ID 33 even though the mask cannot
    // express it.
    EXPECT_TRUE(big->Is_Ally(big));
    EXPECT_TRUE(big->Is_Ally(33));
    EXPECT_EQ(big->VisionShare, 0u) << "no vision bit of its own";
    EXPECT_EQ(houses[31]->VisionShare, 1u << 31);

    HouseClass* const second = houses[1];
    // Clearing the mask shows the same for a house that does have a bit: bit 0 is now unset and
    // first still counts as its own ally.
    first->Allies = 0;
    EXPECT_TRUE(first->Is_Ally(first));
    EXPECT_FALSE(first->Is_Ally(second));
    // The cast selects the overload, as a bare nullptr would fit several pointer types.
    EXPECT_FALSE(first->Is_Ally(static_cast<const HouseClass*>(nullptr)));

    OwnedObject object;
    object.IsObject = true;
    object.Owner = second;
    EXPECT_FALSE(first->Is_Ally(&object));
    // Bit 1 is the ID of second, the object's owner; the answer for an object is the answer for
    // its owning house.
    first->Allies = 1u << 1;
    EXPECT_TRUE(first->Is_Ally(&object));
    EXPECT_TRUE(first->Is_Ally(static_cast<const AbstractClass*>(&object)));
    // The owner is still an ally here, so the false result comes from the IsObject flag, which the
    // AbstractClass overload consults before treating the argument as an object.
    object.IsObject = false;
    EXPECT_FALSE(first->Is_Ally(static_cast<const AbstractClass*>(&object))) << "not a game object";
    object.Owner = nullptr;
    EXPECT_FALSE(first->Is_Ally(static_cast<const ObjectClass*>(&object)));
    EXPECT_FALSE(first->Is_Ally(static_cast<const ObjectClass*>(nullptr)));
}

TEST_F(AllianceTest, AllianceRequestedThenFormed)
{
    Session.Type = GAME_IPX;
    TestRules.Paranoid = false;
    TestRules.MessageDelay = 1.0;
    HouseClass* const player = Named_House(u"Ann", true, 3);
    HouseClass* const friend_house = Named_House(u"Bob", true);
    // Cid remains an opponent once Bob is an ally. Outside set-up Can_Ally refuses the last
    // opponent, as WhenAllianceIsRefused shows.
    Named_House(u"Cid", true);
    PlayerPtr = player;
    // Gives the player an enemy first, so the alliance has both an anger value and an Enemy to
    // clear.
    player->Adjust_Anger(5, friend_house);
    ASSERT_EQ(player->Enemy, friend_house->ID);

    player->Make_Ally(friend_house);
    EXPECT_TRUE(player->Is_Ally(friend_house));
    // An alliance is one-sided: the call sets Bob's bit in Ann's mask and leaves Bob's mask alone.
    // That is why the speech is a request.
    EXPECT_FALSE(friend_house->Is_Ally(player));
    EXPECT_EQ(player->Angers[0].Anger, 0) << "forgiven";
    EXPECT_EQ(player->Enemy, -1);
    EXPECT_EQ(player->VisionShare, 1u) << "vision is shared only during set-up";
    EXPECT_EQ(Trace().Speech, Strings{"EVA_RequestingAlliance"});
    // The leading 3 is the colour given to Ann; Bob's is 0.
    EXPECT_EQ(Trace().Messages, Strings{"3 3750 Ann allied with Bob"});
    EXPECT_EQ(Trace().Refreshes, 2);

    // Bob's answer makes the alliance mutual, which turns the announcement from a request into a
    // formed alliance.
    friend_house->Make_Ally(player);
    EXPECT_EQ(Trace().Speech, (Strings{"EVA_RequestingAlliance", "EVA_AllianceFormed"}));
    // Allying twice is refused.
    friend_house->Make_Ally(player);
    EXPECT_EQ(Trace().Speech.size(), 2u);
}

TEST_F(AllianceTest, WhoHearsOfAnAlliance)
{
    Session.Type = GAME_IPX;
    TestRules.Paranoid = false;
    HouseClass* const a = Named_House(u"A", true);
    HouseClass* const b = Named_House(u"B", true);
    HouseClass* const c = Named_House(u"C", true);
    // By the second step b is allied with both c and a, so D is the opponent it has left.
    Named_House(u"D", true);
    PlayerPtr = c;

    // The other side asks the player.
    b->Make_Ally(c);
    EXPECT_EQ(Trace().Speech, Strings{"EVA_AllianceRequested"});
    // Strangers allying mutually.
    a->Make_Ally(b);
    b->Make_Ally(a, false);
    // Undoes a's half but keeps b's, so the next call by a completes a mutual alliance between two
    // houses that are not the player.
    a->Allies = 0;
    Trace() = HouseTrace();
    a->Make_Ally(b);
    EXPECT_EQ(Trace().Speech, Strings{"EVA_EnemyAllianceFormed"});
    // An observer hears nothing of it.
    ObserverMode = true;
    // Cleared before each repeat, because Make_Ally refuses a house that is already an ally and
    // would trace nothing.
    a->Allies = 0;
    Trace() = HouseTrace();
    a->Make_Ally(b);
    EXPECT_TRUE(Trace().Speech.empty());
    EXPECT_EQ(Trace().Messages.size(), 1u);
    // A computer house's alliance shows nothing.
    ObserverMode = false;
    // The alliance itself is still made; what depends on IsHuman here is the announcement.
    a->IsHuman = false;
    a->Allies = 0;
    Trace() = HouseTrace();
    a->Make_Ally(b);
    EXPECT_TRUE(a->Is_Ally(b));
    EXPECT_TRUE(Trace().Messages.empty());
    EXPECT_TRUE(Trace().Speech.empty());
}

TEST_F(AllianceTest, AlliancesDuringSetUp)
{
    const struct {
        GameType game;
        bool shown;
    } cases[] = {{GAME_IPX, false}, {GAME_INTERNET, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        Session.Type = c.game;
        TestRules.Paranoid = false;
        HouseClass* const a = Named_House(u"A", true);
        HouseClass* const b = Named_House(u"B", true);
        Named_House(u"C", true);
        a->Adjust_Anger(2, b);
        Trace() = HouseTrace();
        {
            // Set-up lasts as long as this object, so the inner block limits it to the one call.
            ScenarioInitScope setting_up;
            a->Make_Ally(b);
        }
        EXPECT_TRUE(a->Is_Ally(b));
        // Both bits are set, unlike an alliance made during play, which leaves just the house's
        // own bit. For IDs 0 and 1 the mask is 1 | 2 = 3.
        EXPECT_EQ(a->VisionShare, (1u << a->ID) | (1u << b->ID));
        EXPECT_EQ(a->Enemy, -1);
        EXPECT_EQ(Trace().Messages.size(), c.shown ? 1u : 0u);
        EXPECT_EQ(Trace().Refreshes, 2);
        // Deleting a house also takes it out of Houses, which is what ends the loop. The next case
        // then starts without the allies and anger of this one.
        while (Houses.Count() > 0) {
            delete Houses[0];
        }
    }
}

TEST_F(AllianceTest, ParanoidComputersAllyAgainstThePeople)
{
    Session.Type = GAME_SKIRMISH;
    HouseClass* const player = Named_House(u"P", true);
    HouseClass* const human = Named_House(u"H", true);
    HouseClass* const one = Named_House(u"One", false);
    HouseClass* const two = Named_House(u"Two", false);
    HouseClass* const three = Named_House(u"Three", false);
    // One person allying another is enough, without an answer from the other side, to make the
    // computers band together.
    player->Make_Ally(human);
    for (HouseClass* computer : {one, two, three}) {
        EXPECT_TRUE(computer->IsComputerAllied);
        for (HouseClass* other : {one, two, three}) {
            EXPECT_TRUE(computer->Is_Ally(other));
        }
        EXPECT_FALSE(computer->Is_Ally(player));
        EXPECT_GT(computer->Angers[0].Anger, 0) << "turned against the people";
    }
    EXPECT_FALSE(player->IsComputerAllied);
}

TEST_F(AllianceTest, WarOnANonAllyOnlyRaisesAnger)
{
    Session.Type = GAME_IPX;
    HouseClass* const a = Named_House(u"A", true);
    HouseClass* const b = Named_House(u"B", true);
    a->Make_Enemy(b);
    // Angers skips the house itself, so the index is not a house ID: slot 0 of a is b, and slot 0
    // of b is a.
    EXPECT_EQ(a->Angers[0].Anger, 1);
    EXPECT_EQ(a->Enemy, b->ID);
    EXPECT_EQ(b->Angers[0].Anger, 0);
    EXPECT_TRUE(Trace().Messages.empty());
    EXPECT_EQ(Trace().Refreshes, 2);
}

TEST_F(AllianceTest, BreakingAMutualAlliance)
{
    Session.Type = GAME_IPX;
    HouseClass* const a = Named_House(u"A", true);
    HouseClass* const b = Named_House(u"B", true);
    PlayerPtr = b;
    // Writing both masks directly gives a mutual alliance without a third house and without any
    // trace.
    a->Allies = 1u << b->ID;
    b->Allies = 1u << a->ID;
    a->Make_Enemy(b);
    EXPECT_FALSE(a->Is_Ally(b));
    // Make_Enemy ends the alliance on both sides, although just a called it, and the anger checked
    // next is that of the house that was dropped.
    EXPECT_FALSE(b->Is_Ally(a));
    EXPECT_EQ(b->Angers[0].Anger, 1);
    EXPECT_EQ(b->Enemy, a->ID);
    EXPECT_EQ(Trace().Messages, Strings{"0 2250 A at war with B"});
    EXPECT_EQ(Trace().Speech, Strings{"EVA_AllianceBroken"});

    // Passive countries take no side in multiplayer games.
    a->Allies = 1u << b->ID;
    // The passive country is the target's. Make_Enemy then leaves a's mask as it was.
    b->Type->MultiplayPassive = true;
    a->Make_Enemy(b);
    EXPECT_TRUE(a->Is_Ally(b));
}

TEST_F(HouseTest, WhenAllianceIsRefused)
{
    Session.Type = GAME_IPX;
    auto* a = new HouseClass(Country("A"));
    auto* b = new HouseClass(Country("B"));
    auto* c = new HouseClass(Country("C"));
    EXPECT_FALSE(a->Can_Ally(a));
    EXPECT_FALSE(a->Can_Ally(nullptr));
    EXPECT_TRUE(a->Can_Ally(b));
    a->Allies = 1u << b->ID;
    EXPECT_FALSE(a->Can_Ally(b)) << "already an ally";
    // With b allied, c is the one opponent left. Set-up lifts this rule, as the next block shows.
    EXPECT_FALSE(a->Can_Ally(c)) << "the last opponent";
    {
        ScenarioInitScope setting_up;
        EXPECT_TRUE(a->Can_Ally(c));
    }
    a->Allies = 0;
    // Now b is the last opponent for another reason: c no longer counts, even though a has no
    // allies.
    c->IsDefeated = true;
    EXPECT_FALSE(a->Can_Ally(b)) << "a defeated house is no opponent";
    c->IsDefeated = false;
    a->IsDefeated = true;
    EXPECT_FALSE(a->Can_Ally(b));
    a->IsDefeated = false;

    // The neutral side is no ally in multiplayer games.
    new SideClass("Allies");
    new SideClass("Civilian");
    // Side is an index into the sides in order of creation, so 1 is Civilian. The same pair may
    // ally again once the game type is GAME_NORMAL.
    b->Type->Side = 1;
    EXPECT_FALSE(a->Can_Ally(b));
    Session.Type = GAME_NORMAL;
    EXPECT_TRUE(a->Can_Ally(b));
}

TEST_F(HouseTest, TheAngriestHouseThatIsNoAllyIsTheEnemy)
{
    auto* a = new HouseClass(Country("A"));
    auto* b = new HouseClass(Country("B"));
    auto* c = new HouseClass(Country("C"));
    auto* d = new HouseClass(Country("D"));
    a->Adjust_Anger(3, c);
    a->Adjust_Anger(3, b);
    // The tie goes to list order, not to who angered a first: c reached 3 before b did.
    EXPECT_EQ(a->Enemy, b->ID) << "the first of equals";
    a->Allies = 1u << b->ID;
    // Writing Allies does not update Enemy. A zero adjustment with no house changes no anger and
    // just makes the choice again.
    a->Adjust_Anger(0, nullptr);
    EXPECT_EQ(a->Enemy, c->ID) << "never an ally";
    c->IsDefeated = true;
    // Nobody qualifies now: b is an ally with 3, c is defeated with 3, and d stands at -1.
    a->Adjust_Anger(-1, d);
    EXPECT_EQ(a->Enemy, -1) << "no positive anger left";
    a->Forget_Anger(b);
    EXPECT_EQ(a->Angers[0].Anger, 0);
}

TEST_F(HouseTest, ThreatSpreadsOverNineRegions)
{
    auto* house = new HouseClass(Country("A"));
    // The table has rows of 130 regions, so the regions above and below are 130 away and the
    // diagonals 129 or 131. R is 1451, row 11 and column 21, well inside the edges.
    constexpr int32_t R = 131 + 130 * 10 + 20;
    const int32_t around[] = {R - 131, R - 130, R - 129, R - 1, R, R + 1, R + 129, R + 130, R + 131};
    const int32_t before[] = {100, 40, 10, 60, 30, 49, 25, 200, 5};
    for (int32_t i = 0; i < 9; ++i) {
        house->RegionValues[around[i]] = before[i];
    }
    house->Adjust_Threat(R, -100);
    // The centre takes the full amount, the four side neighbours half and the diagonals a quarter,
    // with 0 as the floor. So 100 - 25 = 75, 60 - 50 = 10 and 200 - 50 = 150, while 40 - 50 and 30
    // - 100 end at 0.
    const int32_t after[] = {75, 0, 0, 10, 0, 0, 0, 150, 0};
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(house->RegionValues[around[i]], after[i]) << i;
    }
    house->Adjust_Threat(R, 8);
    EXPECT_EQ(house->RegionValues[R], 8);
    // Half of 8 on top of 150; the diagonal below gains a quarter, 0 + 2.
    EXPECT_EQ(house->RegionValues[R + 130], 154);
    EXPECT_EQ(house->RegionValues[R + 131], 2);

    // The table's ends: neighbours off it are left alone.
    house->Adjust_Threat(0, 1000);
    house->Adjust_Threat(HouseClass::REGION_COUNT - 1, 1000);
    EXPECT_EQ(house->RegionValues[0], 1000);
    // Region 131 is the diagonal neighbour of region 0 and gets a quarter of 1000. REGION_COUNT -
    // 132 mirrors it at the other end.
    EXPECT_EQ(house->RegionValues[131], 250);
    EXPECT_EQ(house->RegionValues[HouseClass::REGION_COUNT - 1], 1000);
    EXPECT_EQ(house->RegionValues[HouseClass::REGION_COUNT - 132], 250);
    // Here the centre and its neighbours all lie outside the table, so the call must write
    // nothing.
    house->Adjust_Threat(-5000, 1000);
    house->Adjust_Threat(1 << 30, 1000);
    // What lies either side of the table is untouched.
    EXPECT_EQ(house->AIPlugin, nullptr);
    EXPECT_EQ(house->InsufficientFundsSpeakTimer.Duration, 1);
    EXPECT_EQ(house->Allies, 0u);
    EXPECT_STREQ(house->IniName, "A");
    EXPECT_EQ(house->UIName[0], 0);

    // Extreme amounts stay within the values' range.
    house->Adjust_Threat(R, std::numeric_limits<int32_t>::max());
    // R is already at the maximum, so a plain sum would overflow; the value has to saturate.
    house->Adjust_Threat(R, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(house->RegionValues[R], std::numeric_limits<int32_t>::max());
    // The maximum plus the minimum is -1, which the floor turns into 0.
    house->Adjust_Threat(R, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(house->RegionValues[R], 0);

    // R + 130 still holds a positive value from the calls above, so the 0 shows that the table is
    // rebuilt and not added to.
    house->Recalc_Threat();
    EXPECT_EQ(house->RegionValues[R + 130], 0);
}

TEST_F(HouseTest, RegionValueReadsTheHousesTable)
{
    TheMap.Alloc_Cells();
    TheMap.Resize_Map(TRect<int32_t>(0, 0, 20, 16), true, 0, false);
    auto* house = new HouseClass(Country("A"));
    Cell on_map;
    // Searches row 12 from x = 40 downwards for a cell that is on the map and allocated. A default
    // Cell means none found yet, and finding one ends the loop.
    for (int32_t x = 40; x > 0 && on_map == Cell(); --x) {
        if (TheMap.In_Map(Cell(x, 12)) && TheMap.Cell_Exists(Cell(x, 12))) {
            on_map = Cell(x, 12);
        }
    }
    ASSERT_NE(on_map, Cell());
    // The two regions must differ, or storing 7 below would overwrite the 42. Cell (500, 500) is
    // off this small map, so indexing yields the null cell, whose own MapCoords give the region.
    ASSERT_NE(MapClass::Region_Index(on_map), MapClass::Region_Index(TheMap[Cell(500, 500)]->MapCoords));
    house->RegionValues[MapClass::Region_Index(on_map)] = 42;
    house->RegionValues[MapClass::Region_Index(TheMap[Cell(500, 500)]->MapCoords)] = 7;
    EXPECT_EQ(MapClass::Region_Value(on_map, house), 42);
    EXPECT_EQ(MapClass::Region_Value(Cell(500, 500), house), 7) << "the null cell's region";
    EXPECT_EQ(MapClass::Region_Value(on_map, nullptr), 0);
    TheMap.Free_Cells();
}

}  // namespace
