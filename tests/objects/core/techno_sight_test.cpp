// What a techno shows and sees: the disguise's shimmer, the glow of
// invulnerability, its sight over the battle map, its radar record, and the
// map's and objects' steps that ask it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "display/mouse.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/techno.h"
#include "objects/core/techno_sight_rows.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "techno_battle_fixture.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// The rows the tests install are captureless lambdas, which cannot reach fixture members, so they
// write to this namespace-level list. SetUp empties it before each test, and a test with several
// stages clears it in between.
std::vector<std::string> Trace;

class TechnoSight : public TechnoBattleTest {
public:
    void SetUp() override
    {
        TechnoBattleTest::SetUp();
        Trace.clear();
        GameFrame = 1000;
    }
    void TearDown() override
    {
        TechnoBattleTest::TearDown();
        // Restored after the base teardown, so whatever that teardown sets off still runs through
        // the rows the test installed.
        HouseRows = SavedHouse;
        GameFrame = 0;
    }

    // One of the player's, standing on the cell without being placed: its
    // sight is only what the test asks for.
    using Standing = std::unique_ptr<TestTechno>;
    Standing Stand(int32_t col, int32_t row)
    {
        auto techno = std::make_unique<TestTechno>(Tank, Azure);
        // Writing Coord directly skips placement, and with it the remembered reveal that a techno
        // from Make starts with. The sight tests depend on this: their cells must still be
        // shrouded when the first pass is asked for.
        techno->Coord = World.Cell(col, row).Center_Coord();
        return techno;
    }

    // Copied when the fixture is constructed, which is before SetUp and the test body, so it holds
    // the table as it was before a test replaced a row.
    HouseRowTable SavedHouse = HouseRows;
};

// Frames after the disguise began that shimmer, and how.
int32_t Expected_Shimmer(int32_t after)
{
    struct Span {
        int32_t First, Last, Flag;
    };
    // Both ends are inclusive. One burst lasts 16 frames: four with flag 2, eight with flag 4,
    // four with flag 2. It starts at 0 and at 48, and the pair recurs 256 frames later. Frame 310
    // is 256 + 48 + 6, falls in 308..315 and so expects 4.
    const Span spans[] = {{0, 3, 2},   {4, 11, 4},   {12, 15, 2},  {48, 51, 2},
                          {52, 59, 4}, {60, 63, 2},  {256, 259, 2}, {260, 267, 4},
                          {268, 271, 2}, {304, 307, 2}, {308, 315, 4}, {316, 319, 2}};
    for (const Span& span : spans) {
        if (after >= span.First && after <= span.Last) {
            return span.Flag;
        }
    }
    // Between bursts nothing is added, so the flags passed in must come back as they were.
    return 0;
}

TEST_F(TechnoSight, DisguiseShimmersTwiceEveryPeriod)
{
    Made spy = Make(Azure, 10, 10);
    spy->Set_Disguised_Flag(1);
    ASSERT_TRUE(spy->IsDisguised);
    const int32_t start = GameFrame;
    // 330 frames take in both bursts of the second period, the last of which ends at 319, and a
    // few quiet frames after it.
    for (int32_t after = 0; after < 330; ++after) {
        GameFrame = start + after;
        // 0x100 shares no bit with flags 2 and 4, so the comparison also proves that the shimmer
        // is added to the caller's flags and does not replace them.
        EXPECT_EQ(spy->Disguise_Blink_Flags(0x100), 0x100 | Expected_Shimmer(after)) << "frame F+" << after;
    }
    // Before its start the phase is negative: no shimmer.
    GameFrame = start - 100;
    EXPECT_EQ(spy->Disguise_Blink_Flags(0), 0);

    // A stranger's exposed disguise keeps its flags; the player's shimmers
    // through the exposure.
    Made stranger = Make(Crimson, 12, 10);
    stranger->Set_Disguised_Flag(1);
    stranger->DisguiseExposeTimer.Start(50);
    // Puts the spy back at phase 0, where the first span expects a flag. With its old start it
    // would still be 100 frames early and give 0 whatever the exposure did. The stranger was
    // stamped at this same frame, so its 0 is not owed to the phase.
    spy->DisguiseStartFrame = GameFrame;
    spy->DisguiseExposeTimer.Start(50);
    EXPECT_EQ(stranger->Disguise_Blink_Flags(0), 0);
    EXPECT_EQ(spy->Disguise_Blink_Flags(0), TechnoClass::BLINK_LIGHT);
}

TEST_F(TechnoSight, SettingTheDisguiseRedrawsTheRadarRecord)
{
    TechnoSightRows.Radar_Redraw_Record = [](int32_t x, int32_t y) {
        Trace.push_back("redraw " + std::to_string(x) + "," + std::to_string(y));
    };
    Made spy = Make(Azure, 10, 10);
    spy->RadarRecordX = 7;
    spy->RadarRecordY = 9;
    // A start frame unlike GameFrame, which is 1000 here: clearing the flag must leave the 3
    // alone, while setting it must stamp the current frame.
    spy->DisguiseStartFrame = 3;
    spy->Set_Disguised_Flag(0);
    EXPECT_FALSE(spy->IsDisguised);
    EXPECT_EQ(spy->DisguiseStartFrame, 3);
    spy->Set_Disguised_Flag(1);
    EXPECT_TRUE(spy->IsDisguised);
    EXPECT_EQ(spy->DisguiseStartFrame, GameFrame);
    // One redraw for each call, including the first, which cleared a flag that was already clear.
    // The position is the stored record's 7,9 and not one worked out from the cell the spy stands
    // on.
    EXPECT_EQ(Trace, (std::vector<std::string>{"redraw 7,9", "redraw 7,9"}));
}

TEST_F(TechnoSight, InvulnerableGlowByState)
{
    struct Case {
        int32_t State, Remaining, Brightness, Light;
    };
    // States 0 and 10 lie outside the glow and hand the brightness back. They are given 700, a
    // value no other case expects, so that passing it through cannot be mistaken for a computed
    // light.
    const Case cases[] = {
        {6, 0, 1000, 199},   {2, 0, 1000, 2000},  {8, 3, 1000, 2000}, {1, 6, 1000, 1000}, {1, 0, 500, 1000},
        {3, 20, 1000, 2000}, {4, 8, 1000, 199},   {5, 16, 1000, 500}, {7, 6, 1000, 199},  {9, 20, 1000, 2000},
        {0, 5, 700, 700},    {10, 0, 700, 700},
    };
    Made techno = Make(Azure, 10, 10);
    for (const Case& c : cases) {
        techno->IronCurtainState = c.State;
        // GameFrame stands still during the loop, so the timer still has exactly the case's frames
        // left when the light is asked for.
        techno->IronCurtainEffectTimer.Start(c.Remaining);
        EXPECT_EQ(techno->Invulnerable_Light(c.Brightness), c.Light) << "state " << c.State << ", " << c.Remaining;
    }
}

// Protected for 200 frames: the glow rises, pulses 4 <-> 5 while 54 frames
// or more are left, holds 6 until fewer than 31, then fades out.
TEST_F(TechnoSight, GlowStatesFollowTheProtection)
{
    Made techno = Make(Azure, 10, 10);
    techno->IronCurtainTimer.Start(200);
    std::vector<int32_t> order;
    int32_t six_entered = -1;
    int32_t seven_entered = -1;
    // GameFrame advances with the loop because the timers count by it. Running 210 frames goes
    // past the 200 of protection, so the return to state 0 is seen as well.
    for (int32_t frame = 0; frame < 210; ++frame, ++GameFrame) {
        const int32_t before = techno->IronCurtainState;
        techno->Update_Invulnerable_Effect();
        const int32_t state = techno->IronCurtainState;
        const int32_t left = techno->IronCurtainTimer.Remaining();
        // Records a state only when it changes, so the list holds the sequence of states and not
        // how long each lasted.
        if (order.empty() || order.back() != state) {
            order.push_back(state);
        }
        if (before == 5 && state == 4) {
            EXPECT_GE(left, 54);
        }
        if (state == 6 && before != 6) {
            six_entered = left;
        }
        if (state == 7 && before != 7) {
            seven_entered = left;
        }
    }
    // Has to stop the test on failure: the iterator arithmetic below needs at least five entries,
    // and ten keep the first five and last five from overlapping.
    ASSERT_GE(order.size(), 10u);
    EXPECT_EQ((std::vector<int32_t>(order.begin(), order.begin() + 5)), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    // The last fade ends with the protection itself.
    EXPECT_EQ((std::vector<int32_t>(order.end() - 5, order.end())), (std::vector<int32_t>{6, 7, 8, 9, 0}));
    // If state 6 were never entered this would still hold the initial -1 and pass; the check of
    // the last five states rules that out.
    EXPECT_LT(six_entered, 54);
    // The protection loses one frame per pass, so the pass with frame = 170 has 200 - 170 = 30
    // left, the first count below 31.
    EXPECT_EQ(seven_entered, 30);
}

TEST_F(TechnoSight, SightRadiusByHeightAndRank)
{
    Rules->LeptonsPerSightIncrease = 100;
    Tank->Sight = 5;
    Tank->VeteranAbilities[ABILITY_SIGHT] = true;
    struct Case {
        const char* Name;
        double Rank;  // the veterancy value
        double VeteranSight;
        int32_t Z;
        int8_t LastHeight;
        int32_t Radius;
        bool Incremental;  // as it comes back from a call asked incremental
    };
    // Sight 5 with VeteranSight 1.5 gives 7.5, cut to 7, and an elite gets the bonus once, not
    // twice. A VeteranSight of 0 leaves the radius at 5 instead of wiping it out. Only a climb
    // above the remembered height turns an incremental request into a full one; staying level or
    // coming down keeps it.
    const Case cases[] = {
        {"rookie on the ground", 0.0, 1.5, 0, 0, 5, true},
        {"veteran, VeteranSight 0", 1.0, 0.0, 0, 0, 5, true},
        {"veteran", 1.0, 1.5, 0, 0, 7, true},
        {"elite", 2.0, 1.5, 0, 0, 7, true},
        {"climbed two steps", 0.0, 1.5, 250, 0, 6, false},
        {"stays two steps up", 0.0, 1.5, 250, 20, 6, true},
        {"came down", 0.0, 1.5, 50, 20, 5, true},
    };
    Made techno = Make(Azure, 10, 10);
    for (const Case& c : cases) {
        techno->Veterancy.Value = c.Rank;
        Rules->VeteranSight = c.VeteranSight;
        techno->Coord.Z = c.Z;
        // Set again for each case because Sight_Radius overwrites it with the present height step,
        // as the last check of the loop confirms.
        techno->LastSightHeight = c.LastHeight;
        // Passed by reference and cleared by a climb, so it must start as true for every case.
        bool incremental = true;
        EXPECT_EQ(techno->Sight_Radius(incremental), c.Radius) << c.Name;
        EXPECT_EQ(incremental, c.Incremental) << c.Name;
        EXPECT_EQ(techno->LastSightHeight, TechnoClass::Sight_Height_Step(techno->Coord)) << c.Name;
    }
}

// A sight pass needs the sight flag; asked for the outer rings alone it
// leaves the centre shrouded, unless the techno climbed a step.
TEST_F(TechnoSight, SightPassRevealsForThePlayer)
{
    Rules->LeptonsPerSightIncrease = 10;
    // Ground does not hide cells: the outer rings alone may be walked.
    Rules->RevealByHeight = false;
    Tank->Sight = 3;
    // Tells whether the cell dx cells along X from the techno is shrouded; a cell is 256 leptons
    // wide.
    const auto shrouded = [](const TechnoClass& techno, int32_t dx) {
        return TheMap.Is_Shrouded(Coordinate(techno.Coord.X + dx * 256, techno.Coord.Y, techno.Coord.Z));
    };
    Standing off = Stand(10, 10);
    ASSERT_TRUE(shrouded(*off, 0));
    off->IsSightEnabled = false;
    off->Reveal_Around(0, 0);
    EXPECT_TRUE(shrouded(*off, 0));

    // Each techno of this test stands well away from the others, so that a cell found revealed can
    // only owe it to the techno being checked.
    Standing whole = Stand(10, 20);
    whole->IsSightEnabled = true;
    whole->Reveal_Around(0, 0);
    EXPECT_FALSE(shrouded(*whole, 0));
    EXPECT_FALSE(shrouded(*whole, 2));
    EXPECT_TRUE(shrouded(*whole, 6));

    // Sight 5: the outer rings leave out the centre.
    Tank->Sight = 5;
    Standing level = Stand(36, 4);
    Standing climber = Stand(36, 18);
    for (TechnoClass* techno : {level.get(), climber.get()}) {
        techno->IsSightEnabled = true;
        // At 10 leptons per increase, a height of 10 is one step up. The level techno already
        // remembers that step, so its request for the outer rings stands; the climber remembers 0,
        // so its pass becomes a whole one and uncovers the centre.
        techno->Coord.Z = 10;
    }
    level->LastSightHeight = 10;
    climber->LastSightHeight = 0;
    level->Reveal_Around(1, 0);
    climber->Reveal_Around(1, 0);
    EXPECT_TRUE(shrouded(*level, 0));
    EXPECT_FALSE(shrouded(*climber, 0));
}

// The map's sight walks reach the player's technos through the remembered
// reveal (placing made one): it is taken back, and kept again with its
// centre and range.
TEST_F(TechnoSight, SightWalksTakeBackAndKeepTheReveal)
{
    Tank->Sight = 3;
    Made techno = Make(Azure, 10, 10);
    ASSERT_TRUE(techno->SightPending);
    CellClass& cell = World.Cell(10, 10);
    // Taken while the reveal from placement is in force. Taking the reveal back must raise the
    // count, and keeping it again must return it to exactly this number.
    const int32_t revealed = cell.ShroudCount;

    GameMap.Retract_Objects(false, 0);
    EXPECT_FALSE(techno->SightPending);
    EXPECT_GT(cell.ShroudCount, revealed);

    // Wipes what placement remembered, so the checks below can pass only if the refresh writes the
    // centre and range anew.
    techno->SightCoord = Coordinate();
    techno->LastSightRange = 0;
    GameMap.Refresh_Objects(false, 0);
    EXPECT_TRUE(techno->SightPending);
    EXPECT_EQ(techno->SightCoord, techno->Center_Coord());
    EXPECT_EQ(techno->LastSightRange, 3);
    EXPECT_EQ(cell.ShroudCount, revealed);
    // A second reveal while one is kept changes nothing.
    techno->Reveal_Remembered(false, 0, false, nullptr);
    EXPECT_EQ(cell.ShroudCount, revealed);
}

TEST_F(TechnoSight, CellSensedByHouse)
{
    Made techno = Make(Crimson, 10, 10);
    CellClass& cell = World.Cell(10, 10);
    EXPECT_FALSE(techno->Is_Cell_Revealed());
    cell.Sensor_Add(Azure->ID);
    EXPECT_TRUE(techno->Is_Cell_Revealed());
    EXPECT_TRUE(techno->Is_Cell_Revealed_To(Azure));
    // Owning the techno does not count as sensing its cell: Crimson has no sensor here.
    EXPECT_FALSE(techno->Is_Cell_Revealed_To(Crimson));
    EXPECT_FALSE(techno->Is_Cell_Revealed_To(nullptr));
    HouseClass* const player = PlayerPtr;
    PlayerPtr = nullptr;
    EXPECT_FALSE(techno->Is_Cell_Revealed());
    // PlayerPtr is global and has to be put back before teardown. The check above is an EXPECT,
    // which does not leave the test on failure, so this line is reached either way.
    PlayerPtr = player;
    cell.Sensor_Remove(Azure->ID);
}

TEST_F(TechnoSight, RadarPresenceAndBlips)
{
    Rules->Shroud = false;
    struct Case {
        const char* Name;
        std::function<void(TechnoClass&, UnitTypeClass&)> Setup;
        bool Sensed;
        bool Visible;
        int32_t Kind;
    };
    const auto none = [](TechnoClass&, UnitTypeClass&) {};
    const auto cloaked = [](TechnoClass& t, UnitTypeClass&) { t.CloakState = 2; };
    // Kind is the blip: 1 for cloaked, 2 for underground, 0 for none. Sensors bring out a cloaked
    // or underground stranger, but not an invisible type or a sinking techno. A radar-invisible
    // veteran shows when sensed, yet without a blip, and a radar-visible type shows through its
    // cloak with no sensor at all.
    const Case cases[] = {
        {"in the open", none, false, true, 0},
        {"cloaked, unsensed", cloaked, false, false, 0},
        {"cloaked, sensed", cloaked, true, true, 1},
        {"underground, sensed", [](TechnoClass& t, UnitTypeClass&) { t.Coord.Z -= 30; }, true, true, 2},
        {"underground, unsensed", [](TechnoClass& t, UnitTypeClass&) { t.Coord.Z -= 30; }, false, false,
         0},
        {"radar-invisible veteran, sensed",
         [](TechnoClass& t, UnitTypeClass& type) {
             type.VeteranAbilities[ABILITY_RADAR_INVISIBLE] = true;
             t.Veterancy.Set_Veteran(true);
         },
         true, true, 0},
        {"invisible type", [](TechnoClass&, UnitTypeClass& type) { type.Invisible = true; }, true, false,
         0},
        {"sinking", [](TechnoClass& t, UnitTypeClass&) { t.IsSinking = true; }, true, false, 0},
        {"radar-visible type, cloaked",
         [](TechnoClass& t, UnitTypeClass& type) {
             type.RadarVisible = true;
             t.CloakState = 2;
         },
         false, true, 0},
    };
    for (const Case& c : cases) {
        Made techno = Make(Crimson, 14, 14);
        // The setups change the tank type, which all the cases share, so its flags are cleared
        // before each one.
        Tank->VeteranAbilities[ABILITY_RADAR_INVISIBLE] = false;
        Tank->Invisible = false;
        Tank->RadarVisible = false;
        c.Setup(*techno, *Tank);
        CellClass& cell = World.Cell(14, 14);
        if (c.Sensed) {
            cell.Sensor_Add(Azure->ID);
        }
        int32_t kind = 0;
        EXPECT_EQ(techno->Is_Radar_Visible(&kind), c.Visible) << c.Name;
        EXPECT_EQ(kind, c.Kind) << c.Name;
        if (c.Sensed) {
            cell.Sensor_Remove(Azure->ID);
        }
    }

    // The last case left this on, and it shows even a cloaked techno; the discovery check below
    // needs it off.
    Tank->RadarVisible = false;
    // The player's own show once discovered.
    Made own = Make(Azure, 16, 16);
    own->CloakState = 2;
    own->IsDiscoveredByPlayer = false;
    EXPECT_FALSE(own->Is_Radar_Visible(nullptr));
    own->IsDiscoveredByPlayer = true;
    EXPECT_TRUE(own->Is_Radar_Visible(nullptr));

    // Under shroud a sensed stranger shows, but as no blip.
    Rules->Shroud = true;
    Made hidden = Make(Crimson, 44, 44);
    // Makes sure the cell lies outside the sight of the player's tank at 16, 16, or the shroud
    // checks would prove nothing.
    ASSERT_TRUE(TheMap.Is_Shrouded(hidden->Center_Coord()));
    int32_t kind = 0;
    EXPECT_FALSE(hidden->Is_Radar_Visible(&kind));
    World.Cell(44, 44).Sensor_Add(Azure->ID);
    EXPECT_TRUE(hidden->Is_Radar_Visible(&kind));
    EXPECT_EQ(kind, 0);
    World.Cell(44, 44).Sensor_Remove(Azure->ID);
}

// A radar that maps a cell to one pixel and keeps a trace of its records.
void Trace_Radar()
{
    TechnoSightRows.Radar_Pixel = [](const Coordinate& coord, bool, Point2D& pixel) {
        // Whole cells become pixels, so a move of 256 leptons shifts the record by one pixel,
        // while a move inside a cell leaves it in place.
        pixel = Point2D(coord.X / 256, coord.Y / 256);
        return true;
    };
    TechnoSightRows.Radar_Add_Record = [](TechnoClass&, int32_t x, int32_t y) {
        Trace.push_back("add " + std::to_string(x) + "," + std::to_string(y));
    };
    TechnoSightRows.Radar_Remove_Record = [](TechnoClass&, int32_t x, int32_t y) {
        Trace.push_back("remove " + std::to_string(x) + "," + std::to_string(y));
    };
    HouseRows.Radar_Event = [](int32_t kind, Cell) { Trace.push_back("event " + std::to_string(kind)); };
}

TEST_F(TechnoSight, RadarRecordFollowsTheTechno)
{
    Rules->Shroud = false;
    // Installed before the tank is made, so a record added by its placement would be traced too;
    // the expected list allows just one at the first cell.
    Trace_Radar();
    Made tank = Make(Crimson, 14, 14);
    const Cell at = tank->Get_Cell();
    const auto pixel = [](const Cell& cell, int32_t dx = 0) {
        return std::to_string(cell.X + dx) + "," + std::to_string(cell.Y);
    };
    tank->Update_Radar(false);
    EXPECT_TRUE(tank->IsRadarTracked);
    tank->Coord.X += 256;
    tank->Update_Radar(false);
    tank->CloakState = 2;
    tank->Update_Radar(false);
    EXPECT_FALSE(tank->IsRadarTracked);
    // Cloaked under the player's sensors: a blip, with its radar event.
    CellClass& now = *TheMap.Cell_At_Coord(tank->Center_Coord());
    now.Sensor_Add(Azure->ID);
    tank->Update_Radar(false);
    now.Sensor_Remove(Azure->ID);
    // A move takes the old pixel's record away before adding the new one. Cloaking takes the
    // record away altogether, and on being sensed the event comes before the record.
    EXPECT_EQ(Trace, (std::vector<std::string>{"add " + pixel(at), "remove " + pixel(at), "add " + pixel(at, 1),
                                               "remove " + pixel(at, 1), "event 5", "add " + pixel(at, 1)}));

    // A building keeps its place unless told to move; its records are its
    // foundation cells' wherever its own stands.
    Trace.clear();
    BuildingClass depot(World.Type<BuildingTypeClass>("TURRET"), Crimson);
    depot.Coord = World.Cell(20, 20).Center_Coord();
    // A position that matches no cell used here. It must survive Update_Radar(false), and it must
    // not turn up in the trace, which lists the foundation cell alone.
    depot.RadarRecordX = 3;
    depot.RadarRecordY = 4;
    depot.Update_Radar(false);
    EXPECT_EQ(depot.RadarRecordX, 3);
    depot.Update_Radar(true);
    const Cell building_cell = depot.Get_Cell();
    const std::string foundation = pixel(building_cell);
    EXPECT_EQ(Trace, (std::vector<std::string>{"add " + foundation, "remove " + foundation, "add " + foundation}));
    EXPECT_EQ(std::to_string(depot.RadarRecordX) + "," + std::to_string(depot.RadarRecordY), foundation);
    depot.Radar_Remove();

    // The player's damaged techno blinks on the radar every FlashFrameTime.
    Trace.clear();
    TechnoSightRows.Radar_Redraw_Record = [](int32_t, int32_t) { Trace.push_back("blink"); };
    Rules->FlashFrameTime = 4;
    Made own = Make(Azure, 16, 16);
    ASSERT_TRUE(own->IsOwnedByPlayer);
    own->Update_Radar(false);
    // Drops whatever making the tank and its first update recorded, leaving the blinks alone.
    Trace.clear();
    // With FlashFrameTime 4 a blink falls where the frames left are a multiple of 4 and not yet 0:
    // 8 and 4 blink, 7 does not, and 0 means the flash is over.
    for (const int32_t left : {8, 7, 4, 0}) {
        own->RadarFlashTimer.Start(left);
        own->Update_Radar(false);
    }
    EXPECT_EQ(Trace, (std::vector<std::string>{"blink", "blink"}));
}

// Detach_All keeps a stranger selected while the player senses its cell.
TEST_F(TechnoSight, SensedStrangerStaysSelected)
{
    Made tank = Make(Crimson, 10, 10);
    tank->IsSelected = true;
    World.Cell(10, 10).Sensor_Add(Azure->ID);
    // The same call is made twice with only the sensor changed between, so the sensor alone
    // decides whether the selection is kept.
    tank->Detach_All(false);
    EXPECT_TRUE(tank->IsSelected);
    World.Cell(10, 10).Sensor_Remove(Azure->ID);
    tank->Detach_All(false);
    EXPECT_FALSE(tank->IsSelected);
}

// Set_Map_Dimensions: each techno's sight flag follows the local area; the
// player's that came in look around.
TEST_F(TechnoSight, TechnosEnterTheLocalArea)
{
    Tank->Sight = 3;
    // A copy, not a reference: the next call overwrites LocalRect, and the original is needed to
    // widen the area again.
    const TRect<int32_t> local = TheMap.LocalRect;
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, 1, 1));
    // Placed outside the local area: nothing seen yet.
    Made own = Make(Azure, 10, 10);
    Made stranger = Make(Crimson, 12, 10);
    EXPECT_FALSE(own->IsSightEnabled);
    EXPECT_FALSE(stranger->IsSightEnabled);
    ASSERT_TRUE(TheMap.Is_Shrouded(own->Center_Coord()));
    // Widening the area is what sets the sight flags and uncovers the cells around the player's
    // tank; nothing else in the test asks for a look. It also leaves the map with the area it
    // began with.
    TheMap.Set_Map_Dimensions(local);
    EXPECT_TRUE(own->IsSightEnabled);
    EXPECT_TRUE(stranger->IsSightEnabled);
    EXPECT_FALSE(TheMap.Is_Shrouded(own->Center_Coord()));
    EXPECT_EQ(TheMap.LocalRect, local);
}

TEST(TechnoSightRows, StepsStillMissing)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Techno_Sight_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    // Compared whole and in order, so giving a row its step, or renaming or moving one, means
    // changing this list as well. The two adjacent literals after Player_Gap_Immune join into a
    // single entry.
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Radar_Add_Record: Radar",
                           "Radar_Remove_Record: Radar",
                           "Radar_Redraw_Record: Radar",
                           "Radar_Pixel: Radar",
                           "Temporal_Cell_Entered: Radiation sites, temporal effects, bombs, EMP, lightning storm",
                           "Selection_Restricted: Keyboard commands and selection/team/view commands; PCX writer",
                           "Planning_Selected: Command bar, credits counter, planning model and building plans",
                           "Player_Gap_Immune: Buildings: object, logic and missions, animations, Structures lines; "
                           "house power and buildability",
                           "Delay_Parasite_Bite: Ion blasts, alpha-light shapes, building lights, parasites and grapple",
                       }));
}

}  // namespace
