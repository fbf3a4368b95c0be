#include "rules/smudge_type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "map/map_fixture.h"
#include "map/theater/isometric_tile_type.h"
#include "display/drawing_surface.h"
#include "graphics/blit/light_convert.h"
#include "graphics/convert_helpers.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ring_buffer.h"
#include "map/theater/theater.h"
#include "rules/type_art_fixture.h"
#include "rules/type_fixture.h"
#include "rules/type_registry.h"
#include "scenario/scenario.h"

namespace {

// A small map of Morphable ground; every smudge type goes afterwards.
class SmudgeTypeTest : public MapTest {
protected:
    SmudgeTypeTest()
    {
        Make_Map(20, 20);
        Ground->Morphable = true;
        for (int32_t i = 0; i < MapClass::GRID_SIDE * MapClass::GRID_SIDE && Inside == Cell(); ++i) {
            const Cell cell(i % MapClass::GRID_SIDE, i / MapClass::GRID_SIDE);
            if (TheMap.In_Map(cell) && TheMap.In_Map(Near(cell, 2, 2)) && TheMap.In_Map(Near(cell, 2, 0)) &&
                TheMap.In_Map(Near(cell, 0, 2))) {
                Inside = cell;
            }
        }
    }
    ~SmudgeTypeTest() override
    {
        for (const Cell& cell : Used) {
            TheMap[cell]->FirstObject = nullptr;
        }
        delete Ground;
        Empty_Type_Registries();
    }

    static Cell Near(Cell cell, int x, int y) { return Cell(cell.X + x, cell.Y + y); }

    static bool Read(AbstractTypeClass& type, const std::string& text)
    {
        GameINIClass ini;
        Load_Text(ini, text);
        return type.Read_INI(ini);
    }

    static SmudgeTypeClass& Read_Type(const char* id, const std::string& text)
    {
        SmudgeTypeClass* const type = SmudgeTypeClass::Find_Or_Make(id);
        EXPECT_NE(type, nullptr);
        EXPECT_TRUE(Read(*type, text));
        return *type;
    }

    // The null cell as the look-up answers it off the map, and whether it
    // still holds nothing.
    static bool Null_Cell_Untouched()
    {
        return TheMap.NullCell.SmudgeTypeIndex == -1 && TheMap.NullCell.SmudgeData == 0;
    }

    void Put(Cell cell, ObjectClass* object)
    {
        TheMap[cell]->FirstObject = object;
        Used.push_back(cell);
    }

    IsometricTileTypeClass* Ground = new IsometricTileTypeClass(0);
    std::vector<Cell> Used;
    Cell Inside;
};

TEST_F(SmudgeTypeTest, KeysDefaultsAndASecondReadChangeNothing)
{
    SmudgeTypeClass& plain = *SmudgeTypeClass::Find_Or_Make("PLAIN");
    EXPECT_EQ(plain.HeapID, 0);
    EXPECT_EQ(plain.Width, 1);
    EXPECT_EQ(plain.Height, 1);
    EXPECT_FALSE(plain.Crater || plain.Burn);
    EXPECT_TRUE(plain.RadarInvisible && plain.Insignificant && plain.Immune);
    EXPECT_FALSE(plain.Selectable || plain.LegalTarget || plain.CellMarkingFlag);
    EXPECT_EQ(SmudgeTypeClass::Find_Or_Make("<none>"), nullptr);
    EXPECT_EQ(SmudgeTypeClass::From_Name("plain"), 0);

    const std::string text = "[CR2]\nCrater=yes\nWidth=2\nHeight=3\nStrength=5\n";
    SmudgeTypeClass& crater = Read_Type("CR2", text);
    EXPECT_EQ(crater.HeapID, 1);
    EXPECT_TRUE(crater.Crater);
    EXPECT_FALSE(crater.Burn);
    EXPECT_EQ(crater.Width, 2);
    EXPECT_EQ(crater.Height, 3);
    const Bytes saved = Saved(crater);
    const int32_t crc = CRC_Of(crater);
    ASSERT_TRUE(Read(crater, text));
    EXPECT_EQ(Saved(crater), saved);
    EXPECT_EQ(CRC_Of(crater), crc);
    // Absent keys keep their fields; no section reads nothing.
    ASSERT_TRUE(Read(crater, "[CR2]\nBurn=yes\n"));
    EXPECT_TRUE(crater.Crater && crater.Burn);
    EXPECT_EQ(crater.Height, 3);
    EXPECT_FALSE(Read(crater, "[OTHER]\nWidth=9\n"));
    EXPECT_EQ(crater.Width, 2);
}

// The rules read takes the image name; the theater set-up the ID with the
// theater's extension, for Theater types only.
TEST_F(SmudgeTypeTest, PicturesFromTheImageNameAndTheTheaterByID)
{
    ArtArchive art({{"PIC.SHP", type_art::Shape(3, 2)},
                              {"SC1.SNO", type_art::Shape(5, 4)},
                              {"PIC.SNO", type_art::Shape(7, 7)},
                              {"../X.SNO", type_art::Shape(6, 6)}});
    ASSERT_NE(art.Archive, nullptr);
    const ArtText art_text("[SCART]\nTheater=yes\n");
    SmudgeTypeClass& plain = Read_Type("CR1", "[CR1]\nImage=PIC\n");
    ASSERT_NE(plain.Image, nullptr);
    EXPECT_EQ(plain.Image->Get_Width(), 3);
    SmudgeTypeClass& theater = Read_Type("SC1", "[SC1]\nImage=SCART\n");
    EXPECT_EQ(theater.Image, nullptr);  // no scenario, no theater
    SmudgeTypeClass& escaping = Read_Type("../X", "[../X]\nImage=SCART\n");

    SmudgeTypeClass::Init(THEATER_SNOW);
    ASSERT_NE(theater.Image, nullptr);
    EXPECT_EQ(theater.Image->Get_Width(), 5);
    EXPECT_EQ(plain.Image->Get_Width(), 3);
    EXPECT_EQ(escaping.Image, nullptr);
    SmudgeTypeClass::Init(THEATER_URBAN);
    EXPECT_EQ(theater.Image, nullptr);
    EXPECT_NE(plain.Image, nullptr);
}

TEST_F(SmudgeTypeTest, PlaceNumbersThePiecesAndWrapsAt256)
{
    SmudgeTypeClass& crater = Read_Type("CR2", "[CR2]\nWidth=2\nHeight=2\n");
    ASSERT_NE(Inside, Cell());
    ASSERT_TRUE(crater.Can_Place_Here(Inside, false));
    crater.Place(Inside);
    const Cell covered[] = {Inside, Near(Inside, 1, 0), Near(Inside, 0, 1), Near(Inside, 1, 1)};
    for (int32_t piece = 0; piece < 4; ++piece) {
        EXPECT_EQ(TheMap[covered[piece]]->SmudgeTypeIndex, crater.HeapID);
        EXPECT_EQ(TheMap[covered[piece]]->SmudgeData, piece);
    }
    EXPECT_EQ(TheMap[Near(Inside, 2, 0)]->SmudgeTypeIndex, -1);

    // A 20 x 20 mark: piece y * 20 + x cut to 8 bits, on every covered cell
    // inside the map and none outside.
    TheMap.Free_Cells();
    Make_Map(20, 20);
    SmudgeTypeClass& big = Read_Type("BIG", "[BIG]\nWidth=20\nHeight=20\n");
    big.Place(Cell(0, 0));
    int32_t stamped = 0;
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            if (TheMap.In_Map(Cell(x, y))) {
                ++stamped;
                EXPECT_EQ(TheMap[Cell(x, y)]->SmudgeData, uint8_t(y * 20 + x));
            }
        }
    }
    EXPECT_GT(stamped, 0);
    EXPECT_TRUE(Null_Cell_Untouched());
}

// A mark over the edge stamps its cells inside the map and leaves the
// shared null cell alone, which later look-ups off the map would read.
TEST_F(SmudgeTypeTest, PlaceAtTheEdgeLeavesTheNullCellAlone)
{
    SmudgeTypeClass& crater = Read_Type("CR2", "[CR2]\nWidth=2\nHeight=2\n");
    Cell edge;
    for (int32_t x = 0; x < MapClass::GRID_SIDE && edge == Cell(); ++x) {
        if (TheMap.In_Map(Cell(x, 5)) && !TheMap.In_Map(Cell(x + 1, 5))) {
            edge = Cell(x, 5);
        }
    }
    ASSERT_NE(edge, Cell());
    crater.Place(edge);
    EXPECT_EQ(TheMap[edge]->SmudgeTypeIndex, crater.HeapID);
    EXPECT_TRUE(Null_Cell_Untouched());
    EXPECT_EQ(TheMap[Near(edge, 1, 0)]->SmudgeTypeIndex, -1);
    // Far off the grid on both sides, and with hostile sizes.
    crater.Width = 0x7FFFFFFF;
    crater.Height = 0x7FFFFFFF;
    crater.Place(Cell(-300, -300));
    EXPECT_TRUE(Null_Cell_Untouched());
    EXPECT_FALSE(crater.Can_Place_Here(Inside, true));
}

TEST_F(SmudgeTypeTest, EachRuleRefusesThePlace)
{
    SmudgeTypeClass& crater = Read_Type("CR2", "[CR2]\nWidth=2\nHeight=2\n");
    ASSERT_NE(Inside, Cell());
    const Cell last = Near(Inside, 1, 1);
    MapObject building(RTTI_BUILDING);
    EXPECT_FALSE(crater.Can_Place_Here(Cell(-1, -1), true));

    TheMap[last]->SlopeType = 2;
    EXPECT_FALSE(crater.Can_Place_Here(Inside, true));
    TheMap[last]->SlopeType = 0;
    TheMap[last]->SmudgeTypeIndex = 0;
    EXPECT_FALSE(crater.Can_Place_Here(Inside, true));
    TheMap[last]->SmudgeTypeIndex = -1;
    TheMap[last]->OverlayTypeIndex = 3;
    EXPECT_FALSE(crater.Can_Place_Here(Inside, true));
    TheMap[last]->OverlayTypeIndex = -1;

    GameActive = true;  // the cell's object queries answer only in a game
    Put(last, &building);
    EXPECT_FALSE(crater.Can_Place_Here(Inside, false));
    EXPECT_TRUE(crater.Can_Place_Here(Inside, true));
    TheMap[last]->FirstObject = nullptr;

    // A tile index past the catalogue stands for its first tile type.
    Ground->Morphable = false;
    EXPECT_FALSE(crater.Can_Place_Here(Inside, true));
    IsometricTileTypeClass* const morphable = new IsometricTileTypeClass(1);
    morphable->Morphable = true;
    for (const Cell& cell : {Inside, Near(Inside, 1, 0), Near(Inside, 0, 1), last}) {
        TheMap[cell]->IsoTileTypeIndex = 1;
    }
    EXPECT_TRUE(crater.Can_Place_Here(Inside, true));
    TheMap[last]->IsoTileTypeIndex = 0;
    EXPECT_FALSE(crater.Can_Place_Here(Inside, true));
    delete morphable;

    // A mark of no cells fits anywhere.
    crater.Width = 0;
    EXPECT_TRUE(crater.Can_Place_Here(Cell(-1, -1), false));
}

// Each piece's cell draws the whole mark at the origin cell: a 1 x 1 pixel
// frame lands on the same pixel from every piece's point.
TEST_F(SmudgeTypeTest, EveryPieceDrawsAtTheOriginCell)
{
    Use_565();
    ArtArchive art({{"CR2.SHP", type_art::Shape(1, 1, 7)}});
    ASSERT_NE(art.Archive, nullptr);
    SmudgeTypeClass& crater = Read_Type("CR2", "[CR2]\nWidth=2\nHeight=2\n");
    ASSERT_NE(crater.Image, nullptr);
    PaletteClass palette = Random_Palette(5);
    BSurface surface(200, 200, 2);
    LightConvertClass lit(palette, palette, surface, -1, 0, 0, false, nullptr, 53);
    TheMap[Inside]->LightConvert = &lit;
    DrawingSurface = &surface;
    // The marks are lit by the alpha ring; a neutral one leaves them be.
    ABufferClass* const saved_alpha = ABuffer;
    ABufferClass alpha(0, 0, 200, 200);
    ABuffer = &alpha;
    const TRect<int> window(0, 0, 200, 200);
    // The point of piece p's cell, by its column and row from the origin.
    const Point2D origin(100, 100);
    const struct {
        int32_t Piece;
        Point2D Point;
    } pieces[] = {
        {0, origin},
        {1, Point2D(origin.X + 30, origin.Y + 15)},
        {2, Point2D(origin.X - 30, origin.Y + 15)},
        {3, Point2D(origin.X, origin.Y + 30)},
    };
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.Piece);
        surface.Fill(0);
        crater.Draw_It(piece.Point, window, piece.Piece, 0, Inside);
        int32_t lit_pixels = 0;
        Point2D at;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (surface.Get_Pixel(Point2D(x, y)) != 0) {
                    ++lit_pixels;
                    at = Point2D(x, y);
                }
            }
        }
        EXPECT_EQ(lit_pixels, 1);
        EXPECT_EQ(at, origin);
    }
    // A width cut to 0 by a later read leaves no place for piece 3.
    crater.Width = 0;
    surface.Fill(0);
    crater.Draw_It(origin, window, 3, 0, Inside);
    crater.Draw_It(origin, window, 0, 0, Inside);
    EXPECT_NE(surface.Get_Pixel(origin), 0u);
    ABuffer = saved_alpha;
    DrawingSurface = nullptr;
    TheMap[Inside]->LightConvert = nullptr;
}

// What the fake smudge object row was asked to make.
struct Made {
    SmudgeTypeClass* Type;
    Coordinate Coord;
};
std::vector<Made> MadeMarks;
// What the row answers; the running test's object.
ObjectClass* MadeObject = nullptr;

ObjectClass* Record_Mark(SmudgeTypeClass& type, const Coordinate& coord, HouseClass* house)
{
    EXPECT_EQ(house, nullptr);
    MadeMarks.push_back({&type, coord});
    return MadeObject;
}

TEST_F(SmudgeTypeTest, ObjectsComeFromTheSmudgeObjectRow)
{
    SmudgeTypeClass& crater = Read_Type("CR1", "[CR1]\nCrater=yes\n");
    EXPECT_TRUE(Smudge_Type_Missing_Rows().empty());
    SmudgeRows.Make_Smudge = nullptr;
    EXPECT_FALSE(crater.Create_And_Place(Cell(3, 4), nullptr));
    EXPECT_EQ(crater.Create_One_Of(nullptr), nullptr);

    MapObject object(RTTI_SMUDGE, Coordinate(), false);
    MadeObject = &object;
    MadeMarks.clear();
    SmudgeRows.Make_Smudge = &Record_Mark;
    EXPECT_TRUE(crater.Create_And_Place(Cell(3, 4), nullptr));
    EXPECT_EQ(crater.Create_One_Of(nullptr), &object);
    SmudgeRows = SmudgeTypeRows{};
    MadeObject = nullptr;
    ASSERT_EQ(MadeMarks.size(), 2u);
    EXPECT_EQ(MadeMarks[0].Coord, Coordinate(3 * 256 + 128, 4 * 256 + 128, 0));
    EXPECT_EQ(MadeMarks[1].Coord, Coordinate());
}

// The kind's placeable types, narrowed by size unless that leaves none; one
// of them by the scenario's random numbers, at the coordinate as given.
TEST_F(SmudgeTypeTest, ScorchesAndCratersPickAPlaceableTypeBySize)
{
    ASSERT_NE(Inside, Cell());
    ScenarioClass scenario;
    Scen = &scenario;
    SmudgeRows.Make_Smudge = &Record_Mark;
    Read_Type("S1", "[S1]\nBurn=yes\n");
    Read_Type("S2", "[S2]\nBurn=yes\nWidth=2\nHeight=2\n");
    Read_Type("C1", "[C1]\nCrater=yes\n");
    Read_Type("C2", "[C2]\nCrater=yes\nWidth=2\nHeight=2\n");
    Read_Type("NEITHER", "[NEITHER]\n");
    const Coordinate at(Inside.X * 256 + 10, Inside.Y * 256 + 200, 0);
    const auto picks = [&](auto create, int32_t a, int32_t b, bool big) {
        MadeMarks.clear();
        for (int i = 0; i < 40; ++i) {
            create(at, a, b, big);
        }
        std::vector<std::string> names;
        for (const Made& made : MadeMarks) {
            EXPECT_EQ(made.Coord, at);
            if (std::find(names.begin(), names.end(), made.Type->IniName) == names.end()) {
                names.push_back(made.Type->IniName);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(picks(&SmudgeTypeClass::Create_Scorch, 60, 100, false), Names{"S1"});
    EXPECT_EQ(picks(&SmudgeTypeClass::Create_Scorch, 61, 51, false), (Names{"S1", "S2"}));
    EXPECT_EQ(picks(&SmudgeTypeClass::Create_Scorch, 0, 0, true), Names{"S2"});
    // A 2 x 2 crater that does not fit leaves the one-cell one.
    TheMap[Near(Inside, 1, 1)]->OverlayTypeIndex = 0;
    EXPECT_EQ(picks(&SmudgeTypeClass::Create_Crater, 100, 100, true), Names{"C1"});
    TheMap[Near(Inside, 1, 1)]->OverlayTypeIndex = -1;
    // Nothing at cell (0, 0), nor where no type of the kind fits.
    MadeMarks.clear();
    SmudgeTypeClass::Create_Crater(Coordinate(255, 255, 0), 100, 100, false);
    TheMap[Inside]->SmudgeTypeIndex = 0;
    SmudgeTypeClass::Create_Scorch(at, 100, 100, false);
    EXPECT_TRUE(MadeMarks.empty());
    SmudgeRows = SmudgeTypeRows{};
    Scen = nullptr;
}

// The type record, then HeapID, Width, Height, Crater and Burn.
TEST_F(SmudgeTypeTest, SaveLoadKeepsFieldsAndChecksum)
{
    SmudgeTypeClass::Find_Or_Make("FIRST");
    SmudgeTypeClass& burn = Read_Type("SC2", "[SC2]\nBurn=yes\nWidth=3\nHeight=-2\n");
    const Bytes bytes = Saved(burn);
    Bytes own;
    Append_LE32(own, 1);
    Append_LE32(own, 3);
    Append_LE32(own, uint32_t(-2));
    Append_Bools(own, {false, true});
    ASSERT_GE(bytes.size(), own.size());
    EXPECT_EQ(Bytes(bytes.end() - long(own.size()), bytes.end()), own);

    SmudgeTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    EXPECT_EQ(loaded.HeapID, 1);
    EXPECT_EQ(loaded.Width, 3);
    EXPECT_EQ(loaded.Height, -2);
    EXPECT_TRUE(loaded.Burn);
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(burn));
    EXPECT_EQ(Saved(loaded), bytes);
    for (size_t size = 0; size < bytes.size(); ++size) {
        SmudgeTypeClass cut;
        EXPECT_TRUE(FAILED(Load_Bytes(cut, Bytes(bytes.begin(), bytes.begin() + long(size))))) << size;
    }
    SwizzleManager.Start_Save();
    StreamRef stream;
    stream->Fail_Writes_At(bytes.size() - 1, STG_E_MEDIUMFULL);
    EXPECT_EQ(burn.Save(stream, 1), STG_E_MEDIUMFULL);
}

// The type part, then HeapID, Crater, Burn, Width, Height.
TEST_F(SmudgeTypeTest, ChecksumSequenceAndGoldenValue)
{
    SmudgeTypeClass& crater = Read_Type("CR", "[CR]\nCrater=yes\nWidth=4\nHeight=5\nStrength=9\n");
    CRCAccumulator expected;
    crater.AbstractTypeClass::Compute_CRC(expected);
    expected.Add_Long(0);
    expected.Add_Bool(true);
    expected.Add_Bool(false);
    expected.Add_Long(4);
    expected.Add_Long(5);
    EXPECT_EQ(CRC_Of(crater), expected.Value());

    SmudgeTypeClass golden("GOLD");
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(golden)), 3365055549u);
}

}  // namespace
