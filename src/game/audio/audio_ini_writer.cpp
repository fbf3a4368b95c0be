/*
 * Turns lists of sounds, announcer lines and themes into INI sections. Each writer works in two
 * passes: it checks the entire input first and only then puts anything, so a refused image leaves
 * the INI object unchanged. The shared helpers test names and rows, fill the error text and write
 * the numbered list whose values name the sections that follow.
 */
#include "game/audio/audio_ini_writer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "io/file/bare_name.h"
#include "io/text/game_ini.h"

namespace {

// Indexed by VazLine::Type, and the next table by Priority, so the order of the words is part of
// the format and both need an entry for each value 0 to 3.
constexpr const char* SpeechTypes[] = {"STANDARD", "QUEUE", "INTERRUPT", "QUEUED_INTERRUPT"};
constexpr const char* SpeechPriorities[] = {"LOW", "NORMAL", "IMPORTANT", "CRITICAL"};

// Returns false so that a check can report and leave in one statement; a null error just drops the
// message.
bool Fail(std::string* error, const std::string& why)
{
    if (error != nullptr) *error = why;
    return false;
}

// Text the INI reader gives back as written: one line, no comment, no
// bracket and no space at either end.
bool Plain_Text(const std::string& text)
{
    return text.find_first_of(";\r\n[]") == std::string::npos &&
           (text.empty() || (text.front() != ' ' && text.back() != ' '));
}

// A name that may be a section and a key's value.
bool Plain_Name(const std::string& name)
{
    // Names also serve as keys, where an '=' would blur the split: key "a=b" with value "c" would
    // come out as a=b=c.
    return !name.empty() && Plain_Text(name) && name.find('=') == std::string::npos;
}

std::string Folded(const std::string& name)
{
    std::string folded = name;
    // The cast keeps bytes above 0x7F from reaching toupper as negative values, for which its
    // behavior is undefined.
    for (char& ch : folded) ch = char(std::toupper(uint8_t(ch)));
    return folded;
}

// The names of a list in order: plain, within `longest` characters and each
// once (letters folded).
template <typename Item>
bool Check_Names(const std::vector<Item>& items, size_t longest, const char* what, std::string* error)
{
    std::set<std::string> seen;
    for (const Item& item : items) {
        if (!Plain_Name(item.Name) || item.Name.size() > longest) {
            return Fail(error, std::string(what) + " name '" + item.Name + "' cannot be written");
        }
        // "Horn" and "HORN" both fold to "HORN", so the second insert fails and the name counts as
        // a duplicate.
        if (!seen.insert(Folded(item.Name)).second) {
            return Fail(error, std::string(what) + " '" + item.Name + "' is listed twice");
        }
    }
    return true;
}

bool Check_Rows(const AudioINIRows& rows, const std::string& section, std::string* error)
{
    for (const auto& [key, value] : rows) {
        // An empty value passes, an empty key does not.
        if (!Plain_Name(key) || !Plain_Text(value)) {
            return Fail(error, "[" + section + "] " + key + "=" + value + " cannot be written");
        }
    }
    return true;
}

template <typename Item>
void Put_List(GameINIClass& ini, const char* section, const std::vector<Item>& items)
{
    // Keys count from 1 in list order, so the first item is stored under "1".
    for (size_t i = 0; i < items.size(); ++i) {
        ini.Put_String(section, std::to_string(i + 1).c_str(), items[i].Name.c_str());
    }
}

}  // namespace

bool Write_Sound_INI(const SoundINIImage& image, GameINIClass& ini, std::string* error)
{
    if (!Check_Names(image.Sounds, 31, "sound", error) || !Check_Rows(image.Defaults, "Defaults", error)) {
        return false;
    }
    for (const SoundINISound& sound : image.Sounds) {
        if (!Check_Rows(sound.Keys, sound.Name, error)) return false;
        for (const auto& row : sound.Keys) {
            // The second pass writes this key itself from Samples, so a row of that name, in any
            // letter case, would compete with it.
            if (Folded(row.first) == "SOUNDS") return Fail(error, "[" + sound.Name + "] gives Sounds among its keys");
        }
        for (const std::string& sample : sound.Samples) {
            // Samples are joined with spaces into one value, so a space inside a name would split
            // it in two.
            if (sample.empty() || sample.size() > 15 || !Plain_Name(sample) || sample.find(' ') != std::string::npos) {
                return Fail(error, "[" + sound.Name + "] sample '" + sample + "' cannot be written");
            }
        }
    }
    // From here on nothing can return false; new checks belong above this line to keep a refused
    // INI untouched.
    for (const auto& [key, value] : image.Defaults) ini.Put_String("Defaults", key.c_str(), value.c_str());
    Put_List(ini, "SoundList", image.Sounds);
    for (const SoundINISound& sound : image.Sounds) {
        std::string samples;
        // The separator goes in front of all but the first name, so "a" and "b" give "a b"; no
        // samples give an empty value.
        for (const std::string& sample : sound.Samples) samples += (samples.empty() ? "" : " ") + sample;
        const char* section = sound.Name.c_str();
        ini.Put_String(section, "Sounds", samples.c_str());
        for (const auto& [key, value] : sound.Keys) ini.Put_String(section, key.c_str(), value.c_str());
    }
    return true;
}

bool Write_VAZ_INI(const std::vector<VazLine>& lines, GameINIClass& ini, std::string* error)
{
    // The limit is inclusive: 39 characters pass, 40 fail.
    if (!Check_Names(lines, 39, "announcer line", error)) return false;
    for (const VazLine& line : lines) {
        // Also guards the table lookups below, which index with Type and Priority unchecked.
        if (line.Type < 0 || line.Type > 3 || line.Priority < 0 || line.Priority > 3) {
            return Fail(error, "announcer line '" + line.Name + "' has no such type or priority");
        }
        for (const std::string* file : {&line.Allied, &line.Russian}) {
            // Both sides have to name a file; a line with a bad name on either side refuses the
            // whole list.
            if (!Is_Bare_File_Name(*file, 8)) {
                return Fail(error, "announcer line '" + line.Name + "': '" + *file + "' is no bare 8-character name");
            }
        }
    }
    Put_List(ini, "DialogList", lines);
    for (const VazLine& line : lines) {
        const char* section = line.Name.c_str();
        ini.Put_String(section, "Type", SpeechTypes[line.Type]);
        ini.Put_String(section, "Priority", SpeechPriorities[line.Priority]);
        ini.Put_String(section, "Allied", line.Allied.c_str());
        ini.Put_String(section, "Russian", line.Russian.c_str());
    }
    return true;
}

bool Write_Theme_INI(const std::vector<ThemeINITheme>& themes, GameINIClass& ini, std::string* error)
{
    if (!Check_Names(themes, 31, "theme", error)) return false;
    for (const ThemeINITheme& theme : themes) {
        // Leaves room for the extension: 255 - 4 allows 251 characters. The plain-text test is
        // added because the name is also written as an INI value.
        if (!Is_Bare_File_Name(theme.Sound, 255 - std::strlen(".WAV")) || !Plain_Text(theme.Sound)) {
            return Fail(error, "theme '" + theme.Name + "': sound '" + theme.Sound + "' is no bare name");
        }
        if (!Plain_Text(theme.Label) || !Plain_Text(theme.Side)) {
            return Fail(error, "theme '" + theme.Name + "': its label or side cannot be written");
        }
    }
    Put_List(ini, "Themes", themes);
    for (const ThemeINITheme& theme : themes) {
        const char* section = theme.Name.c_str();
        ini.Put_String(section, "Sound", theme.Sound.c_str());
        // A label on a theme that is not normal is checked above but dropped here without an
        // error.
        if (theme.Normal && !theme.Label.empty()) ini.Put_String(section, "Name", theme.Label.c_str());
        ini.Put_Int(section, "Scenario", theme.Scenario);
        ini.Put_Bool(section, "Normal", theme.Normal);
        ini.Put_Bool(section, "Repeat", theme.Repeat);
        if (!theme.Side.empty()) ini.Put_String(section, "Side", theme.Side.c_str());
    }
    return true;
}
