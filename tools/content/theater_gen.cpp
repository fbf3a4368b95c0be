// The temperate and snow theaters from one plan: each its INI, palette and
// tiles (1x1 but for the bridges and the first water tiles); the cliff
// shadows they share.
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "content_internal.h"
#include "foundation/random.h"
#include "graphics/shape/shape_writer.h"
#include "map/theater/theater_ini_writer.h"
#include "map/theater/tile_file.h"
#include "map/theater/tile_writer.h"

namespace content {
namespace {

// Set order is the tile order: clear ground is tile 0.
constexpr TheaterSetPlan Plan[] = {
    {"ClearTile", "Clear", "CLEAR", 1},
    {"RoughTile", "Rough", "ROUGH", 1},
    {"SandTile", "Sand", "SAND", 1},
    {"GreenTile", "Green", "GREEN", 1},
    {"PaveTile", "Pave", "PAVE", 16},
    {"ClearToRoughLat", "Clear/Rough LAT", "CRLAT", 16},
    {"ClearToSandLat", "Clear/Sand LAT", "CSLAT", 16},
    {"ClearToGreenLat", "Clear/Green LAT", "CGLAT", 16},
    {"ClearToPaveLat", "Clear/Pave LAT", "CPLAT", 16},
    {"WaterSet", "Water", "WATER", 14},
    {"ShorePieces", "Shore Pieces", "SHORE", 42},
    {"CliffSet", "Cliffs", "CLIFF", 40},
    {"RampBase", "Ramps", "RAMP", 20},
    {"RampSmooth", "Smooth Ramps", "SRAMP", 12},
    // The sets no legend row draws yet (but "Tunnels", drawn by the tunnel
    // entrance), each as large as the map's tests of it count (one tile
    // where none counts it), so that no test reads past a set. Their tiles
    // repeat the drawn pieces of their kind of ground.
    {"MMRampBase", "Marble Ramps", "MRAMP", 20},
    {"MiscPaveTile", "Misc Pavement", "MPAVE", 14},
    {"HeightBase", "Height Base", "HEIGHT", 1},
    {"BlackTile", "Black", "BLACK", 1},
    {"BridgeSet", "Bridges", "BRIDGE", 16},
    {"WoodBridgeSet", "Wood Bridges", "WBRIDGE", 16},
    {"SlopeSetPieces", "Slope Pieces", "SLOPE", 10},
    {"SlopeSetPieces2", "Slope Pieces 2", "SLOPEB", 10},
    {"MonorailSlopes", "Monorail Slopes", "MONO", 4},
    {"Tunnels", "Tunnels", "TUNNEL", 4},
    {"TrackTunnels", "Track Tunnels", "TTUNNEL", 4},
    {"DirtTunnels", "Dirt Tunnels", "DTUNNEL", 4},
    {"DirtTrackTunnels", "Dirt Track Tunnels", "DTTUNL", 4},
    {"WaterfallEast", "Waterfall East", "WFALLE", 4},
    {"WaterfallWest", "Waterfall West", "WFALLW", 4},
    {"WaterfallNorth", "Waterfall North", "WFALLN", 4},
    {"WaterfallSouth", "Waterfall South", "WFALLS", 4},
    {"CliffRamps", "Cliff Ramps", "CRAMP", 20},
    {"PavedRoads", "Paved Roads", "ROAD", 21},
    {"PavedRoadEnds", "Paved Road Ends", "ROADEND", 4},
    {"Medians", "Medians", "MEDIAN", 14},
    {"RoughGround", "Rough Ground", "RGROUND", 1},
    {"DirtRoadJunction", "Dirt Road Junctions", "DRJUNC", 11},
    {"DirtRoadCurve", "Dirt Road Curves", "DRCURVE", 24},
    {"DirtRoadStraight", "Dirt Road Straights", "DRSTR", 66},
    {"DestroyableCliffs", "Destroyable Cliffs", "DCLIFF", 2},
    {"WaterCaves", "Water Caves", "WCAVE", 1},
    {"WaterCliffs", "Water Cliffs", "WCLIFF", 28},
    {"PavedRoadSlopes", "Paved Road Slopes", "ROADSLP", 4},
    {"DirtRoadSlopes", "Dirt Road Slopes", "DRSLOPE", 4},
    {"Rocks", "Rocks", "ROCKS", 1},
    {"WaterBridge", "Water Bridge", "WATBRDG", 2},
};

// The pieces of both bridge sets, by place in the set: two near heads and
// a far head of a bridge along X, the same along Y, then five middle pieces
// of each axis (intact, broken on the low side, the high side, both sides,
// collapsed). Sub-tiles go row by row (sub-tile = row x Width + column,
// rows along Y). A head's near end is its centre, sub-tile 7; a far head or
// middle piece anchors at the middle of its first column (X: sub-tile 4) or
// row (Y: sub-tile 2). Middle pieces stand in water.
struct BridgeShape {
    int32_t Width;
    int32_t Height;
    bool Water;
};
constexpr int32_t BRIDGE_PIECES = 16;
constexpr BridgeShape BridgeShapes[BRIDGE_PIECES] = {
    {3, 5, false}, {3, 5, false}, {2, 5, false}, {5, 3, false}, {5, 3, false}, {5, 2, false},
    {2, 5, true},  {2, 5, true},  {2, 5, true},  {2, 5, true},  {2, 5, true},  {5, 2, true},
    {5, 2, true},  {5, 2, true},  {5, 2, true},  {5, 2, true},
};

// Places in the set of the pieces a picture's bridge takes; the bridge keys
// name pieces by place + 1.
constexpr int32_t NEAR_X = 0, FAR_X = 2, NEAR_Y = 3, FAR_Y = 5, MIDDLE_X = 6, MIDDLE_Y = 11;
constexpr std::pair<const char*, int32_t> BridgeTiles[] = {
    {"BridgeTopLeft1", NEAR_X + 1},     {"BridgeTopLeft2", NEAR_X + 2},    {"BridgeBottomRight1", FAR_X + 1},
    {"BridgeBottomRight2", FAR_X + 1},  {"BridgeTopRight1", NEAR_Y + 1},   {"BridgeTopRight2", NEAR_Y + 2},
    {"BridgeBottomLeft1", FAR_Y + 1},   {"BridgeBottomLeft2", FAR_Y + 1},  {"BridgeMiddle1", MIDDLE_X + 1},
    {"BridgeMiddle2", MIDDLE_Y + 1},
};

bool Is_Bridge_Set(const std::string& key)
{
    return key == "BridgeSet" || key == "WoodBridgeSet";
}

// Land type nibble of a sub-tile, as the tile reader maps it: 0 clear,
// 5 tunnel, 9 water, 13 sand (clear ground), 14 rough, 15 rock.
constexpr uint8_t TERRAIN_CLEAR = 0;
constexpr uint8_t TERRAIN_TUNNEL = 5;
constexpr uint8_t TERRAIN_WATER = 9;
constexpr uint8_t TERRAIN_SAND = 13;
constexpr uint8_t TERRAIN_ROUGH = 14;
constexpr uint8_t TERRAIN_ROCK = 15;

// Palette indices of the ground kinds: 16 shades each from these.
struct Ground {
    uint8_t Color;
    uint8_t Terrain;
    uint8_t Radar[3];
};

Ground Ground_Of(const char* key)
{
    const std::string k = key;
    const auto has = [&k](const char* part) { return k.find(part) != std::string::npos; };
    if (k == "RoughTile" || k == "ClearToRoughLat" || k == "RoughGround") return {48, TERRAIN_ROUGH, {90, 80, 60}};
    if (k == "SandTile" || k == "ClearToSandLat") return {64, TERRAIN_SAND, {200, 180, 120}};
    if (k == "GreenTile" || k == "ClearToGreenLat" || k == "ShorePieces") return {80, TERRAIN_CLEAR, {40, 140, 40}};
    if (has("Tunnel")) return {96, TERRAIN_TUNNEL, {80, 80, 80}};
    if (has("Pave") || has("Road") || has("Median") || has("Bridge")) {
        return {96, TERRAIN_CLEAR, {120, 120, 120}};
    }
    if (k == "WaterSet" || has("Waterfall") || k == "WaterCaves") return {112, TERRAIN_WATER, {30, 60, 160}};
    if (has("Cliff") || k == "Rocks") return {128, TERRAIN_ROCK, {100, 90, 80}};
    return {32, TERRAIN_CLEAR, {70, 120, 50}};
}

// Water tiles 0 to 7 are 2 x 2 templates, the rest single cells.
constexpr int32_t WATER_BLOCKS = 8;

constexpr int DIAMOND_W = 60;
constexpr int DIAMOND_H = 30;

// The diamond's pixels: ground with a little noise from the tile's own
// generator; a LAT tile mixes in clear ground on the sides of its mask.
std::vector<uint8_t> Diamond(const Ground& ground, uint32_t seed, uint32_t lat_mask, uint32_t raised)
{
    HashRandomClass random(seed);
    std::vector<uint8_t> pixels;
    pixels.reserve(TileFileView::DIAMOND_PIXELS);
    for (int y = 0; y < DIAMOND_H; ++y) {
        const int first = TileFileView::Diamond_Row_Start(y);
        for (int x = first; x < first + TileFileView::Diamond_Row_Length(y); ++x) {
            uint8_t color = uint8_t(ground.Color + random() % 4);
            // Quadrants: north-east (top right) 1, south-east 2, south-west 4, north-west 8.
            const bool right = x >= DIAMOND_W / 2;
            const bool bottom = y >= DIAMOND_H / 2;
            const uint32_t side = right ? (bottom ? 2u : 1u) : (bottom ? 4u : 8u);
            if ((lat_mask & side) != 0) color = uint8_t(32 + random() % 4);
            // Raised corners shade lighter: north top, east right, south bottom, west left.
            if (((raised & 1u) && y < DIAMOND_H / 3) || ((raised & 2u) && x > DIAMOND_W * 2 / 3) ||
                ((raised & 4u) && y > DIAMOND_H * 2 / 3) || ((raised & 8u) && x < DIAMOND_W / 3)) {
                color = uint8_t(color + 8);
            }
            pixels.push_back(color);
        }
    }
    return pixels;
}

std::vector<uint8_t> Tile_Bytes(const TheaterSetPlan& set, int32_t tile)
{
    const Ground ground = Ground_Of(set.Key);
    const std::string key = set.Key;
    uint32_t lat_mask = 0;
    uint32_t raised = 0;
    int8_t ramp = 0;
    if (key.find("Lat") != std::string::npos) lat_mask = uint32_t(tile);
    // A tunnel's tiles face east, south, west and north: the mouth's
    // quarter of the diamond is marked.
    if (key.find("Tunnels") != std::string::npos) {
        constexpr uint32_t mouths[4] = {2, 4, 8, 1};
        lat_mask = mouths[tile % 4];
    }
    if (key == "CliffSet") raised = uint32_t(tile % 16);
    if (key == "RampBase" || key == "MMRampBase") {
        ramp = int8_t(tile + 1);
        raised = Corners_Of_Ramp(tile % 12 + 1);
    }
    if (key == "RampSmooth") {
        ramp = int8_t(tile / 3 + 1);
        raised = Corners_Of_Ramp(ramp);
    }
    TileImage image;
    Ground shown = ground;
    // The open-water pieces the generator lays in blocks.
    if (key == "WaterSet" && tile < WATER_BLOCKS) {
        image.Width = 2;
        image.Height = 2;
    }
    if (Is_Bridge_Set(key)) {
        const BridgeShape& shape = BridgeShapes[tile];
        image.Width = shape.Width;
        image.Height = shape.Height;
        if (shape.Water) shown = Ground_Of("WaterSet");
    }
    for (int32_t row = 0; row < image.Height; ++row) {
        for (int32_t column = 0; column < image.Width; ++column) {
            // The first sub-tile's name is the tile's own, as for 1x1 tiles.
            char item[64];
            const int32_t n = row * image.Width + column;
            if (n == 0) {
                std::snprintf(item, sizeof(item), "%s%02d", set.FileName, int(tile + 1));
            } else {
                std::snprintf(item, sizeof(item), "%s%02d.%d", set.FileName, int(tile + 1), int(n));
            }
            TileSubTileImage sub;
            Default_SubTile_Box(column, row, image.Height, sub.X, sub.Y);
            sub.TerrainType = shown.Terrain;
            // A standing middle piece rests on a pier at its anchor; the
            // collapsed one leaves open water.
            if (Is_Bridge_Set(key) && tile >= MIDDLE_X && tile != MIDDLE_X + 4 && tile != MIDDLE_Y + 4 &&
                n == (tile < MIDDLE_Y ? 4 : 2)) {
                sub.TerrainType = ground.Terrain;
            }
            sub.RampType = ramp;
            std::memcpy(sub.RadarLeft, shown.Radar, 3);
            std::memcpy(sub.RadarRight, shown.Radar, 3);
            sub.Pixels = Diamond(shown, Item_Seed("theater", item), lat_mask, raised);
            // The heads and far ends show their damage; middle pieces have
            // variants of their own.
            sub.Damaged = Is_Bridge_Set(key) && tile < MIDDLE_X;
            image.SubTiles.push_back(sub);
        }
    }
    std::vector<uint8_t> out;
    Build_Tile_Image(image, out);
    return out;
}

// A palette of 256 6-bit entries: ramps of greys and earth colours; snow's
// lies a third of the way from each toward white.
std::vector<uint8_t> Iso_Palette(bool snow)
{
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) {
        const int band = i / 16, shade = i % 16;
        const int base[16][3] = {{0, 0, 0},    {40, 10, 10}, {18, 30, 12}, {14, 20, 10}, {22, 20, 15}, {40, 35, 24},
                                 {10, 30, 10}, {24, 24, 24}, {6, 14, 40},  {25, 22, 20}, {30, 30, 30}, {40, 40, 20},
                                 {20, 40, 40}, {40, 20, 40}, {35, 35, 35}, {50, 50, 50}};
        for (int c = 0; c < 3; ++c) {
            int value = std::min(63, base[band][c] + shade);
            if (snow) value += (63 - value) / 3;
            palette[size_t(i * 3 + c)] = uint8_t(value);
        }
    }
    palette[0] = palette[1] = palette[2] = 0;
    return palette;
}

}  // namespace

std::span<const TheaterSetPlan> Theater_Plan()
{
    return Plan;
}

int32_t Theater_Set_Start(const char* key)
{
    if (key == nullptr) return -1;
    int32_t start = 0;
    for (const TheaterSetPlan& set : Plan) {
        if (std::strcmp(set.Key, key) == 0) return start;
        start += set.Tiles;
    }
    return -1;
}

BridgePiece Bridge_Piece(bool wood, bool along_x, BridgePart part)
{
    const int32_t piece = part == BridgePart::NEAR  ? (along_x ? NEAR_X : NEAR_Y)
                          : part == BridgePart::FAR ? (along_x ? FAR_X : FAR_Y)
                                                    : (along_x ? MIDDLE_X : MIDDLE_Y);
    const BridgeShape& shape = BridgeShapes[piece];
    return {Theater_Set_Start(wood ? "WoodBridgeSet" : "BridgeSet") + piece, shape.Width, shape.Height};
}

// The ground the map generator's height smoothing may reshape, and the sets
// it stamps (kept loaded for it).
bool Is_Key_Of(const char* key, std::initializer_list<const char*> keys)
{
    for (const char* k : keys) {
        if (std::strcmp(key, k) == 0) return true;
    }
    return false;
}

// The theaters made, by the root and suffix of their file names.
struct TheaterFiles {
    const char* Root;
    const char* Suffix;
    bool Snow;
};
constexpr TheaterFiles MadeTheaters[] = {{"TEMPERAT", "TEM", false}, {"SNOW", "SNO", true}};

bool Generate_Theater(FileList& out, std::string* error)
{
    TheaterImage theater;
    for (size_t s = 0; s < std::size(Plan); ++s) {
        theater.General.emplace_back(Plan[s].Key, int32_t(s));
        TheaterSetImage set = Theater_Set(Plan[s].SetName, Plan[s].FileName, Plan[s].Tiles);
        set.Section.Morphable = Is_Key_Of(Plan[s].Key, {"ClearTile", "RoughTile", "SandTile", "GreenTile", "PaveTile",
                                                        "ClearToRoughLat", "ClearToSandLat", "ClearToGreenLat",
                                                        "ClearToPaveLat", "RampBase"});
        set.Section.RequiredForRMG =
            set.Section.Morphable || Is_Key_Of(Plan[s].Key, {"WaterSet", "ShorePieces", "CliffSet", "WaterCliffs"});
        theater.Sets.push_back(set);
    }
    for (const auto& [key, tile] : BridgeTiles) theater.General.emplace_back(key, tile);
    std::string ini;
    if (!Build_Theater_INI(theater, ini, error)) return false;
    // The tiles' pictures are the same in every theater: only the palette
    // tells them apart.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> tiles;
    for (const TheaterSetPlan& set : Plan) {
        for (int32_t tile = 0; tile < set.Tiles; ++tile) {
            char name[32];
            std::snprintf(name, sizeof(name), "%s%02d", set.FileName, int(tile + 1));
            std::vector<uint8_t> bytes = Tile_Bytes(set, tile);
            if (bytes.empty()) {
                if (error != nullptr) *error = std::string("tile ") + name + " could not be written";
                return false;
            }
            tiles.emplace_back(name, std::move(bytes));
        }
    }
    for (const TheaterFiles& made : MadeTheaters) {
        out.push_back({std::string(made.Root) + ".INI", std::vector<uint8_t>(ini.begin(), ini.end())});
        for (const auto& [name, bytes] : tiles) out.push_back({name + "." + made.Suffix, bytes});
        out.push_back({std::string("ISO") + made.Suffix + ".PAL", Iso_Palette(made.Snow)});
    }
    // One dark half-diamond shadow per cliff piece.
    std::vector<ShapeFrameImage> frames;
    for (int f = 0; f < 16; ++f) {
        ShapeFrameImage frame;
        frame.Width = DIAMOND_W;
        frame.Height = DIAMOND_H / 2;
        frame.Pixels.assign(size_t(frame.Width * frame.Height), 0);
        for (int y = 0; y < frame.Height; ++y) {
            for (int x = 0; x < frame.Width; ++x) {
                if (std::abs(x - DIAMOND_W / 2) * DIAMOND_H / DIAMOND_W <= y + f % 4) {
                    frame.Pixels[size_t(y * frame.Width + x)] = 1;
                }
            }
        }
        frames.push_back(std::move(frame));
    }
    std::vector<uint8_t> shadow;
    if (!Build_Shape_Image(DIAMOND_W, DIAMOND_H / 2, frames, shadow)) {
        if (error != nullptr) *error = "C_SHADOW.SHP could not be written";
        return false;
    }
    out.push_back({"C_SHADOW.SHP", std::move(shadow)});
    return true;
}

}  // namespace content
