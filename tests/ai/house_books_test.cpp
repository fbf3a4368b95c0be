// What the houses book when an object dies, changes hands or is discovered
// by the player, on the tiny world.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>

#include "ai/house.h"
#include "objects/core/techno.h"
#include "objects/core/techno_damage.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

// One house's books as a test reads them: the table of the victim's kind,
// the per-type kill tally of that kind for the victim's type.
struct Books {
    int32_t UnitsLost, BuildingsLost;
    int32_t UnitKills, BuildingKills;  // against the other house
    int32_t KilledOfType;
    int32_t DestroyedValue;
    int32_t LastAttackerHouse;
    bool operator==(const Books&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Books& b)
{
    return out << "lost " << b.UnitsLost << "/" << b.BuildingsLost << " kills " << b.UnitKills << "/"
               << b.BuildingKills << " killed of type " << b.KilledOfType << " value " << b.DestroyedValue
               << " last attacker " << b.LastAttackerHouse;
}

class HouseBooks : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        Tank = World.Type<UnitTypeClass>("TANK");
        Rifle = World.Type<InfantryTypeClass>("RIFLE");
        Power = World.Type<BuildingTypeClass>("POWER");
        ASSERT_TRUE(Azure && Crimson && Tank && Rifle && Power);
        World.Clear_Vehicles();
        World.Clear_Buildings();
        Clear(*Azure);
        Clear(*Crimson);
    }

    static void Clear(HouseClass& house)
    {
        house.UnitScore = {};
        house.BuildingScore = {};
        house.UnitsKilled.Clear();
        house.InfantryKilled.Clear();
        house.BuildingsKilled.Clear();
        house.DestroyedValue = 0;
        house.LastAttackerHouse = -1;
        house.DiscoveryFlags[0] = house.DiscoveryFlags[1] = false;
        house.IsSeenByPlayer = false;
    }

    static Books Of(const HouseClass& house, const HouseClass& other, const TechnoClass& techno)
    {
        const TypeCountTable* killed = nullptr;
        switch (techno.Get_RTTI()) {
        case RTTI_INFANTRY: killed = &house.InfantryKilled; break;
        case RTTI_BUILDING: killed = &house.BuildingsKilled; break;
        default: killed = &house.UnitsKilled; break;
        }
        return {house.UnitScore.Lost,
                house.BuildingScore.Lost,
                house.UnitScore.Kills[other.ID],
                house.BuildingScore.Kills[other.ID],
                killed->Counts()[techno.Techno_Type_Class()->Get_Heap_ID()],
                house.DestroyedValue,
                house.LastAttackerHouse};
    }

    static void Remove(std::unique_ptr<TechnoClass>& object)
    {
        if (!object->InLimbo) {
            object->Remove_From_Map();
        }
        object.reset();
    }

    TestWorld World{"tiny"};
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
    UnitTypeClass* Tank = nullptr;
    InfantryTypeClass* Rifle = nullptr;
    BuildingTypeClass* Power = nullptr;
};

// An Azure object dies, killed by a Crimson tank or by nothing: the owner
// books the loss and its last attacker, the killer's house the kill, its
// type and the kill's worth.
TEST_F(HouseBooks, ADeathBooksTheLossAndTheKill)
{
    const int32_t crimson = Crimson->Type->CountryIndex;
    struct Case {
        const char* Name;
        TechnoTypeClass* Victim;
        bool Killer;
        bool Insignificant;
        Books Owner, Killer_;
    };
    const Case cases[] = {
        {"a tank", Tank, true, false, {1, 0, 0, 0, 0, 0, crimson}, {0, 0, 1, 0, 1, 0, -1}},
        {"an infantry", Rifle, true, false, {1, 0, 0, 0, 0, 0, crimson}, {0, 0, 1, 0, 1, 0, -1}},
        {"a building", Power, true, false, {0, 1, 0, 0, 0, 0, crimson}, {0, 0, 0, 1, 1, 0, -1}},
        // Worth and last attacker still count; kills and losses do not.
        {"an insignificant building", Power, true, true, {0, 0, 0, 0, 0, 0, crimson}, {0, 0, 0, 0, 0, 0, -1}},
        {"a tank, no killer", Tank, false, false, {1, 0, 0, 0, 0, 0, -1}, {0, 0, 0, 0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Clear(*Azure);
        Clear(*Crimson);
        Power->Insignificant = c.Insignificant;
        std::unique_ptr<TechnoClass> victim = World.Make(c.Victim, Azure, 8, 8);
        std::unique_ptr<TechnoClass> killer = World.Make(Tank, Crimson, 14, 14);
        const int32_t value = Kill_Value(*victim, *killer);
        victim->Record_Death(c.Killer ? killer.get() : nullptr);
        EXPECT_EQ(Of(*Azure, *Crimson, *victim), c.Owner);
        Books expected = c.Killer_;
        if (c.Killer) {
            expected.DestroyedValue = value;
            EXPECT_GT(value, 0);
        }
        EXPECT_EQ(Of(*Crimson, *Azure, *victim), expected);
        Remove(victim);
        Remove(killer);
    }
    Power->Insignificant = false;
}

// Kills are kept against the first twenty house numbers; a house numbered
// past them still loses, and the kill is counted against nobody (its slot
// would be the killer's own loss count).
TEST_F(HouseBooks, AHouseNumberPastTheTableBooksNoKillAgainstIt)
{
    std::unique_ptr<TechnoClass> victim = World.Make(Tank, Azure, 8, 8);
    std::unique_ptr<TechnoClass> killer = World.Make(Tank, Crimson, 14, 14);
    const int32_t id = Azure->ID;
    Azure->ID = SCORE_TABLE_HOUSES;
    victim->Record_Death(killer.get());
    Azure->ID = id;
    EXPECT_EQ(Azure->UnitScore.Lost, 1);
    EXPECT_EQ(Crimson->UnitScore.Lost, 0);
    EXPECT_EQ(Crimson->UnitsKilled.Total(), 1);
    Remove(victim);
    Remove(killer);
}

// A capture is the old owner's loss and the new owner's kill, worth the
// type's cost for the old owner; no kill of a type is tallied.
TEST_F(HouseBooks, ACaptureBooksBothHouses)
{
    const int32_t crimson = Crimson->Type->CountryIndex;
    struct Case {
        const char* Name;
        TechnoTypeClass* Type;
        Books Old, New;
    };
    const Case cases[] = {
        {"a tank", Tank, {1, 0, 0, 0, 0, 0, crimson}, {0, 0, 1, 0, 0, 0, -1}},
        {"a building", Power, {0, 1, 0, 0, 0, 0, crimson}, {0, 0, 0, 1, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Clear(*Azure);
        Clear(*Crimson);
        std::unique_ptr<TechnoClass> taken = World.Make(c.Type, Azure, 8, 8);
        const int32_t cost = c.Type->Cost_Of(Azure);
        ASSERT_GT(cost, 0);
        ASSERT_TRUE(taken->Change_Owner(Crimson, false));
        EXPECT_EQ(Of(*Azure, *Crimson, *taken), c.Old);
        Books expected = c.New;
        expected.DestroyedValue = cost;
        EXPECT_EQ(Of(*Crimson, *Azure, *taken), expected);
        Remove(taken);
    }
}

// The player discovering an object sets its owner's discovery flags; only
// an object the player does not own marks its house as seen.
TEST_F(HouseBooks, DiscoveryByThePlayerFlagsTheOwner)
{
    World.Set_Player(Azure);
    std::unique_ptr<TechnoClass> own = World.Make(Tank, Azure, 8, 8);
    std::unique_ptr<TechnoClass> stranger = World.Make(Tank, Crimson, 14, 14);
    own->IsDiscoveredByPlayer = stranger->IsDiscoveredByPlayer = false;
    stranger->IsDiscoveredByComputer = false;

    EXPECT_TRUE(stranger->Revealed(Crimson));
    EXPECT_FALSE(Crimson->DiscoveryFlags[0]) << "a computer's discovery";

    EXPECT_TRUE(own->Revealed(Azure));
    EXPECT_TRUE(Azure->DiscoveryFlags[0] && Azure->DiscoveryFlags[1]);
    EXPECT_FALSE(Azure->IsSeenByPlayer);

    EXPECT_TRUE(stranger->Revealed(Azure));
    EXPECT_TRUE(Crimson->DiscoveryFlags[0] && Crimson->DiscoveryFlags[1]);
    EXPECT_TRUE(Crimson->IsSeenByPlayer);
    Remove(own);
    Remove(stranger);
}

}  // namespace
