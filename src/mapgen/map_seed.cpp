/*
 * Keeps a random map's settings within bounds, moves them to and from a seed file, and turns them
 * into a short hex key. One table of keys, member pointers and limits drives loading, saving and
 * clamping alike, so the three cannot disagree about a setting. Loading reads the text first, then
 * overwrites the fields, then clamps them. The digest walks a second table with its own order, and
 * the hex key is taken from the global RMG_Settings rather than from an object passed in.
 */
#include "mapgen/map_seed.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/debug.h"
#include "game/game_crc.h"
#include "io/text/game_ini.h"
#include "io/text/string_table.h"
#include "mapgen/rmg_settings.h"
#include "scenario/scenario_file.h"

namespace {

constexpr const char* SECTION = "RandomMap";
constexpr const char* DEFAULT_DESCRIPTION = "TXT_RANDOM_MAP_DESCRIPTION";

// A new setting needs a row here to be loaded, saved and clamped, and an entry in FIELDS to count
// in the digest. Both arrays and the loop in Digest_Block are fixed at 16.
const SeedSettingRange RANGES[16] = {
    {"Width", &MapSeedClass::Width, 0, 3},
    {"Height", &MapSeedClass::Height, 0, 3},
    {"NumPlayers", &MapSeedClass::NumPlayers, 2, 8},
    {"Seed", &MapSeedClass::Seed, 0, 65535},
    {"MapType", &MapSeedClass::MapType, 0, 4},
    {"Theater", &MapSeedClass::Theater, 0, 2},
    {"Time", &MapSeedClass::Time, 0, 3},
    {"RegionSize", &MapSeedClass::RegionSize, 0, 100},
    {"Ruggedness", &MapSeedClass::Ruggedness, 0, 100},
    {"Accessibility", &MapSeedClass::Accessibility, 0, 100},
    {"WaterAmount", &MapSeedClass::WaterAmount, 0, 100},
    {"Xelorite", &MapSeedClass::Xelorite, 1, 100},
    {"XeloriteLayout", &MapSeedClass::XeloriteLayout, 0, 100},
    {"Vegetation", &MapSeedClass::Vegetation, 0, 100},
    {"UrbanPresence", &MapSeedClass::UrbanPresence, 0, 100},
    {"Resources", &MapSeedClass::Resources, 0, 3},
};

// The settings in field order, for the digest.
int32_t MapSeedClass::* const FIELDS[16] = {
    &MapSeedClass::Theater,     &MapSeedClass::MapType,        &MapSeedClass::Resources,
    &MapSeedClass::Ruggedness,  &MapSeedClass::Time,           &MapSeedClass::WaterAmount,
    &MapSeedClass::NumPlayers,  &MapSeedClass::Xelorite,       &MapSeedClass::XeloriteLayout,
    &MapSeedClass::Vegetation,  &MapSeedClass::UrbanPresence,  &MapSeedClass::Width,
    &MapSeedClass::Height,      &MapSeedClass::Accessibility,  &MapSeedClass::RegionSize,
    &MapSeedClass::Seed,
};

const WideChar* Default_Description()
{
    // Static, so the pointer handed back stays valid after the return.
    static const WideChar empty[1] = {0};
    return StringTable_Is_Loaded() ? StringTable_Fetch(DEFAULT_DESCRIPTION, __FILE__, __LINE__) : empty;
}

}  // namespace

// The upper limits in RANGES fit these label arrays: MapType stops at 4 for five labels, Theater
// at 2 for three. Change a limit and its array together, or a clamped value could index past the
// end.
const char* const MAP_TYPE_LABELS[5] = {"TXT_MAP_ARCHIPELAGO", "TXT_MAP_CONTINENT", "TXT_MAP_TEAM_CONTINENTS",
                                        "TXT_MAP_INLAND", "TXT_MAP_MOUNTAINOUS"};
const char* const RESOURCE_LABELS[4] = {"TXT_RESOURCE_LOW", "TXT_RESOURCE_MODERATE", "TXT_RESOURCE_HIGH",
                                        "TXT_RESOURCE_EXTREME"};
const char* const THEATER_LABELS[3] = {"Name:Temperate", "Name:Snow", "Name:Urban"};
const char* const TIME_LABELS[4] = {"TXT_TIME_MORNING", "TXT_TIME_AFTERNOON", "TXT_TIME_DUSK", "TXT_TIME_NIGHT"};
const char* const MAP_SIZE_LABELS[4] = {"TXT_MAPSIZE_SMALL", "TXT_MAPSIZE_MEDIUM", "TXT_MAPSIZE_LARGE",
                                        "TXT_MAPSIZE_VERY_LARGE"};

const SeedSettingRange (&Seed_Setting_Ranges())[16]
{
    return RANGES;
}

MapSeedClass::MapSeedClass()
{
    Reset_Description();
}

void MapSeedClass::Reset_Description()
{
    Wide_Copy(Description, Default_Description(), DESCRIPTION_LENGTH);
}

void MapSeedClass::Clamp()
{
    for (const SeedSettingRange& range : RANGES) {
        // The constructor does not clamp, so two defaults lie outside their ranges until this
        // runs: a Seed of -1 becomes 0 and a Xelorite of 0 becomes 1.
        this->*range.Field = std::clamp(this->*range.Field, range.Minimum, range.Maximum);
    }
}

bool MapSeedClass::Load_File(const char* name)
{
    if (name == nullptr) {
        return false;
    }
    Mono_Printf("Loading random map: %s\n", name);
    GameINIClass ini;
    // The return comes before the first field is written, which is what leaves the settings
    // untouched on failure.
    if (!Load_Scenario_File_Text(ini, name, false)) {
        return false;
    }
    ini.Get_Wide_String(SECTION, "Description", Default_Description(), Description, DESCRIPTION_LENGTH);
    Description[DESCRIPTION_LENGTH - 1] = 0;
    for (const SeedSettingRange& range : RANGES) {
        // The current value doubles as the fallback, so loading a file with few keys over a used
        // object keeps that object's other settings, not the defaults.
        this->*range.Field = ini.Get_Int(SECTION, range.Key, this->*range.Field);
    }
    // The file may come from another machine: nothing it says indexes a
    // table unchecked.
    Clamp();
    return true;
}

bool MapSeedClass::Save_File(const char* name, const WideChar* description)
{
    if (name == nullptr) {
        return false;
    }
    // Save_Seed passes the object's own Description; the pointer test avoids copying the buffer
    // onto itself.
    if (description != nullptr && description != Description) {
        Wide_Copy(Description, description, DESCRIPTION_LENGTH);
    }
    // The loop below runs until it meets a zero, so one must be in place even if the array was
    // filled from elsewhere.
    Description[DESCRIPTION_LENGTH - 1] = 0;
    std::string narrow;
    for (const WideChar* c = Description; *c != 0; ++c) {
        // The narrow copy is for the log line alone: units from 0x80 up show as '?', while the
        // file gets the wide text.
        narrow.push_back(*c < 0x80 ? char(*c) : '?');
    }
    Mono_Printf("Saving random map: %s - %s\n", name, narrow.c_str());
    GameINIClass ini;
    ini.Put_Wide_String(SECTION, "Description", Description);
    for (const SeedSettingRange& range : RANGES) {
        ini.Put_Int(SECTION, range.Key, this->*range.Field);
    }
    return Save_Map_Folder_File(ini, name, false);
}

void MapSeedClass::Digest_Block(uint8_t (&block)[DIGEST_BLOCK_SIZE]) const
{
    // The Description's share of the block, bytes 64 to 319, is never written again and stays
    // zero.
    std::memset(block, 0, sizeof(block));
    for (int32_t i = 0; i < 16; ++i) {
        const uint32_t value = uint32_t(this->*FIELDS[i]);
        for (int32_t b = 0; b < 4; ++b) {
            // Shifting instead of copying memory fixes the byte order on every host. MapType is
            // entry 1 of FIELDS, so a value of 3 gives byte 4 the value 3 and bytes 5 to 7 zero.
            block[i * 4 + b] = uint8_t(value >> (8 * b));
        }
    }
}

std::string Format_Hex_Digest()
{
    uint8_t block[MapSeedClass::DIGEST_BLOCK_SIZE];
    RMG_Settings.Digest_Block(block);
    uint32_t h = 0;
    // All 80 words go through the checksum, the 64 zero ones included. Stopping after the
    // settings, or reordering FIELDS, would change the keys of existing settings.
    for (int32_t i = 0; i < MapSeedClass::DIGEST_BLOCK_SIZE; i += 4) {
        const uint32_t w = uint32_t(block[i]) | uint32_t(block[i + 1]) << 8 | uint32_t(block[i + 2]) << 16 |
                           uint32_t(block[i + 3]) << 24;
        Add_CRC(h, w);
    }
    char text[12];
    std::snprintf(text, sizeof(text), "%08X", h);
    return text;
}
