/*
 * Checks four map routines on a small flat world: where a raised enemy wall stops a shot, how a
 * new post fills the gaps to its partners with further posts or by overlay pieces, and how walls
 * get owners. The fixture swaps two global hooks for fakes, so posts made by a fill land in Made
 * and a cell can be blocked by listing it in Refused. Tests stand their own posts through Stand,
 * call the routine, then compare picture cells or owner IDs. Both lists and the hooks outlive a
 * test, so the fixture's destructor empties and restores them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/wall_type_fixture.h"
#include "objects/core/techno.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/techno_type_rows.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Overlay index of the wall under test; the tests use the next index, 3, for an overlay that must
// not count.
constexpr int32_t CONCRETE = 2;

// Posts the fills make, and the cells a fake building test refuses.
std::vector<ObjectClass*> Made;
std::vector<Cell> Refused;

ObjectClass* Make_Post(BuildingTypeClass& type, HouseClass* house)
{
    // Made holds raw pointers and owns the posts until Clear_Made deletes them.
    Made.push_back(new TestBuilding(&type, house));
    return Made.back();
}

// Speed type, building type and house are ignored, so terrain and occupants never block a fill
// here; a cell is refused just when a test lists it.
bool Building_Test(const CellClass& cell, ::SpeedType, const BuildingTypeClass*, HouseClass*)
{
    return std::find(Refused.begin(), Refused.end(), cell.MapCoords) == Refused.end();
}

// A flat world with two houses; "WALL" is the post type, on the map's own
// X (columns) and Y (rows) from the picture's top-left cell.
class WallLinesTest : public ::testing::Test {
protected:
    WallLinesTest()
        : World(TestWorld::From_Text("world lines\nhouse Azure country=Azure control=player\n"
                                     "house Crimson country=Crimson control=computer\npicture\n" +
                                     Rows(12, 9)))
    {
        Post = World.Type<BuildingTypeClass>("WALL");
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        // Saved before the fakes go in, because both tables are global and the destructor has to
        // put the real entries back for later tests.
        SavedRows = TechnoRows;
        SavedTest = MapRows.Can_Place_Building;
        TechnoRows.Create_Building = &Make_Post;
        MapRows.Can_Place_Building = &Building_Test;
    }
    ~WallLinesTest() override
    {
        // Cells keep plain pointers to the posts, so each post is taken off its cell and the map
        // before Stood destroys it.
        for (auto& [object, cell] : Stood) {
            cell->Remove_Object(object.get(), false);
            object->Remove_From_Map();
        }
        // Frees posts that a fill made after a test's last own cleanup, for example when an
        // expectation of no posts fails.
        Clear_Made();
        Refused.clear();
        TechnoRows = SavedRows;
        MapRows.Can_Place_Building = SavedTest;
    }

    static std::string Rows(int32_t width, int32_t height)
    {
        std::string rows;
        for (int32_t i = 0; i < height; ++i) {
            rows += std::string(size_t(width), '.') + "\n";
        }
        return rows;
    }

    // A post of the house standing in picture cell (col, row).
    void Stand(HouseClass* house, int32_t col, int32_t row)
    {
        std::unique_ptr<TechnoClass> post = World.Make(Post, house, col, row);
        // Placing marks no cell of a test building: its cell takes it by hand.
        CellClass* const cell = &World.Cell(col, row);
        cell->Add_Object(post.get(), false);
        Stood.emplace_back(std::move(post), cell);
    }

    static void Clear_Made()
    {
        // Each post leaves the map before it is deleted, and emptying the list lets the next
        // case's Made_Cells start from nothing.
        for (ObjectClass* object : Made) {
            object->Remove_From_Map();
            delete object;
        }
        Made.clear();
    }

    // The picture cells of the posts made, in order.
    std::vector<std::pair<int32_t, int32_t>> Made_Cells() const
    {
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const ObjectClass* object : Made) {
            int32_t col = 0;
            int32_t row = 0;
            World.Picture_Of(Cell_Of(object->Coord), col, row);
            cells.emplace_back(col, row);
        }
        return cells;
    }

    // A cell is 256 leptons wide, so its middle is 128 in: map cell (10, 7) gives (2688, 1920).
    Coordinate Centre(int32_t col, int32_t row) const
    {
        const Cell cell = World.At(col, row);
        return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    }

    // Declared before Stood and so destroyed after it: the posts go while their world still
    // exists.
    TestWorld World;
    BuildingTypeClass* Post = nullptr;
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
    std::vector<std::pair<std::unique_ptr<TechnoClass>, CellClass*>> Stood;
    TechnoTypeRows SavedRows;
    decltype(MapRows.Can_Place_Building) SavedTest = nullptr;
};

TEST_F(WallLinesTest, ShotsStopAtRaisedEnemyPosts)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    ASSERT_NE(Post, nullptr);
    Post->FirestormWall = true;
    Crimson->IsFirestormActive = true;
    Stand(Crimson, 4, 4);
    const Coordinate none;
    const Coordinate wall = Centre(4, 4);
    const Cell w = World.At(4, 4);
    // Leptons at (dx, dy) from the wall cell's top-left corner.
    const auto near = [&](int32_t dx, int32_t dy) { return Coordinate(w.X * 256 + dx, w.Y * 256 + dy, 0); };
    // A default Coordinate in Expected means that nothing stopped the shot.
    struct Case {
        const char* Name;
        Coordinate From, To;
        HouseClass* Shooter;
        bool Raised;
        Coordinate Expected;
    };
    // The first diagonal falls 300 leptons over 900: it enters the wall cell at x 256, y 52 and
    // leaves through its top edge at x 100. The one past the wall is already at y 448 when it
    // reaches x 256, a row below.
    const Case cases[] = {
        // Along a row: the start cell is tested, the target's never.
        {"starts on the wall", Centre(4, 4), Centre(9, 4), Azure, true, wall},
        {"ends on the wall", Centre(0, 4), Centre(4, 4), Azure, true, none},
        {"passes the wall", Centre(8, 4), Centre(1, 4), Azure, true, wall},
        {"down a column", Centre(4, 0), Centre(4, 7), Azure, true, wall},
        {"beside the wall", Centre(5, 0), Centre(5, 7), Azure, true, none},
        {"the owner's own shot", Centre(0, 4), Centre(8, 4), Crimson, true, none},
        {"walls down", Centre(0, 4), Centre(8, 4), Azure, false, none},
        {"no distance", wall, wall, Azure, true, none},
        // Across rows and columns, toward lower X and Y: the edges crossed
        // are walked from the start cell's own; the wall's cell answers with
        // its crossing point.
        {"diagonal", near(700, 200), near(-200, -100), Azure, true, near(0, 0)},
        {"diagonal, walls down", near(700, 200), near(-200, -100), Azure, false, none},
        {"diagonal past the wall", near(700, 300), near(-200, 600), Azure, true, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Crimson->IsFirestormActive = c.Raised;
        EXPECT_EQ(TheMap.Embervane_Wall_On_Line(c.From, c.To, c.Shooter), c.Expected);
    }
    // Not a wall post: nothing stops the shot.
    Post->FirestormWall = false;
    // The last case left Crimson's walls raised, so the cleared type flag alone accounts for the
    // empty answer.
    EXPECT_EQ(TheMap.Embervane_Wall_On_Line(Centre(0, 4), Centre(8, 4), Azure), none);
    Crimson->IsFirestormActive = false;
}

// A new post at (2, 4) with a reach of three cells.
TEST_F(WallLinesTest, PostsCloseGapsWithinReach)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Post->FirestormWall = true;
    // 1023 leptons, one short of four cells: a partner at column 5 is three cells off and found,
    // one at column 6 is not.
    Post->GuardRange = 3 * 256 + 255;
    // Inside a case these names are cell lists; the bare Azure, Crimson and Refused in the loop
    // still mean the houses and the fake's list.
    struct Case {
        const char* Name;
        std::vector<std::pair<int32_t, int32_t>> Azure, Crimson, Refused;
        std::vector<std::pair<int32_t, int32_t>> Expected;
    };
    // A gap is filled whole or not at all: with (4, 4) refused, (3, 4) stays empty too.
    const Case cases[] = {
        {"partner at the reach", {{5, 4}}, {}, {}, {{3, 4}, {4, 4}}},
        {"one further", {{6, 4}}, {}, {}, {}},
        {"right next to it", {{3, 4}}, {}, {}, {}},
        {"to the north", {{2, 2}}, {}, {}, {{2, 3}}},
        // North first, then east, south and west.
        {"every side", {{2, 1}, {4, 4}, {2, 6}, {0, 4}}, {}, {}, {{2, 3}, {2, 2}, {3, 4}, {2, 5}, {1, 4}}},
        {"one cell blocked", {{5, 4}}, {}, {{4, 4}}, {}},
        {"another house's post", {}, {{4, 4}}, {}, {}},
        {"the nearest partner", {{4, 4}, {5, 4}}, {}, {}, {{3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& [col, row] : c.Azure) {
            Stand(Azure, col, row);
        }
        for (const auto& [col, row] : c.Crimson) {
            Stand(Crimson, col, row);
        }
        for (const auto& [col, row] : c.Refused) {
            Refused.push_back(World.At(col, row));
        }
        // No post stands at (2, 4) itself; the fill works from the cell it is given and does not
        // build there.
        TheMap.Fill_Embervane_Gaps(World.At(2, 4), Azure, Post);
        EXPECT_EQ(Made_Cells(), c.Expected);
        // True for an empty list as well, so cases expecting no posts pass here.
        EXPECT_TRUE(std::all_of(Made.begin(), Made.end(),
                                [&](const ObjectClass* o) { return o->Owner_House() == Azure; }));
        Clear_Made();
        Refused.clear();
        // Posts left standing would serve as partners in the next case.
        for (auto& [object, cell] : Stood) {
            cell->Remove_Object(object.get(), false);
            object->Remove_From_Map();
        }
        Stood.clear();
    }
    // Less than one cell of reach: the post at (2, 6) would otherwise have (2, 5) filled.
    Post->GuardRange = 255;
    Stand(Azure, 3, 4);
    Stand(Azure, 2, 6);
    TheMap.Fill_Embervane_Gaps(World.At(2, 4), Azure, Post);
    EXPECT_TRUE(Made.empty());
    Post->FirestormWall = false;
}

// The partner of a wall-raising post is a wall piece of its overlay that the
// house owns.
TEST_F(WallLinesTest, OverlayWallsCloseGapsToOwnedPieces)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    OverlayTypeClass& concrete = Wall_Type(CONCRETE);
    // Exactly three cells, and the piece at (5, 4) is three columns away, so the reach includes
    // its end.
    Post->GuardRange = 3 * 256;
    const auto lay = [&](int32_t col, int32_t row, int32_t type, int32_t owner) {
        CellClass& cell = World.Cell(col, row);
        cell.OverlayTypeIndex = type;
        cell.OverlayOwnerIndex = owner;
    };
    struct Case {
        const char* Name;
        int32_t Type, Owner;
        bool ToOverlay;
        std::vector<std::pair<int32_t, int32_t>> Expected;
    };
    const Case cases[] = {
        {"own wall", CONCRETE, Azure->ID, true, {{3, 4}, {4, 4}}},
        {"another house's wall", CONCRETE, Crimson->ID, true, {}},
        {"another overlay", CONCRETE + 1, Azure->ID, true, {}},
        {"a post raising no wall", CONCRETE, Azure->ID, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Post->ToOverlay = c.ToOverlay ? &concrete : nullptr;
        lay(5, 4, c.Type, c.Owner);
        TheMap.Fill_Overlay_Wall_Gaps(World.At(2, 4), Azure, Post);
        EXPECT_EQ(Made_Cells(), c.Expected);
        Clear_Made();
        // Index -1 clears the cell, so no wall carries over into the next case.
        lay(5, 4, -1, -1);
    }
    Post->ToOverlay = nullptr;
}

// Every wall takes the nearest wall-owning house; with none, a wall keeps
// its owner, and other overlays are left alone.
TEST_F(WallLinesTest, WallOwnersAcrossTheMap)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Wall_Type(CONCRETE);
    Wall_Type(CONCRETE + 1, false);
    Stand(Azure, 1, 1);
    Stand(Crimson, 9, 1);
    // The posts are listed by hand, as candidates for the nearest-owner search.
    Buildings.Add(static_cast<BuildingClass*>(Stood[0].first.get()));
    Buildings.Add(static_cast<BuildingClass*>(Stood[1].first.get()));
    CellClass& west = World.Cell(2, 6);
    CellClass& east = World.Cell(8, 6);
    CellClass& other = World.Cell(5, 6);
    west.OverlayTypeIndex = CONCRETE;
    east.OverlayTypeIndex = CONCRETE;
    other.OverlayTypeIndex = CONCRETE + 1;
    const auto owners = [&] {
        return std::vector<int32_t>{west.OverlayOwnerIndex, east.OverlayOwnerIndex, other.OverlayOwnerIndex};
    };

    Azure->Type->WallOwner = false;
    Crimson->Type->WallOwner = false;
    // A marker value: still reading 7 afterwards shows that the owner was not written.
    west.OverlayOwnerIndex = 7;
    east.OverlayOwnerIndex = 7;
    other.OverlayOwnerIndex = 7;
    TheMap.Assign_Wall_Owners();
    EXPECT_EQ(owners(), (std::vector<int32_t>{7, 7, 7}));

    // With Crimson the sole wall owner, even the west wall beside Azure's post goes to it.
    Crimson->Type->WallOwner = true;
    TheMap.Assign_Wall_Owners();
    EXPECT_EQ(owners(), (std::vector<int32_t>{Crimson->ID, Crimson->ID, 7}));

    // Owners are worked out afresh: the west wall passes from Crimson to Azure, whose post is 1
    // column and 5 rows away against 7 and 5. The east wall mirrors this and stays Crimson's.
    Azure->Type->WallOwner = true;
    TheMap.Assign_Wall_Owners();
    EXPECT_EQ(owners(), (std::vector<int32_t>{Azure->ID, Crimson->ID, 7}));
    // Emptied before the fixture frees the posts, or the global list would keep dangling pointers.
    Buildings.Clear();
}

} // namespace
