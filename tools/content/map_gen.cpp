// World text -> scenario file.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "content_internal.h"
#include "foundation/map_constants.h"
#include "io/text/game_ini.h"
#include "locomotion/tube.h"
#include "map/iso_map_pack.h"
#include "map/objects/overlay.h"
#include "map/objects/smudge.h"
#include "objects/core/mission.h"

namespace content {

namespace {

// The picture's alphabet. Parse_World refuses a symbol without a row here, and later code relies
// on that when it uses Legend_Row's result directly. SetKey is resolved to a first tile index by
// Theater_Set_Start. The symbols '/', '^', '+', '-' and the digits are also compared as literal
// characters further down, so changing one of them here means changing those places too.
constexpr LegendRow Legend[] = {
    {'.', LegendKind::Ground, "ClearTile", nullptr, "clear"},
    {',', LegendKind::Ground, "RoughTile", "ClearToRoughLat", "rough"},
    {':', LegendKind::Ground, "SandTile", "ClearToSandLat", "sand"},
    {'"', LegendKind::Ground, "GreenTile", "ClearToGreenLat", "green"},
    {'_', LegendKind::Ground, "PaveTile", "ClearToPaveLat", "pave"},
    {'~', LegendKind::Ground, "WaterSet", nullptr, "water"},
    {'^', LegendKind::Raised, "ClearTile", nullptr, "clear ground one level up"},
    {'|', LegendKind::Cliff, "CliffSet", nullptr, "rock: cliff piece of its raised corners"},
    {'/', LegendKind::Ramp, "RampBase", nullptr, "ramp: slope of its raised corners"},
    {'0', LegendKind::Waypoint, "ClearTile", nullptr, "waypoint 0"},
    {'1', LegendKind::Waypoint, "ClearTile", nullptr, "waypoint 1"},
    {'2', LegendKind::Waypoint, "ClearTile", nullptr, "waypoint 2"},
    {'3', LegendKind::Waypoint, "ClearTile", nullptr, "waypoint 3"},
    {'4', LegendKind::Waypoint, "ClearTile", nullptr, "waypoint 4"},
    {'5', LegendKind::Waypoint, "ClearTile", nullptr, "waypoint 5"},
    {'6', LegendKind::Waypoint, "ClearTile", nullptr, "waypoint 6"},
    {'7', LegendKind::Waypoint, "ClearTile", nullptr, "waypoint 7"},
    {'8', LegendKind::Waypoint, "ClearTile", nullptr, "waypoint 8"},
    {'9', LegendKind::Waypoint, "ClearTile", nullptr, "waypoint 9"},
    {'$', LegendKind::Resource, "ClearTile", nullptr, "resource: a field of the first resource type"},
    {'#', LegendKind::Wall, "ClearTile", nullptr, "wall"},
    {'T', LegendKind::Tree, "ClearTile", nullptr, "tree"},
    {'=', LegendKind::Bridge, "BridgeSet", nullptr,
     "bridge: a straight run of 5 + 2n cells along X or Y, a head, n middle pieces and a far head under a deck"},
    {'+', LegendKind::Bridge, "WoodBridgeSet", nullptr, "wood bridge: as '=' of the wood bridge set"},
    {'-', LegendKind::LowBridge, "WaterSet", nullptr,
     "wood overlay bridge over water: a straight run, its cells the middle lane of three-cell sections"},
    {'%', LegendKind::LowBridge, "WaterSet", nullptr, "concrete overlay bridge over water: as '-'"},
    {'V', LegendKind::Veinhole, "ClearTile", nullptr, "veinhole: a veinhole monster"},
    {'v', LegendKind::Vein, "ClearTile", nullptr, "vein: a cell of full veins"},
    {'@', LegendKind::Tunnel, "Tunnels", nullptr,
     "tunnel entrance: the Tunnels tile facing its tubes line's face (east without one)"},
};

// Raised corners of each slope 1-12: 1 north, 2 east, 4 south, 8 west.
constexpr uint32_t RampCorners[12] = {6, 12, 9, 3, 4, 8, 1, 2, 14, 13, 11, 7};

// The corners a neighbour at (dx, dy) shares with the cell.
uint32_t Shared_Corners(int dx, int dy)
{
    // The bits are those of RampCorners. A side neighbour shares two corners and a diagonal one
    // shares a single corner: (0,-1) gives 1 + 2 = 3, (1,0) gives 2 + 4 = 6 and (-1,-1) gives 1.
    // The cell itself, (0,0), gives 0.
    uint32_t corners = 0;
    if (dy < 0 && dx <= 0) corners |= (dx == 0 ? 1u | 2u : 1u);
    if (dy < 0 && dx > 0) corners |= 2u;
    if (dx > 0 && dy == 0) corners |= 2u | 4u;
    if (dy > 0 && dx > 0) corners |= 4u;
    if (dy > 0 && dx == 0) corners |= 4u | 8u;
    if (dy > 0 && dx < 0) corners |= 8u;
    if (dx < 0 && dy == 0) corners |= 8u | 1u;
    return corners;
}

struct HouseLine {
    std::string Name;
    // INI keys already translated by HouseKeys, with their values, in the order the line gave
    // them.
    std::vector<std::pair<std::string, std::string>> Keys;
};
// One key for a named section. Both 'ini' lines and the lines of a triggers block end up here, and
// Build_Scenario writes them after its own keys.
struct IniLine {
    std::string Section, Key, Value;
};
// A crate on a picture cell; Content is its overlay data (0xFF: the pick-up
// decides).
struct CrateLine {
    int32_t Col = 0, Row = 0, Content = 0xFF;
    int Line = 0;
};
// A tag type's name on a picture cell ([CellTags]).
struct CellTagLine {
    int32_t Col = 0, Row = 0;
    std::string Tag;
    int Line = 0;
};
struct SmudgeLine {
    std::string Id;
    int32_t Col = 0, Row = 0;
    int Line = 0;
};
// A vehicle, infantry or building of the objects block on a picture cell
// (a building's top-left cell); Facing 0..255, Strength of 256; an
// infantry's sub-cell Spot 0..4.
struct UnitLine {
    std::string House, Type, Mission = "Guard", Tag = "None";
    int32_t Col = 0, Row = 0, Facing = 0, Strength = 256, Spot = 0;
    int Line = 0;
};
// A tube from a tunnel entrance: its face and steps, directions 0..7.
struct TubeLine {
    int32_t Col = 0, Row = 0, Face = 0;
    std::vector<int32_t> Steps;
    int Line = 0;
};

// The parsed source, before any geometry is known. Cells are still picture columns and rows here,
// and each line-number field exists so that checks made later, in Build_Scenario, can still point
// at the source line.
struct World {
    std::string Name;
    std::string Rules = "tiny";
    // Zero means that no size line was given; World_Geometry then derives the size from the
    // picture.
    int32_t SizeW = 0, SizeH = 0;
    int SizeLine = 0;
    std::string Player;
    std::vector<HouseLine> Houses;
    std::vector<IniLine> Inis;
    std::vector<CrateLine> Crates;
    std::vector<SmudgeLine> Smudges;
    std::vector<CellTagLine> CellTags;
    std::vector<TubeLine> Tubes;
    std::vector<UnitLine> Units;
    // Rows of equal length, checked while parsing. When LevelsLine is set, Levels has the same
    // dimensions as Picture.
    std::vector<std::string> Picture, Levels;
    // Source lines count from 1, so 0 means that the block is absent.
    int PictureLine = 0, LevelsLine = 0;
};

// Thrown by the parser and the builder and caught in Generate_World, which turns it into a false
// result and a message.
struct Failure {
    std::string Message;
};

// Never returns, so code after a failed check can use the checked value without another test.
[[noreturn]] void Fail_At(int line, const std::string& message)
{
    throw Failure{"line " + std::to_string(line) + ": " + message};
}

std::string Cell_Text(int col, int row)
{
    return "(" + std::to_string(col) + "," + std::to_string(row) + ")";
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        // After trailing blanks j equals i at the end of the text, and this test keeps an empty
        // word out. Blank text therefore gives an empty vector.
        if (j > i) words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

// Accepts a decimal number only when it fills the whole text, and leaves value untouched on
// failure, which World_Format depends on to keep its earlier format.
bool Parse_Int(const std::string& text, int32_t& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The range test also covers overflow, because strtol then returns the largest or smallest
    // long, which lies outside the million either way. "12x" fails because end stops at the 'x'.
    if (*end != '\0' || v < -1000000 || v > 1000000) return false;
    value = int32_t(v);
    return true;
}

bool Parse_Pair(const std::string& text, int32_t& a, int32_t& b)
{
    const size_t comma = text.find(',');
    // Splits at the first comma, so "3,4,5" fails on its second part, "4,5". The first number may
    // already be stored when the second one fails, so the outputs count only when the result is
    // true.
    return comma != std::string::npos && Parse_Int(text.substr(0, comma), a) && Parse_Int(text.substr(comma + 1), b);
}

// The map reader's walks need W + H below 511.
bool Map_Size_Fits(int32_t width, int32_t height)
{
    // The limit is strict: 255 + 255 = 510 fits, 256 + 255 = 511 does not.
    return width + height < 511;
}

// Keyword lines and blocks: one table. A block keyword's lines run to the
// next keyword.
struct Keyword {
    const char* Word;
    WorldBlock Block;
    // Null for the keywords that open a block. Parse_World calls it just for rows whose Block is
    // NONE, so a new row of that kind must supply it.
    void (*Line)(World& world, const std::vector<std::string>& words, int line);
};

// Here count includes the keyword itself, while the message counts only the values after it.
void Need_Words(const std::vector<std::string>& words, size_t count, int line)
{
    if (words.size() != count) Fail_At(line, "'" + words[0] + "' takes " + std::to_string(count - 1) + " value(s)");
}

// Source word on the left, INI key on the right. Values are copied as written, except that of
// "control", which the house handler turns into yes or no.
constexpr const char* HouseKeys[][2] = {
    {"country", "Country"}, {"credits", "Credits"}, {"control", "PlayerControl"}, {"iq", "IQ"},
    {"edge", "Edge"},       {"color", "Color"},     {"allies", "Allies"},         {"techlevel", "TechLevel"},
    {"uiname", "UIName"},
};

// A line whose first word stands in this table is a keyword line wherever it appears, even inside
// a block. An objects line therefore cannot begin with a house called "player" or "rules". A new
// row reserves its word in the same way.
const Keyword Keywords[] = {
    {"world", WorldBlock::NONE,
     [](World& w, const std::vector<std::string>& words, int line) {
         Need_Words(words, 2, line);
         w.Name = words[1];
     }},
    {"rules", WorldBlock::NONE,
     [](World& w, const std::vector<std::string>& words, int line) {
         Need_Words(words, 2, line);
         if (!Known_Rules(words[1])) Fail_At(line, "unknown rules profile '" + words[1] + "'");
         w.Rules = words[1];
     }},
    {"size", WorldBlock::NONE,
     [](World& w, const std::vector<std::string>& words, int line) {
         Need_Words(words, 2, line);
         // The smallest size, 8 by 12, still leaves a local area of 4 by 4, since Build_Scenario
         // takes 4 from the width and 8 from the height. A half-parsed pair does no harm, because
         // the failure discards the whole world.
         if (!Parse_Pair(words[1], w.SizeW, w.SizeH) || w.SizeW < 8 || w.SizeH < 12 ||
             !Map_Size_Fits(w.SizeW, w.SizeH)) {
             Fail_At(line, "bad size '" + words[1] + "'");
         }
         w.SizeLine = line;
     }},
    {"player", WorldBlock::NONE,
     [](World& w, const std::vector<std::string>& words, int line) {
         Need_Words(words, 2, line);
         w.Player = words[1];
     }},
    {"house", WorldBlock::NONE,
     [](World& w, const std::vector<std::string>& words, int line) {
         // A house with a name and no keys is valid.
         if (words.size() < 2) Fail_At(line, "'house' needs a name");
         HouseLine house{words[1], {}};
         // The name also becomes the title of the house's own section, so two houses of one name
         // would write their keys into the same section.
         for (const auto& h : w.Houses) {
             if (h.Name == house.Name) Fail_At(line, "house '" + house.Name + "' given twice");
         }
         for (size_t i = 2; i < words.size(); ++i) {
             const size_t eq = words[i].find('=');
             const std::string key = eq == std::string::npos ? words[i] : words[i].substr(0, eq);
             const char* ini_key = nullptr;
             for (const auto& row : HouseKeys) {
                 if (key == row[0]) ini_key = row[1];
             }
             if (eq == std::string::npos || ini_key == nullptr) Fail_At(line, "unknown house key '" + key + "'");
             // A word without '=' has already failed above, so eq + 1 is a valid start. The value
             // may be empty and may itself contain '='.
             std::string value = words[i].substr(eq + 1);
             if (key == "control") {
                 if (value != "player" && value != "computer") Fail_At(line, "control is player or computer");
                 value = value == "player" ? "yes" : "no";
             }
             house.Keys.emplace_back(ini_key, value);
         }
         w.Houses.push_back(std::move(house));
     }},
    {"ini", WorldBlock::NONE,
     [](World& w, const std::vector<std::string>& words, int line) {
         if (words.size() < 3) Fail_At(line, "'ini' takes SECTION KEY=VALUE");
         std::string rest;
         // The words are joined again with single blanks, so a run of blanks inside the value
         // shrinks to one: "Name=My  Map" is stored as "Name=My Map". Text from "//" on was cut
         // before the split and cannot be part of a value.
         for (size_t i = 2; i < words.size(); ++i) rest += (i > 2 ? " " : "") + words[i];
         const size_t eq = rest.find('=');
         if (eq == std::string::npos || eq == 0) Fail_At(line, "'ini' takes SECTION KEY=VALUE");
         // Only the first '=' separates; later ones stay in the value.
         w.Inis.push_back({words[1], rest.substr(0, eq), rest.substr(eq + 1)});
     }},
    {"crate", WorldBlock::NONE,
     [](World& w, const std::vector<std::string>& words, int line) {
         if (words.size() != 2 && words.size() != 3) Fail_At(line, "'crate' takes COL,ROW [CONTENT]");
         CrateLine crate;
         crate.Line = line;
         if (!Parse_Pair(words[1], crate.Col, crate.Row)) Fail_At(line, "bad crate cell '" + words[1] + "'");
         // The content is parsed just when a third word is present; without one the crate keeps
         // its default of 0xFF.
         if (words.size() == 3 && (!Parse_Int(words[2], crate.Content) || crate.Content < 0 || crate.Content > 255)) {
             Fail_At(line, "crate content '" + words[2] + "' is no number 0..255");
         }
         w.Crates.push_back(crate);
     }},
    {"smudge", WorldBlock::NONE,
     [](World& w, const std::vector<std::string>& words, int line) {
         Need_Words(words, 3, line);
         SmudgeLine smudge{words[1], 0, 0, line};
         if (!Parse_Pair(words[2], smudge.Col, smudge.Row)) Fail_At(line, "bad smudge cell '" + words[2] + "'");
         w.Smudges.push_back(smudge);
     }},
    // celltag COL,ROW TAG: the cell carries the live tag of tag type TAG.
    {"celltag", WorldBlock::NONE,
     [](World& w, const std::vector<std::string>& words, int line) {
         Need_Words(words, 3, line);
         CellTagLine tag{0, 0, words[2], line};
         if (!Parse_Pair(words[1], tag.Col, tag.Row)) Fail_At(line, "bad cell tag cell '" + words[1] + "'");
         w.CellTags.push_back(tag);
     }},
    {"picture", WorldBlock::PICTURE, nullptr},
    {"levels", WorldBlock::LEVELS, nullptr},
    {"objects", WorldBlock::OBJECTS, nullptr},
    {"tubes", WorldBlock::TUBES, nullptr},
    // Lines "Triggers KEY=VALUE", "Events KEY=VALUE", "Tags KEY=VALUE", in
    // the scenario's own formats.
    {"triggers", WorldBlock::TRIGGERS, nullptr},
};

// A tubes block line: COL,ROW FACE DIR DIR ...
TubeLine Parse_Tube(const std::vector<std::string>& words, int line)
{
    TubeLine tube;
    tube.Line = line;
    if (words.size() < 2 || !Parse_Pair(words[0], tube.Col, tube.Row)) {
        Fail_At(line, "a tube takes COL,ROW FACE [DIR ...]");
    }
    // The range check matters beyond the message: the steps later index AdjacentCellOffsets in
    // Tunnel_Tiles and Put_Tubes, which do not test them again.
    const auto direction = [line](const std::string& word, const char* what) {
        int32_t value = 0;
        if (!Parse_Int(word, value) || value < 0 || value > 7) {
            Fail_At(line, std::string(what) + " '" + word + "' is no direction 0..7");
        }
        return value;
    };
    tube.Face = direction(words[1], "face");
    // A tube without steps is accepted; its exit then equals its entrance.
    for (size_t i = 2; i < words.size(); ++i) {
        tube.Steps.push_back(direction(words[i], "step"));
    }
    if (tube.Steps.size() > size_t(TubeClass::MAX_DIRECTIONS)) Fail_At(line, "a tube has at most 99 steps");
    return tube;
}

// An objects block line: HOUSE TYPE COL,ROW [MISSION] [FACING] [STRENGTH],
// with a word "tag=NAME" anywhere after the cell for the object's tag type
// and, for infantry, "spot=N" for its sub-cell spot.
UnitLine Parse_Unit(std::vector<std::string> words, int line)
{
    UnitLine unit;
    unit.Line = line;
    // Takes the named words out so that the rest can be read by position. The index advances only
    // past a word that stays, because erasing moves the next word into its place. "H T 3,4 tag=X
    // Guard 64" becomes "H T 3,4 Guard 64", with 64 as the facing. Of a repeated name, the last
    // one counts.
    for (size_t i = 3; i < words.size();) {
        if (words[i].rfind("tag=", 0) == 0) {
            unit.Tag = words[i].substr(4);
            if (unit.Tag.empty()) Fail_At(line, "'tag=' names no tag type");
        } else if (words[i].rfind("spot=", 0) == 0) {
            if (!Parse_Int(words[i].substr(5), unit.Spot) || unit.Spot < 0 || unit.Spot > 4) {
                Fail_At(line, "'" + words[i] + "' is no spot 0..4");
            }
        } else {
            ++i;
            continue;
        }
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Counted after the named words are gone, so they do not use up any of the three optional
    // places.
    if (words.size() < 3 || words.size() > 6) Fail_At(line, "an object takes HOUSE TYPE COL,ROW [MISSION] [FACING] [STRENGTH]");
    unit.House = words[0];
    unit.Type = words[1];
    if (!Parse_Pair(words[2], unit.Col, unit.Row)) Fail_At(line, "bad object cell '" + words[2] + "'");
    // The optional values go by position: a facing needs a mission before it, and a strength needs
    // both.
    if (words.size() > 3) {
        unit.Mission = words[3];
        if (Mission_From_Name(unit.Mission.c_str()) == MISSION_NONE) Fail_At(line, "unknown mission '" + words[3] + "'");
    }
    if (words.size() > 4 && (!Parse_Int(words[4], unit.Facing) || unit.Facing < 0 || unit.Facing > 255)) {
        Fail_At(line, "facing '" + words[4] + "' is no number 0..255");
    }
    if (words.size() > 5 && (!Parse_Int(words[5], unit.Strength) || unit.Strength < 0 || unit.Strength > 256)) {
        Fail_At(line, "strength '" + words[5] + "' is no number 0..256");
    }
    return unit;
}

const Keyword* Find_Keyword(const std::string& word)
{
    for (const Keyword& keyword : Keywords) {
        // An exact, case-sensitive comparison: "World" is no keyword.
        if (word == keyword.Word) return &keyword;
    }
    return nullptr;
}

std::string Strip_Comment(const std::string& line)
{
    // Cuts at the first "//" wherever it stands, even inside a value.
    const size_t at = line.find("//");
    return at == std::string::npos ? line : line.substr(0, at);
}

// Reads the source in one pass over Walk_World_Lines. One-line keywords run their handler at once,
// block keywords only note their line, and the lines below a block keyword are sorted by
// line.Block. Checks that concern the whole world wait until the walk is over, because the
// keywords may come in any order.
World Parse_World(const std::string& text)
{
    World world;
    int number = 0;
    Walk_World_Lines(text, [&world, &number](const WorldLine& line) {
        // Kept outside the visitor so that the "no picture" failure after the walk can name the
        // last line read.
        number = line.Number;
        if (line.Keyword) {
            // The walker set Keyword from this same lookup, so the result is not null here.
            const Keyword& keyword = *Find_Keyword(line.Words[0]);
            if (keyword.Block == WorldBlock::NONE) {
                keyword.Line(world, line.Words, number);
                return;
            }
            if (line.Words.size() != 1) Fail_At(number, "'" + line.Words[0] + "' stands alone on its line");
            // Only the picture and the levels are limited to one block. Objects, tubes and
            // triggers blocks may be opened again, and their lines are added to those already
            // read.
            if (keyword.Block == WorldBlock::PICTURE) {
                if (world.PictureLine != 0) Fail_At(number, "a second picture");
                world.PictureLine = number;
            } else if (keyword.Block == WorldBlock::LEVELS) {
                if (world.LevelsLine != 0) Fail_At(number, "a second levels block");
                world.LevelsLine = number;
            }
            return;
        }
        if (line.Block == WorldBlock::PICTURE || line.Block == WorldBlock::LEVELS) {
            const std::string& row = line.Row;
            // Blank lines inside a picture or levels block add no row.
            if (row.empty()) return;
            const bool picture = line.Block == WorldBlock::PICTURE;
            auto& rows = picture ? world.Picture : world.Levels;
            const int r = int(rows.size());
            for (size_t c = 0; c < row.size(); ++c) {
                const char ch = row[c];
                if (picture && Legend_Row(ch) == nullptr) {
                    Fail_At(number, std::string("unknown character '") + ch + "' at " + Cell_Text(int(c), r));
                }
                if (picture && Legend_Row(ch)->Kind == LegendKind::Reserved) {
                    Fail_At(number, std::string("'") + ch + "' (" + Legend_Row(ch)->Meaning + ") at " +
                                        Cell_Text(int(c), r) + ": its reader has not landed");
                }
                if (!picture && !std::isdigit(static_cast<unsigned char>(ch))) {
                    Fail_At(number, std::string("level '") + ch + "' at " + Cell_Text(int(c), r) + " is no digit");
                }
            }
            // Every row must match row 0, since the grid later finds a cell as row * Columns +
            // column.
            if (!rows.empty() && rows[0].size() != row.size()) {
                Fail_At(number, "row " + std::to_string(r) + " has " + std::to_string(row.size()) +
                                    " cells, row 0 has " + std::to_string(rows[0].size()));
            }
            rows.push_back(row);
            return;
        }
        // Outside the two cell blocks, a blank line or one holding just a comment has no words and
        // is skipped without closing the block.
        if (line.Words.empty()) return;
        if (line.Block == WorldBlock::TUBES) {
            world.Tubes.push_back(Parse_Tube(line.Words, number));
            return;
        }
        if (line.Block == WorldBlock::OBJECTS) {
            world.Units.push_back(Parse_Unit(line.Words, number));
            return;
        }
        if (line.Block == WorldBlock::TRIGGERS) {
            // The first word is the target section, and the rest is joined and split at its first
            // '=' as for an 'ini' line. The result goes into the same list, so both kinds are
            // written in source order.
            const std::string& section = line.Words[0];
            if (section != "Triggers" && section != "Events" && section != "Actions" && section != "Tags") {
                Fail_At(number, "a triggers line takes Triggers, Events, Actions or Tags, then KEY=VALUE");
            }
            std::string rest;
            for (size_t i = 1; i < line.Words.size(); ++i) rest += (i > 1 ? " " : "") + line.Words[i];
            const size_t eq = rest.find('=');
            if (eq == std::string::npos || eq == 0) Fail_At(number, "a triggers line takes " + section + " KEY=VALUE");
            world.Inis.push_back({section, rest.substr(0, eq), rest.substr(eq + 1)});
            return;
        }
        // Reached by a line that begins with no keyword while no block is open, for instance a
        // stray line after 'size', which closes any block before it.
        Fail_At(number, "unknown keyword '" + line.Words[0] + "'");
    });
    if (world.Name.empty()) Fail_At(1, "no 'world NAME' line");
    for (char ch : world.Name) {
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') Fail_At(1, "world name '" + world.Name + "' is no bare name");
    }
    // The upper-cased name becomes the file's stem, so 8 characters and ".MAP" make a file name of
    // at most 12.
    if (world.Name.size() > 8) Fail_At(1, "world name '" + world.Name + "' is longer than 8 characters");
    if (world.Picture.empty()) Fail_At(number, "no picture");
    if (world.LevelsLine != 0) {
        // The row counts are compared first. The picture has at least one row by now, so an empty
        // levels block differs there and Levels[0] is not touched.
        bool same = world.Levels.size() == world.Picture.size() && world.Levels[0].size() == world.Picture[0].size();
        if (!same) {
            Fail_At(world.LevelsLine, "levels block of " + std::to_string(world.Levels.empty() ? 0 : world.Levels[0].size()) +
                                          "x" + std::to_string(world.Levels.size()) + " cells, picture of " +
                                          std::to_string(world.Picture[0].size()) + "x" +
                                          std::to_string(world.Picture.size()));
        }
    }
    return world;
}

// One cell of the picture as generated.
struct PictureCell {
    char Symbol;
    int32_t Level;
};

// The picture in row-major order, with raised cells already counted into Levels. Reads beyond the
// border return the nearest border cell. Both dimensions must be at least 1, because std::clamp
// needs its upper bound not to lie below its lower one.
struct Grid {
    int32_t Columns = 0, Rows = 0;
    std::vector<char> Symbols;
    std::vector<int32_t> Levels;

    char Symbol(int c, int r) const { return Symbols[size_t(Clamp_R(r) * Columns + Clamp_C(c))]; }
    int32_t Level(int c, int r) const { return Levels[size_t(Clamp_R(r) * Columns + Clamp_C(c))]; }
    int Clamp_C(int c) const { return std::clamp(c, 0, Columns - 1); }
    int Clamp_R(int r) const { return std::clamp(r, 0, Rows - 1); }
};

// The corners the cell at (c, r) shares with higher neighbours; the
// neighbours outside the picture continue it.
uint32_t Raised_Corners(const Grid& grid, int c, int r)
{
    // Example: a level 0 cell whose only higher neighbours are the three to its north collects 1,
    // 3 and 2, which combine to 3, the mask of slope 4. Several neighbours may name the same
    // corner; OR counts it once.
    const int32_t level = grid.Level(c, r);
    uint32_t corners = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && grid.Level(c + dx, r + dy) > level) corners |= Shared_Corners(dx, dy);
        }
    }
    return corners;
}

// The number of an overlay of the frozen list.
uint8_t Overlay_Number(const char* id)
{
    // The number is the position in the list, so reordering the list would change the meaning of
    // the numbers already written into maps. An unknown name throws instead of returning a number
    // that could be mistaken for an overlay.
    const std::vector<OverlayPlanRow>& plan = Overlay_Plan();
    for (size_t i = 0; i < plan.size(); ++i) {
        if (plan[i].Id == id) return uint8_t(i);
    }
    throw Failure{std::string("the overlay list holds no ") + id};
}

// Whether picture cell (c, r) holds the bridge symbol; false outside the
// picture.
bool Bridge_At(const Grid& grid, int c, int r, char symbol)
{
    // The bounds are tested before Symbol, because Symbol clamps. Without the test, a bridge
    // touching the border would seem to continue for ever and the loop in Bridge_Run would not
    // end.
    return c >= 0 && r >= 0 && c < grid.Columns && r < grid.Rows && grid.Symbol(c, r) == symbol;
}

// A bridge cell with a cell of its bridge beside it along X runs along X;
// any other runs along Y (picture columns are X, rows Y).
bool Bridge_Along_X(const Grid& grid, int c, int r)
{
    // X wins for a cell with neighbours on both axes. Only the same symbol counts, so '=' and '+'
    // side by side are separate bridges.
    const char symbol = grid.Symbol(c, r);
    return Bridge_At(grid, c - 1, r, symbol) || Bridge_At(grid, c + 1, r, symbol);
}

// A tile and sub-tile a bridge lays on a map cell.
struct Stamp {
    int32_t Tile;
    uint8_t SubTile;
};
// Filled before the walk over the map's cells, which then prefers a stamp to the tile of the
// cell's own symbol. Where two stamps meet on one cell, the later one stays.
struct BridgeLayout {
    std::map<std::pair<int32_t, int32_t>, Stamp> Tiles;  // by map cell (x, y)
};

// The run of bridge cells that starts at (c, r): its length and axis; 0 when
// (c, r) does not start one.
int Bridge_Run(const Grid& grid, int c, int r, bool& along_x)
{
    const char symbol = grid.Symbol(c, r);
    along_x = Bridge_Along_X(grid, c, r);
    const int dc = along_x ? 1 : 0, dr = along_x ? 0 : 1;
    // A cell with a predecessor on its axis belongs to a run already handled. For "=====" in
    // columns 3 to 7, the cell in column 3 returns 5 and the other four return 0, so each bridge
    // is laid once.
    if (Bridge_At(grid, c - dc, r - dr, symbol)) return 0;
    int length = 1;
    while (Bridge_At(grid, c + dc * length, r + dr * length, symbol)) ++length;
    return length;
}

// A bridge cell needs a neighbour of its run, and a run along Y meets no
// run along X.
void Check_Bridge_Cell(const Grid& grid, int c, int r, int line)
{
    const char symbol = grid.Symbol(c, r);
    const bool along_x = Bridge_Along_X(grid, c, r);
    const int dc = along_x ? 1 : 0, dr = along_x ? 0 : 1;
    const bool before = Bridge_At(grid, c - dc, r - dr, symbol);
    const bool after = Bridge_At(grid, c + dc, r + dr, symbol);
    if (!before && !after) {
        Fail_At(line, "bridge at " + Cell_Text(c, r) + " is a single cell: a bridge needs two heads");
    }
    // The axis is found cell by cell, so a bridge along Y that meets one along X would otherwise
    // have its length counted across both. The before and after tests keep the lookups inside the
    // picture.
    if (!along_x && ((before && Bridge_Along_X(grid, c, r - 1)) || (after && Bridge_Along_X(grid, c, r + 1)))) {
        Fail_At(line, "bridge at " + Cell_Text(c, r) + " runs along Y into a bridge along X");
    }
}

// A high bridge from picture cell (c, r), `length` cells along its axis:
// its pieces stamped across it, its deck overlays on the cells from the
// near head's span cell to the one before the far head's anchor.
void Lay_High_Bridge(const Grid& grid, const WorldGeometry& geometry, int c, int r, int length, bool along_x,
                     int line, BridgeLayout& layout, std::vector<uint8_t>& overlays, std::vector<uint8_t>& data)
{
    // The caller passes runs of '=' and '+' only, so anything but '+' is the other set.
    const bool wood = grid.Symbol(c, r) == '+';
    const BridgePiece near = Bridge_Piece(wood, along_x, BridgePart::NEAR);
    const BridgePiece middle = Bridge_Piece(wood, along_x, BridgePart::MIDDLE);
    const BridgePiece far = Bridge_Piece(wood, along_x, BridgePart::FAR);
    const int near_length = along_x ? near.Width : near.Height;
    const int middle_length = along_x ? middle.Width : middle.Height;
    const int far_length = along_x ? far.Width : far.Height;
    // What the heads leave must divide evenly into middle pieces. With the legend's 5 + 2n, a run
    // of 9 leaves 4 for two pieces, while a run of 8 leaves 3 and fails. A run of exactly 5 has no
    // middle piece.
    const int rest = length - near_length - far_length;
    if (rest < 0 || rest % middle_length != 0) {
        Fail_At(line, "bridge at " + Cell_Text(c, r) + " is " + std::to_string(length) +
                          " cells long: whole pieces need " + std::to_string(near_length + far_length) + " + " +
                          std::to_string(middle_length) + "n");
    }
    int32_t x0 = 0, y0 = 0;
    geometry.Picture_To_Cell(c, r, x0, y0);
    // Each piece centred across the run.
    const auto stamp = [&](const BridgePiece& piece, int along) {
        // Half the piece's size across the run, rounded down: a piece 5 cells across begins 2
        // cells before the run, so the run passes through its third row or column.
        const int across = (along_x ? piece.Height : piece.Width) / 2;
        for (int row = 0; row < piece.Height; ++row) {
            for (int column = 0; column < piece.Width; ++column) {
                const int32_t x = along_x ? x0 + along + column : x0 - across + column;
                const int32_t y = along_x ? y0 - across + row : y0 + along + row;
                // Sub-tiles count row by row within the piece, whichever way the bridge runs: row
                // 1, column 2 of a piece 3 wide is sub-tile 5.
                layout.Tiles[{x, y}] = Stamp{piece.Tile, uint8_t(row * piece.Width + column)};
            }
        }
    };
    stamp(near, 0);
    for (int along = near_length; along < length - far_length; along += middle_length) stamp(middle, along);
    stamp(far, length - far_length);
    const uint8_t deck = Overlay_Number(wood ? (along_x ? "BRIDGEB1" : "BRIDGEB2") : (along_x ? "BRIDGE1" : "BRIDGE2"));
    // Starts on the near head's last cell and stops before the far head. With heads of 2 and 3
    // cells, say, and a run of 9, along goes from 1 to 5. The deck lies on the run itself, not on
    // the cells that the pieces cover beside it.
    for (int along = near_length - 1; along < length - far_length; ++along) {
        const int32_t x = along_x ? x0 + along : x0;
        const int32_t y = along_x ? y0 : y0 + along;
        // Both arrays are indexed y * OVERLAY_PACK_SIDE + x and must be written at the same
        // position, since the data belongs to the overlay stored there.
        overlays[size_t(y) * OVERLAY_PACK_SIDE + size_t(x)] = deck;
        data[size_t(y) * OVERLAY_PACK_SIDE + size_t(x)] = along_x ? 0 : 9;
    }
}

// An overlay bridge from picture cell (c, r): the two span heads, which the
// overlay placement joins with sections (the low end's first).
void Lay_Low_Bridge(const Grid& grid, const WorldGeometry& geometry, int c, int r, int length, bool along_x,
                    std::vector<uint8_t>& overlays)
{
    const bool wood = grid.Symbol(c, r) == '-';
    // The two kinds use separate runs of four head numbers, with the same order inside each.
    const int first = wood ? 0x7A : 0xE9;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    geometry.Picture_To_Cell(c, r, x0, y0);
    geometry.Picture_To_Cell(along_x ? c + length - 1 : c, along_x ? r : r + length - 1, x1, y1);
    // Heads by the way each continues: toward +X, -X, +Y, -Y.
    overlays[size_t(y0) * OVERLAY_PACK_SIDE + size_t(x0)] = uint8_t(first + (along_x ? 1 : 2));
    overlays[size_t(y1) * OVERLAY_PACK_SIDE + size_t(x1)] = uint8_t(first + (along_x ? 0 : 3));
}

// The overlays of the picture's '$' and '#' cells and of the crate lines,
// by map position. The first resource type is drawn from overlay XEL01;
// the reader settles each field's stage.
void Put_Picture_Overlays(const World& world, const Grid& grid, const WorldGeometry& geometry,
                          std::vector<uint8_t>& overlays, std::vector<uint8_t>& data)
{
    const auto slot = [&geometry](int c, int r) {
        int32_t x = 0, y = 0;
        geometry.Picture_To_Cell(c, r, x, y);
        return size_t(y) * OVERLAY_PACK_SIDE + size_t(x);
    };
    // Tests the bounds itself, since Symbol would repeat the border cell and a wall on the border
    // would then join to a neighbour that does not exist.
    const auto wall_at = [&grid](int c, int r) {
        return c >= 0 && r >= 0 && c < grid.Columns && r < grid.Rows &&
               Legend_Row(grid.Symbol(c, r))->Kind == LegendKind::Wall;
    };
    for (int r = 0; r < grid.Rows; ++r) {
        for (int c = 0; c < grid.Columns; ++c) {
            const LegendKind kind = Legend_Row(grid.Symbol(c, r))->Kind;
            if (kind == LegendKind::Resource) overlays[slot(c, r)] = Overlay_Number("XEL01");
            if (kind == LegendKind::Veinhole) overlays[slot(c, r)] = Overlay_Number("VEINHOLE");
            if (kind == LegendKind::Vein) {
                overlays[slot(c, r)] = Overlay_Number("VEINS");
                data[slot(c, r)] = 48;
            }
            if (kind == LegendKind::Wall) {
                // The joins a placed wall stores: bit k for its neighbour in
                // direction 2k (north, east, south, west).
                overlays[slot(c, r)] = Overlay_Number("CYCL");
                // A wall with walls to its north and east stores 1 + 2 = 3; one standing alone
                // stores 0.
                data[slot(c, r)] = uint8_t((wall_at(c, r - 1) ? 1 : 0) | (wall_at(c + 1, r) ? 2 : 0) |
                                           (wall_at(c, r + 1) ? 4 : 0) | (wall_at(c - 1, r) ? 8 : 0));
            }
        }
    }
    // Crates come after the picture's own overlays, and the bridges were laid before this function
    // runs, so the test for an occupied slot sees all of them, as well as earlier crates.
    for (const CrateLine& crate : world.Crates) {
        if (crate.Col < 0 || crate.Row < 0 || crate.Col >= grid.Columns || crate.Row >= grid.Rows) {
            Fail_At(crate.Line, "crate at " + Cell_Text(crate.Col, crate.Row) + " lies outside the picture");
        }
        const size_t at = slot(crate.Col, crate.Row);
        if (overlays[at] != OVERLAY_PACK_NONE) {
            Fail_At(crate.Line, "crate at " + Cell_Text(crate.Col, crate.Row) + " on a cell that holds an overlay");
        }
        // Compares the text, not the pointers. The cells of '-' and '%' count as water too,
        // because their legend rows name the same set.
        const bool water = Legend_Row(grid.Symbol(crate.Col, crate.Row))->SetKey == std::string("WaterSet");
        overlays[at] = Overlay_Number(water ? "WWCRATE" : "WCRATE");
        data[at] = uint8_t(crate.Content);
    }
}

// [Smudge]: one entry per smudge line, in their order.
void Put_Smudges(const World& world, const Grid& grid, const WorldGeometry& geometry, INIClass& ini)
{
    int32_t number = 0;
    for (const SmudgeLine& smudge : world.Smudges) {
        if (smudge.Col < 0 || smudge.Row < 0 || smudge.Col >= grid.Columns || smudge.Row >= grid.Rows) {
            Fail_At(smudge.Line, "smudge at " + Cell_Text(smudge.Col, smudge.Row) + " lies outside the picture");
        }
        int32_t x = 0, y = 0;
        geometry.Picture_To_Cell(smudge.Col, smudge.Row, x, y);
        // The number rises with each entry, so the section's keys follow the source order without
        // gaps.
        if (!SmudgeClass::Put_Entry(ini, number++, smudge.Id.c_str(), Cell(x, y))) {
            throw Failure{"the smudge of line " + std::to_string(smudge.Line) + " could not be written"};
        }
    }
}

// An objects line's house must be one of the world's.
void Check_Object_House(const World& world, const UnitLine& unit)
{
    // A world without houses has no match, so every object it lists fails.
    const bool house = std::any_of(world.Houses.begin(), world.Houses.end(),
                                   [&unit](const HouseLine& h) { return h.Name == unit.House; });
    if (!house) Fail_At(unit.Line, "object of '" + unit.House + "': no house of the world");
}

// An objects line's cell must lie in the picture.
void Check_Object_Cell(const Grid& grid, const UnitLine& unit)
{
    if (unit.Col < 0 || unit.Row < 0 || unit.Col >= grid.Columns || unit.Row >= grid.Rows) {
        Fail_At(unit.Line, "object at " + Cell_Text(unit.Col, unit.Row) + " lies outside the picture");
    }
}

// [Units]: one entry per objects line of a vehicle, in their order, in the split-cell
// form with a new vehicle's trailing values; the house is one of the
// world's and the type a vehicle of its rules.
bool Put_Units(const World& world, const Grid& grid, const WorldGeometry& geometry, INIClass& ini)
{
    const std::vector<std::string>& vehicles = Rules_Of(world.Rules).Vehicles;
    const std::vector<std::string>& buildings = Rules_Of(world.Rules).Buildings;
    // Counts written vehicles, not objects lines, so the keys have no gaps where buildings or
    // infantry were skipped.
    int32_t number = 0;
    const std::vector<std::string>& infantry = Rules_Of(world.Rules).Infantry;
    for (const UnitLine& unit : world.Units) {
        // Building lines go to [Structures], infantry lines to [Infantry].
        if (std::find(buildings.begin(), buildings.end(), unit.Type) != buildings.end()) continue;
        if (std::find(infantry.begin(), infantry.end(), unit.Type) != infantry.end()) continue;
        Check_Object_House(world, unit);
        // Put_Structures and Put_Infantry pass over types they do not know, so this is the place
        // where a type found in none of the three lists is reported.
        if (std::find(vehicles.begin(), vehicles.end(), unit.Type) == vehicles.end()) {
            Fail_At(unit.Line, "object type '" + unit.Type + "' is no vehicle of the rules '" + world.Rules + "'");
        }
        Check_Object_Cell(grid, unit);
        int32_t x = 0, y = 0;
        geometry.Picture_To_Cell(unit.Col, unit.Row, x, y);
        char text[160];
        std::snprintf(text, sizeof(text), "%s,%s,%d,%d,%d,%d,%s,%s,0,-1,0,-1,1,1", unit.House.c_str(),
                      unit.Type.c_str(), int(unit.Strength), int(x), int(y), int(unit.Facing), unit.Mission.c_str(),
                      unit.Tag.c_str());
        ini.Put_String("Units", std::to_string(number++).c_str(), text);
    }
    // Tells Build_Scenario whether the section has entries, which decides whether the scenario
    // format must be written.
    return number > 0;
}

// The scenario format a world's ini lines give, 4 (split cells) without one.
int32_t World_Format(const World& world)
{
    int32_t format = 4;
    for (const IniLine& line : world.Inis) {
        // The last matching line counts, and a value that is no number leaves the format as it
        // was. Section and key must match in case.
        if (line.Section == "Basic" && line.Key == "NewINIFormat") Parse_Int(line.Value, format);
    }
    return format;
}

// [Infantry]: one entry per objects line of an infantry type, in their
// order: the line's strength, cell, spot, mission, facing and tag, no
// veterancy, no group, off bridges and both scenario flags set. The cell is
// two fields from format 4, before that one number X + 128 Y (the world's
// "ini Basic NewINIFormat=N" line gives the format).
bool Put_Infantry(const World& world, const Grid& grid, const WorldGeometry& geometry, INIClass& ini)
{
    const std::vector<std::string>& infantry = Rules_Of(world.Rules).Infantry;
    const bool split = World_Format(world) >= 4;
    int32_t number = 0;
    for (const UnitLine& unit : world.Units) {
        if (std::find(infantry.begin(), infantry.end(), unit.Type) == infantry.end()) continue;
        Check_Object_House(world, unit);
        Check_Object_Cell(grid, unit);
        int32_t x = 0, y = 0;
        geometry.Picture_To_Cell(unit.Col, unit.Row, x, y);
        // In the one-number form, X 5 and Y 3 give 5 + 384 = 389. An X of 128 would give the same
        // number as X 0 of the next row, hence the limit of 127.
        if (!split && x >= 128) Fail_At(unit.Line, "the one-number cell holds X up to 127");
        const std::string cell = split ? std::to_string(x) + "," + std::to_string(y) : std::to_string(x + 128 * y);
        char text[160];
        std::snprintf(text, sizeof(text), "%s,%s,%d,%s,%d,%s,%d,%s,0,-1,0,1,1", unit.House.c_str(),
                      unit.Type.c_str(), int(unit.Strength), cell.c_str(), int(unit.Spot), unit.Mission.c_str(),
                      int(unit.Facing), unit.Tag.c_str());
        ini.Put_String("Infantry", std::to_string(number++).c_str(), text);
    }
    return number > 0;
}

// [Structures]: one entry per objects line of a building type, in their
// order, with the line's top-left cell, facing, strength and tag, powered
// and no upgrades; the mission of such a line means nothing.
bool Put_Structures(const World& world, const Grid& grid, const WorldGeometry& geometry, INIClass& ini)
{
    const std::vector<std::string>& buildings = Rules_Of(world.Rules).Buildings;
    // Each object section numbers its entries from 0 on its own.
    int32_t number = 0;
    for (const UnitLine& unit : world.Units) {
        if (std::find(buildings.begin(), buildings.end(), unit.Type) == buildings.end()) continue;
        Check_Object_House(world, unit);
        Check_Object_Cell(grid, unit);
        int32_t x = 0, y = 0;
        geometry.Picture_To_Cell(unit.Col, unit.Row, x, y);
        char text[160];
        std::snprintf(text, sizeof(text), "%s,%s,%d,%d,%d,%d,%s,0,0,1,0,1,None,None,None,0,0", unit.House.c_str(),
                      unit.Type.c_str(), int(unit.Strength), int(x), int(y), int(unit.Facing), unit.Tag.c_str());
        ini.Put_String("Structures", std::to_string(number++).c_str(), text);
    }
    return number > 0;
}

// [Terrain]: a tree on each 'T' cell, keyed X + 1000 Y.
bool Put_Trees(const Grid& grid, const WorldGeometry& geometry, INIClass& ini)
{
    bool any = false;
    for (int r = 0; r < grid.Rows; ++r) {
        for (int c = 0; c < grid.Columns; ++c) {
            if (Legend_Row(grid.Symbol(c, r))->Kind != LegendKind::Tree) continue;
            int32_t x = 0, y = 0;
            geometry.Picture_To_Cell(c, r, x, y);
            // Example: X 45, Y 30 gives the key 30045. Cell tags and waypoints combine their
            // coordinates by the same formula.
            ini.Put_String("Terrain", std::to_string(x + 1000 * y).c_str(), "TREE01");
            any = true;
        }
    }
    return any;
}

// The tile of each tunnel entrance in its set, by picture cell: the one
// facing its tubes line's face, else tile 0 (east). Each line's entrance
// is a tunnel cell with no other line, its steps stay in the picture, and
// its face is one a tile has.
std::vector<int32_t> Tunnel_Tiles(const World& world, const Grid& grid)
{
    // Tile 0 for every picture cell to begin with. The value is read for tunnel cells only, so an
    // entrance without a tubes line gets the east tile.
    std::vector<int32_t> tiles(grid.Symbols.size(), 0);
    // Holds the line of the tube already seen at a cell, 0 for none, so that a duplicate can name
    // the first one.
    std::vector<int> lines(grid.Symbols.size(), 0);
    const auto inside = [&grid](int32_t c, int32_t r) { return c >= 0 && r >= 0 && c < grid.Columns && r < grid.Rows; };
    for (const TubeLine& tube : world.Tubes) {
        const std::string at = Cell_Text(tube.Col, tube.Row);
        if (!inside(tube.Col, tube.Row) || Legend_Row(grid.Symbol(tube.Col, tube.Row))->Kind != LegendKind::Tunnel) {
            Fail_At(tube.Line, "tube at " + at + ": no tunnel entrance there");
        }
        const size_t i = size_t(tube.Row * grid.Columns + tube.Col);
        if (lines[i] != 0) Fail_At(tube.Line, "a second tube at " + at + " (the first on line " + std::to_string(lines[i]) + ")");
        lines[i] = tube.Line;
        // Tiles 0..3 of the set face east, south, west, north.
        if (tube.Face % 2 != 0) Fail_At(tube.Line, "tube at " + at + ": no tunnel tile faces direction " + std::to_string(tube.Face));
        // Turns a face into the tile order of the set: 2 (east) gives (1 + 3) % 4 = 0, 4 gives 1,
        // 6 gives 2 and 0 (north) gives 3. Odd faces were refused above, so the division loses
        // nothing.
        tiles[i] = (tube.Face / 2 + 3) % 4;
        int32_t c = tube.Col, r = tube.Row;
        for (const int32_t step : tube.Steps) {
            // Map offsets can be applied to picture columns and rows directly, because the picture
            // maps to cells by a shift alone.
            c += AdjacentCellOffsets[step].X;
            r += AdjacentCellOffsets[step].Y;
            // Each step is checked, not just the last, so a tube may not leave the picture and
            // come back.
            if (!inside(c, r)) Fail_At(tube.Line, "tube at " + at + " leaves the picture at " + Cell_Text(c, r));
        }
    }
    return tiles;
}

// [Tubes]: one entry per tubes line, in their order.
void Put_Tubes(const World& world, const WorldGeometry& geometry, INIClass& ini)
{
    int32_t number = 0;
    for (const TubeLine& tube : world.Tubes) {
        int32_t x = 0, y = 0;
        geometry.Picture_To_Cell(tube.Col, tube.Row, x, y);
        const Cell entrance(x, y);
        Cell exit = entrance;
        // Follows the steps from the entrance to find the exit. Tunnel_Tiles has already checked
        // that each of these cells stays in the picture, so it has to run first.
        for (const int32_t step : tube.Steps) exit += AdjacentCellOffsets[step];
        if (!TubeClass::Put_Entry(ini, number++, entrance, tube.Face, exit, tube.Steps)) {
            throw Failure{"the tube of line " + std::to_string(tube.Line) + " could not be written"};
        }
    }
}

// The level of picture cell (c, r): its levels digit, one more when raised.
int32_t Picture_Level(const World& world, int c, int r)
{
    // The digit's value, or 0 without a levels block: '^' on a cell with the digit 2 stands on
    // level 3.
    const int32_t level = world.LevelsLine != 0 ? world.Levels[size_t(r)][size_t(c)] - '0' : 0;
    return world.Picture[size_t(r)][size_t(c)] == '^' ? level + 1 : level;
}

// Turns the parsed world into the scenario's bytes. The order matters: the highest level decides
// the geometry, the geometry must pass the size limit before anything walks the map, the cell
// checks must pass before bridges are laid, and the bridges must exist before the tiles and the
// crates are placed. The output is assigned only at the end, after every check has passed.
void Build_Scenario(const World& world, GeneratedFile& out)
{
    Grid grid;
    grid.Rows = int32_t(world.Picture.size());
    grid.Columns = int32_t(world.Picture[0].size());
    int32_t highest = 0;
    for (int r = 0; r < grid.Rows; ++r) {
        for (int c = 0; c < grid.Columns; ++c) {
            const bool ramp = world.Picture[size_t(r)][size_t(c)] == '/';
            // A ramp counts one level higher than its own, as it rises to the next one.
            highest = std::max(highest, Picture_Level(world, c, r) + (ramp ? 1 : 0));
        }
    }
    const WorldGeometry geometry = World_Geometry(grid.Columns, grid.Rows, highest, world.SizeW, world.SizeH);
    const int32_t W = geometry.Width;
    const int32_t H = geometry.Height;
    // Refused before the diamond walk below, which visits (W + H + 1)^2 positions.
    if (!Map_Size_Fits(W, H)) {
        Fail_At(world.PictureLine, "a picture of " + std::to_string(grid.Columns) + "x" + std::to_string(grid.Rows) +
                                       " cells makes a map of size " + std::to_string(W) + "," + std::to_string(H) +
                                       ", and W + H must be below 511");
    }
    for (int r = 0; r < grid.Rows; ++r) {
        for (int c = 0; c < grid.Columns; ++c) {
            grid.Symbols.push_back(world.Picture[size_t(r)][size_t(c)]);
            grid.Levels.push_back(Picture_Level(world, c, r));
        }
    }
    // The playable part in Map terms: two cells in from the left, right and top, and six up from
    // the bottom.
    const int32_t LX = 2, LY = 2, LW = W - 4, LH = H - 8;

    // Each picture cell must lie in the local area with its height.
    std::vector<uint32_t> corners(grid.Symbols.size(), 0);
    const std::vector<int32_t> tunnels = Tunnel_Tiles(world, grid);
    int waypoint_cells[10];
    std::fill(std::begin(waypoint_cells), std::end(waypoint_cells), -1);
    for (int r = 0; r < grid.Rows; ++r) {
        for (int c = 0; c < grid.Columns; ++c) {
            const size_t i = size_t(r * grid.Columns + c);
            const char ch = grid.Symbols[i];
            const int line = world.PictureLine + 1 + r;
            int32_t x = 0, y = 0;
            geometry.Picture_To_Cell(c, r, x, y);
            // A raised cell is drawn higher up, so the top and bottom limits move by one for each
            // level.
            int32_t adjust = grid.Levels[i];
            // A ramp close to the top limit is judged as one level higher.
            if (ch == '/' && x + y < W + 2 * LY + 4 + adjust) ++adjust;
            // The sum x + y runs down the map and the difference x - y across it. With W 24 and LY
            // 2, a level 0 cell needs a sum above 28. Both differences must stay below W - 4, here
            // 20, which a derived width of the longest side plus 4 just allows.
            const bool local = x + y > W + 2 * LY + adjust && x + y <= W + 2 * (LY + LH) + 2 + adjust &&
                               x - y < 2 * (LX + LW) - W && y - x < W - 2 * LX;
            // When the source gives a size, that line is named, since the size decides the limits;
            // otherwise the cell's own row is.
            if (!local) Fail_At(world.SizeLine != 0 ? world.SizeLine : line, "picture cell " + Cell_Text(c, r) + " lies outside the local area");
            const uint32_t raised = Raised_Corners(grid, c, r);
            // Kept for the map walk below, where the mask selects the cliff piece or the slope.
            corners[i] = raised;
            // Masks 0, 5, 10 and 15 have no slope: no higher neighbour, two opposite corners, or
            // all four.
            if (ch == '/' && Ramp_Of_Corners(raised) == 0) {
                Fail_At(line, "ramp at " + Cell_Text(c, r) + " has no slope for its higher neighbours");
            }
            const LegendKind kind = Legend_Row(ch)->Kind;
            if (kind == LegendKind::Bridge || kind == LegendKind::LowBridge) Check_Bridge_Cell(grid, c, r, line);
            if (ch >= '0' && ch <= '9') {
                // Unused waypoints hold -1, because 0 is the index of the picture's first cell.
                if (waypoint_cells[ch - '0'] >= 0) {
                    const int first = waypoint_cells[ch - '0'];
                    Fail_At(line, std::string("waypoint ") + ch + " at " + Cell_Text(c, r) + " and at " +
                                      Cell_Text(first % grid.Columns, first / grid.Columns));
                }
                waypoint_cells[ch - '0'] = int(i);
            }
        }
    }

    // Each position's overlay number and data; the packs are written only
    // for a map that holds an overlay.
    std::vector<uint8_t> overlays(OVERLAY_PACK_SIZE, OVERLAY_PACK_NONE);
    std::vector<uint8_t> overlay_data(OVERLAY_PACK_SIZE, 0);
    BridgeLayout bridges;
    for (int r = 0; r < grid.Rows; ++r) {
        for (int c = 0; c < grid.Columns; ++c) {
            const LegendKind kind = Legend_Row(grid.Symbol(c, r))->Kind;
            if (kind != LegendKind::Bridge && kind != LegendKind::LowBridge) continue;
            const int line = world.PictureLine + 1 + r;
            bool along_x = false;
            const int length = Bridge_Run(grid, c, r, along_x);
            // Zero marks a cell inside a run. Single cells cannot reach this point, as
            // Check_Bridge_Cell refused them above.
            if (length == 0) continue;
            if (kind == LegendKind::Bridge) {
                Lay_High_Bridge(grid, geometry, c, r, length, along_x, line, bridges, overlays, overlay_data);
            } else {
                Lay_Low_Bridge(grid, geometry, c, r, length, along_x, overlays);
            }
        }
    }

    // Every cell of the diamond takes its nearest picture cell.
    std::vector<IsoMapPackRecord> records;
    for (int32_t y = 0; y <= W + H; ++y) {
        for (int32_t x = 0; x <= W + H; ++x) {
            const int32_t row = x + y - W;
            // Keeps the positions of the diamond: 2 * H rows of x + y beginning just above W, and
            // less than W to either side of the middle. Inside it x and y stay below W + H, so the
            // loop bounds cut nothing off.
            if (row < 1 || row > 2 * H || std::abs(x - y) >= W || (x == 0 && y == 0)) continue;
            int32_t pc = 0, pr = 0;
            geometry.Cell_To_Picture(x, y, pc, pr);
            const bool inside = pc >= 0 && pc < grid.Columns && pr >= 0 && pr < grid.Rows;
            // Cells beyond the picture repeat its border, so water or rough ground at the edge
            // runs on to the end of the map.
            const int c = grid.Clamp_C(pc), r = grid.Clamp_R(pr);
            const size_t i = size_t(r * grid.Columns + c);
            const char ch = grid.Symbols[i];
            const LegendRow& legend = *Legend_Row(ch);
            IsoMapPackRecord record;
            record.Position = Cell(x, y);
            record.Level = int8_t(grid.Levels[i]);
            record.Tile = Theater_Set_Start(legend.SetKey);
            if (legend.Kind == LegendKind::Cliff) {
                // The corner mask is itself the offset into the set, so the cliff set must keep
                // its tiles in mask order: corners 2 + 4 take the tile at offset 6.
                record.Tile += int32_t(corners[i]);
            } else if (legend.Kind == LegendKind::Ramp || legend.Kind == LegendKind::Bridge ||
                       legend.Kind == LegendKind::Tunnel) {
                // Around the picture a slope, a bridge or a tunnel does not go on.
                if (!inside) {
                    record.Tile = Theater_Set_Start("ClearTile");
                } else if (legend.Kind == LegendKind::Ramp) {
                    // Slopes count from 1 and the set's first tile is slope 1, hence the minus
                    // one.
                    record.Tile += Ramp_Of_Corners(corners[i]) - 1;
                } else if (legend.Kind == LegendKind::Tunnel) {
                    record.Tile += tunnels[i];
                } else {
                    record.Tile = Theater_Set_Start("ClearTile");
                }
            }
            // A bridge's pieces cover the cells across it too.
            const auto stamp = bridges.Tiles.find({x, y});
            if (stamp != bridges.Tiles.end()) {
                record.Tile = stamp->second.Tile;
                record.SubTile = stamp->second.SubTile;
            }
            // Clear ground on level 0 is left out, so the pack lists only the cells that differ
            // from it. The test comes after the stamp, so that bridge cells are judged by their
            // final tile.
            if (record.Tile == Theater_Set_Start("ClearTile") && record.Level <= 0) continue;
            records.push_back(record);
        }
    }

    // Needs the bridges' overlays in the array already, so that a crate on a deck is refused.
    Put_Picture_Overlays(world, grid, geometry, overlays, overlay_data);

    GameINIClass ini;
    const std::string name = Upper(world.Name);
    ini.Put_String("Basic", "Name", world.Name.c_str());
    if (!world.Player.empty() || !world.Houses.empty()) {
        // Without a player line the first house plays. The outer test ensures that one of the two
        // is there.
        const std::string player = world.Player.empty() ? world.Houses[0].Name : world.Player;
        bool known = false;
        for (const auto& h : world.Houses) known = known || h.Name == player;
        // A player named in a world without house lines is accepted as given, since there is no
        // list to check it against.
        if (!world.Houses.empty() && !known) Fail_At(1, "player '" + player + "' is no house of the world");
        ini.Put_String("Basic", "Player", player.c_str());
    }
    char text[64];
    std::snprintf(text, sizeof(text), "0,0,%d,%d", int(W), int(H));
    ini.Put_String("Map", "Size", text);
    std::snprintf(text, sizeof(text), "%d,%d,%d,%d", int(LX), int(LY), int(LW), int(LH));
    ini.Put_String("Map", "LocalSize", text);
    ini.Put_String("Map", "Theater", "TEMPERATE");
    if (!Store_IsoMapPack5(ini, records.data(), int32_t(records.size()))) throw Failure{"the map pack could not be encoded"};
    // The data pack is written only together with the overlay pack, as its bytes mean something
    // only beside an overlay number.
    if (std::any_of(overlays.begin(), overlays.end(), [](uint8_t n) { return n != OVERLAY_PACK_NONE; }) &&
        !(Store_Overlay_Pack(ini, OVERLAY_PACK, overlays.data()) &&
          Store_Overlay_Pack(ini, OVERLAY_DATA_PACK, overlay_data.data()))) {
        throw Failure{"the overlay packs could not be encoded"};
    }
    // The overlay reader reads the packs of the later scenario formats only;
    // the trees' keys are of those formats too.
    const bool trees = Put_Trees(grid, geometry, ini);
    const bool units = Put_Units(world, grid, geometry, ini);
    const bool structures = Put_Structures(world, grid, geometry, ini);
    const bool infantry = Put_Infantry(world, grid, geometry, ini);
    for (const CellTagLine& tag : world.CellTags) {
        if (tag.Col < 0 || tag.Row < 0 || tag.Col >= grid.Columns || tag.Row >= grid.Rows) {
            Fail_At(tag.Line, "cell tag at " + Cell_Text(tag.Col, tag.Row) + " lies outside the picture");
        }
        int32_t x = 0, y = 0;
        geometry.Picture_To_Cell(tag.Col, tag.Row, x, y);
        ini.Put_String("CellTags", std::to_string(y * 1000 + x).c_str(), tag.Tag.c_str());
    }
    // The cell tags' numbers are of the later formats.
    if (!world.CellTags.empty() || trees || units || structures || infantry || std::any_of(overlays.begin(), overlays.end(), [](uint8_t n) { return n != OVERLAY_PACK_NONE; })) {
        ini.Put_Int("Basic", "NewINIFormat", 4);
    }
    Put_Smudges(world, grid, geometry, ini);
    Put_Tubes(world, geometry, ini);
    for (int w = 0; w < 10; ++w) {
        if (waypoint_cells[w] < 0) continue;
        int32_t x = 0, y = 0;
        // Undoes r * Columns + c: with 20 columns, index 45 is column 5 of row 2.
        geometry.Picture_To_Cell(waypoint_cells[w] % grid.Columns, waypoint_cells[w] / grid.Columns, x, y);
        ini.Put_Int("Waypoints", std::to_string(w).c_str(), y * 1000 + x);
    }
    for (size_t h = 0; h < world.Houses.size(); ++h) {
        ini.Put_String("Houses", std::to_string(h).c_str(), world.Houses[h].Name.c_str());
        for (const auto& [key, value] : world.Houses[h].Keys) {
            // The house's keys go into a section titled with its name, while [Houses] lists the
            // names by number.
            ini.Put_String(world.Houses[h].Name.c_str(), key.c_str(), value.c_str());
        }
    }
    // Comes after the generated keys, in source order. World_Format takes the format from these
    // same lines in preference to the 4 put above, so moving this loop would separate the two.
    for (const IniLine& line : world.Inis) ini.Put_String(line.Section.c_str(), line.Key.c_str(), line.Value.c_str());
    out.Name = name + ".MAP";
    out.Bytes = INI_Bytes(ini);
}

}  // namespace

// Splits the text into lines and tells the visitor which block each belongs to. The same WorldLine
// is reused for every call, so a visitor must copy what it wants to keep. It judges no content:
// unknown words are passed on for the visitor to refuse, and an exception from the visitor ends
// the walk.
void Walk_World_Lines(const std::string& text, const std::function<void(const WorldLine&)>& visit)
{
    WorldLine line;
    WorldBlock block = WorldBlock::NONE;
    size_t start = 0;
    // The <= also visits the piece after a final newline: "a\n" gives the lines "a" and "". Empty
    // text gives one empty line. The loop ends because start then becomes size + 1.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        start = end + 1;
        ++line.Number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        line.Words = Words(Strip_Comment(raw));
        const Keyword* keyword = line.Words.empty() ? nullptr : Find_Keyword(line.Words[0]);
        line.Keyword = keyword != nullptr;
        // The block lasts until the next keyword line. A one-line keyword sets it to NONE, so it
        // also closes an open block.
        if (keyword != nullptr) block = keyword->Block;
        line.Block = block;
        line.Row.clear();
        if (keyword == nullptr && (block == WorldBlock::PICTURE || block == WorldBlock::LEVELS)) {
            // Rows hold no spaces or comments: the blanks around one are no cells.
            size_t first = 0, last = raw.size();
            while (first < last && std::isspace(static_cast<unsigned char>(raw[first]))) ++first;
            while (last > first && std::isspace(static_cast<unsigned char>(raw[last - 1]))) --last;
            // Cut from the raw line, not from the stripped one: two ramps side by side read "//"
            // and would otherwise be dropped as a comment.
            line.Row = raw.substr(first, last - first);
        }
        visit(line);
    }
}

std::span<const LegendRow> World_Legend()
{
    return Legend;
}

// Null for a symbol outside the alphabet. The pointer refers to the constant table and stays
// valid.
const LegendRow* Legend_Row(char symbol)
{
    for (const LegendRow& row : Legend) {
        if (row.Symbol == symbol) return &row;
    }
    return nullptr;
}

// The slope of a corner mask, counted from 1, with 0 for a mask that has none: mask 6 gives slope
// 1. Corners_Of_Ramp is its inverse.
int32_t Ramp_Of_Corners(uint32_t corners)
{
    for (int32_t i = 0; i < 12; ++i) {
        if (RampCorners[i] == corners) return i + 1;
    }
    return 0;
}

uint32_t Corners_Of_Ramp(int32_t ramp)
{
    // Numbers outside 1 to 12 give 0, which is also the mask of flat ground.
    return ramp >= 1 && ramp <= 12 ? RampCorners[ramp - 1] : 0;
}

WorldGeometry World_Geometry(int32_t columns, int32_t rows, int32_t highest, int32_t size_w, int32_t size_h)
{
    WorldGeometry g;
    g.Columns = columns;
    g.Rows = rows;
    // Half the highest level, rounded up: levels 1 and 2 give 1, level 3 gives 2. Moving the
    // picture by Lift on both axes adds 2 * Lift to x + y, which makes up for the height
    // adjustment in the local area check.
    g.Lift = (std::max(highest, 0) + 1) / 2;
    const int32_t n = std::max(columns, rows);
    g.Width = size_w > 0 ? size_w : n + 4;
    // The margins fit Build_Scenario's limits exactly. A flat 20 by 20 picture gives W 24 and H
    // 27, so its last cell is (34,34) with a sum of 68, and the bottom limit is 24 + 2 * (2 + 19)
    // + 2 = 68.
    g.Height = size_h > 0 ? size_h : n + 7 + g.Lift;
    return g;
}

void WorldGeometry::Picture_To_Cell(int32_t col, int32_t row, int32_t& x, int32_t& y) const
{
    // Example: with Width 24 and Lift 1 the base is 12 + 3 + 1 = 16, so picture cell (0,0) becomes
    // map cell (16,16). Cell_To_Picture must use the same base.
    const int32_t base = Width / 2 + 3 + Lift;
    x = base + col;
    y = base + row;
}

void WorldGeometry::Cell_To_Picture(int32_t x, int32_t y, int32_t& col, int32_t& row) const
{
    const int32_t base = Width / 2 + 3 + Lift;
    // The result may lie outside the picture, even below zero; the caller tests or clamps it.
    col = x - base;
    row = y - base;
}

// Parses, then builds, and reports a Failure from either as false with a message. Other
// exceptions, such as running out of memory, pass through to the caller.
bool Generate_World(const std::string& text, GeneratedFile& out, std::string* error, const std::string& rules)
{
    try {
        World world = Parse_World(text);
        // A profile passed in replaces the one the text names. This has to happen before the
        // build, which takes its vehicle, infantry and building lists from it. The text's own
        // rules line is still checked during parsing.
        if (!rules.empty()) {
            if (!Known_Rules(rules)) throw Failure{"unknown rules profile '" + rules + "'"};
            world.Rules = rules;
        }
        Build_Scenario(world, out);
        return true;
    } catch (const Failure& failure) {
        if (error != nullptr) *error = failure.Message;
        // Clears whatever the caller's file held before, so a failed call leaves no old name or
        // bytes behind. The error pointer may be null.
        out = {};
        return false;
    }
}

}  // namespace content
