#pragma once
// The tilemake tool's commands, kept apart from its main so that tests run
// them.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "io/file/raw_file.h"
#include "io/text/ini.h"
#include "map/theater/theater_ini_writer.h"
#include "map/theater/tile_file.h"
#include "map/theater/tile_writer.h"

namespace tilemake {

inline const char* const Usage =
    "usage:\n"
    "  tilemake tile DESCRIPTION OUTPUT\n"
    "      writes a tile file described by an INI file:\n"
    "        [Tile]      Width, Height: sub-tiles across and down (default 1 x 1)\n"
    "        [SubTileN]  sub-tile N (row x Width + column); a missing section is a hole:\n"
    "                    Height, Terrain (0-15), Ramp, Damaged=yes|no,\n"
    "                    RadarLeft=r,g,b, RadarRight=r,g,b,\n"
    "                    Color: the palette index of every diamond pixel (default 1),\n"
    "                    Depth: 0-255 gives depth data of that value (default none),\n"
    "                    X, Y: the diamond's box (default: laid out as on the map),\n"
    "                    Extra=x,y,width,height with ExtraColor: an extra image of one index\n"
    "  tilemake theater DESCRIPTION OUTPUT\n"
    "      writes a theater INI described by an INI file:\n"
    "        [General]   set keys (ClearTile, WaterSet, ...) naming set numbers, bridge keys\n"
    "        [Set0], [Set1], ...  one per tile set, until the first missing number:\n"
    "                    TilesInSet (needed), LastTilesInSet, SetName, FileName, MarbleMadness,\n"
    "                    NonMarbleMadness, Morphable, AllowToPlace, AllowBurrowing, AllowXelorite,\n"
    "                    RequiredForRMG, ToSnowTheater, ToTemperateTheater, ShadowCaster,\n"
    "                    ShadowTiles, and per tile TileNNAnim, TileNNXOffset, TileNNYOffset,\n"
    "                    TileNNAttachesTo, TileNNZAdjust\n"
    "  tilemake --help\n";

// A description that cannot be used: the message says why.
struct DescriptionError {
    std::string Message;
};

inline int Fail(const std::string& message)
{
    std::fprintf(stderr, "tilemake: %s\n", message.c_str());
    return 1;
}

inline bool Write_Bytes(const char* path, const void* data, size_t size)
{
    RawFileClass file(path);
    if (!file.Open(FILE_WRITE)) {
        return false;
    }
    const bool whole = file.Write(data, int32_t(size)) == int32_t(size);
    file.Close();
    return whole;
}

// The key's text as written; empty when it is missing.
inline std::string Text_Of(const INIClass& ini, const char* section, const char* key)
{
    char text[256];
    ini.Get_String(section, key, "", text, sizeof(text));
    return text;
}

// A whole number within [low, high], `fallback` when the key is missing.
inline int32_t Number(const INIClass& ini, const char* section, const char* key, int32_t fallback, int32_t low,
                      int32_t high)
{
    const std::string text = Text_Of(ini, section, key);
    if (text.empty()) {
        return fallback;
    }
    int32_t value = 0;
    if (!INI_Parse_Int(text, value) || value < low || value > high) {
        throw DescriptionError{"[" + std::string(section) + "] " + key + "=" + text + " is no number from " +
                               std::to_string(low) + " to " + std::to_string(high)};
    }
    return value;
}

// `count` comma-separated numbers within [low, high] into values; false when
// the key is missing.
inline bool Numbers(const INIClass& ini, const char* section, const char* key, int32_t* values, int32_t count,
                    int32_t low, int32_t high)
{
    const std::string text = Text_Of(ini, section, key);
    if (text.empty()) {
        return false;
    }
    bool good = INI_Parse_Decimals(text, ',', values, count) == count;
    for (int32_t i = 0; i < count && good; ++i) {
        good = values[i] >= low && values[i] <= high;
    }
    if (!good) {
        throw DescriptionError{"[" + std::string(section) + "] " + key + "=" + text + " is not " +
                               std::to_string(count) + " numbers from " + std::to_string(low) + " to " +
                               std::to_string(high)};
    }
    return true;
}

inline void Load_Description(const std::string& path, INIClass& ini)
{
    RawFileClass file(path.c_str());
    if (!file.Is_Available()) {
        throw DescriptionError{"cannot read " + path};
    }
    ini.Load(file);
}

inline TileImage Describe_Tile(const INIClass& ini)
{
    constexpr int32_t extent = TileFileView::MAX_EXTENT - 1;
    TileImage tile;
    tile.Width = Number(ini, "Tile", "Width", 1, 0, 255);
    tile.Height = Number(ini, "Tile", "Height", 1, 0, 255);
    if (tile.Width * tile.Height > TileFileView::MAX_SUBTILES) {
        throw DescriptionError{"a tile has at most " + std::to_string(TileFileView::MAX_SUBTILES) + " sub-tiles"};
    }
    for (int32_t n = 0; n < tile.Width * tile.Height; ++n) {
        const std::string name = "SubTile" + std::to_string(n);
        const char* const section = name.c_str();
        if (ini.Find_Section(section) == nullptr) {
            tile.SubTiles.emplace_back();
            continue;
        }
        TileSubTileImage sub;
        Default_SubTile_Box(n % tile.Width, n / tile.Width, tile.Height, sub.X, sub.Y);
        sub.X = Number(ini, section, "X", sub.X, -extent, extent);
        sub.Y = Number(ini, section, "Y", sub.Y, -extent, extent);
        sub.Height = int8_t(Number(ini, section, "Height", 0, -128, 127));
        sub.TerrainType = uint8_t(Number(ini, section, "Terrain", 0, 0, 15));
        sub.RampType = int8_t(Number(ini, section, "Ramp", 0, -128, 127));
        sub.Damaged = ini.Get_Bool(section, "Damaged", false);
        int32_t rgb[3];
        for (const auto& [key, colour] : {std::pair{"RadarLeft", sub.RadarLeft}, std::pair{"RadarRight", sub.RadarRight}}) {
            if (Numbers(ini, section, key, rgb, 3, 0, 255)) {
                for (int32_t c = 0; c < 3; ++c) {
                    colour[c] = uint8_t(rgb[c]);
                }
            }
        }
        sub.Pixels.assign(TileFileView::DIAMOND_PIXELS, uint8_t(Number(ini, section, "Color", 1, 0, 255)));
        const int32_t depth = Number(ini, section, "Depth", -1, -1, 255);
        if (depth >= 0) {
            sub.Depth.assign(TileFileView::DIAMOND_PIXELS, uint8_t(depth));
        }
        int32_t box[4];
        if (Numbers(ini, section, "Extra", box, 4, -extent, extent)) {
            if (box[2] < 0 || box[3] < 0 || box[2] * box[3] > 0x100000) {
                throw DescriptionError{"[" + name + "] Extra is larger than a tile picture can be"};
            }
            sub.HasExtra = true;
            sub.ExtraX = box[0];
            sub.ExtraY = box[1];
            sub.ExtraWidth = box[2];
            sub.ExtraHeight = box[3];
            const size_t pixels = size_t(box[2]) * size_t(box[3]);
            sub.ExtraPixels.assign(pixels, uint8_t(Number(ini, section, "ExtraColor", 1, 0, 255)));
            if (depth >= 0) {
                sub.ExtraDepth.assign(pixels, uint8_t(depth));
            }
        }
        tile.SubTiles.emplace_back(sub);
    }
    return tile;
}

inline TheaterSetImage Describe_Set(const INIClass& ini, const char* section)
{
    TheaterSetImage image;
    TileSetSection& set = image.Section;
    std::set<std::string> known;
    for (const TileSetSectionKey& key : Tile_Set_Section_Keys()) {
        known.insert(key.Name);
        if (key.Integer != nullptr) {
            const bool count = key.Integer == &TileSetSection::TilesInSet;
            set.*key.Integer = Number(ini, section, key.Name, set.*key.Integer, count ? 0 : INT32_MIN, INT32_MAX);
        } else if (key.Flag != nullptr) {
            set.*key.Flag = ini.Get_Bool(section, key.Name, set.*key.Flag);
        } else {
            const std::string text = Text_Of(ini, section, key.Name);
            if (text.size() >= sizeof(set.*key.Text)) {
                throw DescriptionError{"[" + std::string(section) + "] " + key.Name + " is longer than " +
                                       std::to_string(sizeof(set.*key.Text) - 1) + " characters"};
            }
            if (!text.empty()) {
                std::snprintf(set.*key.Text, sizeof(set.*key.Text), "%s", text.c_str());
            }
        }
    }
    if (!ini.Is_Present(section, "TilesInSet")) {
        throw DescriptionError{"[" + std::string(section) + "] has no TilesInSet"};
    }
    const auto anim_keys = Tile_Anim_Keys();
    for (int32_t tile = 1; tile <= set.TilesInSet && tile <= 999; ++tile) {
        char key[32];
        for (const TileAnimKey& row : anim_keys) {
            std::snprintf(key, sizeof(key), row.Format, int(tile));
            known.insert(key);
        }
        std::snprintf(key, sizeof(key), anim_keys[0].Format, int(tile));
        const std::string anim = Text_Of(ini, section, key);
        if (anim.empty()) {
            continue;
        }
        TheaterTileAnim entry;
        entry.Tile = tile;
        std::snprintf(entry.Keys.Anim, sizeof(entry.Keys.Anim), "%s", anim.c_str());
        for (const TileAnimKey& row : anim_keys.subspan(1)) {
            std::snprintf(key, sizeof(key), row.Format, int(tile));
            entry.Keys.*row.Integer = Number(ini, section, key, entry.Keys.*row.Integer, INT32_MIN, INT32_MAX);
        }
        image.Anims.push_back(entry);
    }
    for (int32_t i = 0; i < ini.Entry_Count(section); ++i) {
        const char* const entry = ini.Get_Entry(section, i);
        if (known.count(entry) == 0) {
            throw DescriptionError{"[" + std::string(section) + "] " + entry + " is no key of a tile set"};
        }
    }
    return image;
}

inline TheaterImage Describe_Theater(const INIClass& ini)
{
    TheaterImage theater;
    for (int32_t i = 0; i < ini.Entry_Count("General"); ++i) {
        const char* const key = ini.Get_Entry("General", i);
        theater.General.emplace_back(key, Number(ini, "General", key, 0, INT32_MIN, INT32_MAX));
    }
    for (int32_t s = 0;; ++s) {
        const std::string section = "Set" + std::to_string(s);
        if (ini.Find_Section(section.c_str()) == nullptr) {
            break;
        }
        theater.Sets.push_back(Describe_Set(ini, section.c_str()));
    }
    return theater;
}

inline int Make_Tile(const std::string& description, const std::string& output)
{
    INIClass ini;
    std::vector<uint8_t> bytes;
    try {
        Load_Description(description, ini);
        if (!Build_Tile_Image(Describe_Tile(ini), bytes)) {
            return Fail(description + " describes no tile file the game can read");
        }
    } catch (const DescriptionError& error) {
        return Fail(error.Message);
    }
    if (!Write_Bytes(output.c_str(), bytes.data(), bytes.size())) {
        return Fail("cannot write " + output);
    }
    return 0;
}

inline int Make_Theater(const std::string& description, const std::string& output)
{
    INIClass ini;
    std::string text;
    std::string why;
    try {
        Load_Description(description, ini);
        if (!Build_Theater_INI(Describe_Theater(ini), text, &why)) {
            return Fail(description + ": " + why);
        }
    } catch (const DescriptionError& error) {
        return Fail(error.Message);
    }
    if (!Write_Bytes(output.c_str(), text.data(), text.size())) {
        return Fail("cannot write " + output);
    }
    return 0;
}

}  // namespace tilemake

inline int Tilemake_Main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(tilemake::Usage, stdout);
        return 0;
    }
    if (args.size() == 3 && args[0] == "tile") {
        return tilemake::Make_Tile(args[1], args[2]);
    }
    if (args.size() == 3 && args[0] == "theater") {
        return tilemake::Make_Theater(args[1], args[2]);
    }
    std::fputs(tilemake::Usage, stderr);
    return 2;
}
