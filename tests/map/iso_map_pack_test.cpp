// The packed cell sections: the five readers on hand-made bytes, the
// version-5 writer's layout, and write -> read on random maps.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/debug.h"
#include "io/stream/buffer_pipe.h"
#include "io/stream/buffer_straw.h"
#include "io/stream/lzo_straw.h"
#include "io/text/ini.h"
#include "map/iso_map_pack.h"
#include "map/map_fixture.h"
#include "map/theater/isometric_tile_type.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<std::string>& Log()
{
    static std::vector<std::string> lines;
    return lines;
}

void Append_Record(Bytes& out, int x, int y, int32_t tile, uint8_t subtile, int8_t level)
{
    Append_LE16(out, uint16_t(x));
    Append_LE16(out, uint16_t(y));
    Append_LE32(out, uint32_t(tile));
    out.push_back(subtile);
    out.push_back(uint8_t(level));
}

void Append_Record5(Bytes& out, int x, int y, int32_t tile, uint8_t subtile, int8_t level, uint8_t extra)
{
    Append_Record(out, x, y, tile, subtile, level);
    out.push_back(extra);
}

void Append_End_Marks(Bytes& out, int count)
{
    out.insert(out.end(), size_t(4 * count), 0);
}

// LCW blocks of 0x2000 bytes, each coded as runs of literals (0x80 | n for
// n bytes, n <= 63) ended by 0x80, behind its header of coded and raw
// counts.
Bytes Lcw_Blocks(const Bytes& raw)
{
    Bytes out;
    for (size_t at = 0; at < raw.size(); at += 0x2000) {
        const size_t n = std::min<size_t>(0x2000, raw.size() - at);
        Bytes coded;
        for (size_t i = 0; i < n; i += 63) {
            const size_t run = std::min<size_t>(63, n - i);
            coded.push_back(uint8_t(0x80 | run));
            coded.insert(coded.end(), raw.begin() + long(at + i), raw.begin() + long(at + i + run));
        }
        coded.push_back(0x80);
        Append_LE16(out, uint16_t(coded.size()));
        Append_LE16(out, uint16_t(n));
        out.insert(out.end(), coded.begin(), coded.end());
    }
    return out;
}

// One LZO1X block of 4 to 238 literals: 17 + n, the bytes, then the end
// instruction 0x11 0x00 0x00.
Bytes Lzo_Block(const Bytes& raw)
{
    Bytes coded{uint8_t(17 + raw.size())};
    coded.insert(coded.end(), raw.begin(), raw.end());
    coded.insert(coded.end(), {0x11, 0x00, 0x00});
    Bytes out;
    Append_LE16(out, uint16_t(coded.size()));
    Append_LE16(out, uint16_t(raw.size()));
    out.insert(out.end(), coded.begin(), coded.end());
    return out;
}

bool Read(int version, const Bytes& bytes)
{
    BufferStraw straw(bytes.data(), int32_t(bytes.size()));
    return Read_IsoMapPack_Version(TheMap, version, straw);
}

// Version 1's three planes with the given cells set and every other tile
// clear.
struct PlaneCell {
    int X, Y;
    uint16_t Tile;
    uint8_t SubTile;
    int8_t Level;
};
Bytes Planes(std::initializer_list<PlaneCell> cells)
{
    constexpr int n = 128 * 128;
    Bytes raw(size_t(4 * n), 0);
    for (int i = 0; i < n; ++i) {
        Write_LE16(raw.data() + 2 * i, 0xFFFF);
    }
    for (const PlaneCell& c : cells) {
        const int i = c.Y * 128 + c.X;
        Write_LE16(raw.data() + 2 * i, c.Tile);
        raw[size_t(2 * n + i)] = c.SubTile;
        raw[size_t(3 * n + i)] = uint8_t(c.Level);
    }
    return raw;
}

struct CellValues {
    int32_t Tile;
    uint8_t SubTile;
    int8_t Level;
    uint8_t Extra;
    bool operator==(const CellValues&) const = default;
};

CellValues Values_At(int x, int y)
{
    const CellClass* cell = TheMap[Cell(x, y)];
    return {cell->IsoTileTypeIndex, cell->IsoTileSubIndex, cell->Level, cell->PackExtra};
}

std::ostream& operator<<(std::ostream& out, const CellValues& v)
{
    return out << "{" << v.Tile << ", " << int(v.SubTile) << ", " << int(v.Level) << ", " << int(v.Extra) << "}";
}

// Random ground on every cell: tiles of the catalogue or clear, any level,
// sub-tile and pack byte; clear ground at level 0 keeps its defaults, which
// a section does not carry.
void Random_Ground(std::mt19937& random, int32_t tiles)
{
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        const bool clear = random() % 4 == 0;
        cell->IsoTileTypeIndex = clear ? CellClass::CLEAR_TILE : int32_t(random() % uint32_t(tiles));
        cell->Level = int8_t(int(random() % 20) - 3);
        cell->IsoTileSubIndex = uint8_t(random());
        cell->PackExtra = uint8_t(random());
        if (clear && cell->Level <= 0) {
            cell->Level = 0;
            cell->IsoTileSubIndex = 0;
            cell->PackExtra = 0;
        }
    }
}

std::vector<CellValues> All_Cells()
{
    std::vector<CellValues> values;
    TheMap.Reset_Cell_Iterator();
    for (const CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        values.push_back({cell->IsoTileTypeIndex, cell->IsoTileSubIndex, cell->Level, cell->PackExtra});
    }
    return values;
}

class IsoMapPackTest : public MapTest {
protected:
    IsoMapPackTest()
    {
        Set_Mono_Sink([](const char* text) { Log().push_back(text); });
        Log().clear();
        Catalogue(CATALOGUE);
    }
    ~IsoMapPackTest() override
    {
        Set_Mono_Sink(nullptr);
        Catalogue(0);
        for (int i = 0; i < TileInserts.Count(); ++i) {
            delete TileInserts[i];
        }
        TileInserts.Clear();
    }

    // The tile catalogue: `count` main types.
    static void Catalogue(int32_t count)
    {
        while (IsoTileTypes.Count() > 0) {
            delete IsoTileTypes[IsoTileTypes.Count() - 1];
        }
        for (int32_t i = 0; i < count; ++i) {
            new IsometricTileTypeClass(i);
        }
    }

    static Bytes Written()
    {
        Bytes out(size_t(IsoMapPack5_Worst_Case(int32_t(IsoMapPack_Records(TheMap).size()))));
        BufferPipe pipe(out.data(), int32_t(out.size()));
        const int32_t n = TheMap.Write_IsoMapPack5(pipe);
        EXPECT_EQ(n, pipe.Index);
        out.resize(size_t(std::max(n, 0)));
        return out;
    }

    // The raw bytes under a version-5 section's LZO blocks.
    static Bytes Unpacked(const Bytes& section)
    {
        BufferStraw source(section.data(), int32_t(section.size()));
        LZOStraw lzo(BLOCK_DECOMPRESS, 0x2000);
        lzo.Get_From(&source);
        Bytes raw;
        uint8_t chunk[256];
        for (int32_t n; (n = lzo.Get(chunk, sizeof(chunk))) > 0;) {
            raw.insert(raw.end(), chunk, chunk + n);
        }
        EXPECT_FALSE(lzo.Failed);
        return raw;
    }

    static constexpr int32_t CATALOGUE = 40;
};

TEST_F(IsoMapPackTest, HandMadeSectionsOfTheOldVersionsFillTheirCells)
{
    Bytes records;
    Append_Record(records, 30, 25, 7, 2, 3);
    Append_Record(records, 26, 40, 0xFFFF, 0, 4);
    Bytes v2 = records;
    Append_End_Marks(v2, 101);
    // Past the end marks: never a record.
    Append_Record(v2, 35, 35, 9, 9, 9);
    Bytes v3 = records;
    Append_End_Marks(v3, 1);

    const struct {
        int Version;
        Bytes Section;
    } cases[] = {
        {1, Lcw_Blocks(Planes({{30, 25, 7, 2, 3}, {26, 40, 0xFFFF, 0, 4}, {0, 1, 9, 9, 9}}))},
        {2, Lcw_Blocks(v2)},
        {3, v3},
        {4, Lzo_Block(v3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Version);
        Make_Map(50, 50);
        TheMap[Cell(35, 35)]->IsoTileTypeIndex = 5;
        EXPECT_TRUE(Read(c.Version, c.Section));
        EXPECT_EQ(Values_At(30, 25), (CellValues{7, 2, 3, 0}));
        EXPECT_EQ(Values_At(26, 40), (CellValues{0xFFFF, 0, 4, 0}));
        EXPECT_EQ(Values_At(35, 35).Tile, c.Version == 1 ? 0xFFFF : 5);
        // (0, 1) has no cell: the null cell took its values and forgot them.
        EXPECT_EQ(TheMap.NullCell.IsoTileTypeIndex, CellClass::CLEAR_TILE);
        EXPECT_EQ(TheMap.NullCell.Level, 0);
    }
}

TEST_F(IsoMapPackTest, StoredTilesTakeTheCurrentNumbering)
{
    // Sets of 5 and 7 tiles, then one of 12 that had 10.
    TileInserts.Add(new IsometricTileTypeClass::TileInsertType{22, 2});
    const struct {
        int32_t Stored;
        int32_t Current;
    } cases[] = {
        {21, 21}, {22, 24}, {0, 0}, {0xFFFF, 0xFFFF},
        // Outside the catalogue after the conversion: clear ground.
        {CATALOGUE - 2, 0xFFFF}, {-7, 0xFFFF}, {0x10000, 0xFFFF}, {INT32_MAX, 0xFFFF},
    };
    for (int version : {1, 3}) {
        SCOPED_TRACE(version);
        Log().clear();
        Make_Map(50, 50);
        Bytes v3;
        for (size_t i = 0; i < std::size(cases); ++i) {
            Append_Record(v3, 30 + int(i), 25, cases[i].Stored, 0, 1);
        }
        Append_End_Marks(v3, 1);
        Bytes section = v3;
        if (version == 1) {
            // Its tiles are 16 bits: the two out of range differently.
            section = Lcw_Blocks(Planes({{30, 25, 21, 0, 1}, {31, 25, 22, 0, 1}, {32, 25, 0, 0, 1},
                                         {33, 25, 0xFFFF, 0, 1}, {34, 25, CATALOGUE - 2, 0, 1},
                                         {35, 25, 0xFFF9, 0, 1}, {36, 25, 0xFFFE, 0, 1},
                                         {37, 25, 0xFFFD, 0, 1}}));
        }
        EXPECT_TRUE(Read(version, section));
        for (size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(TheMap[Cell(30 + int(i), 25)]->IsoTileTypeIndex, cases[i].Current) << cases[i].Stored;
        }
        // One line for the section, however many tiles it cleared.
        int lines = 0;
        for (const std::string& line : Log()) {
            lines += line.find("IsoMapPack") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, 1);
    }
}

// A section the writer stores holds current numbers and says so: it reads
// back the same in a theater whose sets grew. Without the mark (a map made
// before) the numbers are old ones and are converted.
TEST_F(IsoMapPackTest, WrittenTilesReadBackInATheaterWithInserts)
{
    TileInserts.Add(new IsometricTileTypeClass::TileInsertType{22, 2});
    const struct {
        Cell Position;
        int32_t Tile;
        int32_t Old;
    } cells[] = {{Cell(30, 25), 24, 26}, {Cell(31, 25), 21, 21}, {Cell(32, 25), 22, 24}, {Cell(33, 25), 0, 0}};
    Make_Map(50, 50);
    for (const auto& c : cells) {
        TheMap[c.Position]->IsoTileTypeIndex = c.Tile;
    }
    const std::vector<IsoMapPackRecord> records = IsoMapPack_Records(TheMap);
    INIClass ini;
    ASSERT_TRUE(Store_IsoMapPack5(ini, records.data(), int32_t(records.size())));
    EXPECT_TRUE(ini.Get_Bool("IsoMapPack5", "CurrentTiles", false));

    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked" : "made before the mark");
        if (!marked) {
            ASSERT_TRUE(ini.Clear("IsoMapPack5", "CurrentTiles"));
        }
        Make_Map(50, 50);
        EXPECT_EQ(Read_IsoMapPack_Section(TheMap, ini, 5), 1);
        for (const auto& c : cells) {
            EXPECT_EQ(TheMap[c.Position]->IsoTileTypeIndex, marked ? c.Tile : c.Old) << c.Tile;
        }
    }
}

TEST_F(IsoMapPackTest, CutRecordsKeepWhatTheyReachedAndFail)
{
    Bytes whole;
    Append_Record(whole, 30, 25, 7, 2, 3);
    Append_Record(whole, 26, 40, 8, 5, 6);
    Append_End_Marks(whole, 1);
    const struct {
        size_t Length;
        bool Read;
        CellValues Second;
    } cases[] = {
        {whole.size(), true, {8, 5, 6, 0}},
        // No end mark.
        {20, false, {8, 5, 6, 0}},
        // The tile but no sub-tile or level.
        {18, false, {8, 1, 1, 0}},
        // A position without its tile: clear.
        {14, false, {0xFFFF, 1, 1, 0}},
        // Half a position (26, 0): no cell there.
        {12, false, {11, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Length);
        Make_Map(50, 50);
        CellClass* second = TheMap[Cell(26, 40)];
        second->IsoTileTypeIndex = 11;
        second->IsoTileSubIndex = 1;
        second->Level = 1;
        EXPECT_EQ(Read(3, Bytes(whole.begin(), whole.begin() + long(c.Length))), c.Read);
        EXPECT_EQ(Values_At(30, 25), (CellValues{7, 2, 3, 0}));
        EXPECT_EQ(Values_At(26, 40), c.Second);
    }

    // A block cut inside its coded bytes fails too.
    Make_Map(50, 50);
    Bytes packed = Lzo_Block(whole);
    packed.pop_back();
    EXPECT_FALSE(Read(4, packed));
}

TEST_F(IsoMapPackTest, RecordsOffTheMapAreSkipped)
{
    Make_Map(50, 50);
    const IsoMapPackRecord records[] = {
        {Cell(1, 1), 3, 1, 1, 1},     // off the diamond
        {Cell(600, 3), 3, 1, 1, 1},   // off the grid
        {Cell(30, 25), 9, 4, 2, 7},
    };
    Bytes section;
    ASSERT_TRUE(Encode_IsoMapPack5(records, 3, section));
    EXPECT_TRUE(Read(5, section));
    EXPECT_EQ(Values_At(30, 25), (CellValues{9, 4, 2, 7}));
    EXPECT_EQ(TheMap.NullCell.IsoTileTypeIndex, CellClass::CLEAR_TILE);
    EXPECT_EQ(TheMap.NullCell.PackExtra, 0);
}

TEST_F(IsoMapPackTest, WriterPutsOnlyTheCellsWorthKeeping)
{
    Make_Map(10, 10);
    Bytes raw_expected{0, 0, 0, 0};
    // An all-clear map at level 0: the end mark alone.
    EXPECT_EQ(Unpacked(Written()), raw_expected);

    CellClass* first = TheMap[Cell(8, 5)];
    first->IsoTileTypeIndex = 3;
    first->IsoTileSubIndex = 1;
    first->Level = 2;
    first->PackExtra = 9;
    TheMap[Cell(6, 9)]->Level = 1;
    // Clear at level 0 but for its pack byte: not kept.
    TheMap[Cell(7, 7)]->PackExtra = 4;
    Bytes expected;
    Append_Record5(expected, 8, 5, 3, 1, 2, 9);
    Append_Record5(expected, 6, 9, 0xFFFF, 0, 1, 0);
    Append_End_Marks(expected, 1);
    EXPECT_EQ(Unpacked(Written()), expected);
}

TEST_F(IsoMapPackTest, WriteThenReadGivesTheSameCells)
{
    std::mt19937 random(28);
    for (const auto& [w, h] : {std::pair{3, 2}, {17, 40}, {64, 64}, {120, 90}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Make_Map(w, h);
        Random_Ground(random, CATALOGUE);
        const std::vector<CellValues> before = All_Cells();
        const Bytes section = Written();
        Make_Map(w, h);
        EXPECT_TRUE(Read(5, section));
        EXPECT_EQ(All_Cells(), before);
    }
}

TEST_F(IsoMapPackTest, ARefusedPutFailsTheWrite)
{
    Make_Map(20, 20);
    std::mt19937 random(5);
    Random_Ground(random, CATALOGUE);
    uint8_t small[16];
    BufferPipe pipe(small, sizeof(small));
    EXPECT_EQ(TheMap.Write_IsoMapPack5(pipe), -1);

    // A buffer of the worst case always takes incompressible records.
    std::vector<IsoMapPackRecord> records(5000);
    for (IsoMapPackRecord& r : records) {
        r = {Cell(int(random() % 512), int(random() % 512)), int32_t(random()), uint8_t(random()),
             int8_t(random()), uint8_t(random())};
    }
    Bytes section;
    ASSERT_TRUE(Encode_IsoMapPack5(records.data(), int32_t(records.size()), section));
    EXPECT_LE(int32_t(section.size()), IsoMapPack5_Worst_Case(int32_t(records.size())));
    EXPECT_GT(section.size(), 5000u * 11u);
}

TEST_F(IsoMapPackTest, SectionsDecodeIntoBuffersOfTheirText)
{
    // Ground too varied to pack below the 512,000 bytes of a screen-sized
    // buffer.
    Catalogue(3000);
    Make_Map(255, 255);
    std::mt19937 random(255);
    Random_Ground(random, 3000);
    const std::vector<CellValues> before = All_Cells();
    const std::vector<IsoMapPackRecord> records = IsoMapPack_Records(TheMap);
    Bytes section;
    ASSERT_TRUE(Encode_IsoMapPack5(records.data(), int32_t(records.size()), section));
    ASSERT_GT(section.size(), 512000u);
    INIClass ini;
    ASSERT_TRUE(Store_IsoMapPack5(ini, records.data(), int32_t(records.size())));

    Make_Map(255, 255);
    EXPECT_EQ(Read_IsoMapPack_Section(TheMap, ini, 5), 1);
    EXPECT_EQ(All_Cells(), before);
    EXPECT_EQ(Read_IsoMapPack_Section(TheMap, ini, 4), 0);

    // The same block cut short is refused.
    section.resize(section.size() - 3);
    ASSERT_TRUE(ini.Put_UUBlock("IsoMapPack5", section.data(), int32_t(section.size())));
    EXPECT_EQ(Read_IsoMapPack_Section(TheMap, ini, 5), -1);
}

}  // namespace
