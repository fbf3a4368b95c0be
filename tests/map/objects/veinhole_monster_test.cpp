/*
 * Puts veinholes and veins into a small world built from text and checks how they are placed,
 * animated, grown, shrunk, drawn and saved. The fixture writes vein overlays straight into cells;
 * Init_Veins then finds the veins a veinhole reaches and fills its heap, so it runs before growth,
 * ownership or the saved layout is checked. The veinhole list, the rules, the frame counter and
 * the swizzle lists are global, so the fixture sets them up and clears or restores them. The save
 * tests also alter or cut good bytes and load them again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "graphics/blit/light_convert.h"
#include "map/cell_draw.h"
#include "map/cell_flags.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/objects/overlay.h"
#include "map/objects/veinhole_monster.h"
#include "map/theater/theater_type.h"
#include "map/theater/tile_sets.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"
#include "rules/rules.h"
#include "rules/terrain_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

constexpr int32_t VEINS = VeinholeMonsterClass::VEIN_OVERLAY;
constexpr int32_t FLAT = 20;

class VeinholeTest : public ::testing::Test {
protected:
    VeinholeTest()
        : World(TestWorld::From_Text("world vholes\npicture\n" + Rows()))
    {
        Origin = World.At(8, 0);
        // A fixed seed makes the random choices the same on every run.
        Scen->RandomNumber = R250RandomClass(3);
        Scen->VeinGrowthEnabled = true;
        GameFrame = 1000;
        SavedMax = Rules->MaxVeinholeGrowth;
        SavedType = Rules->VeinholeTypeClass;
        // Get_Type has to give a type before the state test may hurt the monster; the first
        // terrain type in the heap serves.
        if (TerrainTypeHeap.Count() > 0) {
            Rules->VeinholeTypeClass = TerrainTypeHeap[0];
        }
        // A raised plateau of FLAT x FLAT cells from the origin.
        for (int32_t y = -2; y < FLAT; ++y) {
            // Both loops start at -2, so x and y run from -2 to 19 and two rows and columns before
            // the origin are raised as well. Placement outside set-up needs this: a cell at level
            // 0, or beside another level, is refused.
            for (int32_t x = -2; x < FLAT; ++x) {
                At(x, y).Level = 1;
            }
        }
        // The save tests compare the lengths of these lists, so nothing may be left in them from
        // building the world.
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
    }
    ~VeinholeTest() override
    {
        // The veinholes go first, then the vein marks they share. World is a member, so it is
        // destroyed after this body and the map is still there for the clean-up.
        VeinholeMonsterClass::Clear_All();
        VeinholeMonsterClass::Free_Vein_Marks();
        Rules->MaxVeinholeGrowth = SavedMax;
        Rules->VeinholeTypeClass = SavedType;
        Delete_Dead_Objects();
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        GameFrame = 0;
    }

    static std::string Rows()
    {
        std::string rows;
        for (int i = 0; i < 20; ++i) {
            rows += std::string(20, '.') + "\n";
        }
        return rows;
    }

    Cell C(int32_t x, int32_t y) const { return Cell(Origin.X + x, Origin.Y + y); }
    CellClass& At(int32_t x, int32_t y) const { return *TheMap[C(x, y)]; }

    // A veinhole made while the scenario is set up: no tests, no crater.
    VeinholeMonsterClass* Made(int32_t x, int32_t y)
    {
        // Set-up mode lasts until the scope object dies on return, so the caller is back in play
        // mode. The new object is listed in VeinholeMonsters, and Clear_All in the destructor
        // removes it; the tests do not delete it.
        ScenarioInitScope scope;
        return new VeinholeMonsterClass(C(x, y));
    }

    void Vein(int32_t x, int32_t y, uint8_t data)
    {
        // This changes the cell alone. No veinhole knows of the vein until Init_Veins or growth
        // takes it up.
        At(x, y).OverlayTypeIndex = VEINS;
        At(x, y).OverlayData = data;
    }

    int32_t Veins_On_Map() const
    {
        int32_t count = 0;
        // The map has one shared iterator, so it is rewound first; otherwise the count could start
        // in the middle of an earlier walk.
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            count += cell->OverlayTypeIndex == VEINS ? 1 : 0;
        }
        return count;
    }

    // Runs the monster until Stage leaves `stage` or `frames` pass; each
    // drawn frame is appended on a stage change.
    static std::vector<int32_t> Play(VeinholeMonsterClass& monster, int32_t frames)
    {
        std::vector<int32_t> drawn;
        int32_t stage = monster.Stage;
        for (int32_t i = 0; i < frames; ++i) {
            ++GameFrame;
            monster.AI();
            if (monster.Stage != stage) {
                stage = monster.Stage;
                // Stage -1 is rest and is not recorded, so a sequence running 2, 1, 0, -1 gives
                // three frames.
                if (stage >= 0) drawn.push_back(monster.Frame);
            }
        }
        return drawn;
    }

    TestWorld World;
    Cell Origin;
    int32_t SavedMax = 0;
    TerrainTypeClass* SavedType = nullptr;
};

TEST_F(VeinholeTest, PlacementTable)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    ASSERT_EQ(ScenarioInit, 0);
    EXPECT_TRUE(VeinholeMonsterClass::Can_Place(C(5, 5)));
    // Made in play mode, so this one also digs its crater over (4, 4) to (6, 6), which matters for
    // the spacing rows below.
    VeinholeMonsterClass* const first = new VeinholeMonsterClass(C(5, 5));
    ASSERT_EQ(VeinholeMonsters.Count(), 1);
    EXPECT_EQ(VeinholeMonsterClass::Fetch_At(C(5, 5)), first);
    EXPECT_EQ(VeinholeMonsterClass::Fetch_At(C(5, 6)), nullptr);

    struct Case {
        const char* What;
        int32_t X, Y;
        bool Placed;
    };
    // Two cells are too near on a straight line and on the diagonal, three are enough. At (8, 5)
    // the new square covers x 7 to 9 and the old crater ends at x 6, so the two do not overlap.
    const Case spacing[] = {
        {"two cells east", 7, 5, false}, {"three cells east", 8, 5, true},
        {"two cells diagonal", 3, 3, false}, {"three cells north", 5, 2, true},
    };
    for (const Case& c : spacing) {
        EXPECT_EQ(VeinholeMonsterClass::Can_Place(C(c.X, c.Y)), c.Placed) << c.What;
    }

    struct Change {
        const char* What;
        int32_t X, Y;  // from the tested cell (12, 12)
        int8_t Level;
        uint8_t Slope;
        LandType Land;
    };
    // Each row spoils one cell of the 3 x 3 square round (12, 12): the first the centre itself,
    // the others a neighbour.
    const Change changes[] = {
        {"level 0", 0, 0, 0, 0, LAND_CLEAR},
        {"a sloped neighbour", 1, 1, 1, 3, LAND_CLEAR},
        {"a neighbour of another level", -1, 0, 2, 0, LAND_CLEAR},
        {"rough ground", 0, 1, 1, 0, LAND_ROUGH},
    };
    for (const Change& c : changes) {
        CellClass& cell = At(12 + c.X, 12 + c.Y);
        cell.Level = c.Level;
        cell.SlopeType = c.Slope;
        cell.LandType = c.Land;
        EXPECT_FALSE(VeinholeMonsterClass::Can_Place(C(12, 12))) << c.What;
        {
            // The same spoiled ground is accepted during set-up, which shows that the ground tests
            // are skipped there.
            ScenarioInitScope scope;
            EXPECT_TRUE(VeinholeMonsterClass::Can_Place(C(12, 12))) << c.What;
        }
        // The cell is put back before the next row, and the check after it shows that the change
        // alone caused the refusal.
        cell.Level = 1;
        cell.SlopeType = 0;
        cell.LandType = LAND_CLEAR;
        EXPECT_TRUE(VeinholeMonsterClass::Can_Place(C(12, 12))) << c.What;
    }

    // A refused cell makes no object through the overlay's rows.
    At(13, 12).Level = 2;
    OverlayMarks.Make_Veinhole_Monster(At(12, 12));
    EXPECT_EQ(VeinholeMonsters.Count(), 1);
}

TEST_F(VeinholeTest, CraterOutsideSetUpOnly)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    new VeinholeMonsterClass(C(5, 5));
    // Indexed as [dy + 1][dx + 1]. The four corners are 10 to 12 and 9, the four sides 1 to 4, and
    // the middle stays flat at 0.
    const uint8_t slopes[3][3] = {{11, 4, 12}, {3, 0, 1}, {10, 2, 9}};
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const CellClass& cell = At(5 + dx, 5 + dy);
            const uint8_t slope = slopes[dy + 1][dx + 1];
            EXPECT_EQ(cell.SlopeType, slope) << dx << "," << dy;
            EXPECT_EQ(cell.Level, 0);
            // Ramp tiles follow RampBase in slope order, starting with slope 1: the north side has
            // slope 4 and so tile RampBase + 3. The flat middle takes tile 0.
            EXPECT_EQ(cell.IsoTileTypeIndex, slope == 0 ? 0 : RampBase + slope - 1);
        }
    }
    // Two cells from the centre the plateau is untouched, so the crater is no wider than 3 x 3.
    EXPECT_EQ(At(7, 5).Level, 1);

    Made(12, 12);
    EXPECT_EQ(At(11, 11).SlopeType, 0);
    EXPECT_EQ(At(12, 12).Level, 1);
    EXPECT_EQ(VeinholeMonsters.Count(), 2);
}

TEST_F(VeinholeTest, StateSequences)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    VeinholeMonsterClass& monster = *Made(5, 5);
    // The test runs 32 + 400 + 60 = 492 frames, so this timer cannot run out and mix growth into
    // the sequences.
    monster.GrowthTimer.Start(1000000);
    // The idle sequence from its replay start back to rest.
    monster.Stage = 7;
    // Counting down from 7 gives stages 6 to 0, seven recorded frames, and then -1, which Play
    // leaves out. All eight changes must fit into the 32 frames.
    monster.StageStep = -1;
    EXPECT_EQ(Play(monster, 32), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(monster.Stage, -1);
    EXPECT_EQ(monster.StageStep, 0);

    // Hurt: the mouth opens (frame 10) and the gas flag rises once per
    // opening while the hurt timer runs.
    int32_t damage = 1;
    ASSERT_NE(monster.Get_Type(), nullptr);
    monster.Take_Damage(damage, 0, nullptr, nullptr, true, false);
    // The hit shows up as the next state; the loop below then waits for State itself to become
    // HURT.
    EXPECT_EQ(monster.NextState, VeinholeMonsterClass::HURT);
    int32_t openings = 0;
    int32_t releases = 0;
    bool open = false;
    bool released = false;
    // The 400 frames must outlast the hurt timer, since the monster has to be idle again at the
    // end.
    for (int32_t i = 0; i < 400; ++i) {
        ++GameFrame;
        monster.AI();
        const bool now_open = monster.State == VeinholeMonsterClass::HURT && monster.Frame == 10 &&
                              monster.Stage >= 4 && monster.Stage <= 8;
        // Counts the change from shut to open, not the frames spent open. IsGasReleased is counted
        // the same way, so a flag that stays up for several frames is one release, and the two
        // totals can be compared.
        openings += now_open && !open ? 1 : 0;
        releases += monster.IsGasReleased && !released ? 1 : 0;
        open = now_open;
        released = monster.IsGasReleased;
    }
    EXPECT_GE(openings, 1);
    EXPECT_EQ(releases, openings);
    EXPECT_EQ(monster.State, VeinholeMonsterClass::IDLE);

    // The alert sequence closes the mouth once nothing stands near.
    monster.State = VeinholeMonsterClass::ALERT;
    // With both states set to ALERT no change is pending, so the return to IDLE has to come from
    // the monster's own AI.
    monster.NextState = VeinholeMonsterClass::ALERT;
    monster.Stage = -1;  // the mouth open
    monster.StageStep = 0;
    Play(monster, 60);
    EXPECT_EQ(monster.State, VeinholeMonsterClass::IDLE);
}

TEST_F(VeinholeTest, GrowthAndItsLimits)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    VeinholeMonsterClass& monster = *Made(10, 10);
    Vein(11, 10, 0);
    VeinholeMonsterClass::Init_Veins(true);
    // The vein at (11, 10) is not full, so Init_Veins has queued it as the one cell to grow.
    ASSERT_EQ(monster.Heap->Count, 1);

    Scen->VeinGrowthEnabled = false;
    monster.Grow_Veins();
    // With growth switched off the call changes nothing, and the queued cell is still there for
    // the next one.
    EXPECT_EQ(At(11, 10).OverlayData, 0);

    Scen->VeinGrowthEnabled = true;
    monster.Grow_Veins();
    // From 48 on a vein is full. Growing to it adds one to VeinSize and makes the cell the
    // monster's own.
    EXPECT_GE(At(11, 10).OverlayData, 48);
    EXPECT_EQ(monster.VeinSize, 1);
    EXPECT_TRUE(monster.Owns(C(11, 10)));
    EXPECT_EQ(VeinholeMonsterClass::Owner_Of_Cell(C(11, 10)), &monster);
    // Its growable sides are queued.
    EXPECT_GE(monster.Heap->Count, 2);

    const int32_t max = VeinholeMonsterClass::Pool_Size();
    const int32_t queued = monster.Heap->Count;
    const int32_t taken = monster.QueueCount;
    // The limits are tried by setting the counters by hand. At max - 39 queue entries nothing more
    // may be queued, so the heap has to keep its length.
    monster.QueueCount = max - 39;
    monster.Grow_Veins();
    EXPECT_EQ(monster.Heap->Count, queued);
    monster.QueueCount = max - 40;
    // Now the size is the limit under test: at max - 99 veins neither the heap nor VeinSize may
    // move.
    monster.VeinSize = max - 99;
    monster.Grow_Veins();
    EXPECT_EQ(monster.Heap->Count, queued);
    EXPECT_EQ(monster.VeinSize, max - 99);
    monster.QueueCount = taken;
    // One vein fewer and growth goes on. With a pool of 1000, for example, a size of 901 stops it
    // and 900 does not.
    monster.VeinSize = max - 100;
    monster.Grow_Veins();
    EXPECT_GT(monster.VeinSize, max - 100);
}

TEST_F(VeinholeTest, PoolNeverBelowTheFloor)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    // Set before the veinhole is made, because its heap is sized from the pool. A rule of 5 is
    // below MIN_GROWTH, so both sizes come out as MIN_GROWTH.
    Rules->MaxVeinholeGrowth = 5;
    VeinholeMonsterClass& monster = *Made(10, 10);
    EXPECT_EQ(VeinholeMonsterClass::Pool_Size(), VeinholeMonsterClass::MIN_GROWTH);
    EXPECT_EQ(monster.Heap->Capacity, VeinholeMonsterClass::MIN_GROWTH);
}

TEST_F(VeinholeTest, InitVeinsDropsVeinsNoVeinholeReaches)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Made(5, 5);
    // A chain from the veinhole's square outwards, and a stray field.
    Vein(6, 6, 48);
    // The square round (5, 5) ends at (6, 6); (7, 7) touches that and (8, 8) touches (7, 7). The
    // last one is kept although its data of 20 is below full.
    Vein(7, 7, 49);
    Vein(8, 8, 20);
    // These two touch each other but nothing that leads to the veinhole, so having a neighbour
    // does not save them.
    Vein(15, 15, 48);
    Vein(15, 16, 48);
    VeinholeMonsterClass::Init_Veins(true);
    EXPECT_EQ(At(15, 15).OverlayTypeIndex, -1);
    EXPECT_EQ(At(15, 16).OverlayTypeIndex, -1);
    EXPECT_EQ(At(6, 6).OverlayTypeIndex, VEINS);
    EXPECT_EQ(At(7, 7).OverlayTypeIndex, VEINS);
    EXPECT_EQ(At(8, 8).OverlayTypeIndex, VEINS);
    // This flag bit must be clear again on a kept vein once Init_Veins has returned.
    EXPECT_EQ(At(6, 6).Flags2 & 0x8000u, 0u);
}

TEST_F(VeinholeTest, DyingShrinksEvenWithGrowthOff)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    VeinholeMonsterClass& monster = *Made(10, 10);
    Vein(11, 10, 48);
    Vein(12, 10, 48);
    Vein(13, 10, 48);
    VeinholeMonsterClass::Init_Veins(true);
    monster.Start_Dying();
    EXPECT_TRUE(monster.IsDying);
    // Start_Dying turns the veinhole's own cell into a vein. The count is taken after it, so that
    // this extra vein cannot hide the shrinking.
    EXPECT_EQ(At(10, 10).OverlayTypeIndex, VEINS);
    const int32_t grown = Veins_On_Map();
    ASSERT_GT(grown, 0);
    ASSERT_GT(monster.Heap->Count, 0);
    Scen->VeinGrowthEnabled = false;
    // The frame limit turns a veinhole that never dies into a failed check instead of an endless
    // loop. Once the list is empty the object is gone from the game, so `monster` is not used
    // after the loop.
    for (int32_t i = 0; i < 200000 && VeinholeMonsters.Count() > 0; ++i) {
        ++GameFrame;
        VeinholeMonsterClass::Update_All();
    }
    EXPECT_EQ(VeinholeMonsters.Count(), 0);
    EXPECT_LT(Veins_On_Map(), grown);
}

TEST_F(VeinholeTest, WeedsInANetworkGoThroughTheirVeinhole)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    VeinholeMonsterClass& monster = *Made(10, 10);
    Vein(11, 10, 48);
    Vein(12, 10, 48);
    VeinholeMonsterClass::Init_Veins(true);
    ASSERT_TRUE(monster.Owns(C(12, 10)));
    const int32_t size = monster.VeinSize;
    CellClass& weeds = At(12, 10);
    // Vein writes the overlay alone, so the land type that Reduce_Weeds works on is set here by
    // hand.
    weeds.LandType = LAND_WEEDS;
    weeds.Reduce_Weeds();
    EXPECT_LT(weeds.OverlayData, 48);
    // The cell fell below 48 and is no longer full, so its owner has to count one vein less. A
    // reduction that bypassed the veinhole would leave VeinSize too high.
    EXPECT_EQ(monster.VeinSize, size - 1);
}

TEST_F(VeinholeTest, ShapeOnlyForTheatersOfTheTable)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    // A good theater goes first, so that a shape is loaded and the null below shows that a refused
    // theater drops it.
    EXPECT_TRUE(VeinholeMonsterClass::Init(THEATER_TEMPERATE));
    EXPECT_NE(VeinholeShape, nullptr);
    for (int32_t theater : {-1, int32_t(THEATER_COUNT), 0x7FFFFFFF}) {
        EXPECT_FALSE(VeinholeMonsterClass::Init(theater)) << theater;
        EXPECT_EQ(VeinholeShape, nullptr) << theater;
    }
}

// Draw_All draws the last veinhole first, each in the view's window at its
// cell centre lifted 58 + 15 per level, registered as visible 58 lower;
// the mouth is shut on a fogged cell and a dying veinhole is not drawn.
TEST_F(VeinholeTest, DrawnIntoTheViewLastFirst)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    ASSERT_TRUE(VeinholeMonsterClass::Init(THEATER_TEMPERATE));
    VeinholeMonsterClass& first = *Made(3, 3);
    VeinholeMonsterClass& second = *Made(9, 4);
    first.Frame = 4;
    second.Frame = 7;
    At(9, 4).Intensity = 640;
    At(9, 4).Level = 2;
    Tactical view;
    // The global points at a local view, so it has to be set back to null before the test returns.
    TacticalMap = &view;
    const TRect<int32_t> saved_view = TacticalRect;
    TacticalRect = TRect<int32_t>(0, 20, 640, 400);
    // Both on the screen: the first 200 pixels in from the view's corner.
    Point2D corner;
    view.Coord_To_Client(Coordinate(C(3, 3).X * 256, C(3, 3).Y * 256, 0), corner);
    // Moves the view so that the first veinhole's cell corner lies 200 pixels right of and below
    // its top left. Screen points worked out later depend on this, so `centre` is computed after
    // it.
    view.TopLeft = Point2D(corner.X - 200, corner.Y - 200);
    DrawSpy spy;
    VeinholeMonsterClass::Draw_All();
    ASSERT_EQ(spy.Shapes.size(), 2u);
    Point2D centre;
    view.Coord_To_Client(Coordinate(C(9, 4).X * 256 + 128, C(9, 4).Y * 256 + 128, 0), centre);
    // The cell is at level 2, so the lift is 58 + 2 * 15 = 88 pixels. The expected depth uses the
    // same 30: -17 - 30 = -47, and -32 for the first veinhole at level 1.
    const Point2D lifted(centre.X, centre.Y - 58 - 30);
    const TRect<int> window(TacticalRect.X, TacticalRect.Y, TacticalRect.Width, TacticalRect.Height);
    EXPECT_EQ(spy.Shapes[0], (DrawSpy::ShapeCall{DrawingSurface, Player_Scheme_Converter(), VeinholeShape, 7, lifted,
                                                 window, 0x2E00, -17 - 30, 0, 640, nullptr, 0, 0, 0}));
    EXPECT_EQ(spy.Shapes[1].Frame, 4);
    EXPECT_EQ(spy.Shapes[1].Depth, -17 - 15);
    ASSERT_EQ(view.Visible_Object_Count(), 2);
    // Visible objects are registered in drawing order, the last veinhole first.
    EXPECT_EQ(view.Visible_Object(0), &second);
    EXPECT_EQ(view.Visible_Object(1), &first);

    spy.Clear();
    At(9, 4).Flags2 |= CELL2_FOGGED_OBJECTS;
    first.IsDying = true;
    VeinholeMonsterClass::Draw_All();
    ASSERT_EQ(spy.Shapes.size(), 1u);
    // Frame 0 is the shut mouth: fog overrides the 7 still held in second.Frame. The one shape
    // left is the second veinhole's, as its position shows.
    EXPECT_EQ(spy.Shapes[0].Frame, 0);
    EXPECT_EQ(spy.Shapes[0].At, lifted);
    TacticalMap = nullptr;
    TacticalRect = saved_view;
}

// 'V' is a veinhole on overlay 167 with its eight border cells, 'v' full
// veins: kept where its veinhole's network reaches it, dropped where the
// border keeps it from holding veins or no veinhole reaches.
TEST(VeinholeWorldTest, LegendVeinholesAndVeins)
{
    const std::string text = "world vworld\npicture\n"
                             "............\n"
                             "............\n"
                             "............\n"
                             "...V.v......\n"
                             "............\n"
                             ".....v......\n"
                             "............\n"
                             "............\n"
                             "..........v.\n"
                             "............\n";
    // This test has no fixture, so the veinhole and its network must come from the text alone.
    TestWorld world = TestWorld::From_Text(text);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_EQ(VeinholeMonsters.Count(), 1);
    const Cell hole = world.At(3, 3);
    EXPECT_EQ(VeinholeMonsterClass::Fetch_At(hole), VeinholeMonsters[0]);
    EXPECT_EQ(TheMap[hole]->OverlayTypeIndex, OverlayClass::VEINHOLE);
    for (int32_t direction = 0; direction < 8; ++direction) {
        EXPECT_EQ(TheMap[hole]->Adjacent_Cell(direction)->OverlayTypeIndex, OverlayClass::VEINHOLE_BORDER);
    }
    EXPECT_EQ(world.Cell(5, 5).OverlayTypeIndex, VEINS);
    EXPECT_GE(world.Cell(5, 5).OverlayData, 48);
    EXPECT_TRUE(VeinholeMonsters[0]->Owns(world.At(5, 5)));
    // This one stands in the veinhole's row, just outside the border, and is dropped; the one at
    // (10, 8) is out of reach.
    EXPECT_EQ(world.Cell(5, 3).OverlayTypeIndex, -1);
    EXPECT_EQ(world.Cell(10, 8).OverlayTypeIndex, -1);
    const std::string dump = world.Dump();
    EXPECT_NE(dump.find("...V"), std::string::npos) << dump;
    // The row of (10, 8) would match this text too, but the check above has shown that its vein is
    // gone.
    EXPECT_NE(dump.find(".....v"), std::string::npos) << dump;
}

// Save_All's layout, read field by field from the end of a one-veinhole
// save: the pool as (X, Y, key) records, then the heap count, capacity and
// the pool position of each slot.
class VeinholeSaveTest : public VeinholeTest {
protected:
    static void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
    {
        // Low byte first, whatever the machine's own order: 0x0201 is stored as 01 02 00 00.
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
    static uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
    {
        // The bytes are widened before the shift, because a top byte of 0x80 or more shifted by 24
        // would not fit a signed int.
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    }

    std::vector<uint8_t> Saved()
    {
        StreamRef stream;
        // The save is started first, so that Save_All writes its keys within a fresh save.
        SwizzleManager.Start_Save();
        EXPECT_TRUE(VeinholeMonsterClass::Save_All(stream));
        return stream->Bytes();
    }

    // Takes its own copy, so the caller's bytes stay whole and can be loaded again.
    bool Load(std::vector<uint8_t> bytes)
    {
        StreamRef stream(std::move(bytes));
        return VeinholeMonsterClass::Load_All(stream);
    }
};

TEST_F(VeinholeSaveTest, LayoutAndRoundTrip)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    VeinholeMonsterClass& monster = *Made(10, 10);
    Vein(11, 10, 10);
    Vein(9, 10, 20);
    VeinholeMonsterClass::Init_Veins(true);
    // Both veins are below full and so both are queued, which gives the saved heap two slots to
    // look at.
    ASSERT_EQ(monster.Heap->Count, 2);
    monster.Stage = 3;
    monster.NextState = VeinholeMonsterClass::HURT;
    monster.VeinSize = 7;
    const std::vector<uint8_t> bytes = Saved();

    const int32_t grid = Map_Grid_Size();
    const int32_t pool = VeinholeMonsterClass::Pool_Size();
    EXPECT_EQ(Get32(bytes, 0), 1u);
    EXPECT_EQ(Get32(bytes, 4), uint32_t(grid));
    EXPECT_EQ(Get32(bytes, 8), uint32_t(pool));
    // From byte 12 on there is one byte per grid cell: 1 for a cell of the network, 0 for one far
    // from it.
    EXPECT_EQ(bytes[12 + size_t(Map_Grid_Index(C(11, 10)))], 1);
    EXPECT_EQ(bytes[12 + size_t(Map_Grid_Index(C(1, 1)))], 0);
    const size_t end = bytes.size();
    // With two slots the last 16 bytes are count, capacity and two positions. One slot more would
    // move the count four bytes further from the end.
    EXPECT_EQ(Get32(bytes, end - 16), 2u);  // heap count
    EXPECT_EQ(Get32(bytes, end - 12), uint32_t(pool));
    const uint32_t first = Get32(bytes, end - 8);
    const uint32_t second = Get32(bytes, end - 4);
    // The two queued cells may stand in either order, so the sum is checked and not the single
    // positions.
    EXPECT_EQ(first + second, 1u);  // positions 0 and 1
    // Pool record 0: the first queued cell, key 0.0.
    const size_t record0 = end - 16 - size_t(pool) * 8;
    const Cell queued(int16_t(bytes[record0] | bytes[record0 + 1] << 8),
                      int16_t(bytes[record0 + 2] | bytes[record0 + 3] << 8));
    EXPECT_TRUE(queued == C(11, 10) || queued == C(9, 10));
    EXPECT_EQ(Get32(bytes, record0 + 4), 0u);

    ASSERT_TRUE(Load(bytes));
    // One veinhole was already there before the load, so a count of 1 shows that loading replaces
    // the list and does not add to it. From here on `monster` must not be used.
    ASSERT_EQ(VeinholeMonsters.Count(), 1);
    const VeinholeMonsterClass& loaded = *VeinholeMonsters[0];
    EXPECT_EQ(loaded.Where, C(10, 10));
    EXPECT_EQ(loaded.Stage, 3);
    EXPECT_EQ(loaded.NextState, VeinholeMonsterClass::HURT);
    EXPECT_EQ(loaded.VeinSize, 7);
    EXPECT_EQ(loaded.Heap->Count, 2);
    EXPECT_TRUE(loaded.Owns(C(11, 10)));
    // Slots count from 1. The saved position has to become a pointer into the loaded object's own
    // pool, not the old one.
    EXPECT_EQ(loaded.Heap->Heap[1], &loaded.Pool[first]);
    EXPECT_EQ(loaded.GrowthTimer.Remaining(), 0);
}

TEST_F(VeinholeSaveTest, DamagedSavesAreRefused)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Made(10, 10);
    Vein(11, 10, 10);
    // One queued vein means one heap slot, so here the count is at end - 12, the capacity at end -
    // 8 and the position at end - 4.
    VeinholeMonsterClass::Init_Veins(true);
    const std::vector<uint8_t> good = Saved();
    const size_t end = good.size();
    const uint32_t pool = uint32_t(VeinholeMonsterClass::Pool_Size());

    struct Case {
        const char* What;
        size_t At;
        uint32_t Value;
    };
    // Each value is just past what is accepted where there is a limit: positions run from 0 to
    // pool - 1, so pool itself is refused, and 0xFFFFFFFF is -1 when read as signed.
    const Case cases[] = {
        {"too many veinholes", 0, uint32_t(VeinholeMonsterClass::MAX_SAVED + 1)},
        {"another grid size", 4, uint32_t(Map_Grid_Size() + 2)},
        {"another pool size", 8, pool + 1},
        {"a full heap", end - 12, pool},
        {"another capacity", end - 8, pool - 1},
        {"a position past the pool", end - 4, pool},
        {"a negative position", end - 4, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        // One word of a good save is changed, so a refusal has a single cause.
        std::vector<uint8_t> bad = good;
        Put32(bad, c.At, c.Value);
        // Taken before the load, because a refused save must leave both lists as long as it found
        // them.
        const int32_t requests = SwizzleManager.Requests.Count();
        const int32_t registrations = SwizzleManager.Registrations.Count();
        EXPECT_FALSE(Load(bad)) << c.What;
        EXPECT_EQ(VeinholeMonsters.Count(), 0) << c.What;
        EXPECT_EQ(SwizzleManager.Requests.Count(), requests) << c.What;
        EXPECT_EQ(SwizzleManager.Registrations.Count(), registrations) << c.What;
    }
    // The cuts fall inside the first word, among the cell bytes that start at 12, in the middle,
    // and one byte before the end.
    for (size_t cut : {size_t(2), size_t(20), end / 2, end - 1}) {
        EXPECT_FALSE(Load(std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(cut)))) << cut;
        EXPECT_EQ(VeinholeMonsters.Count(), 0);
    }
    // The untouched bytes still load after all the refusals, so a failed load leaves nothing
    // behind that blocks the next one.
    EXPECT_TRUE(Load(good));
    EXPECT_EQ(VeinholeMonsters.Count(), 1);
}

}  // namespace
