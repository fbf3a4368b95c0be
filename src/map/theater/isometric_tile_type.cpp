/*
 * Keeps a tile type together with the tile file it draws from: loading and releasing the file,
 * answering questions about its sub-tiles, and saving and restoring the type. File bytes come in
 * through Take_Image, which checks them, takes the tile's size from them and builds the radar
 * shades; Release_Image undoes all of that. Most sub-tile queries go through Loaded_Record, which
 * loads a lazy file and wraps the number before reading the record in place. Pointers to records
 * therefore hold only until the image is released. Variants form an owned chain that
 * Select_Variant walks.
 */
#include "map/theater/isometric_tile_type.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <new>

#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/type_list.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/dsurface.h"
#include "map/theater/theater_rows.h"
#include "map/theater/tile_sets.h"
#include "objects/core/save_stream.h"
#include "rules/anim_type.h"
#include "rules/type_fields.h"

DynamicVectorClass<IsometricTileTypeClass::TileInsertType*> TileInserts;

namespace {

using I = IsometricTileTypeClass;

// TerrainType of a sub-tile record to the cell's land.
constexpr LandType TerrainLands[16] = {
    LAND_CLEAR, LAND_ICE,  LAND_ICE,  LAND_ICE, LAND_ICE, LAND_TUNNEL, LAND_RAILROAD, LAND_ROCK,
    LAND_ROCK,  LAND_WATER, LAND_BEACH, LAND_ROAD, LAND_ROAD, LAND_CLEAR, LAND_ROUGH,   LAND_ROCK,
};

// Filled by Occupy_List; one more than the largest tile for the end mark.
Cell OccupyBuffer[TileFileView::MAX_SUBTILES + 1];

// The shadow cells of the 40 tiles of a shadow-casting set: six offsets
// each, (0, 0) for none, the end mark last.
constexpr int16_t END = 0x7FFF;
struct ShadowCellList {
    Cell Cells[6];
};
constexpr ShadowCellList No_Shadow_Cells()
{
    return {{Cell(0, 0), Cell(0, 0), Cell(0, 0), Cell(0, 0), Cell(0, 0), Cell(END, END)}};
}
// Takes at most five cells: they overwrite the list from the front, and a sixth would replace the
// end mark that readers stop at. Places not filled keep (0, 0).
constexpr ShadowCellList Shadow_Cells_Of(std::initializer_list<Cell> cells)
{
    ShadowCellList list = No_Shadow_Cells();
    int i = 0;
    for (const Cell& cell : cells) {
        list.Cells[i++] = cell;
    }
    return list;
}
constexpr int32_t SHADOW_TILES = 40;
constexpr auto Build_Shadow_Cell_Lists()
{
    std::array<ShadowCellList, SHADOW_TILES> lists{};
    for (ShadowCellList& list : lists) {
        list = No_Shadow_Cells();
    }
    lists[20] = lists[21] = Shadow_Cells_Of({Cell(0, -1), Cell(0, -1), Cell(-1, -2)});
    lists[22] = lists[23] = lists[24] = Shadow_Cells_Of({Cell(-1, -3), Cell(0, -3)});
    lists[25] = Shadow_Cells_Of({Cell(0, -3)});
    lists[26] = Shadow_Cells_Of({Cell(0, -3), Cell(1, -3), Cell(-1, -3), Cell(-2, -3)});
    lists[27] = Shadow_Cells_Of({Cell(0, -3), Cell(-1, -3), Cell(-2, -3), Cell(-3, -2)});
    lists[28] = lists[29] = Shadow_Cells_Of({Cell(0, -3), Cell(-1, -3), Cell(-2, -3)});
    lists[30] = lists[31] = Shadow_Cells_Of({Cell(-2, -3)});
    lists[32] = Shadow_Cells_Of({Cell(0, -3)});
    return lists;
}
constexpr auto ShadowCellLists = Build_Shadow_Cell_Lists();

// The own fields in declaration order, for saving and loading alike; the
// radar shades are rebuilt, never saved.
template <class Stream, class Tile>
void Transfer_Fields(Stream& stream, Tile& t)
{
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    all(t.TileIndex, t.MarbleMadness, t.NonMarbleMadness, t.SetStart, t.NextVariant, t.ToSnowTheater,
        t.ToTemperateTheater, t.AnimIndex, t.AnimXOffset, t.AnimYOffset, t.AnimAttachesTo, t.AnimZAdjust, t.Reserved1,
        t.Morphable, t.IsShadowCaster, t.AllowToPlace, t.RequiredForRMG, t.Width, t.Height, t.Reserved2,
        t.VariantCount, t.IsLazy, t.FileName, t.AllowBurrowing, t.AllowXelorite, t.UseCount);
}

// Limits first and then drops the fraction: 280.0 becomes 255. Converting an out-of-range double
// straight to a byte would be undefined.
uint8_t Clamp_Component(double value)
{
    return uint8_t(std::clamp(value, 0.0, 255.0));
}

}  // namespace

IsometricTileTypeClass::IsometricTileTypeClass(int32_t tile_index, int32_t reserved1, int32_t reserved2,
                                               const char* name, bool variant)
    : ObjectTypeClass(name)
    , TileIndex(tile_index)
    , MarbleMadness(NO_TILE_SET)
    , NonMarbleMadness(NO_TILE_SET)
    , SetStart(0)
    , NextVariant(nullptr)
    , ToSnowTheater(-1)
    , ToTemperateTheater(-1)
    , AnimIndex(-1)
    , AnimXOffset(0)
    , AnimYOffset(0)
    , AnimAttachesTo(-1)
    , AnimZAdjust(0)
    , Reserved1(reserved1 & 0xFF)
    , Morphable(false)
    , IsShadowCaster(false)
    , AllowToPlace(true)
    , RequiredForRMG(false)
    , Width(0)
    , Height(0)
    , Reserved2(reserved2 & 0xFF)
    , VariantCount(1)
    , IsLazy(false)
    , FileName()
    , AllowBurrowing(true)
    , AllowXelorite(false)
    , UseCount(0)
{
    if (name != nullptr) {
        std::snprintf(Name, sizeof(Name), "%s", name);
    }
    Effect_Defaults();
    Create_ID();
    // A variant stays out of the list because it shares its main type's place and is reached and
    // deleted through NextVariant.
    if (!variant) {
        Add_Growing(IsoTileTypes, this);
    }
}

IsometricTileTypeClass::~IsometricTileTypeClass()
{
    // Deleting the next variant runs this same destructor there, so the rest of the chain goes
    // too.
    delete NextVariant;
    NextVariant = nullptr;
    IsoTileTypes.Delete(this);
    Release_Image();
}

HRESULT IsometricTileTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    return Save_Record(stream, clear_dirty,
                       [](SaveStream& out, ObjectTypeClass& type) { Transfer_Fields(out, static_cast<I&>(type)); });
}

HRESULT IsometricTileTypeClass::Load(IStream* stream)
{
    if (TheaterRows.Drop_Tile_Light_Converts != nullptr) {
        TheaterRows.Drop_Tile_Light_Converts();
    }
    // Must come before the record is read: the old image and radar shades belong to the old
    // fields, and loading overwrites Width and Height.
    Release_Image();
    const HRESULT result =
        Load_Record(stream, [](LoadStream& in, ObjectTypeClass& type) { Transfer_Fields(in, static_cast<I&>(type)); });
    if (FAILED(result)) {
        return result;
    }
    // The count is a divisor and a walk length; the sizes come from a file.
    if (VariantCount < 1 || Width < 0 || Height < 0 || Width > 0xFF || Height > 0xFF) {
        return E_FAIL;
    }
    // A type that had its file reads it again; the file decides the sizes.
    const bool had_file = Width * Height > 0;
    // The saved sizes have told whether there was a file, and the range check before kept their
    // product small (at most 255 * 255). They are cleared so that a type whose file can't be read
    // covers no cells; that case still returns S_OK.
    Width = 0;
    Height = 0;
    if (had_file && FileName[0] != '\0') {
        Load_Tile_File();
    }
    return S_OK;
}

void IsometricTileTypeClass::Detach(AbstractClass* target, bool all)
{
    ObjectTypeClass::Detach(target, all);
    type_fields::Drop(NextVariant, target);
    // The animation is held as an index, so the registry entry it names is compared with the
    // target, after a range check.
    if (AnimIndex >= 0 && AnimIndex < AnimTypeRegistry.Count() &&
        static_cast<AbstractClass*>(AnimTypeRegistry[AnimIndex]) == target) {
        AnimIndex = -1;
    }
}

void IsometricTileTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    ObjectTypeClass::Compute_CRC(crc);
    // Folds in the number of radar entries, not their colours. That number, Width and Height are 0
    // without an image, so the result also depends on whether the file is loaded.
    type_fields::Fold_Fields(crc, TileIndex, MarbleMadness, NonMarbleMadness, SetStart, RadarColors.Count(),
                             NextVariant, ToSnowTheater, ToTemperateTheater, AnimAttachesTo, AnimZAdjust, Reserved1,
                             Morphable, IsShadowCaster, Width, Height, Reserved2, VariantCount);
}

// Reads the file as it stands: a lazy type not yet loaded gives just the end mark. The buffer is
// shared by all types, so the next call overwrites the list. With Width 3, sub-tile 4 becomes cell
// (1, 1).
const Cell* IsometricTileTypeClass::Occupy_List(bool) const
{
    int32_t used = 0;
    for (int32_t n = 0; n < File.Count(); ++n) {
        if (File.Record(n) != nullptr) {
            OccupyBuffer[used++] = Cell(n % Width, n / Width);
        }
    }
    OccupyBuffer[used] = Cell(END, END);
    return OccupyBuffer;
}

const ShapeFile* IsometricTileTypeClass::Get_Image()
{
    // A lazy type whose file is missing or refused keeps a null Image, so each later call tries
    // the file again.
    if (Image == nullptr && IsLazy) {
        Load_Tile_File();
    }
    return Image;
}

bool IsometricTileTypeClass::Is_Loaded()
{
    return Get_Image() != nullptr;
}

int32_t IsometricTileTypeClass::Load_Tile_File()
{
    Release_Image();
    const void* data = nullptr;
    int32_t size = 0;
    bool allocated = false;
    if (!Fetch_Theater_File(FileName, data, size, allocated)) {
        return 0;
    }
    Take_Image(data, size, allocated);
    // The bytes may have been read and then refused by Take_Image, so the image is checked before
    // a size is reported.
    return Image != nullptr ? size : 0;
}

void IsometricTileTypeClass::Take_Image(const void* data, int32_t size, bool allocated)
{
    Release_Image();
    Set_Image(data, size, allocated);
    // Set_Image comes first because the view reads the stored bytes. If the view refuses them, the
    // release drops them again, so Image and File are either both usable or both empty.
    if (Image == nullptr || !File.Attach(Image->Data, Image->Size)) {
        Release_Image();
        return;
    }
    Width = File.Width();
    Height = File.Height();
    // Needs File attached, as it reads the colours out of the records.
    Build_Radar_Colors();
}

void IsometricTileTypeClass::Release_Image()
{
    // The view points into the image's bytes, so it is reset before they are freed.
    File.Reset();
    Free_Image_Data();
    Free_Radar_Colors();
    Width = 0;
    Height = 0;
}

int32_t IsometricTileTypeClass::Wrap(int32_t n) const
{
    const int32_t count = File.Count();
    if (count <= 0) {
        return -1;
    }
    // The remainder of a negative number is negative in C++, so the count is added back: with 4
    // sub-tiles, -1 becomes 3 and 6 becomes 2. The check above avoids a division by zero.
    n %= count;
    return n < 0 ? n + count : n;
}

const uint8_t* IsometricTileTypeClass::Loaded_Record(int32_t n)
{
    // Loads first, since Wrap needs the count from the file. If the load fails the count is 0 and
    // the result is null.
    Get_Image();
    const int32_t wrapped = Wrap(n);
    return wrapped >= 0 ? File.Record(wrapped) : nullptr;
}

bool IsometricTileTypeClass::Has_SubTile(int32_t n, bool load)
{
    // Only the type found in the list under its own index loads here; a variant answers from what
    // it already has. The number isn't wrapped, so it has to be a real sub-tile number.
    const bool main_type = TileIndex >= 0 && TileIndex < IsoTileTypes.Count() && IsoTileTypes[TileIndex] == this;
    if (load && IsLazy && Image == nullptr && main_type) {
        Load_Tile_File();
    }
    return File.Record(n) != nullptr;
}

LandType IsometricTileTypeClass::SubTile_Land_Type(int32_t n)
{
    const uint8_t* const record = Loaded_Record(n);
    // The mask keeps the index within the 16 entries whatever the file holds: 0x19 reads entry 9,
    // water.
    return record != nullptr ? TerrainLands[record[TileFileView::TERRAIN_TYPE] & 0x0F] : LAND_CLEAR;
}

int32_t IsometricTileTypeClass::SubTile_Ramp(int32_t n)
{
    const uint8_t* const record = Loaded_Record(n);
    // The byte is signed, so 0xFF reads as -1.
    return record != nullptr ? int8_t(record[TileFileView::RAMP_TYPE]) : 0;
}

bool IsometricTileTypeClass::SubTile_Is_Damageable(int32_t n)
{
    const uint8_t* const record = Loaded_Record(n);
    return record != nullptr && (TileFileView::Flags(record) & TileFileView::FLAG_DAMAGED) != 0;
}

bool IsometricTileTypeClass::SubTile_Extent(int32_t n, int32_t& width, int32_t& height)
{
    // On false, width and height are left untouched.
    if (Get_Image() == nullptr) {
        return false;
    }
    width = TileFileView::BLOCK_WIDTH;
    height = TileFileView::BLOCK_HEIGHT;
    const int32_t wrapped = Wrap(n);
    const uint8_t* const record = wrapped >= 0 ? File.Record(wrapped) : nullptr;
    if (record != nullptr) {
        const TRect<int32_t> box = TileFileView::Picture_Box(record);
        width = box.Width;
        height = box.Height;
    }
    return true;
}

int32_t IsometricTileTypeClass::SubTile_Rise(int32_t n)
{
    Get_Image();
    const uint8_t* const record = File.Record(n);
    if (record == nullptr || (TileFileView::Flags(record) & TileFileView::FLAG_EXTRA) == 0) {
        return 0;
    }
    // Negative when the extra image starts above the diamond: with Y 15 and EXTRA_Y -33 the result
    // is -48. Unlike most queries here, the number isn't taken modulo.
    return TileFileView::Field(record, TileFileView::EXTRA_Y) - TileFileView::Field(record, TileFileView::Y);
}

void IsometricTileTypeClass::SubTile_Pixel_Offset(int32_t column, int32_t row, int32_t& x, int32_t& y)
{
    // One column goes half a block right and down, one row half a block left and down. Column 2,
    // row 1 gives x = 60 - 30 = 30 and y = 30 + 15 = 45.
    x = column * TileFileView::BLOCK_WIDTH / 2 - row * TileFileView::BLOCK_WIDTH / 2;
    y = column * TileFileView::BLOCK_HEIGHT / 2 + row * TileFileView::BLOCK_HEIGHT / 2;
}

IsometricTileTypeClass* IsometricTileTypeClass::Select_Variant(int32_t n)
{
    // With 3 variants, 7 becomes 1. Zero or a negative number takes no step and returns this type,
    // and a chain shorter than the count ends at its last type, so the result is never null.
    if (VariantCount > 0 && n > VariantCount - 1) {
        n %= VariantCount;
    }
    IsometricTileTypeClass* type = this;
    for (int32_t step = 0; step < n && type->NextVariant != nullptr; ++step) {
        type = type->NextVariant;
    }
    return type;
}

const uint16_t* IsometricTileTypeClass::Radar_Shade_Pair(int32_t n, int32_t shade)
{
    Get_Image();
    if (n < 0 || n >= RadarColors.Count() || shade < 0 || shade >= RADAR_SHADES || RadarColors[n] == nullptr) {
        return nullptr;
    }
    return RadarColors[n] + 2 * shade;
}

uint16_t IsometricTileTypeClass::Radar_Shade(int32_t n, int32_t shade, bool right)
{
    const uint16_t* const pair = Radar_Shade_Pair(n, shade);
    return pair != nullptr ? pair[right ? 1 : 0] : 0;
}

void IsometricTileTypeClass::Free_Radar_Colors()
{
    for (int32_t i = 0; i < RadarColors.Count(); ++i) {
        delete[] RadarColors[i];
    }
    RadarColors.Clear();
}

void IsometricTileTypeClass::Build_Radar_Colors()
{
    Free_Radar_Colors();
    // Adds an entry for holes as well, so that an index into RadarColors is the sub-tile number.
    // The entry is null for a hole or when memory ran out, and Radar_Shade_Pair checks for that.
    for (int32_t n = 0; n < File.Count(); ++n) {
        const uint8_t* const record = File.Record(n);
        uint16_t* shades = record != nullptr ? new (std::nothrow) uint16_t[2 * RADAR_SHADES] : nullptr;
        if (shades != nullptr) {
            for (int32_t side = 0; side < 2; ++side) {
                const uint8_t* const colour =
                    record + (side == 0 ? TileFileView::RADAR_LEFT : TileFileView::RADAR_RIGHT);
                for (int32_t i = 0; i < RADAR_SHADES; ++i) {
                    // Runs from 0 at the first shade to 1 at the last, blending from the file's
                    // colour to one 1.4 times as bright. A component of 120 goes from 120 through
                    // 144 at step 6 to 168; one of 200 ends at 255, because the bright end is
                    // limited before the blend.
                    const double t = i * (1.0 / 12.0);
                    uint8_t rgb[3];
                    for (int32_t c = 0; c < 3; ++c) {
                        const double bright = Clamp_Component(colour[c] * 1.4);
                        rgb[c] = Clamp_Component(colour[c] * (1.0 - t) + bright * t);
                    }
                    // Left and right alternate, the layout that Radar_Shade_Pair relies on when it
                    // steps by 2 * shade.
                    shades[2 * i + side] = DSurface::Pack_RGB(rgb[0], rgb[1], rgb[2]);
                }
            }
        }
        RadarColors.Add(shades);
    }
}

const Cell* IsometricTileTypeClass::Shadow_Cells() const
{
    if (!IsShadowCaster) {
        return nullptr;
    }
    // The first set whose 40 tiles include this one decides, and the tile's place in it picks the
    // list. The result points into a constant table, so callers may keep it.
    for (const int32_t start : ShadowCasterSets) {
        const int32_t tile = TileIndex - start;
        if (tile >= 0 && tile < SHADOW_TILES) {
            return ShadowCellLists[size_t(tile)].Cells;
        }
    }
    return nullptr;
}
