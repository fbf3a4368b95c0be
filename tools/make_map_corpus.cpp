// Writes seed inputs for the map grid and cell fuzz targets:
//   make_map_corpus <corpus folder>
// fills <corpus folder>/cell_load_fuzz/ with saved cells of a 20 x 16 map
// (as made, with every field set, at the map's corners),
// <corpus folder>/cell_attributes_fuzz/ with the set starts of a small
// theater and the fields of every cell of an 8 x 8 map (flat ground, a
// rough patch by the shore, a plateau with ramps, tunnels), and
// <corpus folder>/map_resize_fuzz/ with resize steps (grow, shrink, move the
// corner, refused sizes), and <corpus folder>/bridge_fuzz/ with bridge maps
// (pieces, decks and overlay bridges in rows) and every bridge operation.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "corpus_writer.h"
#include "foundation/byte_order.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/swizzle.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;

// The cells of the map in the order its walk meets them.
std::vector<CellClass*> Walk()
{
    std::vector<CellClass*> cells;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        cells.push_back(cell);
    }
    return cells;
}

// cell_load_fuzz loads over a 20 x 16 map.
std::vector<Bytes> Cell_Records()
{
    TheMap.Resize_Map(TRect<int32_t>(0, 0, 20, 16), true, 0, false);
    const std::vector<CellClass*> cells = Walk();
    std::vector<Bytes> records;
    for (CellClass* corner : {cells.front(), cells.back()}) {
        records.push_back(Saved_Record(*corner, false));
    }

    CellClass full;
    full.MapCoords = cells[cells.size() / 2]->MapCoords;
    full.BridgeOwnerCell = cells[cells.size() / 2 + 1];
    full.IsoTileTypeIndex = 417;
    full.AttachedTag = Key_Only<TagClass>(0x1000);
    full.Rubble = Key_Only<BuildingTypeClass>(0x2000);
    full.OverlayTypeIndex = 180;
    full.SmudgeTypeIndex = 6;
    full.OverlayOwnerIndex = 3;
    full.DrawWindow = TRect<int32_t>(1, -2, 300, 400);
    full.CloakedByHouses = 0x80000001u;
    full.SensorCounts[23] = -3;
    full.DisguiseDetectCounts[0] = 7;
    full.Jumpjet = Key_Only<FootClass>(0x3000);
    full.FirstObject = Key_Only<ObjectClass>(0x4000);
    full.AltObject = Key_Only<ObjectClass>(0x5000);
    full.LandType = LAND_ROCK;
    full.Radiation = 0.3;
    full.RadSite = Key_Only<RadSiteClass>(0x6000);
    full.Intensity = 900;
    full.TintRed = 1200;
    full.TubeIndex = 2;
    full.IsoTileSubIndex = 3;
    full.Level = 4;
    full.SlopeType = 20;
    full.OverlayData = 11;
    full.Flags = 3;
    full.Flags2 = CELL2_BRIDGE_DECK | CELL2_FOGGED_OBJECTS;
    full.FoggedObjects = new DynamicVectorClass<FoggedObjectClass*>();
    full.FoggedObjects->Add(Key_Only<FoggedObjectClass>(0x7000));
    full.FoggedObjects->Add(Key_Only<FoggedObjectClass>(0x7100));
    SwizzleManager.Start_Save();
    records.push_back(Saved_Record(full, false));
    full.BridgeOwnerCell = nullptr;
    full.AttachedTag = nullptr;
    full.Rubble = nullptr;
    full.Jumpjet = nullptr;
    full.AltObject = nullptr;
    full.RadSite = nullptr;
    return records;
}

// The set starts of the test theater's tiles: rough, rough transitions,
// green, green transitions, shore, ramps, smooth ramps, tunnels; no paving.
constexpr int8_t SET_STARTS[] = {1, 2, 18, 19, 35, 77, 97, 110, -1, -1};
constexpr int16_t CLEAR = 0, ROUGH = 1, SHORE = 35, RAMP = 77, TUNNEL = 110;

struct CellFields {
    int16_t Tile = CLEAR;
    uint8_t SubTile = 0;
    int8_t Level = 0;
    uint8_t Slope = 0;
    uint16_t Flags2 = 0;
    int8_t Tube = -1;
    uint8_t Occupy = 0;
    uint8_t AltOccupy = 0;
    int8_t Overlay = -1;
    int8_t Land = LAND_CLEAR;
};

// cell_attributes_fuzz's input: the set starts, then 12 bytes a cell in the
// order the 8 x 8 map's walk meets them.
Bytes Attributes(const std::vector<CellClass*>& cells, const std::function<CellFields(int32_t, int32_t)>& at)
{
    Bytes bytes;
    for (const int8_t start : SET_STARTS) {
        bytes.push_back(uint8_t(start));
    }
    for (const CellClass* cell : cells) {
        const CellFields f = at(cell->MapCoords.X, cell->MapCoords.Y);
        Append_LE16(bytes, uint16_t(f.Tile));
        bytes.insert(bytes.end(), {f.SubTile, uint8_t(f.Level), f.Slope});
        Append_LE16(bytes, f.Flags2);
        bytes.insert(bytes.end(), {uint8_t(f.Tube), f.Occupy, f.AltOccupy, uint8_t(f.Overlay), uint8_t(f.Land)});
    }
    return bytes;
}

std::vector<Bytes> Attribute_Maps()
{
    TheMap.Resize_Map(TRect<int32_t>(0, 0, 8, 8), true, 0, false);
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, 8, 8));
    const std::vector<CellClass*> cells = Walk();
    // The map's middle, where the features go.
    int32_t mid_x = 0;
    int32_t mid_y = 0;
    for (const CellClass* cell : cells) {
        mid_x += cell->MapCoords.X;
        mid_y += cell->MapCoords.Y;
    }
    mid_x /= int32_t(cells.size());
    mid_y /= int32_t(cells.size());

    const auto flat = [](int32_t, int32_t) { return CellFields{}; };
    const auto shore = [&](int32_t x, int32_t y) {
        CellFields f;
        if (std::abs(x - mid_x) <= 1 && std::abs(y - mid_y) <= 1) {
            f.Tile = ROUGH;
            f.Land = LAND_ROUGH;
        } else if (x > mid_x + 2) {
            f.Tile = int16_t(SHORE + (x + y) % 42);
            f.SubTile = uint8_t(y % 3);
            f.Land = LAND_BEACH;
        }
        return f;
    };
    // Level 2 on top, ramps around it facing out, occupied cells on it.
    const auto plateau = [&](int32_t x, int32_t y) {
        CellFields f;
        const int32_t dx = x - mid_x;
        const int32_t dy = y - mid_y;
        if (std::abs(dx) <= 1 && std::abs(dy) <= 1) {
            f.Level = 2;
            f.Occupy = (dx + dy) % 2 == 0 ? 0x01 : 0;
        } else if (std::abs(dx) <= 2 && std::abs(dy) <= 2) {
            f.Level = 1;
            f.Slope = uint8_t(dy < -1 ? 1 : dx > 1 ? 2 : dy > 1 ? 3 : 4);
            f.Tile = int16_t(RAMP + f.Slope - 1);
        }
        return f;
    };
    const auto tunnels = [&](int32_t x, int32_t y) {
        CellFields f;
        if (y == mid_y) {
            f.Tile = int16_t(TUNNEL + (x & 3));
            f.Tube = int8_t(x & 1);
            f.Flags2 = uint16_t(CELL2_FOG_CLEAR | CELL2_SHADOWED);
            f.Overlay = int8_t(x % 4 == 0 ? 24 : -1);
            f.AltOccupy = 0x02;
        }
        return f;
    };
    return {Attributes(cells, flat), Attributes(cells, shore), Attributes(cells, plateau), Attributes(cells, tunnels)};
}

// map_resize_fuzz's steps: width and height, the corner, fresh, level.
void Step(Bytes& steps, int32_t width, int32_t height, int8_t x, int8_t y, bool fresh, int8_t level)
{
    Append_LE16(steps, uint16_t(width));
    Append_LE16(steps, uint16_t(height));
    steps.insert(steps.end(), {uint8_t(x), uint8_t(y), uint8_t(fresh ? 1 : 0), uint8_t(level)});
}

std::vector<Bytes> Resize_Steps()
{
    Bytes fresh;
    Step(fresh, 20, 16, 0, 0, true, 0);
    Bytes grow_and_shrink;
    Step(grow_and_shrink, 20, 16, 0, 0, true, 0);
    Step(grow_and_shrink, 40, 30, 0, 0, false, 1);
    Step(grow_and_shrink, 12, 10, 2, 3, false, 2);
    Bytes refused;
    Step(refused, 10, 12, 1, 1, true, 0);
    Step(refused, 0, 10, 0, 0, true, 0);
    Step(refused, 300, 212, 0, 0, false, 0);
    Step(refused, 1, 1, 0, 0, true, 4);
    Bytes corners;
    Step(corners, 16, 16, -3, -5, true, -1);
    Step(corners, 5, 9, 7, 7, false, 0);
    Step(corners, 2, 2, 0, 0, true, 0);
    return {fresh, grow_and_shrink, refused, corners};
}

}  // namespace

// bridge_fuzz's input: the bridge keys, 10 bytes a cell, the links, then
// operations (kind, cell) over all nine kinds.
std::vector<Bytes> Bridge_Maps()
{
    std::vector<Bytes> seeds;
    for (int32_t variant = 0; variant < 3; ++variant) {
        Bytes bytes = {1, 17, 1, 2, 3, 3, 4, 5, 6, 6, 7, 12};
        for (int32_t i = 0; i < 64; ++i) {
            const bool deck = variant != 2 && i % 8 >= 2 && i % 8 <= 5;
            const int32_t overlay = variant == 2 ? 74 + i % 28 : (deck ? 24 + variant : -1);
            bytes.push_back(uint8_t(variant == 2 ? 0xFF : 1 + (i * 3 + variant) % 16));
            bytes.push_back(uint8_t(i % 10));
            bytes.push_back(uint8_t(variant));
            const uint32_t flags = deck ? (i % 2 == 0 ? 0x180u : 0x100u) | (variant == 0 ? 0x800u : 0u) : 0u;
            bytes.insert(bytes.end(), {uint8_t(flags), uint8_t(flags >> 8), uint8_t(flags >> 16)});
            Append_LE16(bytes, uint16_t(int16_t(overlay)));
            bytes.push_back(uint8_t(variant == 1 ? 9 + i % 9 : i % 9));
            bytes.push_back(uint8_t(deck && i % 2 != 0 ? i - 1 : 0xFF));
        }
        bytes.insert(bytes.end(), {2, 10, 14, 0, 18, 22, 1});
        for (int32_t op = 0; op < 18; ++op) {
            bytes.push_back(uint8_t(op % 9 + (op >= 9 ? 0x80 : 0)));
            bytes.push_back(uint8_t(op * 5 + variant));
        }
        seeds.push_back(bytes);
    }
    return seeds;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_map_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_map_corpus");
    TheMap.Alloc_Cells();
    maker.Save_Seeds(folder, "cell_load_fuzz", Cell_Records());
    maker.Save_Seeds(folder, "cell_attributes_fuzz", Attribute_Maps());
    maker.Save_Seeds(folder, "bridge_fuzz", Bridge_Maps());
    TheMap.Free_Cells();
    maker.Save_Seeds(folder, "map_resize_fuzz", Resize_Steps());
    return maker.Status();
}
