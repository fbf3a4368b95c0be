#pragma once
#include <cstdint>
#include <string>

#include "foundation/wide_char.h"

// A random map's settings and seed, kept in a seed file: an INI text with
// the one section [RandomMap].
class MapSeedClass {
public:
    static constexpr int32_t DESCRIPTION_LENGTH = 128;
    // The seed of the game being set up, and the last map played: neither is
    // listed among the saved seeds.
    static constexpr const char* GAME_SEED_FILE = "RandMap.Sed";
    static constexpr const char* LAST_SEED_FILE = "lastmap.sed";
    // The 16 settings as little-endian words, then the Description's units
    // as zeros: what the settings digest reads.
    static constexpr int32_t DIGEST_BLOCK_SIZE = 16 * 4 + DESCRIPTION_LENGTH * 2;

    // The defaults; Description the string table's default text when the
    // table is loaded, else empty.
    MapSeedClass();
    virtual ~MapSeedClass() = default;
    MapSeedClass(const MapSeedClass&) = default;
    MapSeedClass& operator=(const MapSeedClass&) = default;

    // Reads the seed file (a bare scenario name, found as scenarios are):
    // Description (default text when absent), then every setting, each
    // keeping its value when its key is absent; then every setting clamped.
    // False, nothing changed, for no name, a bad name or an unreadable file.
    virtual bool Load_File(const char* name);
    // Writes only [RandomMap] into the user's map folder, through a
    // temporary file renamed over; a non-null description is taken first
    // (cut to the field and terminated). False for no name, a bad name or a
    // file not written.
    virtual bool Save_File(const char* name, const WideChar* description);
    // By name only; the file dialogs are the seed screens'.
    bool Load_Seed(const char* name) { return Load_File(name); }
    bool Save_Seed(const char* name) { return Save_File(name, Description); }
    // Description = the string table's default text (empty while no table
    // is loaded).
    void Reset_Description();
    // Every setting into its range (Theater 0 to 2 among them).
    void Clamp();
    // The settings digest's input.
    void Digest_Block(uint8_t (&block)[DIGEST_BLOCK_SIZE]) const;

    // 0 TEMPERATE, 1 SNOW, 2 URBAN.
    int32_t Theater = 0;
    // 0 ARCHIPELAGO, 1 CONTINENT, 2 TEAM_CONTINENTS, 3 INLAND, 4 MOUNTAINOUS.
    int32_t MapType = 1;
    int32_t Resources = 1;
    int32_t Ruggedness = 0;
    // 0 MORNING, 1 AFTERNOON, 2 DUSK, 3 NIGHT.
    int32_t Time = 1;
    int32_t WaterAmount = 0;
    int32_t NumPlayers = 2;
    int32_t Xelorite = 0;
    int32_t XeloriteLayout = 0;
    int32_t Vegetation = 0;
    int32_t UrbanPresence = 0;
    // Size codes 0 SMALL to 3 VERY_LARGE.
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Accessibility = 0;
    int32_t RegionSize = 0;
    // -1: not chosen yet.
    int32_t Seed = -1;
    WideChar Description[DESCRIPTION_LENGTH] = {};
};

// The settings' range table: the field, its key in a seed file, and the
// values Clamp keeps.
struct SeedSettingRange {
    const char* Key;
    int32_t MapSeedClass::*Field;
    int32_t Minimum;
    int32_t Maximum;
};
// In seed-file key order.
const SeedSettingRange (&Seed_Setting_Ranges())[16];

// The label keys of the setting values, in value order.
extern const char* const MAP_TYPE_LABELS[5];
extern const char* const RESOURCE_LABELS[4];
extern const char* const THEATER_LABELS[3];
extern const char* const TIME_LABELS[4];
extern const char* const MAP_SIZE_LABELS[4];

// "%08X" of the rotate-and-add checksum over the generator settings' digest
// block: equal settings give equal keys whatever their Description.
std::string Format_Hex_Digest();
