#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/class_factories.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "game/main_loop.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "game/selection.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

constexpr const char* FLAT =
    "world pick\n"
    "picture\n"
    "........\n"
    "........\n"
    "........\n"
    "........\n"
    "........\n"
    "........\n"
    "........\n";

Coordinate Centre_Of(const Cell& cell)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

// Which cell's image covers a cell: the cell itself unless a cell in front
// of it (higher X and Y) stands high enough for its image to reach back over
// it. The cells set here are offsets from the asked cell (2, 2).
TEST(CoveringCell, HigherGroundInFrontCoversACell)
{
    struct Raised {
        int32_t DX, DY;
        int8_t Level;
        uint32_t Flags2;
    };
    struct Case {
        const char* Name;
        std::vector<Raised> Cells;
        Cell Expected;  // offset
    };
    const Case cases[] = {
        {"flat", {}, Cell(0, 0)},
        {"one level, next cell", {{1, 1, 1, 0}}, Cell(1, 1)},
        {"two levels, next cell", {{1, 1, 2, 0}}, Cell(1, 1)},
        {"two levels, two cells away", {{2, 2, 2, 0}}, Cell(0, 0)},
        {"three levels, two cells away", {{2, 2, 3, 0}}, Cell(2, 2)},
        {"the farther one first", {{1, 1, 1, 0}, {2, 2, 3, 0}}, Cell(2, 2)},
        {"same height", {{0, 0, 1, 0}, {1, 1, 1, 0}}, Cell(0, 0)},
        {"one above a raised cell", {{0, 0, 1, 0}, {1, 1, 2, 0}}, Cell(1, 1)},
        {"lower ground in front", {{0, 0, 2, 0}}, Cell(0, 0)},
        {"off the diagonal", {{1, 0, 4, 0}, {0, 1, 4, 0}}, Cell(0, 0)},
        {"deck, cell not at bridge level", {{1, 1, 0, CELL2_BRIDGE_DECK}}, Cell(0, 0)},
        {"deck in front of a bridge-level cell", {{0, 0, 0, CELL2_BRIDGE_LEVEL}, {1, 1, 0, CELL2_BRIDGE_DECK}},
         Cell(1, 1)},
        {"deck two cells away", {{0, 0, 0, CELL2_BRIDGE_LEVEL}, {2, 2, 0, CELL2_BRIDGE_DECK}}, Cell(2, 2)},
    };
    TestWorld w = TestWorld::From_Text(FLAT);
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const Cell asked = w.At(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const Raised& r : c.Cells) {
            w.Cell(2 + r.DX, 2 + r.DY).Level = r.Level;
            w.Cell(2 + r.DX, 2 + r.DY).Flags2 |= r.Flags2;
        }
        const Cell expected = w.At(2 + c.Expected.X, 2 + c.Expected.Y);
        EXPECT_EQ(Tactical::Covering_Cell(Centre_Of(asked)), expected);
        // Anywhere in the cell, at any height.
        EXPECT_EQ(Tactical::Covering_Cell(Coordinate(asked.X * 256 + 3, asked.Y * 256 + 250, 900)), expected);
        for (const Raised& r : c.Cells) {
            w.Cell(2 + r.DX, 2 + r.DY).Level = 0;
            w.Cell(2 + r.DX, 2 + r.DY).Flags2 &= ~r.Flags2;
        }
    }
}

// Heights as the world's reader sets them: the ground just behind the raised
// block is hidden by its corner, the block's own cells and the ground beside
// it are not.
TEST(CoveringCell, OnAGeneratedPlateau)
{
    TestWorld w = TestWorld::From_Text(std::string(FLAT) +
                                       "levels\n"
                                       "00000000\n"
                                       "00000000\n"
                                       "00000000\n"
                                       "00011100\n"
                                       "00011100\n"
                                       "00000000\n"
                                       "00000000\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    ASSERT_EQ(w.Cell(3, 3).Level, 1) << w.Dump();
    struct Case {
        int32_t Col, Row, CoverCol, CoverRow;
    };
    const Case cases[] = {
        {2, 2, 3, 3}, {2, 3, 3, 4}, {4, 2, 5, 3}, {3, 3, 3, 3}, {4, 4, 4, 4},
        {1, 1, 1, 1}, {2, 1, 2, 1}, {6, 2, 6, 2}, {5, 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Col << "," << c.Row);
        EXPECT_EQ(Tactical::Covering_Cell(Centre_Of(w.At(c.Col, c.Row))), w.At(c.CoverCol, c.CoverRow));
    }
}

// A view over a world: the tactical rectangle away from the screen's corner
// so that surface and client points differ.
class PickTest : public ::testing::Test {
protected:
    PickTest()
    {
        KeptRect = TacticalRect;
        KeptSession = Session.Type;
        TacticalRect = TRect<int32_t>(16, 8, 800, 600);
        View.Set_View_Rect(TacticalRect);
        View.TopLeft = Point2D(-400, -100);
        View.VisibleObjectCount = 0;
    }
    ~PickTest() override
    {
        Unselect_All();
        TacticalRect = KeptRect;
        Session.Type = KeptSession;
        TypeSelectHeld = false;
    }

    Point2D Client_Of(const Coordinate& coord) const { return Tactical::Coord_To_Pixel(coord) - View.TopLeft; }
    Point2D Surface_Of(const Point2D& client) const
    {
        return Point2D(client.X + TacticalRect.X, client.Y + TacticalRect.Y);
    }

    Tactical View;
    TRect<int32_t> KeptRect;
    GameType KeptSession = GAME_NORMAL;
};

class PlateauPick : public PickTest {
protected:
    TestWorld World = TestWorld::From_Text(std::string(FLAT) +
                                           "levels\n"
                                           "00000000\n"
                                           "00000000\n"
                                           "00000000\n"
                                           "00011100\n"
                                           "00011100\n"
                                           "00000000\n"
                                           "00000000\n");
};

// A raised cell covers the flat ground behind it: a point on its raised
// image picks it, not the cell the point would lie on if all were flat.
TEST_F(PlateauPick, ClickCellPicksTheRaisedCellOverTheGroundBehind)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    const Cell hill = World.At(4, 4);
    const Cell behind = World.At(3, 3);
    ASSERT_EQ(World.Cell(4, 4).Level, 1);
    const Point2D centre = Client_Of(Centre_Of(hill));
    struct Case {
        const char* Name;
        Point2D Client;
        Cell Expected;
    };
    const Case cases[] = {
        {"flat centre: the cell behind", centre - Point2D(0, 22), behind},
        {"raised centre", centre - Point2D(0, 15), hill},
        {"upper half of the raised image", centre - Point2D(0, 22), hill},
        {"lower half of the raised image", centre - Point2D(0, 5), hill},
        {"in front of the hill", centre + Point2D(0, 30), World.At(5, 5)},
        {"flat ground beside", Client_Of(Centre_Of(World.At(1, 1))), World.At(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Expected == behind) {
            // With the hill flattened the point lies on the cell behind.
            World.Cell(4, 4).Level = 0;
            EXPECT_EQ(View.Click_Cell(Surface_Of(c.Client)), c.Expected);
            World.Cell(4, 4).Level = 1;
            continue;
        }
        EXPECT_EQ(View.Click_Cell(Surface_Of(c.Client)), c.Expected);
    }
}

class BridgePick : public PickTest {
protected:
    TestWorld World = TestWorld::From_Text(FLAT);
};

// A deck laid along Y (its direction bit set) over five cells: the deck is
// drawn four levels up; a point on the deck cell's own ground is the water
// beside it, which gives the neighbour toward +X unless that neighbour lies
// two levels off.
TEST_F(BridgePick, DeckIsFourLevelsUpAndTheWaterBesideItGoesToTheNeighbour)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    const Cell deck = World.At(4, 3);
    for (int32_t dy = -2; dy <= 2; ++dy) {
        TheMap[Cell(deck.X, deck.Y + dy)]->Flags2 |= CELL2_BRIDGE_DECK | CELL2_BRIDGE_AXIS;
    }
    const Point2D centre = Client_Of(Centre_Of(deck));
    const Cell beside(deck.X + 1, deck.Y);
    struct Case {
        const char* Name;
        Point2D Client;
        int8_t BesideLevel;
        Cell Expected;
    };
    const Case cases[] = {
        {"on the deck", centre - Point2D(0, 60), 0, deck},
        {"on the deck, its lower half", centre - Point2D(0, 50), 0, deck},
        {"the water under the deck", centre, 0, beside},
        {"the water, the neighbour one level up", centre, 1, beside},
        {"the water, the neighbour two levels up", centre, 2, deck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TheMap[beside]->Level = c.BesideLevel;
        EXPECT_EQ(View.Click_Cell(Surface_Of(c.Client)), c.Expected);
    }
    TheMap[beside]->Level = 0;
    // Without the deck the first point is plain ground two cells behind.
    for (int32_t dy = -2; dy <= 2; ++dy) {
        TheMap[Cell(deck.X, deck.Y + dy)]->Flags2 &= ~(CELL2_BRIDGE_DECK | CELL2_BRIDGE_AXIS);
    }
    EXPECT_EQ(View.Click_Cell(Surface_Of(centre - Point2D(0, 60))), Cell(deck.X - 2, deck.Y - 2));
}

// Tanks of two houses on a flat world, the player's house Azure.
class UnitPick : public PickTest {
protected:
    UnitPick()
    {
        Register_Class_Factories();
        World.Set_Player(Azure);
        Session.Type = GAME_NORMAL;
    }

    // Lists a tank in the visible objects at a client point of our choosing.
    UnitClass* Listed(std::unique_ptr<UnitClass>& unit, HouseClass* house, int32_t col, const Point2D& client)
    {
        unit = World.Make_Unit(Tank, house, col, 2);
        EXPECT_TRUE(View.Register_Visible_Object(unit.get(), client.X, client.Y));
        return unit.get();
    }

    TestWorld World = TestWorld::From_Text(FLAT);
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    std::unique_ptr<UnitClass> First, Second, Enemy;
};

// Distance squared with the vertical halved, below 200; the first listed on
// a tie; without a hit the first object of the cell under the point.
TEST_F(UnitPick, ObjectAtClientTakesTheNearestListedObjectWithinReach)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    UnitClass* first = Listed(First, Azure, 1, Point2D(100, 100));
    UnitClass* second = Listed(Second, Azure, 2, Point2D(110, 100));
    struct Case {
        Point2D Client;
        ObjectClass* Expected;
    };
    const Case cases[] = {
        {{104, 100}, first},  {{106, 100}, second}, {{105, 100}, first},
        {{95, 110}, first},   {{100, 119}, first},  {{100, 121}, nullptr},
        {{86, 100}, first},   {{85, 100}, nullptr},  {{125, 100}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Client.X << "," << c.Client.Y);
        EXPECT_EQ(View.Object_At_Client(c.Client), c.Expected);
    }
    // Where the list has nothing, the cell's own first object.
    const Point2D on_first = Client_Of(first->Center_Coord());
    EXPECT_EQ(View.Object_At_Client(on_first + Point2D(15, 0)), first);
}

TEST_F(UnitPick, BandSelectsThePlayersListedObjectsEitherWayRound)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    UnitClass* first = Listed(First, Azure, 1, Point2D(100, 100));
    UnitClass* second = Listed(Second, Azure, 2, Point2D(150, 120));
    Listed(Enemy, Crimson, 3, Point2D(120, 110));
    // Off the list by more than 32 pixels: never in a band.
    EXPECT_FALSE(View.Register_Visible_Object(Enemy.get(), -33, 50));

    // The selection keeps its own order.
    const auto selected = [] {
        std::set<ObjectClass*> set;
        for (int32_t i = 0; i < CurrentObjects.Count(); ++i) {
            set.insert(CurrentObjects[i]);
        }
        return set;
    };
    struct Case {
        const char* Name;
        Point2D Start, End;
        std::set<ObjectClass*> Expected;
    };
    const std::set<ObjectClass*> players = {first, second};
    const Case cases[] = {
        {"left to right", {90, 90}, {150, 120}, players},
        {"right to left", {150, 120}, {90, 90}, players},
        {"bottom left to top right", {90, 120}, {150, 90}, players},
        // The corner under the cursor is inside; one short of it is not.
        {"one short", {90, 90}, {149, 119}, {first}},
        {"only the enemy", {115, 105}, {125, 115}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Unselect_All();
        View.Band_Start(c.Start);
        View.Band_Start(Point2D(1, 1));  // a running band keeps its start
        View.Band_Update(c.End);
        EXPECT_TRUE(View.Band_Has_Objects());
        View.Band_Select(nullptr);
        EXPECT_FALSE(View.Band_Active());
        EXPECT_EQ(selected(), c.Expected);
        EXPECT_TRUE(SelectionVoice);
    }

    // With a callback every listed object in the band is handed over, the
    // enemy's too, and nothing is selected.
    Unselect_All();
    static std::vector<ObjectClass*> handed;
    handed.clear();
    View.Band_Start(Point2D(90, 90));
    View.Band_Update(Point2D(150, 120));
    View.Band_Select([](ObjectClass& object) { handed.push_back(&object); });
    EXPECT_EQ(handed, (std::vector<ObjectClass*>{first, second, Enemy.get()}));
    EXPECT_TRUE(selected().empty());

    View.Band_Start(Point2D(300, 300));
    View.Band_Update(Point2D(320, 330));
    EXPECT_FALSE(View.Band_Has_Objects());
    View.Band_Clear();
    EXPECT_EQ(View.BandStart, Point2D());
    EXPECT_EQ(View.BandEnd, Point2D());
    EXPECT_FALSE(View.Band_Has_Objects());
}

TEST_F(UnitPick, UnselectIfNotOwnDropsALoneStranger)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Listed(First, Azure, 1, Point2D(100, 100));
    Listed(Enemy, Crimson, 3, Point2D(120, 110));
    const auto select = [](ObjectClass* object) {
        object->IsSelected = true;
        CurrentObjects.Add(object);
    };
    for (GameType type : {GAME_NORMAL, GAME_SKIRMISH}) {
        SCOPED_TRACE(type);
        Session.Type = type;
        Unselect_All();
        select(Enemy.get());
        EXPECT_TRUE(Tactical::Unselect_If_Not_Own());
        EXPECT_EQ(CurrentObjects.Count(), 0);
        EXPECT_FALSE(Enemy->IsSelected);
        select(First.get());
        EXPECT_FALSE(Tactical::Unselect_If_Not_Own());
        EXPECT_EQ(CurrentObjects.Count(), 1);
        // Not alone: left as it is.
        select(Enemy.get());
        EXPECT_FALSE(Tactical::Unselect_If_Not_Own());
        EXPECT_EQ(CurrentObjects.Count(), 2);
        Tactical::Tactical_Unselect_All();
        EXPECT_EQ(CurrentObjects.Count(), 0);
    }
}

// The outline in palette entry 15, inside the tactical rectangle, whose
// origin moves it on the surface.
TEST_F(PickTest, DrawBandOutlinesTheBandInEntryFifteen)
{
    Use_565();
    PaletteClass palette;
    palette[15] = RGBClass(248, 0, 248);
    BSurface page(840, 620, 2);
    ConvertClass converter(palette, palette, page, 1, false);
    ConvertClass* const kept_drawer = PaletteDrawer;
    Surface* const kept_surface = DrawingSurface;
    PaletteDrawer = &converter;
    DrawingSurface = &page;
    const unsigned colour = DSurface::Pack_RGB(248, 0, 248);

    View.Draw_Band();
    EXPECT_EQ(page.Get_Pixel(Point2D(16, 8)), 0u);
    // Drawn right to left and upward: the same outline.
    View.Band_Start(Point2D(60, 50));
    View.Band_Update(Point2D(20, 30));
    View.Draw_Band();
    const int32_t x0 = TacticalRect.X + 20, y0 = TacticalRect.Y + 30;
    const int32_t x1 = TacticalRect.X + 60, y1 = TacticalRect.Y + 50;
    for (const Point2D& p : {Point2D(x0, y0), Point2D(x1, y0), Point2D(x0, y1), Point2D(x1, y1), Point2D(x0 + 7, y0),
                             Point2D(x0, y0 + 9)}) {
        EXPECT_EQ(page.Get_Pixel(p), colour) << p.X << "," << p.Y;
    }
    EXPECT_EQ(page.Get_Pixel(Point2D(x0 + 1, y0 + 1)), 0u);
    EXPECT_EQ(page.Get_Pixel(Point2D(x1 + 1, y0)), 0u);
    EXPECT_EQ(page.Get_Pixel(Point2D(x0 - 1, y0)), 0u);
    PaletteDrawer = kept_drawer;
    DrawingSurface = kept_surface;
}

}  // namespace
