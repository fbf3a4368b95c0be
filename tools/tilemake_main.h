/*
 * Turns an INI description into a tile file or a theater INI. Tilemake_Main picks the command;
 * Make loads a Description, has Describe_Tile or Describe_Theater build an in-memory image from
 * it, gets that image serialised, and only then writes the output. The helpers in between take the
 * Description by const reference and report bad input by throwing DescriptionError, which Make
 * catches and turns into exit status 1. A misspelt key in a section that is read is refused rather
 * than ignored, so the sets of known keys must cover everything the describing functions look up.
 */
#pragma once
// The tilemake tool's commands, kept apart from its main so that tests run
// them.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "io/file/tool_file_writer.h"
#include "io/stream/buffer_straw.h"
#include "io/text/ini.h"
#include "map/theater/theater_ini_writer.h"
#include "map/theater/tile_file.h"
#include "map/theater/tile_writer.h"

namespace tilemake {

// Printed on stdout for --help and on stderr for a bad command line. The key names, defaults and
// ranges quoted here repeat those in Describe_Tile and the key tables by hand, so a change there
// needs one here.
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
    // The whole line to print after "tilemake: ". Refuse has already put the path and line number
    // in it, so Make adds nothing.
    std::string Message;
};

// Returns 1, the exit status for a failed command, so that callers can report and leave in one
// statement.
inline int Fail(const std::string& message)
{
    std::fprintf(stderr, "tilemake: %s\n", message.c_str());
    return 1;
}

// Names as the INI compares them: letter case ignored.
inline int Lower(char c)
{
    // The cast matters where char is signed: std::tolower is undefined for negative values other
    // than EOF, which bytes above 127 would become.
    return std::tolower(static_cast<unsigned char>(c));
}

inline bool Same_Name(std::string_view a, std::string_view b)
{
    // The sizes must be compared first: this form of std::equal takes its length from a alone and
    // would read past the end of a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// A description file: its INI, and its text so that a message can name the
// line it is about.
class Description {
public:
    // Throws DescriptionError when the file cannot be read.
    explicit Description(const std::string& path) : Path(path)
    {
        std::string error;
        // The text goes into the member, not a local, because Where scans it again whenever a
        // message needs a line number.
        if (!ToolFile::Read(path, Text, error)) {
            throw DescriptionError{error};
        }
        BufferStraw straw(Text.data(), int32_t(Text.size()));
        Ini.Load(straw);
    }

    const INIClass& INI() const { return Ini; }

    // "PATH:LINE: " for the line that gives the key of the section (its last
    // one, whose value the INI keeps) or, without a key, the section's first
    // header; "PATH: " when no line does.
    std::string Where(std::string_view section, const char* key = nullptr) const
    {
        // line counts from 0 and found holds line + 1, so found == 0 can mean that nothing
        // matched.
        int32_t line = 0;
        int32_t found = 0;
        bool inside = false;
        // Without a key the scan stops at the first matching header; with one it runs to the end,
        // so a later duplicate replaces an earlier find. Clamping next to the text's size lets a
        // last line without a newline be read, and at = next + 1 then exceeds the size and ends
        // the loop.
        for (size_t at = 0; at <= Text.size() && (found == 0 || key != nullptr); ++line) {
            const size_t next = std::min(Text.find('\n', at), Text.size());
            std::string_view text(Text.data() + at, next - at);
            at = next + 1;
            // Cuts the line at a comment, a carriage return or a NUL. The explicit length 3 is
            // needed because the literal holds a NUL, at which a plain C string would end.
            text = text.substr(0, text.find_first_of(std::string_view(";\r\0", 3)));
            text = INI_Trim(text);
            if (!text.empty() && text.front() == '[') {
                const size_t close = text.find(']');
                // Every header line sets inside anew, so a different section, or a header without
                // its closing bracket, ends the one being searched.
                inside = close != std::string_view::npos && Same_Name(INI_Trim(text.substr(1, close - 1)), section);
                if (inside && key == nullptr) {
                    found = line + 1;
                }
            } else if (inside && key != nullptr && text.find('=') != std::string_view::npos &&
                       Same_Name(INI_Trim(text.substr(0, text.find('='))), key)) {
                found = line + 1;
            }
        }
        return Path + (found > 0 ? ":" + std::to_string(found) : "") + ": ";
    }

    // Refuses "[section] key why", naming the line that gives the key (or,
    // without one, the section).
    [[noreturn]] void Refuse(std::string_view section, const char* key, const std::string& why) const
    {
        throw DescriptionError{Where(section, key) + "[" + std::string(section) + "] " +
                               (key != nullptr ? key : "") + why};
    }

private:
    std::string Path;
    std::string Text;
    INIClass Ini;
};

// The key's text as written; empty when it is missing.
inline std::string Text_Of(const Description& description, const char* section, const char* key)
{
    char text[256];
    description.INI().Get_String(section, key, "", text, sizeof(text));
    return text;
}

// A whole number within [low, high], `fallback` when the key is missing.
inline int32_t Number(const Description& description, const char* section, const char* key, int32_t fallback,
                      int32_t low, int32_t high)
{
    const std::string text = Text_Of(description, section, key);
    // An empty value counts as a missing key. The fallback is returned without a range check, so
    // callers must pass one they can use.
    if (text.empty()) {
        return fallback;
    }
    int64_t value = 0;
    if (!ToolFile::Parse_Number(text, low, high, value)) {
        description.Refuse(section, key, "=" + text + " is no number from " + std::to_string(low) + " to " +
                                             std::to_string(high));
    }
    return int32_t(value);
}

// `count` comma-separated numbers within [low, high] into values; false when
// the key is missing.
inline bool Numbers(const Description& description, const char* section, const char* key, int32_t* values,
                    int32_t count, int32_t low, int32_t high)
{
    const std::string text = Text_Of(description, section, key);
    if (text.empty()) {
        return false;
    }
    std::string_view rest = text;
    bool good = true;
    for (int32_t i = 0; i < count && good; ++i) {
        // The last number takes all that is left, further commas included, so a surplus item
        // reaches Parse_Number as part of the text instead of being dropped. Too few items fail
        // earlier: for "1,2" with count 3, the second round finds no comma and good becomes false.
        const size_t comma = i + 1 < count ? rest.find(',') : std::string_view::npos;
        int64_t value = 0;
        good = (i + 1 == count || comma != std::string_view::npos) &&
               ToolFile::Parse_Number(INI_Trim(rest.substr(0, comma)), low, high, value);
        values[i] = int32_t(value);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    if (!good) {
        description.Refuse(section, key, "=" + text + " is not " + std::to_string(count) + " numbers from " +
                                             std::to_string(low) + " to " + std::to_string(high));
    }
    return true;
}

// Orders names without letter case, so a KeyNames set holds one spelling per name, the first
// inserted, and finds it from any other. Describe_Theater relies on this to recover the table's
// spelling.
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return Lower(x) < Lower(y); });
    }
};
using KeyNames = std::set<std::string, NoCase>;

// Refuses the first key of the section that is not in known.
inline void Refuse_Unknown_Keys(const Description& description, const char* section, const KeyNames& known,
                                const char* what)
{
    const INIClass& ini = description.INI();
    for (int32_t i = 0; i < ini.Entry_Count(section); ++i) {
        const char* const entry = ini.Get_Entry(section, i);
        if (known.count(entry) == 0) {
            // The entry's own spelling is passed on; Where ignores letter case and still finds its
            // line.
            description.Refuse(section, entry, std::string(" is no key of ") + what);
        }
    }
}

inline TileImage Describe_Tile(const Description& description)
{
    // Bounds offsets and sizes alike, on both sides of zero, since a picture may start left of or
    // above the origin.
    constexpr int32_t extent = TileFileView::MAX_EXTENT - 1;
    const INIClass& ini = description.INI();
    Refuse_Unknown_Keys(description, "Tile", {"Width", "Height"}, "a tile");
    TileImage tile;
    tile.Width = Number(description, "Tile", "Width", 1, 0, 255);
    tile.Height = Number(description, "Tile", "Height", 1, 0, 255);
    // Each side is at most 255, so the product is at most 65025 and cannot overflow. A side of 0
    // passes and leaves the loop below with no rounds, which also keeps its division by Width from
    // ever seeing 0.
    if (tile.Width * tile.Height > TileFileView::MAX_SUBTILES) {
        description.Refuse("Tile", nullptr,
                           "a tile has at most " + std::to_string(TileFileView::MAX_SUBTILES) + " sub-tiles");
    }
    const KeyNames sub_tile_keys = {"X",          "Y",     "Height", "Terrain", "Ramp",  "Damaged",
                                    "RadarLeft", "RadarRight", "Color",  "Depth",   "Extra", "ExtraColor"};
    for (int32_t n = 0; n < tile.Width * tile.Height; ++n) {
        const std::string name = "SubTile" + std::to_string(n);
        const char* const section = name.c_str();
        if (ini.Find_Section(section) == nullptr) {
            // A hole still takes an entry, because a sub-tile's place in SubTiles is its number.
            tile.SubTiles.emplace_back();
            continue;
        }
        Refuse_Unknown_Keys(description, section, sub_tile_keys, "a sub-tile");
        TileSubTileImage sub;
        // Numbers run along the rows: with Width 2, sub-tile 3 is column 1, row 1. The box is
        // worked out before X and Y are read because it serves as their fallback, so either key
        // can be given alone.
        Default_SubTile_Box(n % tile.Width, n / tile.Width, tile.Height, sub.X, sub.Y);
        sub.X = Number(description, section, "X", sub.X, -extent, extent);
        sub.Y = Number(description, section, "Y", sub.Y, -extent, extent);
        sub.Height = int8_t(Number(description, section, "Height", 0, -128, 127));
        sub.TerrainType = uint8_t(Number(description, section, "Terrain", 0, 0, 15));
        sub.RampType = int8_t(Number(description, section, "Ramp", 0, -128, 127));
        sub.Damaged = ini.Get_Bool(section, "Damaged", false);
        int32_t rgb[3];
        // Each pair holds a pointer to the colour array inside sub, not a copy of it, so writing
        // through colour fills sub. When the key is missing the array keeps its initial value.
        for (const auto& [key, colour] : {std::pair{"RadarLeft", sub.RadarLeft}, std::pair{"RadarRight", sub.RadarRight}}) {
            if (Numbers(description, section, key, rgb, 3, 0, 255)) {
                for (int32_t c = 0; c < 3; ++c) {
                    colour[c] = uint8_t(rgb[c]);
                }
            }
        }
        sub.Pixels.assign(TileFileView::DIAMOND_PIXELS, uint8_t(Number(description, section, "Color", 1, 0, 255)));
        // -1 stands for no depth data and lies within the accepted range, so Depth=-1 means the
        // same as leaving the key out. The value also decides below whether the extra image gets
        // depth.
        const int32_t depth = Number(description, section, "Depth", -1, -1, 255);
        if (depth >= 0) {
            sub.Depth.assign(TileFileView::DIAMOND_PIXELS, uint8_t(depth));
        }
        int32_t box[4];
        if (Numbers(description, section, "Extra", box, 4, -extent, extent)) {
            // Numbers applies one range to all four values, and x and y may be negative, so
            // negative sizes have to be refused here. The area may be at most 1048576 pixels.
            if (box[2] < 0 || box[3] < 0 || box[2] * box[3] > 0x100000) {
                description.Refuse(section, "Extra", " is larger than a tile picture can be");
            }
            sub.HasExtra = true;
            sub.ExtraX = box[0];
            sub.ExtraY = box[1];
            sub.ExtraWidth = box[2];
            sub.ExtraHeight = box[3];
            const size_t pixels = size_t(box[2]) * size_t(box[3]);
            sub.ExtraPixels.assign(pixels, uint8_t(Number(description, section, "ExtraColor", 1, 0, 255)));
            if (depth >= 0) {
                sub.ExtraDepth.assign(pixels, uint8_t(depth));
            }
        }
        tile.SubTiles.emplace_back(sub);
    }
    return tile;
}

// Works from the key table: each row points to the member it fills, an integer, a flag or else a
// text, and the member's initial value is the fallback. A new row in the table is thereby both
// read and accepted as known.
inline TheaterSetImage Describe_Set(const Description& description, const char* section)
{
    const INIClass& ini = description.INI();
    TheaterSetImage image;
    TileSetSection& set = image.Section;
    KeyNames known;
    for (const TileSetSectionKey& key : Tile_Set_Section_Keys()) {
        known.insert(key.Name);
        if (key.Integer != nullptr) {
            // Only TilesInSet is a count and may not be negative; the other integers take the full
            // 32-bit range.
            const bool count = key.Integer == &TileSetSection::TilesInSet;
            set.*key.Integer =
                Number(description, section, key.Name, set.*key.Integer, count ? 0 : INT32_MIN, INT32_MAX);
        } else if (key.Flag != nullptr) {
            set.*key.Flag = ini.Get_Bool(section, key.Name, set.*key.Flag);
        } else {
            const std::string text = Text_Of(description, section, key.Name);
            // Uses >= because the array also has to hold the terminating NUL.
            if (text.size() >= sizeof(set.*key.Text)) {
                description.Refuse(section, key.Name,
                                   " is longer than " + std::to_string(sizeof(set.*key.Text) - 1) + " characters");
            }
            if (!text.empty()) {
                std::snprintf(set.*key.Text, sizeof(set.*key.Text), "%s", text.c_str());
            }
        }
    }
    // Number gives the fallback for a missing key without complaint, so the needed key has to be
    // checked for separately.
    if (!ini.Is_Present(section, "TilesInSet")) {
        description.Refuse(section, nullptr, "has no TilesInSet");
    }
    const auto anim_keys = Tile_Anim_Keys();
    // Tiles count from 1. Only keys of tiles within the set become known, so in a set of 4 an
    // animation key for tile 5 is refused at the end.
    for (int32_t tile = 1; tile <= set.TilesInSet && tile <= 999; ++tile) {
        char key[32];
        for (const TileAnimKey& row : anim_keys) {
            std::snprintf(key, sizeof(key), row.Format, int(tile));
            known.insert(key);
        }
        // The first row of the table must be the animation's name and the rest integers: the name
        // is read as text here, and the loop below follows row.Integer for each later row. A tile
        // without a name gets no entry, even if its other keys are given.
        std::snprintf(key, sizeof(key), anim_keys[0].Format, int(tile));
        const std::string anim = Text_Of(description, section, key);
        if (anim.empty()) {
            continue;
        }
        TheaterTileAnim entry;
        entry.Tile = tile;
        std::snprintf(entry.Keys.Anim, sizeof(entry.Keys.Anim), "%s", anim.c_str());
        for (const TileAnimKey& row : anim_keys.subspan(1)) {
            std::snprintf(key, sizeof(key), row.Format, int(tile));
            entry.Keys.*row.Integer =
                Number(description, section, key, entry.Keys.*row.Integer, INT32_MIN, INT32_MAX);
        }
        image.Anims.push_back(entry);
    }
    // Has to come last, since known is complete only after the tile loop has added its keys.
    Refuse_Unknown_Keys(description, section, known, "a tile set");
    return image;
}

inline TheaterImage Describe_Theater(const Description& description)
{
    const INIClass& ini = description.INI();
    KeyNames known;
    for (const auto keys : {Theater_Set_Keys(), Theater_Bridge_Keys()}) {
        for (const TheaterSetKey& key : keys) {
            known.insert(key.Name);
        }
    }
    // Must run before the loop below, which dereferences known.find(key) without testing it; after
    // this check each key is sure to be found.
    Refuse_Unknown_Keys(description, "General", known, "a theater");
    TheaterImage theater;
    for (int32_t i = 0; i < ini.Entry_Count("General"); ++i) {
        const char* const key = ini.Get_Entry("General", i);
        // Under the name the theater reads, whatever its letter case here.
        theater.General.emplace_back(*known.find(key), Number(description, "General", key, 0, INT32_MIN, INT32_MAX));
    }
    // The position in Sets is the set's number, so reading ends at the first gap: with Set0, Set1
    // and Set3 present, two sets are read.
    for (int32_t s = 0;; ++s) {
        const std::string section = "Set" + std::to_string(s);
        if (ini.Find_Section(section.c_str()) == nullptr) {
            break;
        }
        theater.Sets.push_back(Describe_Set(description, section.c_str()));
    }
    return theater;
}

// Reads the description, builds the output in memory with build (which says
// why it cannot), and writes it whole.
template <typename Bytes, typename Build>
int Make(const std::string& path, const std::string& output, Build build)
{
    Bytes bytes;
    try {
        const Description description(path);
        std::string why;
        // Errors thrown while describing pass through build to the catch below with their path in
        // place; only a false return needs the path added.
        if (!build(description, bytes, why)) {
            return Fail(path + ": " + why);
        }
    } catch (const DescriptionError& error) {
        return Fail(error.Message);
    }
    std::string error;
    // Reached only once the bytes are complete, so a refused description leaves an existing output
    // file untouched.
    return ToolFile::Write(output, bytes, error) ? 0 : Fail(error);
}

inline int Make_Tile(const std::string& description, const std::string& output)
{
    return Make<std::vector<uint8_t>>(description, output, [](const Description& in, auto& bytes, std::string& why) {
        // Build_Tile_Image returns no reason of its own, so a general one is set beforehand; Make
        // reads it only on failure.
        why = "describes no tile file the game can read";
        return Build_Tile_Image(Describe_Tile(in), bytes);
    });
}

inline int Make_Theater(const std::string& description, const std::string& output)
{
    return Make<std::string>(description, output, [](const Description& in, auto& text, std::string& why) {
        return Build_Theater_INI(Describe_Theater(in), text, &why);
    });
}

}  // namespace tilemake

// Returns 0 when done, 1 when the command failed and 2 when the command line fits no command.
inline int Tilemake_Main(int argc, char** argv)
{
    // Skips argv[0], so a test calling this must pass a program name as well.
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
