/*
 * Exercises the map's shroud, sight and cell-marking passes by running them on a real map and
 * comparing the cells they changed with sets worked out by hand. The sight and shroud tests follow
 * one path: black out the whole map, run a pass, collect the changed cells as a set of positions,
 * and compare that set with discs built from the sight ring tables. The marking tests instead
 * enter and leave a made-up object and look at cell chains and counts. All of them work on the
 * global map, and some on the global rules and houses, so a test that alters rules or house data
 * puts it back, and a second pass needs a fresh blackout to be judged alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_fixture.h"
#include "map/sight_rings.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "world/test_world.h"

namespace {

// Blacken_Map writes this value and Reframed takes any other value as proof that a pass recomputed
// the frame. It must stay outside the frames a pass can store, or that cell would be missed.
constexpr int8_t UNTOUCHED = 99;

// Every cell black, fogged and with a frame no pass would store.
void Blacken_Map()
{
    // The iterator's position lives in the map itself, so it has to be rewound before a walk, and
    // two walks cannot be nested.
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        cell->Flags &= ~(CELL_MAPPED | CELL_SEEN);
        cell->Flags2 &= ~(CELL2_FOG_CLEAR | CELL2_FOG_EDGELESS | CELL2_FOG_RETURN | CELL2_GAP_SHROUDED);
        cell->ShroudFrame = UNTOUCHED;
    }
}

using Position = std::pair<int32_t, int32_t>;

// Takes a plain function pointer, so only lambdas without captures fit. The result is an ordered
// set, which makes it comparable with Disc whatever order the map hands out its cells. The test
// must not walk the map itself, since that would move the shared iterator.
std::set<Position> Cells_Where(bool (*test)(const CellClass&))
{
    std::set<Position> found;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        if (test(*cell)) {
            found.emplace(cell->MapCoords.X, cell->MapCoords.Y);
        }
    }
    return found;
}

std::set<Position> Mapped()
{
    return Cells_Where([](const CellClass& c) { return (c.Flags & CELL_MAPPED) != 0; });
}

std::set<Position> Reframed()
{
    return Cells_Where([](const CellClass& c) { return c.ShroudFrame != UNTOUCHED; });
}

// The cells of disc r around a centre.
std::set<Position> Disc(Cell centre, int32_t r)
{
    std::set<Position> disc;
    // The offsets are stored ring by ring from the centre outward, and SightRingCounts[r] is the
    // running total up to ring r. A disc is therefore a prefix of the table: radius 1 gives 9
    // cells, radius 3 gives 37. The radius must be a valid index of the counts.
    for (int32_t i = 0; i < SightRingCounts[r]; ++i) {
        disc.emplace(centre.X + SightRingOffsets[i].X, centre.Y + SightRingOffsets[i].Y);
    }
    return disc;
}

// A cell is 256 units wide and 128 is its middle, so cell 12 becomes 12 * 256 + 128 = 3200. The
// height is passed through unchanged.
Coordinate Centre_Of(Cell cell, int32_t z = 0)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, z);
}

// Rules flags set for one test and put back.
class RulesFlags {
public:
    // The old values are saved in the initialiser list, before the body overwrites them. Objects
    // that overlap must end in reverse order, which block scope ensures.
    RulesFlags(bool by_height, bool ally)
        : ByHeight(Rules->RevealByHeight)
        , Ally(Rules->AllyReveal)
    {
        Rules->RevealByHeight = by_height;
        Rules->AllyReveal = ally;
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so later
    // tests do not inherit the changed rules.
    ~RulesFlags()
    {
        Rules->RevealByHeight = ByHeight;
        Rules->AllyReveal = Ally;
    }

private:
    bool ByHeight;
    bool Ally;
};

// ---- The shroud-edge ring ----

class ShroudRingTest : public MapTest {
protected:
    ShroudRingTest()
    {
        // The map has to exist before it can be blackened, because Blacken_Map only touches cells
        // the iterator finds.
        Make_Map(40, 40);
        Blacken_Map();
    }
};

TEST_F(ShroudRingTest, TheRingsAreClampedAndWalkedWhole)
{
    const Cell centre(40, 30);
    struct Case {
        int32_t Inner, Outer;
        size_t Cells;
        int32_t FromRing, ToRing;
    };
    for (const Case& c : {
             Case{-3, 3, 37, 0, 3},
             Case{12, 20, 208, 8, 11},
             Case{0, 1, 37, 0, 3},  // outer at least 3
             Case{5, 7, 100, 5, 7},
         }) {
        // Frames left by the previous case would otherwise be counted for this one.
        Blacken_Map();
        TheMap.Recalc_Shroud_Ring(Centre_Of(centre), c.Inner, c.Outer, false);
        std::set<Position> expected = Disc(centre, c.ToRing);
        // The expected band is the outer disc less everything inside its first ring: 12..20 is
        // clamped to 8..11, so disc 11 loses disc 7 and 208 cells remain. A band from ring 0 has
        // nothing to remove, and the guard keeps -1 from being used as a table index.
        if (c.FromRing > 0) {
            for (const Position& p : Disc(centre, c.FromRing - 1)) {
                expected.erase(p);
            }
        }
        EXPECT_EQ(Reframed().size(), c.Cells) << c.Inner << ".." << c.Outer;
        EXPECT_EQ(Reframed(), expected) << c.Inner << ".." << c.Outer;
        // Black cells with black neighbours: solid.
        EXPECT_EQ(TheMap[centre]->ShroudFrame, c.FromRing == 0 ? -2 : UNTOUCHED);
    }
    Blacken_Map();
    // The same kind of call with the last argument set must leave every frame alone.
    TheMap.Recalc_Shroud_Ring(Centre_Of(centre), 0, 5, true);
    EXPECT_TRUE(Reframed().empty());

    // A wild height (from a damaged saved object) puts the ring far off
    // the map: it does not wrap around onto it.
    Blacken_Map();
    Coordinate wild = Centre_Of(centre);
    for (const int32_t z : {INT32_MAX, INT32_MIN + 1}) {
        wild.Z = z;
        TheMap.Recalc_Shroud_Ring(wild, 0, 5, false);
        EXPECT_TRUE(Reframed().empty()) << z;
    }
}

// ---- Entering and leaving the cells an object covers ----

class Footprint : public MapObject {
public:
    Footprint(RTTIType kind, ObjectTypeClass* type, std::vector<Cell> cells, int32_t layer = LAYER_GROUND)
        : MapObject(kind, Coordinate(), kind != RTTI_TERRAIN)
        , Type(type)
        , Cells(std::move(cells))
        , Layer(layer)
    {
        // Occupy_List hands out a bare pointer with no length, so the list needs this end mark. It
        // goes into the member, as the parameter has already been moved from.
        Cells.push_back(Cell(0x7FFF, 0x7FFF));
    }
    ObjectTypeClass* Get_Type() const override { return Type; }
    int32_t Get_Layer() const override { return Layer; }
    const Cell* Occupy_List(bool) const override { return Cells.data(); }

    ObjectTypeClass* Type;
    std::vector<Cell> Cells;
    int32_t Layer;
};

// Follows the cell's linked list and compares addresses, so an empty chain gives false.
bool In_Chain(const CellClass& cell, const ObjectClass* object)
{
    for (const ObjectClass* at = cell.FirstObject; at != nullptr; at = at->Next) {
        if (at == object) {
            return true;
        }
    }
    return false;
}

class MarkCellsTest : public MapTest {
protected:
    MarkCellsTest() { Make_Map(30, 30); }
    const Cell Origin{30, 20};
    // Takes offsets from Origin, the same form the footprints use, so a footprint cell can be
    // passed straight in. The result is dereferenced unchecked and must lie on the map.
    CellClass& At(int32_t dx, int32_t dy) { return *TheMap[Cell(Origin.X + dx, Origin.Y + dy)]; }
};

TEST_F(MarkCellsTest, ABuildingEntersItsFootprintItsHeightAndItsExtraCellsAndLeavesThemAgain)
{
    BuildingTypeClass type("MARKTEST");
    type.OccupyHeight = 3;  // two cells toward the viewer's top left
    type.AddOccupy[0] = Point2D(3, 0);
    type.RemoveOccupy[0] = Point2D(0, 3);
    Footprint building(RTTI_BUILDING, &type, {Cell(0, 0), Cell(1, 0), Cell(0, 1), Cell(1, 1)});
    // Starts at 2 so that the lowering by RemoveOccupy shows as 1.
    At(0, 3).AdjacentCount = 2;

    TheMap.Mark_Object_Cells_A(Origin, &building);
    for (const Cell& c : {Cell(0, 0), Cell(1, 0), Cell(0, 1), Cell(1, 1)}) {
        EXPECT_TRUE(In_Chain(At(c.X, c.Y), &building));
    }
    // The height walk counts each cell once: (0, 0) is reached from (0, 0)
    // and again from (1, 1).
    const std::vector<std::pair<Cell, int32_t>> counts = {
        {Cell(0, 0), 1}, {Cell(1, 0), 1}, {Cell(0, 1), 1},  {Cell(1, 1), 1},  {Cell(-1, -1), 1},
        {Cell(0, -1), 1}, {Cell(-1, 0), 1}, {Cell(3, 0), 1}, {Cell(0, 3), 1}, {Cell(-2, -2), 0},
    };
    // Four foundation cells, each with the cell one step up and left, make eight visits but seven
    // distinct cells. Cell (3, 0) gets its 1 from AddOccupy, (0, 3) drops from 2 to 1, and (-2,
    // -2) shows that the walk stops after two cells.
    for (const auto& [c, n] : counts) {
        EXPECT_EQ(At(c.X, c.Y).AdjacentCount, n) << c.X << "," << c.Y;
    }

    TheMap.Mark_Object_Cells_B(Origin, &building);
    for (const auto& [c, n] : counts) {
        EXPECT_FALSE(In_Chain(At(c.X, c.Y), &building));
        // The cell entering lowered stays lowered.
        EXPECT_EQ(At(c.X, c.Y).AdjacentCount, c == Cell(0, 3) ? 1 : 0) << c.X << "," << c.Y;
    }

    // Height 1 still counts the foundation cells themselves; no height walk
    // without the flag.
    type.OccupyHeight = 1;
    TheMap.Mark_Object_Cells_A(Origin, &building);
    EXPECT_EQ(At(1, 1).AdjacentCount, 1);
    EXPECT_EQ(At(0, 0).AdjacentCount, 1);
    TheMap.Mark_Object_Cells_B(Origin, &building);
    // Changed only after the building has left, so that entering and leaving work from the same
    // type data.
    type.HeightOccupy = false;
    TheMap.Mark_Object_Cells_A(Origin, &building);
    EXPECT_EQ(At(1, 1).AdjacentCount, 0);
    // The extra cells do not depend on the height flag.
    EXPECT_EQ(At(3, 0).AdjacentCount, 1);
    TheMap.Mark_Object_Cells_B(Origin, &building);
}

TEST_F(MarkCellsTest, ALongFootprintIsWalkedToItsEnd)
{
    BuildingTypeClass type("LONGTEST");
    std::vector<Cell> cells;
    // Lays 33 cells in rows of 11, the last one, i = 32, at (10, 2).
    for (int32_t i = 0; i < 33; ++i) {
        cells.push_back(Cell(i % 11, i / 11));
    }
    Footprint long_one(RTTI_TERRAIN, &type, cells);
    TheMap.Mark_Object_Cells_A(Origin, &long_one);
    for (const Cell& c : cells) {
        EXPECT_TRUE(In_Chain(At(c.X, c.Y), &long_one)) << c.X << "," << c.Y;
    }
    TheMap.Mark_Object_Cells_B(Origin, &long_one);
    for (const Cell& c : cells) {
        EXPECT_FALSE(In_Chain(At(c.X, c.Y), &long_one)) << c.X << "," << c.Y;
    }
}

TEST_F(MarkCellsTest, ObjectsThatMarkNoCellsAreLeftOut)
{
    BuildingTypeClass type("SKIPTEST");
    Footprint air(RTTI_AIRCRAFT, &type, {Cell(0, 0)}, LAYER_AIR);
    TheMap.Mark_Object_Cells_A(Origin, &air);
    EXPECT_FALSE(In_Chain(At(0, 0), &air));
    type.CellMarkingFlag = false;
    // This one is on the ground layer, so only the type's cleared flag can keep it out.
    Footprint unmarked(RTTI_AIRCRAFT, &type, {Cell(0, 0)});
    TheMap.Mark_Object_Cells_A(Origin, &unmarked);
    EXPECT_FALSE(In_Chain(At(0, 0), &unmarked));
    // A null object must simply be ignored; there is nothing to check beyond the call returning.
    TheMap.Mark_Object_Cells_A(Origin, nullptr);
}

// ---- Sight passes for the player of a world ----
// (after the map-only tests: their fixture forgets the world's scenario)

class SightTest : public ::testing::Test {
protected:
    SightTest()
    {
        // World is declared before Centre and is built before this body runs, so it can be asked
        // for a cell here. ASSERT macros cannot be used in a constructor, which is why each test
        // checks World.Loaded() first.
        Centre = World.At(12, 12);
        Blacken_Map();
    }
    TestWorld World{"tiny"};
    Cell Centre;
};

TEST_F(SightTest, TheWalkCoversTheDiscOfTheClampedRadius)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    // Radius 10 is the largest the cases reach after clamping. Were part of that disc off the map,
    // the cell counts below would fall short for the wrong reason.
    for (const Position& p : Disc(Centre, 10)) {
        ASSERT_TRUE(TheMap.In_Map(Cell(p.first, p.second))) << "the disc must lie on the map";
    }
    struct Case {
        int32_t Radius;
        bool RingOnly, ByHeightRule;
        size_t Cells;
    };
    for (const Case& c : {
             Case{15, false, true, 309},  // clamped to 10
             Case{1, false, true, 9},     // a 3 x 3 square
             Case{6, true, false, 84},    // rings 4 to 6
             Case{6, true, true, 121},    // heights may block: the whole disc
             Case{2, true, false, 21},    // too small for the outer rings alone
         }) {
        Blacken_Map();
        RulesFlags flags(c.ByHeightRule, true);
        TheMap.Sight_From(Centre_Of(Centre), c.Radius, PlayerPtr, c.RingOnly, false, false, false, false);
        std::set<Position> expected = Disc(Centre, std::min(c.Radius, 10));
        // The count doubles as the mark of the one case that skips the inner rings: 121 cells of
        // disc 6 less 37 of disc 3. If that case's numbers change, this test must change with
        // them.
        if (c.Cells == 84) {
            for (const Position& p : Disc(Centre, 3)) {
                expected.erase(p);
            }
        }
        EXPECT_EQ(Mapped().size(), c.Cells) << "radius " << c.Radius;
        EXPECT_EQ(Mapped(), expected) << "radius " << c.Radius;
    }
}

TEST_F(SightTest, HigherGroundHidesTheCellBehindIt)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    RulesFlags flags(true, true);
    // Offset (3, 0) steps (-1, 0) toward the viewer, then (2, 2) over the
    // viewer's own cell: its blocker is (4, 2).
    Cell target = Centre;
    target += Cell(3, 0);
    Cell blocker = Centre;
    blocker += Cell(4, 2);
    CellClass& block = *TheMap[blocker];
    // Saved for the end of the test. The checks in the loop are EXPECTs, which carry on after a
    // failure, so the line that restores it is still reached.
    const int8_t level = block.Level;
    // The two levels bracket the limit for a viewer at height 0: 4 hides the target and 3 does
    // not.
    for (const auto& [height, hidden] : {std::pair{4, true}, std::pair{3, false}}) {
        Blacken_Map();
        block.Level = int8_t(height);
        TheMap.Sight_From(Centre_Of(Centre), 5, PlayerPtr, false, false, false, true, false);
        EXPECT_EQ((TheMap[target]->Flags & CELL_MAPPED) == 0, hidden) << "blocker level " << height;
        // Without the by-height flag nothing blocks.
        Blacken_Map();
        TheMap.Sight_From(Centre_Of(Centre), 5, PlayerPtr, false, false, false, false, false);
        EXPECT_NE(TheMap[target]->Flags & CELL_MAPPED, 0u);
    }
    block.Level = level;
}

TEST_F(SightTest, ARaisedViewerSeesFromTheCellItIsDrawnOver)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    int32_t z = 0;
    // Finds the lowest height drawn 60 pixels up. Stopping at the first match matters, because z -
    // 1 is used below as a height just short of it.
    while (Tactical::Z_To_Pixels(z) < 60) {
        ++z;
    }
    ASSERT_EQ(Tactical::Z_To_Pixels(z), 60);
    const Coordinate viewer = Centre_Of(Centre, z);
    Cell two = Centre;
    two += Cell(-2, -2);
    Cell four = Centre;
    four += Cell(-4, -4);
    EXPECT_EQ(MapClass::Sight_Center(viewer), two);
    // One unit lower falls short of 60 pixels, and the centre moves one cell instead of two:
    // partial steps are not rounded up.
    EXPECT_EQ(MapClass::Sight_Center(Centre_Of(Centre, z - 1)), Cell(Centre.X - 1, Centre.Y - 1));

    TheMap.Sight_From(viewer, 1, PlayerPtr, false, false, false, false, false);
    EXPECT_EQ(Mapped(), Disc(two, 1));
    // The edge refresh adjusts the adjusted centre again: rings 0 to 4
    // around the cell four steps away.
    EXPECT_EQ(Reframed(), Disc(four, 4));
}

TEST_F(SightTest, OnlyThePlayerAndHousesWhoseSightReachesItReveal)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    HouseClass* enemy = World.House("Crimson");
    ASSERT_NE(enemy, nullptr);
    ASSERT_FALSE(enemy->Is_Ally(PlayerPtr));
    const uint32_t share = enemy->VisionShare;

    // Each call starts from a black map and returns the number of uncovered cells. The result is
    // computed before flags is destroyed, and the rules are back in place once the call returns. A
    // full disc of radius 3 is 37 cells.
    const auto revealed_by = [&](HouseClass* house, bool ally_reveal) {
        Blacken_Map();
        RulesFlags flags(true, ally_reveal);
        TheMap.Sight_From(Centre_Of(Centre), 3, house, false, false, false, false, false);
        return Mapped().size();
    };
    EXPECT_EQ(revealed_by(PlayerPtr, false), 37u);
    EXPECT_EQ(revealed_by(enemy, true), 0u);
    EXPECT_EQ(revealed_by(nullptr, true), 0u);
    // Nothing at all changes for an enemy: not even the edges.
    EXPECT_TRUE(Reframed().empty());

    // VisionShare holds one bit per house, indexed by ID. The reveal must work with AllyReveal
    // off, which shows that shared vision does not depend on that rule. The old mask goes back
    // before the ally case, which would otherwise pass through the shared bit.
    enemy->VisionShare |= 1u << PlayerPtr->ID;
    EXPECT_EQ(revealed_by(enemy, false), 37u);
    enemy->VisionShare = share;

    // An ally that shares no vision: its sight counts only with AllyReveal.
    const uint32_t allies = enemy->Allies;
    enemy->Allies |= 1u << PlayerPtr->ID;
    ASSERT_TRUE(enemy->Is_Ally(PlayerPtr));
    EXPECT_EQ(revealed_by(enemy, true), 37u);
    EXPECT_EQ(revealed_by(enemy, false), 0u);
    enemy->Allies = allies;
}

TEST_F(SightTest, NothingHappensOffTheDiamondOrWithRadiusZero)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    const Coordinate off_map(2 * 256, 500 * 256, 0);
    // Confirms the chosen cell really is outside, or the calls below would prove nothing.
    ASSERT_FALSE(TheMap.In_Map(Cell(2, 500)));
    TheMap.Sight_From(off_map, 5, PlayerPtr, false, false, false, false, false);
    TheMap.Sight_From(Centre_Of(Centre), 0, PlayerPtr, false, false, false, false, false);
    TheMap.Reveal_Area(off_map, 5, PlayerPtr, false, 0, false, false, false);
    EXPECT_TRUE(Mapped().empty());
    EXPECT_TRUE(Reframed().empty());
}

TEST_F(SightTest, TheFlagsChooseHowEachCellIsUncovered)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    CellClass& centre = *TheMap[Centre];
    // The marks are set after the blackout because Blacken_Map clears CELL2_FOG_RETURN. With the
    // mark on every cell, a pass that removes it can be told from one that does not.
    const auto reset = [&] {
        Blacken_Map();
        TheMap.Reset_Cell_Iterator();
        while (CellClass* cell = TheMap.Next_Cell()) {
            cell->ShroudCount = 0;
            cell->GapCount = 5;
            cell->Flags2 |= CELL2_FOG_RETURN;
        }
    };

    // The quiet reveal marks a counted cell for re-shrouding.
    reset();
    centre.ShroudCount = 2;
    TheMap.Sight_From(Centre_Of(Centre), 1, PlayerPtr, false, false, false, false, false);
    EXPECT_EQ(centre.Flags & (CELL_MAPPED | CELL_SEEN), CELL_MAPPED | CELL_SEEN);
    EXPECT_NE(centre.Flags2 & CELL2_GAP_SHROUDED, 0u);
    EXPECT_EQ(centre.Flags2 & CELL2_FOG_RETURN, 0u);
    EXPECT_EQ(centre.ShroudCount, 2);

    // No reveal: only the fog-return mark goes.
    reset();
    TheMap.Sight_From(Centre_Of(Centre), 1, PlayerPtr, false, true, false, false, false);
    EXPECT_TRUE(Mapped().empty());
    EXPECT_EQ(centre.Flags2 & CELL2_FOG_RETURN, 0u);

    // Through the radar the count goes down; the area pass raises it.
    reset();
    centre.ShroudCount = 2;
    TheMap.Sight_From(Centre_Of(Centre), 1, PlayerPtr, false, false, false, false, true);
    EXPECT_EQ(centre.ShroudCount, 1);
    reset();
    TheMap.Reveal_Area(Centre_Of(Centre), 1, PlayerPtr, false, 0, false, false, true);
    EXPECT_EQ(centre.ShroudCount, 1);
    EXPECT_EQ(TheMap[Cell(Centre.X + 1, Centre.Y + 1)]->ShroudCount, 1);
    // There is no reset before this call, so it starts from the 1 left by the call above.
    TheMap.Reveal_Area(Centre_Of(Centre), 1, PlayerPtr, false, 0, false, false, false);
    EXPECT_EQ(centre.ShroudCount, -1);

    // Fog only: mapped cells lose their fog, black ones stay as they are.
    reset();
    Cell black = Centre;
    black += Cell(1, 0);
    // Only the centre is mapped, so its neighbour serves as the black cell in the same pass. Both
    // start without CELL2_FOG_CLEAR, and both lose the fog-return mark.
    centre.Flags |= CELL_MAPPED;
    TheMap.Sight_From(Centre_Of(Centre), 1, PlayerPtr, false, false, true, false, false);
    EXPECT_NE(centre.Flags2 & CELL2_FOG_CLEAR, 0u);
    EXPECT_EQ(TheMap[black]->Flags2 & CELL2_FOG_CLEAR, 0u);
    EXPECT_EQ(TheMap[black]->Flags & CELL_MAPPED, 0u);
    EXPECT_EQ(TheMap[black]->Flags2 & CELL2_FOG_RETURN, 0u);
}

}  // namespace
