// Bombs: planting, the due frame, the icon, who sees them, what sets them
// off, fizzles or disarms them, and a damaged list on load.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "net/session/session.h"
#include "objects/core/detach.h"
#include "objects/core/techno_action_rows.h"
#include "objects/core/techno_ai_rows.h"
#include "objects/core/target.h"
#include "objects/core/techno_damage.h"
#include "objects/effects/bomb.h"
#include "objects/effects/bomb_list.h"
#include "objects/effects/bullet.h"
#include "objects/units/infantry.h"
#include "objects/units/infantry_action_rows.h"
#include "objects/units/unit.h"
#include "game/event.h"
#include "game/event_rows.h"
#include "game/queue.h"
#include "platform/com/memory_stream.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"
#include "world/child_trail.h"
#include "world/test_world.h"

namespace {

class BombTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Tank = World.Type<UnitTypeClass>("TANK");
        Rifle = World.Type<InfantryTypeClass>("RIFLE");
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_TRUE(Tank && Rifle && Azure && Crimson);
        Blast = WarheadTypeClass::Find_Or_Make("TestTavo");
        for (double& share : Blast->Verses) {
            share = 1.0;
        }
        Blast->CellSpread = 1.0f;
        Blast->PercentAtMax = 1.0f;
        Rules->TavoWarhead = Blast;
        Rules->TavoDamage = 100;
        Rules->TavoTimedDelay = 450;
        Rules->TavoIconFlickerRate = 15;
        Rules->MaxDamage = 1000;
        Scen->Special.IsInert = false;
        World.Set_Player(Azure);
        BombList.BombList_Clear();
    }
    void TearDown() override
    {
        BombList.BombList_Clear();
        while (Bombs.Count() > 0) {
            delete Bombs[Bombs.Count() - 1];
        }
        for (auto& object : Objects_) {
            object->Get_Cell_Ptr()->Remove_Object(object.get(), false);
            object->Remove_From_Map();
        }
        Objects_.clear();
    }
    TechnoClass& Make(TechnoTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        Objects_.push_back(World.Make(type, house, col, row));
        // In its cell's chain, where explosions find it.
        Objects_.back()->Get_Cell_Ptr()->Add_Object(Objects_.back().get(), false);
        return *Objects_.back();
    }

    TestWorld World{"battle"};
    UnitTypeClass* Tank = nullptr;
    InfantryTypeClass* Rifle = nullptr;
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
    WarheadTypeClass* Blast = nullptr;
    std::vector<std::unique_ptr<TechnoClass>> Objects_;
};

// Planted at F with delay D: due at F + D + 1, when the carrier's frame sets
// it off; the spent bomb goes on the next pass of the list.
TEST_F(BombTest, ATimedBombGoesOffAfterItsDelay)
{
    TechnoClass& planter = Make(Rifle, Azure, 4, 4);
    TechnoClass& carrier = Make(Tank, Crimson, 10, 10);
    const int32_t start = GameFrame;
    BulletRows.Plant_Bomb(planter, carrier);
    BombClass* const bomb = carrier.AttachedBomb;
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(carrier.IsBombed);
    EXPECT_EQ(bomb->House, Azure);
    EXPECT_EQ(bomb->DetonationFrame, start + 450);
    ASSERT_EQ(BombList.Planted.Count(), 1);
    // A second bomb on the same carrier is refused, as is a vehicle planter.
    BulletRows.Plant_Bomb(planter, carrier);
    TechnoClass& other = Make(Tank, Azure, 6, 6);
    BulletRows.Plant_Bomb(other, planter);
    EXPECT_EQ(planter.AttachedBomb, nullptr);
    EXPECT_EQ(BombList.Planted.Count(), 1);

    GameFrame = start + 450;
    TechnoAIRows.Bomb_Update(*bomb);
    EXPECT_FALSE(bomb->IsDone);
    GameFrame = start + 451;
    const int32_t strength = carrier.Strength;
    TechnoAIRows.Bomb_Update(*bomb);
    EXPECT_TRUE(bomb->IsDone);
    EXPECT_EQ(carrier.AttachedBomb, nullptr);
    EXPECT_FALSE(carrier.IsBombed);
    EXPECT_LT(carrier.Strength, strength);
    BombList.BombList_AI();
    EXPECT_EQ(BombList.Planted.Count(), 0);
    EXPECT_EQ(Bombs.Count(), 0);
}

// Delay 450 in six stages of 75 frames, flickering every 15; a death bomb
// shows 12; a delay too short for six stages shows the last frame.
TEST_F(BombTest, TheIconCountsDownInStages)
{
    struct Case {
        int32_t Kind;
        int32_t Delay;
        int32_t Elapsed;
        int32_t Now;  // GameFrame % 30 decides the flicker
        int32_t Frame;
    };
    const Case cases[] = {
        {BombClass::TIMED, 450, 0, 0, 0},     {BombClass::TIMED, 450, 14, 14, 0},
        {BombClass::TIMED, 450, 15, 15, 1},   {BombClass::TIMED, 450, 80, 5, 2},
        {BombClass::TIMED, 450, 449, 29, 11}, {BombClass::TIMED, 450, 900, 0, 11},
        {BombClass::DEATH, 450, 10, 0, 12},   {BombClass::TIMED, 5, 3, 0, 11},
    };
    BombClass bomb;
    for (const Case& c : cases) {
        Rules->TavoTimedDelay = c.Delay;
        GameFrame = 3000 + c.Now;
        bomb.Kind = c.Kind;
        bomb.StartFrame = GameFrame - c.Elapsed;
        EXPECT_EQ(bomb.Get_Icon_Frame(), c.Frame) << c.Kind << " " << c.Delay << " " << c.Elapsed;
    }
}

// The owner sees its bomb; another house sees it only through a BombSight
// object of its own close enough.
TEST_F(BombTest, OnlyTheOwnerAndItsSightersSeeTheBomb)
{
    TechnoClass& planter = Make(Rifle, Crimson, 4, 4);
    TechnoClass& carrier = Make(Tank, Azure, 10, 10);
    BulletRows.Plant_Bomb(planter, carrier);
    BombList.BombList_AI();
    EXPECT_FALSE(carrier.FlagK);

    Rifle->BombSight = 3;
    TechnoClass& far = Make(Rifle, Azure, 20, 10);
    BombList.BombList_Add_Sighter(&far);
    BombList.SightCountdown = 0;
    BombList.BombList_AI();
    EXPECT_FALSE(carrier.FlagK);
    EXPECT_EQ(BombList.SightCountdown, BombListClass::SIGHT_PERIOD);

    TechnoClass& near = Make(Rifle, Azure, 12, 10);
    BombList.BombList_Add_Sighter(&near);
    BombList.BombList_AI();
    EXPECT_FALSE(carrier.FlagK) << "refreshed only when the countdown runs out";
    BombList.SightCountdown = 1;
    BombList.BombList_AI();
    EXPECT_TRUE(carrier.FlagK);
    Rifle->BombSight = 0;
}

// A carrier in limbo makes the bomb fizzle; disarming makes it harmless; a
// planter that left the game leaves a bomb without a source.
TEST_F(BombTest, FizzlesDisarmsAndOutlivesItsPlanter)
{
    TechnoClass& planter = Make(Rifle, Azure, 4, 4);
    TechnoClass& hidden = Make(Tank, Crimson, 10, 10);
    TechnoClass& disarmed = Make(Tank, Crimson, 14, 10);
    TechnoClass& orphan = Make(Tank, Crimson, 18, 10);
    for (TechnoClass* carrier : {&hidden, &disarmed, &orphan}) {
        BulletRows.Plant_Bomb(planter, *carrier);
        ASSERT_NE(carrier->AttachedBomb, nullptr);
    }
    const int32_t strength = hidden.Strength;
    hidden.InLimbo = true;
    BombClass* const fizzled = hidden.AttachedBomb;
    TechnoDamageRows.Carrier_Died(*fizzled);
    hidden.InLimbo = false;
    EXPECT_TRUE(fizzled->IsDone);
    EXPECT_EQ(hidden.Strength, strength);
    EXPECT_EQ(hidden.AttachedBomb, nullptr);

    BombClass* const harmless = disarmed.AttachedBomb;
    BulletRows.Disarm_Bomb(disarmed);
    EXPECT_TRUE(harmless->IsDone);
    EXPECT_EQ(harmless->Target, nullptr);
    EXPECT_EQ(disarmed.AttachedBomb, nullptr);

    BombClass* const left = orphan.AttachedBomb;
    Detach_This_From_All(&planter, true);
    EXPECT_EQ(left->Planter, nullptr);
    left->Detonate();
    EXPECT_LT(orphan.Strength, strength);
    BombList.BombList_AI();
    EXPECT_EQ(Bombs.Count(), 0);
}

// Only the bomb's own house may set it off by order, and only a kind the
// rules allow; the order is offered to the player on the same terms.
TEST_F(BombTest, TheDetonateOrderActsForTheBombsHouseAndAllowedKinds)
{
    struct Case {
        const char* Name;
        bool OwnHouse;
        int32_t Kind;
        bool TimeAllowed;
        bool DeathAllowed;
        bool Offered;
        bool GoesOff;
    };
    // The bombs are Azure's; the order comes from Azure or Crimson.
    const Case cases[] = {
        {"own timed bomb", true, BombClass::TIMED, true, false, true, true},
        {"timed bombs kept by the rules", true, BombClass::TIMED, false, true, false, false},
        {"an order from another house", false, BombClass::TIMED, true, true, true, false},
        {"own death bomb", true, BombClass::DEATH, false, true, true, true},
        {"death bombs kept by the rules", true, BombClass::DEATH, true, false, false, false},
    };
    TechnoClass& planter = Make(Rifle, Azure, 4, 4);
    for (const Case& c : cases) {
        TechnoClass& carrier = Make(Tank, Crimson, 10, 10);
        BulletRows.Plant_Bomb(planter, carrier);
        BombClass* const bomb = carrier.AttachedBomb;
        ASSERT_NE(bomb, nullptr) << c.Name;
        bomb->Kind = c.Kind;
        Rules->CanDetonateTimeBomb = c.TimeAllowed;
        Rules->CanDetonateDeathBomb = c.DeathAllowed;
        EXPECT_TRUE(InfantryActionRows.Carries_Armed_Bomb(carrier)) << c.Name;
        // Azure is the player: its bombs are offered when allowed.
        EXPECT_EQ(TechnoActionRows.Has_Detonatable_Bomb(carrier), c.Offered) << c.Name;
        EventRows.Detonate(c.OwnHouse ? *Azure : *Crimson, carrier);
        EXPECT_EQ(bomb->IsDone, c.GoesOff) << c.Name;
        EXPECT_EQ(InfantryActionRows.Carries_Armed_Bomb(carrier), !c.GoesOff) << c.Name;
        bomb->Disarm();
        BombList.BombList_AI();
    }
    // A computer house's bomb is never offered to the player.
    TechnoClass& theirs = Make(Rifle, Crimson, 6, 4);
    TechnoClass& target = Make(Tank, Azure, 12, 12);
    Rules->CanDetonateTimeBomb = true;
    BulletRows.Plant_Bomb(theirs, target);
    EXPECT_FALSE(TechnoActionRows.Has_Detonatable_Bomb(target));
}

// A game saved with a bomb on a vehicle loads with the bomb, its carrier's
// reference and the list, and the same state.
TEST_F(BombTest, ASavedGameKeepsItsPlantedBombs)
{
    ASSERT_GT(Infantry.Count(), 0);
    ASSERT_GT(Units.Count(), 0);
    InfantryClass* const planter = Infantry[0];
    UnitClass* const carrier = Units[0];
    const int32_t carrier_id = carrier->ID;
    BulletRows.Plant_Bomb(*planter, *carrier);
    ASSERT_NE(carrier->AttachedBomb, nullptr);
    const int32_t due = carrier->AttachedBomb->DetonationFrame;
    const uint32_t before = World.State_Digest(false);
    ASSERT_TRUE(World.Save_Load());
    EXPECT_EQ(World.State_Digest(false), before);
    ASSERT_EQ(Bombs.Count(), 1);
    ASSERT_EQ(BombList.Planted.Count(), 1);
    BombClass* const bomb = BombList.Planted[0];
    EXPECT_EQ(bomb, Bombs[0]);
    ASSERT_NE(bomb->Target, nullptr);
    EXPECT_EQ(bomb->Target->ID, carrier_id);
    EXPECT_EQ(bomb->Target->AttachedBomb, bomb);
    EXPECT_EQ(bomb->Planter, Infantry[0]);
    EXPECT_EQ(bomb->House, Infantry[0]->Owner_House());
    EXPECT_EQ(bomb->DetonationFrame, due);
}

// A list whose counts run past the stream is refused before anything is
// made for them.
TEST_F(BombTest, ALoadedListTakesNoMoreThanTheStreamHolds)
{
    const std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0x0F, 1, 0, 0, 0};
    MemoryStream* const stream = MemoryStream::Create(bytes);
    EXPECT_TRUE(FAILED(BombList.BombList_Load(stream)));
    stream->Release();
    EXPECT_EQ(BombList.Planted.Count(), 0);

    MemoryStream* const saved = MemoryStream::Create();
    ASSERT_EQ(BombList.BombList_Save(saved), S_OK);
    const std::vector<uint8_t> empty = saved->Bytes();
    saved->Release();
    EXPECT_EQ(empty.size(), 8u);
}

}  // namespace

namespace {

// The battle played as a two-player game on the machine of `local`: an
// Azure rifleman's bomb on a Crimson tank, then a DETONATE from Crimson
// (which must change nothing) and one from Azure. The frames' checksums,
// each frame's State_Digest (which sees the carrier's strength and the
// bomb), then 1 when the bomb still held after Crimson's order and 1 when
// it went off after Azure's.
std::vector<uint32_t> Detonate_Trail(const char* local)
{
    TestWorld world("battle");
    if (!world.Loaded()) {
        return {};
    }
    HouseClass* const azure = world.House("Azure");
    HouseClass* const crimson = world.House("Crimson");
    // Two human houses, no computer AI on either; outside a campaign a
    // machine controls only its own player's house.
    Session.Type = GAME_SKIRMISH;
    struct Campaign_Again {
        ~Campaign_Again() { Session.Type = GAME_NORMAL; }
    } campaign_again;
    world.Set_Player(world.House(local));
    for (HouseClass* house : {azure, crimson}) {
        house->IsHuman = true;
    }
    TechnoClass* planter = nullptr;
    TechnoClass* carrier = nullptr;
    for (int32_t i = 0; i < Infantry.Count() && planter == nullptr; ++i) {
        planter = Infantry[i]->Owner == azure ? Infantry[i] : nullptr;
    }
    for (int32_t i = 0; i < Units.Count() && carrier == nullptr; ++i) {
        carrier = Units[i]->Owner == crimson && Units[i]->Type->Turret ? Units[i] : nullptr;
    }
    if (planter == nullptr || carrier == nullptr) {
        return {};
    }
    std::vector<uint32_t> digests;
    const auto frames = [&](int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            world.Frame();
            digests.push_back(world.State_Digest());
        }
    };
    frames(5);
    BulletRows.Plant_Bomb(*planter, *carrier);
    BombClass* const bomb = carrier->AttachedBomb;
    if (bomb == nullptr) {
        return {};
    }
    OutList.Add(EventClass(crimson->ID, EventType::DETONATE, TargetClass(carrier)));
    frames(10);
    const bool held = carrier->AttachedBomb == bomb && !bomb->IsDone;
    const int32_t strength = carrier->Strength;
    OutList.Add(EventClass(azure->ID, EventType::DETONATE, TargetClass(carrier)));
    frames(10);
    const bool went = carrier->AttachedBomb == nullptr && carrier->Strength < strength;
    std::vector<uint32_t> trail = world.Crc_Trail();
    trail.insert(trail.end(), digests.begin(), digests.end());
    trail.push_back(held ? 1 : 0);
    trail.push_back(went ? 1 : 0);
    return trail;
}

// Each machine runs the order the same way whoever its own player is: the
// other house's order is ignored on both, the owner's sets the bomb off on
// both.
TEST(BombDetonate, AnOrderFromAnotherHouseIsIgnoredAlikeInEveryProcess)
{
    const auto theirs = Trail_From_Child([] { return Detonate_Trail("Crimson"); });
    ASSERT_TRUE(theirs.has_value());
    const std::vector<uint32_t> ours = Detonate_Trail("Azure");
    ASSERT_EQ(ours.size(), 52u);
    EXPECT_EQ(ours[50], 1u) << "Crimson's order left the bomb alone";
    EXPECT_EQ(ours[51], 1u) << "Azure's order set it off";
    EXPECT_EQ(*theirs, ours);
}

}  // namespace
