/*
 * Turns changes to lights into new light values on the map cells around them, and keeps the pool
 * of tile light converters that tinted tiles use. A light that is switched, changed or deleted
 * walks the square around its location and either resets the cells within its radius to neutral
 * light at once or queues a record for each. Queued records are computed over one or more calls
 * and written to the cells together at the end. The queue, its progress counters and the
 * LightApplication switch are shared by all lights. The converter pool relies on its neutral entry
 * being built first.
 */
#include "map/theater/light_source.h"

#include <algorithm>
#include <cstdint>

#include "app/globals.h"
#include "display/mouse.h"
#include "foundation/clock.h"
#include "foundation/fast_math.h"
#include "graphics/blit/light_convert.h"
#include "graphics/surface/dsurface.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater_rows.h"
#include "map/theater/tile_sets.h"
#include "objects/core/save_stream.h"
#include "ui/options.h"

DynamicVectorClass<LightSourceClass*> LightSources;
DynamicVectorClass<LightSourceClass::PendingCellClass*> PendingCells;
DynamicVectorClass<LightConvertClass*> TileLightConverts;
bool LightApplication = true;

namespace {

// Where the pending pass stands: the next record to compute (from the end
// down), how many are left, and whether all are computed.
int32_t PendingCursor = 0;
int32_t PendingRemaining = 0;
bool PendingComputed = false;

void Neutral_Light(CellClass& cell)
{
    // The same values a fresh PendingCellClass starts with: no converter, scale 0x10000 (1.0 in
    // 16.16), level 0 and 1000 per tint channel.
    cell.Set_Light(nullptr, 0x10000, 0, 1000, 1000, 1000);
}

// Frees the records and resets the progress state with them. If PendingComputed stayed true, the
// next batch would skip its computing step and write the records' default values to the cells.
void Delete_Pending()
{
    for (int32_t i = 0; i < PendingCells.Count(); ++i) {
        delete PendingCells[i];
    }
    PendingCells.Clear();
    PendingCursor = 0;
    PendingRemaining = 0;
    PendingComputed = false;
}

LightConvertClass* Make_Tile_Light_Convert(int32_t red, int32_t green, int32_t blue, int32_t shades)
{
    // The Count() argument is false only while the pool is empty, that is for the converter that
    // becomes entry 0, and true for every later one.
    auto* convert = new LightConvertClass(IsoPalette, GamePalette, *TileSurface, red, green, blue,
                                          TileLightConverts.Count() != 0, nullptr, shades);
    TileLightConverts.Add(convert);
    LightConverters.Add(convert);
    return convert;
}

}  // namespace

LightSourceClass::LightSourceClass(const Coordinate& location, int32_t radius, int32_t intensity, int32_t red,
                                   int32_t green, int32_t blue)
    : Intensity(intensity), RedTint(red), GreenTint(green), BlueTint(blue), Location(location), Radius(radius)
{
    LightSources.Add(this);
}

LightSourceClass::LightSourceClass()
{
    LightSources.Add(this);
}

LightSourceClass::LightSourceClass(const NoInitClass& marker) : AbstractClass(marker)
{
    LightSources.Add(this);
}

LightSourceClass::~LightSourceClass()
{
    // Leaves the list before relighting, so nothing that walks LightSources from here on finds a
    // light that is being destroyed.
    LightSources.Delete(this);
    if (IsActive) {
        IsActive = false;
        Apply(false);
    }
}

namespace {

// The saved fields after the common part, in their order.
template <typename Light, typename Field>
void Each_Saved_Field(Light& light, Field field)
{
    // Save and Load both go through this one list, which keeps their order the same. Moving,
    // adding or removing a field changes the layout of the saved record.
    field(light.Intensity);
    field(light.RedTint);
    field(light.GreenTint);
    field(light.BlueTint);
    field(light.DetailLevel);
    field(light.Location.X);
    field(light.Location.Y);
    field(light.Location.Z);
    field(light.Radius);
    field(light.IsActive);
}

}  // namespace

HRESULT LightSourceClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    Each_Saved_Field(*this, [&out](const auto& value) { out.Write(value); });
    return out.Result();
}

HRESULT LightSourceClass::Load(IStream* stream)
{
    LoadStream in(stream);
    if (const HRESULT result = Load_Common(in); FAILED(result)) {
        return result;
    }
    Each_Saved_Field(*this, [&in](auto& value) { in.Read(value); });
    return in.Result();
}

void LightSourceClass::Enable(bool queue)
{
    if (!IsActive) {
        // The flag changes before Apply, because Apply may first finish an older batch of queued
        // cells, and that must already run with the new state. Calling Enable on an active light
        // does nothing, so no cell is queued twice for it.
        IsActive = true;
        Apply(queue);
    }
}

void LightSourceClass::Disable(bool queue)
{
    if (IsActive) {
        IsActive = false;
        Apply(queue);
    }
}

void LightSourceClass::Change_Light(int32_t intensity, int32_t red, int32_t green, int32_t blue, bool queue)
{
    if (intensity == Intensity && red == RedTint && green == GreenTint && blue == BlueTint) {
        return;
    }
    Intensity = intensity;
    RedTint = red;
    GreenTint = green;
    BlueTint = blue;
    // A light that is off only stores the new values; its cells are relit when Enable turns it on.
    if (IsActive) {
        Apply(queue);
    }
}

void LightSourceClass::Apply(bool queue)
{
    if (!LightApplication || Options.DetailLevel < DetailLevel) {
        return;
    }
    // An unfinished batch is completed and written out before new records are added. The pass
    // counts down from the end, so records appended behind its cursor would never be computed.
    if (queue && PendingCells.Count() != 0) {
        Process_Pending_Cells(0, true);
    }
    // A cell is 256 location units wide. With Radius 600 the reach is 600 / 256 + 1 = 3 cells; the
    // extra cell allows for a location that is not at its cell's edge, and the distance test below
    // trims the square to a circle.
    const int32_t cx = Location.X / 256;
    const int32_t cy = Location.Y / 256;
    // Rules data may give any radius: the square never goes past the cell
    // space, and its distances are squared in 64 bits.
    const int32_t reach = std::min<int64_t>(int64_t(std::max(Radius, 0)) / 256 + 1, MAX_REACH);
    for (int32_t dy = -reach; dy <= reach; ++dy) {
        const int32_t y = cy + dy;
        if (y < 0 || y >= 512) {
            continue;
        }
        for (int32_t dx = -reach; dx <= reach; ++dx) {
            const int32_t x = cx + dx;
            if (x < 0 || x >= 512) {
                continue;
            }
            const Cell cell(x, y);
            if (!TheMap.Cell_Exists(cell)) {
                continue;
            }
            // Distance is taken to the centre of the cell, 128 units in. For x = 10 and Location.X
            // = 2600, ddx is 2560 + 128 - 2600 = 88.
            const int64_t ddx = int64_t(x) * 256 + 128 - Location.X;
            const int64_t ddy = int64_t(y) * 256 + 128 - Location.Y;
            const int64_t distance = int64_t(Fast_Sqrt(double(ddx * ddx + ddy * ddy)));
            if (distance > Radius) {
                continue;
            }
            if (queue) {
                auto* pending = new PendingCellClass;
                pending->Where = cell;
                PendingCells.Add(pending);
            } else {
                Neutral_Light(*TheMap[cell]);
            }
        }
    }
    GameMap.Flag_To_Redraw(1);
}

void LightSourceClass::Process_Pending_Cells(int32_t budget, bool all)
{
    const uint32_t start = Get_Msec_Count();
    if (PendingCells.Count() != 0 && !PendingComputed) {
        // A cursor of 0 or less means that no pass is under way. A pass that stops early leaves
        // the loop at an index such as 15 or 31, never at 0, so a resumed pass is not mistaken for
        // a new one.
        if (PendingCursor <= 0) {
            PendingRemaining = PendingCells.Count();
            PendingCursor = PendingCells.Count() - 1;
        }
        for (; PendingCursor >= 0; --PendingCursor) {
            // With 40 records the clock is read at indexes 31 and 15 only. A break leaves the
            // cursor on the record not yet computed, and the next call goes on from there.
            if (!all && (PendingCursor & 15) == 15 && int64_t(Get_Msec_Count() - start) >= budget) {
                break;
            }
            PendingCellClass& pending = *PendingCells[PendingCursor];
            if (pending.Converter == nullptr) {
                int32_t scale = 0;
                int32_t source = 0;
                int32_t intensity = 0;
                int32_t draw = 0;
                int32_t deck = 0;
                TheMap[pending.Where]->Get_Light(pending.Converter, scale, source, intensity, draw, deck);
                pending.Intensity = scale;
                pending.Level = int16_t(source);
                pending.Red = int16_t(intensity);
                pending.Green = int16_t(draw);
                pending.Blue = int16_t(deck);
            }
            // Falls in step with the cursor, staying one above it at the start of each round, so
            // it reaches 0 exactly when record 0 is done.
            if (--PendingRemaining <= 0) {
                PendingComputed = true;
            }
        }
    }
    // If this call has already spent more than 1 millisecond, the writing waits for a later call,
    // which finds PendingComputed set and skips the loop above. With `all` it happens now.
    if (PendingComputed && (all || Get_Msec_Count() - start <= 1)) {
        for (int32_t i = 0; i < PendingCells.Count(); ++i) {
            const PendingCellClass& pending = *PendingCells[i];
            TheMap[pending.Where]->Set_Light(pending.Converter, pending.Intensity, pending.Level, pending.Red,
                                             pending.Green, pending.Blue);
        }
        Delete_Pending();
        GameMap.Flag_To_Redraw(1);
    }
}

void LightSourceClass::Delete_All()
{
    // Each destructor calls Apply for an active light; with the switch off that returns at once,
    // so no cell is touched. The switch ends up on, whatever it was before the call.
    LightApplication = false;
    while (LightSources.Count() != 0) {
        // The destructor removes the light from LightSources, which is what makes this loop end.
        // Taking the last entry avoids indexing into a list that shrinks.
        delete LightSources[LightSources.Count() - 1];
    }
    Delete_Pending();
    LightApplication = true;
}

void Quantize_Tint(int32_t& red, int32_t& green, int32_t& blue)
{
    // Clearing the low bits rounds down, so a full channel of 1000 becomes 896, 960 or 992 at
    // detail level 0, 1 or 2. At other levels the mask keeps every bit and only the clamp applies.
    int32_t mask = ~0;
    switch (Options.DetailLevel) {
    case 0:
        mask = ~0x7F;
        break;
    case 1:
        mask = ~0x3F;
        break;
    case 2:
        mask = ~0x1F;
        break;
    default:
        break;
    }
    for (int32_t* value : {&red, &green, &blue}) {
        *value = std::clamp(*value, 0, 1000) & mask;
    }
}

void Normalize_Tint(int32_t& scale, int32_t& level, int32_t& red, int32_t& green, int32_t& blue)
{
    red = std::clamp(red, 0, 2000);
    green = std::clamp(green, 0, 2000);
    blue = std::clamp(blue, 0, 2000);
    scale = 0x10000;
    // An even tint of 1000 needs no scaling; only the upper limit of level is enforced.
    if (red == 1000 && green == 1000 && blue == 1000) {
        level = std::min(level, 2000);
        return;
    }
    // On a tie red wins over green and blue, and green over blue.
    int32_t* largest = &blue;
    if (red >= green && red >= blue) {
        largest = &red;
    } else if (green >= blue) {
        largest = &green;
    }
    const int32_t m = *largest;
    // Example: tint 500, 250, 100 with level 1000 gives scale 32768 (0.5), tint 1000, 500, 200 and
    // level 500. Only a largest channel of 0 or 1 falls below 66, since 1 gives 65 and 2 gives
    // 131.
    scale = int32_t(double(m) * 65536.0 * 0.001);
    if (scale < 66) {
        scale = 0x10000;
        red = green = blue = 1000;
        level = 0;
        return;
    }
    // With green or blue largest, the divisor is the truncated scale, so small values differ
    // slightly: 2 against a largest of 3 becomes 668, but 666 when red is the largest.
    const double divisor = largest == &red ? double(m) * 65.536 : double(scale);
    for (int32_t* value : {&red, &green, &blue}) {
        *value = value == largest ? 1000 : int32_t(double(*value) * 65536.0 / divisor);
    }
    level = std::min(int32_t((int64_t(scale) * level) >> 16), 2000);
}

void Drop_Tile_Light_Converts()
{
    for (int32_t i = 0; i < TileLightConverts.Count(); ++i) {
        delete TileLightConverts[i];
    }
    TileLightConverts.Clear();
    // No cell may keep a deleted converter: each picks one again.
    MapClass::NullCell.LightConvert = nullptr;
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        cell->LightConvert = nullptr;
    }
}

void Recalc_Tile_Lighting()
{
    IsometricTileTypeClass::Recalc_Lighting();
}

void IsometricTileTypeClass::Recalc_Lighting()
{
    // The old pool must be emptied first, so that the neutral converter made next lands at entry
    // 0, where Find_Light_Convert expects it.
    Drop_Tile_Light_Converts();
    if (TileSurface != nullptr) {
        Make_Tile_Light_Convert(1000, 1000, 1000, 53);
    }
    Neutral_Light(MapClass::NullCell);
}

LightConvertClass* IsometricTileTypeClass::Find_Light_Convert(int32_t red, int32_t green, int32_t blue)
{
    if (TileSurface == nullptr) {
        return nullptr;
    }
    // Checked before quantising, which would turn 1000 into 992 at detail level 2 and miss the
    // neutral entry. The search below therefore starts at entry 1.
    if (red == 1000 && green == 1000 && blue == 1000 && TileLightConverts.Count() != 0) {
        return TileLightConverts[0];
    }
    Quantize_Tint(red, green, blue);
    for (int32_t i = 1; i < TileLightConverts.Count(); ++i) {
        const LightConvertClass* convert = TileLightConverts[i];
        if (convert->Tint[0] == red && convert->Tint[1] == green && convert->Tint[2] == blue) {
            return TileLightConverts[i];
        }
    }
    // The sum is taken after quantising: 800 per channel gives 2400 and 53 shades, 640 per channel
    // gives 1920 and 27.
    return Make_Tile_Light_Convert(red, green, blue, red + green + blue >= 2000 ? 53 : 27);
}
