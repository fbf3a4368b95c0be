#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "locomotion/tube.h"
#include "objects/core/core_objects.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/path/astar.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

// A vehicle of a real type that answers as a mover does: 7 where its speed
// type cannot stand (at the level asked), 2 on a cell holding another
// object, 0 elsewhere; the cells of `Blocked` answer 7 too.
class PathFoot : public TestFoot {
public:
    using TestFoot::TestFoot;

    int32_t Can_Enter_Cell(CellClass* cell, int32_t, int32_t level, int32_t, int32_t) override
    {
        ++Asked;
        if (Blocked.count({cell->MapCoords.X, cell->MapCoords.Y}) != 0) {
            return 7;
        }
        const bool deck = level > cell->Level;
        if (!cell->Is_Clear_To_Move(Type->SpeedType, true, true, -1, Type->MovementZone, level, deck)) {
            return 7;
        }
        for (ObjectClass* object = deck ? cell->AltObject : cell->FirstObject; object != nullptr;
             object = object->Next) {
            if (object != this) {
                return 2;
            }
        }
        return 0;
    }

    int32_t Asked = 0;
    std::set<std::pair<int32_t, int32_t>> Blocked;
};

// A world made from a picture ('.' clear, '~' water, '^' raised, '/' ramp,
// '=' bridge) with a tank of Azure's standing at a picture cell.
class PathWorldTest : public testing::Test {
protected:
    void Load(const std::string& picture, const std::string& levels = "")
    {
        std::string text = "world path\nplayer Azure\nhouse Azure country=Azure credits=0 control=player\npicture\n";
        text += picture;
        if (!levels.empty()) {
            text += "levels\n" + levels;
        }
        Mover.reset();
        Held.reset();
        Held = std::make_unique<Holder>(text);
        World = &Held->World;
        ASSERT_TRUE(World->Loaded()) << World->Error();
        Mover = Make_Foot();
    }
    // A standard world.
    void Load_Standard(const char* name)
    {
        Mover.reset();
        Held.reset();
        Held = std::make_unique<Holder>(name, true);
        World = &Held->World;
        ASSERT_TRUE(World->Loaded()) << World->Error();
        Mover = Make_Foot();
    }
    ~PathWorldTest() override
    {
        while (Tubes.Count() > 0) {
            delete Tubes[Tubes.Count() - 1];
        }
        Mover.reset();
    }

    std::unique_ptr<PathFoot> Make_Foot() { return std::make_unique<PathFoot>(Tank(), World->House("Azure")); }
    UnitTypeClass* Tank() const { return World->Type<UnitTypeClass>("TANK"); }
    Cell At(int32_t col, int32_t row) const { return World->At(col, row); }

    // The mover stands at the picture cell (off the map's chains).
    void Stand(int32_t col, int32_t row)
    {
        const Cell cell = At(col, row);
        Mover->Coord = Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    }

    PathRecord* Find(int32_t from_col, int32_t from_row, int32_t to_col, int32_t to_row, int32_t mode = 0,
                     int32_t limit = -1)
    {
        Stand(from_col, from_row);
        const Cell from = At(from_col, from_row);
        const Cell to = At(to_col, to_row);
        return PathFinder.Find_Path(&from, &to, Mover.get(), Moves, -1, -1, mode, limit);
    }

    // The directions of the caller's buffer, the end mark left out.
    std::vector<int32_t> Steps_Of(const PathRecord& path) const
    {
        return std::vector<int32_t>(Moves, Moves + path.Length - 1);
    }

    // Every cell the path passes, the start first.
    std::vector<Cell> Cells_Of(const PathRecord& path) const
    {
        std::vector<Cell> cells{path.Start};
        for (int32_t i = 1; i < path.Length; ++i) {
            cells.push_back(Follow_Path(path.Start, i, Moves));
        }
        return cells;
    }

    // A tube from the entrance cell to the exit cell.
    void Dig_Tube(const Cell& entrance, const Cell& exit)
    {
        auto* tube = new TubeClass(entrance, 2);
        tube->ExitCell = exit;
    }

    // Made in place: a world is neither copied nor moved.
    struct Holder {
        explicit Holder(const std::string& text)
            : World(TestWorld::From_Text(text))
        {
        }
        Holder(const char* name, bool)
            : World(name)
        {
        }
        TestWorld World;
    };
    std::unique_ptr<Holder> Held;
    TestWorld* World = nullptr;
    std::unique_ptr<PathFoot> Mover;
    int32_t Moves[AStarPathFinderClass::PATH_BUFFER_SIZE] = {};
};

// Rows of a picture: `rows` lines of `width` cells of `fill`.
inline std::string Field(int32_t width, int32_t rows, char fill = '.')
{
    std::string text;
    for (int32_t row = 0; row < rows; ++row) {
        text += std::string(size_t(width), fill) + "\n";
    }
    return text;
}

// A serpent: `lanes` + 1 rows of 62 cells, each pair joined through the
// water between them at alternate ends (column 60, then column 1).
inline std::string Serpent(int32_t lanes)
{
    std::string text;
    for (int32_t lane = 0; lane < lanes; ++lane) {
        text += std::string(62, '.') + "\n";
        std::string wall(62, '~');
        wall[lane % 2 == 0 ? 60 : 1] = '.';
        text += wall + "\n";
    }
    return text + std::string(62, '.') + "\n";
}
