/*
 * Checks how a map cell keeps its shroud counter and how fog copies of objects are hung on cells,
 * listed and freed. The counter checks run on bare cells with no map. The rest share a fixture
 * that builds a map and points the global scenario at its own member, with fog of war switched on.
 * Callbacks in MapRows supply the building copies and the cells those copies cover, so a test can
 * count what was made and what was deleted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map_fixture.h"
#include "map/objects/fogged_object.h"
#include "rules/building_type.h"
#include "scenario/scenario.h"

namespace {

TEST(CellShroud, CounterSkipsZeroAndIsCappedByTheGapCount)
{
    // One call on a fresh cell: the state before it, the direction, and the state expected after
    // it. Flags2After is compared only for steps up and for cells that began both mapped and seen.
    struct Step {
        int32_t Count, Gap;
        uint32_t Flags;
        bool Up;
        int32_t After;
        uint32_t FlagsAfter, Flags2After;
    };
    const uint32_t seen = CELL_MAPPED | CELL_SEEN;
    // The counter steps from 1 to -1 and back without resting on 0, but the gap count is an upper
    // limit on the way up: -1 with a gap of 5 gives 1, with a gap of 0 it gives 0, and 3 with a
    // gap of 2 falls to 2.
    for (const Step& s : {
             Step{1, 5, seen, false, -1, seen, 0},                     // 1 down skips 0
             Step{-1, 5, seen, false, -2, seen, 0},                    //
             Step{-1, 5, seen, true, 1, seen, CELL2_GAP_SHROUDED},     // -1 up skips 0
             Step{-1, 0, seen, true, 0, seen, 0},                      // capped at 0
             Step{3, 2, seen, true, 2, seen, 0},                       // already above
             Step{1, 5, 0, false, -1, seen, 0},                        // mapped on the way down
             Step{0, 5, CELL_MAPPED, false, -1, seen, 0},              //
         }) {
        CellClass cell;
        cell.ShroudCount = s.Count;
        cell.GapCount = s.Gap;
        cell.Flags = s.Flags;
        if (s.Up) {
            cell.Shroud_Count_Up();
        } else {
            // Set beforehand, so that a step down has a bit to clear; starting from zero, the
            // check could not tell clearing from doing nothing.
            cell.Flags2 = CELL2_GAP_SHROUDED;
            cell.Shroud_Count_Down();
        }
        EXPECT_EQ(cell.ShroudCount, s.After) << s.Count << (s.Up ? " up" : " down");
        EXPECT_EQ(cell.Flags, s.FlagsAfter) << s.Count;
        // The two rows that start without both bits gain them on the way down, and for those the
        // gap bit has to survive.
        if (s.Up || (s.Flags & seen) == seen) {
            EXPECT_EQ(cell.Flags2, s.Flags2After) << s.Count;
        } else {
            // An unmapped cell keeps its gap bit.
            EXPECT_EQ(cell.Flags2, CELL2_GAP_SHROUDED) << s.Count;
        }
    }

    // Marking sets both the mapped and the seen bit; the gap bit joins them only when the counter
    // is above zero, so 0 leaves Flags2 empty and 1 sets it.
    CellClass seen_cell;
    seen_cell.ShroudCount = 0;
    seen_cell.Mark_Seen();
    EXPECT_EQ(seen_cell.Flags, seen);
    EXPECT_EQ(seen_cell.Flags2, 0u);
    seen_cell.ShroudCount = 1;
    seen_cell.Mark_Seen();
    EXPECT_EQ(seen_cell.Flags2, CELL2_GAP_SHROUDED);
}

// A fogged object that counts its deletions.
class CountedFog : public Concrete<FoggedObjectClass> {
public:
    explicit CountedFog(Coordinate centre) { Coord = centre; }
    ~CountedFog() override { ++Deleted; }
    // Static, because the count has to be read after the object itself is gone.
    static int32_t Deleted;
};
int32_t CountedFog::Deleted = 0;

class CellFogTest : public MapTest {
protected:
    CellFogTest()
    {
        Make_Map(20, 20);
        // The global borrows the fixture's member, so the destructor has to null it before that
        // member dies.
        Scen = &Scenario;
        Scenario.Special.IsFogOfWar = true;
        CountedFog::Deleted = 0;
    }
    ~CellFogTest() override { Scen = nullptr; }

    // Cell k of the column of (12, 12) at the level.
    CellClass* Column(int32_t k, int32_t level)
    {
        // Both coordinates grow with k, so k = 3 is cell (15, 15). The level is written to the
        // map's own cell as a side effect.
        CellClass* cell = TheMap[Cell(12 + k, 12 + k)];
        cell->Level = static_cast<int8_t>(level);
        return cell;
    }

    ScenarioClass Scenario;
};

TEST_F(CellFogTest, ColumnLevelWindowsAndTheShorterUnfog)
{
    // A cell k steps along is reached when its level lies near 2k. Level 7 at k = 3 is the upper
    // edge, 2k + 1; level 11 at k = 6 is the lower edge, 2k - 1; level 6 at k = 4 misses its lower
    // edge of 7.
    CellClass* base = Column(0, 0);
    CellClass* within = Column(3, 7);     // 2k + 1
    CellClass* below = Column(4, 6);      // under 2k - 1
    CellClass* seventh = Column(7, 14);   // only the fog reaches k = 7
    CellClass* sixth = Column(6, 11);
    base->Fog_Cell_Column();
    for (CellClass* cell : {base, within, seventh, sixth}) {
        EXPECT_NE(cell->Flags2 & CELL2_FOGGED_OBJECTS, 0u) << int(cell->MapCoords.X);
        // No objects stand in these cells, so they get the flag but no list is allocated.
        EXPECT_EQ(cell->FoggedObjects, nullptr);
    }
    EXPECT_EQ(below->Flags2 & CELL2_FOGGED_OBJECTS, 0u);

    base->Unfog_Cell_Column();
    for (CellClass* cell : {base, within, sixth}) {
        EXPECT_EQ(cell->Flags2 & CELL2_FOGGED_OBJECTS, 0u) << int(cell->MapCoords.X);
    }
    // Unfogging stops after k = 6, so the cell at k = 7 keeps the flag that fogging gave it.
    EXPECT_NE(seventh->Flags2 & CELL2_FOGGED_OBJECTS, 0u);
}

TEST_F(CellFogTest, FogOfWarOffFogsNothingButUnfogStillFrees)
{
    Scenario.Special.IsFogOfWar = false;
    CellClass* base = Column(0, 0);
    base->Fog_Cell_Column();
    EXPECT_EQ(base->Flags2 & CELL2_FOGGED_OBJECTS, 0u);

    // The fogged state is built by hand, since fogging does nothing while the option is off.
    // Unfogging must still clear the flag and delete both the list and the copy in it.
    base->Flags2 |= CELL2_FOGGED_OBJECTS;
    base->FoggedObjects = new DynamicVectorClass<FoggedObjectClass*>();
    base->FoggedObjects->Add(new CountedFog(Coordinate(12 * 256, 12 * 256, 0)));
    base->Unfog_Cell_Column();
    EXPECT_EQ(base->Flags2 & CELL2_FOGGED_OBJECTS, 0u);
    EXPECT_EQ(base->FoggedObjects, nullptr);
    EXPECT_EQ(CountedFog::Deleted, 1);
}

TEST_F(CellFogTest, BuildingCopiesJoinTheListOnceAndLeaveTheOtherCells)
{
    GameActive = true;
    // A static local can be used in a lambda without a capture. It outlives the test, hence the
    // clear that follows.
    static std::vector<CountedFog*> made;
    made.clear();
    MapRows.Fog_Building = [](ObjectClass&, CellClass& cell, DynamicVectorClass<FoggedObjectClass*>& list) {
        made.push_back(new CountedFog(cell.Center_Coord()));
        list.Add(made.back());
    };
    // Offsets from the copy's cell: (0, 0) is (12, 12) and (1, 0) is (13, 12), the cell called
    // east below.
    static const Cell two_cells[] = {{0, 0}, {1, 0}, {0x7FFF, 0x7FFF}};
    MapRows.Fogged_Occupy_List = [](const FoggedObjectClass&) { return &two_cells[0]; };
    MapObject building(RTTI_BUILDING);
    CellClass* base = Column(0, 0);
    base->Add_Object(&building, false);
    base->Fog_Cell_Column();
    // Asserted rather than expected, because the next line dereferences the list.
    ASSERT_NE(base->FoggedObjects, nullptr);
    ASSERT_EQ(base->FoggedObjects->Count(), 1);
    // Fogged already: not again.
    base->Fog_Cell_Column();
    EXPECT_EQ(made.size(), 1u);

    // The copy is also listed by the building's second cell.
    CellClass* east = TheMap[Cell(13, 12)];
    east->FoggedObjects = new DynamicVectorClass<FoggedObjectClass*>();
    east->FoggedObjects->Add(made[0]);
    // Freeing has to take the copy out of east's list as well, or east would hold a dangling
    // pointer. East keeps its list, now empty, and the count of 1 shows that the shared copy was
    // deleted once.
    base->Free_Fogged_Objects();
    EXPECT_EQ(base->FoggedObjects, nullptr);
    EXPECT_EQ(east->FoggedObjects->Count(), 0);
    EXPECT_EQ(CountedFog::Deleted, 1);
    base->Remove_Object(&building, false);
}

TEST_F(CellFogTest, FogUnselectsMoversOnly)
{
    CellClass* base = Column(0, 0);
    MapObject unit(RTTI_UNIT);
    MapObject infantry(RTTI_INFANTRY);
    MapObject terrain(RTTI_TERRAIN, Coordinate(), false);
    for (MapObject* object : {&unit, &infantry, &terrain}) {
        object->IsSelected = true;
        base->Add_Object(object, false);
    }
    base->Fog_Cell_Column();
    EXPECT_FALSE(unit.IsSelected);
    // All three objects were selected alike, so the difference comes from their kind.
    EXPECT_FALSE(infantry.IsSelected);
    EXPECT_TRUE(terrain.IsSelected);
    for (MapObject* object : {&unit, &infantry, &terrain}) {
        // The objects live on the stack, so the cell must let go of them before they go out of
        // scope.
        base->Remove_Object(object, false);
        object->IsSelected = false;
    }
}

// A building image's foundation comes from its first record's type; any
// other image has none.
TEST_F(CellFogTest, FoggedImagesGiveTheirFoundation)
{
    FoggedObjectClass building;
    building.Kind = RTTI_BUILDING;
    // A building image without any record has no type to ask, and gives null.
    EXPECT_EQ(MapRows.Fogged_Occupy_List(building), nullptr);
    BuildingTypeClass hall("HALL");
    building.DrawRecords.Add(FoggedObjectClass::DrawRecord{&hall, 0, 0, 0});
    EXPECT_EQ(MapRows.Fogged_Occupy_List(building), hall.Occupy_List());
    // The record stays in place; changing the kind alone is enough to lose the foundation.
    building.Kind = RTTI_TERRAIN;
    EXPECT_EQ(MapRows.Fogged_Occupy_List(building), nullptr);
}

}  // namespace
