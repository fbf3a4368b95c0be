/*
 * Holds the fixed table of theaters and translates between theater numbers, names and INI entries.
 * Reading goes from entry text to name lookup to number, and writing goes from number to record to
 * name.
 */
#include "map/theater/theater.h"

#include "foundation/text_ops.h"
#include "io/text/ini.h"

// Indexed directly by TheaterType, so the rows must stay in the order of that enumeration.
const TheaterRecord Theaters[THEATER_COUNT] = {
    {"TEMPERATE", "Name:Temperate", "TEMPERAT", "ISOTEMP", "TEM", 1.0f, 1.6f, 1.0, -1, 0, "T", "MMT"},
    {"SNOW", "Name:Snow", "SNOW", "ISOSNOW", "SNO", 0.8f, 1.1f, 0.75, -1, 0, "A", "MMS"},
    {"URBAN", "Name:Urban", "URBAN", "ISOURB", "URB", 1.0f, 1.6f, 1.0, 0, 0, "U", "MMU"},
};

const TheaterRecord* Theater_Record(int32_t theater)
{
    return theater >= THEATER_TEMPERATE && theater < THEATER_COUNT ? &Theaters[theater] : nullptr;
}

TheaterType Theater_From_Name(const char* name)
{
    if (name == nullptr) {
        return THEATER_NONE;
    }
    for (int32_t theater = THEATER_TEMPERATE; theater < THEATER_COUNT; ++theater) {
        if (text_ops::Equal(name, Theaters[theater].Name, true)) {
            return TheaterType(theater);
        }
    }
    return THEATER_NONE;
}

TheaterType Get_TheaterType(const INIClass& ini, const char* section, const char* entry, TheaterType fallback)
{
    // One byte larger than the table's name field, so a value cut to fit this buffer is still
    // longer than any theater name and cannot match one.
    char name[sizeof(TheaterRecord::Name) + 1];
    if (ini.Get_String(section, entry, "", name, sizeof(name)) <= 0) {
        return fallback;
    }
    const TheaterType theater = Theater_From_Name(name);
    return theater != THEATER_NONE ? theater : fallback;
}

bool Put_TheaterType(INIClass& ini, const char* section, const char* entry, int32_t theater)
{
    const TheaterRecord* const record = Theater_Record(theater);
    return record != nullptr && ini.Put_String(section, entry, record->Name);
}
