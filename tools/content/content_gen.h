#pragma once
// The content generator: rules, art, a theater and scenario files made from
// a profile name or from world text, byte for byte the same on every run.
// Nothing here touches a game global; the output goes through the project's
// writers only.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace content {

// One generated file: a bare upper-case name and its bytes.
struct GeneratedFile {
    std::string Name;
    std::vector<uint8_t> Bytes;
};
// Generated files, sorted by name.
using FileList = std::vector<GeneratedFile>;

// The profiles: "tiny" and "battle" (tiny rules, one map each), "demo"
// (demo rules, two signed maps, the multiplayer modes and map list).
std::span<const char* const> Profile_Names();

// Every file of a profile into `out` (sorted by name). False, with `error`
// saying why, for an unknown profile or a standard world that fails.
bool Generate_Profile(const std::string& profile, FileList& out, std::string* error = nullptr);
// The same into a folder, as Write_Folder writes it.
bool Generate_Profile_To_Folder(const std::string& profile, const std::string& folder,
                                std::string* error = nullptr);

// The files as the whole content of a folder, which is complete or absent:
// they go into a temporary folder beside it, which then takes its place (an
// existing folder goes only once the new one is complete). A folder holding
// anything but files with generated names (a sub-folder, a lower-case name)
// is refused, never replaced. False, with error "cannot write PATH: reason",
// leaves everything as it was.
bool Write_Folder(const FileList& files, const std::string& folder, std::string& error);
// One file into a folder, made when missing. False, with error "cannot
// write PATH: reason", leaves everything as it was.
bool Write_Into_Folder(const GeneratedFile& file, const std::string& folder, std::string& error);

// The text of a standard world ("tiny", "battle", "demo2", "demo4"); empty
// for another name.
std::string Standard_World(const std::string& name);

// One world text made into its scenario file "<NAME>.MAP" (NAME the
// world's name, upper case). `rules` is the rules profile the world's types
// come from ("" takes the world's own "rules" line, default "tiny"). False,
// with `error` naming the line and, for a cell, its (col,row).
bool Generate_World(const std::string& text, GeneratedFile& out, std::string* error = nullptr,
                    const std::string& rules = "");

// World text line by line, as the generator reads it. A line whose first
// word is a keyword opens that keyword's block (or closes the block before);
// the lines after it lie in the block up to the next keyword line.
enum class WorldBlock : uint8_t { NONE, PICTURE, LEVELS, OBJECTS, TUBES, TRIGGERS };
struct WorldLine {
    int32_t Number = 0;              // from 1
    std::vector<std::string> Words;  // the words before a "//" comment
    bool Keyword = false;            // Words[0] is a keyword
    WorldBlock Block = WorldBlock::NONE;
    // In a picture or levels block: the row without the blanks around it;
    // empty for a blank line, which is no row.
    std::string Row;
};
// Every line of the text, with the empty one after a final newline.
void Walk_World_Lines(const std::string& text, const std::function<void(const WorldLine&)>& visit);

// The interface art pack every profile carries: loose files (the dialog,
// loading, score and campaign-menu sets, the map-selection font and
// MAPSEL.INI, the owner-drawn controls' pictures), the members of
// "NEUTRAL.MIX" (the shell set) and of each side archive (the sidebar set,
// tinted per side; without "UI.INI"). Each list sorted by name.
bool Generate_UI_Art(FileList& loose, FileList& neutral, FileList& first_side, FileList& second_side,
                     std::string* error = nullptr);

// The demo's sounds that its audio set stores as IMA ADPCM, as mono 16-bit
// samples before encoding, each with the name it is stored under.
struct DemoPCM {
    std::string Name;
    std::vector<int16_t> Samples;
};
std::vector<DemoPCM> Demo_ADPCM_Sources();

// The rules profile's RULES.INI, ART.INI, AI.INI and SOUND.INI.
bool Generate_Rules(const std::string& rules_profile, FileList& out, std::string* error = nullptr);

// Where a picture lies on the map. Every map cell takes the character and
// level of the picture cell nearest to it (column and row clamped).
struct WorldGeometry {
    int32_t Columns = 0;  // picture width
    int32_t Rows = 0;     // picture height
    int32_t Lift = 0;     // h: half the highest level (rounded up)
    int32_t Width = 0;    // [Map] Size W
    int32_t Height = 0;   // [Map] Size H

    // Picture (col, row) -> map cell (x, y); also for col/row outside the
    // picture.
    void Picture_To_Cell(int32_t col, int32_t row, int32_t& x, int32_t& y) const;
    // Map cell (x, y) -> picture (col, row), unclamped.
    void Cell_To_Picture(int32_t x, int32_t y, int32_t& col, int32_t& row) const;
};
// The geometry of a picture of `columns` x `rows` cells whose highest level
// (plus one on a ramp) is `highest`; `size_w`/`size_h` above 0 override the
// map size as the world's "size" line does.
WorldGeometry World_Geometry(int32_t columns, int32_t rows, int32_t highest, int32_t size_w = 0,
                             int32_t size_h = 0);

// What a picture character draws.
enum class LegendKind : uint8_t {
    Ground,    // a 1x1 ground set at the cell's base level
    Raised,    // clear ground one level above the base
    Cliff,     // rock: the cliff piece of its raised corners
    Ramp,      // a slope of its raised corners
    Waypoint,  // clear ground holding the digit's waypoint
    Bridge,    // a high bridge of the row's set: a straight run of whole pieces under a deck
    LowBridge, // an overlay bridge over water: a straight run of three-cell sections
    Resource,  // clear ground holding a field of the first resource type, its stage settled by its neighbours
    Wall,      // clear ground holding a piece of the legend's wall
    Tree,      // clear ground holding the first terrain type's tree
    Veinhole,  // clear ground holding a veinhole (its crater is not dug while a scenario is set up)
    Vein,      // clear ground holding full veins
    Tunnel,    // a tunnel entrance: the tile of its set facing the face of its tubes line, else east
    Reserved,  // kept for a later reader: an error for now
};
struct LegendRow {
    char Symbol;
    LegendKind Kind;
    // The theater [General] key naming the row's tile set ("ClearTile",
    // "WaterSet", "CliffSet", "RampBase" ...); null for a reserved row.
    const char* SetKey;
    // The key of the LAT set that blends it with clear ground, or null.
    const char* LatKey;
    const char* Meaning;
};
// The legend, one row per character, in a fixed order.
std::span<const LegendRow> World_Legend();
// The row of a character, or null.
const LegendRow* Legend_Row(char symbol);

// Raised corners as a bit set: 1 north (top), 2 east (right), 4 south
// (bottom), 8 west (left) corner of the cell.
// The ramp type 1-12 of raised corners (0 for none or a set no slope has);
// its inverse answers 0 outside 1..12.
int32_t Ramp_Of_Corners(uint32_t corners);
uint32_t Corners_Of_Ramp(int32_t ramp);

}  // namespace content
