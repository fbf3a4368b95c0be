// The infantry's life: construction and its listings, set-up, destruction;
// the sequence sets; its saved record and digest; a cyborg's second life and
// the rows that make real infantry.
#include "objects/units/infantry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/com_error.h"
#include "locomotion/locomotion.h"
#include "map/cell.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/object_rows.h"
#include "objects/core/swizzle.h"
#include "objects/core/target.h"
#include "objects/core/techno_weapon_rows.h"
#include "objects/units/saved_records.h"
#include "objects/units/unit_reaction_rows.h"
#include "platform/memory_stream_ref.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/techno_type_rows.h"
#include "world/test_world.h"

namespace {

// The bytes the infantry writes after the foot's record.
constexpr size_t OWN_RECORD_BYTES = 36;

using Bytes = std::vector<uint8_t>;

using saved_records::Announce;
using saved_records::Digest;

// Outside a game the destructor leaves the map alone.
void Delete_Soldier(InfantryClass* soldier)
{
    if (!soldier->InLimbo) {
        soldier->Remove_From_Map();
    }
    delete soldier;
}

class InfantryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Rifle && Engineer && Azure && Crimson);
        World.Clear_Vehicles();
        Register_Class_Factories();
    }
    void TearDown() override
    {
        GameActive = false;
        while (Infantry.Count() > 0) {
            Delete_Soldier(Infantry[Infantry.Count() - 1]);
        }
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        Revoke_Class_Factories();
    }
    int32_t Owned(const HouseClass& house, const InfantryTypeClass& type) const
    {
        return house.InfantryOwned.Value(type.Get_Heap_ID());
    }

    TestWorld World{"tiny"};
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    InfantryTypeClass* Engineer = World.Type<InfantryTypeClass>("ENGINEER");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
};

// ---- Life ----

TEST_F(InfantryTest, TypedAndFactoryInfantryAreListedUntilTheyGo)
{
    auto rifle = std::make_unique<InfantryClass>(Rifle, Azure);
    EXPECT_EQ(rifle->Strength, Rifle->Strength);
    EXPECT_EQ(rifle->EstimatedStrength, Rifle->Strength);
    EXPECT_EQ(rifle->Ammo, Rifle->InitialAmmo != -1 ? Rifle->InitialAmmo : Rifle->Ammo);
    EXPECT_EQ(rifle->CanCloak, Rifle->Cloakable);
    ASSERT_TRUE(rifle->Locomotor);
    EXPECT_EQ(rifle->Get_Type(), Rifle);
    EXPECT_EQ(rifle->Sequence, SEQUENCE_NONE);
    EXPECT_EQ(rifle->WaterState, InfantryClass::WATER_UNKNOWN);
    EXPECT_EQ(rifle->Countdown.Remaining(), 0);
    EXPECT_TRUE(rifle->InLimbo);
    EXPECT_EQ(Owned(*Azure, *Rifle), 1);

    auto blank = std::make_unique<InfantryClass>();
    EXPECT_FALSE(blank->Locomotor);
    EXPECT_EQ(blank->Owner, nullptr);
    EXPECT_FALSE(blank->Veterancy.Is_Veteran());

    for (InfantryClass* soldier : {rifle.get(), blank.get()}) {
        EXPECT_GE(Infantry.ID(soldier), 0);
        EXPECT_EQ(TargetIndex.Fetch_Index(soldier->ID), soldier);
    }
    const int32_t id = rifle->ID;
    GameActive = false;
    rifle.reset();
    EXPECT_EQ(Infantry.Count(), 1);
    EXPECT_EQ(Infantry[0], blank.get());
    EXPECT_EQ(TargetIndex.Fetch_Index(id), nullptr);
    // Outside a game too the house counts it out: it was counted in.
    EXPECT_EQ(Owned(*Azure, *Rifle), 0);
}

// A type whose locomotor cannot be made raises out of the constructor and
// leaves no listing that would point at the unfinished infantry.
TEST_F(InfantryTest, AFailedLocomotorLeavesNoListing)
{
    InfantryTypeClass broken("BROKENFOOT");
    broken.Locomotor = InfantryClass::ClassID;
    const int32_t infantry = Infantry.Count();
    const int32_t foot = FootHeap.Count();
    const int32_t technos = Technos.Count();
    EXPECT_THROW(InfantryClass soldier(&broken, Azure), ComErrorException);
    EXPECT_EQ(Infantry.Count(), infantry);
    EXPECT_EQ(FootHeap.Count(), foot);
    EXPECT_EQ(Technos.Count(), technos);
    EXPECT_EQ(Owned(*Azure, broken), 0);
    const InfantryClass after;
    EXPECT_EQ(TargetIndex.Fetch_Index(after.ID - 1), nullptr);
}

// In a game the infantry leaves its house's tracking and the map; one whose
// locomotor is gone is still destroyed.
TEST_F(InfantryTest, DestructionInAGameLeavesTheHouseAndTheMap)
{
    auto* const placed = new InfantryClass(Rifle, Azure);
    ASSERT_TRUE(World.Place(*placed, 4, 6));
    auto* const bare = new InfantryClass(Rifle, Azure);
    bare->Locomotor.Reset();
    ASSERT_EQ(Owned(*Azure, *Rifle), 2);
    const int32_t id = placed->ID;
    GameActive = true;
    delete placed;
    EXPECT_NO_THROW(delete bare);
    GameActive = false;
    EXPECT_EQ(Owned(*Azure, *Rifle), 0);
    EXPECT_EQ(Infantry.Count(), 0);
    EXPECT_EQ(TargetIndex.Fetch_Index(id), nullptr);
    EXPECT_EQ(World.Cell(4, 6).FirstObject, nullptr);
}

TEST_F(InfantryTest, VeteransByCountryOrByTheHousesTraining)
{
    HouseTypeClass* const country = Azure->Type;
    ASSERT_NE(country, nullptr);
    const struct {
        const char* Name;
        bool Listed;
        bool HouseTrains;
        bool Trainable;
        bool Veteran;
    } cases[] = {
        {"plain", false, false, true, false},
        {"listed by the country", true, false, false, true},
        {"trained by the house", false, true, true, true},
        {"the house trains, the type cannot", false, true, false, false},
    };
    const bool trainable = Rifle->Trainable;
    for (const auto& c : cases) {
        if (c.Listed) {
            country->VeteranInfantry.Add(Rifle);
        }
        Azure->InfantryStartVeteran = c.HouseTrains;
        Rifle->Trainable = c.Trainable;
        InfantryClass soldier(Rifle, Azure);
        EXPECT_EQ(soldier.Veterancy.Is_Veteran(), c.Veteran) << c.Name;
        country->VeteranInfantry.Delete(Rifle);
    }
    Azure->InfantryStartVeteran = false;
    Rifle->Trainable = trainable;
}

// Every sequence against the sets that the other operations ask about.
TEST_F(InfantryTest, SequenceSets)
{
    const std::vector<int32_t> idle = {SEQUENCE_IDLE1,     SEQUENCE_IDLE2, SEQUENCE_WET_IDLE1,
                                       SEQUENCE_WET_IDLE2, SEQUENCE_HOVER, SEQUENCE_CHEER};
    const std::vector<int32_t> death = {SEQUENCE_DIE1,     SEQUENCE_DIE2,     SEQUENCE_DIE3,
                                        SEQUENCE_DIE4,     SEQUENCE_DIE5,     SEQUENCE_WET_DIE1,
                                        SEQUENCE_WET_DIE2, SEQUENCE_AIR_DEATH_START, SEQUENCE_AIR_DEATH_FALLING,
                                        SEQUENCE_AIR_DEATH_FINISH};
    const std::vector<int32_t> deploy = {SEQUENCE_DEPLOY, SEQUENCE_DEPLOYED, SEQUENCE_DEPLOYED_FIRE,
                                         SEQUENCE_DEPLOYED_IDLE};
    const auto in = [](const std::vector<int32_t>& set, int32_t s) {
        return std::find(set.begin(), set.end(), s) != set.end();
    };
    // The numbers are the type's record order.
    const auto names = InfantryTypeClass::Sequence_Names();
    ASSERT_EQ(static_cast<int32_t>(names.size()), SEQUENCE_PANIC + 1);
    EXPECT_STREQ(names[SEQUENCE_DEPLOYED_IDLE], "DeployedIdle");
    EXPECT_STREQ(names[SEQUENCE_AIR_DEATH_START], "AirDeathStart");

    InfantryClass soldier(Rifle, Azure);
    const bool deployer = Rifle->Deployer;
    for (int32_t s = SEQUENCE_NONE; s <= SEQUENCE_PANIC; ++s) {
        soldier.Sequence = s;
        EXPECT_EQ(InfantryClass::Is_Idle_Sequence(s), in(idle, s)) << s;
        EXPECT_EQ(soldier.Is_Death_Sequence(), in(death, s)) << s;
        EXPECT_EQ(soldier.In_Deploy_Set(), in(deploy, s)) << s;
        Rifle->Deployer = false;
        EXPECT_FALSE(soldier.Is_Deployed()) << s;
        Rifle->Deployer = true;
        EXPECT_EQ(soldier.Is_Deployed(), in(deploy, s)) << s;
    }
    Rifle->Deployer = deployer;
}

// The dead-object pass deletes a real infantry and a real building that
// left the game: each goes from its lists and its house, in the game's way.
TEST_F(InfantryTest, TheDeadObjectPassDeletesRealInfantryAndBuildings)
{
    auto* const power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_NE(power, nullptr);
    auto* const soldier = new InfantryClass(Rifle, Azure);
    ASSERT_TRUE(World.Place(*soldier, 4, 6));
    TechnoClass* const building = World.Make(power, Azure, 8, 8).release();
    const int32_t buildings = Buildings.Count();
    const int32_t id = soldier->ID;
    ASSERT_TRUE(GameActive);
    soldier->Un_Init();
    building->Un_Init();
    Delete_Dead_Objects();
    EXPECT_EQ(DeadObjects.Count(), 0);
    EXPECT_EQ(Infantry.Count(), 0);
    EXPECT_EQ(TargetIndex.Fetch_Index(id), nullptr);
    EXPECT_EQ(Owned(*Azure, *Rifle), 0);
    EXPECT_EQ(Buildings.Count(), buildings - 1);
}

// ---- Saved record and digest ----

TEST_F(InfantryTest, SavedAndLoadedInfantryDigestsTheSame)
{
    auto* const rifle = new InfantryClass(Rifle, Azure);
    ASSERT_TRUE(World.Place(*rifle, 4, 6));
    rifle->Sequence = SEQUENCE_CRAWL;
    rifle->Countdown.Start(40);
    rifle->Fear = 120;
    rifle->ScriptFlag = true;
    rifle->IsTechnician = true;
    rifle->IsProne = true;
    rifle->IsDeployPending = true;
    rifle->WaterState = InfantryClass::IN_WATER;
    rifle->IsSecondLifeUsed = true;
    rifle->Allow_Friendly_Targets();
    rifle->DisguiseType = Engineer;
    rifle->DisguiseHouse = Crimson;

    SwizzleManager.Start_Save();
    StreamRef stream;
    ASSERT_EQ(rifle->Save(stream, 1), S_OK);
    const Bytes bytes = stream->Bytes();
    for (AbstractClass* object : {(AbstractClass*)Rifle, (AbstractClass*)Engineer, (AbstractClass*)Azure,
                                  (AbstractClass*)Crimson}) {
        Announce(object);
    }
    // The original steps aside while its copy loads.
    const int32_t saved_id = rifle->ID;
    TargetIndex.Remove_Index(saved_id);
    auto* const loaded = new InfantryClass();
    const int32_t blank_id = loaded->ID;
    StreamRef in(bytes);
    ASSERT_EQ(loaded->Load(in), S_OK);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded->Type, Rifle);
    EXPECT_EQ(loaded->DisguiseType, Engineer);
    EXPECT_EQ(loaded->DisguiseHouse, Crimson);
    // The saved walk comes back tied to the loaded infantry.
    const auto* const walk = dynamic_cast<LocomotionClass*>(loaded->Locomotor.Get());
    ASSERT_NE(walk, nullptr);
    EXPECT_NE(walk, dynamic_cast<LocomotionClass*>(rifle->Locomotor.Get()));
    EXPECT_EQ(walk->Owner, loaded);
    EXPECT_EQ(loaded->Sequence, SEQUENCE_CRAWL);
    EXPECT_EQ(loaded->Fear, 120);
    EXPECT_TRUE(loaded->ScriptFlag && loaded->IsDeployPending && loaded->IsSecondLifeUsed);
    EXPECT_TRUE(loaded->IsAttackingAllies);
    EXPECT_EQ(loaded->WaterState, InfantryClass::IN_WATER);
    EXPECT_EQ(loaded->ID, saved_id);
    EXPECT_EQ(TargetIndex.Fetch_Index(saved_id), loaded);
    EXPECT_EQ(TargetIndex.Fetch_Index(blank_id), nullptr);
    EXPECT_EQ(Digest(*loaded), Digest(*rifle));
    // Both carry the saved ID; the copy goes back to its own first.
    TargetIndex.Remove_Index(saved_id);
    loaded->ID = blank_id;
    TargetIndex.Add_Index(blank_id, loaded);
    TargetIndex.Add_Index(saved_id, rifle);
}

// An infantry type key that names a house is refused by the fix-up; a cut
// record fails the load and leaves the infantry out of the index and the
// fix-up manager.
TEST_F(InfantryTest, AWrongKindOrACutRecordIsRefused)
{
    InfantryClass rifle(Rifle, Azure);
    // Type leads the infantry's own part of 4 + 4 + 12 + 4 + 6 + 4 + 2 bytes.
    saved_records::Expect_Bad_Records_Refused(rifle, OWN_RECORD_BYTES, Azure);
}

// The sequence indexes the type's sequence table: a saved one outside it
// refuses the record, and the refused infantry is out of the index.
TEST_F(InfantryTest, ASavedSequenceOutsideTheTableIsRefused)
{
    InfantryClass rifle(Rifle, Azure);
    SwizzleManager.Start_Save();
    StreamRef stream;
    ASSERT_EQ(rifle.Save(stream, 1), S_OK);
    const Bytes saved = stream->Bytes();
    // Sequence follows Type at the start of the infantry's own record.
    const size_t sequence_at = saved.size() - OWN_RECORD_BYTES + 4;
    ASSERT_EQ(saved[sequence_at], uint8_t(rifle.Sequence));
    Announce(Rifle);
    Announce(Azure);
    TargetIndex.Remove_Index(rifle.ID);
    struct Case {
        int32_t Sequence;
        bool Loads;
    };
    const Case cases[] = {
        {SEQUENCE_NONE, true},
        {SEQUENCE_PANIC, true},
        {InfantryTypeClass::SEQUENCE_COUNT, false},
        {SEQUENCE_NONE - 1, false},
        {0x7FFFFFFF, false},
    };
    for (const Case& c : cases) {
        Bytes bytes = saved;
        for (size_t b = 0; b < 4; ++b) {
            bytes[sequence_at + b] = uint8_t(uint32_t(c.Sequence) >> (8 * b));
        }
        InfantryClass loaded;
        const int32_t blank = loaded.ID;
        StreamRef in(bytes);
        const HRESULT result = loaded.Load(in);
        EXPECT_EQ(SUCCEEDED(result), c.Loads) << c.Sequence;
        if (c.Loads) {
            EXPECT_EQ(loaded.Sequence, c.Sequence);
            EXPECT_EQ(TargetIndex.Fetch_Index(rifle.ID), &loaded);
            TargetIndex.Remove_Index(loaded.ID);
            loaded.ID = blank;
        } else {
            EXPECT_EQ(loaded.Type, nullptr) << c.Sequence;
            EXPECT_EQ(TargetIndex.Fetch_Index(rifle.ID), nullptr) << c.Sequence;
            EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << c.Sequence;
        }
        TargetIndex.Add_Index(loaded.ID, &loaded);
        SwizzleManager.Requests.Clear();
    }
    TargetIndex.Add_Index(rifle.ID, &rifle);
}

// The digest folds the sequence, the countdown's remaining frames, fear and
// five flags; the script mark, the pending deploy and the water state stay
// out of it.
TEST_F(InfantryTest, TheDigestFoldsTheStateThatPeersShare)
{
    InfantryClass soldier(Rifle, Azure);
    const int32_t base = Digest(soldier);
    const struct {
        const char* Name;
        void (*Change)(InfantryClass&);
        bool Folded;
    } cases[] = {
        {"sequence", [](InfantryClass& s) { s.Sequence = SEQUENCE_WALK; }, true},
        {"countdown", [](InfantryClass& s) { s.Countdown.Start(9); }, true},
        {"fear", [](InfantryClass& s) { s.Fear = 1; }, true},
        {"technician", [](InfantryClass& s) { s.IsTechnician = true; }, true},
        {"countdown flag", [](InfantryClass& s) { s.CountdownFlag = true; }, true},
        {"prone", [](InfantryClass& s) { s.IsProne = true; }, true},
        {"blocked", [](InfantryClass& s) { s.IsBlocked = true; }, true},
        {"second life", [](InfantryClass& s) { s.IsSecondLifeUsed = true; }, true},
        {"script mark", [](InfantryClass& s) { s.ScriptFlag = true; }, false},
        {"deploy pending", [](InfantryClass& s) { s.IsDeployPending = true; }, false},
        {"water", [](InfantryClass& s) { s.WaterState = InfantryClass::ON_LAND; }, false},
        {"attacks allies", [](InfantryClass& s) { s.Allow_Friendly_Targets(); }, false},
    };
    for (const auto& c : cases) {
        InfantryClass changed(Rifle, Azure);
        const int32_t own_id = changed.ID;
        changed.ID = soldier.ID;
        changed.Countdown = soldier.Countdown;
        c.Change(changed);
        EXPECT_EQ(Digest(changed) != base, c.Folded) << c.Name;
        changed.ID = own_id;
    }
}

// ---- Second life and rows ----

// A cyborg's first death leaves it crawling at a quarter of its strength;
// the second, a forced hit or a plain soldier dies.
TEST_F(InfantryTest, ACyborgGetsUpOnce)
{
    const bool cyborg = Rifle->Cyborg;
    Rifle->Cyborg = true;
    InfantryClass soldier(Rifle, Azure);
    soldier.Strength = 0;
    EXPECT_FALSE(ObjectRows.Second_Life(soldier, true));
    ASSERT_TRUE(ObjectRows.Second_Life(soldier, false));
    EXPECT_EQ(soldier.Strength, std::max(1, Rifle->Strength / 4));
    EXPECT_TRUE(soldier.IsSecondLifeUsed);
    EXPECT_EQ(soldier.Sequence, SEQUENCE_CRAWL);
    soldier.Strength = 0;
    EXPECT_FALSE(ObjectRows.Second_Life(soldier, false));
    Rifle->Cyborg = false;
    InfantryClass plain(Rifle, Azure);
    EXPECT_FALSE(ObjectRows.Second_Life(plain, false));
    Rifle->Cyborg = cyborg;
}

TEST_F(InfantryTest, TheTypeRowsMakeInfantry)
{
    ObjectClass* const made = Rifle->Create_One_Of(Azure);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Get_RTTI(), RTTI_INFANTRY);
    EXPECT_TRUE(made->InLimbo);
    EXPECT_TRUE(Rifle->Create_And_Place(World.At(4, 6), Azure));
    ASSERT_EQ(Infantry.Count(), 2);
    EXPECT_FALSE(Infantry[1]->InLimbo);
    EXPECT_EQ(Infantry[1]->Owner, Azure);
}

// The vehicles' crew row makes a real infantry in limbo, and none for a type
// whose locomotor cannot be made; the targeting row sees a dying infantry.
TEST_F(InfantryTest, TheVehicleAndTargetingRowsUseRealInfantry)
{
    TechnoClass* const crew = UnitReactionRows.Make_Infantry(*Rifle, Azure);
    ASSERT_NE(crew, nullptr);
    EXPECT_EQ(crew->Get_RTTI(), RTTI_INFANTRY);
    EXPECT_TRUE(crew->InLimbo);
    InfantryTypeClass broken("BROKENCREW");
    broken.Locomotor = InfantryClass::ClassID;
    EXPECT_EQ(UnitReactionRows.Make_Infantry(broken, Azure), nullptr);

    auto* const soldier = static_cast<InfantryClass*>(crew);
    soldier->Sequence = SEQUENCE_READY;
    EXPECT_FALSE(TechnoWeaponRows.Infantry_Dying(*soldier));
    soldier->Sequence = SEQUENCE_WET_DIE2;
    EXPECT_TRUE(TechnoWeaponRows.Infantry_Dying(*soldier));
}

}  // namespace
