/*
 * Builds the text of a theater INI in memory, checking the values as it goes. The general keys
 * come first, then one numbered section per tile set, while the animation lines are collected on
 * the side and appended after the last set. Key names and formats come from the shared key tables
 * of the tile sets, so a key added there is written here too. Any failure empties the output, so a
 * caller never gets half a file.
 */
#include "map/theater/theater_ini_writer.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace {

void Line(std::string& out, const char* key, const std::string& value)
{
    out += key;
    out += '=';
    out += value;
    out += "\r\n";
}

void Header(std::string& out, const std::string& section)
{
    out += '[';
    out += section;
    out += "]\r\n";
}

// A value the INI reader gives back as written: one line, no comment, no
// bracket and no space at either end.
bool Plain_Text(const char* text)
{
    const size_t length = std::strlen(text);
    // The length test comes first because an empty text has no last character to look at; it
    // counts as plain.
    return std::strpbrk(text, ";\r\n[]") == nullptr && (length == 0 || (text[0] != ' ' && text[length - 1] != ' '));
}

bool Known_General_Key(const std::string& name)
{
    for (const auto keys : {Theater_Set_Keys(), Theater_Bridge_Keys()}) {
        for (const TheaterSetKey& key : keys) {
            if (name == key.Name) {
                return true;
            }
        }
    }
    return false;
}

bool Fail(std::string& out, std::string* error, const std::string& why)
{
    out.clear();
    if (error != nullptr) {
        *error = why;
    }
    return false;
}

}  // namespace

TheaterSetImage Theater_Set(const char* set_name, const char* file_name, int32_t tiles)
{
    TheaterSetImage set;
    // snprintf cuts a longer name to the field and still ends it with a null.
    std::snprintf(set.Section.SetName, sizeof(set.Section.SetName), "%s", set_name);
    std::snprintf(set.Section.FileName, sizeof(set.Section.FileName), "%s", file_name);
    set.Section.TilesInSet = tiles;
    return set;
}

bool Build_Theater_INI(const TheaterImage& theater, std::string& out, std::string* error)
{
    out.clear();
    if (theater.Sets.size() > size_t(MAX_TILE_SETS)) {
        return Fail(out, error, "more than " + std::to_string(MAX_TILE_SETS) + " tile sets");
    }
    Header(out, "General");
    for (const auto& [key, value] : theater.General) {
        if (!Known_General_Key(key)) {
            return Fail(out, error, "unknown [General] key " + key);
        }
        Line(out, key.c_str(), std::to_string(value));
    }
    out += "\r\n";

    // The animation lines of each SetName section, in set order.
    std::vector<std::string> anim_order;
    // The map gathers lines by section name but would list them alphabetically; anim_order keeps
    // the order in which sections first appear.
    std::map<std::string, std::string> anim_lines;
    for (size_t s = 0; s < theater.Sets.size(); ++s) {
        const TheaterSetImage& image = theater.Sets[s];
        const TileSetSection& set = image.Section;
        char name[32];
        // The number is the set's position in the list, starting at 0: the first set becomes
        // TileSet0000. Inserting a set renumbers those after it.
        std::snprintf(name, sizeof(name), "TileSet%04d", int(s));
        if (set.TilesInSet < 0) {
            return Fail(out, error, std::string(name) + " has a negative tile count");
        }
        // SetName may not be empty, since it also titles the animation section; an empty FileName
        // passes.
        if (!Plain_Text(set.SetName) || !Plain_Text(set.FileName) || set.SetName[0] == '\0') {
            return Fail(out, error, std::string(name) + " has a name the INI cannot hold");
        }
        Header(out, name);
        for (const TileSetSectionKey& key : Tile_Set_Section_Keys()) {
            if (key.Integer == &TileSetSection::ShadowTiles && !set.ShadowCaster) {
                continue;
            }
            // Each key points to one member of the set: an integer, a flag or, when both of those
            // are null, a text.
            if (key.Integer != nullptr) {
                Line(out, key.Name, std::to_string(set.*key.Integer));
            } else if (key.Flag != nullptr) {
                Line(out, key.Name, set.*key.Flag ? "yes" : "no");
            } else {
                Line(out, key.Name, set.*key.Text);
            }
        }
        out += "\r\n";
        for (const TheaterTileAnim& anim : image.Anims) {
            if (anim.Tile < 1 || anim.Tile > set.TilesInSet || anim.Keys.Anim[0] == '\0' ||
                !Plain_Text(anim.Keys.Anim)) {
                return Fail(out, error, std::string(name) + " has an animation of no tile of its own");
            }
            // Sets that share a SetName also share one animation section, listed once. The test
            // has to come before the [] below, which creates the entry.
            if (anim_lines.find(set.SetName) == anim_lines.end()) {
                anim_order.push_back(set.SetName);
            }
            std::string& lines = anim_lines[set.SetName];
            for (const TileAnimKey& key : Tile_Anim_Keys()) {
                char entry[32];
                // The key's format takes the 1-based tile number, so each tile's lines have their
                // own entry names.
                std::snprintf(entry, sizeof(entry), key.Format, int(anim.Tile));
                Line(lines, entry, key.Integer != nullptr ? std::to_string(anim.Keys.*key.Integer) : anim.Keys.Anim);
            }
        }
    }
    for (const std::string& section : anim_order) {
        Header(out, section);
        out += anim_lines[section];
        out += "\r\n";
    }
    return true;
}
