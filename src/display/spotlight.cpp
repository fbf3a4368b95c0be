/*
 * Draws short-lived pools of light or darkness over the 16-bit tactical view. Build_Art prepares
 * the intensity maps once; each light then picks a map from its size and age, and Draw blends it
 * into the pixels around the light's point. Lights enter SpotLights in their constructor and leave
 * it in their destructor, and the list is what Update_All, Draw_All and Delete_All work through.
 * Without the art, lights still age and expire but draw nothing.
 */
#include "display/spotlight.h"

#include <algorithm>
#include <array>
#include <memory>

#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "game/game_loop.h"
#include "game/logic.h"
#include "graphics/surface/dsurface.h"
#include "map/map.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

// The living lights. Update_All and Delete_All destroy entries with delete, so a light must be
// created with new.
DynamicVectorClass<SpotLightClass*> SpotLights;

namespace {

constexpr int32_t GLOW_MAPS = 64;
constexpr int32_t DISC_MAPS = SpotLightClass::MAP_COUNT - GLOW_MAPS;
constexpr int32_t WORK_SIZE = 256;
constexpr int32_t CENTRE = 128;
// The part of a map that shows, and where the light's point lies in it.
constexpr int32_t SHOWN_WIDTH = 255;
constexpr int32_t SHOWN_HEIGHT = 127;
constexpr int32_t POINT_X = 128;
constexpr int32_t POINT_Y = 64;

// A fast rise and a linear fade: 5 × (age + 1) to 60, a plateau at 61 to
// 63, then one less each age down to 0 at 79.
constexpr std::array<int32_t, SpotLightClass::AGE_LIMIT + 1> Age_Table()
{
    std::array<int32_t, SpotLightClass::AGE_LIMIT + 1> table{};
    constexpr int32_t PLATEAU[] = {61, 62, 63, 63, 63};
    for (int32_t age = 0; age <= SpotLightClass::AGE_LIMIT; ++age) {
        if (age < 12) {
            table[age] = 5 * (age + 1);
        } else if (age < 17) {
            table[age] = PLATEAU[age - 12];
        } else {
            // Age 17 gives 62 and age 79 gives 0; one age more would go negative, so the formula
            // depends on AGE_LIMIT, and the assertion below pins the end of the fade.
            table[age] = 62 - (age - 17);
        }
    }
    return table;
}
constexpr auto AGE_TABLE = Age_Table();
static_assert(AGE_TABLE[79] == 0 && AGE_TABLE[16] == 63);

using LightMap = std::array<uint8_t, SpotLightClass::MAP_WIDTH * SpotLightClass::MAP_HEIGHT>;
std::unique_ptr<LightMap[]> Maps;

using WorkSurface = std::array<uint8_t, WORK_SIZE * WORK_SIZE>;

void Fill_Circle(WorkSurface& work, int32_t radius, uint8_t intensity)
{
    // The square is cut to the surface, so a radius of 256 simply fills it. Radius 0 marks the
    // centre pixel alone.
    const int32_t low = std::max(0, CENTRE - radius);
    const int32_t high = std::min(WORK_SIZE - 1, CENTRE + radius);
    for (int32_t y = low; y <= high; ++y) {
        for (int32_t x = low; x <= high; ++x) {
            const int32_t dx = x - CENTRE;
            const int32_t dy = y - CENTRE;
            if (dx * dx + dy * dy <= radius * radius) {
                work[y * WORK_SIZE + x] = intensity;
            }
        }
    }
}

// Every second row, so that the circles become ellipses twice as wide as
// high.
void Squash(const WorkSurface& work, LightMap& map)
{
    map.fill(0);
    for (int32_t row = 0; row < SpotLightClass::MAP_HEIGHT; ++row) {
        // Work row 128 lands in map row 64, which puts the circle's centre at POINT_X, POINT_Y.
        // Columns past SHOWN_WIDTH keep the 0 from the fill.
        std::copy_n(&work[2 * row * WORK_SIZE], SHOWN_WIDTH, &map[row * SpotLightClass::MAP_WIDTH]);
    }
}

// One channel (8 bits) under a light of intensity a.
inline uint32_t Brighten(uint32_t v, uint32_t a)
{
    // Intensity 128 multiplies by 1.5: 100 becomes 150, and 200 stops at 255. Black stays black,
    // since the light scales what is there.
    return std::min<uint32_t>(255, (v * (256 + a)) >> 8);
}

inline uint32_t Darken(uint32_t v, uint32_t a)
{
    // Map values are bytes, so 256 - a stays above 0 and cannot wrap. Intensity 128 halves the
    // channel.
    return (v * (256 - a)) >> 8;
}

// The screen's format, read once per light.
struct Format {
    // Low is a channel's shift within the pixel, Dropped the bits it lacks of 8. In a 5-6-5 layout
    // green has 5 and 2.
    int RedLow, GreenLow, BlueLow;
    int RedDropped, GreenDropped, BlueDropped;
};

Format Screen_Format()
{
    return {DSurface::Get_Red_Low_Bit(),      DSurface::Get_Green_Low_Bit(),      DSurface::Get_Blue_Low_Bit(),
            DSurface::Get_Red_Dropped_Bits(), DSurface::Get_Green_Dropped_Bits(), DSurface::Get_Blue_Dropped_Bits()};
}

template <class Blend>
void Blend_Rows(uint8_t* pixels, int32_t pitch, const LightMap& map, int32_t map_x, int32_t map_y, int32_t width,
                int32_t height, const Format& f, Blend blend)
{
    for (int32_t row = 0; row < height; ++row) {
        // The pitch counts bytes, so the row is found before the cast to 16-bit pixels.
        auto* line = reinterpret_cast<uint16_t*>(pixels + intptr_t(row) * pitch);
        const uint8_t* light = &map[(map_y + row) * SpotLightClass::MAP_WIDTH + map_x];
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t a = light[x];
            // Zero marks the area outside the ellipse; those pixels are neither read nor written.
            if (a == 0) {
                continue;
            }
            const uint32_t p = line[x];
            // Widens the channel to 8 bits, and the mask cuts off the channels above it. Packing
            // drops the low bits again, so a faint light may change nothing: a 5-bit level of 10
            // is 80, intensity 12 makes it 83, and that packs back to 10.
            const uint32_t r = ((p >> f.RedLow) << f.RedDropped) & 0xFF;
            const uint32_t g = ((p >> f.GreenLow) << f.GreenDropped) & 0xFF;
            const uint32_t b = ((p >> f.BlueLow) << f.BlueDropped) & 0xFF;
            uint32_t nr = r, ng = g, nb = b;
            blend(a, nr, ng, nb);
            line[x] = uint16_t(((nr >> f.RedDropped) << f.RedLow) | ((ng >> f.GreenDropped) << f.GreenLow) |
                               ((nb >> f.BlueDropped) << f.BlueLow));
        }
    }
}

}  // namespace

SpotLightClass::SpotLightClass(const Coordinate& coord, int32_t size)
    : X(coord.X)
    , Y(coord.Y)
    , Z(coord.Z)
    , Size(std::max(0, size))
{
    // Registers a pointer to itself, so the object must stay where it was built.
    SpotLights.Add(this);
}

SpotLightClass::~SpotLightClass()
{
    SpotLights.Delete(this);
}

void SpotLightClass::Update_All()
{
    // Backwards, because deleting a light takes it out of the list and shifts the entries after
    // it, which have been visited already.
    for (int32_t i = SpotLights.Count() - 1; i >= 0; --i) {
        SpotLightClass* const light = SpotLights[i];
        light->Age += AGE_STEP;
        if (light->Age > AGE_LIMIT) {
            delete light;
        }
    }
}

void SpotLightClass::Draw_All()
{
    for (int32_t i = SpotLights.Count() - 1; i >= 0; --i) {
        // Each light blends over the result of the one before, so overlapping lights add to each
        // other's effect.
        SpotLights[i]->Draw();
    }
}

void SpotLightClass::Delete_All()
{
    while (SpotLights.Count() > 0) {
        // The loop ends because the destructor shortens the list.
        delete SpotLights[SpotLights.Count() - 1];
    }
}

void SpotLightClass::Build_Art()
{
    // A later call keeps the existing maps, so a changed SpotlightRadius takes effect only after
    // Free_Art.
    if (Maps != nullptr) {
        return;
    }
    Maps = std::make_unique<LightMap[]>(MAP_COUNT);
    auto work = std::make_unique<WorkSurface>();
    for (int32_t k = 0; k < GLOW_MAPS; ++k) {
        work->fill(0);
        int32_t intensity = 12;
        // From the rim inwards, since each smaller circle paints over the middle of the last. Map
        // 2 has radii 5, 3 and 1 at 12, 16 and 20; map 63 would reach 264 in the centre and is
        // held at 255.
        for (int32_t radius = 2 * k + 1; radius >= 1; radius -= 2) {
            Fill_Circle(*work, radius, uint8_t(std::min(intensity, 255)));
            intensity += 4;
        }
        Squash(*work, Maps[k]);
    }
    const int32_t spotlight_radius = Rules != nullptr ? Rules->SpotlightRadius : 0;
    // A rules radius of 1000 gives 167. Each further disc is one pixel wider and 6 dimmer,
    // starting from 128, so the byte would wrap from the 23rd disc on.
    const int32_t base = int32_t(double(spotlight_radius) * 60 / 358.4);
    for (int32_t k = 0; k < DISC_MAPS; ++k) {
        work->fill(0);
        Fill_Circle(*work, std::clamp(k + base, 0, WORK_SIZE), uint8_t(128 - 6 * k));
        Squash(*work, Maps[GLOW_MAPS + k]);
    }
}

void SpotLightClass::Free_Art()
{
    Maps.reset();
}

int32_t SpotLightClass::Map_Index(int32_t size, int32_t age)
{
    if (age < 0 || age > AGE_LIMIT) {
        return -1;
    }
    const int32_t v = AGE_TABLE[age];
    // Size 32 at age 5 has table value 30 and gets map 15. The product is 64-bit because a large
    // size would overflow 32 bits. A value of 0 still yields map 0, the smallest glow; an index
    // past the last map gives -1, and Draw skips the light.
    const int64_t index = v < GLOW_MAPS ? int64_t(std::max(0, size)) * v / GLOW_MAPS : v;
    return index < MAP_COUNT ? int32_t(index) : -1;
}

uint8_t SpotLightClass::Map_Pixel(int32_t map, int32_t x, int32_t y)
{
    if (Maps == nullptr || map < 0 || map >= MAP_COUNT || x < 0 || x >= MAP_WIDTH || y < 0 || y >= MAP_HEIGHT) {
        // The same answer as for an unlit pixel, so callers cannot tell a bad position from
        // darkness.
        return 0;
    }
    return Maps[map][y * MAP_WIDTH + x];
}

void SpotLightClass::Draw()
{
    Surface* const surface = DrawingSurface;
    if (Maps == nullptr || surface == nullptr || TacticalMap == nullptr || surface->Get_Bytes_Per_Pixel() != 2) {
        return;
    }
    // Lights without channel flags, dark ones included, are dropped when the frame rate is low;
    // lights with such flags are drawn regardless.
    if ((Flags & KEEP_CHANNELS) == 0 && LastFramesPerSecond < Detail_Rate_Threshold()) {
        return;
    }
    const Coordinate coord = Coord();
    Point2D point;
    // The light's own point must be in view. Once it leaves, the whole light goes, even where its
    // glow would still reach in.
    if (!TacticalMap->Coord_To_Client(coord, point) || point.X < 0 || point.Y < 0 || point.X >= TacticalRect.Width ||
        point.Y >= TacticalRect.Height) {
        return;
    }
    if (Scen != nullptr && Scen->Special.IsFogOfWar && TheMap.Is_Fogged(coord)) {
        return;
    }
    const int32_t index = Map_Index(Size, Age);
    if (index < 0) {
        return;
    }

    // The light's rectangle in client pixels, cut to the view.
    const int32_t left = std::max(0, point.X - POINT_X);
    const int32_t top = std::max(0, point.Y - POINT_Y);
    const int32_t right = std::min(TacticalRect.Width, point.X - POINT_X + SHOWN_WIDTH);
    const int32_t bottom = std::min(TacticalRect.Height, point.Y - POINT_Y + SHOWN_HEIGHT);
    if (left >= right || top >= bottom) {
        return;
    }
    // The pointer is used as the rectangle's top left pixel. From here on every path must reach
    // Unlock, so no early return belongs below the null test.
    auto* const pixels = static_cast<uint8_t*>(surface->Lock(TacticalRect.X + left, TacticalRect.Y + top));
    if (pixels == nullptr) {
        return;
    }
    const int32_t pitch = surface->Get_Pitch();
    const int32_t map_x = left - (point.X - POINT_X);
    const int32_t map_y = top - (point.Y - POINT_Y);
    const Format format = Screen_Format();
    const LightMap& map = Maps[index];
    const int32_t width = right - left;
    const int32_t height = bottom - top;
    // DARK is tested first and so overrides the channel flags.
    if ((Flags & DARK) != 0) {
        Blend_Rows(pixels, pitch, map, map_x, map_y, width, height, format, [](uint32_t a, uint32_t& r, uint32_t& g, uint32_t& b) {
            r = Darken(r, a);
            g = Darken(g, a);
            b = Darken(b, a);
        });
    } else if ((Flags & KEEP_CHANNELS) == 0) {
        Blend_Rows(pixels, pitch, map, map_x, map_y, width, height, format, [](uint32_t a, uint32_t& r, uint32_t& g, uint32_t& b) {
            r = Brighten(r, a);
            g = Brighten(g, a);
            b = Brighten(b, a);
        });
    } else {
        // A set flag leaves its channel as it was, which tints the light towards the others.
        const bool red = (Flags & KEEP_RED) == 0;
        const bool green = (Flags & KEEP_GREEN) == 0;
        const bool blue = (Flags & KEEP_BLUE) == 0;
        Blend_Rows(pixels, pitch, map, map_x, map_y, width, height, format,
                   [red, green, blue](uint32_t a, uint32_t& r, uint32_t& g, uint32_t& b) {
                       r = red ? Brighten(r, a) : r;
                       g = green ? Brighten(g, a) : g;
                       b = blue ? Brighten(b, a) : b;
                   });
    }
    surface->Unlock();
}

void Spot_Light_At(const Coordinate& coord, int32_t size, int32_t disable_flags)
{
    SpotLightClass* const light = new SpotLightClass(coord, size);
    // Bits 0 to 2 of the argument become bits 1 to 3 of Flags, so 5 turns into 10; higher bits are
    // discarded.
    light->Flags = uint32_t(disable_flags & 7) << 1;
}

bool Spot_Light_Budget_Spent()
{
    // This merely reports. Spot_Light_At does not ask, so a caller that wants the limit kept has
    // to check first.
    return SpotLights.Count() >= SPOT_LIGHT_ALLOWANCE;
}

std::vector<RowOwner> Spot_Light_Missing_Callers()
{
    return {
        {"Build_Art", "Game initialisation, campaign list, game settings; demo content v2"},
    };
}
