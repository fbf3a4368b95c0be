#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "foundation/vector.h"

// A short-lived pool of light on the map: an elliptical glow that brightens
// (or darkens) the 16-bit tactical view around a coordinate. Explosions make
// them; the logic pass ages them and deletes them after ten frames; the map
// view draws every living light over the finished view. Lights only look:
// they stay out of every checksum and save.
class SpotLightClass {
public:
    // Flag bits: a dark light, and the channels a coloured light leaves as
    // they are. New lights are white (0).
    static constexpr uint32_t DARK = 1;
    static constexpr uint32_t KEEP_RED = 2;
    static constexpr uint32_t KEEP_GREEN = 4;
    static constexpr uint32_t KEEP_BLUE = 8;
    static constexpr uint32_t KEEP_CHANNELS = KEEP_RED | KEEP_GREEN | KEEP_BLUE;

    // Light maps: 64 soft glows, then 10 discs; 255 × 127 of them shows.
    static constexpr int32_t MAP_COUNT = 74;
    static constexpr int32_t MAP_WIDTH = 256;
    static constexpr int32_t MAP_HEIGHT = 128;
    static constexpr int32_t AGE_STEP = 8;
    static constexpr int32_t AGE_LIMIT = 79;

    // Age 0, white; joins SpotLights. A size below 0 counts as 0.
    SpotLightClass(const Coordinate& coord, int32_t size);
    // Leaves SpotLights.
    ~SpotLightClass();
    SpotLightClass(const SpotLightClass&) = delete;
    SpotLightClass& operator=(const SpotLightClass&) = delete;

    // Once a logic frame, last light first: ages each light and deletes
    // those past AGE_LIMIT.
    static void Update_All();
    // Every light onto the current drawing surface, last first.
    static void Draw_All();
    // Deletes every light.
    static void Delete_All();
    // The light maps, once (game initialisation), and their release.
    static void Build_Art();
    static void Free_Art();
    // The map a light of this size shows at this age; -1 for none (an age
    // outside the table, or a size so large that the index passes the last
    // map).
    static int32_t Map_Index(int32_t size, int32_t age);
    // Intensity of a light map's pixel; 0 without the art.
    static uint8_t Map_Pixel(int32_t map, int32_t x, int32_t y);

    // One light onto the current drawing surface, when it is 16 bits deep:
    // within the tactical rectangle, if its point lies in the view and is not
    // fogged. White and dark lights are detail, left out while the game runs
    // slowly.
    void Draw();

    Coordinate Coord() const { return Coordinate(X, Y, Z); }

    int32_t X;
    int32_t Y;
    int32_t Z;
    int32_t Age = 0;
    // In 64ths of the age table's value.
    int32_t Size;
    uint32_t Flags = 0;
};

// The living lights, in order of creation.
extern DynamicVectorClass<SpotLightClass*> SpotLights;

// What combat asks for: a light of that size at the coordinate (disable
// flags red 1, green 2, blue 4: channels left as they are), and whether the
// lights on show have used up their allowance.
static constexpr int32_t SPOT_LIGHT_ALLOWANCE = 64;
void Spot_Light_At(const Coordinate& coord, int32_t size, int32_t disable_flags);
bool Spot_Light_Budget_Spent();

// Calls the spotlights need from work that does not make them yet, with that
// work's title.
std::vector<RowOwner> Spot_Light_Missing_Callers();
