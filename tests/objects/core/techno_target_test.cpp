// How a combat object picks what to shoot: the refusals and the worth of a
// candidate, the ring search and its early return, walls, distributed fire,
// retaliation, the threat and value numbers, and the steps later work fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/mission.h"
#include "objects/core/techno.h"
#include "objects/core/techno_damage.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_target_rows.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/house_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// The ford across the river: rows 22 to 24 are dry from edge to edge.
constexpr int32_t ROW = 24;

// A vehicle's scan asks for vehicles besides what it is given, as the
// concrete kinds add their weapons' target kinds.
class Seeker : public TestTechno {
public:
    using TestTechno::TestTechno;
    AbstractClass* Greatest_Threat(int32_t bits, const Coordinate& centre, bool only_enemy) override
    {
        return TechnoClass::Greatest_Threat(bits | THREAT_VEHICLES, centre, only_enemy);
    }
};

// The battle world: Azure the player's, Crimson the computer's. Tanks carry
// their cannon in both slots (the second is the one a plain techno answers
// Has_Weapon by). Every techno made here stands in its cell's ground chain.
class TechnoTarget : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Tank = World.Type<UnitTypeClass>("TANK");
        Cannon = World.Type<WeaponTypeClass>("Cannon");
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_TRUE(Tank && Cannon && Azure && Crimson);
        ASSERT_TRUE(Azure->Is_Human_Control());
        ASSERT_FALSE(Crimson->Is_Human_Control());
        Tank->Weapons[1] = Tank->Weapons[0];
        Scen->RandomNumber = R250RandomClass(7);
        Rules->DumbMyEffectivenessCoefficient = 0.0;
        Rules->DumbTargetEffectivenessCoefficient = 0.0;
        Rules->DumbTargetSpecialThreatCoefficient = 0.0;
        Rules->DumbTargetStrengthCoefficient = 0.0;
        Rules->DumbTargetDistanceCoefficient = 0.0;
        Rules->EnemyHouseThreatBonus = 0.0;
        Turret = World.Type<BuildingTypeClass>("TURRET");
        Apc = World.Type<UnitTypeClass>("APC");
        Harvester = World.Type<UnitTypeClass>("HARV");
        ASSERT_TRUE(Turret && Apc && Harvester);
        std::copy(std::begin(Cannon->Warhead->Verses), std::end(Cannon->Warhead->Verses), Verses);
    }
    // What the cases change of the shared types, rules and cells.
    void Restore()
    {
        std::copy(std::begin(Verses), std::end(Verses), Cannon->Warhead->Verses);
        Tank->VHPScan = 0;
        Tank->DetectDisguise = false;
        Tank->DistributedFire = false;
        Tank->NoAutoFire = false;
        Turret->InvisibleInGame = false;
        Apc->LegalTarget = true;
        Azure->Type->MultiplayPassive = false;
        Rules->HarvesterUnit.Clear();
        Scen->Special.IsHarvesterImmune = 0;
        Crimson->Enemy = -1;
        MissionControl[MISSION_HARMLESS].NoThreat = false;
        Tank->Weapons[0].Weapon = Cannon;
        Tank->Weapons[1] = Tank->Weapons[0];
        Cannon->Supress = false;
        Cannon->ROF = 50;
        Cannon->Damage = 60;
        Rules->FireSupress = 0;
        for (int32_t col = 0; col < 48; ++col) {
            CellClass& cell = World.Cell(col, ROW);
            cell.Flags2 &= ~CELL2_BRIDGE_DECK;
            std::fill(std::begin(cell.SensorCounts), std::end(cell.SensorCounts), int16_t(0));
        }
    }
    void TearDown() override
    {
        Restore();
        for (auto& techno : Made) {
            techno->Get_Cell_Ptr()->Remove_Object(techno.get(), false);
            techno->InLimbo = false;
            techno->Remove_From_Map();
        }
        Made.clear();
        TechnoTargetRows = SavedTarget;
        TechnoFireRows = SavedFire;
        Session.Type = GAME_NORMAL;
    }

    TechnoClass& Make(HouseClass* house, int32_t col, int32_t row = ROW, TechnoTypeClass* type = nullptr)
    {
        Made.push_back(World.Make(type != nullptr ? type : Tank, house, col, row));
        return Stand(*Made.back());
    }
    TechnoClass& Make_Seeker(HouseClass* house, int32_t col, int32_t row = ROW)
    {
        Made.push_back(std::make_unique<Seeker>(Tank, house));
        Made.back()->Init();
        EXPECT_TRUE(World.Place(*Made.back(), col, row));
        return Stand(*Made.back());
    }
    TechnoClass& Stand(TechnoClass& techno)
    {
        techno.Get_Cell_Ptr()->Add_Object(&techno, false);
        techno.IsSightEnabled = true;
        techno.Mission = MISSION_GUARD;
        return techno;
    }

    TestWorld World{"battle"};
    TechnoTargetStepRows SavedTarget = TechnoTargetRows;
    TechnoFireStepRows SavedFire = TechnoFireRows;
    std::vector<std::unique_ptr<TechnoClass>> Made;
    UnitTypeClass* Tank = nullptr;
    UnitTypeClass* Apc = nullptr;
    UnitTypeClass* Harvester = nullptr;
    BuildingTypeClass* Turret = nullptr;
    WeaponTypeClass* Cannon = nullptr;
    double Verses[ARMOR_COUNT] = {};
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
};

const int32_t VEHICLES = TechnoClass::THREAT_RANGE | TechnoClass::THREAT_VEHICLES;
const int32_t VEHICLE_MASK = 1 << RTTI_UNIT;

// The arguments of Evaluate_Object that a case may change.
struct Query {
    int32_t Bits = VEHICLES;
    int32_t Mask = VEHICLE_MASK;
    int32_t Reach = 0;
    int32_t Zone = -1;
};

// Each refusal the techno classes of today reach, one line each: a computer
// tank looks at an Azure tank two cells off unless the case says otherwise.
TEST_F(TechnoTarget, EvaluateObjectRefusesByEachTest)
{
    struct Case {
        const char* Name;
        std::function<void(TechnoTarget&, TechnoClass& self, TechnoClass*& other, Query& q)>
            Setup;
        bool Accepted;
    };
    using Self = TechnoClass;
    const std::vector<Case> cases = {
        {"a plain enemy in range", [](auto&, Self&, Self*&, Query& q) {}, true},
        {"an illegal target", [](auto&, Self&, Self*& o, Query& q) { o->IsUntargetable = true; },
         false},
        {"dead already by the shots on their way, VHPScan 2",
         [](TechnoTarget& t, Self&, Self*& o, Query& q) {
             o->EstimatedStrength = 0;
             t.Tank->VHPScan = 2;
         },
         false},
        {"the same with VHPScan 0",
         [](TechnoTarget& t, Self&, Self*& o, Query& q) {
             o->EstimatedStrength = 0;
             t.Tank->VHPScan = 0;
         },
         true},
        {"a warhead that does next to nothing",
         [](TechnoTarget& t, Self&, Self*&, Query& q) {
             t.Cannon->Warhead->Verses[t.Tank->Armor] = 0.01;
         },
         false},
        {"in limbo", [](auto&, Self&, Self*& o, Query& q) { o->InLimbo = true; }, false},
        {"cloaked where the house senses nothing",
         [](auto&, Self&, Self*& o, Query& q) { o->CloakState = 2; }, false},
        {"cloaked where the house has a sensor",
         [](TechnoTarget& t, Self&, Self*& o, Query& q) {
             o->CloakState = 2;
             o->Get_Cell_Ptr()->Sensor_Add(t.Crimson->ID);
         },
         true},
        {"its sight not enabled", [](auto&, Self&, Self*& o, Query& q) { o->IsSightEnabled = false; },
         false},
        {"on a mission that marks no threat",
         [](auto&, Self&, Self*& o, Query& q) {
             MissionControl[MISSION_HARMLESS].NoThreat = true;
             o->Mission = MISSION_HARMLESS;
         },
         false},
        {"another zone", [](auto&, Self&, Self*&, Query& q) { q.Zone = 0x7FFF; }, false},
        {"the house's own, damaged",
         [](TechnoTarget& t, Self&, Self*& o, Query& q) {
             o = &t.Make(t.Crimson, 22, ROW + 2);
             o->Strength = 10;
         },
         false},
        {"a healer's ally at full strength",
         [](TechnoTarget& t, Self&, Self*& o, Query&) {
             t.Cannon->Damage = -50;
             o = &t.Make(t.Crimson, 22, ROW + 2);
         },
         false},
        {"a healer's damaged ally",
         [](TechnoTarget& t, Self&, Self*& o, Query&) {
             t.Cannon->Damage = -50;
             o = &t.Make(t.Crimson, 22, ROW + 2);
             o->Strength = 100;
         },
         true},
        {"a protected harvester",
         [](TechnoTarget& t, Self&, Self*& o, Query& q) {
             o = &t.Make(t.Azure, 22, ROW + 2, t.Harvester);
             Rules->HarvesterUnit.Add(t.Harvester);
             Scen->Special.IsHarvesterImmune = 1;
         },
         false},
        {"out of weapon range", [](TechnoTarget& t, Self&, Self*& o, Query& q) { o = &t.Make(t.Azure, 30); },
         false},
        {"beyond a given reach", [](auto&, Self&, Self*&, Query& q) { q.Reach = 300; }, false},
        {"within a given reach though out of range",
         [](TechnoTarget& t, Self&, Self*& o, Query& q) {
             o = &t.Make(t.Azure, 30);
             q.Reach = 3000;
         },
         true},
        {"an invisible building",
         [](TechnoTarget& t, Self&, Self*& o, Query& q) {
             t.Turret->InvisibleInGame = true;
             o = &t.Make(t.Azure, 22, ROW - 4, t.Turret);
             q.Mask = 1 << RTTI_BUILDING;
         },
         false},
        {"a kind the mask leaves out",
         [](auto&, Self&, Self*&, Query& q) { q.Mask = 1 << RTTI_INFANTRY; }, false},
        {"a type that is no legal target",
         [](TechnoTarget& t, Self&, Self*& o, Query& q) {
             t.Apc->LegalTarget = false;
             o = &t.Make(t.Azure, 22, ROW + 2, t.Apc);
         },
         false},
        {"a passive country outside single play",
         [](TechnoTarget& t, Self&, Self*&, Query& q) {
             Session.Type = GAME_SKIRMISH;
             t.Azure->Type->MultiplayPassive = true;
         },
         false},
        {"disguised, its disguise not exposed",
         [](auto&, Self&, Self*& o, Query& q) { o->IsDisguised = true; }, false},
        {"disguised, seen by a type that detects disguises",
         [](TechnoTarget& t, Self&, Self*& o, Query& q) {
             o->IsDisguised = true;
             t.Tank->DetectDisguise = true;
         },
         true},
        {"both under a bridge",
         [](auto&, Self& s, Self*& o, Query& q) {
             s.Get_Cell_Ptr()->Flags2 |= CELL2_BRIDGE_DECK;
             o->Get_Cell_Ptr()->Flags2 |= CELL2_BRIDGE_DECK;
             q.Bits |= TechnoClass::THREAT_ENGINEER;
             q.Reach = 3000;
         },
         true},
        {"on another level of a bridge",
         [](auto&, Self& s, Self*& o, Query& q) {
             s.Get_Cell_Ptr()->Flags2 |= CELL2_BRIDGE_DECK;
             o->Get_Cell_Ptr()->Flags2 |= CELL2_BRIDGE_DECK;
             o->OnBridge = true;
             o->Set_Coord(o->Coord + Coordinate{0, 0, ObjectClass::BRIDGE_HEIGHT});
             // Past the fire and range checks, which refuse another level
             // by themselves.
             q.Bits |= TechnoClass::THREAT_ENGINEER;
             q.Reach = 3000;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TechnoClass& self = Make(Crimson, 20);
        TechnoClass* other = &Make(Azure, 22);
        Query q;
        c.Setup(*this, self, other, q);
        int32_t value = -1;
        EXPECT_EQ(self.Evaluate_Object(q.Bits, q.Mask, q.Reach, other, value, q.Zone, Coordinate{}), c.Accepted);
        EXPECT_EQ(value >= 1, c.Accepted) << value;
        TearDown();
        SetUp();
    }
}

// The worth of an accepted candidate: the threat value (here 100000 plus
// 1000 x health), doubled or halved by VHPScan 1, 1 when the house has
// chosen another enemy, halved for each allied building near it when the
// weapon suppresses.
TEST_F(TechnoTarget, EvaluateObjectValue)
{
    struct Case {
        const char* Name;
        std::function<void(TechnoTarget&, TechnoClass& other)> Setup;
        int32_t Value;
    };
    const std::vector<Case> cases = {
        {"full strength", [](auto&, TechnoClass&) {}, 101000},
        {"VHPScan 1, half left after the shots on their way",
         [](TechnoTarget& t, TechnoClass& o) {
             t.Tank->VHPScan = 1;
             o.EstimatedStrength = 150;
         },
         202000},
        {"VHPScan 1, nothing left",
         [](TechnoTarget& t, TechnoClass& o) {
             t.Tank->VHPScan = 1;
             o.EstimatedStrength = 0;
         },
         50500},
        {"the chosen enemy", [](TechnoTarget& t, TechnoClass&) { t.Crimson->Enemy = t.Azure->ID; }, 101000},
        {"another house chosen", [](TechnoTarget& t, TechnoClass&) { t.Crimson->Enemy = 99; }, 1},
        {"an allied building next to it",
         [](TechnoTarget& t, TechnoClass&) {
             t.Cannon->Supress = true;
             Rules->FireSupress = 768;
             t.Make(t.Crimson, 23, ROW, t.Turret);
         },
         50500},
        {"suppression reaching no ring", [](TechnoTarget& t, TechnoClass&) {
             t.Cannon->Supress = true;
             Rules->FireSupress = 511;
             t.Make(t.Crimson, 23, ROW, t.Turret);
         },
         101000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Rules->DumbTargetStrengthCoefficient = 1000.0;
        TechnoClass& self = Make(Crimson, 20);
        TechnoClass& other = Make(Azure, 22);
        c.Setup(*this, other);
        int32_t value = 0;
        EXPECT_TRUE(self.Evaluate_Object(VEHICLES, VEHICLE_MASK, 0, &other, value, -1, Coordinate{}));
        EXPECT_EQ(value, c.Value);
        TearDown();
        SetUp();
    }
}

// A disguised candidate is seen through only while its disguise is exposed,
// by a computer house, when a draw 0..99 is at most the difficulty's entry;
// a difficulty the rules give no entry counts 0.
TEST_F(TechnoTarget, ExposedDisguiseByTheDifficultysChance)
{
    Crimson->Difficulty = 2;
    Scen->RandomNumber = R250RandomClass(11);
    R250RandomClass probe = Scen->RandomNumber;
    const int32_t draw = probe(0, 99);
    ASSERT_GT(draw, 0);
    TechnoClass& self = Make(Crimson, 20);
    TechnoClass& other = Make(Azure, 22);
    other.IsDisguised = true;
    other.DisguiseExposeTimer.Start(30);
    int32_t value = 0;
    const auto seen = [&](std::vector<int32_t> percents) {
        Rules->DisabledDisguiseDetectionPercent.Clear();
        for (int32_t percent : percents) {
            Rules->DisabledDisguiseDetectionPercent.Add(percent);
        }
        Scen->RandomNumber = R250RandomClass(11);
        return self.Evaluate_Object(VEHICLES, VEHICLE_MASK, 0, &other, value, -1, Coordinate{});
    };
    EXPECT_FALSE(seen({}));
    EXPECT_FALSE(seen({100, 100}));
    EXPECT_TRUE(seen({0, 0, draw}));
    EXPECT_FALSE(seen({0, 0, draw - 1}));
    other.DisguiseExposeTimer.Start(0);
    EXPECT_FALSE(seen({0, 0, 100}));
}

// Distance term only beyond the weapon's reach; the target's own weapon
// counts against this techno, negated while it aims here.
TEST_F(TechnoTarget, ThreatValueFormula)
{
    Rules->DumbMyEffectivenessCoefficient = 10.0;
    Rules->DumbTargetEffectivenessCoefficient = 20.0;
    Rules->DumbTargetSpecialThreatCoefficient = 3.0;
    Rules->DumbTargetStrengthCoefficient = 1000.0;
    Rules->DumbTargetDistanceCoefficient = 7.0;
    Rules->EnemyHouseThreatBonus = 500.0;
    Tank->SpecialThreatValue = 2.0;
    TechnoClass& self = Make(Crimson, 20);
    TechnoClass& near = Make(Azure, 22);
    TechnoClass& far = Make(Azure, 30);
    near.Strength = far.Strength = 150;
    // AP against heavy armour: 0.4 each way.
    const double base = 100000 + 20 * 0.4 + 3 * 2.0 + 10 * 0.4 + 1000 * 0.5;
    EXPECT_DOUBLE_EQ(self.Threat_Value(&near, Coordinate{}), base);
    EXPECT_DOUBLE_EQ(self.Threat_Value(&far, Coordinate{}), base + (10 - 5.75) * 7.0);
    // Seen from the far one's cell the near one is 8 cells off.
    EXPECT_DOUBLE_EQ(self.Threat_Value(&near, far.Center_Coord()), base + (8 - 5.75) * 7.0);
    Crimson->Enemy = Azure->ID;
    near.Target = &self;
    EXPECT_DOUBLE_EQ(self.Threat_Value(&near, Coordinate{}), base - 2 * 20 * 0.4 + 500);
    // A smart house takes its type's coefficients: all 0 here.
    Crimson->Type->SmartAI = true;
    EXPECT_DOUBLE_EQ(self.Threat_Value(&near, Coordinate{}), 100500);
    Crimson->Type->SmartAI = false;
    near.Target = nullptr;
}

// The rings go outwards; an object found by the quarter-radius ring (2 of
// the radius 11 that the cannon's guard range gives) is taken at once, else
// the search runs on to the half-radius ring and takes the best.
TEST_F(TechnoTarget, RingSearchReturnsAtTheQuarterRing)
{
    Rules->DumbTargetStrengthCoefficient = 1000.0;
    TechnoClass& self = Make(Crimson, 20);
    ASSERT_EQ(self.Guard_Range(1) / 256, 11);
    TechnoClass& weak = Make(Azure, 22);
    TechnoClass& strong = Make(Azure, 24);
    weak.Strength = 30;
    EXPECT_EQ(self.Greatest_Threat(VEHICLES, self.Center_Coord(), false), &weak);
    // Out of the way, with a weak one on ring 3 instead: ring 5 ends it.
    weak.IsSightEnabled = false;
    Make(Azure, 23).Strength = 30;
    EXPECT_EQ(self.Greatest_Threat(VEHICLES, self.Center_Coord(), false), &strong);

    // Only enemies of the chosen house; a friendly search only allies.
    Crimson->Enemy = 99;
    EXPECT_EQ(self.Greatest_Threat(VEHICLES, self.Center_Coord(), true), nullptr);
    EXPECT_EQ(self.Greatest_Threat(VEHICLES | TechnoClass::THREAT_FRIENDLY, self.Center_Coord(), false), nullptr);
    // Nothing asks for vehicles: nothing is found.
    EXPECT_EQ(self.Greatest_Threat(TechnoClass::THREAT_RANGE, self.Center_Coord(), false), nullptr);
}

// A type that never fires by itself finds nothing for a human house; the
// whole-map search (no ring bit) reaches past the weapon.
TEST_F(TechnoTarget, NoAutoFireAndTheWholeMap)
{
    TechnoClass& azure = Make(Azure, 20);
    TechnoClass& crimson = Make(Crimson, 22);
    crimson.IsDiscoveredByPlayer = true;
    TechnoClass& far = Make(Azure, 40);
    Tank->NoAutoFire = true;
    EXPECT_EQ(azure.Greatest_Threat(VEHICLES, azure.Center_Coord(), false), nullptr);
    EXPECT_EQ(crimson.Greatest_Threat(VEHICLES, crimson.Center_Coord(), false), &azure);
    Tank->NoAutoFire = false;
    EXPECT_EQ(azure.Greatest_Threat(VEHICLES, azure.Center_Coord(), false), &crimson);

    Rules->DumbTargetDistanceCoefficient = -1.0;
    EXPECT_EQ(crimson.Greatest_Threat(TechnoClass::THREAT_VEHICLES, crimson.Center_Coord(), false), &azure);
    Rules->DumbTargetDistanceCoefficient = 1.0;
    EXPECT_EQ(crimson.Greatest_Threat(TechnoClass::THREAT_VEHICLES, crimson.Center_Coord(), false), &far);
}

// Walls are targets only for computer houses whose difficulty destroys
// them, with a wall-breaking warhead, and only while no object is found.
TEST_F(TechnoTarget, WallsForComputerHousesOnly)
{
    int32_t wall = -1;
    for (int32_t i = 0; i < OverlayTypeRegistry.Count() && wall < 0; ++i) {
        wall = OverlayTypeRegistry[i]->Wall ? i : -1;
    }
    ASSERT_GE(wall, 0);
    CellClass& cell = World.Cell(23, ROW);
    cell.OverlayTypeIndex = wall;
    Cannon->Warhead->Wall = true;
    Crimson->Difficulty = 1;
    Rules->Difficulties[1].DestroyWalls = true;
    Cannon->Projectile->AG = true;
    TechnoClass& crimson = Make(Crimson, 20);
    TechnoClass& azure = Make(Azure, 10);
    EXPECT_EQ(crimson.Greatest_Threat(VEHICLES, crimson.Center_Coord(), false), &cell);
    // The value: range less the distance to the cell's centre at height 0.
    ASSERT_EQ(crimson.Center_Coord().Z, 0);
    EXPECT_EQ(crimson.Evaluate_Wall_Cell(cell), 1472 - 3 * 256);
    EXPECT_EQ(azure.Evaluate_Wall_Cell(World.Cell(12, ROW)), 0);
    World.Cell(12, ROW).OverlayTypeIndex = wall;
    EXPECT_EQ(azure.Evaluate_Wall_Cell(World.Cell(12, ROW)), 0);
    World.Cell(12, ROW).OverlayTypeIndex = -1;

    TechnoClass& enemy = Make(Azure, 25);
    EXPECT_EQ(crimson.Greatest_Threat(VEHICLES, crimson.Center_Coord(), false), &cell)
        << "the wall's ring comes first";
    Rules->Difficulties[1].DestroyWalls = false;
    EXPECT_EQ(crimson.Greatest_Threat(VEHICLES, crimson.Center_Coord(), false), &enemy);
    cell.OverlayTypeIndex = -1;
    Cannon->Warhead->Wall = false;
}

// Distributed fire keeps every accepted candidate in visiting order; the
// pick takes the best not fired at yet, the earlier of equals, and starts
// over once all were fired at.
TEST_F(TechnoTarget, DistributedFire)
{
    Tank->DistributedFire = true;
    TechnoClass& self = Make_Seeker(Crimson, 20);
    TechnoClass& a = Make(Azure, 22, ROW - 1);
    TechnoClass& b = Make(Azure, 21);
    TechnoClass& c = Make(Azure, 18);
    Make(Azure, 23);
    EXPECT_TRUE(self.Scan_For_Target(self.Center_Coord(), TechnoClass::THREAT_RANGE));
    ASSERT_EQ(self.CandidateTargets.Count(), 3);
    ASSERT_EQ(self.CandidateValues.Count(), 3);
    // Ring 1, then ring 2's side columns a row at a time, so a at (+2, -1)
    // before c at (-2, 0); ring 3 lies past the quarter ring of 11.
    EXPECT_EQ(self.CandidateTargets[0], &b);
    EXPECT_EQ(self.CandidateTargets[1], &a);
    EXPECT_EQ(self.CandidateTargets[2], &c);
    EXPECT_EQ(self.Target, &b);

    self.CandidateTargets.Clear();
    self.CandidateValues.Clear();
    for (auto [techno, value] : {std::pair<TechnoClass*, int32_t>{&a, 5}, {&b, 9}, {&c, 9}}) {
        self.CandidateTargets.Add(techno);
        self.CandidateValues.Add(value);
    }
    self.FiredAtTargets.Add(&self);  // no candidate: dropped
    self.Pick_Distributed_Target();
    EXPECT_EQ(self.Target, &b);
    EXPECT_EQ(self.FiredAtTargets.Count(), 0);
    self.FiredAtTargets.Add(&b);
    self.Pick_Distributed_Target();
    EXPECT_EQ(self.Target, &c);
    self.FiredAtTargets.Add(&c);
    self.Pick_Distributed_Target();
    EXPECT_EQ(self.Target, &a);
    self.FiredAtTargets.Add(&a);
    self.Pick_Distributed_Target();
    EXPECT_EQ(self.Target, &b);
    EXPECT_EQ(self.FiredAtTargets.Count(), 0);
    self.CandidateTargets.Clear();
    self.CandidateValues.Clear();
    self.FiredAtTargets.Add(&a);
    self.Pick_Distributed_Target();
    EXPECT_EQ(self.FiredAtTargets.Count(), 0);
}

// Whether a hit techno shoots back: an Azure (human) or Crimson (computer)
// tank hit by an enemy tank three cells off, unless the case says otherwise.
TEST_F(TechnoTarget, CanRetaliate)
{
    struct Case {
        const char* Name;
        bool Human;
        std::function<void(TechnoTarget&, TechnoClass& self, TechnoClass& attacker)> Setup;
        bool Answer;
    };
    const auto none = [](TechnoTarget&, TechnoClass&, TechnoClass&) {};
    const auto moving_without_return_fire = [](TechnoTarget&, TechnoClass& s, TechnoClass&) {
        Rules->PlayerReturnFire = false;
        s.Mission = MISSION_MOVE;
    };
    const std::vector<Case> cases = {
        {"a human's guard", true, none, true},
        {"a computer's guard", false, none, true},
        {"a type that never retaliates", false,
         [](TechnoTarget& t, TechnoClass&, TechnoClass&) { t.Tank->CanRetaliate = false; }, false},
        {"an ally", false,
         [](TechnoTarget& t, TechnoClass&, TechnoClass&) { t.Crimson->Allies |= 1u << t.Azure->ID; }, false},
        {"a disguised attacker", false,
         [](TechnoTarget&, TechnoClass&, TechnoClass& a) { a.IsDisguised = true; }, false},
        {"unarmed", false,
         [](TechnoTarget& t, TechnoClass&, TechnoClass&) {
             t.Tank->Weapons[0].Weapon = nullptr;
             t.Tank->Weapons[1].Weapon = nullptr;
         },
         false},
        {"a human's techno with a target", true,
         [](TechnoTarget&, TechnoClass& s, TechnoClass& a) { s.Target = &a; }, false},
        {"a human's mover with PlayerReturnFire off", true, moving_without_return_fire, false},
        {"a human's guard with PlayerReturnFire off", true,
         [](TechnoTarget&, TechnoClass&, TechnoClass&) { Rules->PlayerReturnFire = false; }, true},
        {"a computer's mover with PlayerReturnFire off", false, moving_without_return_fire, true},
        {"a computer's present target a greater threat", false,
         [](TechnoTarget& t, TechnoClass& s, TechnoClass& a) {
             Rules->DumbTargetStrengthCoefficient = 1000.0;
             s.Target = &t.Make(t.Azure, 21);
             a.Strength = 30;
         },
         false},
        {"a computer's present target a lesser threat", false,
         [](TechnoTarget& t, TechnoClass& s, TechnoClass&) {
             Rules->DumbTargetStrengthCoefficient = 1000.0;
             TechnoClass& present = t.Make(t.Azure, 21);
             present.Strength = 30;
             s.Target = &present;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Rules->PlayerReturnFire = true;
        HouseClass* own = c.Human ? Azure : Crimson;
        HouseClass* enemy = c.Human ? Crimson : Azure;
        TechnoClass& attacker = Make(enemy, 23);
        TechnoClass& self = Make(own, 20);
        c.Setup(*this, self, attacker);
        EXPECT_EQ(self.Can_Retaliate(&attacker, Cannon->Warhead), c.Answer);
        self.Target = nullptr;
        Tank->CanRetaliate = true;
        Crimson->Allies &= ~(1u << Azure->ID);
        TearDown();
        SetUp();
    }
}

// A computer tank hit by an enemy in range turns on it; a human one out of
// range and sight does not.
TEST_F(TechnoTarget, HitTechnoStrikesBack)
{
    Rules->PlayerReturnFire = true;
    TechnoClass& crimson = Make(Crimson, 20);
    TechnoClass& azure = Make(Azure, 23);
    int32_t damage = 10;
    crimson.Take_Damage(damage, 0, Cannon->Warhead, &azure, false, false);
    EXPECT_EQ(crimson.Mission, MISSION_ATTACK);
    EXPECT_EQ(crimson.Target, &azure);

    TechnoClass& sniper = Make(Crimson, 40);
    damage = 10;
    azure.Take_Damage(damage, 0, Cannon->Warhead, &sniper, false, false);
    EXPECT_EQ(azure.Mission, MISSION_GUARD);
    EXPECT_EQ(azure.Target, nullptr);
    crimson.Target = nullptr;
}

// A computer's techno under a vehicle's fire suspends its house's low
// priority teams before it looks for helpers; a human's, or an armed one
// in a campaign, calls nobody.
TEST_F(TechnoTarget, CallForHelpSuspendsTeamsFirst)
{
    static std::vector<int32_t> suspended;
    suspended.clear();
    TechnoTargetRows.Suspend_Low_Priority_Teams = [](HouseClass& house, int32_t priority) {
        suspended.push_back(house.ID * 1000 + priority);
    };
    Rules->SuspendPriority = 7;
    TechnoClass& crimson = Make(Crimson, 20);
    TechnoClass& azure = Make(Azure, 23);
    crimson.Call_For_Help(&azure);
    EXPECT_TRUE(suspended.empty());
    Session.Type = GAME_SKIRMISH;
    azure.Call_For_Help(&crimson);
    crimson.Call_For_Help(&crimson);
    EXPECT_TRUE(suspended.empty());
    crimson.Call_For_Help(&azure);
    EXPECT_EQ(suspended, std::vector<int32_t>{Crimson->ID * 1000 + 7});
}

// A hit mover that does not shoot back moves aside: a computer's always, a
// human's only with PlayerScatter; one with a target stays.
TEST_F(TechnoTarget, HitMoverMovesAside)
{
    struct Mover : TestFoot {
        using TestFoot::TestFoot;
        void Scatter(const Coordinate&, bool, bool) override { ++Moves; }
        int32_t Moves = 0;
    };
    Tank->CanRetaliate = false;
    TechnoClass& source = Make(Azure, 23);
    for (auto [house, scatter, target, moves] : {std::tuple{Crimson, false, false, 1}, {Azure, false, false, 0},
                                                 {Azure, true, false, 1}, {Crimson, false, true, 0}}) {
        Rules->PlayerScatter = scatter;
        Mover mover(Tank, house);
        mover.Mission = MISSION_GUARD;
        mover.Target = target ? &source : nullptr;
        Techno_React_To_Hit(mover, &source, Cannon->Warhead);
        EXPECT_EQ(mover.Moves, moves) << house->IniName << scatter << target;
        mover.Target = nullptr;
    }
    Tank->CanRetaliate = true;
}

// Threat posed, value with and without scanning the passengers, and the
// army ratings (a weapon that never reloads rates 0).
TEST_F(TechnoTarget, ThreatValueAndRatings)
{
    Tank->ThreatPosed = 7;
    Tank->Points = 20;
    TechnoClass& tank = Make(Crimson, 20);
    EXPECT_EQ(tank.Threat_Posed(), 7);
    TestFoot passenger(Tank, Crimson);
    tank.Cargo.Attach(&passenger);
    Crimson->IQ = 0;
    Rules->ContentScan = 5;
    Rules->Difficulties[std::clamp(Crimson->Difficulty, 0, 2)].ContentScan = false;
    EXPECT_EQ(tank.Get_Value(), 27);
    Crimson->IQ = 5;
    EXPECT_EQ(tank.Get_Value(), 54);
    tank.Cargo.Detach_Object();

    TechnoClass& turret = Make(Crimson, 22, ROW, Turret);
    Turret->ThreatPosed = 4;
    EXPECT_EQ(turret.Threat_Posed(), 4);
    Rules->ThreatPerOccupant = 5;
    TechnoFireRows.Occupant_Count = [](const TechnoClass&) { return 3; };
    EXPECT_EQ(turret.Threat_Posed(), 15);
    TechnoFireRows.Occupant_Count = ::Building_Occupant_Count;

    // Cannon: 60 x Verses x 1472 / 50, twice (the same weapon in both
    // slots), / 50; the straight projectile is AG only.
    Cannon->Projectile->AG = true;
    Cannon->Projectile->AA = false;
    const double* verses = Cannon->Warhead->Verses;
    EXPECT_EQ(tank.Anti_Armor_Rating(), int32_t(60 * verses[ARMOR_MEDIUM] * 1472 / 50) * 2 / 50);
    EXPECT_EQ(tank.Anti_Infantry_Rating(), int32_t(60 * verses[ARMOR_NONE] * 1472 / 50) * 2 / 50);
    EXPECT_EQ(tank.Anti_Air_Rating(), 0);
    Cannon->ROF = 0;
    EXPECT_EQ(tank.Anti_Armor_Rating(), 0);
}

// The timer restarts on every scan; an automatic target out of range is
// dropped and the scan takes the nearest threat; one the techno was given
// stays.
TEST_F(TechnoTarget, ScanForTarget)
{
    Rules->NormalTargetingDelay = 30;
    Rules->GuardAreaTargetingDelay = 10;
    TechnoClass& self = Make_Seeker(Crimson, 20);
    TechnoClass& far = Make(Azure, 40);
    TechnoClass& near = Make(Azure, 22);
    self.Assign_Target(&far);
    self.AutoTargetFlag = true;
    EXPECT_TRUE(self.Try_Target_Scan());
    EXPECT_EQ(self.Target, &near);
    EXPECT_TRUE(self.AutoTargetFlag);
    EXPECT_GE(self.TargetScanTimer.Remaining(), 30);
    EXPECT_LE(self.TargetScanTimer.Remaining(), 32);
    EXPECT_LT(near.EstimatedStrength, near.Strength);

    self.Assign_Target(&far);
    self.Mission = MISSION_AREA_GUARD;
    EXPECT_TRUE(self.Scan_For_Target(self.Center_Coord(), TechnoClass::THREAT_RANGE));
    EXPECT_EQ(self.Target, &far);
    EXPECT_LE(self.TargetScanTimer.Remaining(), 12);

    // Only Guard scans without OpportunityFire.
    self.Mission = MISSION_MOVE;
    EXPECT_FALSE(self.Try_Target_Scan());
    Tank->OpportunityFire = true;
    EXPECT_TRUE(self.Should_Scan_For_Target());
    Tank->OpportunityFire = false;
    self.Assign_Target(nullptr);
}

// The threat map is rebuilt from the placed technos: enemy movers, and
// buildings whoever owns them.
TEST_F(TechnoTarget, RecalcThreatWalksTheTechnos)
{
    World.Clear_Buildings();
    Tank->ThreatPosed = 40;
    Turret->ThreatPosed = 80;
    TechnoClass& enemy = Make(Azure, 10);
    TechnoClass& own = Make(Crimson, 25);
    TechnoClass& base = Make(Crimson, 40, ROW, Turret);
    Crimson->Recalc_Threat();
    EXPECT_EQ(Crimson->RegionValues[MapClass::Region_Index(enemy.Get_Cell())], 40);
    EXPECT_EQ(Crimson->RegionValues[MapClass::Region_Index(own.Get_Cell())], 0);
    EXPECT_EQ(Crimson->RegionValues[MapClass::Region_Index(base.Get_Cell())], 80);
    enemy.InLimbo = true;
    Crimson->Recalc_Threat();
    EXPECT_EQ(Crimson->RegionValues[MapClass::Region_Index(enemy.Get_Cell())], 0);
}

TEST(TechnoTargetRows, StepsStillMissing)
{
    const char* const teams = "Teams and team script actions 0–29";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Team_Forbids_Neutral", teams},
    };
    std::vector<std::pair<std::string, std::string>> missing;
    for (const RowOwner& row : Techno_Target_Missing_Rows()) {
        missing.emplace_back(row.Row, row.Owner);
    }
    EXPECT_EQ(missing, expected);
}

}  // namespace
