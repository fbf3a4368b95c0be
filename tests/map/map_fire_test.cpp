// The line of fire across the map: cliffs that rise in the path, walls
// between the firer and its target, and the walls a weapon may shoot at.
#include <gtest/gtest.h>

#include <string>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "rules/bullet_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "wall_type_fixture.h"
#include "world/test_world.h"

namespace {

// Overlay types by index: the two breakable walls, another wall, no wall.
constexpr int32_t WALL_A = 2;
// The highest index in use here: SetUp makes types from 0 up to it, so a larger overlay constant
// would need that loop to run further.
constexpr int32_t WALL_B = 26;
constexpr int32_t OTHER_WALL = 5;
constexpr int32_t NOT_WALL = 7;
// Cells 0..5 of the line along X on the tiny world's plain; 0 holds the
// firer, 5 the target.
constexpr int32_t LINE = 6;

// Projectile is the weapon's own, not a copy. Flags a test sets through it therefore apply both to
// the direct line query and to the query that takes the whole weapon.
class MapFireTest : public ::testing::Test {
protected:
    // A fatal assertion here makes gtest skip the test body, which is why the tests use the
    // pointers without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        for (int32_t i = 0; i <= WALL_B; ++i) {
            Wall_Type(i, i == WALL_A || i == WALL_B || i == OTHER_WALL);
        }
        Base = World.At(4, 6);
        for (int32_t i = 0; i < LINE; ++i) {
            // A lookup off the map gives the one shared null cell. Without this check several
            // indices could name the same object, and writes to one would show up in the others.
            ASSERT_NE(&At(i), &MapClass::NullCell) << i;
            At(i).Level = 0;
            At(i).Flags2 &= ~CELL2_BRIDGE_LEVEL;
            At(i).OverlayTypeIndex = -1;
            At(i).OverlayOwnerIndex = -1;
        }
        Weapon = World.Type<WeaponTypeClass>("Cannon");
        ASSERT_NE(Weapon, nullptr);
        Projectile = Weapon->Projectile;
        ASSERT_NE(Projectile, nullptr);
        ASSERT_NE(Weapon->Warhead, nullptr);
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_NE(Azure, nullptr);
        ASSERT_NE(Crimson, nullptr);
    }

    CellClass& At(int32_t i) const { return *TheMap[Cell(Base.X + i, Base.Y)]; }
    // A cell is 256 leptons wide, so +128 is its middle. Z stays 0 even when a test raises the
    // cell, so height differences come from the cells' Level alone.
    Coordinate Centre(int32_t i) const { return Coordinate((Base.X + i) * 256 + 128, (Base.Y) * 256 + 128, 0); }
    // The index on the line of the cell that stops the shot, -1 for none.
    int32_t Index_Of(const CellClass* hit) const
    {
        for (int32_t i = 0; i < LINE; ++i) {
            if (hit == &At(i)) {
                return i;
            }
        }
        // 99 stands for a hit on a cell off the line. It equals neither -1 nor an index from 0 to
        // 5, so such a hit fails the comparison.
        return hit == nullptr ? -1 : 99;
    }
    int32_t Blocked(HouseClass* house)
    {
        return Index_Of(TheMap.Find_Line_Obstruction(Centre(0), Centre(LINE - 1), Projectile, house));
    }

    TestWorld World{"tiny"};
    Cell Base;
    WeaponTypeClass* Weapon = nullptr;
    BulletTypeClass* Projectile = nullptr;
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
};

TEST_F(MapFireTest, CliffsAndWallsAlongTheLine)
{
    struct Case {
        const char* Name;
        bool Cliffs;
        bool Walls;
        int32_t Levels[LINE];
        int32_t BridgeCell;  // the bridge state bit, -1 none
        int32_t WallCell;    // OTHER_WALL there, -1 none
        int32_t Expected;
    };
    // A cliff stops the shot where the level rises by four or more from one cell to the next and
    // ends above the firer. From 1 to 5 with the firer at 2 stops at cell 2, while from 0 to 4
    // with the firer at 4 passes. A wall stops it unless the firer stands higher than the target:
    // 1 against 0 passes, equal levels do not.
    const Case cases[] = {
        {"rise of four", true, false, {0, 0, 4, 4, 4, 4}, -1, -1, 2},
        {"rise of three", true, false, {0, 0, 3, 3, 3, 3}, -1, -1, -1},
        {"rise back to the firer's level", true, false, {4, 0, 4, 4, 4, 4}, -1, -1, -1},
        {"rise from a dip above the firer", true, false, {2, 1, 5, 5, 5, 5}, -1, -1, 2},
        {"bridge state cell counts four up", true, false, {0, 0, 0, 0, 0, 0}, 2, -1, 2},
        {"cliffs ignored", false, true, {0, 0, 4, 4, 4, 4}, -1, -1, -1},
        {"wall between", false, true, {0, 0, 0, 0, 0, 0}, -1, 3, 3},
        {"wall under the firer", false, true, {0, 0, 0, 0, 0, 0}, -1, 0, 0},
        {"wall in the target's cell", false, true, {0, 0, 0, 0, 0, 0}, -1, 5, -1},
        {"firer higher shoots over", false, true, {1, 1, 1, 1, 1, 0}, -1, 3, -1},
        {"target higher", false, true, {0, 0, 0, 0, 0, 1}, -1, 3, 3},
        // The bridge bit lifts the firer only for cliffs: the wall still
        // stands between level 0 and level 0.
        {"firer on a bridge state cell", false, true, {0, 0, 0, 0, 0, 0}, 0, 3, 3},
        {"walls ignored", true, false, {0, 0, 0, 0, 0, 0}, -1, 3, -1},
        {"neither flag", false, false, {0, 0, 4, 4, 4, 4}, -1, 3, -1},
        {"both, cliff first", true, true, {0, 0, 4, 4, 4, 4}, -1, 3, 2},
    };
    for (const Case& c : cases) {
        for (int32_t i = 0; i < LINE; ++i) {
            At(i).Level = static_cast<int8_t>(c.Levels[i]);
            // The bit is cleared on the other cells, so a bridge cell from one case does not carry
            // into the next. The remaining flags keep their values.
            At(i).Flags2 = i == c.BridgeCell ? (At(i).Flags2 | CELL2_BRIDGE_LEVEL) : (At(i).Flags2 & ~CELL2_BRIDGE_LEVEL);
            At(i).OverlayTypeIndex = i == c.WallCell ? OTHER_WALL : -1;
        }
        Projectile->SubjectToCliffs = c.Cliffs;
        Projectile->SubjectToWalls = c.Walls;
        EXPECT_EQ(Blocked(Azure), c.Expected) << c.Name;
    }
}

TEST_F(MapFireTest, SameCellAndTheTargetsOwnWall)
{
    Projectile->SubjectToCliffs = true;
    Projectile->SubjectToWalls = true;
    At(0).OverlayTypeIndex = OTHER_WALL;
    At(0).Level = 6;
    // Starting from the middle at 128, the offsets give 28 and 228, both inside the same cell.
    // Neither its wall nor its level of 6 may then count.
    const Coordinate corner(Centre(0).X - 100, Centre(0).Y + 100, 0);
    EXPECT_EQ(TheMap.Find_Line_Obstruction(Centre(0), corner, Projectile, Azure), nullptr);

    // The walk never reaches the target's cell, but the step test on its own
    // still lets the target's wall through, and no other.
    At(0).Level = 0;
    At(0).OverlayTypeIndex = -1;
    At(2).OverlayTypeIndex = OTHER_WALL;
    // The two calls differ only in the target cell. With cell 2 as the target its wall is let
    // through, and with cell 3 as the target the same wall stops the shot.
    EXPECT_EQ(TheMap.Line_Step_Obstruction(&At(0), &At(2), &At(1), Centre(2), Projectile, Azure), nullptr);
    EXPECT_EQ(TheMap.Line_Step_Obstruction(&At(0), &At(3), &At(1), Centre(2), Projectile, Azure), &At(2));
    // An overlay index past the types is no wall.
    At(2).OverlayTypeIndex = OverlayTypeRegistry.Count();
    EXPECT_EQ(TheMap.Line_Step_Obstruction(&At(0), &At(3), &At(1), Centre(2), Projectile, Azure), nullptr);
}

TEST_F(MapFireTest, AlliedWallsLetTheShotThroughWhenTheRulesSaySo)
{
    Projectile->SubjectToWalls = true;
    At(3).OverlayTypeIndex = OTHER_WALL;
    // The alliance is set on one side only: Crimson counts Azure as an ally. What matters is the
    // wall owner's view of the shooter, so Azure fires through Crimson's wall but Crimson does not
    // fire through Azure's.
    Crimson->Allies |= 1u << Azure->ID_Number();
    ASSERT_TRUE(Crimson->Is_Ally(Azure));
    // The cases store a house's ID number as the wall's owner, which works only if that number is
    // also its index in Houses.
    ASSERT_EQ(Houses[Crimson->ID_Number()], Crimson);

    struct Case {
        const char* Name;
        bool Transparent;
        int32_t Owner;
        HouseClass* Shooter;
        int32_t Expected;
    };
    const Case cases[] = {
        {"ally's wall", true, Crimson->ID_Number(), Azure, -1},
        {"own wall", true, Azure->ID_Number(), Azure, -1},
        {"stranger's wall", true, Azure->ID_Number(), Crimson, 3},
        {"no shooting house", true, Crimson->ID_Number(), nullptr, 3},
        {"owner no house", true, -1, Azure, 3},
        {"owner past the list", true, Houses.Count(), Azure, 3},
        {"rules keep every wall", false, Crimson->ID_Number(), Azure, 3},
    };
    for (const Case& c : cases) {
        Rules->AlliedWallTransparency = c.Transparent;
        At(3).OverlayOwnerIndex = c.Owner;
        EXPECT_EQ(Blocked(c.Shooter), c.Expected) << c.Name;
    }
}

TEST_F(MapFireTest, WallBreakingWarheadsShootAtBreakableWalls)
{
    struct Case {
        const char* Name;
        bool WallWarhead;
        int32_t Overlay;
        int32_t Level;  // of cell 3: 4 makes it a cliff as well
        bool Blocked;
    };
    const Case cases[] = {
        {"overlay 2", true, WALL_A, 0, false},
        {"overlay 26", true, WALL_B, 0, false},
        {"other wall", true, OTHER_WALL, 0, true},
        {"overlay 2 on a cliff", true, WALL_A, 4, false},
        {"not a wall on a cliff", true, NOT_WALL, 4, true},
        {"plain warhead at overlay 2", false, WALL_A, 0, true},
    };
    Projectile->SubjectToCliffs = true;
    Projectile->SubjectToWalls = true;
    for (const Case& c : cases) {
        Weapon->Warhead->Wall = c.WallWarhead;
        At(3).OverlayTypeIndex = c.Overlay;
        // Raising cells 3 to 5 together keeps the target level with the wall. At level 4 the step
        // up from cell 2 is then a cliff at cell 3, which a wall-breaking warhead ignores only if
        // a breakable wall stands there.
        for (int32_t i = 3; i < LINE; ++i) {
            At(i).Level = static_cast<int8_t>(c.Level);
        }
        CellClass* const hit = TheMap.Weapon_Line_Obstruction(Centre(0), Centre(LINE - 1), Weapon, Azure);
        EXPECT_EQ(hit, c.Blocked ? &At(3) : nullptr) << c.Name;
    }
    // The last case leaves overlay 2 in cell 3 and a plain warhead, which blocks this line. With
    // no weapon given, the answer is still no obstruction.
    EXPECT_EQ(TheMap.Weapon_Line_Obstruction(Centre(0), Centre(LINE - 1), nullptr, Azure), nullptr);
}

TEST_F(MapFireTest, BreakableWallsByIndex)
{
    CellClass& cell = At(1);
    // A Type of -1 asks for either breakable wall, and 3 and 25 show that the indices between them
    // do not count. Any other Type asks for exactly that index, so 5 matches 5 although it is not
    // breakable, and 2 does not match 5.
    const struct {
        int32_t Overlay;
        int32_t Type;
        bool Expected;
    } cases[] = {
        {2, -1, true}, {26, -1, true}, {-1, -1, false}, {3, -1, false}, {25, -1, false},
        {5, 5, true},  {2, 5, false},
    };
    for (const auto& c : cases) {
        cell.OverlayTypeIndex = c.Overlay;
        EXPECT_EQ(cell.Has_Wall_Overlay(c.Type, -1), c.Expected) << c.Overlay << " as " << c.Type;
    }
}

}  // namespace
