#include "map/theater/theater.h"

const TheaterRecord Theaters[THEATER_COUNT] = {
    {"TEMPERATE", "Name:Temperate", "TEMPERAT", "ISOTEMP", "TEM", 1.0f, 1.6f, 1.0, -1, 0, "T", "MMT"},
    {"SNOW", "Name:Snow", "SNOW", "ISOSNOW", "SNO", 0.8f, 1.1f, 0.75, -1, 0, "A", "MMS"},
    {"URBAN", "Name:Urban", "URBAN", "ISOURB", "URB", 1.0f, 1.6f, 1.0, 0, 0, "U", "MMU"},
};

const TheaterRecord* Theater_Record(int32_t theater)
{
    return theater >= THEATER_TEMPERATE && theater < THEATER_COUNT ? &Theaters[theater] : nullptr;
}
