// The vehicle's fire check and shot, its disguises, tooltip name, pips,
// owner changes along a train, death events, notices and cell marks.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "foundation/dir_struct.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/objects/terrain.h"
#include "objects/core/object_rows.h"
#include "objects/core/techno_weapon_rows.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "objects/effects/temporal.h"
#include "objects/units/unit.h"
#include "objects/units/unit_fire_rows.h"
#include "rules/bullet_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/terrain_type.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/tag.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// 12 degrees of a 65536-step turn.
constexpr int32_t TWELVE_DEGREES = 2185;

// A tag or temporal helper that is never saved.
template <class T>
struct Unsaved : T {
    // Both calls answer E_NOTIMPL, so anything that did try to save or load such a helper would
    // get a failure code.
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
};

// Null becomes an empty string, so the two compare equal here. Tests that need the very same
// pointer back compare Full_Name() with UIText without this helper.
std::u16string Text(const WideChar* text)
{
    return text != nullptr ? std::u16string(text) : std::u16string();
}

// Each test gets a fresh small world with Azure as the player. The types, the row tables and the
// bullet and animation lists are shared state, so a test changes type fields through Set, may
// replace table entries directly, and leaves the undoing to TearDown.
class UnitFireTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        // The pointers are looked up by the member initialisers, before SetUp runs. A missing type
        // or house ends the test here with a message instead of a null access in the middle of a
        // case.
        ASSERT_TRUE(Tank && Apc && Harv && Rifle && Engineer && Azure && Crimson);
        World.Set_Player(Azure);
        Register_Class_Factories();
        // Whole tables are copied by value, because a test may replace one entry, such as
        // Spring_Event or Flag_Remove, and the other entries must come back as they were.
        SavedObjectRows = ObjectRows;
        SavedUnitRows = UnitRows;
        SavedFireRows = UnitFireRows;
    }
    void TearDown() override
    {
        // The vehicles a test holds in locals are already destroyed when this runs. The real rows
        // and type values return first, so the bullets and animations below are deleted under
        // normal settings.
        ObjectRows = SavedObjectRows;
        UnitRows = SavedUnitRows;
        UnitFireRows = SavedFireRows;
        Restore_All();
        // The shots fired are the test's too.
        while (Bullets.Count() > 0) {
            // The loop ends only because deleting a bullet also takes it out of Bullets. Count()
            // is read anew each time, so a deletion that removes further entries does no harm.
            delete Bullets[Bullets.Count() - 1];
        }
        while (AnimList.Count() > 0) {
            delete AnimList[AnimList.Count() - 1];
        }
        Revoke_Class_Factories();
    }
    // Sets a field of a shared type until Restore_All.
    template <class T, class V>
    void Set(T& field, V value)
    {
        // The closure keeps a reference to the field and a copy of its old value, so the field
        // must outlive the next Restore_All. That holds for types and map cells, but not for a
        // vehicle local to the test.
        Restores.push_back([&field, old = field] { field = old; });
        field = value;
    }
    void Restore_All()
    {
        // Undoing runs from the newest entry to the oldest, which matters when a field is set
        // twice. FiringSyncFrame[0] set to 3 and then to -1 goes back to 3 first and then to its
        // original value.
        while (!Restores.empty()) {
            Restores.back()();
            Restores.pop_back();
        }
    }
    // The weapon, its projectile and its warhead hang on the type and not on one vehicle, so a
    // change made through this pointer reaches every vehicle of that type until it is restored.
    WeaponTypeClass* Cannon() const { return Tank->Weapons[0].Weapon; }
    WeaponTypeClass* MachineGun() const { return Apc->Weapons[0].Weapon; }

    // Turns the vehicle so that the target is `off` steps clockwise of
    // where its body and turret point.
    static void Aim_Off(UnitClass& unit, const ObjectClass& target, int32_t off)
    {
        // With the target at 0x4000 (16384) and `off` 2185, the facing becomes 14199, which leaves
        // the target 2185 steps clockwise. A negative `off` puts it on the other side, and 0x8000
        // puts it straight behind.
        const DirStruct facing(unit.Direction_To(&target).Raw - off);
        unit.BodyFacing.Set_Immediate(facing);
        unit.FacingC.Set_Immediate(facing);
    }

    // World has to stay the first member: the lookups below call it while the fixture is being
    // built, and members are initialised in the order they are declared.
    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    UnitTypeClass* Apc = World.Type<UnitTypeClass>("APC");
    UnitTypeClass* Harv = World.Type<UnitTypeClass>("HARV");
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    InfantryTypeClass* Engineer = World.Type<InfantryTypeClass>("ENGINEER");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");

    ObjectStepRows SavedObjectRows;
    UnitRowTable SavedUnitRows;
    UnitFireRowTable SavedFireRows;
    std::vector<std::function<void()>> Restores;
};

// ---- Fire check ----

TEST_F(UnitFireTest, FireCheckRefusals)
{
    struct Case {
        const char* Name;
        UnitTypeClass* Type;
        // A plain function pointer, so the lambdas cannot capture anything. They get the fixture
        // as an argument to reach Set, the types and the world.
        void (*Setup)(UnitFireTest& t, UnitClass& unit, TechnoClass& target);
        FireError Expected;
    };
    // Each case starts from the same aimed pair and changes only what its name says. The first row
    // changes nothing and shows that this start gives FIRE_OK, so a refusal further down comes
    // from the case's own change.
    const Case cases[] = {
        {"aimed", nullptr, [](UnitFireTest&, UnitClass&, TechnoClass&) {}, FIRE_OK},
        {"12 degrees off, no turret, straight round", nullptr,
         [](UnitFireTest&, UnitClass& u, TechnoClass& target) { Aim_Off(u, target, TWELVE_DEGREES); }, FIRE_FACING},
        {"12 degrees off, no turret, homing round", nullptr,
         [](UnitFireTest& t, UnitClass& u, TechnoClass& target) {
             // The same 12 degrees that refuse a straight round pass once the projectile has a
             // turn rate. The minus sign tries the other side of the target as well.
             Aim_Off(u, target, -TWELVE_DEGREES);
             t.Set(t.MachineGun()->Projectile->ROT, 20);
         },
         FIRE_OK},
        {"the turret points, the body does not", nullptr,
         [](UnitFireTest& t, UnitClass& u, TechnoClass& target) {
             Aim_Off(u, target, 0);
             // 0x4000 is a quarter turn. The body now points 90 degrees away while FacingC stays
             // on the target, so FIRE_OK can only come from the turret's facing.
             u.BodyFacing.Set_Immediate(DirStruct(u.BodyFacing.Current().Raw + 0x4000));
             t.Set(t.Apc->Turret, true);
         },
         FIRE_OK},
        {"omni-fire ignores the facing", nullptr,
         [](UnitFireTest& t, UnitClass& u, TechnoClass& target) {
             Aim_Off(u, target, 0x8000);
             t.Set(t.MachineGun()->OmniFire, true);
         },
         FIRE_OK},
        {"healer at a target at full strength", nullptr,
         [](UnitFireTest& t, UnitClass&, TechnoClass&) { t.Set(t.MachineGun()->Damage, -20); }, FIRE_ILLEGAL},
        {"healer at a damaged target", nullptr,
         [](UnitFireTest& t, UnitClass&, TechnoClass& target) {
             // Negative damage makes the weapon a healer. Halving the strength is what separates
             // this case from the refused one above it, where the target had nothing to heal.
             t.Set(t.MachineGun()->Damage, -20);
             target.Strength /= 2;
         },
         FIRE_OK},
        {"moving without MobileFire", nullptr,
         [](UnitFireTest& t, UnitClass& u, TechnoClass&) {
             // A destination that is not null is enough to count as moving; the vehicle never
             // leaves its cell during the check.
             u.Destination = &t.World.Cell(3, 3);
             t.Set(t.Apc->MobileFire, false);
         },
         FIRE_MOVING},
        {"moving with MobileFire", nullptr,
         [](UnitFireTest& t, UnitClass& u, TechnoClass&) {
             u.Destination = &t.World.Cell(3, 3);
             t.Set(t.Apc->MobileFire, true);
         },
         FIRE_OK},
        {"moving with a spark weapon", nullptr,
         [](UnitFireTest& t, UnitClass& u, TechnoClass&) {
             u.Destination = &t.World.Cell(3, 3);
             // MobileFire is switched on so that it cannot be the reason for the refusal, which
             // leaves the spark particles as the cause of FIRE_MOVING.
             t.Set(t.Apc->MobileFire, true);
             t.Set(t.MachineGun()->UseSparkParticles, true);
         },
         FIRE_MOVING},
        {"turret turning, straight round", nullptr,
         [](UnitFireTest&, UnitClass& u, TechnoClass&) { u.IsTurretTurning = 1; }, FIRE_ROTATING},
        {"techno refusal comes through", nullptr, [](UnitFireTest&, UnitClass& u, TechnoClass&) { u.Ammo = 0; },
         FIRE_AMMO},
        {"must deploy to fire on a slope", nullptr,
         [](UnitFireTest& t, UnitClass& u, TechnoClass&) {
             // Both settings are needed for FIRE_DEPLOY. The next case keeps DeployToFire on flat
             // ground and is allowed to fire.
             t.Set(u.Get_Cell_Ptr()->SlopeType, 3);
             t.Set(t.Apc->DeployToFire, true);
         },
         FIRE_DEPLOY},
        {"must deploy to fire, flat ground", nullptr,
         [](UnitFireTest& t, UnitClass&, TechnoClass&) { t.Set(t.Apc->DeployToFire, true); },
         FIRE_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto apc = World.Make_Unit(Apc, Azure, 4, 5);
        auto enemy = World.Make_Unit(Tank, Crimson, 6, 5);
        // Aiming comes before Setup, so a case that wants another facing can simply overwrite this
        // one.
        Aim_Off(*apc, *enemy, 0);
        c.Setup(*this, *apc, *enemy);
        EXPECT_EQ(apc->Can_Fire(enemy.get(), 0, false), c.Expected);
        apc->Destination = nullptr;
        // Shared type values have to go back after every case and not just in TearDown. Otherwise
        // the healer's damage of -20, for one, would still be in force in the cases after it.
        Restore_All();
    }
}

// A burst's first shot on "FiringSyncFrame0" 3: the vehicle waits for its
// firing frame 3 and there needs no rearm countdown; without a frame the
// countdown rules.
TEST_F(UnitFireTest, SyncFrameTakesThePlaceOfTheCountdown)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 5);
    auto enemy = World.Make_Unit(Apc, Crimson, 6, 5);
    Aim_Off(*tank, *enemy, 0);
    Set(Tank->FiringSyncFrame[0], 3);
    // The countdown is left far from finished on purpose: FIRE_OK at frame 3 then proves that the
    // frame replaced it, and FIRE_REARM at -1 proves that it rules again when no frame is running.
    tank->RearmTimer.Start(100);
    const struct {
        int32_t Frame;
        FireError Expected;
    } cases[] = {{5, FIRE_REARM}, {4, FIRE_REARM}, {3, FIRE_OK}, {-1, FIRE_REARM}};
    for (const auto& c : cases) {
        tank->FiringFrame = c.Frame;
        EXPECT_EQ(tank->Can_Fire(enemy.get(), 0, false), c.Expected) << "frame " << c.Frame;
    }

    // A burst of 0 counts as single shots: the second shot's sync frame
    // does not apply, and the shot needs no division by the burst.
    Set(Cannon()->Burst, 0);
    Set(Tank->FiringSyncFrame[0], -1);
    Set(Tank->FiringSyncFrame[1], 3);
    // Taken by the burst index alone, entry 1 would apply, and frame 5 would have to wait for 3.
    // With a burst of 0 the shot counts as a first one, entry 0 is -1, and the finished countdown
    // allows it.
    tank->CurrentBurstIndex = 1;
    tank->FiringFrame = 5;
    tank->RearmTimer.Start(0);
    EXPECT_EQ(tank->Can_Fire(enemy.get(), 0, false), FIRE_OK);
    // The result is not compared: the call itself is the test, since dividing by a burst of 0
    // would stop the program here.
    tank->Fire_At(enemy.get(), 0);
}

TEST_F(UnitFireTest, AShotStartsTheFiringAnimationUnlessASyncFrameWaits)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 5);
    auto enemy = World.Make_Unit(Apc, Crimson, 6, 5);
    Aim_Off(*tank, *enemy, 0);
    Set(Tank->FiringFrames, 3);
    ASSERT_NE(tank->Fire_At(enemy.get(), 0), nullptr);
    EXPECT_EQ(tank->FiringFrame, 5);

    // The next shot of the burst is tied to frame 2 of the animation: it
    // leaves the countdown running.
    Set(Tank->FiringSyncFrame[0], 2);
    // Both entries get the same frame, so it does not matter which shot of the burst comes next
    // after the one fired above.
    Set(Tank->FiringSyncFrame[1], 2);
    tank->FiringFrame = 2;
    // The first shot may have started the countdown, so it is set to zero to keep it from having a
    // say in the second one.
    tank->RearmTimer.Start(0);
    ASSERT_NE(tank->Fire_At(enemy.get(), 0), nullptr);
    EXPECT_EQ(tank->FiringFrame, 2);

    // A refused shot makes nothing.
    tank->Ammo = 0;
    EXPECT_EQ(tank->Fire_At(enemy.get(), 0), nullptr);
    EXPECT_EQ(tank->Fire_At(enemy.get(), 9), nullptr);
}

TEST_F(UnitFireTest, AHumanDeployToFireVehicleChoosesNoTarget)
{
    auto apc = World.Make_Unit(Apc, Azure, 4, 5);
    // An enemy two cells away makes sure the null answer is not simply due to an empty
    // neighbourhood.
    auto enemy = World.Make_Unit(Tank, Crimson, 6, 5);
    Set(Apc->DeployToFire, true);
    EXPECT_EQ(apc->Greatest_Threat(0, apc->Center_Coord(), false), nullptr);
}

// ---- Disguise ----

TEST_F(UnitFireTest, WhoIsFooledByADisguise)
{
    HouseClass* const neutral = World.House("Neutral");
    auto tank = World.Make_Unit(Tank, Crimson, 4, 5);
    auto* const tree = World.Type<TerrainTypeClass>("TREE01");
    ASSERT_NE(tree, nullptr);
    // The fields are written directly, without Take_Disguise, so this test depends only on how a
    // disguise is read.
    tank->DisguiseType = tree;
    tank->IsDisguised = true;

    struct Case {
        const char* Name;
        HouseClass* Shown;
        HouseClass* Viewer;
        bool Detected;
        bool Fooled;
    };
    // Crimson owns the tank, so it is both the real owner and, for Azure, the foe. With nobody
    // looking, the disguise holds only while no house is shown.
    const Case cases[] = {
        {"stranger, no house shown", nullptr, Azure, false, true},
        {"stranger, shown as the stranger", Azure, Azure, false, true},
        {"stranger, shown as a foe of the stranger", Crimson, Azure, false, false},
        {"stranger whose detection covers the cell", nullptr, Azure, true, false},
        {"own house", nullptr, Crimson, false, false},
        {"no house looks", nullptr, nullptr, false, true},
        {"no house looks, shown as a house", neutral, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        tank->DisguiseHouse = c.Shown;
        CellClass* const cell = tank->Get_Cell_Ptr();
        if (c.Detected) {
            // Detection is kept in the cell for each house, so it has to be removed again after
            // the check or the later cases would see it. A case with Detected set needs a viewer
            // that is not null.
            cell->Disguise_Detect_Add(c.Viewer->ID_Number());
        }
        EXPECT_EQ(tank->Is_Disguised_To(c.Viewer), c.Fooled);
        if (c.Detected) {
            cell->Disguise_Detect_Remove(c.Viewer->ID_Number());
        }
    }

    // The player's allies see the real vehicle unless alliance is ignored.
    tank->DisguiseHouse = nullptr;
    EXPECT_EQ(tank->Get_Disguise(false), tree);
    EXPECT_EQ(tank->Get_Disguise_House(false), nullptr);
    // The answer depends on the current player. With Azure playing, the tree is shown; with the
    // owner playing, the same call gives the real type and owner, and passing true brings the tree
    // back.
    World.Set_Player(Crimson);
    EXPECT_EQ(tank->Get_Disguise(false), Tank);
    EXPECT_EQ(tank->Get_Disguise_House(false), Crimson);
    EXPECT_EQ(tank->Get_Disguise(true), tree);
    // DisguiseType still holds the tree here, so the flag alone decides whether there is a
    // disguise.
    tank->IsDisguised = false;
    EXPECT_FALSE(tank->Is_Disguised_To(Azure));
}

TEST_F(UnitFireTest, TakingAndDroppingALook)
{
    auto* const tree = World.Type<TerrainTypeClass>("TREE01");
    auto tank = World.Make_Unit(Tank, Crimson, 4, 5);
    auto other = World.Make_Unit(Apc, Azure, 6, 5);
    TestTechno soldier(Rifle, Azure, RTTI_INFANTRY);

    // Nothing to copy: an undisguised vehicle, an infantry soldier, a cell
    // without an overlay.
    tank->Take_Disguise(other.get());
    tank->Take_Disguise(&soldier);
    tank->Take_Disguise(&World.Cell(2, 2));
    EXPECT_FALSE(tank->IsDisguised);
    EXPECT_EQ(tank->DisguiseType, nullptr);

    // A disguised vehicle's look, as it really is, house and all.
    other->IsDisguised = true;
    other->DisguiseType = tree;
    other->DisguiseHouse = Crimson;
    GameFrame = 40;
    tank->Take_Disguise(other.get());
    EXPECT_TRUE(tank->IsDisguised);
    EXPECT_EQ(tank->DisguiseStartFrame, 40);
    EXPECT_EQ(tank->DisguiseType, tree);
    EXPECT_EQ(tank->DisguiseHouse, Crimson);

    tank->Clear_Disguised_Flag();
    EXPECT_FALSE(tank->IsDisguised);
    EXPECT_EQ(tank->DisguiseType, nullptr);
    EXPECT_EQ(tank->DisguiseHouse, nullptr);

    // A tree's look belongs to nobody.
    auto* const terrain = new TerrainClass(tree, World.At(8, 2));
    tank->Take_Disguise(terrain);
    EXPECT_EQ(tank->DisguiseType, tree);
    EXPECT_EQ(tank->DisguiseHouse, nullptr);
    terrain->Un_Init();
}

// Standing still the vehicle takes one of the mirage looks; an enemy next
// to it (checked off the multiples of 8 frames) breaks it for a while;
// moving drops it.
TEST_F(UnitFireTest, AMirageVehicleHidesWhenStillAndAlone)
{
    Set(Tank->DisguiseWhenStill, true);
    auto tank = World.Make_Unit(Tank, Crimson, 4, 5);
    // 16 is a multiple of 8, so this frame takes a disguise without looking for enemies. The same
    // frame is used again below to show that a neighbour goes unnoticed until frame 17.
    GameFrame = 16;
    tank->Disguise_AI();
    ASSERT_TRUE(tank->IsDisguised);
    // ID gives the position in the list, so a result of 0 or more means that the look is one of
    // the listed ones. The cast relies on mirage looks being terrain types.
    EXPECT_GE(Rules->DefaultMirageDisguises.ID(static_cast<TerrainTypeClass*>(tank->DisguiseType)), 0);
    EXPECT_EQ(tank->DisguiseHouse, nullptr);

    auto enemy = World.Make_Unit(Apc, Azure, 5, 5);
    tank->Disguise_AI();  // frame 16: no look around
    EXPECT_TRUE(tank->IsDisguised);
    GameFrame = 17;
    tank->Disguise_AI();
    EXPECT_FALSE(tank->IsDisguised);
    EXPECT_EQ(tank->DisguiseExposeTimer.Remaining(), Rules->InfantryBlinkDisguiseTime);
    // With the enemy gone, only the expose timer can keep the vehicle visible. The frame stays at
    // 17, so none of the time runs off, and the disguise returns at once only if the rule's time
    // is zero or less.
    enemy.reset();
    tank->Disguise_AI();
    EXPECT_EQ(tank->IsDisguised, Rules->InfantryBlinkDisguiseTime <= 0);
}

// ---- Names and pips ----

TEST_F(UnitFireTest, TurretTooltipNamesTheGunner)
{
    const std::u16string name = Text(Tank->UIText);
    const auto tip = [](const char* label) { return Text(StringTable_Fetch(label, __FILE__, __LINE__)); };
    Set(Tank->TurretCount, 2);
    Set(Tank->HasTurretTooltips, true);
    auto tank = World.Make_Unit(Tank, Azure, 4, 5);
    EXPECT_EQ(Text(tank->Full_Name()), tip("Tip:Rocket") + u" " + name);

    TestFoot engineer(Engineer, Azure, RTTI_INFANTRY);
    // The passenger is hung into the cargo directly, so none of the other effects of boarding take
    // place and only the name can change.
    tank->Cargo.First = &engineer;
    EXPECT_EQ(Text(tank->Full_Name()), tip("Tip:Repair") + u" " + name);
    // A rifleman's weapon shoots bullets once its warhead says so.
    TestFoot rifle(Rifle, Azure, RTTI_INFANTRY);
    tank->Cargo.First = &rifle;
    // The rifleman first lends his own type name, because his warhead is not marked as firing
    // bullets. Setting that mark switches the same passenger to the machine gun label.
    EXPECT_EQ(Text(tank->Full_Name()), Text(Rifle->UIText) + u" " + name);
    WarheadTypeClass* const warhead = Rifle->Weapons[0].Weapon->Warhead;
    Set(warhead->Bullets, true);
    EXPECT_EQ(Text(tank->Full_Name()), tip("Tip:MachineGun") + u" " + name);
    // The passengers are locals declared after the tank and are destroyed before it, so the
    // pointer must not outlast them. An empty vehicle is also what brings the rocket label back
    // below.
    tank->Cargo.First = nullptr;

    // A name longer than the buffer is cut to its 255 units.
    const std::u16string long_name(400, u'x');
    // Only the pointer is stored, so long_name has to live as long as the name is read. The label
    // comes first in the buffer, so the cut falls on the end of the type name.
    Set(Tank->UIText, long_name.c_str());
    const std::u16string cut = Text(tank->Full_Name());
    EXPECT_EQ(cut.size(), 255u);
    EXPECT_EQ(cut.substr(0, tip("Tip:Rocket").size()), tip("Tip:Rocket"));

    Set(Tank->HasTurretTooltips, false);
    // Without turret tooltips the type's own pointer is returned, neither copied nor cut, even for
    // the name of 400 units.
    EXPECT_EQ(tank->Full_Name(), Tank->UIText);
}

TEST_F(UnitFireTest, ADisguiseShowsItsNameOnlyWithAHouse)
{
    auto tank = World.Make_Unit(Tank, Crimson, 4, 5);
    auto* const tree = World.Type<TerrainTypeClass>("TREE01");
    tank->IsDisguised = true;
    tank->DisguiseType = Apc;
    tank->DisguiseHouse = Azure;
    EXPECT_EQ(tank->Full_Name(), Apc->UIText);
    tank->DisguiseType = tree;
    tank->DisguiseHouse = nullptr;
    EXPECT_EQ(Text(tank->Full_Name()), u"");
}

TEST_F(UnitFireTest, ResourcePipsAndFullness)
{
    Set(Harv->PipScale, TechnoTypeClass::PIP_XELORITE);
    const int32_t pips = Harv->Max_Pips();
    ASSERT_GT(pips, 0);
    struct Case {
        int32_t Storage;
        float Load;
        int32_t Pips;
        double Ratio;
    };
    // Half a load rounds up when the number of pips is odd: with 5 pips, (5 + 1) / 2 gives 3, and
    // with 4 it gives 2.
    const Case cases[] = {
        {20, 0.0f, 0, 0.0},
        {20, 10.0f, (pips + 1) / 2, 0.5},
        {20, 20.0f, pips, 1.0},
        // No storage: full, and no pips to draw.
        {0, 5.0f, 0, 1.0},
        {-4, 0.0f, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Storage);
        Set(Harv->Storage, c.Storage);
        UnitClass harv(Harv, Azure);
        harv.ResourceLoad.Increase_Amount(c.Load, 0);
        EXPECT_EQ(harv.Pip_Count(), c.Pips);
        EXPECT_DOUBLE_EQ(harv.Fill_Ratio(), c.Ratio);
    }
    // A load alone does not make a ratio: this type carries 5 and still answers 0, while the
    // harvester type without storage answers 1.
    UnitClass tank(Tank, Azure);
    tank.ResourceLoad.Increase_Amount(5.0f, 0);
    EXPECT_EQ(tank.Fill_Ratio(), 0.0);
}

TEST_F(UnitFireTest, FacingsFollowTheTurretOnlyWithOne)
{
    UnitClass tank(Tank, Azure);
    // The two facings differ, so each answer shows which of them was read.
    tank.BodyFacing.Set_Immediate(DirStruct(0x1000));
    tank.FacingC.Set_Immediate(DirStruct(0x3000));
    EXPECT_EQ(tank.Turret_Facing(), DirStruct(0x3000));
    EXPECT_EQ(tank.Firing_Facing(), DirStruct(0x3000));
    Set(Tank->Turret, false);
    EXPECT_EQ(tank.Turret_Facing(), DirStruct(0x1000));
    EXPECT_EQ(tank.Firing_Facing(), DirStruct(0x1000));
}

// ---- Owner, death, notices, removal ----

TEST_F(UnitFireTest, AnOwnerChangeMovesTheWholeTrain)
{
    auto front = World.Make_Unit(Tank, Azure, 4, 5);
    auto middle = World.Make_Unit(Tank, Azure, 5, 5);
    auto last = World.Make_Unit(Tank, Azure, 6, 5);
    // LinkedUnit points to the car ahead, and IsLinked marks a car that another one points to.
    // That is why the last car has a link but not the mark.
    last->LinkedUnit = middle.get();
    middle->LinkedUnit = front.get();
    middle->IsLinked = true;
    front->IsLinked = true;

    // The change starts at the tail and has to reach the front through the links, which must come
    // out of it unchanged. Repeating it returns false, as the owner is already Crimson.
    EXPECT_TRUE(last->Change_Owner(Crimson, false));
    for (const UnitClass* car : {front.get(), middle.get(), last.get()}) {
        EXPECT_EQ(car->Owner, Crimson);
    }
    EXPECT_EQ(last->LinkedUnit, middle.get());
    EXPECT_EQ(middle->LinkedUnit, front.get());
    EXPECT_TRUE(middle->IsLinked);
    EXPECT_TRUE(front->IsLinked);
    EXPECT_FALSE(last->IsLinked);
    EXPECT_FALSE(last->Change_Owner(Crimson, false));

    // Links that close a ring end where they began.
    front->LinkedUnit = last.get();
    EXPECT_TRUE(front->Change_Owner(Azure, false));
    for (const UnitClass* car : {front.get(), middle.get(), last.get()}) {
        EXPECT_EQ(car->Owner, Azure);
    }
}

// Kept outside the test because the hook that fills it is a lambda without captures.
std::vector<int32_t> Sprung;

TEST_F(UnitFireTest, DeathSpringsTheVehicleEventsFirst)
{
    Unsaved<TagClass> tag;
    ObjectRows.Spring_Event = [](TagClass&, int32_t event, ObjectClass&, TechnoClass*) { Sprung.push_back(event); };
    auto killer = World.Make_Unit(Apc, Crimson, 6, 5);
    struct Case {
        const char* Name;
        bool Killer;
        bool Survivor;
        bool LastLine;
        std::vector<int32_t> Events;
    };
    // Without a killer, 7, 6 and 4 drop out and 48 and 29 remain. The list shrinks to 6 and 4 only
    // when a survivor and a last-line trigger come together; either one alone changes nothing. The
    // order counts too, as whole vectors are compared.
    const Case cases[] = {
        {"killed", true, false, false, {7, 48, 29, 6, 4}},
        {"lost", false, false, false, {48, 29}},
        {"survivor, no last-line trigger", true, true, false, {7, 48, 29, 6, 4}},
        {"survivor and a last-line trigger", true, true, true, {6, 4}},
        {"a last-line trigger alone", true, false, true, {7, 48, 29, 6, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UnitFireRows.Tag_Holds_Last_Line =
            c.LastLine ? [](const TagClass&) { return true; } : [](const TagClass&) { return false; };
        UnitClass tank(Tank, Azure);
        tank.AttachedTag = &tag;
        tank.WordL = c.Survivor ? 0 : -1;
        Sprung.clear();
        tank.Record_Death(c.Killer ? killer.get() : nullptr);
        EXPECT_EQ(Sprung, c.Events);
        // All the cases share one tag, which belongs to the test, so it is detached before the
        // tank's destructor runs.
        tank.AttachedTag = nullptr;
    }
}

TEST_F(UnitFireTest, NoticesOfTheHoveringAndCrashingLocomotors)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 5);
    EXPECT_FALSE(tank->Receive_Notice(0x117C, 0));
    EXPECT_FALSE(tank->Receive_Notice(0x117B, 0));
    EXPECT_TRUE(tank->IsActive);

    // A jump-jet in contact with its dock heads home, or steps aside when
    // home is where it goes already.
    Set(Tank->JumpJet, true);
    auto dock = World.Make_Unit(Apc, Azure, 6, 5);
    // The capacity comes first, because it makes the contact slot that is written next.
    tank->Set_Contact_Capacity(1);
    tank->RadioContacts[0] = dock.get();
    CellClass* const home = &World.Cell(2, 2);
    tank->ArchiveTarget = home;
    EXPECT_TRUE(tank->Receive_Notice(0x117B, 0));
    EXPECT_EQ(tank->Destination, home);
    // The contact is written again so that the second notice finds the dock in touch, whatever the
    // first one did with the slot. The destination is already home this time, so another place has
    // to be chosen.
    tank->RadioContacts[0] = dock.get();
    EXPECT_TRUE(tank->Receive_Notice(0x117B, 0));
    EXPECT_NE(tank->Destination, home);
    tank->RadioContacts[0] = nullptr;
    // Jump-jet behaviour is switched off again so that the crash below is tested on its own:
    // 0x117B is then refused and only 0x117C is accepted.
    Set(Tank->JumpJet, false);

    Set(Tank->Crashable, true);
    EXPECT_FALSE(tank->Receive_Notice(0x117B, 0));
    EXPECT_TRUE(tank->Receive_Notice(0x117C, 0));
    EXPECT_FALSE(tank->IsActive);
    EXPECT_TRUE(tank->InLimbo);
    EXPECT_GE(DeadObjects.ID(tank.get()), 0);
    // The crash put the vehicle on the list of dead objects, but the test still owns it. Taking it
    // off leaves no pointer there to an object that the test's own handle will free.
    DeadObjects.Delete(tank.get());
}

Cell DroppedAt;
HouseClass* DroppedBy = nullptr;

TEST_F(UnitFireTest, LeavingTheMapDropsTheCarriedFlag)
{
    UnitRows.Flag_Remove = [](HouseClass& house, const Cell& cell) {
        DroppedBy = &house;
        DroppedAt = cell;
    };
    auto tank = World.Make_Unit(Tank, Azure, 4, 5);
    // Read while the vehicle is still on the map, to compare with the cell that the hook receives.
    const Cell cell = tank->Get_Cell();
    ASSERT_TRUE(tank->Take_Flag(Crimson->ID_Number()));
    EXPECT_TRUE(tank->Remove_From_Map());
    EXPECT_EQ(DroppedBy, Crimson);
    EXPECT_EQ(DroppedAt, cell);
    EXPECT_EQ(tank->FlagHouse, -1);

    // Already off the map: nothing to drop.
    DroppedBy = nullptr;
    ASSERT_TRUE(tank->Take_Flag(Crimson->ID_Number()));
    EXPECT_FALSE(tank->Remove_From_Map());
    EXPECT_EQ(DroppedBy, nullptr);
    EXPECT_EQ(tank->FlagHouse, Crimson->ID_Number());
}

// ---- Cell marks ----

// The bit goes to the deck's byte only over a bridge, but comes off by
// height alone: a bridge that fell since leaves no stale bit.
TEST_F(UnitFireTest, VehicleBitsOfTheGroundAndTheDeck)
{
    // This tank is never placed on the map, so the only marks in the cell are those made by the
    // calls below.
    UnitClass tank(Tank, Azure);
    CellClass& cell = World.Cell(3, 3);
    const uint32_t flags = cell.Flags2;
    const Cell at = World.At(3, 3);
    // A cell is 256 units wide and 128 is its middle: a cell X of 3 gives 3 * 256 + 128 = 896.
    const Coordinate ground(at.X * 256 + 128, at.Y * 256 + 128, 0);
    Coordinate deck = ground;
    deck.Z = cell.Height_At(ground) + ObjectClass::BRIDGE_HEIGHT;

    tank.Set_Occupy_Bit(deck);  // no bridge here: the ground's byte
    EXPECT_EQ(cell.OccupyFlags & OCCUPY_VEHICLE, OCCUPY_VEHICLE);
    EXPECT_EQ(cell.AltOccupyFlags & OCCUPY_VEHICLE, 0);
    // Clearing at ground height removes the bit that was set at deck height, which shows that
    // without a bridge it went to the ground's byte.
    tank.Clear_Occupy_Bit(ground);
    EXPECT_EQ(cell.OccupyFlags & OCCUPY_VEHICLE, 0);

    cell.Flags2 |= CELL2_BRIDGE_DECK;
    tank.Set_Occupy_Bit(deck);
    EXPECT_EQ(cell.AltOccupyFlags & OCCUPY_VEHICLE, OCCUPY_VEHICLE);
    EXPECT_EQ(cell.OccupyFlags & OCCUPY_VEHICLE, 0);
    cell.Flags2 = flags;  // the bridge is gone
    tank.Clear_Occupy_Bit(deck);
    EXPECT_EQ(cell.AltOccupyFlags & OCCUPY_VEHICLE, 0);
}

// ---- Gunner ----

TEST_F(UnitFireTest, TheGunnerBringsItsTemporalHelperAndWeaponSet)
{
    Set(Apc->Gunner, true);
    Set(Apc->TurretCount, 8);
    Set(Rifle->IFVMode, 3);
    UnitClass apc(Apc, Azure);
    TestFoot rifle(Rifle, Azure, RTTI_INFANTRY);
    Unsaved<TemporalClass> helper;
    rifle.TemporalImUsing = &helper;
    rifle.RearmTimer.Start(30);
    // Kept because boarding is expected to add exactly one to the burst index, whatever it starts
    // at.
    const int32_t shots = apc.CurrentBurstIndex;

    apc.Passenger_Entered(&rifle);
    EXPECT_EQ(apc.TemporalImUsing, &helper);
    EXPECT_EQ(rifle.TemporalImUsing, nullptr);
    EXPECT_EQ(apc.CurrentBurstIndex, shots + 1);
    // The vehicle starts a countdown of its own, worked out for weapon 7, and does not take over
    // the 30 left on the rifleman's. The weapon set, in contrast, follows his IFVMode of 3.
    EXPECT_EQ(apc.RearmTimer.Remaining(), apc.Rearm_Delay(7));
    EXPECT_EQ(apc.CurrentWeaponIndex, 3);

    apc.RearmTimer.Start(0);
    apc.Passenger_Left(&rifle);
    EXPECT_EQ(rifle.TemporalImUsing, &helper);
    EXPECT_EQ(apc.TemporalImUsing, nullptr);
    EXPECT_EQ(apc.CurrentWeaponIndex, 0);
    // The helper is declared after the rifleman and destroyed before him, so he must not still
    // point to it when his own destructor runs.
    rifle.TemporalImUsing = nullptr;
}

// ---- Small queries ----

TEST_F(UnitFireTest, DyingDeactivatesAndDeployingIsNotUndeployed)
{
    UnitClass tank(Tank, Azure);
    EXPECT_FALSE(tank.Is_EMP_Locked());
    // Zero already counts as dying and -1 means not dying. The counter is put back to -1 before
    // the EMP check so that each cause is tested alone.
    tank.DeathCounter = 0;
    EXPECT_TRUE(tank.Is_EMP_Locked());
    tank.DeathCounter = -1;
    tank.EMPLockRemaining = 5;
    EXPECT_TRUE(tank.Is_EMP_Locked());

    EXPECT_TRUE(tank.Is_Grounded());
    Set(Tank->NonVehicle, true);
    EXPECT_FALSE(tank.Is_Grounded());

    EXPECT_TRUE(tank.Is_Undeployed());
    tank.TransitionA.Start(10);
    EXPECT_FALSE(tank.Is_Undeployed());
}

// The vehicle's entries of the techno's and the bullet's tables.
TEST_F(UnitFireTest, TheVehicleAnswersOtherTablesSteps)
{
    UnitClass tank(Tank, Azure);
    // It has the same type as the tank but is not a UnitClass. The table entries must tell the two
    // apart by the object's kind, answering -1 or false for this one and leaving its disguise
    // alone.
    TestTechno stand_in(Tank, Azure);
    tank.FiringFrame = 4;
    EXPECT_EQ(TechnoWeaponRows.Vehicle_Frame(tank), 4);
    EXPECT_EQ(TechnoWeaponRows.Vehicle_Frame(stand_in), -1);
    EXPECT_FALSE(TechnoWeaponRows.Fire_Blocked(tank));
    tank.DeathCounter = 2;
    EXPECT_TRUE(TechnoWeaponRows.Fire_Blocked(tank));
    EXPECT_FALSE(TechnoWeaponRows.Fire_Blocked(stand_in));

    UnitClass other(Apc, Crimson);
    other.IsDisguised = true;
    other.DisguiseType = Harv;
    BulletRows.Take_Disguise(tank, other);
    EXPECT_EQ(tank.DisguiseType, Harv);
    BulletRows.Take_Disguise(stand_in, other);
    EXPECT_FALSE(stand_in.IsDisguised);
}

// No world is needed here, so this is a plain TEST. The expected list is empty, so a row that
// still lacks its owner fails the test and shows up with its name in the message.
TEST(UnitFireRows, StillMissing)
{
    std::vector<std::string> rows;
    for (const RowOwner& row : Unit_Fire_Missing_Rows()) {
        rows.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    const std::vector<std::string> expected = {
    };
    EXPECT_EQ(rows, expected);
}

}  // namespace
