// Bridges on generated worlds: decks, hits, collapse, repair, overlay
// bridges and the entry points around them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "map/bridges/bridge_vocab.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/effects/bomb.h"
#include "objects/effects/bomb_list.h"
#include "objects/effects/bullet.h"
#include "foundation/crc.h"
#include "graphics/surface/bsurface.h"
#include "objects/effects/anim.h"
#include "objects/effects/combat.h"
#include "objects/effects/combat_rows.h"
#include "rules/rules.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "objects/units/building.h"
#include "objects/units/building_ai_rows.h"
#include "objects/units/infantry.h"
#include "objects/units/infantry_step_rows.h"
#include "objects/units/unit.h"
#include "scenario/scenario.h"
#include "test_world.h"

namespace {

// The same zone goes into each reachability query in these tests, so an answer that changes
// between two queries is due to the bridge and not to a different kind of mover.
constexpr int32_t NORMAL = 0;

// A high bridge of the symbol over a river: a head, one middle piece, a far
// head. Along X its cells are (1..7, 2); along Y (2, 1..7).
std::string High_Bridge(char symbol, bool along_x)
{
    // The returned text is only picture rows. The caller puts its own header up to the "picture"
    // line in front, and the trailing newline ends the last row.
    const std::string s(1, symbol);
    if (along_x) {
        // Nine columns by five rows: the symbols fill columns 1 to 7 of row 2, while the water
        // takes columns 2 to 6. The first and last symbols therefore rest on land, and no dry way
        // leads around the bridge.
        return "..~~~~~..\n..~~~~~..\n." + s + s + s + s + s + s + s + ".\n..~~~~~..\n..~~~~~..\n";
    }
    std::string text = ".....\n";
    // Rows 0 and 8 are plain land. Rows 1 and 7 set the symbol between land cells, rows 2 to 6
    // between water cells, which is the X picture turned on its side: five columns by nine rows.
    for (int32_t row = 1; row <= 7; ++row) {
        text += (row == 1 || row == 7 ? ".." : "~~") + s + (row == 1 || row == 7 ? ".." : "~~") + "\n";
    }
    return text + ".....\n";
}

// Family points at one of the family constants of the bridge namespace, so a case owns nothing and
// can be copied freely.
struct HighCase {
    const char* Name;
    char Symbol;
    bool AlongX;
    const bridge::Family* Family;
};
// The order matters to users of an index: the collapse test takes entry 0 and relies on it being
// the concrete bridge along X. The other users loop over the whole table.
const HighCase HighCases[] = {
    {"concrete along X", '=', true, &bridge::CONCRETE},
    {"concrete along Y", '=', false, &bridge::CONCRETE},
    {"wood along X", '+', true, &bridge::WOOD},
    {"wood along Y", '+', false, &bridge::WOOD},
};

// The cells of one high bridge by picture position along it: 2 the near
// head's centre, 3 the head's span cell, 4 the pier, 5 the cell beyond it,
// 6 the far head's anchor. The middle piece's cell (4, 4) lies outside the
// deck: a hit there is a hit on the piece.
struct HighBridge {
    // Building the world can fail without stopping the constructor, so each test asserts
    // World.Loaded() before it touches a cell.
    explicit HighBridge(const HighCase& c)
        : World(TestWorld::From_Text("world bridge\npicture\n" + High_Bridge(c.Symbol, c.AlongX))),
          Family(*c.Family),
          Axis(c.AlongX ? 1 : 2),
          AlongX(c.AlongX)
    {
    }
    // The position runs along the bridge and the other coordinate stays 2: At(5) is picture cell
    // (5, 2) along X and (2, 5) along Y. This lets one test body serve both axes.
    Cell At(int32_t along) const { return AlongX ? World.At(along, 2) : World.At(2, along); }
    CellClass& Of(int32_t along) const { return *TheMap[At(along)]; }
    Cell Piece() const { return World.At(4, 4); }
    // The variant is read at the pier, cell 4 of the deck line, although the hits go to Piece().
    // Both belong to the same middle piece, so the pier shows what a hit on the other cell did.
    int32_t Variant() const { return bridge::Middle_Variant(Family, Of(4), Axis); }
    int32_t State(int32_t along) const { return Of(along).OverlayData; }
    bool Banks_Joined() const
    {
        // The query runs from the first to the last picture cell on the bridge's own line, along X
        // from (0, 2) to (8, 2). The water cuts the picture from edge to edge, so the answer is
        // true only while the bridge carries traffic.
        const int32_t last = AlongX ? World.Picture().Geometry.Columns - 1 : World.Picture().Geometry.Rows - 1;
        return TheMap.Is_Zone_Reachable(AlongX ? World.At(0, 2) : World.At(2, 0),
                                        AlongX ? World.At(last, 2) : World.At(2, last), NORMAL, false, false, false);
    }

    TestWorld World;
    const bridge::Family& Family;
    int32_t Axis;
    bool AlongX;
};

// Each table row raises a deck on a clean patch, checks the flags and owner of one cell at an
// offset from the deck's centre, then lowers the deck and checks the same cell again.
TEST(WorldBridges, ADeckGoesUpAlongItsDirectionAndComesDownBroken)
{
    TestWorld w = TestWorld::From_Text("world deck\npicture\n.........\n.........\n.........\n.........\n.........\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    // The mask picks out the bridge flags and the shadow flag. The comparison with the table is
    // exact within it, so a bit too many fails as well as a missing one, while other bits of
    // Flags2 are left out.
    constexpr uint32_t BITS = CELL2_BRIDGE_LEVEL | CELL2_BRIDGE_DECK | CELL2_BRIDGE_200 | CELL2_BRIDGE_GAP |
                              CELL2_BRIDGE_AXIS | CELL2_BRIDGE_1000 | CELL2_SHADOWED;
    struct Case {
        int32_t Direction;
        int32_t DX, DY;
        uint32_t Bits;
        bool Owned;
    };
    // Direction 0 lays the deck along Y, from offset -2 to 1, and direction 6 along X, from -1 to
    // 2. The axis flag is set for direction 0 alone. The centre has no owner; the cells that
    // belong to it point back at it.
    const Case cases[] = {
        {0, 0, 0, BITS & ~CELL2_BRIDGE_GAP, false},
        {0, 0, -1, CELL2_BRIDGE_DECK | CELL2_BRIDGE_200 | CELL2_BRIDGE_AXIS | CELL2_BRIDGE_1000 | CELL2_SHADOWED, true},
        {0, 0, -2, CELL2_BRIDGE_DECK | CELL2_BRIDGE_AXIS | CELL2_BRIDGE_1000 | CELL2_SHADOWED, true},
        {0, 0, -3, CELL2_BRIDGE_1000, false},
        {0, 0, 1, CELL2_BRIDGE_DECK | CELL2_BRIDGE_200 | CELL2_BRIDGE_AXIS | CELL2_SHADOWED, true},
        {6, 0, 0, BITS & ~(CELL2_BRIDGE_GAP | CELL2_BRIDGE_AXIS), false},
        {6, -1, 0, CELL2_BRIDGE_DECK | CELL2_BRIDGE_200 | CELL2_BRIDGE_1000 | CELL2_SHADOWED, true},
        {6, 1, 0, CELL2_BRIDGE_DECK | CELL2_BRIDGE_200 | CELL2_SHADOWED, true},
        {6, 2, 0, CELL2_SHADOWED, true},
    };
    const Cell centre = w.At(4, 2);
    for (const Case& c : cases) {
        // The patch of 7 by 7 cells takes in offset -3, the farthest in the table. Without the
        // reset, bits and owners left by the case before would enter the exact comparison.
        for (int32_t x = -3; x <= 3; ++x) {
            for (int32_t y = -3; y <= 3; ++y) {
                TheMap[Cell(centre.X + x, centre.Y + y)]->Flags2 = 0;
                TheMap[Cell(centre.X + x, centre.Y + y)]->BridgeOwnerCell = nullptr;
            }
        }
        CellClass& deck = *TheMap[centre];
        deck.Set_Bridge_Deck(c.Direction, true);
        CellClass& cell = *TheMap[Cell(centre.X + c.DX, centre.Y + c.DY)];
        EXPECT_EQ(cell.Flags2 & BITS, c.Bits) << c.Direction << " at " << c.DX << "," << c.DY;
        EXPECT_EQ(cell.BridgeOwnerCell, c.Owned ? &deck : nullptr) << c.Direction << " at " << c.DX << "," << c.DY;
        // The deck's state byte also tells the axis: an intact deck along Y holds 0 when laid with
        // direction 0, and one laid with direction 6 holds 9.
        EXPECT_EQ(deck.OverlayData, c.Direction == 0 ? 0 : 9);

        // Down: no deck, broken, no owner, each deck cell collapsed.
        TheMap.CollapsedDeckCells.Clear();
        // The collapsed list is emptied just before this call, so the count below belongs to this
        // one lowering.
        deck.Set_Bridge_Deck(c.Direction, false);
        EXPECT_EQ(cell.Flags2 & (CELL2_BRIDGE_DECK | CELL2_BRIDGE_1000), 0u);
        EXPECT_EQ(cell.BridgeOwnerCell, nullptr);
        // Four is the centre plus the three owned cells that the table lists for either direction.
        EXPECT_EQ(TheMap.CollapsedDeckCells.Count(), 4);
    }

    // A deck at the edge of the grid leaves the shared null cell alone.
    const uint32_t null_flags = MapClass::NullCell.Flags2;
    // The walk looks for the first held cell with no neighbour at Y - 1. A deck of direction 0
    // reaches toward lower Y, so there it must run off the grid.
    for (int32_t slot = TheMap.Next_Held_Slot(0); slot < MapClass::GRID_SLOTS; slot = TheMap.Next_Held_Slot(slot + 1)) {
        CellClass& cell = *TheMap.Cells[slot];
        if (!TheMap.Cell_Exists(Cell(cell.MapCoords.X, cell.MapCoords.Y - 1))) {
            TheMap.CollapsedDeckCells.Clear();
            cell.Set_Bridge_Deck(0, true);
            cell.Set_Bridge_Deck(0, false);
            // Lowering may record fewer cells here than on open ground, so the count is left open
            // and just the existence of each recorded cell is checked.
            for (int32_t i = 0; i < TheMap.CollapsedDeckCells.Count(); ++i) {
                EXPECT_TRUE(TheMap.Cell_Exists(TheMap.CollapsedDeckCells[i]));
            }
            break;
        }
    }
    // Coordinates without a cell share NullCell. A flag or owner written to it would show up at
    // every such coordinate, so both must come through the raising and lowering unchanged.
    EXPECT_EQ(MapClass::NullCell.Flags2, null_flags);
    EXPECT_EQ(MapClass::NullCell.BridgeOwnerCell, nullptr);
}

// Collapse_Contents is called straight on a land cell at the picture's corner, away from the
// bridge, so the effects seen come from that call and not from a falling deck.
TEST(WorldBridges, ACollapsingDeckCrushesTheGroundAndDropsNothingWhileEditing)
{
    HighBridge b(HighCases[0]);
    ASSERT_TRUE(b.World.Loaded()) << b.World.Error();
    auto* const type = b.World.Type<UnitTypeClass>("TANK");
    ASSERT_NE(type, nullptr);
    auto tank = b.World.Make(type, b.World.House("Azure"), 0, 0);
    ASSERT_NE(tank, nullptr);
    CellClass& cell = *TheMap[b.World.At(0, 0)];
    cell.Add_Object(tank.get(), false);
    ASSERT_EQ(cell.FirstObject, tank.get());

    // The switch is global, so it goes back to false right after the call. No assertion that could
    // leave the test stands between the two assignments.
    MapEditing = true;
    TheMap.CollapsedDeckCells.Clear();
    cell.Collapse_Contents();
    MapEditing = false;
    EXPECT_GT(tank->Strength, 0);
    EXPECT_EQ(TheMap.CollapsedDeckCells.Count(), 0);

    // Debris only with bridge explosions, drawn from the scenario's
    // generator; the tank dies whatever its strength.
    auto explosions = Rules->BridgeExplosions;
    // The rules list is copied first and put back later, since other tests read the same rules.
    // With the list empty, the animation count must stay as it was although the cell is now
    // recorded as collapsed.
    Rules->BridgeExplosions.Clear();
    const int32_t anims = AnimList.Count();
    tank->Strength = 30000;
    cell.Collapse_Contents();
    EXPECT_EQ(tank->Strength, 0);
    EXPECT_EQ(AnimList.Count(), anims);
    EXPECT_EQ(TheMap.CollapsedDeckCells.Count(), 1);
    Rules->BridgeExplosions = explosions;
    // The cell's chain holds a plain pointer to the tank, which the local smart pointer owns. The
    // tank has to leave the chain before it is destroyed at the end of the test.
    cell.Remove_Object(tank.get(), false);
}

// Both hits land on the piece, off the deck, so the changes seen on deck cells 3 and 5 are what
// the piece passes on to its neighbours.
TEST(WorldBridges, TwoHitsOnAMiddlePieceBreakThenCollapseIt)
{
    for (const HighCase& c : HighCases) {
        SCOPED_TRACE(c.Name);
        HighBridge b(c);
        ASSERT_TRUE(b.World.Loaded()) << b.World.Error();
        ASSERT_EQ(b.Variant(), bridge::INTACT);
        for (const int32_t along : {3, 4, 5}) {
            ASSERT_TRUE(bridge::Is_State_Cell(b.Of(along))) << along;
        }
        // Cell 6 is the far head's anchor. It holds no deck state, and its damage shows through
        // the second-variant flag instead.
        EXPECT_FALSE(bridge::Is_State_Cell(b.Of(6)));
        const int32_t intact = b.State(4);
        EXPECT_EQ(intact, b.AlongX ? 0 : 9);
        const int32_t level = b.Of(4).Level;
        EXPECT_TRUE(b.Banks_Joined());

        // False does not mean that nothing happened: the hit broke the piece. In these tests true
        // comes back when a deck cell falls or an overlay section breaks through.
        EXPECT_FALSE(TheMap.Damage_Bridge_At(b.Piece()));
        EXPECT_EQ(b.Variant(), bridge::BROKEN_BOTH);
        // The suffix names the side on which the cell's support suffered. The pier, cell 4, lies
        // on side A of cell 5 and on side B of cell 3, so one hit gives the two cells different
        // states.
        EXPECT_EQ(b.State(5), b.AlongX ? bridge::X_BROKEN_A : bridge::Y_BROKEN_A);
        EXPECT_EQ(b.State(3), b.AlongX ? bridge::X_BROKEN_B : bridge::Y_BROKEN_B);
        EXPECT_NE(b.Of(2).Flags2 & CELL2_SECOND_VARIANT, 0u) << "the near head cracks";
        EXPECT_EQ(b.Of(6).Flags2 & CELL2_SECOND_VARIANT, 0u);
        // A broken piece still carries traffic. The banks part at the second hit, when the piece
        // collapses.
        EXPECT_TRUE(b.Banks_Joined());

        // The whole piece goes: false, the deck marked lost on both sides,
        // the piece a level band lower, the link down and the banks parted.
        EXPECT_FALSE(TheMap.Damage_Bridge_At(b.Piece()));
        EXPECT_EQ(b.Variant(), bridge::COLLAPSED);
        EXPECT_EQ(b.Of(4).Level, level - 4);
        EXPECT_EQ(b.State(5), b.AlongX ? bridge::X_LOST_A : bridge::Y_LOST_A);
        EXPECT_EQ(b.State(3), b.AlongX ? bridge::X_LOST_B : bridge::Y_LOST_B);
        EXPECT_FALSE(b.Banks_Joined());
        // A collapsed piece takes no more hits.
        EXPECT_FALSE(TheMap.Damage_Bridge_At(b.Piece()));
        // The return value is false for a hit that takes effect on the piece and for one that does
        // not, so the unchanged variant is what proves that the third hit did nothing.
        EXPECT_EQ(b.Variant(), bridge::COLLAPSED);

        // The deck cell that lost its support toward A falls when hit, and
        // its collapse cracks the far head.
        EXPECT_TRUE(TheMap.Damage_Bridge_At(b.At(5)));
        EXPECT_FALSE(bridge::Is_Deck_Cell(b.Of(5)));
        // An overlay index of -1 means no overlay: the deck is gone from the cell, not merely
        // marked as damaged.
        EXPECT_EQ(b.Of(5).OverlayTypeIndex, -1);
        EXPECT_NE(b.Of(6).Flags2 & CELL2_SECOND_VARIANT, 0u);
        EXPECT_TRUE(TheMap.Bridge_Needs_Repair(b.At(7))) << "the far head's link is down";
    }
}

// Here the hits go to the deck line itself and not to the middle piece. Cell 3 goes from intact to
// broken on both sides, and the second hit takes it down, which returns true.
TEST(WorldBridges, ADeckStateCellBreaksOnceThenFalls)
{
    for (const HighCase& c : HighCases) {
        SCOPED_TRACE(c.Name);
        HighBridge b(c);
        ASSERT_TRUE(b.World.Loaded()) << b.World.Error();
        EXPECT_FALSE(TheMap.Damage_Bridge_At(b.At(3)));
        EXPECT_EQ(b.State(3), b.AlongX ? bridge::X_BROKEN_BOTH : bridge::Y_BROKEN_BOTH);
        // The side-A step reaches the next deck cell.
        EXPECT_EQ(b.State(4), b.AlongX ? bridge::X_BROKEN_A : bridge::Y_BROKEN_A);
        EXPECT_TRUE(TheMap.Damage_Bridge_At(b.At(3)));
        EXPECT_FALSE(bridge::Is_Deck_Cell(b.Of(3)));
        // A state byte past the table is no bridge.
        b.Of(4).OverlayData = 40;
        EXPECT_FALSE(TheMap.Damage_Bridge_At(b.At(4)) && bridge::Is_Deck_Cell(b.Of(4)));
    }
}

// The damage is the full sequence: one hit breaks the piece, one collapses it and one drops deck
// cell 5. A repair has to undo all three, including the cracked heads and the lowered ground.
TEST(WorldBridges, RepairRaisesTheCollapsedPieceAndLaysTheDeckAgain)
{
    for (const HighCase& c : HighCases) {
        SCOPED_TRACE(c.Name);
        HighBridge b(c);
        ASSERT_TRUE(b.World.Loaded()) << b.World.Error();
        const int32_t level = b.Of(4).Level;
        TheMap.Damage_Bridge_At(b.Piece());
        TheMap.Damage_Bridge_At(b.Piece());
        TheMap.Damage_Bridge_At(b.At(5));
        ASSERT_FALSE(b.Banks_Joined());

        // The repair starts at the near head's centre, cell 2, and must work its way to the far
        // anchor at cell 6. The later question at cell 7 is asked from the opposite bank.
        TheMap.Repair_Bridge_At(*c.Family, b.At(2));
        EXPECT_EQ(b.Variant(), bridge::INTACT);
        EXPECT_EQ(b.Of(4).Level, level);
        for (const int32_t along : {3, 4, 5}) {
            EXPECT_TRUE(bridge::Is_State_Cell(b.Of(along))) << along;
            // The laid deck must get the intact state of its own axis, 0 along X and 9 along Y.
            // Writing 0 for both would turn a Y deck into an X one.
            EXPECT_EQ(b.State(along), b.AlongX ? 0 : 9) << along;
        }
        EXPECT_EQ(b.Of(2).Flags2 & CELL2_SECOND_VARIANT, 0u);
        EXPECT_EQ(b.Of(6).Flags2 & CELL2_SECOND_VARIANT, 0u);
        EXPECT_TRUE(b.Banks_Joined());
        EXPECT_FALSE(TheMap.Bridge_Needs_Repair(b.At(7)));
    }
}

// A span repair looks 29 cells ahead for the far head: a bridge of 14
// middle pieces (cells 1..33 along X, far anchor 32) is mended from its
// span cell 3, not from its head's centre 2, where only the pieces come back.
TEST(WorldBridges, ASpanRepairReachesTheFarHead29CellsAheadNot30)
{
    // Each row is 35 columns wide: 2 + 31 + 2 for the water rows and 1 + 33 + 1 for the bridge
    // row. Changing the bridge's length moves the far anchor and with it the distance under test.
    const std::string water = ".." + std::string(31, '~') + "..\n";
    const std::string picture = water + water + "." + std::string(33, '=') + ".\n" + water + water;
    for (const int32_t start : {3, 2}) {
        SCOPED_TRACE(start);
        TestWorld w = TestWorld::From_Text("world long\npicture\n" + picture);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        const bridge::Family& family = bridge::CONCRETE;
        CellClass& pier = w.Cell(4, 2);
        CellClass& before = w.Cell(3, 2);
        TheMap.Damage_Bridge_At(w.At(4, 4));
        TheMap.Damage_Bridge_At(w.At(4, 4));
        ASSERT_EQ(bridge::Middle_Variant(family, pier, 1), bridge::COLLAPSED);
        ASSERT_EQ(before.OverlayData, bridge::X_LOST_B);

        TheMap.Repair_Bridge_Span(family, w.At(start, 2), 2, nullptr);
        EXPECT_EQ(bridge::Middle_Variant(family, pier, 1), bridge::INTACT);
        // The anchor at 32 is 29 cells from start 3 and 30 from start 2. From 2 the search ends
        // one cell short, so the piece is raised but cell 3 keeps its lost state.
        EXPECT_EQ(before.OverlayData, start == 3 ? 0 : bridge::X_LOST_B) << "the deck laid again";
    }
}

// The picture holds a concrete bridge on row 2 and a wooden one on row 7, so both families go
// through the resize together.
TEST(WorldBridges, ResizingKeepsEveryDeckWhereThePlacementLaidIt)
{
    TestWorld w = TestWorld::From_Text(
        "world decks\npicture\n"
        ".........\n.........\n.=======.\n.........\n.........\n.........\n.........\n.+++++++.\n.........\n"
        ".........\n.........\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    struct Saved {
        uint32_t Flags;
        uint8_t Data;
        int32_t Overlay;
        Cell Owner;
    };
    // Cells are taken in slot order, which makes the two snapshots comparable index by index as
    // long as the map rectangle is the same.
    const auto snapshot = [] {
        std::vector<Saved> cells;
        for (int32_t s = TheMap.Next_Held_Slot(0); s < MapClass::GRID_SLOTS; s = TheMap.Next_Held_Slot(s + 1)) {
            const CellClass& cell = *TheMap.Cells[s];
            // The mask 0x1FF80 keeps bits 7 to 16 of Flags2. The owner is saved as coordinates and
            // not as a pointer, so the comparison holds even if the cells are new objects after
            // the resize; (-1, -1) stands for no owner.
            cells.push_back({cell.Flags2 & 0x1FF80, cell.OverlayData, cell.OverlayTypeIndex,
                             cell.BridgeOwnerCell != nullptr ? cell.BridgeOwnerCell->MapCoords : Cell(-1, -1)});
        }
        return cells;
    };
    const std::vector<Saved> before = snapshot();
    // The map is resized to the rectangle it already has. Nothing should move, so any difference
    // afterwards comes from the resize failing to carry a deck over.
    ASSERT_TRUE(TheMap.Resize_Map(TheMap.MapRect, false, 0, false));
    const std::vector<Saved> after = snapshot();
    // This must stop the test on a mismatch, because the loop below indexes the second snapshot
    // with the size of the first.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].Flags, before[i].Flags) << i;
        EXPECT_EQ(after[i].Data, before[i].Data) << i;
        EXPECT_EQ(after[i].Overlay, before[i].Overlay) << i;
        EXPECT_EQ(after[i].Owner, before[i].Owner) << i;
    }
}

// An overlay bridge along X over a water strip: sections at columns 1..5,
// their middle lane on row 1.
TEST(WorldBridges, OverlayBridgeSectionsBreakAndRepair)
{
    for (const char symbol : {'-', '%'}) {
        SCOPED_TRACE(symbol);
        const std::string s(5, symbol);
        TestWorld w = TestWorld::From_Text("world low\npicture\n.~~~~~.\n." + s + ".\n.~~~~~.\n");
        ASSERT_TRUE(w.Loaded()) << w.Error();
        const int32_t shift = symbol == '%' ? bridge::CONCRETE_OVERLAY_SHIFT : 0;
        const bridge::Family& family = symbol == '%' ? bridge::CONCRETE : bridge::WOOD;
        // Taking the shift away brings concrete overlay numbers down to the wooden ones, so the
        // constants and plain numbers below serve both symbols. For wood the shift is 0.
        const auto type = [&w, shift](int32_t col, int32_t row) { return w.Cell(col, row).OverlayTypeIndex - shift; };
        EXPECT_EQ(type(1, 1), bridge::X_END_HIGH);
        EXPECT_EQ(type(5, 1), bridge::X_END_LOW);
        // Sections 2 to 4 are three lanes wide, rows 0 to 2, and may show any of four intact
        // variants, hence a range and not one number.
        for (int32_t col = 2; col <= 4; ++col) {
            for (int32_t row = 0; row <= 2; ++row) {
                EXPECT_GE(type(col, row), bridge::X_INTACT);
                EXPECT_LT(type(col, row), bridge::X_INTACT + 4);
            }
        }
        const bool joined = TheMap.Is_Zone_Reachable(w.At(0, 1), w.At(6, 1), NORMAL, false, false, false);
        EXPECT_TRUE(joined);

        // A hit on a side cell damages its section; the neighbours follow.
        EXPECT_FALSE(TheMap.Damage_Bridge_At(w.At(3, 0)));
        // The hit was on row 0, yet all three lanes of column 3 change. Columns 4 and 2 get
        // different numbers, 78 and 79, because the damaged section lies on opposite sides of
        // them.
        for (int32_t row = 0; row <= 2; ++row) {
            EXPECT_EQ(type(3, row), 80);
            EXPECT_EQ(type(4, row), 78);
            EXPECT_EQ(type(2, row), 79);
        }
        // The second hit, now on the middle lane, breaks the section and returns true. One broken
        // section out of five is enough to part the banks.
        EXPECT_TRUE(TheMap.Damage_Bridge_At(w.At(3, 1)));
        EXPECT_EQ(type(3, 1), bridge::X_BROKEN);
        EXPECT_FALSE(TheMap.Damage_Bridge_At(w.At(3, 1))) << "a broken section takes no more hits";
        EXPECT_FALSE(TheMap.Is_Zone_Reachable(w.At(0, 1), w.At(6, 1), NORMAL, false, false, false));
        EXPECT_TRUE(TheMap.Bridge_Needs_Repair(w.At(3, 1)));

        TheMap.Repair_Bridge_At(family, w.At(3, 1));
        for (int32_t col = 2; col <= 4; ++col) {
            // The repair may choose another intact variant than the one before the damage, so
            // again just the range is checked.
            EXPECT_GE(type(col, 1), bridge::X_INTACT);
            EXPECT_LT(type(col, 1), bridge::X_INTACT + 4);
        }
        EXPECT_EQ(type(1, 1), bridge::X_END_HIGH);
        EXPECT_FALSE(TheMap.Bridge_Needs_Repair(w.At(3, 1)));
        EXPECT_TRUE(TheMap.Is_Zone_Reachable(w.At(0, 1), w.At(6, 1), NORMAL, false, false, false));
    }
}

TEST(WorldBridges, ALoneOverlayBridgeCellWritesNothingAround)
{
    TestWorld w = TestWorld::From_Text("world lone\npicture\n.....\n.....\n.....\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    // The number is written straight into the cell, without the other two lanes of its section.
    // Rows 0 and 2 stay at -1, and a hit must neither change the lone cell nor write a section's
    // lanes into them.
    w.Cell(2, 1).OverlayTypeIndex = 76;
    EXPECT_FALSE(TheMap.Damage_Bridge_At(w.At(2, 1)));
    EXPECT_EQ(w.Cell(2, 1).OverlayTypeIndex, 76);
    for (int32_t row = 0; row <= 2; ++row) {
        if (row != 1) {
            EXPECT_EQ(w.Cell(2, row).OverlayTypeIndex, -1) << row;
        }
    }
}

TEST(WorldBridges, AreaDamageReachesOverlayBridgesAndWoodPieces)
{
    struct Case {
        const char* Picture;
        int32_t Col, Row;
    };
    // The overlay bridge answers the blast with a new overlay number, the wooden high bridge with
    // a new tile under its piece at (4, 4). That is why the check further down accepts either
    // change.
    const Case cases[] = {
        {".~~~~~.\n.-----.\n.~~~~~.\n", 3, 1},
        {"..~~~~~..\n..~~~~~..\n.+++++++.\n..~~~~~..\n..~~~~~..\n", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Picture);
        TestWorld w = TestWorld::From_Text(std::string("world area\npicture\n") + c.Picture);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        Scen->Special.IsDestroyableBridges = true;
        WarheadTypeClass* const warhead = Rules->IonCannonWarhead;
        ASSERT_NE(warhead, nullptr);
        // The warhead belongs to the shared rules. Its Wall setting is saved and put back at the
        // end of each case, so the next one starts from the loaded value.
        const bool wall = warhead->Wall;
        warhead->Wall = true;
        // The wood piece's pier is no deck cell: only the bridge test of the
        // area damage lets the blast reach it.
        CellClass& cell = w.Cell(c.Col, c.Row);
        const int32_t overlay = cell.OverlayTypeIndex;
        const int32_t tile = cell.IsoTileTypeIndex;
        Coordinate at = cell.Center_Coord();
        Combat_Damage_Area(at, 100, nullptr, warhead, true);
        EXPECT_TRUE(cell.OverlayTypeIndex != overlay || cell.IsoTileTypeIndex != tile);
        warhead->Wall = wall;
    }
}

// The link list is filled by hand on plain land, so Mark_Bridge_Gap_Cells has just these five
// links to work from. Of them the inactive bridge link from (2, 3) to (8, 3) alone may leave
// marks.
TEST(WorldBridges, GapCellsBandTheBrokenLinks)
{
    TestWorld w = TestWorld::From_Text("world gaps\npicture\n" + std::string(12, '.') + "\n" + std::string(12, '.') +
                                       "\n" + std::string(12, '.') + "\n" + std::string(12, '.') + "\n" +
                                       std::string(12, '.') + "\n" + std::string(12, '.') + "\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const Cell a = w.At(2, 3);
    const Cell b = w.At(8, 3);
    TheMap.ZoneConnections.Clear();
    TheMap.ZoneConnections.Add({a, b, false, ZoneConnectionClass::BRIDGE});
    // Active, tube, coincident and crooked links mark nothing.
    TheMap.ZoneConnections.Add({w.At(2, 0), w.At(8, 0), true, ZoneConnectionClass::BRIDGE});
    TheMap.ZoneConnections.Add({w.At(2, 5), w.At(8, 5), false, ZoneConnectionClass::TUBE});
    TheMap.ZoneConnections.Add({w.At(10, 1), w.At(10, 1), false, ZoneConnectionClass::BRIDGE});
    TheMap.ZoneConnections.Add({w.At(9, 0), w.At(11, 2), false, ZoneConnectionClass::BRIDGE});
    w.Cell(5, 3).Flags2 |= CELL2_BRIDGE_DECK;
    TheMap.Mark_Bridge_Gap_Cells();
    for (int32_t col = 0; col < 12; ++col) {
        for (int32_t row = 0; row < 6; ++row) {
            // The band covers the columns strictly between the ends and the rows from two before
            // the link to one after it. So (4, 1) and (4, 4) are marked, while (4, 5) and the end
            // (2, 3) are not. The deck flag on (5, 3) clears all of column 5.
            const bool band = col > 2 && col < 8 && col != 5 && row >= 1 && row <= 4;
            const uint32_t flags = w.Cell(col, row).Flags2 & (CELL2_BRIDGE_GAP | CELL2_BRIDGE_AXIS);
            EXPECT_EQ(flags, band ? CELL2_BRIDGE_GAP | CELL2_BRIDGE_AXIS : 0u) << col << "," << row;
        }
    }
    // Ends on neither one row nor one column: the walk still ends.
    TheMap.Spring_Bridge_Tags(w.At(1, 1), w.At(4, 5));
    // These links match no real bridge, so they are taken out of the global list before the test
    // ends.
    TheMap.ZoneConnections.Clear();
}

// A tank shells the middle piece of a bridge until it falls; the hut's
// engineer then puts it back.
TEST(WorldBridges, ATankShootsTheBridgeDownAndAnEngineerRepairsIt)
{
    TestWorld w = TestWorld::From_Text(
        "world fight\nrules tiny\nplayer Azure\n"
        "house Azure country=Azure credits=0 control=player\n"
        "house Civilian country=Civilian credits=0 control=computer\n"
        "objects\nAzure TANK 4,8\nAzure TANK 6,8\nAzure ENGINEER 2,5\nCivilian CABHUT 0,6\n"
        "picture\n..~~~~~..\n..~~~~~..\n.=======.\n..~~~~~..\n..~~~~~..\n.........\n.........\n.........\n"
        ".........\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    ASSERT_EQ(Units.Count(), 2);
    UnitClass* const tanks[2] = {Units[0], Units[1]};
    // An empty list gives a null pointer here, so a world that lacks the unit or the building ends
    // at the assertions below and not in a read past the list.
    InfantryClass* engineer = Infantry.Count() > 0 ? Infantry[0] : nullptr;
    BuildingClass* hut = Buildings.Count() > 0 ? Buildings[0] : nullptr;
    ASSERT_NE(engineer, nullptr);
    ASSERT_NE(hut, nullptr);
    ASSERT_TRUE(hut->Type->BridgeRepairHut);

    // The cannon's shells break bridges as generated; the bridge gives way
    // to every one.
    Scen->Special.IsDestroyableBridges = true;
    ASSERT_TRUE(w.Type<WeaponTypeClass>("Cannon")->Warhead->Wall);
    const int32_t strength = Rules->BridgeStrength;
    Rules->BridgeStrength = 1;
    const bridge::Family& family = bridge::CONCRETE;
    CellClass& piece = w.Cell(4, 4);
    // Each tank shells the piece once: the first hit breaks it, the second
    // brings it down.
    for (UnitClass* tank : tanks) {
        // The variant before this tank's turn is the reference: the frame loop stops as soon as it
        // changes, or after 600 frames if the shells never take effect.
        const int32_t variant = bridge::Middle_Variant(family, piece, 1);
        ASSERT_TRUE(w.Order(*tank, MISSION_ATTACK, &piece));
        for (int32_t frame = 0; frame < 600 && bridge::Middle_Variant(family, piece, 1) == variant; ++frame) {
            w.Frame();
        }
        // From intact the hit skips two variants: 1 + 2 gives INTACT + 3, broken on both sides.
        // The next hit adds 1 and gives INTACT + 4, collapsed.
        EXPECT_EQ(bridge::Middle_Variant(family, piece, 1), variant + 1 + (variant == bridge::INTACT ? 2 : 0));
    }
    EXPECT_EQ(bridge::Middle_Variant(family, piece, 1), bridge::COLLAPSED);
    EXPECT_TRUE(TheMap.Bridge_Needs_Repair(w.At(7, 2)));
    Rules->BridgeStrength = strength;
    for (UnitClass* tank : tanks) {
        // The attack orders are replaced before the repair, so that the tanks do not go on
        // shelling the piece that is about to be raised.
        ASSERT_TRUE(w.Order(*tank, MISSION_GUARD, nullptr));
    }
    w.Frame();

    // The repair step is called directly with the engineer and the hut. The walk to the hut is not
    // part of this test.
    InfantryStepRows.Repair_Bridge(*engineer, *hut);
    EXPECT_EQ(bridge::Middle_Variant(family, piece, 1), bridge::INTACT);
    EXPECT_FALSE(TheMap.Bridge_Needs_Repair(w.At(7, 2)));
}

}  // namespace

namespace {

// A tag on a cell of an overlay bridge hears the bridge break.
TEST(WorldBridges, ABreakingBridgeSpringsTheTagsAlongIt)
{
    // The tag sits on (4, 2), a side lane of section 4, while the hits go to (3, 1), the middle
    // lane of the section next to it. The tag must hear the break although its own cell is not the
    // one hit.
    TestWorld w = TestWorld::From_Text(
        "world sprung\nplayer Azure\nhouse Azure country=Azure control=player\n"
        "celltag 4,2 Span\n"
        "triggers\nTriggers B1=Azure,<none>,Span,0,1,1,1,0\nEvents B1=1,31,0,0\nTags Span=0,Span,B1\n"
        "picture\n.~~~~~.\n.-----.\n.~~~~~.\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    // The tags are compared as text, so the first hit is shown to leave every listed tag and
    // trigger as it was.
    const std::string before = w.Tags();
    EXPECT_FALSE(TheMap.Damage_Bridge_At(w.At(3, 1)));
    EXPECT_EQ(w.Tags(), before) << "a damaged section breaks nothing yet";
    EXPECT_TRUE(TheMap.Damage_Bridge_At(w.At(3, 1)));
    // The one-shot trigger went off.
    EXPECT_NE(w.Tags().find("[B1 on destroyed"), std::string::npos) << w.Tags();
}

}  // namespace

namespace {

// Only the first ten ground objects of a cell settle.
TEST(WorldBridges, SettlingDropsTheFirstTenObjects)
{
    TestWorld w = TestWorld::From_Text("world settle\nplayer Azure\nhouse Azure country=Azure control=player\n"
                                       "picture\n.....\n.....\n.....\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    auto* const type = w.Type<UnitTypeClass>("TANK");
    CellClass& cell = w.Cell(2, 1);
    std::vector<std::unique_ptr<TechnoClass>> objects;
    for (int32_t i = 0; i < 12; ++i) {
        objects.push_back(w.Make(type, w.House("Azure"), 2, 1));
        cell.Add_Object(objects.back().get(), false);
        // The height is set after the object joins the cell, so all twelve hang at 100 when the
        // settling starts.
        objects.back()->Set_Height(100);
    }
    std::vector<ObjectClass*> chain;
    // The limit of ten counts along the cell's own chain, which need not follow the order of
    // creation. The order is therefore recorded from the chain before the call: entries 0 to 9
    // must come down to 0, and 10 and 11 stay at 100.
    for (ObjectClass* object = cell.FirstObject; object != nullptr; object = object->Next) {
        chain.push_back(object);
    }
    ASSERT_EQ(chain.size(), 12u);
    cell.Settle_Objects();
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i]->Get_Height(), i < 10 ? 0 : 100) << i;
    }
    for (auto& object : objects) {
        // The cell's chain must let go of the objects before the vector that owns them is
        // destroyed.
        cell.Remove_Object(object.get(), false);
    }
}

}  // namespace

namespace {

// A bomb that goes off on a bridge repair hut brings the bridge beside it
// down, wooden or concrete; on another building it leaves the bridge.
TEST(WorldBridges, ABombOnARepairHutBringsItsBridgeDown)
{
    for (const HighCase& c : HighCases) {
        if (!c.AlongX) {
            continue;
        }
        // The same building type is used both times, with just its repair-hut setting changed. A
        // bridge that falls in one run and stands in the other can then be traced to that setting.
        for (const bool hut : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (hut ? ", hut" : ", other building"));
            HighBridge b(c);
            ASSERT_TRUE(b.World.Loaded()) << b.World.Error();
            Scen->Special.IsDestroyableBridges = true;
            BuildingTypeClass* const type = b.World.Type<BuildingTypeClass>("POWER");
            InfantryTypeClass* const rifle = b.World.Type<InfantryTypeClass>("RIFLE");
            ASSERT_TRUE(type != nullptr && rifle != nullptr);
            type->BridgeRepairHut = hut;
            // On the far bank, three cells from the deck.
            auto building = b.World.Make(type, b.World.House("Azure"), 8, 2);
            auto planter = b.World.Make(rifle, b.World.House("Crimson"), 0, 0);
            ASSERT_TRUE(b.Banks_Joined());
            BulletRows.Plant_Bomb(*planter, *building);
            ASSERT_NE(building->AttachedBomb, nullptr);
            // The bomb is set off by hand, so no frames need to run for a fuse.
            building->AttachedBomb->Detonate();
            EXPECT_EQ(b.Banks_Joined(), !hut);
            // The setting lives on the type and not on the building, so it is cleared for whatever
            // uses the type next.
            type->BridgeRepairHut = false;
            // The spent bomb goes with the list's next pass.
            BombList.BombList_AI();
            EXPECT_EQ(Bombs.Count(), 0);
            building->Remove_From_Map();
        }
    }
}

// The battle world's low bridge north of the ford: a tank on the west bank
// drives across it, keeping to its row; shells break it and the repair
// hut beside it mends it.
TEST(WorldBridges, BattleVehiclesCrossTheLowBridgeShellsBreakItAndItsHutMendsIt)
{
    TestWorld w("battle");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    w.Clear_Infantry();
    constexpr int32_t ROW = 9;
    constexpr int32_t WATER[] = {22, 23, 24};
    for (int32_t col : WATER) {
        ASSERT_TRUE(MapClass::Is_Bridge_Part(w.Cell(col, ROW))) << col;
    }
    // Alone on the map, so that nothing shoots or blocks it.
    w.Clear_Vehicles();
    std::unique_ptr<UnitClass> made = w.Make_Unit(w.Type<UnitTypeClass>("TANK"), w.House("Azure"), 19, ROW);
    ASSERT_NE(made, nullptr);
    UnitClass* const tank = made.get();
    ASSERT_TRUE(w.Order(*tank, MISSION_MOVE, nullptr, &w.Cell(27, ROW)));
    bool on_bridge = false;
    bool off_row = false;
    // The loop ends when the tank arrives or after 1000 steps. The arrival check that follows
    // tells the two apart.
    for (int32_t frame = 0; frame < 1000 && tank->Get_Cell() != w.At(27, ROW); ++frame) {
        w.Logic_Step(1);
        int32_t col = 0, row = 0;
        // The tank's map cell is turned back into picture columns and rows, because the bridge is
        // described in those terms.
        w.Picture_Of(tank->Get_Cell(), col, row);
        // Both flags latch: one step on column 23 of the row is enough to prove the crossing, and
        // one step off the row between columns 22 and 24 is enough to fail it.
        on_bridge = on_bridge || (row == ROW && col == 23);
        off_row = off_row || (col >= 22 && col <= 24 && row != ROW);
    }
    EXPECT_EQ(tank->Get_Cell(), w.At(27, ROW));
    EXPECT_TRUE(on_bridge);
    EXPECT_FALSE(off_row);

    // A cannon shell with the generated rules breaks the section it hits.
    Scen->Special.IsDestroyableBridges = true;
    const int32_t strength = Rules->BridgeStrength;
    // With the strength at 1, a blast of 60 is enough for each of the two hits. The old value is
    // put back before the hut is looked for.
    Rules->BridgeStrength = 1;
    CellClass& middle = w.Cell(23, ROW);
    const int32_t overlay = middle.OverlayTypeIndex;
    WarheadTypeClass* const shell = w.Type<WeaponTypeClass>("Cannon")->Warhead;
    Combat_Damage_Area(middle.Center_Coord(), 60, nullptr, shell, true);
    EXPECT_NE(middle.OverlayTypeIndex, overlay);
    // The second one breaks it.
    Combat_Damage_Area(middle.Center_Coord(), 60, nullptr, shell, true);
    Rules->BridgeStrength = strength;
    EXPECT_EQ(middle.OverlayTypeIndex, bridge::X_BROKEN + bridge::CONCRETE_OVERLAY_SHIFT);

    // The hut on the west bank sees the bridge down and puts it back.
    BuildingClass* hut = nullptr;
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        // The scan keeps the last repair hut in the list, and leaves null if there is none, which
        // the assertion catches.
        hut = Buildings[i]->Type->BridgeRepairHut ? Buildings[i] : hut;
    }
    ASSERT_NE(hut, nullptr);
    EXPECT_TRUE(TheMap.Bridge_Needs_Repair(hut->Get_Cell()));
    // Here the hut's own step does the repair, with no engineer involved.
    BuildingAIRows.Repair_Bridge(*hut);
    // Wood_Overlay turns the concrete number into the wooden numbering, so the intact range can be
    // tested without the shift.
    const int32_t mended = bridge::Wood_Overlay(bridge::CONCRETE, middle.OverlayTypeIndex);
    EXPECT_TRUE(mended >= bridge::X_INTACT && mended < bridge::X_INTACT + bridge::INTACT_VARIANTS) << mended;
    EXPECT_FALSE(TheMap.Bridge_Needs_Repair(hut->Get_Cell()));
}

}  // namespace

namespace {

// What a saved game must give back of a high bridge along X: the run's and
// the piece's cells.
struct BridgeCells {
    std::vector<int32_t> Words;
    // The defaulted comparison compares the word lists, so the order in which the cells are
    // written must be the same on both sides. Having one function fill them sees to that.
    bool operator==(const BridgeCells&) const = default;
};

BridgeCells Bridge_Cells(const TestWorld& w)
{
    BridgeCells out;
    // Columns 0 to 8 and rows 1 to 4 take in the deck on row 2 and the piece's cell (4, 4). That
    // is 36 cells of six words, plus one word for the collapsed count: 217 in all.
    for (int32_t col = 0; col < 9; ++col) {
        for (int32_t row = 1; row < 5; ++row) {
            const CellClass& cell = w.Cell(col, row);
            out.Words.insert(out.Words.end(), {cell.IsoTileTypeIndex, cell.IsoTileSubIndex, cell.Level,
                                               cell.OverlayTypeIndex, cell.OverlayData, int32_t(cell.Flags2)});
        }
    }
    out.Words.push_back(TheMap.CollapsedDeckCells.Count());
    return out;
}

// A bridge saved while its debris is still in the air comes back as it
// was, and the game goes on from there alike.
TEST(WorldBridges, ASaveDuringACollapseKeepsTheBridgeAndTheGame)
{
    TestWorld w = TestWorld::From_Text(
        "world fall\nrules tiny\nplayer Azure\nhouse Azure country=Azure credits=0 control=player\n"
        "objects\nAzure TANK 4,7\npicture\n..~~~~~..\n..~~~~~..\n.=======.\n..~~~~~..\n..~~~~~..\n.........\n"
        ".........\n.........\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    w.Frame(2);
    // Three hits: break the piece, collapse it, then drop deck cell 5. Together they leave a
    // fallen bridge with debris in the air.
    TheMap.Damage_Bridge_At(w.At(4, 4));
    TheMap.Damage_Bridge_At(w.At(4, 4));
    TheMap.Damage_Bridge_At(w.At(5, 2));
    ASSERT_EQ(bridge::Middle_Variant(bridge::CONCRETE, w.Cell(4, 4), 1), bridge::COLLAPSED);
    w.Frame(2);
    // Without running animations the save would not cover a collapse in progress, so the test
    // stops here if there are none.
    ASSERT_GT(AnimList.Count(), 0) << "the debris still flies";

    const uint32_t digest = w.State_Digest(false);
    // Both records are taken before the save and hold values, not references to cells, so they
    // stay valid whatever the load does to the map.
    const BridgeCells cells = Bridge_Cells(w);
    ASSERT_TRUE(w.Save_Load());
    EXPECT_EQ(w.State_Digest(false), digest);
    EXPECT_TRUE(Bridge_Cells(w) == cells);
    EXPECT_TRUE(TheMap.Bridge_Needs_Repair(w.At(7, 2)));
    // Running on after the load shows that the restored animations still advance and finish, which
    // the equal digests alone would not prove.
    w.Frame(30);
    EXPECT_EQ(AnimList.Count(), 0) << "the debris came down";
}

// A fallen bridge as the screen draws it, frozen as a checksum.
TEST(WorldBridges, ACollapsedBridgeDrawsTheGoldenPixels)
{
    constexpr int32_t WIDTH = 640;
    constexpr int32_t HEIGHT = 400;
    TestWorld w = TestWorld::From_Text("world drawn\npicture\n" + High_Bridge('=', true));
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const TRect<int32_t> area(0, 0, 9, 5);
    const auto crc_of = [&] {
        // Each call draws on a fresh surface of two bytes per pixel, so nothing of the intact
        // picture is left under the fallen one. The checksum covers 640 * 400 * 2 = 512000 bytes
        // from the first pixel on.
        BSurface screen(WIDTH, HEIGHT, 2);
        w.Draw_Cells(area, screen);
        CRCAccumulator crc;
        crc.Add_Buffer(screen.Lock(0, 0), WIDTH * HEIGHT * 2);
        return crc.Value();
    };
    const int32_t intact = crc_of();
    TheMap.Damage_Bridge_At(w.At(4, 4));
    TheMap.Damage_Bridge_At(w.At(4, 4));
    TheMap.Damage_Bridge_At(w.At(5, 2));
    // Deck cells 5 and 3 both lost their support when the piece collapsed. Dropping them too puts
    // the whole fallen span into the picture.
    TheMap.Damage_Bridge_At(w.At(3, 2));
    const int32_t fallen = crc_of();
    // This catches drawing that ignores the damage, a failure that the frozen value alone would
    // not explain.
    EXPECT_NE(fallen, intact);
    EXPECT_EQ(fallen, -978649630) << "fallen";
}

}  // namespace
