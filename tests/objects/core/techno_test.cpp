// The combat object's base on the tiny world: its defaults, registries and
// helpers from construction to destruction, the load form, the rank's
// abilities, the rows it answers for the object, map, display, house and
// capture code, its slots, and the steps still left for other work.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/no_init.h"
#include "game/logic.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "objects/core/capture_manager.h"
#include "objects/core/game_flags.h"
#include "objects/core/object_rows.h"
#include "objects/core/techno.h"
#include "objects/core/techno_rows.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "slot_check.h"
#include "world/test_object.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Counts every match instead of stopping at the first, so a test can tell one entry from a doubled
// one. Only addresses are compared and the techno is not read, which lets a caller ask about one
// that has already been destroyed.
int32_t Count_Of(const DynamicVectorClass<TechnoClass*>& list, const TechnoClass* techno)
{
    int32_t count = 0;
    for (int32_t i = 0; i < list.Count(); ++i) count += list[i] == techno;
    return count;
}

// Gives the position of the first match, or -1 when the object is not in the list. Tests compare
// the result with a count taken earlier: an object appended to a list of 7 entries must be found
// at index 7.
int32_t Index_In(const DynamicVectorClass<AbstractClass*>& list, const AbstractClass* object)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] == object) return i;
    }
    return -1;
}

// Googletest builds a new fixture for each test, so every test gets its own world, houses and
// types. Changes to globals such as GameFrame, MapEditing or TacticalMap are not part of the
// fixture, and the tests put those back themselves.
class TechnoTest : public ::testing::Test {
protected:
    // Runs after the members below have been initialised, so the house and type pointers are
    // looked up before the vehicles are cleared.
    void SetUp() override { World.Clear_Vehicles(); }

    // Must stay the first member. Members are initialised in the order they are declared, and the
    // four pointers below are all looked up through World.
    TestWorld World{"tiny"};
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    // The lookup can leave this null, so tests check it with ASSERT_NE before reading through it.
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    InfantryTypeClass* Psi = World.Type<InfantryTypeClass>("PSI");
};

TEST_F(TechnoTest, DefaultsRegistriesAndOwner)
{
    ASSERT_NE(Tank, nullptr);
    // Baselines are taken before any techno is made, so the checks below hold however many entries
    // the world has already registered.
    const int32_t technos = Technos.Count();
    const int32_t trackers = HouseTrackers.Count();
    // Set before construction because the constructor stamps its timers with the current frame. A
    // nonzero frame also tells a stamped timer from one that was merely zeroed.
    GameFrame = 100;
    auto first = std::make_unique<TestTechno>(Tank, Azure);
    auto second = std::make_unique<TestTechno>(Tank, Crimson);

    // Creation order, in both lists.
    ASSERT_EQ(Technos.Count(), technos + 2);
    EXPECT_EQ(Technos[technos], first.get());
    EXPECT_EQ(Technos[technos + 1], second.get());
    // The house trackers may hold other kinds of objects too, so the position is searched for and
    // compared with the old count. A match means the techno was appended at the end.
    EXPECT_EQ(Index_In(HouseTrackers, first.get()), trackers);
    EXPECT_EQ(Index_In(HouseTrackers, second.get()), trackers + 1);

    const TechnoClass& t = *first;
    EXPECT_TRUE(t.IsTechno);
    EXPECT_EQ(t.Owner, Azure);
    EXPECT_EQ(t.Owner_House(), Azure);
    EXPECT_EQ(t.Owner_House_Index(), Azure->ID);
    EXPECT_EQ(t.Techno_Type_Class(), Tank);
    EXPECT_EQ(t.OriginalSide, Azure->SideIndex);
    EXPECT_EQ(t.CurrentTurretNumber, -1);
    EXPECT_EQ(t.LastVeterancyRank, -1);
    EXPECT_EQ(t.Ammo, -1);
    EXPECT_EQ(t.Group, -1);
    EXPECT_EQ(t.WordL, -1);
    EXPECT_EQ(t.Veterancy.Value, 0.0);
    EXPECT_EQ(t.ArmorMultiplier, 1.0);
    EXPECT_EQ(t.CloakStep, 1);
    EXPECT_EQ(t.StageStep, 1);
    EXPECT_EQ(t.TurretSoundIdle, 1);
    EXPECT_TRUE(t.IsRecruitableA && t.IsRecruitableB);
    EXPECT_FALSE(t.IsOwnedByPlayer);  // until Init
    EXPECT_EQ(t.TargetScanTimer.Started, 100);
    // No frame has passed since the timer started at frame 100, so the whole duration of 45 is
    // still left.
    EXPECT_EQ(t.TargetScanTimer.Remaining(), 45);
    EXPECT_EQ(t.RearmTimer.Started, 100);
    EXPECT_EQ(t.LastTargetScanFrame, 100);
    // That is 768, or a 3 in the high byte of the 16-bit facing scale used for directions here.
    EXPECT_EQ(t.BarrelFacing.Rate, 3 * 256);
    EXPECT_EQ(t.CandidateTargets.Growth_Step(), 10);
    EXPECT_EQ(t.TurretSound.Tag, AudioHandle::MARKER);
    // Walks the whole array, so a slot added to it later is covered as well.
    for (const ObjectClass* effect : t.EffectPointers) EXPECT_EQ(effect, nullptr);
    EXPECT_FALSE(t.Is_Iron_Curtained());
    // Back to zero, since GameFrame is global and outlives this test.
    GameFrame = 0;

    // The player's house owns the one; the computer's the other.
    first->Init();
    // Ownership by the player is settled in Init and not in the constructor, which is why the same
    // flag was false above and is now true for the first techno only.
    second->Init();
    EXPECT_TRUE(first->IsOwnedByPlayer);
    EXPECT_FALSE(second->IsOwnedByPlayer);
    // The type's recoil.
    EXPECT_EQ(first->TurretRecoil.RecoilData.Travel, Tank->TurretRecoilData.Travel);
    // Compared with the type's own data and not with literals, so changed rules do not break the
    // test.
    EXPECT_EQ(first->BarrelRecoil.RecoilData.HoldFrames, Tank->BarrelRecoilData.HoldFrames);

    // Destroying the first techno must close the gap it leaves in both lists. The second moves
    // down from technos + 1 to technos, and likewise in the trackers, so creation order survives a
    // removal.
    first.reset();
    EXPECT_EQ(Technos.Count(), technos + 1);
    EXPECT_EQ(Technos[technos], second.get());
    EXPECT_EQ(Index_In(HouseTrackers, second.get()), trackers);
}

// A null house is a legal owner. The constructor, the index query and Init each have to check for
// it before reading the house, and the side and index both fall back to -1.
TEST_F(TechnoTest, WithoutAHouse)
{
    TestTechno nobody(Tank, nullptr);
    EXPECT_EQ(nobody.OriginalSide, -1);
    EXPECT_EQ(nobody.Owner_House_Index(), -1);
    nobody.Init();
    EXPECT_FALSE(nobody.IsOwnedByPlayer);
}

TEST_F(TechnoTest, DestroyedOutsideTheListsLeavesThemAlone)
{
    // Stays listed throughout. If the other techno's destructor removed some entry without finding
    // its own, this one could be the victim, and the last check would show it.
    auto kept = std::make_unique<TestTechno>(Tank, Azure);
    auto gone = std::make_unique<TestTechno>(Tank, Azure);
    // The lists hold base class pointers, so the cast passes exactly the type that is stored.
    Technos.Delete(static_cast<TechnoClass*>(gone.get()));
    HouseTrackers.Delete(static_cast<AbstractClass*>(gone.get()));
    // Counted after the removal by hand, so from here on the destructor must change neither list.
    const int32_t technos = Technos.Count();
    const int32_t trackers = HouseTrackers.Count();
    gone.reset();
    EXPECT_EQ(Technos.Count(), technos);
    EXPECT_EQ(HouseTrackers.Count(), trackers);
    EXPECT_EQ(Count_Of(Technos, kept.get()), 1);
}

TEST_F(TechnoTest, InitMakesTheHelpersTheTypeAsksFor)
{
    ASSERT_NE(Psi, nullptr);
    // Both keys are needed for the disguise checked below, so the test stops here if the type's
    // data no longer has them.
    ASSERT_TRUE(Psi->CanDisguise && Psi->PermaDisguise);
    // Two disguises told apart: side 0 takes the allied one.
    Rules->SovietDisguise = World.Type<InfantryTypeClass>("ENGINEER");
    // The two houses must fall on different sides of the side 0 test. Otherwise both would take
    // the same disguise and one branch would go unchecked.
    ASSERT_EQ(Azure->SideIndex, 0);
    ASSERT_NE(Crimson->SideIndex, 0);
    const int32_t managers = CaptureManagers.Count();

    // There is no call to Init here. The helpers are already present when World.Make returns,
    // unlike with a techno built directly.
    auto blue = World.Make(Psi, Azure, 4, 6);
    auto red = World.Make(Psi, Crimson, 5, 6);
    ASSERT_NE(blue->CaptureManager, nullptr);
    EXPECT_EQ(blue->CaptureManager->Owner, blue.get());
    // One manager for each of the two, and both join the global list.
    EXPECT_EQ(CaptureManagers.Count(), managers + 2);
    // The disguise holds as a flag, as the general answer and towards an enemy house. It shows the
    // techno's own house, so blue poses as one of Azure's infantry.
    EXPECT_TRUE(blue->IsDisguised && blue->Is_Disguised() && blue->Is_Disguised_To(Crimson));
    EXPECT_EQ(blue->DisguiseHouse, Azure);
    EXPECT_EQ(blue->DisguiseType, Rules->AlliedDisguise);
    EXPECT_EQ(red->DisguiseType, Rules->SovietDisguise);
    EXPECT_EQ(red->DisguiseHouse, Crimson);

    // No mind control, no disguise without the keys.
    auto tank = World.Make(Tank, Azure, 6, 6);
    EXPECT_EQ(tank->CaptureManager, nullptr);
    EXPECT_FALSE(tank->Is_Disguised());
    EXPECT_EQ(tank->DisguiseType, nullptr);

    // The helpers go with their techno.
    blue.reset();
    red.reset();
    // Back at the baseline, so destroying a techno also destroys its manager and takes it off the
    // global list.
    EXPECT_EQ(CaptureManagers.Count(), managers);
}

TEST_F(TechnoTest, LoadFormJoinsTechnosOnce)
{
    // The load form takes neither type nor house, yet the techno must already be listed once.
    auto loaded = std::make_unique<TestTechno>(NoInitClass());
    EXPECT_EQ(Count_Of(Technos, loaded.get()), 1);
    // Made again where a listed techno stands (the list was read first): no
    // second entry. Nothing it holds owns memory, so nothing is lost.
    loaded->CloakStep = -1;
    // Placement new runs the constructor on the same address without a destructor before it. The
    // unique_ptr still owns that address, so the object is released once, through loaded, and
    // never through again.
    TestTechno* again = new (loaded.get()) TestTechno(NoInitClass());
    // One entry and not two: the constructor has to look for its own address in the list before
    // adding itself.
    EXPECT_EQ(Count_Of(Technos, again), 1);
    EXPECT_EQ(again->CandidateTargets.Growth_Step(), 10);
    // CloakStep was set to -1 just before, so reading 1 proves that this constructor does write
    // its defaults and does not leave the old memory standing.
    EXPECT_EQ(again->CloakStep, 1);
    // With no type to copy from, the recoil keeps its own default travel.
    EXPECT_EQ(again->TurretRecoil.RecoilData.Travel, 2);
    // Not listed with the houses: the record's own lists come back on load.
    EXPECT_EQ(Index_In(HouseTrackers, again), -1);
    loaded.reset();
    // The single entry goes with the single destruction. A doubled entry could have left a
    // dangling pointer in the list.
    EXPECT_EQ(Count_Of(Technos, again), 0);
}

TEST_F(TechnoTest, AbilitiesByRank)
{
    // Abilities depend on both type and rank. In this data PSI gains SCATTER at 1.0 and SELF_HEAL
    // at 2.0, and the higher rank keeps what the lower one gave, as the last row shows.
    TestTechno psi(Psi, Azure);
    const struct {
        double Value;
        bool Scatter, SelfHeal;
    } cases[] = {
        {-0.25, false, false}, {0.0, false, false}, {1.0, true, false}, {2.0, true, true},
    };
    // The value is streamed into each message because the same lines run for every rank, and the
    // line number alone would not tell which one failed.
    for (const auto& c : cases) {
        psi.Veterancy.Value = c.Value;
        EXPECT_EQ(psi.Has_Ability(ABILITY_SCATTER), c.Scatter) << c.Value;
        EXPECT_EQ(psi.Has_Ability(ABILITY_SELF_HEAL), c.SelfHeal) << c.Value;
        EXPECT_FALSE(psi.Has_Ability(ABILITY_CLOAK)) << c.Value;
        // Neither COUNT nor NONE is an ability a type can list. Has_Ability must answer false for
        // them at each of these ranks and not use them as an index.
        EXPECT_FALSE(psi.Has_Ability(ABILITY_COUNT)) << c.Value;
        EXPECT_FALSE(psi.Has_Ability(ABILITY_NONE)) << c.Value;
    }
}

TEST_F(TechnoTest, ConstantAnswers)
{
    TestTechno t(Tank, Azure);
    // Neither the turret nor the firing facing is set here. On the base class both follow the
    // body, so one assignment decides all three.
    t.BodyFacing.Set_Immediate(DirStruct(0x4000));
    EXPECT_EQ(t.Turret_Facing().Get_Raw(), 0x4000);
    EXPECT_EQ(t.Firing_Facing().Get_Raw(), 0x4000);
    EXPECT_TRUE(t.Has_Turret());
    EXPECT_FALSE(TestTechno(World.Type<InfantryTypeClass>("RIFLE"), Azure).Has_Turret());
    // Starts away from the origin so that the write below can be seen. The cell goes in by
    // reference, and the query sets it to (0, 0) besides returning 0.
    Cell cell(5, 5);
    EXPECT_EQ(t.Aircraft_Query_A(1, cell), 0);
    EXPECT_EQ(cell, Cell(0, 0));
    // The timer is started directly and the frame does not advance, so all 10 frames are left and
    // the techno counts as protected.
    t.IronCurtainTimer.Start(10);
    EXPECT_TRUE(t.Is_Iron_Curtained());
    EXPECT_EQ(t.Record_Kill(nullptr), 0);
    // Set by hand, since Init has not run and the tank type asks for no disguise.
    t.IsDisguised = true;
    t.Clear_Disguised_Flag();
    EXPECT_FALSE(t.Is_Disguised());
}

TEST_F(TechnoTest, RandomPhaseFollowsTheSynchronisedGenerator)
{
    // Has to come before the technos are made, because they draw from this generator in their
    // constructors. The second generator has the same seed and so predicts the same numbers.
    Scen->RandomNumber = R250RandomClass(1234);
    R250RandomClass same(1234);
    TestTechno a(Tank, Azure);
    TestTechno b(Tank, Azure);
    // Each techno takes exactly one number and keeps its low 16 bits. If the constructor drew a
    // second one, b would no longer match, and every later user of the synchronised generator
    // would be shifted too.
    EXPECT_EQ(a.RandomPhase, uint16_t(same()));
    EXPECT_EQ(b.RandomPhase, uint16_t(same()));
}

// ---- Rows answered for others ----

TEST_F(TechnoTest, DropIntoCellNeedsGroundTheTypeCanEnter)
{
    TestTechno tank(Tank, Azure);
    tank.Init();
    // Turns a picture position into the middle of its cell. A cell is 256 units wide, so cell X 10
    // gives 10 * 256 + 128 = 2688.
    const auto centre = [&](int32_t col, int32_t row) {
        const Cell cell = World.At(col, row);
        return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    };
    // Water stops a tracked vehicle; the row answers the cell as the drop
    // sees it.
    EXPECT_FALSE(ObjectRows.Techno_Cell_Clear(tank, World.Cell(20, 5)));
    EXPECT_FALSE(tank.Drop_Into_Cell(centre(20, 5)));
    // A refused drop must leave the tank in limbo, so that the same object can be dropped again
    // below.
    EXPECT_TRUE(tank.InLimbo);
    EXPECT_TRUE(ObjectRows.Techno_Cell_Clear(tank, World.Cell(4, 6)));
    EXPECT_TRUE(tank.Drop_Into_Cell(centre(4, 6)));
    EXPECT_FALSE(tank.InLimbo);
    // The tank is a local object, so it leaves the map while it still exists.
    tank.Remove_From_Map();
}

TEST_F(TechnoTest, ArrivingTechnosAnswerTheirFlag)
{
    // Init is not called, as the answer rests on the flag alone.
    TestTechno tank(Tank, Azure);
    EXPECT_FALSE(ObjectRows.Techno_Arriving(tank));
    tank.FlagA = true;
    EXPECT_TRUE(ObjectRows.Techno_Arriving(tank));
    // A plain object with no type. The row has to find out that it is no techno before it looks
    // for the flag.
    TestObject smudge(nullptr, Azure);
    EXPECT_FALSE(ObjectRows.Techno_Arriving(smudge));
}

// A techno that records the scatter orders it gets.
class ScatterProbe : public TestTechno {
public:
    using TestTechno::TestTechno;
    // Only records and does not call the base, so the probe stays where it is. Orders adds up,
    // while the other three fields hold just the latest order.
    void Scatter(const Coordinate& coord, bool forced, bool urgent) override
    {
        ++Orders;
        Last = coord;
        Forced = forced;
        Urgent = urgent;
    }
    int32_t Orders = 0;
    Coordinate Last;
    bool Forced = false;
    bool Urgent = false;
};

TEST_F(TechnoTest, ScatterObjectsAsksTheTechnos)
{
    CellClass& cell = World.Cell(4, 6);
    const Coordinate threat(100, 200, 0);
    Rules->PlayerScatter = false;
    // This is the IQ a house needs before its technos scatter by themselves. The last two cases
    // sit on either side of it: 3 is enough and 2 is not.
    Rules->Scatter = 3;
    // Crimson stays at 0 throughout, so the second techno never scatters because of its house.
    Crimson->IQ = 0;
    Azure->IQ = 0;
    struct Case {
        const char* Name;
        double OtherRank;     // the second techno's veterancy
        bool Unconditional;
        bool PlayerScatter;
        int32_t IQ;           // of the first techno's house
        bool PsiFirst;        // the first techno is a veteran PSI (SCATTER)
        int32_t FirstOrders, SecondOrders;
    };
    // Each row after the first switches on one reason. An elite, an unconditional call or
    // PlayerScatter moves both technos, while the ability and the house's IQ move only the techno
    // they belong to.
    const Case cases[] = {
        {"nobody asked", 0.0, false, false, 0, false, 0, 0},
        {"an elite makes all scatter", 2.0, false, false, 0, false, 1, 1},
        {"unconditional", 0.0, true, false, 0, false, 1, 1},
        {"PlayerScatter", 0.0, false, true, 0, false, 1, 1},
        {"the SCATTER ability", 0.0, false, false, 0, true, 1, 0},
        {"a clever house", 0.0, false, false, 3, false, 1, 0},
        {"a house below the IQ", 0.0, false, false, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The cast is required: the two type pointers have no common type of their own, so one
        // must become the base pointer for the conditional to compile. Fresh probes in each round
        // also start their counts at zero.
        ScatterProbe first(c.PsiFirst ? static_cast<TechnoTypeClass*>(Psi) : Tank, Azure);
        ScatterProbe second(Tank, Crimson);
        first.Veterancy.Value = c.PsiFirst ? 1.0 : 0.0;
        second.Veterancy.Value = c.OtherRank;
        Rules->PlayerScatter = c.PlayerScatter;
        Azure->IQ = c.IQ;
        // Put straight into the cell's list without being placed on the map. The cell then holds
        // pointers to locals, so both must be removed before the round ends.
        cell.Add_Object(&first, false);
        cell.Add_Object(&second, false);
        cell.Scatter_Objects(threat, true, c.Unconditional, false);
        cell.Remove_Object(&first, false);
        cell.Remove_Object(&second, false);
        EXPECT_EQ(first.Orders, c.FirstOrders) << c.Name;
        EXPECT_EQ(second.Orders, c.SecondOrders) << c.Name;
        // Without an order these fields still hold their initial values, so they are compared only
        // when one arrived.
        if (first.Orders > 0) {
            EXPECT_EQ(first.Last, threat) << c.Name;
            EXPECT_TRUE(first.Forced) << c.Name;
            // The unconditional argument reaches the techno as the urgent flag.
            EXPECT_EQ(first.Urgent, c.Unconditional) << c.Name;
        }
    }
    Rules->PlayerScatter = false;
    Azure->IQ = 0;

    // What the map asks of an object that is no techno.
    TestObject smudge(nullptr, Azure);
    EXPECT_FALSE(MapRows.Is_Elite(smudge));
    EXPECT_FALSE(MapRows.Has_Scatter_Ability(smudge));
    // The smudge was made with Azure as its house, yet the answer is null: the row names a house
    // for technos only.
    EXPECT_EQ(MapRows.Techno_House(smudge), nullptr);
    TestTechno tank(Tank, Crimson);
    EXPECT_EQ(MapRows.Techno_House(tank), Crimson);
}

TEST_F(TechnoTest, CenterOnOwnedTakesThePlayersTechnosOnTheMap)
{
    Tactical view;
    // The global points at a local view here, so it has to be cleared before the test returns.
    TacticalMap = &view;
    MapEditing = true;  // the centre as asked, unclamped
    // None: the origin.
    GameMap.Center_On_Owned();
    EXPECT_EQ(view.Get_Tactical_Centre(), Tactical::Coord_To_Pixel(Coordinate(0, 0, 0)));
    // With nothing to average, the centre falls back to the origin and the bookmarks are still
    // written.
    EXPECT_EQ(Scen->ViewBookmarks[3], Cell(0, 0));

    auto a = World.Make(Tank, Azure, 4, 6);
    auto b = World.Make(Tank, Azure, 8, 6);
    // Placed well away from the other two, so including it would visibly shift the mean.
    auto enemy = World.Make(Tank, Crimson, 16, 16);
    auto limbo = std::make_unique<TestTechno>(Tank, Azure);
    // Init marks it as the player's, which leaves limbo as the only reason to skip it. Its far
    // coordinate would pull the mean away if it were counted.
    limbo->Init();
    limbo->Coord = Coordinate(9999, 9999, 0);
    // The expected centre is the plain average of the two. If X were 2688 and 3712, the mean would
    // be 3200, and 3200 / 256 puts the bookmark in cell 12.
    const Coordinate mean((a->Coord.X + b->Coord.X) / 2, (a->Coord.Y + b->Coord.Y) / 2, 0);
    GameMap.Center_On_Owned();
    EXPECT_EQ(view.Get_Tactical_Centre(), Tactical::Coord_To_Pixel(mean));
    // Every bookmark is moved to the new centre, not just the one looked at above.
    for (const Cell& home : Scen->ViewBookmarks) {
        EXPECT_EQ(home, Cell(int16_t(mean.X / 256), int16_t(mean.Y / 256)));
    }
    MapEditing = false;
    TacticalMap = nullptr;
}

TEST_F(TechnoTest, CaptureNeedsAFreeForeignMind)
{
    // Five tanks, each differing in one point. Only foe has nothing against its capture, which
    // shows that the other refusals come from their own reasons and not from a manager that
    // refuses everything.
    auto psi = World.Make(Psi, Azure, 4, 6);
    auto friendly = World.Make(Tank, Azure, 5, 6);
    auto foe = World.Make(Tank, Crimson, 6, 6);
    auto held = World.Make(Tank, Crimson, 7, 6);
    auto shielded = World.Make(Tank, Crimson, 8, 6);
    auto immune = World.Make(Tank, Crimson, 9, 6);
    // Written by hand, so no capture takes place and only the test for an existing controller is
    // tried.
    held->MindControlledBy = psi.get();
    shielded->IronCurtainTimer.Start(30);
    const CaptureManagerClass& manager = *psi->CaptureManager;
    EXPECT_FALSE(manager.Can_Capture(nullptr));
    EXPECT_FALSE(manager.Can_Capture(friendly.get()));
    EXPECT_TRUE(manager.Can_Capture(foe.get()));
    EXPECT_FALSE(manager.Can_Capture(held.get()));
    EXPECT_FALSE(manager.Can_Capture(shielded.get()));
    // The flag sits on the type that all these tanks share. It is therefore raised only after foe
    // has passed, and lowered again straight afterwards.
    Tank->ImmuneToPsionics = true;
    EXPECT_FALSE(manager.Can_Capture(immune.get()));
    Tank->ImmuneToPsionics = false;
    // The link was made without psi's manager, so it is cut by hand before the technos are
    // destroyed.
    held->MindControlledBy = nullptr;
}

// Three houses are needed, so that one can become an ally while another remains an enemy. The
// picture is 8 columns by 4 rows, which limits the positions the test can use.
constexpr const char* ALLIES_WORLD = R"(world allies
rules tiny
player Azure
house Azure country=Azure credits=100 control=player
house Crimson country=Crimson credits=100 control=computer
house Cobalt country=Cobalt credits=100 control=computer
picture
........
........
........
........
)";

TEST(TechnoAlliance, MakeAllyDropsTargetsThatBecameFriendly)
{
    TestWorld world = TestWorld::From_Text(ALLIES_WORLD);
    // Stops with the loader's own message, since every lookup below depends on the world.
    ASSERT_TRUE(world.Loaded()) << world.Error();
    HouseClass* azure = world.House("Azure");
    HouseClass* crimson = world.House("Crimson");
    HouseClass* cobalt = world.House("Cobalt");
    TechnoTypeClass* tank = world.Type<UnitTypeClass>("TANK");
    auto shooter = world.Make(tank, azure, 1, 1);
    auto other_shooter = world.Make(tank, azure, 2, 1);
    auto idle = world.Make(tank, azure, 3, 1);
    // Declared as a base pointer so that the braced lists below see a single element type.
    std::unique_ptr<TechnoClass> parked = std::make_unique<TestTechno>(tank, azure);  // in limbo
    auto enemy_shooter = world.Make(tank, cobalt, 4, 1);
    auto red = world.Make(tank, crimson, 5, 2);
    auto grey = world.Make(tank, cobalt, 6, 2);
    // All five are submitted, the parked one included, so a target that is kept cannot be
    // explained by its techno being absent from the logic list.
    for (TechnoClass* t : {shooter.get(), other_shooter.get(), idle.get(), parked.get(), enemy_shooter.get()}) {
        Logic.Submit(t);
    }
    // Three technos aim at the future ally, but only this one is both Azure's and on the map, so
    // it alone should lose its target.
    shooter->Target = red.get();
    other_shooter->Target = grey.get();
    parked->Target = red.get();
    enemy_shooter->Target = red.get();

    azure->Make_Ally(crimson, false);
    // Without the alliance the target checks would say nothing, so the test ends here if it was
    // not made.
    ASSERT_TRUE(azure->Is_Ally(crimson));
    EXPECT_EQ(shooter->Target, nullptr);            // aimed at the new ally
    EXPECT_EQ(other_shooter->Target, grey.get());   // still an enemy
    EXPECT_EQ(idle->Target, nullptr);
    EXPECT_EQ(parked->Target, red.get());           // not on the map
    EXPECT_EQ(enemy_shooter->Target, red.get());    // another house's
    // Taken out while the technos are still alive, so the list is not left with pointers to
    // destroyed ones.
    for (TechnoClass* t : {shooter.get(), other_shooter.get(), idle.get(), parked.get(), enemy_shooter.get()}) {
        Logic.Remove(t);
    }
}

// CountdownB runs while it has frames left; a stopped one keeps its whole
// duration.
TEST_F(TechnoTest, CountdownRunningWhileFramesAreLeft)
{
    ASSERT_NE(Tank, nullptr);
    TestTechno tank(Tank, Azure);
    struct Case {
        int32_t Started;
        int32_t Duration;
        bool Running;
    };
    // At frame 100 a start of 90 with 30 frames leaves 20, so it runs. A start of 60 is 40 frames
    // old and long over. A start of 70 has used exactly its 30, and zero left counts as finished.
    // With a start of -1 only the duration decides.
    const Case cases[] = {{-1, 30, true}, {-1, 0, false}, {60, 30, false}, {90, 30, true}, {70, 30, false}};
    GameFrame = 100;
    for (const Case& c : cases) {
        // The fields are written directly, because a stopped countdown with frames left is a state
        // of its own and must be tested as such.
        tank.CountdownB.Started = c.Started;
        tank.CountdownB.Duration = c.Duration;
        EXPECT_EQ(tank.Countdown_Running(), c.Running) << c.Started << ", " << c.Duration;
    }
    GameFrame = 0;
}

// ---- Slots and steps left for later work ----

constexpr const char* TARGETING = "Target acquisition, threat scan, player orders, cloak, visibility, placement replies";
constexpr const char* COMBAT = "Combat core: animations, area damage, bullets, fuse, firing and damage";

// The overrides of the base classes' operations first (the firing point's
// range test is the weapons' In_Range_Of_Coord_With), then the techno's own
// slots in their order.
TEST(TechnoSlots, OwnOperationsBuiltAndPending)
{
    // Every entry in both lists is BUILT, so neither list expects a pending slot.
    const slot_check::Slot overrides[] = {
        BUILT(TechnoClass, Init),
        BUILT(TechnoClass, Owner_House_Index),
        BUILT(TechnoClass, Owner_House),
        BUILT(TechnoClass, Techno_Type_Class),
        BUILT(TechnoClass, Is_Disguised),
        BUILT(TechnoClass, Is_Disguised_To),
        BUILT(TechnoClass, Load),
        BUILT(TechnoClass, Save),
        BUILT(TechnoClass, Detach),
        BUILT(TechnoClass, Compute_CRC),
        BUILT(TechnoClass, AI),
        BUILT(TechnoClass, Is_Selectable),
        BUILT(TechnoClass, Fire_Coord),
        BUILT(TechnoClass, Remove_From_Map),
        BUILT(TechnoClass, Place_On_Map),
        BUILT(TechnoClass, Clear_Discovery_If_Not_Player),
        BUILT(TechnoClass, Mark),
        BUILT(TechnoClass, Flash),
        BUILT(TechnoClass, Select),
        BUILT(TechnoClass, Per_Cell_Process),
        BUILT(TechnoClass, Receive_Message),
        BUILT(TechnoClass, Revealed),
        BUILT(TechnoClass, Draw_Selection_Box),
        BUILT(TechnoClass, Draw_Overlays),
        BUILT(TechnoClass, Can_Fire_At_Coord),
        BUILT(TechnoClass, Weapon_Range),
        BUILT(TechnoClass, Record_Death),
        BUILT(TechnoClass, Take_Damage),
        BUILT(TechnoClass, What_Action_Cell),
        BUILT(TechnoClass, What_Action_Object),
        BUILT(TechnoClass, Can_Repair),
        BUILT(TechnoClass, Can_Player_Fire),
        BUILT(TechnoClass, Can_Player_Move),
        BUILT(TechnoClass, Cloak_Visibility),
        BUILT(TechnoClass, Uncloak),
        BUILT(TechnoClass, Override_Mission),
        BUILT(TechnoClass, Restore_Mission),
        BUILT(TechnoClass, Reveal_Around),
        BUILT(TechnoClass, Get_Draw_Converter),
        BUILT(TechnoClass, Get_Value),
        BUILT(TechnoClass, Get_Ownable),
        BUILT(TechnoClass, Object_Query_A),
        BUILT(TechnoClass, Iron_Curtain),
        BUILT(TechnoClass, Is_Being_Warped),
        BUILT(TechnoClass, Is_Warping_In),
        BUILT(TechnoClass, Has_Temporal_Target),
        BUILT(TechnoClass, Is_Not_Warping),
    };
    slot_check::Expect_Slots(overrides);
    // Order matters in this list, so a new slot belongs at its own place and not simply at the
    // end.
    const slot_check::Slot slots[] = {
        BUILT(TechnoClass, Accepts_Move_Orders),
        BUILT(TechnoClass, Is_Cloakable),
        BUILT(TechnoClass, Mission_Is_Busy),
        BUILT(TechnoClass, Keeps_Target_Out_Of_Range),
        BUILT(TechnoClass, Should_Self_Heal),
        BUILT(TechnoClass, Has_Voxel_Model),
        BUILT(TechnoClass, Is_Undeployed),
        BUILT(TechnoClass, Is_Ready_To_Cloak),
        BUILT(TechnoClass, Is_Ready_To_Uncloak),
        BUILT(TechnoClass, Turret_Facing),
        BUILT(TechnoClass, Has_Weapon),
        BUILT(TechnoClass, Is_Drawn_Off_Cell),
        BUILT(TechnoClass, Fill_Ratio),
        BUILT(TechnoClass, Pip_Count),
        BUILT(TechnoClass, Refund_Amount),
        BUILT(TechnoClass, Threat_Posed),
        BUILT(TechnoClass, Can_Keep_Target),
        BUILT(TechnoClass, Fire_Elevation),
        BUILT(TechnoClass, Can_Reach_Coord),
        BUILT(TechnoClass, Is_Crewed),
        BUILT(TechnoClass, Building_Hook_A),
        BUILT(TechnoClass, Get_Weapon_Index),
        BUILT(TechnoClass, Naval_Weapon_Index),
        BUILT(TechnoClass, Depth_Adjust),
        BUILT(TechnoClass, Voxel_Draw_Value),
        BUILT(TechnoClass, Get_Tracked_Cell),
        BUILT(TechnoClass, Set_Tracked_Cell),
        BUILT(TechnoClass, Exit_Cell),
        BUILT(TechnoClass, Turret_Coord),
        BUILT(TechnoClass, Aircraft_Query_A),
        BUILT(TechnoClass, Firing_Facing),
        BUILT(TechnoClass, Crew_Type),
        BUILT(TechnoClass, Is_Ready_To_Deploy),
        BUILT(TechnoClass, Can_Deploy_Here),
        BUILT(TechnoClass, Rearm_Delay),
        BUILT(TechnoClass, Guard_Range),
        BUILT(TechnoClass, Foot_Query_B),
        BUILT(TechnoClass, Is_Radar_Visible),
        BUILT(TechnoClass, Is_Cell_Revealed),
        BUILT(TechnoClass, Is_Cell_Revealed_To),
        BUILT(TechnoClass, Can_Target_Friendlies),
        BUILT(TechnoClass, Techno_Query_A),
        BUILT(TechnoClass, Is_Operating),
        BUILT(TechnoClass, Voice_Select),
        BUILT(TechnoClass, Voice_Move),
        BUILT(TechnoClass, Voice_Attack),
        BUILT(TechnoClass, Send_Event),
        BUILT(TechnoClass, Player_Assign_Mission),
        BUILT(TechnoClass, Is_EMP_Locked),
        BUILT(TechnoClass, Is_Fire_Disabled),
        BUILT(TechnoClass, Is_Iron_Curtained),
        BUILT(TechnoClass, Infantry_Query_A),
        BUILT(TechnoClass, Infantry_Hook_A),
        BUILT(TechnoClass, Type_Speed),
        BUILT(TechnoClass, Decrease_Ammo),
        BUILT(TechnoClass, Can_Attack_Object),
        BUILT(TechnoClass, Scan_For_Target),
        BUILT(TechnoClass, Stop),
        BUILT(TechnoClass, Is_In_Area_Fire_Range),
        BUILT(TechnoClass, In_Range),
        BUILT(TechnoClass, In_Range_Of_Target),
        BUILT(TechnoClass, In_Range_Of_Coord),
        BUILT(TechnoClass, In_Range_Default),
        BUILT(TechnoClass, Record_Kill),
        BUILT(TechnoClass, Can_Fire_Without_Range),
        BUILT(TechnoClass, Can_Fire),
        BUILT(TechnoClass, Greatest_Threat),
        BUILT(TechnoClass, Assign_Target),
        BUILT(TechnoClass, Fire_At),
        BUILT(TechnoClass, Change_Owner),
        BUILT(TechnoClass, Apply_Blast_Tilt),
        BUILT(TechnoClass, Foot_Query_C),
        BUILT(TechnoClass, Has_Area_Fire_Weapon),
        BUILT(TechnoClass, Secondary_Slot),
        BUILT(TechnoClass, Default_Weapon_Slot),
        BUILT(TechnoClass, Alternate_Weapon_Slot),
        BUILT(TechnoClass, Get_Weapon_Record),
        BUILT(TechnoClass, Get_Weapon_Slot),
        BUILT(TechnoClass, Get_Weapon),
        BUILT(TechnoClass, Has_Turret),
        BUILT(TechnoClass, Restore_Full_Strength),
        BUILT(TechnoClass, Update_Cloak),
        BUILT(TechnoClass, Create_Gap),
        BUILT(TechnoClass, Remove_Gap),
        BUILT(TechnoClass, Update_Tilt),
        BUILT(TechnoClass, Enter_Cloak_Field),
        BUILT(TechnoClass, Reload),
        BUILT(TechnoClass, Infantry_Hook_B),
        BUILT(TechnoClass, Focus_Coord),
        BUILT(TechnoClass, Can_Follow_Plans),
        BUILT(TechnoClass, Draw_Query_A),
        BUILT(TechnoClass, Disguise_Blink_Flags),
        BUILT(TechnoClass, Sees_True_Self),
        BUILT(TechnoClass, Draw_Voxel),
        BUILT(TechnoClass, Draw_Destination_Marks),
        BUILT(TechnoClass, Draw_Health_Bar),
        BUILT(TechnoClass, Draw_Pips),
        BUILT(TechnoClass, Draw_Insignia),
        BUILT(TechnoClass, Draw_Labels),
        BUILT(TechnoClass, Do_Uncloak),
        BUILT(TechnoClass, Do_Cloak),
        BUILT(TechnoClass, Flash_Brightness),
        BUILT(TechnoClass, Set_Disguised_Flag),
        BUILT(TechnoClass, Clear_Disguised_Flag),
        BUILT(TechnoClass, Is_Countdown_B_Expired),
        BUILT(TechnoClass, Infantry_Query_B),
        BUILT(TechnoClass, Foot_Setter_B),
        BUILT(TechnoClass, Assign_Destination),
        BUILT(TechnoClass, Enter_Idle_Mode),
        BUILT(TechnoClass, Reveal_Remembered),
        BUILT(TechnoClass, Unreveal_Remembered),
        BUILT(TechnoClass, Radar_Add),
        BUILT(TechnoClass, Radar_Remove),
        BUILT(TechnoClass, Radar_Update),
        BUILT(TechnoClass, Update_Radar),
        BUILT(TechnoClass, Queued_Mission_Byte),
        BUILT(TechnoClass, Clear_Queued_Mission),
        BUILT(TechnoClass, Has_Queued_Mission),
        BUILT(TechnoClass, Queued_Mission_Flag),
        BUILT(TechnoClass, Get_Queued_Mission),
        BUILT(TechnoClass, Queued_Mission_Destination),
        BUILT(TechnoClass, Is_Ground_Foot_Type),
        BUILT(TechnoClass, Can_Attack_Move),
        BUILT(TechnoClass, Is_Queued_Attack_Move),
        BUILT(TechnoClass, Update_Queued_Mission),
        BUILT(TechnoClass, Queued_Attack_Move_Scan),
        BUILT(TechnoClass, Is_Excluded_From_Plans),
    };
    slot_check::Expect_Slots(slots);
}

TEST(TechnoRows, StepsStillMissing)
{
    std::vector<std::string> missing;
    // Joins each row with the work it waits for, so that a failure prints readable lines instead
    // of addresses.
    for (const RowOwner& row : Techno_Life_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    // The whole list is compared, order included. Filling in one of these steps, adding another or
    // rewording its owner fails the test until the list here is changed to match.
    EXPECT_EQ(missing,
              (std::vector<std::string>{
                  "Make_Spawn_Manager: Aircraft II, rocket locomotor, kamikaze tracker, spawn manager",
                  "Make_Parasite: Ion blasts, alpha-light shapes, building lights, parasites and grapple",
                  "Release_Planning_Token: Command bar, credits counter, planning model and building plans",
              }));
}

}  // namespace
