// Particles and particle systems: construction, the behaviours' steps, the
// systems' spawning and splitting, spark bursts and rails, the gas cloud of
// the scenario, and the saved game.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/globals.h"
#include "foundation/countdown.h"
#include "foundation/crc.h"
#include "map/cell.h"
#include "display/drawing_surface.h"
#include "game/game_loop.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/swizzle.h"
#include "objects/effects/particle.h"
#include "objects/effects/particle_random.h"
#include "objects/effects/particle_system.h"
#include "objects/effects/particle_terrain.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "rules/rules.h"
#include "platform/memory_stream_ref.h"
#include "world/test_world.h"

namespace {

// Checks particles and particle systems by building them straight in a loaded world and calling
// their step methods by hand, so a test decides how many frames pass and in what order. Objects
// made with new enter ParticleList or ParticleSystemList, and TearDown empties both, so a test may
// leave its objects behind. Types are found or made by name, and a test then overwrites the fields
// it depends on. GameFrame, Rules and the map are shared globals: a step that depends on the frame
// sees a new one only when the test moves GameFrame itself.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // world that failed to load; TearDown still runs.
        ASSERT_TRUE(World.Loaded()) << World.Error();
        // Gravity and wind are pinned so that the distances expected below do not depend on the
        // values in the world's rules.
        Rules->Gravity = 6;
        Rules->WindDirection = 2;
        GameFrame = 100;
        Ground = World.Cell(24, 28).Center_Coord();
        // The cell centre's own Z is replaced by the map's height at that point, so the dz given
        // to Above counts from the surface and 0 lies exactly on it.
        Ground.Z = TheMap.Get_Height_At(Ground);
    }
    void TearDown() override
    {
        // Both loops end only because a destructor takes its object out of the list. Systems go
        // first, so no system is left holding pointers to particles that are already deleted.
        while (ParticleSystemList.Count() > 0) {
            delete ParticleSystemList[ParticleSystemList.Count() - 1];
        }
        while (ParticleList.Count() > 0) {
            delete ParticleList[ParticleList.Count() - 1];
        }
    }
    // A fresh particle type of that behaviour: a long life, no damage.
    static ParticleTypeClass& Particle_Type(const std::string& name, int32_t behaviour)
    {
        // An existing type of that name is returned as it is, and only the five fields below are
        // reset. A test that reuses a name therefore inherits the rest of the earlier settings,
        // which is why the tests use names of their own.
        ParticleTypeClass& type = *ParticleTypeClass::Find_Or_Make(name.c_str());
        type.BehavesLike = behaviour;
        type.MaxEC = 500;
        type.MaxDC = 0;
        type.Damage = 0;
        return type;
    }
    static ParticleSystemTypeClass& System_Type(const std::string& name, int32_t behaviour, const char* holds)
    {
        ParticleSystemTypeClass& type = *ParticleSystemTypeClass::Find_Or_Make(name.c_str());
        type.BehavesLike = behaviour;
        // HoldsWhat is an index into the particle types, not a pointer, and -1 means the system
        // holds none. The lookup makes a missing type, but with none of the settings of
        // Particle_Type, so tests call that for the held name first.
        type.HoldsWhat = holds != nullptr ? ParticleTypeClass::Find_Or_Make_Index(holds) : -1;
        return type;
    }
    // Gives a point by its offset in leptons from the middle of cell 24, 28, with dz measured up
    // from the ground.
    Coordinate Above(int32_t dx, int32_t dy, int32_t dz) const
    {
        return Coordinate(Ground.X + dx, Ground.Y + dy, Ground.Z + dz);
    }

    // The framework builds a new fixture object for each test, so each test starts from a freshly
    // loaded world.
    TestWorld World{"battle"};
    Coordinate Ground;
};

TEST_F(ParticleTest, ASpawnOnItsTargetHasNoDirectionAndAFireOfItStaysPut)
{
    // Start and target are the same point, so the direction has no length to divide by and must
    // come out as zero rather than not-a-number. The speed still runs down from 4 by 1 a frame,
    // and that is what ends the fire although it never moves.
    ParticleTypeClass& fire = Particle_Type("PtFireStill", PARTICLE_BEHAVIOUR_FIRE);
    fire.Velocity = 4.0f;
    fire.Deacc = 1.0f;
    fire.EndStateAI = 20;
    fire.StateAIAdvance = 50;
    auto* const particle = new ParticleClass(&fire, Above(0, 0, 30), Above(0, 0, 30), nullptr);
    EXPECT_EQ(particle->Direction.X, 0.0f);
    EXPECT_EQ(particle->Direction.Y, 0.0f);
    EXPECT_EQ(particle->Direction.Z, 0.0f);
    const Coordinate start = particle->Coord;
    int32_t frames = 0;
    // The limit of 100 keeps a fire that fails to end from hanging the test. The frame that sets
    // IsToDelete is counted too, which is how four frames of speed give 5.
    while (!particle->IsToDelete && frames < 100) {
        particle->Behaviour_AI();
        particle->Coord_AI();
        EXPECT_EQ(particle->FireStep.X, 0);
        EXPECT_EQ(particle->Coord, start);
        ++frames;
    }
    // Four frames of speed, then the fire is out.
    EXPECT_EQ(frames, 5);
}

// A life of 0 (a railgun with a negative "MaxEC") ends after the first
// frame instead of wrapping to 65535 frames.
TEST_F(ParticleTest, ALifeOfNothingEndsAfterOneFrame)
{
    ParticleTypeClass& rail = Particle_Type("PtRailShort", PARTICLE_BEHAVIOUR_RAILGUN);
    rail.MaxEC = -50;
    auto* const particle = new ParticleClass(&rail, Above(0, 0, 50), Above(0, 0, 50), nullptr);
    // The negative life is raised to 0 at construction. The check after Behaviour_AI shows that
    // the step ends the particle without taking the count below 0.
    EXPECT_EQ(particle->LifeLeft, 0);
    particle->Behaviour_AI();
    EXPECT_TRUE(particle->IsToDelete);
    EXPECT_EQ(particle->LifeLeft, 0);
}

TEST_F(ParticleTest, NoBehaviourOnlyCountsDownAndDrawsFrameZero)
{
    ParticleTypeClass& none = Particle_Type("PtNothing", PARTICLE_BEHAVIOUR_NONE);
    none.MaxEC = 3;
    auto* const particle = new ParticleClass(&none, Above(0, 0, 50), Above(100, 0, 50), nullptr);
    const Coordinate start = particle->Coord;
    // The life is read back from the particle because the constructor may give more than MaxEC;
    // the test asks only for at least 3. With a life of 3 the loop makes two calls that must leave
    // the particle alone, and the third call ends it.
    const int32_t life = particle->LifeLeft;
    ASSERT_GE(life, 3);
    for (int32_t i = 1; i < life; ++i) {
        particle->Behaviour_AI();
        EXPECT_FALSE(particle->IsToDelete);
    }
    particle->Behaviour_AI();
    EXPECT_TRUE(particle->IsToDelete);
    EXPECT_EQ(particle->Coord, start);
    EXPECT_EQ(particle->Get_Shape_Frame(), 0);
}

// The pacing divisor (ID & 1) + pacing: with a pacing of 0 an even ID
// would divide by 0; it counts as 1 and the state steps every frame.
TEST_F(ParticleTest, AZeroPacingStepsEveryFrameWhateverTheID)
{
    ParticleTypeClass& smoke = Particle_Type("PtSmokeFast", PARTICLE_BEHAVIOUR_SMOKE);
    smoke.StateAIAdvance = 0;
    smoke.StartStateAI = 0;
    smoke.EndStateAI = 100;
    // Two particles are tried because the divisor depends on the lowest bit of the ID: with a
    // pacing of 0 an odd ID gives 1 and an even one gives 0, which is taken as 1. Four calls then
    // lead from state 0 to 4, well short of EndStateAI.
    for (int32_t i = 0; i < 2; ++i) {
        auto* const particle = new ParticleClass(&smoke, Above(0, 0, 50), Above(0, 0, 50), nullptr);
        for (int32_t frame = 0; frame < 4; ++frame) {
            particle->Behaviour_AI();
        }
        EXPECT_EQ(particle->State, 4) << "ID " << particle->ID;
    }
}

TEST_F(ParticleTest, StatePacingFollowsTheTypeValues)
{
    struct Case {
        const char* Name;
        float Velocity;
        // An offset added to the starting point, not a place on the map.
        Coordinate Target;
        // The number of the last state, so the flight is shared among FinalState + 1 states: 3
        // means four states.
        int8_t FinalState;
        // The expected StateAdvance: flight frames divided by the number of states, plus 1, cut to
        // a whole number. East, 600 / 10 = 60 frames over 4 states gives 15 + 1 = 16. A vertical
        // flight has no ground distance and counts as 9999 frames, giving 10000 for one state and
        // 2500 for four.
        int32_t Pacing;
    };
    // Velocity 10 east over 600 leptons: 60 frames; 4 states take 15 each.
    const Case cases[] = {
        {"vertical flight", 10.0f, Coordinate(0, 0, 400), 0, 10000},
        {"vertical, four states", 10.0f, Coordinate(0, 0, 400), 3, int32_t(9999.0f / 4 + 1.0f)},
        {"east, four states", 10.0f, Coordinate(600, 0, 0), 3, 16},
        {"south beats east", 10.0f, Coordinate(600, 300, 0), 0, int32_t(300.0f / 4.0f + 1.0f)},
    };
    for (const Case& c : cases) {
        // The case name is part of the type name, so each case gets a type of its own and no
        // FinalDamageState carries over to the next.
        ParticleTypeClass& type = Particle_Type(std::string("PtNorm") + c.Name, PARTICLE_BEHAVIOUR_FIRE);
        type.Normalized = true;
        type.Velocity = c.Velocity;
        type.FinalDamageState = c.FinalState;
        const Coordinate from = Above(0, 0, 50);
        const Coordinate to(from.X + c.Target.X, from.Y + c.Target.Y, from.Z + c.Target.Z);
        auto* const particle = new ParticleClass(&type, from, to, nullptr);
        if (std::string(c.Name) == "south beats east") {
            // |dir.y| x 10 truncates to 4 leptons a frame: 300 / 4 frames.
            const float sy = float(std::abs(int32_t(particle->Direction.Y * 10.0f)));
            // The direction has unit length: 300 of about 670.8 leptons is 0.447, times the
            // velocity of 10 is 4.47, cut to 4. The expected pacing is then 300 / 4 + 1 = 76,
            // worked out from the particle's own direction instead of the table's value.
            EXPECT_EQ(particle->StateAdvance, int32_t(300.0f / sy + 1.0f)) << c.Name;
        } else {
            EXPECT_EQ(particle->StateAdvance, c.Pacing) << c.Name;
        }
    }
}

TEST_F(ParticleTest, SmokeSlowsOnlyWhileAboveThree)
{
    ParticleTypeClass& smoke = Particle_Type("PtSmokeSlow", PARTICLE_BEHAVIOUR_SMOKE);
    smoke.Velocity = 6.0f;
    smoke.Deacc = 2.0f;
    auto* const particle = new ParticleClass(&smoke, Above(0, 0, 50), Above(0, 0, 50), nullptr);
    // The speed is set by hand so the test does not depend on what the constructor makes of
    // Velocity. 4.5 is above 3 and loses 2; the resulting 2.5 is not, so the second step leaves it
    // alone and the smoke never comes to a stop.
    particle->Speed = 4.5f;
    particle->Behaviour_AI();
    EXPECT_FLOAT_EQ(particle->Speed, 2.5f);
    particle->Behaviour_AI();
    EXPECT_FLOAT_EQ(particle->Speed, 2.5f);
}

TEST_F(ParticleTest, ARailDotFadesToTheLastColourAndHolds)
{
    ParticleTypeClass& rail = Particle_Type("PtRailFade", PARTICLE_BEHAVIOUR_RAILGUN);
    rail.ColorSpeed = 0.6;
    rail.ColorList.Clear();
    rail.ColorList.Add(RGBClass(255, 0, 0));
    rail.ColorList.Add(RGBClass(0, 255, 0));
    rail.ColorList.Add(RGBClass(0, 0, 255));
    auto* const particle = new ParticleClass(&rail, Above(0, 0, 50), Above(0, 0, 50), nullptr);
    // At a ColorSpeed of 0.6, twenty frames are far more than the two fades between three colours
    // need, so the particle has long reached the end of its list.
    for (int32_t i = 0; i < 20; ++i) {
        particle->Behaviour_AI();
    }
    // ColorIndex names the first colour of the pair being blended, so with three colours it may
    // not pass 1, or the second colour would be read beyond the list. Index 1 at progress 1.0 is
    // the green to blue fade completed: pure blue.
    EXPECT_EQ(particle->ColorIndex, 1);
    EXPECT_EQ(particle->ColorProgress, 1.0);
    const RGBClass shown = particle->Pixel_Color();
    EXPECT_EQ(shown.Blue, 255);
    EXPECT_EQ(shown.Green, 0);
}

// Fewer than two colours: the dot shows its own colour.
TEST_F(ParticleTest, APixelParticleWithOneColourShowsItsOwn)
{
    ParticleTypeClass& spark = Particle_Type("PtSparkOne", PARTICLE_BEHAVIOUR_SPARK);
    spark.ColorList.Clear();
    spark.ColorList.Add(RGBClass(10, 20, 30));
    auto* const particle = new ParticleClass(&spark, Above(0, 0, 50), Above(0, 0, 50), nullptr);
    // Index and progress ask for a half blend with entry 1, which a list of one colour does not
    // have, so Pixel_Color must check the count before it blends.
    particle->ColorIndex = 0;
    particle->ColorProgress = 0.5;
    const RGBClass shown = particle->Pixel_Color();
    EXPECT_EQ(shown.Red, 10);
    EXPECT_EQ(shown.Green, 20);
    EXPECT_EQ(shown.Blue, 30);
}

// A spark is one pixel of its blended colour at its point, inside the clip
// only; a slow frame rate draws none.
TEST_F(ParticleTest, ASparkDrawsOnePixelOfItsColour)
{
    ParticleTypeClass& spark = Particle_Type("PtSparkDraw", PARTICLE_BEHAVIOUR_SPARK);
    spark.ColorList.Clear();
    spark.ColorList.Add(RGBClass(200, 100, 0));
    spark.ColorList.Add(RGBClass(0, 100, 200));
    auto* const particle = new ParticleClass(&spark, Above(0, 0, 50), Above(0, 0, 50), nullptr);
    particle->ColorIndex = 0;
    particle->ColorProgress = 0.25;
    BSurface page(64, 64, 2);
    // Draw_It draws to the global DrawingSurface and looks at the global frame rate. Both are kept
    // here and put back at the end, since page is a local and the pointer would otherwise outlive
    // it.
    Surface* const kept = DrawingSurface;
    const int32_t rate = LastFramesPerSecond;
    DrawingSurface = &page;
    LastFramesPerSecond = 60;
    const TRect<int32_t> clip(0, 0, 32, 32);
    // Counts the lit pixels of the whole page and not just the expected one, so a stray pixel
    // outside the clip shows up as well. It relies on a blank page being all zero.
    const auto lit = [&page] {
        int32_t count = 0;
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                count += page.Get_Pixel(Point2D(x, y)) != 0 ? 1 : 0;
            }
        }
        return count;
    };
    particle->Draw_It(Point2D(10, 12), clip);
    EXPECT_EQ(lit(), 1);
    // Colour = the own colour (the list's first) three quarters, the second
    // a quarter: (150, 100, 50).
    int red = 0;
    int green = 0;
    int blue = 0;
    DSurface::Unpack_RGB(page.Get_Pixel(Point2D(10, 12)), red, green, blue);
    // A pixel of two bytes keeps only five or six bits of each colour, so values come back in
    // steps of up to 8; hence the tolerance.
    EXPECT_NEAR(red, 150, 8);
    EXPECT_NEAR(green, 100, 8);
    EXPECT_NEAR(blue, 50, 8);
    page.Fill(0);
    // X 40 is still on the page, which is 64 wide, but outside the clip of 32. It is the clip that
    // must stop the pixel, not the edge of the surface.
    particle->Draw_It(Point2D(40, 12), clip);
    EXPECT_EQ(lit(), 0);
    // The same point was drawn at a rate of 60. The page is still blank after the clipped draw, so
    // a count of 0 here is due to the frame rate alone.
    LastFramesPerSecond = 1;
    particle->Draw_It(Point2D(10, 12), clip);
    EXPECT_EQ(lit(), 0);
    LastFramesPerSecond = rate;
    DrawingSurface = kept;
}

TEST_F(ParticleTest, FlatGroundReflectsStraightUpAndASlopeTurnsSideways)
{
    const TPoint3D<float> flat = Particle_Reflect({0.0f, 0.0f, -8.0f}, 0);
    EXPECT_NEAR(flat.X, 0.0f, 1e-5);
    EXPECT_NEAR(flat.Y, 0.0f, 1e-5);
    EXPECT_NEAR(flat.Z, 8.0f, 1e-5);
    // On a slope the straight fall must gain a sideways part, while the length stays 8: a bounce
    // turns the velocity and neither adds nor loses speed here.
    for (int32_t slope = 1; slope <= 4; ++slope) {
        const TPoint3D<float> v = Particle_Reflect({0.0f, 0.0f, -8.0f}, slope);
        EXPECT_GT(std::fabs(v.X) + std::fabs(v.Y), 0.5f) << "slope " << slope;
        EXPECT_NEAR(std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z), 8.0f, 1e-3) << "slope " << slope;
    }
}

// Wind direction 2 pushes east by 2; "WindEffect" w pushes every 10 / w
// frames, and past 10 every frame (10 / w would be 0).
TEST_F(ParticleTest, GasWindPacing)
{
    struct Case {
        int32_t Wind;
        int32_t Pushes;
    };
    // Twelve frames hold whole periods of 1, 2 and 3, so the counts do not depend on the starting
    // frame. Wind 3 gives 10 / 3 = 3 and 12 / 3 = 4 pushes; wind 4 gives 10 / 4 = 2 and 6 pushes;
    // wind 6 gives 1 and a push each frame. Wind 0 must skip the division and push nothing.
    const Case cases[] = {{3, 4}, {4, 6}, {6, 12}, {10, 12}, {25, 12}, {0, 0}};
    for (const Case& c : cases) {
        ParticleTypeClass& gas = Particle_Type("PtGasWind" + std::to_string(c.Wind), PARTICLE_BEHAVIOUR_GAS);
        gas.WindEffect = c.Wind;
        auto* const particle = new ParticleClass(&gas, Above(0, 0, 5), Above(0, 0, 5), nullptr);
        particle->GasVelocity = {0.0f, 0.0f, 0.0f};
        const int32_t x = particle->Coord.X;
        // No velocity and no drift: only the wind moves it.
        for (GameFrame = 1200; GameFrame < 1212; ++GameFrame) {
            particle->Gas_Coord_AI();
        }
        EXPECT_EQ(particle->Coord.X - x, 2 * c.Pushes) << "WindEffect " << c.Wind;
        delete particle;
    }
}

TEST_F(ParticleTest, ASparkIntoTheGroundEndsThatFrameOnTheGround)
{
    ParticleTypeClass& spark = Particle_Type("PtSparkDown", PARTICLE_BEHAVIOUR_SPARK);
    struct Case {
        float Fall;
        bool OnGround;
    };
    // Both sparks start 20 above the ground. A fall of 40 ends just below the surface and is
    // lifted back onto it; a fall of 300 ends some 280 below and the spark is deleted where it is,
    // without being raised.
    for (const Case c : {Case{-40.0f, true}, Case{-300.0f, false}}) {
        auto* const particle = new ParticleClass(&spark, Above(0, 0, 20), Above(0, 0, 20), nullptr);
        particle->Direction = {0.0f, 0.0f, c.Fall};
        particle->Behaviour_AI();
        EXPECT_TRUE(particle->IsToDelete);
        if (c.OnGround) {
            EXPECT_EQ(particle->Coord.Z, Ground.Z);
        } else {
            EXPECT_LT(particle->Coord.Z, Ground.Z - 100);
        }
    }
}

TEST_F(ParticleTest, ObstructingCellsAreWallsAndRock)
{
    CellClass& cell = World.Cell(24, 28);
    const LandType was = cell.LandType;
    const std::pair<LandType, bool> cases[] = {
        {LAND_CLEAR, false}, {LAND_ROAD, false}, {LAND_WATER, false}, {LAND_WALL, true}, {LAND_ROCK, true}};
    // One real cell takes the land types in turn. The check does not stop the test on failure, so
    // the line that puts the old land back always runs.
    for (const auto& [land, obstructs] : cases) {
        cell.LandType = land;
        EXPECT_EQ(cell.Is_Obstructing(-1, -1), obstructs) << int(land);
    }
    cell.LandType = was;
}

TEST_F(ParticleTest, FinishedParticlesSplitIntoTheirSuccessors)
{
    ParticleTypeClass& next = Particle_Type("PtAfter", PARTICLE_BEHAVIOUR_NONE);
    ParticleTypeClass& smoke = Particle_Type("PtSmokeSplit", PARTICLE_BEHAVIOUR_SMOKE);
    smoke.NextParticle = ParticleTypeClass::Find_Or_Make_Index("PtAfter");
    smoke.Radius = 40;
    ParticleTypeClass& gas = Particle_Type("PtGasSplit", PARTICLE_BEHAVIOUR_GAS);
    gas.NextParticle = smoke.NextParticle;
    gas.NextParticleOffset = Coordinate(7, -3, 2);

    // The system type holds no particle, so the system has nothing of its own to spawn and the
    // vector's count afterwards shows the successors alone.
    ParticleSystemTypeClass& smoke_system = System_Type("PsSmokeSplit", PARTICLE_SYSTEM_BEHAVIOUR_SMOKE, nullptr);
    smoke_system.SpawnCutoff = 1000.0f;
    auto* const smokes = new ParticleSystemClass(&smoke_system, Above(0, 0, 50), nullptr, nullptr, Coordinate());
    ParticleClass* const puff = smokes->Spawn_Particle_Of_Type(&smoke, Above(0, 0, 100));
    // Setting the flag by hand stands for a finished life. Smoke_AI takes the puff out of
    // ParticleVector and puts two successors in its place, but the puff object must outlive the
    // call, since its Coord is read below.
    puff->IsToDelete = true;
    smokes->Smoke_AI();
    ASSERT_EQ(smokes->ParticleVector.Count(), 2);
    const Coordinate a = smokes->ParticleVector[0]->Coord;
    const Coordinate b = smokes->ParticleVector[1]->Coord;
    // The two successors take opposite offsets, so their coordinates add up to twice the old place
    // whatever was drawn.
    EXPECT_EQ(a.X + b.X, 2 * puff->Coord.X);
    EXPECT_EQ(a.Y + b.Y, 2 * puff->Coord.Y);
    // Radius 40: each offset lies 5 to 9 away from the old place.
    EXPECT_GE(std::abs(a.X - puff->Coord.X), 5);
    // 40 / 8 = 5 is the smallest offset, and a draw of 0 to 4 comes on top, which makes 9 the
    // largest. The sign is left open by comparing absolute values.
    EXPECT_LE(std::abs(a.X - puff->Coord.X), 9);
    EXPECT_EQ(smokes->ParticleVector[0]->Type, &next);

    ParticleSystemTypeClass& gas_system = System_Type("PsGasSplit", PARTICLE_SYSTEM_BEHAVIOUR_GAS, nullptr);
    auto* const gases = new ParticleSystemClass(&gas_system, Above(0, 0, 50), nullptr, nullptr, Coordinate());
    ParticleClass* const wisp = gases->Spawn_Particle_Of_Type(&gas, Above(0, 0, 100));
    // A drift that the constructor did not choose, so the check below can only pass if the
    // successor took it over from the finished gas. Unlike smoke, gas leaves one successor, moved
    // by NextParticleOffset.
    wisp->Drift = {3, -2, 0};
    wisp->IsToDelete = true;
    gases->Gas_AI();
    ASSERT_EQ(gases->ParticleVector.Count(), 1);
    const ParticleClass& after = *gases->ParticleVector[0];
    EXPECT_EQ(after.Coord, Coordinate(wisp->Coord.X + 7, wisp->Coord.Y - 3, wisp->Coord.Z + 2));
    EXPECT_EQ(after.Drift.X, 3);
    EXPECT_EQ(after.Drift.Y, -2);
}

// A smoke successor whose "Radius" is below 8 takes offsets of 0 (the
// modulus counts as 1) instead of dividing by zero.
TEST_F(ParticleTest, ASmallRadiusSplitsInPlace)
{
    Particle_Type("PtAfterSmall", PARTICLE_BEHAVIOUR_NONE);
    ParticleTypeClass& smoke = Particle_Type("PtSmokeSmall", PARTICLE_BEHAVIOUR_SMOKE);
    smoke.NextParticle = ParticleTypeClass::Find_Or_Make_Index("PtAfterSmall");
    smoke.Radius = 5;
    ParticleSystemTypeClass& type = System_Type("PsSmokeSmall", PARTICLE_SYSTEM_BEHAVIOUR_SMOKE, nullptr);
    type.SpawnCutoff = 1000.0f;
    auto* const system = new ParticleSystemClass(&type, Above(0, 0, 50), nullptr, nullptr, Coordinate());
    ParticleClass* const puff = system->Spawn_Particle_Of_Type(&smoke, Above(0, 0, 100));
    puff->IsToDelete = true;
    system->Smoke_AI();
    ASSERT_EQ(system->ParticleVector.Count(), 2);
    // 5 / 8 is 0, so there is no smallest offset and the draw can only give 0. As the two offsets
    // mirror each other, X of one successor and Y of the other cover both axes.
    EXPECT_EQ(system->ParticleVector[0]->Coord.X, puff->Coord.X);
    EXPECT_EQ(system->ParticleVector[1]->Coord.Y, puff->Coord.Y);
}

TEST_F(ParticleTest, TheWorldsShapedParticlesHaveEveryFrameTheyDraw)
{
    // A smoke or gas particle draws its state; a fire one its state in one
    // of four direction runs.
    struct Case {
        const char* Id;
        int32_t Behaviour;
    };
    const Case cases[] = {
        {"SmokePuff", PARTICLE_BEHAVIOUR_SMOKE}, {"SparkEmber", PARTICLE_BEHAVIOUR_SMOKE},
        {"GasPuff", PARTICLE_BEHAVIOUR_GAS},     {"GasCloudM1", PARTICLE_BEHAVIOUR_GAS},
        {"FirePuff", PARTICLE_BEHAVIOUR_FIRE},
    };
    for (const Case& c : cases) {
        ParticleTypeClass& type = *ParticleTypeClass::Find_Or_Make(c.Id);
        // Find_Or_Make would quietly make a new type for a name the world does not have. Checking
        // the behaviour first keeps the frame check from running on such an empty type.
        ASSERT_EQ(type.BehavesLike, c.Behaviour) << c.Id;
        const ShapeFile* const image = type.Get_Image();
        ASSERT_NE(image, nullptr) << c.Id;
        // The highest frame number asked for, which the frame count must exceed because frames
        // start at 0. With an EndStateAI of 10, smoke needs at least 11 frames and a fire, with
        // its four runs, at least 41.
        const int32_t last = c.Behaviour == PARTICLE_BEHAVIOUR_FIRE ? 4 * type.EndStateAI : type.EndStateAI;
        EXPECT_GT(image->Get_Frame_Count(), last) << c.Id;
    }
}

TEST_F(ParticleTest, SmokeSpawnsOnTheIntervalsFramesUntilItsOwnerLeaves)
{
    // The long life keeps puffs from ending during the 70 frames, where a loss could hide a spawn
    // in the before and after counts.
    Particle_Type("PtPuff", PARTICLE_BEHAVIOUR_SMOKE).MaxEC = 1000;
    ParticleSystemTypeClass& type = System_Type("PsPuffs", PARTICLE_SYSTEM_BEHAVIOUR_SMOKE, "PtPuff");
    type.SpawnFrames = 7;
    type.Slowdown = 0.0f;
    type.SpawnCutoff = 1000.0f;
    type.SpawnRadius = 0;
    // A stand-in owner: another system, which is an object and no building.
    auto* const owner = new ParticleSystemClass(&type, Above(0, 0, 0), nullptr, nullptr, Coordinate());
    auto* const system = new ParticleSystemClass(&type, Above(0, 0, 50), nullptr, owner, Coordinate());
    // The interval is cut to a whole number, so 7.9 acts as 7 and not 8. With a Slowdown of 0 it
    // stays there, and the frames 700 to 769 hold ten multiples of 7, from 700 to 763.
    system->SpawnInterval = 7.9f;
    int32_t spawned = 0;
    for (GameFrame = 700; GameFrame < 770; ++GameFrame) {
        const int32_t before = system->ParticleVector.Count();
        system->Smoke_AI();
        if (system->ParticleVector.Count() > before) {
            ++spawned;
            EXPECT_EQ(GameFrame % 7, 0) << GameFrame;
        }
    }
    EXPECT_EQ(spawned, 10);
    // Detach tells the system that its owner is going: it must drop the pointer and mark itself
    // done. Frame 777 is again a multiple of 7, so a system still spawning would add a puff there.
    system->Detach(owner, true);
    EXPECT_TRUE(system->IsDone);
    EXPECT_EQ(system->Owner, nullptr);
    const int32_t count = system->ParticleVector.Count();
    GameFrame = 777;
    system->Smoke_AI();
    EXPECT_LE(system->ParticleVector.Count(), count);
}

TEST_F(ParticleTest, AShuffledSpawnLandsWithinTheWindow)
{
    Particle_Type("PtShuffle", PARTICLE_BEHAVIOUR_NONE);
    ParticleSystemTypeClass& type = System_Type("PsShuffle", PARTICLE_SYSTEM_BEHAVIOUR_NONE, "PtShuffle");
    auto* const system = new ParticleSystemClass(&type, Above(0, 0, 50), nullptr, nullptr, Coordinate());
    system->Spawn_Particle(Above(0, 0, 50), Above(0, 0, 50));
    bool moved_older = false;
    for (int32_t i = 0; i < 12; ++i) {
        // A copy of the vector, not a reference, because the insertion below shifts the entries it
        // is compared with.
        const DynamicVectorClass<ParticleClass*> before = system->ParticleVector;
        ParticleClass* const added = system->Spawn_Particle_Shuffled(Above(0, 0, 50), Above(0, 0, 50), 3);
        const int32_t n = system->ParticleVector.Count();
        ASSERT_EQ(n, before.Count() + 1);
        const int32_t at = system->ParticleVector.ID(added);
        EXPECT_GE(at, std::max(n - 3, 0));
        // Entries before the window keep their places; those after the new
        // one move up by one.
        for (int32_t k = 0; k < before.Count(); ++k) {
            // With 5 entries before and the new one placed at 3, entries 0 to 2 stay, and the old
            // 3 and 4 are found at 4 and 5.
            EXPECT_EQ(system->ParticleVector[k < at ? k : k + 1], before[k]);
        }
        // A plain append would pass all the checks in the loop; this notes that at least one of
        // the twelve spawns landed in front of an older particle.
        moved_older = moved_older || at < n - 1;
    }
    EXPECT_TRUE(moved_older);
    // No window: nothing is made.
    const int32_t particles = ParticleList.Count();
    EXPECT_EQ(system->Spawn_Particle_Shuffled(Above(0, 0, 50), Above(0, 0, 50), 0), nullptr);
    EXPECT_EQ(ParticleList.Count(), particles);
}

TEST_F(ParticleTest, SparkBurstsFollowTheCap)
{
    ParticleTypeClass& bit = Particle_Type("PtSparkBit", PARTICLE_BEHAVIOUR_SPARK);
    bit.XVelocity = 8;
    bit.YVelocity = 8;
    bit.ZVelocityRange = 0;  // counts as 1: every z draw gives MinZVelocity
    bit.MinZVelocity = 4;
    struct Case {
        int32_t Cap;
        int32_t Fewest;
        int32_t Most;
    };
    // The burst is half the cap, rounded down, plus a draw below that half. A cap of 10 gives 5
    // plus 0 to 4, a cap of 3 gives 1 plus 0, and caps of 1 and 0 have a half of 0 and make
    // nothing, without dividing by it.
    for (const Case c : {Case{10, 5, 9}, Case{3, 1, 1}, Case{1, 0, 0}, Case{0, 0, 0}}) {
        ParticleSystemTypeClass& type =
            System_Type("PsSparks" + std::to_string(c.Cap), PARTICLE_SYSTEM_BEHAVIOUR_SPARK, "PtSparkBit");
        type.ParticleCap = c.Cap;
        type.SparkSpawnFrames = 1;
        type.SpawnSparkPercentage = 0.0;
        // The burst size is drawn at random, so each cap is run several times. With one spawn
        // frame the system must be done after a single Spark_AI, even when it made no particle.
        for (int32_t run = 0; run < 8; ++run) {
            auto* const system = new ParticleSystemClass(&type, Above(0, 0, 300), nullptr, nullptr, Coordinate());
            system->Spark_AI();
            EXPECT_GE(system->ParticleVector.Count(), c.Fewest) << "cap " << c.Cap;
            EXPECT_LE(system->ParticleVector.Count(), c.Most) << "cap " << c.Cap;
            EXPECT_TRUE(system->IsDone);
            EXPECT_GE(system->LightLevel, 17);
            EXPECT_LE(system->LightLevel, 41);
            delete system;
        }
    }
}

TEST_F(ParticleTest, TheSparkLightStaysWithinItsRange)
{
    Particle_Type("PtSparkLight", PARTICLE_BEHAVIOUR_SPARK);
    ParticleSystemTypeClass& type = System_Type("PsSparkLight", PARTICLE_SYSTEM_BEHAVIOUR_SPARK, "PtSparkLight");
    type.ParticleCap = 0;
    // The spawn time is longer than the 2000 steps below, so the system does not finish within the
    // loop, and the cap of 0 keeps it from filling the world with sparks.
    type.SparkSpawnFrames = 3000;
    auto* const system = new ParticleSystemClass(&type, Above(0, 0, 300), nullptr, nullptr, Coordinate());
    // Both start outside the range, so the first step replaces them. The exact ends are expected,
    // not just bounds: 2000 steps are ample to meet both ends of the 25 levels from 17 to 41.
    int32_t lowest = 99;
    int32_t highest = 0;
    for (int32_t i = 0; i < 2000; ++i) {
        system->Spark_AI();
        lowest = std::min(lowest, system->LightLevel);
        highest = std::max(highest, system->LightLevel);
    }
    EXPECT_EQ(lowest, 17);
    EXPECT_EQ(highest, 41);
}

TEST_F(ParticleTest, ARailMakesItsDotsAlongTheLine)
{
    Particle_Type("PtRailDot", PARTICLE_BEHAVIOUR_RAILGUN);
    ParticleSystemTypeClass& type = System_Type("PsRail", PARTICLE_SYSTEM_BEHAVIOUR_RAILGUN, "PtRailDot");
    type.ParticlesPerCoord = 0.1;
    type.SpiralRadius = 10.0;
    struct Case {
        const char* Name;
        Coordinate Offset;
        int32_t Dots;
    };
    // The number of dots is the line's length times ParticlesPerCoord: 250 x 0.1 = 25, and the
    // north-west line is also 250 long, from 150 and 200. Straight up has no ground direction to
    // turn the spiral around, and the last case has no length at all; neither may divide by zero.
    const Case cases[] = {
        {"east 250", Coordinate(250, 0, 0), 25},
        {"north-west", Coordinate(-150, -200, 0), 25},
        {"straight up", Coordinate(0, 0, 250), 25},
        {"on the system", Coordinate(0, 0, 0), 0},
    };
    for (const Case& c : cases) {
        const Coordinate from = Above(0, 0, 400);
        const Coordinate to(from.X + c.Offset.X, from.Y + c.Offset.Y, from.Z + c.Offset.Z);
        auto* const system = new ParticleSystemClass(&type, from, nullptr, nullptr, to);
        system->Railgun_AI();
        EXPECT_TRUE(system->IsDone) << c.Name;
        ASSERT_EQ(system->ParticleVector.Count(), c.Dots) << c.Name;
        for (int32_t i = 0; i < system->ParticleVector.Count(); ++i) {
            const ParticleClass& dot = *system->ParticleVector[i];
            EXPECT_FALSE(std::isnan(dot.Direction.X) || std::isnan(dot.Direction.Y) || std::isnan(dot.Direction.Z))
                << c.Name;
            // The spiral's radius is 10, so a dot may lie beside the line; 20 leptons leave room
            // for that and for rounding.
            EXPECT_LE(std::abs(dot.Coord.X - from.X), std::abs(c.Offset.X) + 20) << c.Name;
        }
        delete system;
    }
}

TEST_F(ParticleTest, TheChecksumCountsTheParticles)
{
    Particle_Type("PtCrc", PARTICLE_BEHAVIOUR_NONE);
    ParticleSystemTypeClass& type = System_Type("PsCrc", PARTICLE_SYSTEM_BEHAVIOUR_NONE, "PtCrc");
    auto* const system = new ParticleSystemClass(&type, Above(0, 0, 50), nullptr, nullptr, Coordinate());
    const auto crc_of = [system] {
        CRCAccumulator crc;
        system->Compute_CRC(crc);
        return crc.Value();
    };
    const int32_t empty = crc_of();
    system->Spawn_Particle(Above(0, 0, 50), Above(0, 0, 50));
    const int32_t one = crc_of();
    EXPECT_NE(empty, one);
    // The change of a mere half shows that the checksum takes in the interval's fraction and not
    // only its whole part.
    system->SpawnInterval += 0.5f;
    EXPECT_NE(crc_of(), one);
}

// A system's record ends with its particle count and one save key per
// particle; the keys come back as particle fix-ups, and a count past the
// bytes left or a cut record refuses the load, taking back its fix-ups.
TEST_F(ParticleTest, ASystemRecordEndsWithItsParticlesKeys)
{
    Particle_Type("PtSaved", PARTICLE_BEHAVIOUR_NONE);
    ParticleSystemTypeClass& type = System_Type("PsSaved", PARTICLE_SYSTEM_BEHAVIOUR_NONE, "PtSaved");
    auto* const system = new ParticleSystemClass(&type, Above(0, 0, 50), nullptr, nullptr, Coordinate());
    system->Spawn_Particle(Above(0, 0, 50), Above(0, 0, 50));
    system->Spawn_Particle(Above(5, 0, 50), Above(5, 0, 50));
    // Starts the save keys afresh. The test asks Save_Key for the same particles after the save
    // and expects the keys that the record holds.
    SwizzleManager.Start_Save();
    StreamRef out;
    ASSERT_EQ(system->Save(out, 0), S_OK);
    const std::vector<uint8_t> bytes = out->Bytes();
    // Guards the subtraction below, which would wrap around for a shorter record.
    ASSERT_GT(bytes.size(), 12u);
    const auto word = [&bytes](size_t at) {
        // Puts the word together from its lowest byte first. The top byte is made unsigned before
        // the shift, since a value of 128 or more moved up by 24 would overflow an int.
        return int32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24);
    };
    // The last 12 bytes are the count of 2 and two keys of 4 bytes each.
    const size_t tail = bytes.size() - 12;
    EXPECT_EQ(word(tail), 2);
    EXPECT_EQ(word(tail + 4), SwizzleManager.Save_Key(system->ParticleVector[0]));
    EXPECT_EQ(word(tail + 8), SwizzleManager.Save_Key(system->ParticleVector[1]));
    EXPECT_NE(word(tail + 4), word(tail + 8));

    SwizzleManager.Requests.Clear();
    {
        auto* const loaded = new ParticleSystemClass();
        StreamRef in(bytes);
        ASSERT_EQ(loaded->Load(in), S_OK);
        int32_t particles = 0;
        for (int32_t i = 0; i < SwizzleManager.Requests.Count(); ++i) {
            const SwizzlePointerClass& request = SwizzleManager.Requests[i];
            for (int32_t k = 0; k < loaded->ParticleVector.Count(); ++k) {
                // A fix-up remembers the address of a slot inside ParticleVector, so the vector
                // must have its final size before the keys are registered; growing later would
                // move the slots away from under the requests.
                if (request.Pointer == static_cast<void*>(&loaded->ParticleVector[k])) {
                    EXPECT_EQ(request.Key, word(tail + 4 + 4 * size_t(k)));
                    EXPECT_NE(request.Cast, nullptr);
                    ++particles;
                }
            }
        }
        EXPECT_EQ(particles, 2);
        // The requests point into the loaded system and must go before it is deleted. Its vector
        // is emptied too, because its slots were never resolved to real particles.
        SwizzleManager.Requests.Clear();
        loaded->ParticleVector.Clear();
        delete loaded;
    }
    struct Damage {
        const char* Name;
        std::vector<uint8_t> Bytes;
    };
    std::vector<uint8_t> huge = bytes;
    // Sets the count's top byte, which turns 2 into 0x10000002. That is still positive, so only a
    // comparison with the 8 bytes left can refuse it before a huge vector is made.
    huge[tail + 3] = 0x10;
    std::vector<uint8_t> null_particle = bytes;
    // Clears only the second key. The first is sound and may already be registered when the load
    // fails, which is what the check for zero requests is there to catch; the cut key tests the
    // same.
    std::fill(null_particle.begin() + std::ptrdiff_t(tail + 8), null_particle.end(), uint8_t(0));
    const Damage damaged[] = {
        {"a null particle", null_particle},
        {"a count past the bytes left", huge},
        {"a cut key", std::vector<uint8_t>(bytes.begin(), bytes.end() - 2)},
        {"no count", std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(tail))},
    };
    for (const Damage& d : damaged) {
        auto* const loaded = new ParticleSystemClass();
        StreamRef in(d.Bytes);
        EXPECT_TRUE(FAILED(loaded->Load(in))) << d.Name;
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << d.Name;
        EXPECT_EQ(loaded->ParticleVector.Count(), 0) << d.Name;
        delete loaded;
    }
}

TEST_F(ParticleTest, TheGasCloudTakesGasImpactsAndKeepsThroughASave)
{
    Particle_Type("PtCloud", PARTICLE_BEHAVIOUR_GAS).MaxEC = 2000;
    System_Type("GasCloudSys", PARTICLE_SYSTEM_BEHAVIOUR_GAS, "PtCloud");
    ParticleSystemTypeClass& impact = System_Type("PsGasImpact", PARTICLE_SYSTEM_BEHAVIOUR_GAS, "PtCloud");
    // The world may already have its cloud. The call further down shows that a second
    // Make_Gas_Cloud keeps the existing system and does not replace it.
    if (GasCloudSystem == nullptr) {
        Make_Gas_Cloud();
    }
    ASSERT_NE(GasCloudSystem, nullptr);
    ParticleSystemClass* const cloud = GasCloudSystem;
    Make_Gas_Cloud();
    EXPECT_EQ(GasCloudSystem, cloud);
    const int32_t systems = ParticleSystemList.Count();
    for (int32_t i = 0; i < 5; ++i) {
        // With a cloud present, a gas impact adds its particle to the cloud's vector instead of
        // making a system for itself, so the number of systems must not change.
        Warhead_Particle(impact, Above(i * 30, 0, 60));
    }
    EXPECT_EQ(ParticleSystemList.Count(), systems);
    EXPECT_EQ(cloud->ParticleVector.Count(), 5);
    // Lets the cloud live for a while so the save holds particles in mid-life. Their life of 2000
    // is far longer than 20 steps, so all five are still there.
    World.Logic_Step(20);
    const uint32_t before = World.State_Digest(false);
    ASSERT_TRUE(World.Save_Load());
    EXPECT_EQ(World.State_Digest(false), before);
    // The global is read again because loading builds the objects anew; the local cloud pointer is
    // not used past this point.
    ASSERT_NE(GasCloudSystem, nullptr);
    EXPECT_EQ(GasCloudSystem->ParticleVector.Count(), 5);
    for (int32_t i = 0; i < GasCloudSystem->ParticleVector.Count(); ++i) {
        EXPECT_EQ(GasCloudSystem->ParticleVector[i]->Type, ParticleTypeClass::Find_Or_Make("PtCloud"));
    }
    // This empties the cloud but keeps the system itself, so the global can still be followed on
    // the next line.
    Delete_Gas_Cloud();
    EXPECT_EQ(GasCloudSystem->ParticleVector.Count(), 0);
}

// The switch that draws particles under the fog counts only in a debug
// build, and there only outside a multiplayer game.
TEST_F(ParticleTest, TheFogSwitchCountsOnlyInADebugSingleGame)
{
    const bool was = ParticlesIgnoreFog;
    const GameType type = Session.Type;
    ParticlesIgnoreFog = true;
#ifdef NDEBUG
    EXPECT_FALSE(Particles_Ignore_Fog());
#else
    Session.Type = GAME_NORMAL;
    EXPECT_TRUE(Particles_Ignore_Fog());
    Session.Type = GAME_IPX;
    EXPECT_FALSE(Particles_Ignore_Fog());
#endif
    ParticlesIgnoreFog = was;
    Session.Type = type;
}

TEST_F(ParticleTest, WithoutAGasCloudAGasImpactMakesNothing)
{
    // The loop ends only because the destructor clears the global when the cloud it names is
    // deleted.
    while (GasCloudSystem != nullptr) {
        delete GasCloudSystem;
    }
    Particle_Type("PtLoose", PARTICLE_BEHAVIOUR_GAS);
    ParticleSystemTypeClass& impact = System_Type("PsGasLoose", PARTICLE_SYSTEM_BEHAVIOUR_GAS, "PtLoose");
    const int32_t particles = ParticleList.Count();
    const int32_t systems = ParticleSystemList.Count();
    // With no cloud to take it, the gas is dropped: neither a loose particle nor a system of its
    // own may appear in the lists.
    Warhead_Particle(impact, Above(0, 0, 60));
    EXPECT_EQ(ParticleList.Count(), particles);
    EXPECT_EQ(ParticleSystemList.Count(), systems);
}

}  // namespace
