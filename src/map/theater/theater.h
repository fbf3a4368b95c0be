#pragma once
#include <cstdint>

#include "map/theater/theater_type.h"
#include "objects/core/forward.h"

// One climate's names: its archives, the extension of its theater art and
// tiles, the letter its art names carry and the extension of its alternative
// tile images. The numbers' roles belong to the code that reads them.
struct TheaterRecord {
    char Name[16];
    // String-table label of the name shown to players.
    char UIName[32];
    // Root of the theater archive and its palette.
    char Root[10];
    // Root of the isometric tile archive.
    char IsoRoot[10];
    // File extension of theater art and tiles.
    char Suffix[10];
    // Factor of the tiles' radar colours.
    float RadarBrightness;
    float Float2;
    double Double1;
    int32_t Int1;
    int32_t Int2;
    // Put into art names of NewTheater types.
    char Letter[2];
    // File extension of the alternative ("marble madness") tile images.
    char MarbleMadness[10];
};

// By TheaterType.
extern const TheaterRecord Theaters[THEATER_COUNT];

// The record of a theater number, null outside THEATER_TEMPERATE to
// THEATER_URBAN.
const TheaterRecord* Theater_Record(int32_t theater);

// The theater of a name as "Theater=" holds it ("TEMPERATE", any case);
// THEATER_NONE for a null name or one no theater has.
TheaterType Theater_From_Name(const char* name);
// The theater the entry names; `fallback` when the entry is missing or
// names no theater.
TheaterType Get_TheaterType(const INIClass& ini, const char* section, const char* entry, TheaterType fallback);
// Writes the theater's name; false for a number outside the table or a
// refused write.
bool Put_TheaterType(INIClass& ini, const char* section, const char* entry, int32_t theater);
