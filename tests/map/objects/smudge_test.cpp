#include "map/objects/smudge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "map/map_fixture.h"
#include "map/theater/isometric_tile_type.h"
#include "objects/core/detach.h"
#include "objects/effects/anim.h"
#include "rules/rules_types.h"
#include "rules/smudge_type.h"
#include "rules/type_fixture.h"
#include "rules/type_registry.h"
#include "scenario/scenario.h"
#include "slot_check.h"

namespace {

// A 20 x 20 map of Morphable ground with a one-cell crater CR1, a 2 x 2
// crater CR2 and a one-cell scorch SC1; every object made goes afterwards.
class SmudgeTest : public MapTest {
protected:
    SmudgeTest()
    {
        Make_Map(20, 20);
        Ground->Morphable = true;
        Small = Type("CR1", "Crater=yes");
        Big = Type("CR2", "Crater=yes\nWidth=2\nHeight=2");
        Scorch = Type("SC1", "Burn=yes");
        Inside = Cell_With_Room(3);
    }
    ~SmudgeTest() override
    {
        Delete_Dead_Objects();
        while (Smudges.Count() > 0) {
            delete Smudges[0];
        }
        ScenarioInit = 0;
        MapEditing = false;
        delete Ground;
        Empty_Type_Registries();
    }

    static SmudgeTypeClass* Type(const char* id, const std::string& keys)
    {
        SmudgeTypeClass* const type = SmudgeTypeClass::Find_Or_Make(id);
        GameINIClass ini;
        Load_Text(ini, "[" + std::string(id) + "]\n" + keys + "\n");
        EXPECT_TRUE(type->Read_INI(ini));
        return type;
    }

    Cell At(int32_t x, int32_t y) const { return Cell(Inside.X + x, Inside.Y + y); }
    static Coordinate Centre(const Cell& cell) { return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0); }

    // (type index, piece) of the cell.
    static std::pair<int32_t, int32_t> Mark_At(const Cell& cell)
    {
        return {TheMap[cell]->SmudgeTypeIndex, TheMap[cell]->SmudgeData};
    }

    // The section as "entry=value" lines in entry order.
    static std::vector<std::string> Section(const GameINIClass& ini)
    {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < ini.Entry_Count("Smudge"); ++i) {
            const char* const entry = ini.Get_Entry("Smudge", i);
            char value[128];
            ini.Get_String("Smudge", entry, "", value, sizeof(value));
            lines.push_back(std::string(entry) + "=" + value);
        }
        return lines;
    }

    IsometricTileTypeClass* Ground = new IsometricTileTypeClass(0);
    SmudgeTypeClass* Small = nullptr;
    SmudgeTypeClass* Big = nullptr;
    SmudgeTypeClass* Scorch = nullptr;
    Cell Inside;
};

using Mark = std::pair<int32_t, int32_t>;

// Placed, the object writes its pieces and leaves the game at once; made at
// (0, 0, 0) it waits in Smudges until it is placed.
TEST_F(SmudgeTest, AMarkGoesIntoTheCellsAndTheObjectNeverStays)
{
    ASSERT_NE(Inside, Cell());
    auto* placed = new SmudgeClass(Big, Centre(At(1, 1)) + Coordinate(-100, 90, 0));
    EXPECT_EQ(Smudges.Count(), 0);
    EXPECT_FALSE(placed->IsActive);
    EXPECT_FALSE(placed->IsDown);
    EXPECT_EQ(Mark_At(At(1, 1)), Mark(1, 0));
    EXPECT_EQ(Mark_At(At(2, 1)), Mark(1, 1));
    EXPECT_EQ(Mark_At(At(1, 2)), Mark(1, 2));
    EXPECT_EQ(Mark_At(At(2, 2)), Mark(1, 3));
    EXPECT_EQ(Mark_At(At(3, 3)), Mark(-1, 0));
    Delete_Dead_Objects();

    ObjectClass* waiting = Small->Create_One_Of(nullptr);
    ASSERT_NE(waiting, nullptr);
    ASSERT_EQ(Smudges.Count(), 1);
    EXPECT_EQ(static_cast<ObjectClass*>(Smudges[0]), waiting);
    EXPECT_TRUE(waiting->InLimbo);
    EXPECT_EQ(waiting->Get_Type(), Small);
    EXPECT_TRUE(waiting->Place_On_Map(Centre(At(3, 0)), 0));
    EXPECT_EQ(Smudges.Count(), 0);
    EXPECT_EQ(Mark_At(At(3, 0)), Mark(0, 0));

    // The type's own maker: at the cell's centre.
    EXPECT_TRUE(Scorch->Create_And_Place(At(0, 3), nullptr));
    EXPECT_EQ(Mark_At(At(0, 3)), Mark(2, 0));
    EXPECT_EQ(Smudges.Count(), 0);
}

// Over an old mark a new one goes only while a scenario is set up or the
// generator places; then it replaces every piece it covers, and the old
// mark, left without its top-left piece, is no longer written out.
TEST_F(SmudgeTest, OverwriteOnlyDuringSetUpOrGeneratorPlacing)
{
    struct Case {
        const char* Name;
        int32_t SetUp;
        bool Editing;
        bool Overwrites;
    };
    for (const Case& c : {Case{"in play", 0, false, false}, Case{"set-up", 1, false, true},
                          Case{"generator", 0, true, true}}) {
        SCOPED_TRACE(c.Name);
        for (int32_t i = 0; i < 16; ++i) {
            TheMap[At(i % 4, i / 4)]->SmudgeTypeIndex = -1;
            TheMap[At(i % 4, i / 4)]->SmudgeData = 0;
        }
        new SmudgeClass(Big, Centre(At(1, 1)));
        ScenarioInit = c.SetUp;
        MapEditing = c.Editing;
        new SmudgeClass(Big, Centre(At(0, 0)));
        ScenarioInit = 0;
        MapEditing = false;
        EXPECT_EQ(Smudges.Count(), 0);
        EXPECT_EQ(Mark_At(At(0, 0)), c.Overwrites ? Mark(1, 0) : Mark(-1, 0));
        EXPECT_EQ(Mark_At(At(1, 1)), c.Overwrites ? Mark(1, 3) : Mark(1, 0));
        EXPECT_EQ(Mark_At(At(2, 2)), Mark(1, 3));

        GameINIClass ini;
        SmudgeClass::Write_INI(ini);
        const Cell top = c.Overwrites ? At(0, 0) : At(1, 1);
        EXPECT_EQ(Section(ini),
                  std::vector<std::string>{"0=CR2," + std::to_string(top.X) + "," + std::to_string(top.Y) + ",0"});
        Delete_Dead_Objects();
    }
}

// The section by hand: which entries make a mark, and where.
TEST_F(SmudgeTest, ReadingTheSectionSkipsBadEntries)
{
    const std::string x = std::to_string(Inside.X);
    const std::string y = std::to_string(Inside.Y);
    const std::string x1 = std::to_string(Inside.X + 1);
    const std::string x2 = std::to_string(Inside.X + 2);
    const std::string x3 = std::to_string(Inside.X + 3);
    struct Row {
        const char* Why;
        std::string Value;
        bool Made;
    };
    const Row rows[] = {
        {"type, X and Y", "CR1," + x + "," + y, true},
        {"piece 0", "SC1," + x1 + "," + y + ",0", true},
        {"piece 3", "CR1," + x2 + "," + y + ",3", false},
        {"unknown type", "NONE," + x3 + "," + y, false},
        {"no Y", "CR1," + x3, false},
        {"no X", "CR1", false},
        {"X past the grid", "CR1,512," + y, false},
        {"negative Y", "CR1," + x3 + ",-1", false},
        {"X not a number", "CR1," + x3 + "x," + y, false},
        {"Y past 32 bits in leptons", "CR1," + x3 + ",9000000", false},
        {"Y empty", "CR1," + x3 + ",", false},
    };
    std::string text = "[Smudge]\n";
    for (size_t i = 0; i < std::size(rows); ++i) {
        text += "e" + std::to_string(i) + "=" + rows[i].Value + "\n";
    }
    GameINIClass ini;
    Load_Text(ini, text);
    SmudgeClass::Read_INI(ini);
    EXPECT_EQ(Smudges.Count(), 0);
    EXPECT_EQ(Mark_At(At(0, 0)), Mark(0, 0));
    EXPECT_EQ(Mark_At(At(1, 0)), Mark(2, 0));
    EXPECT_EQ(Mark_At(At(2, 0)), Mark(-1, 0)) << rows[2].Why;
    EXPECT_EQ(Mark_At(At(3, 0)), Mark(-1, 0));
    // Nothing landed anywhere else either, the null cell included.
    int32_t marked = 0;
    for (int32_t i = 0; i < MapClass::GRID_SLOTS; ++i) {
        marked += TheMap[Cell(i % MapClass::GRID_SIDE, i / MapClass::GRID_SIDE)]->SmudgeTypeIndex != -1 ? 1 : 0;
    }
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(TheMap.NullCell.SmudgeTypeIndex, -1);
}

// Written out and read back into a cleared map, every mark with its
// top-left piece comes back; a type index past the list writes nothing,
// and the old section goes.
TEST_F(SmudgeTest, SectionRoundTrip)
{
    new SmudgeClass(Big, Centre(At(0, 0)));
    new SmudgeClass(Scorch, Centre(At(3, 0)));
    new SmudgeClass(Small, Centre(At(0, 3)));
    TheMap[At(3, 3)]->SmudgeTypeIndex = SmudgeTypeHeap.Count();
    GameINIClass ini;
    Load_Text(ini, "[Smudge]\nold=CR1,1,1\n");
    SmudgeClass::Write_INI(ini);
    const std::vector<std::string> lines = Section(ini);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "0=CR2," + std::to_string(Inside.X) + "," + std::to_string(Inside.Y) + ",0");

    std::vector<Mark> before;
    for (int32_t i = 0; i < 16; ++i) {
        before.push_back(Mark_At(At(i % 4, i / 4)));
    }
    for (int32_t i = 0; i < 16; ++i) {
        TheMap[At(i % 4, i / 4)]->SmudgeTypeIndex = -1;
        TheMap[At(i % 4, i / 4)]->SmudgeData = 0;
    }
    before[15] = Mark(-1, 0);
    SmudgeClass::Read_INI(ini);
    for (int32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(Mark_At(At(i % 4, i / 4)), before[size_t(i)]) << i;
    }
}

// Animations mark the ground through the smudge types: a blast of 300 (a
// forced big crater) takes the 2 x 2 crater where it fits, a small one the
// one-cell crater; scorches take burn marks.
TEST_F(SmudgeTest, AnimationGroundMarks)
{
    ASSERT_EQ(AnimRows.Scorch, &Smudge_Scorch);
    ASSERT_EQ(AnimRows.Crater, &Smudge_Crater);
    ScenarioClass scenario;
    Scen = &scenario;
    for (int i = 0; i < 8; ++i) {
        AnimRows.Crater(Centre(At(0, 0)), SMUDGE_BIG_MARK);
        EXPECT_EQ(Mark_At(At(1, 1)), Mark(1, 3));
        AnimRows.Crater(Centre(At(3, 0)), 20);
        EXPECT_EQ(Mark_At(At(3, 0)), Mark(0, 0));
        AnimRows.Scorch(Centre(At(0, 3)), 20);
        EXPECT_EQ(Mark_At(At(0, 3)), Mark(2, 0));
        for (const Cell& cell : {At(0, 0), At(1, 0), At(0, 1), At(1, 1), At(3, 0), At(0, 3)}) {
            TheMap[cell]->SmudgeTypeIndex = -1;
            TheMap[cell]->SmudgeData = 0;
        }
    }
    EXPECT_EQ(Smudges.Count(), 0);
    Scen = nullptr;
}

// The object part, then the type as a save key that the fix-up resolves;
// a record cut anywhere fails and leaves no fix-up behind.
TEST_F(SmudgeTest, SaveAndLoadKeepTheType)
{
    auto* smudge = static_cast<SmudgeClass*>(Big->Create_One_Of(nullptr));
    const Bytes bytes = Saved(*smudge);
    ASSERT_GE(bytes.size(), 4u);
    Bytes key;
    Append_LE32(key, uint32_t(SwizzleManager.Save_Key(Big)));
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), key);

    SmudgeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    Announce(Big, Big);
    SwizzleManager.Resolve();
    EXPECT_EQ(loaded.Class, Big);
    for (size_t size : {size_t(0), bytes.size() - 4, bytes.size() - 1}) {
        SmudgeClass cut;
        EXPECT_TRUE(FAILED(Load_Bytes(cut, Bytes(bytes.begin(), bytes.begin() + long(size))))) << size;
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << size;
        EXPECT_EQ(cut.Class, nullptr);
    }
}

TEST(SmudgeSlots, TheSmudgeAnswersItsOwnOperations)
{
    const slot_check::Slot slots[] = {
        BUILT(SmudgeClass, GetClassID), BUILT(SmudgeClass, Load),     BUILT(SmudgeClass, Save),
        BUILT(SmudgeClass, Get_RTTI),   BUILT(SmudgeClass, Size_Of),  BUILT(SmudgeClass, Get_Type),
        BUILT(SmudgeClass, Draw_It),    BUILT(SmudgeClass, Mark),
    };
    slot_check::Expect_Slots(slots);
}

}  // namespace
