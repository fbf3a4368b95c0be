/*
 * Tests terrain types from their defaults through reading, pictures and occupied cells to saving
 * and checksums. A typical test feeds INI text to Find_Or_Make and Read_INI, with foundations and
 * pictures coming from a separate art text and a hand-built archive, then looks at the resulting
 * fields. The types live in a global registry and read their fallback strength through the global
 * Rules pointer, so the fixture sets that up first and clears both afterwards. Saved bytes and
 * checksums are compared with sequences built field by field, which pins the order of the fields.
 */
#include "rules/terrain_type.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "foundation/byte_order.h"
#include "foundation/map_constants.h"
#include "graphics/shape/shape.h"
#include "map/map_fixture.h"
#include "map/theater/theater.h"
#include "rules/type_art_fixture.h"
#include "rules/type_fixture.h"
#include "rules/type_registry.h"

namespace {

// A shape file laid out by hand: the file header, then per frame a 24-byte
// header whose bytes 12 to 14 hold the radar colour, then each frame's
// raw pixels.
type_art::Bytes Radar_Shape(std::vector<std::array<uint8_t, 3>> colors, uint16_t width = 2, uint16_t height = 2)
{
    type_art::Bytes out;
    Append_LE16(out, 0);
    Append_LE16(out, width);
    Append_LE16(out, height);
    Append_LE16(out, uint16_t(colors.size()));
    // The file header takes 8 bytes and each frame header 24, so with two frames the pixels begin
    // at 8 + 48 = 56. At 2 x 2 pixels, frame 1 then starts at 56 + 4 = 60. With no colours the
    // result is just the 8-byte header.
    const uint32_t pixels_at = uint32_t(8 + 24 * colors.size());
    for (size_t f = 0; f < colors.size(); ++f) {
        Append_LE16(out, 0);
        Append_LE16(out, 0);
        Append_LE16(out, width);
        Append_LE16(out, height);
        out.push_back(0);                         // raw rows
        out.insert(out.end(), {0, 0, 0});         // bytes 9 to 11
        out.insert(out.end(), colors[f].begin(), colors[f].end());
        out.insert(out.end(), {0, 0, 0, 0, 0});  // bytes 15 to 19
        Append_LE32(out, pixels_at + uint32_t(f) * width * height);
    }
    // The pixels of all frames go in at once, after the last frame header, which is where the
    // offsets above point. Their value plays no part in the radar colour.
    out.insert(out.end(), colors.size() * width * height, uint8_t(7));
    return out;
}

// The rules object in Rules and a small map; every terrain type goes
// afterwards.
class TerrainTypeTest : public MapTest {
protected:
    TerrainTypeTest()
    {
        // Set to something other than the default strength of -1, so a test can tell that a type
        // took its strength from the rules.
        Object.TreeStrength = 33;
        Rules = &Object;
    }
    ~TerrainTypeTest() override
    {
        // The types go while Object is still alive and Rules still points at it, since a type that
        // is deleted is also taken out of the rules fields that name it. Rules is cleared last,
        // before Object itself is destroyed.
        Empty_Type_Registries();
        // Drops a row that a test swapped in, whose lambda would otherwise go on handing out an
        // object from a finished test.
        TerrainRows = TerrainTypeRows{};
        Rules = nullptr;
    }

    // Passes on the result of Read_INI, which is false when the text has no section for the type.
    static bool Read(AbstractTypeClass& type, const std::string& text)
    {
        GameINIClass ini;
        Load_Text(ini, text);
        return type.Read_INI(ini);
    }

    static TerrainTypeClass& Read_Type(const char* id, const std::string& text)
    {
        TerrainTypeClass* const type = TerrainTypeClass::Find_Or_Make(id);
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and so works only
        // in void functions. The reference stays good until the registries are emptied.
        EXPECT_NE(type, nullptr);
        EXPECT_TRUE(Read(*type, text));
        return *type;
    }

    // The cells of a list up to its end entry; empty when no end comes
    // within `room` entries.
    static std::vector<std::pair<int, int>> Cells_Of(const Cell* list, size_t room = TERRAIN_FOUNDATION_ROW)
    {
        std::vector<std::pair<int, int>> cells;
        for (size_t i = 0; i < room; ++i) {
            // The end entry is tested before the cell is added, so it never shows up in the
            // result.
            if (list[i] == Cell(CELL_LIST_END, CELL_LIST_END)) {
                return cells;
            }
            cells.emplace_back(list[i].X, list[i].Y);
        }
        // A list without an end within the room gives the same result as one that ends at once. It
        // therefore fails any comparison that expects cells.
        return {};
    }

    RulesClass Object;
};

using CellList = std::vector<std::pair<int, int>>;
using Rgb3 = std::array<int, 3>;

// Widens the channels to int, so that gtest prints them as numbers when a comparison fails.
Rgb3 Rgb(const RGBClass& color)
{
    return {color.Red, color.Green, color.Blue};
}

TEST_F(TerrainTypeTest, DefaultsKeysAndASecondReadChangeNothing)
{
    TerrainTypeClass& plain = *TerrainTypeClass::Find_Or_Make("PLAIN");
    EXPECT_EQ(plain.HeapID, 0);
    // -1 means "not given yet"; the first reading replaces it, as the strength test shows.
    EXPECT_EQ(plain.Strength, -1);
    EXPECT_EQ(plain.Armor, ARMOR_WOOD);
    EXPECT_TRUE(plain.RadarInvisible && plain.Insignificant && plain.IsLogicObject);
    EXPECT_FALSE(plain.Selectable || plain.LegalTarget);
    // 7 is binary 111: all three occupation bits are set until a section says otherwise.
    EXPECT_EQ(plain.TemperateOccupationBits, 7);
    EXPECT_EQ(plain.SnowOccupationBits, 7);
    EXPECT_EQ(TerrainTypeClass::Find_Or_Make("none"), nullptr);
    EXPECT_EQ(TerrainTypeClass::From_Name("plain"), 0);

    const std::string text =
        "[TREE]\nWaterBound=yes\nSpawnsXelorite=yes\nIsFlammable=yes\nIsAnimated=yes\nAnimationRate=6\n"
        "AnimationProbability=0.25\nTemperateOccupationBits=3\nSnowOccupationBits=1\n";
    TerrainTypeClass& tree = Read_Type("TREE", text);
    EXPECT_EQ(tree.HeapID, 1);
    EXPECT_TRUE(tree.WaterBound && tree.SpawnsXelorite && tree.IsFlammable && tree.IsAnimated);
    EXPECT_FALSE(tree.IsVeinhole);
    EXPECT_EQ(tree.AnimationRate, 6);
    EXPECT_FLOAT_EQ(tree.AnimationProbability, 0.25f);
    EXPECT_EQ(tree.TemperateOccupationBits, 3);
    EXPECT_EQ(tree.SnowOccupationBits, 1);
    // The saved bytes and the checksum are taken before the second reading, so a field that
    // drifted would show even if no line here names it.
    const Bytes saved = Saved(tree);
    const int32_t crc = CRC_Of(tree);
    ASSERT_TRUE(Read(tree, text));
    EXPECT_EQ(Saved(tree), saved);
    EXPECT_EQ(CRC_Of(tree), crc);
    // Without its own section the type reports false and keeps the values it has.
    EXPECT_FALSE(Read(tree, "[OTHER]\nAnimationRate=9\n"));
    EXPECT_EQ(tree.AnimationRate, 6);
}

// The rules' tree strength fills in only where the section gives none; the
// first reading decides.
TEST_F(TerrainTypeTest, StrengthComesFromTreeStrengthUnlessGiven)
{
    const struct {
        const char* Text;
        int32_t Strength;
    } cases[] = {
        {"[T]\n", 33},
        {"[T]\nStrength=800\n", 800},
        {"[T]\nStrength=-1\n", 33},
    };
    for (const auto& c : cases) {
        // A new type for each case, because a strength set by an earlier reading would no longer
        // be -1 and would keep the fallback from applying.
        TerrainTypeClass type("T");
        ASSERT_TRUE(Read(type, c.Text));
        EXPECT_EQ(type.Strength, c.Strength) << c.Text;
    }
    TerrainTypeClass type("T");
    ASSERT_TRUE(Read(type, "[T]\n"));
    // The first reading has already turned -1 into 33, so the raised value of 50 finds nothing
    // left to fill in.
    Object.TreeStrength = 50;
    ASSERT_TRUE(Read(type, "[T]\n"));
    EXPECT_EQ(type.Strength, 33);
}

TEST_F(TerrainTypeTest, AVeinholeIsATargetOutsideLogic)
{
    TerrainTypeClass& hole = Read_Type("VEINHOLE", "[VEINHOLE]\nIsVeinhole=yes\n");
    EXPECT_TRUE(hole.IsVeinhole);
    EXPECT_TRUE(hole.LegalTarget);
    EXPECT_FALSE(hole.IsLogicObject);

    // The logic flag is not saved: the loaded veinhole keeps out of Logic.
    TerrainTypeClass loaded;
    // The load has to work the logic flag out again from the saved veinhole flag. The ordinary
    // tree below checks the other side, where the flag must come back true.
    ASSERT_EQ(Load_Bytes(loaded, Saved(hole)), S_OK);
    EXPECT_FALSE(loaded.IsLogicObject);
    EXPECT_TRUE(loaded.LegalTarget);
    TerrainTypeClass tree;
    ASSERT_EQ(Load_Bytes(tree, Saved(*TerrainTypeClass::Find_Or_Make("TREE"))), S_OK);
    EXPECT_TRUE(tree.IsLogicObject);
}

// Every row holds its foundation's W x H cells row by row, then the end
// entry; the rows past "3x3" are made the same way.
TEST_F(TerrainTypeTest, FoundationRowsHoldTheirCellsAndEnd)
{
    for (int32_t foundation = 0; foundation < FOUNDATION_COUNT; ++foundation) {
        CellList expected;
        // x runs fastest, so a 2x2 foundation gives (0,0), (1,0), (0,1), (1,1).
        for (int y = 0; y < Foundation_Height(foundation); ++y) {
            for (int x = 0; x < Foundation_Width(foundation); ++x) {
                expected.emplace_back(x, y);
            }
        }
        EXPECT_EQ(Cells_Of(Foundation_Cells[size_t(foundation)].data()), expected) << Foundation_Name(foundation);
    }
    // Some rows written out by hand, as a check that does not lean on Foundation_Width and
    // Foundation_Height as the loop above does. Row 21 holds no cells.
    const struct {
        int32_t Row;
        CellList Cells;
    } written[] = {
        {0, {{0, 0}}},
        {3, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {5, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {8, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {21, {}},
    };
    for (const auto& row : written) {
        EXPECT_EQ(Cells_Of(Foundation_Cells[size_t(row.Row)].data()), row.Cells) << row.Row;
    }
    EXPECT_EQ(Cells_Of(Foundation_Cells[7].data()).size(), 15u);     // 3x5
    // The last cell of a 6x4 row is (6 - 1, 4 - 1); finding it there shows that all 24 cells fit
    // before the end entry.
    EXPECT_EQ(Cells_Of(Foundation_Cells[20].data()).back(), std::make_pair(5, 3));  // 6x4
}

TEST_F(TerrainTypeTest, OccupyListFollowsTheArtFoundation)
{
    TerrainTypeClass& unread = *TerrainTypeClass::Find_Or_Make("UNREAD");
    // Before any reading the list begins with its end entry, so the type occupies no cell.
    EXPECT_EQ(unread.Occupy_List()[0], Cell(CELL_LIST_END, CELL_LIST_END));

    const ArtText art("[CLUMP]\nFoundation=2x2\n[ODD]\nFoundation=7x7\n[BIG]\nFoundation=6x4\n");
    // "7x7" is not a known size, and "BARE" has no art section at all; both fall back to
    // foundation 0, a single cell.
    const struct {
        const char* Id;
        int32_t Foundation;
        size_t Cells;
    } cases[] = {
        {"CLUMP", 3, 4},
        {"ODD", 0, 1},
        {"BIG", 20, 24},
        {"BARE", 0, 1},
    };
    for (const auto& c : cases) {
        TerrainTypeClass& type = Read_Type(c.Id, std::string("[") + c.Id + "]\n");
        EXPECT_EQ(type.Foundation, c.Foundation) << c.Id;
        EXPECT_EQ(Cells_Of(type.Occupy_List()).size(), c.Cells) << c.Id;
    }
    EXPECT_EQ(Cells_Of(TerrainTypeClass::Find_Or_Make("CLUMP")->Occupy_List()),
              (CellList{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
}

// A plain type takes its ".SHP" and that picture's radar colour; a theater
// type fetches nothing itself and takes the colour of what the theater
// set-up gave it.
TEST_F(TerrainTypeTest, PicturesAndRadarColours)
{
    // PLAIN has two frames so that the colour can be seen to come from the first. THEATRE.SHP is a
    // decoy that a theater type must not pick up. "../X.SNO" is really in the archive, so a null
    // picture for that type cannot be put down to a missing entry.
    ArtArchive archive({{"PLAIN.SHP", Radar_Shape({{10, 20, 30}, {1, 2, 3}})},
                        {"THEATRE.SHP", Radar_Shape({{9, 9, 9}})},
                        {"THEATRE.SNO", Radar_Shape({{200, 210, 220}})},
                        {"EMPTY.SHP", Radar_Shape({})},
                        {"../X.SNO", Radar_Shape({{5, 5, 5}})}});
    ASSERT_NE(archive.Archive, nullptr);
    const ArtText art("[THEATRE]\nTheater=yes\n[../X]\nTheater=yes\n");

    TerrainTypeClass& plain = Read_Type("PLAIN", "[PLAIN]\n");
    ASSERT_NE(plain.Image, nullptr);
    EXPECT_EQ(Rgb(plain.RadarColor), (Rgb3{10, 20, 30}));
    // A picture without frames is still kept, but it has no frame to take a colour from, so the
    // colour stays black.
    TerrainTypeClass& empty = Read_Type("EMPTY", "[EMPTY]\n");
    EXPECT_NE(empty.Image, nullptr);
    EXPECT_EQ(Rgb(empty.RadarColor), (Rgb3{0, 0, 0}));
    TerrainTypeClass& missing = Read_Type("MISSING", "[MISSING]\n");
    EXPECT_EQ(missing.Image, nullptr);
    EXPECT_EQ(Rgb(missing.RadarColor), (Rgb3{0, 0, 0}));

    TerrainTypeClass& theater = Read_Type("THEATRE", "[THEATRE]\n");
    EXPECT_EQ(theater.Image, nullptr);
    EXPECT_EQ(Rgb(theater.RadarColor), (Rgb3{0, 0, 0}));
    TerrainTypeClass& escaping = Read_Type("../X", "[../X]\n");

    TerrainTypeClass::Init(THEATER_SNOW);
    ASSERT_NE(theater.Image, nullptr);
    // Comparing data pointers shows that the picture is the theater's own entry and not the decoy
    // with the .SHP ending.
    EXPECT_EQ(theater.Image->Data, MixFileClass::Retrieve("THEATRE.SNO"));
    // An ID that contains a path gets no picture, although an entry of that name exists.
    EXPECT_EQ(escaping.Image, nullptr);
    EXPECT_EQ(plain.Image->Data, MixFileClass::Retrieve("PLAIN.SHP"));
    // Init sets the picture but the colour follows at the next reading, so the type is read again
    // before the colour is checked.
    ASSERT_TRUE(Read(theater, "[THEATRE]\n"));
    EXPECT_EQ(Rgb(theater.RadarColor), (Rgb3{200, 210, 220}));

    // The same theater again keeps what it has; a changed one fetches anew.
    TerrainTypeClass::Init(THEATER_URBAN, false);
    EXPECT_NE(theater.Image, nullptr);
    // The archive has no entry of this type for the urban theater, so the snow picture is dropped
    // and not kept. The plain type is left alone by the change.
    TerrainTypeClass::Init(THEATER_URBAN);
    EXPECT_EQ(theater.Image, nullptr);
    EXPECT_NE(plain.Image, nullptr);
}

TEST_F(TerrainTypeTest, OccupationBitsByTheater)
{
    TerrainTypeClass& type = Read_Type("T", "[T]\nTemperateOccupationBits=3\nSnowOccupationBits=1\n");
    // The flags are the bits moved up by two: 3 becomes 0x0C and 1 becomes 0x04. Only snow uses
    // the snow field; urban takes the temperate one.
    const struct {
        int32_t Theater;
        int32_t Bits;
        uint8_t Flags;
    } cases[] = {
        {THEATER_TEMPERATE, 3, 0x0C},
        {THEATER_SNOW, 1, 0x04},
        {THEATER_URBAN, 3, 0x0C},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(type.Occupation_Bits(c.Theater), c.Bits) << c.Theater;
        EXPECT_EQ(type.Occupy_Spot_Flags(c.Theater), c.Flags) << c.Theater;
    }
    TerrainTypeClass full("FULL");
    // The default bits are 7, and 7 moved up by two is 0x1C.
    EXPECT_EQ(full.Occupy_Spot_Flags(THEATER_SNOW), 0x1C);
}

TEST_F(TerrainTypeTest, CoordFixupRaisesToTheGround)
{
    Make_Map(20, 20, 2);
    Cell inside;
    for (int32_t i = 0; inside == Cell(); ++i) {
        const Cell cell(i % MapClass::GRID_SIDE, i / MapClass::GRID_SIDE);
        if (TheMap.In_Map(cell)) {
            inside = cell;
        }
    }
    TerrainTypeClass type("T");
    const int32_t ground = 2 * LevelHeight;
    // A point below the ground is lifted to it, even when it is short by one, while a point above
    // keeps its height.
    const struct {
        int32_t Z;
        int32_t Fixed;
    } cases[] = {{0, ground}, {ground - 1, ground}, {ground + 5, ground + 5}};
    for (const auto& c : cases) {
        Coordinate out;
        // A cell is 256 units wide, and adding 128 lands in its middle: cell (3, 4) gives x 896
        // and y 1152.
        const Coordinate at(inside.X * 256 + 128, inside.Y * 256 + 128, c.Z);
        const Coordinate& fixed = type.Coord_Fixup(out, at);
        // The result is a reference to the caller's own out, not to a temporary or to the input.
        EXPECT_EQ(&fixed, &out);
        EXPECT_EQ((Rgb3{out.X, out.Y, out.Z}), (Rgb3{at.X, at.Y, c.Fixed})) << c.Z;
    }
}

// The type makes its objects through the terrain row, which the terrain
// object fills.
TEST_F(TerrainTypeTest, ObjectsComeFromTheTerrainRow)
{
    TerrainTypeClass& type = Read_Type("T", "[T]\n");
    EXPECT_EQ(TerrainRows.Make_Terrain, &Make_Terrain_Object);
    EXPECT_TRUE(Terrain_Type_Missing_Rows().empty());

    // Static, so that the lambda below can use them without a capture. They outlast the test body,
    // which is why the list is cleared before use.
    static std::vector<Cell> asked;
    static ObjectClass* made_object;
    MapObject made(RTTI_TERRAIN);
    made_object = &made;
    asked.clear();
    TerrainRows.Make_Terrain = [](TerrainTypeClass&, Cell cell) -> ObjectClass* {
        asked.push_back(cell);
        // Cell (9, 9) plays the part of a place where no object can be made. The null has to turn
        // into false from Create_And_Place.
        return cell == Cell(9, 9) ? nullptr : made_object;
    };
    EXPECT_TRUE(type.Create_And_Place(Cell(5, 6), nullptr));
    EXPECT_FALSE(type.Create_And_Place(Cell(9, 9), nullptr));
    EXPECT_EQ(type.Create_One_Of(nullptr), &made);
    // Create_One_Of has no place to give and passes a default Cell, which is the third entry.
    EXPECT_EQ(asked, (std::vector<Cell>{Cell(5, 6), Cell(9, 9), Cell()}));
}

// The type record, then HeapID, Foundation, the radar colour, the animation
// rate and chance, the two occupation fields and the five flags.
TEST_F(TerrainTypeTest, SaveLoadKeepsFieldsAndChecksum)
{
    ArtArchive archive({{"TREE.SHP", Radar_Shape({{1, 2, 3}})}});
    const ArtText art("[TREE]\nFoundation=3x2\n");
    // Takes heap ID 0, so that TREE gets 1 and the saved ID can be told apart from a field that
    // was never written.
    TerrainTypeClass::Find_Or_Make("FIRST");
    TerrainTypeClass& tree = Read_Type(
        "TREE", "[TREE]\nIsFlammable=yes\nIsAnimated=yes\nAnimationRate=-4\nAnimationProbability=0.5\n"
                "SnowOccupationBits=2\n");
    const Bytes bytes = Saved(tree);
    // The type's own part of the record, built in the order it is written. Foundation 5 is the 3x2
    // row, and the 7 is the temperate field left at its default.
    Bytes own;
    Append_LE32(own, 1);
    Append_LE32(own, 5);
    own.insert(own.end(), {1, 2, 3});
    Append_LE32(own, uint32_t(-4));
    Append_Float(own, 0.5f);
    Append_LE32(own, 7);
    Append_LE32(own, 2);
    Append_Bools(own, {false, false, true, true, false});
    ASSERT_GE(bytes.size(), own.size());
    // Comparing just the tail keeps the check independent of how long the part before it is.
    EXPECT_EQ(Bytes(bytes.end() - long(own.size()), bytes.end()), own);

    TerrainTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    EXPECT_EQ(loaded.HeapID, 1);
    EXPECT_EQ(loaded.Foundation, 5);
    EXPECT_EQ(Cells_Of(loaded.Occupy_List()).size(), 6u);
    EXPECT_EQ(Rgb(loaded.RadarColor), (Rgb3{1, 2, 3}));
    // The picture is there again after the load, so the archive has to stay open until this point.
    EXPECT_NE(loaded.Image, nullptr);
    EXPECT_EQ(loaded.SnowOccupationBits, 2);
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(tree));
    EXPECT_EQ(Saved(loaded), bytes);
    // Cuts the record at every length from 0 up to one byte short. Each load has to report
    // failure, wherever the data runs out.
    for (size_t size = 0; size < bytes.size(); ++size) {
        TerrainTypeClass cut;
        EXPECT_TRUE(FAILED(Load_Bytes(cut, Bytes(bytes.begin(), bytes.begin() + long(size))))) << size;
    }

    // A foundation number past the table picks the one-cell row.
    Bytes hostile = bytes;
    // The type's own part starts own.size() bytes before the end, and the four bytes of the heap
    // ID come before the foundation.
    const size_t foundation_at = bytes.size() - own.size() + 4;
    // Numbers are stored low byte first and the other three bytes are 0, so this one byte turns
    // foundation 5 into 99.
    hostile[foundation_at] = 99;
    TerrainTypeClass odd;
    ASSERT_EQ(Load_Bytes(odd, hostile), S_OK);
    EXPECT_EQ(Cells_Of(odd.Occupy_List()), (CellList{{0, 0}}));

    SwizzleManager.Start_Save();
    StreamRef stream;
    // The stream is set to refuse the last byte of the record, so an error in the closing write
    // must still come back from Save with its own code.
    stream->Fail_Writes_At(bytes.size() - 1, STG_E_MEDIUMFULL);
    EXPECT_EQ(tree.Save(stream, 1), STG_E_MEDIUMFULL);
}

// The type part, then HeapID, WaterBound, SpawnsXelorite, IsFlammable,
// Foundation, IsAnimated, AnimationRate and the chance's four bytes; the
// veinhole flag, radar colour and occupation bits stay out.
TEST_F(TerrainTypeTest, ChecksumSequenceAndGoldenValue)
{
    const ArtText art("[T]\nFoundation=2x3\n");
    TerrainTypeClass& type = Read_Type(
        "T", "[T]\nWaterBound=yes\nIsAnimated=yes\nAnimationRate=9\nAnimationProbability=0.125\n");
    CRCAccumulator expected;
    // The qualified name calls the base version directly. A virtual call would add the terrain
    // fields here already, and they would be counted twice.
    type.AbstractTypeClass::Compute_CRC(expected);
    expected.Add_Long(0);
    expected.Add_Bool(true);
    expected.Add_Bool(false);
    expected.Add_Bool(false);
    // The row number of the 2x3 foundation; 2x2 is 3 and 3x2 is 5.
    expected.Add_Long(4);
    expected.Add_Bool(true);
    expected.Add_Long(9);
    expected.Add_Float(0.125f);
    EXPECT_EQ(CRC_Of(type), expected.Value());
    const int32_t crc = CRC_Of(type);
    // Keys that the text leaves out keep their values, so this reading changes just fields that
    // the checksum does not cover.
    ASSERT_TRUE(Read(type, "[T]\nIsVeinhole=yes\nSnowOccupationBits=1\n"));
    type.RadarColor = RGBClass(1, 1, 1);
    EXPECT_EQ(CRC_Of(type), crc);

    TerrainTypeClass golden("GOLD");
    // The checksum includes the heap ID, so making another terrain type earlier in this test would
    // change the number.
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(golden)), 672802379u);
}

// The list section makes the types in order; the [General] keys that name
// terrain types hold them until they go.
TEST_F(TerrainTypeTest, RulesListAndGeneralKeysHoldTheTypes)
{
    GameINIClass ini;
    Load_Text(ini,
              "[TerrainTypes]\n0=TREE01\n1=CLUMP01\n[General]\nVeinholeTypeClass=VEINHOLE\n"
              "DefaultMirageDisguises=CLUMP01,TREE02\n");
    Object.Process(ini);
    // The list makes TREE01 and CLUMP01, then the [General] keys make VEINHOLE and TREE02 on
    // demand. CLUMP01 in the disguise list finds the type already made, so there are four and not
    // five.
    ASSERT_EQ(TerrainTypeHeap.Count(), 4);
    const char* const ids[] = {"TREE01", "CLUMP01", "VEINHOLE", "TREE02"};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(TerrainTypeHeap[i]->IniName, ids[i]);
        EXPECT_EQ(TerrainTypeHeap[i]->HeapID, i);
    }
    EXPECT_EQ(Object.VeinholeTypeClass, TerrainTypeHeap[2]);
    ASSERT_EQ(Object.DefaultMirageDisguises.Count(), 2);
    EXPECT_EQ(Object.DefaultMirageDisguises[1], TerrainTypeHeap[3]);

    // The higher index goes first. Deleting index 1 first would move VEINHOLE down to 1, and index
    // 2 would then be TREE02.
    delete TerrainTypeHeap[2];
    delete TerrainTypeHeap[1];
    EXPECT_EQ(Object.VeinholeTypeClass, nullptr);
    // The single pointer becomes null, while the list loses its entry and closes up, so TREE02
    // moves to the front.
    ASSERT_EQ(Object.DefaultMirageDisguises.Count(), 1);
    EXPECT_STREQ(Object.DefaultMirageDisguises[0]->IniName, "TREE02");
}

}  // namespace
