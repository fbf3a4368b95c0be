#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "game/event.h"
#include "game/event_rows.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/mission_type.h"
#include "objects/core/target.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

constexpr int32_t COLUMNS = 24;
constexpr int32_t ROWS = 14;

// A tank whose verdict on some cells is scripted (7 there), 0 elsewhere.
class SpreadFoot : public TestFoot {
public:
    using TestFoot::TestFoot;
    int32_t Can_Enter_Cell(CellClass* cell, int32_t, int32_t, int32_t, int32_t) override
    {
        return Refused.count({cell->MapCoords.X, cell->MapCoords.Y}) != 0 ? MOVE_NO : MOVE_OK;
    }
    std::set<std::pair<int32_t, int32_t>> Refused;
};

// An open field, with water where a test asks for it (by map cell).
class GroupSpreadTest : public testing::Test {
protected:
    ~GroupSpreadTest() override
    {
        Feet.clear();
        TargetIndex.Clear();
        Held.reset();
    }

    void Load(const std::vector<Cell>& water = {})
    {
        const content::WorldGeometry geometry = content::World_Geometry(COLUMNS, ROWS, 0);
        std::vector<std::string> picture(ROWS, std::string(COLUMNS, '.'));
        for (const Cell& cell : water) {
            int32_t col = 0;
            int32_t row = 0;
            geometry.Cell_To_Picture(cell.X, cell.Y, col, row);
            picture.at(size_t(row)).at(size_t(col)) = '~';
        }
        std::string text = "world spread\nplayer Azure\nhouse Azure country=Azure credits=0 control=player\npicture\n";
        for (const std::string& line : picture) {
            text += line + "\n";
        }
        Held = std::make_unique<Holder>(text);
        ASSERT_TRUE(Held->World.Loaded()) << Held->World.Error();
    }
    // The map cell under the picture cell, before or after loading.
    static Cell At(int32_t col, int32_t row)
    {
        int32_t x = 0;
        int32_t y = 0;
        content::World_Geometry(COLUMNS, ROWS, 0).Picture_To_Cell(col, row, x, y);
        return Cell(x, y);
    }

    // A tank of Azure's standing in the map cell, listed by ID.
    SpreadFoot& Foot_At(const Cell& cell)
    {
        auto foot = std::make_unique<SpreadFoot>(Held->World.Type<UnitTypeClass>("TANK"), Held->World.House("Azure"));
        foot->Coord = Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
        TargetIndex.Add_Index(foot->Create_ID(), foot.get());
        Feet.push_back(std::move(foot));
        return *Feet.back();
    }

    // One move order to the cell for every foot, spread; the destination
    // each record ends with.
    std::vector<Cell> Spread(const Cell& destination)
    {
        std::vector<EventClass> run;
        for (const auto& foot : Feet) {
            run.emplace_back(Held->World.House("Azure")->ID, TargetClass(foot.get()), MISSION_MOVE, TargetClass(),
                             TargetClass(TheMap[destination]), TargetClass());
        }
        Event_Group_Spread(run.data(), int32_t(run.size()));
        std::vector<Cell> cells;
        for (const EventClass& record : run) {
            const CellClass* cell = record.Target(EventClass::Mega::DEST).As_Cell();
            cells.push_back(cell != nullptr ? cell->MapCoords : Cell());
        }
        return cells;
    }

    struct Holder {
        explicit Holder(const std::string& text)
            : World(TestWorld::From_Text(text))
        {
        }
        TestWorld World;
    };
    std::unique_ptr<Holder> Held;
    std::vector<std::unique_ptr<SpreadFoot>> Feet;
};

TEST_F(GroupSpreadTest, SpreadsAGroupOverTheCellsAroundItsDestination)
{
    Load();
    const Cell base = At(5, 7);
    const Cell d = At(15, 7);
    for (const Cell offset : {Cell(0, 0), Cell(1, 0), Cell(0, 1), Cell(-1, 0), Cell(0, -1)}) {
        Foot_At(Cell_Plus(base, offset));
    }
    // One already on its way, one standing with the second.
    Foot_At(Cell_Plus(base, Cell(1, 1))).Path[0] = 2;
    Foot_At(Cell_Plus(base, Cell(1, 0)));

    const std::vector<Cell> cells = Spread(d);
    EXPECT_EQ(cells, (std::vector<Cell>{d, Cell_Plus(d, Cell(1, 0)), Cell_Plus(d, Cell(0, 1)),
                                        Cell_Plus(d, Cell(-1, 0)), Cell_Plus(d, Cell(0, -1)), d,
                                        Cell_Plus(d, Cell(1, 0))}));
}

// The members east of the leader (higher X) walk out from the destination
// toward higher X; the farthest one's destination tells the rule.
TEST_F(GroupSpreadTest, WalkRules)
{
    const Cell d = At(12, 7);
    const auto east = [&](int32_t steps) { return Cell_Plus(d, Cell(int16_t(steps), 0)); };
    const struct {
        const char* Rule;
        std::vector<Cell> Water;
        int32_t RaisedStep;   // that step's cell lies 3 levels up (0: none)
        std::vector<int32_t> RefusedSteps;
        int32_t Members;      // east of the leader, each one cell further
        Cell Expected;        // the farthest one's destination
    } cases[] = {
        {"first cell free", {}, 0, {}, 1, east(1)},
        {"refused, then free: the fallback", {}, 0, {1}, 1, d},
        {"another zone, then free: the fallback", {east(1)}, 0, {}, 1, d},
        {"three levels up ends the walk", {}, 1, {}, 1, d},
        {"taken becomes the fallback, the next is free", {}, 0, {}, 2, east(2)},
        {"taken becomes the fallback, then refused", {}, 0, {2}, 2, east(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rule);
        Feet.clear();
        TargetIndex.Clear();
        Held.reset();
        Load(c.Water);
        const Cell leader = At(4, 7);
        Foot_At(leader);
        for (int32_t i = 1; i <= c.Members; ++i) {
            SpreadFoot& foot = Foot_At(Cell_Plus(leader, Cell(int16_t(i), 0)));
            for (int32_t step : c.RefusedSteps) {
                foot.Refused.insert({east(step).X, east(step).Y});
            }
        }
        // As many west of the leader keep it in the group's middle.
        for (int32_t i = 1; i <= c.Members; ++i) {
            Foot_At(Cell_Plus(leader, Cell(int16_t(-i), 0)));
        }
        if (c.RaisedStep != 0) {
            TheMap[east(c.RaisedStep)]->Level = 3;
        }
        const std::vector<Cell> cells = Spread(d);
        EXPECT_EQ(cells[0], d);
        EXPECT_EQ(cells[size_t(c.Members)], c.Expected);
    }
}

TEST_F(GroupSpreadTest, WalkEndsAtTheEdgeOfThePlayableArea)
{
    Load();
    // The destination lies on the local area's edge; the walk outward
    // leaves it at once.
    Cell d = At(12, 7);
    while (TheMap.In_Local_Area(Cell_Plus(d, Cell(1, 0)), true)) {
        d = Cell_Plus(d, Cell(1, 0));
    }
    const Cell leader = At(4, 7);
    Foot_At(leader);
    Foot_At(Cell_Plus(leader, Cell(1, 0)));
    EXPECT_EQ(Spread(d).back(), d);
}

TEST_F(GroupSpreadTest, OnlyCellDestinationsSpread)
{
    Load();
    Foot_At(At(4, 7));
    Foot_At(At(5, 7));
    std::vector<EventClass> run;
    for (const auto& foot : Feet) {
        run.emplace_back(Held->World.House("Azure")->ID, TargetClass(foot.get()), MISSION_MOVE, TargetClass(),
                         TargetClass(Feet[0].get()), TargetClass());
    }
    const std::vector<EventClass> before = run;
    Event_Group_Spread(run.data(), int32_t(run.size()));
    EXPECT_TRUE(run == before);
}

}  // namespace
