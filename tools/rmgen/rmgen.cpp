// Generates a random map over a standard world's data and prints its hash,
// draws it as text or writes it as a PNG picture (a pixel per cell: the
// colour of its tile set, shaded by its level).
//
//   rmgen --profile tiny --settings Seed=7,NumPlayers=2,MapType=3 --hash
//   rmgen --data FOLDER --seed-file my.sed --png map.png
//
// --profile names a standard world ("tiny", "demo4", ...), --data a folder
// the content generator wrote (mkcontent --profile P --out FOLDER).
// --preview generates as the dialog's preview does instead of as a game
// start.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "graphics/picture/png_writer.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/tile_sets.h"
#include "mapgen/rmg_generate.h"
#include "mapgen/rmg_hash.h"
#include "mapgen/rmg_settings.h"
#include "scenario/scenario_file.h"
#include "world/test_world.h"

namespace {

const char* const USAGE =
    "usage: rmgen (--profile WORLD | --data FOLDER) (--seed-file FILE | --settings KEY=VALUE,...)\n"
    "             [--hash] [--ascii] [--png FILE] [--preview]\n";

// Returns 1 so that a caller can report and leave in one statement; a bad command line prints
// USAGE and exits with 2 instead.
int Fail(const std::string& text)
{
    std::fprintf(stderr, "rmgen: %s\n", text.c_str());
    return 1;
}

// KEY=VALUE pairs of the seed file's keys into the settings.
bool Apply_Settings(const std::string& text, MapSeedClass& seed, std::string& error)
{
    size_t start = 0;
    // The test is <= so that an empty text still passes through once and ends cleanly. For "A=1"
    // the end is 3, start becomes 4 and the loop stops.
    while (start <= text.size()) {
        // With no comma left, find gives npos, which the minimum turns into the end of the text.
        const size_t end = std::min(text.find(',', start), text.size());
        const std::string pair = text.substr(start, end - start);
        start = end + 1;
        // Doubled or trailing commas are skipped, and an empty list leaves the settings as they
        // were before the final clamp.
        if (pair.empty()) {
            continue;
        }
        const size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            error = "\"" + pair + "\" is no KEY=VALUE";
            return false;
        }
        const std::string key = pair.substr(0, equals);
        const std::string value = pair.substr(equals + 1);
        char* stop = nullptr;
        const long number = std::strtol(value.c_str(), &stop, 10);
        // strtol stops at the first character it cannot use, so "12x" is refused at the x. An
        // empty value needs its own test, because stop then already points at the terminator.
        if (value.empty() || *stop != 0) {
            error = "the value of " + key + " is no number";
            return false;
        }
        bool known = false;
        for (const SeedSettingRange& range : Seed_Setting_Ranges()) {
            if (strcasecmp(range.Key, key.c_str()) == 0) {
                // The table row holds a pointer to the member to write, so a new setting needs a
                // row there and no code here. Keys match without regard to case: "seed=7" works
                // like "Seed=7".
                seed.*range.Field = int32_t(number);
                known = true;
            }
        }
        if (!known) {
            error = "no setting is named " + key;
            return false;
        }
    }
    // Clamping waits for the last pair, so it sees the complete set of values rather than a
    // half-filled one.
    seed.Clamp();
    return true;
}

// The standard world a content folder holds: its first map file.
std::string Folder_World(const std::string& folder)
{
    std::vector<std::string> maps;
    std::error_code ignored;
    // With the error code overload, a folder that cannot be opened is walked as an empty one; the
    // empty name returned then makes main report it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::string name = entry.path().filename().string();
        // The length test keeps a file called just ".map" out and keeps the pointer to the last
        // four characters inside the name.
        if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".MAP") == 0) {
            std::transform(name.begin(), name.end(), name.begin(), [](char c) { return char(std::tolower(c)); });
            maps.push_back(name.substr(0, name.size() - 4));
        }
    }
    // Directory order is unspecified, so the names are sorted, after lower-casing, to make the
    // choice repeatable.
    std::sort(maps.begin(), maps.end());
    return maps.empty() ? std::string() : maps.front();
}

// Visits the positions of CellBounds row by row and calls f with coordinates counted from the
// corner of the bounds, so they can index a picture directly. Positions outside the map are
// visited too, with a null cell that f must handle.
template <class F>
void For_Each_Position(F&& f)
{
    const TRect<int32_t>& b = TheMap.CellBounds;
    for (int32_t y = b.Y; y < b.Y + b.Height; ++y) {
        for (int32_t x = b.X; x < b.X + b.Width; ++x) {
            // Rows lie 512 entries apart in the cell array: cell (3, 2) is entry 1027. In_Map is
            // asked first, so the index is used only for cells of the map.
            const CellClass* const cell = TheMap.In_Map(Cell(x, y)) ? TheMap.Cells[(y << 9) + x] : nullptr;
            f(x - b.X, y - b.Y, cell);
        }
    }
}

// Finds the set whose range [start, next start) holds the tile, or -1 when none does. TileSetStart
// must therefore have one entry more than TileSetCount, to close the last range.
int32_t Tile_Set_Of(int32_t tile)
{
    // The clear marker is looked up as tile 0, so both get the same set and colour.
    if (tile == CellClass::CLEAR_TILE) {
        tile = 0;
    }
    for (int32_t s = 0; s < TileSetCount; ++s) {
        if (tile >= TileSetStart[s] && tile < TileSetStart[s + 1]) {
            return s;
        }
    }
    return -1;
}

// The --ascii kind of a cell: water, shore, cliff, green, clear, other.
char Ascii_Kind(const CellClass& cell)
{
    // The first match wins, so the order of the tests decides the character of a cell that
    // satisfies several of them.
    if (cell.Is_Water_Set_Tile()) return '~';
    if (cell.Is_Shore_Tile()) return 's';
    if (cell.Is_Cliff_Like()) return '|';
    if (cell.Is_Green_Tile()) return '"';
    if (cell.Is_Clear_Tile()) return '.';
    return '#';
}

// Picks one of ten base colours by set number modulo ten, so sets 3 and 13 look alike, and magenta
// for a tile in no set. Each channel is then scaled by the level's shade.
uint32_t Colour(const CellClass& cell)
{
    static constexpr uint32_t SET_COLOURS[] = {0x5A8C3C, 0x8C7A50, 0xC8B478, 0x3C6EA0, 0x787878,
                                               0xA05A3C, 0x50A08C, 0xB4B4DC, 0x8C3C8C, 0xDCDC50};
    const int32_t set = Tile_Set_Of(cell.IsoTileTypeIndex);
    const uint32_t base = set < 0 ? 0xFF00FF : SET_COLOURS[set % int32_t(std::size(SET_COLOURS))];
    // Level 0 at half brightness, level 12 at full.
    const int32_t shade = 128 + std::clamp(int32_t(cell.Level), 0, 12) * 127 / 12;
    // At level 6 the shade is 128 + 63 = 191, so a channel of 200 becomes 200 * 191 / 255 = 149.
    const uint32_t r = ((base >> 16) & 0xFF) * shade / 255;
    const uint32_t g = ((base >> 8) & 0xFF) * shade / 255;
    const uint32_t b = (base & 0xFF) * shade / 255;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string profile;
    std::string data;
    std::string seed_file;
    std::string settings;
    std::string png;
    bool hash = false;
    bool ascii = false;
    bool preview = false;
    bool settings_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value matches no branch below and so ends in the usage text.
        const bool has_value = i + 1 < argc;
        if (arg == "--profile" && has_value) {
            profile = argv[++i];
        } else if (arg == "--data" && has_value) {
            data = argv[++i];
        } else if (arg == "--seed-file" && has_value) {
            seed_file = argv[++i];
        } else if (arg == "--settings" && has_value) {
            settings = argv[++i];
            settings_given = true;
        } else if (arg == "--png" && has_value) {
            png = argv[++i];
        } else if (arg == "--hash") {
            hash = true;
        } else if (arg == "--ascii") {
            ascii = true;
        } else if (arg == "--preview") {
            preview = true;
        } else {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    // Exactly one world source and exactly one seed source must be given: each comparison is true
    // when both or neither are present. The separate settings flag lets an empty --settings count
    // as given.
    if (profile.empty() == data.empty() || seed_file.empty() == !settings_given) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    if (!hash && !ascii && png.empty()) {
        hash = true;
    }

    MapSeedClass seed;
    // A fixed starting seed keeps runs without a Seed key repeatable.
    seed.Seed = 0;
    std::string error;
    if (!seed_file.empty()) {
        // The file is read as the game reads a seed: from the map folder.
        std::ifstream in(seed_file, std::ios::binary);
        if (!in) {
            return Fail("cannot read " + seed_file);
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("[RandomMap]") == std::string::npos) {
            return Fail(seed_file + " holds no [RandomMap] section");
        }
        // The raw text is only kept here; it is parsed further down, once the temporary map folder
        // exists.
        settings = text;
    } else if (!Apply_Settings(settings, seed, error)) {
        return Fail(error);
    }

    // The seed goes through a map folder of this run's own.
    char pattern[] = "/tmp/rmgen_XXXXXX";
    // mkdtemp fills in the X characters in place and returns the same buffer, so pattern must
    // outlive home.
    const char* const home = ::mkdtemp(pattern);
    if (home == nullptr) {
        return Fail("cannot make a temporary folder");
    }
    ::setenv("XDG_DATA_HOME", home, 1);
    // This must follow the setenv above, so that the folder asked for belongs to this run and not
    // to the user.
    std::filesystem::create_directories(User_Map_Folder());
    if (!seed_file.empty()) {
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // Load_File reads it.
        std::ofstream(std::string(User_Map_Folder()) + "/RANDMAP.SED", std::ios::binary) << settings;
        if (!seed.Load_File("RANDMAP.SED")) {
            return Fail("cannot read " + seed_file + " as a seed file");
        }
    }

    const std::string world_name = data.empty() ? profile : Folder_World(data);
    if (world_name.empty()) {
        return Fail("no map file in " + data);
    }
    int result = 0;
    {
        // The enclosing block ends the world's life before the temporary folder is removed.
        TestWorld world = data.empty() ? TestWorld(world_name) : TestWorld::From_Folder(world_name, data);
        if (!world.Loaded()) {
            result = Fail("the world " + world_name + " does not load: " + world.Error());
        } else {
            bool made = false;
            // The cast limits the assignment to the MapSeedClass part; whatever else RMG_Settings
            // holds stays untouched.
            static_cast<MapSeedClass&>(RMG_Settings) = seed;
            if (preview) {
                made = RMG_Generate(RMG_Settings, true, nullptr);
            } else {
                // A game start reads its seed from the map folder, so the settings are saved there
                // first; if that fails, no scenario is started.
                made = seed.Save_File("RANDMAP.SED", nullptr) && Start_Scenario("RANDMAP.SED", false, -1);
            }
            if (!made) {
                result = Fail("the map was not generated");
            } else {
                if (hash) {
                    std::printf("%08X\n", uint32_t(RMG_Map_Hash()));
                }
                const TRect<int32_t>& b = TheMap.CellBounds;
                if (ascii) {
                    // Two characters a cell: its kind and its level.
                    std::vector<std::string> rows(size_t(b.Height), std::string(size_t(b.Width) * 2, ' '));
                    For_Each_Position([&](int32_t x, int32_t y, const CellClass* cell) {
                        // Positions without a cell keep their two blanks, so the rows stay equally
                        // wide and aligned.
                        if (cell != nullptr) {
                            const int32_t level = std::clamp(int32_t(cell->Level), 0, 15);
                            rows[size_t(y)][size_t(x) * 2] = Ascii_Kind(*cell);
                            rows[size_t(y)][size_t(x) * 2 + 1] = "0123456789ABCDEF"[level];
                        }
                    });
                    for (const std::string& row : rows) {
                        std::printf("%s\n", row.c_str());
                    }
                }
                if (!png.empty()) {
                    // Positions outside the map stay opaque black.
                    std::vector<uint32_t> pixels(size_t(b.Width) * size_t(b.Height), 0xFF000000u);
                    For_Each_Position([&](int32_t x, int32_t y, const CellClass* cell) {
                        if (cell != nullptr) {
                            pixels[size_t(y) * size_t(b.Width) + size_t(x)] = Colour(*cell);
                        }
                    });
                    const std::vector<uint8_t> image = Build_PNG_Image(b.Width, b.Height, pixels);
                    std::ofstream out(png, std::ios::binary);
                    // An empty image counts as a failure before anything is written, and a file
                    // that did not open fails in write. The result is stored rather than returned
                    // so that the clean-up below still runs.
                    if (image.empty() || !out.write(reinterpret_cast<const char*>(image.data()),
                                                    std::streamsize(image.size()))) {
                        result = Fail("cannot write " + png);
                    }
                }
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    // _Exit does not flush the standard streams, so buffered output would be lost without this.
    std::fflush(stdout);
    // The world's teardown only costs time here.
    std::_Exit(result);
}
