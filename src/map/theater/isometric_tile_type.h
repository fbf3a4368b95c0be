#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "map/land_type.h"
#include "map/theater/tile_file.h"
#include "objects/core/com_identity.h"
#include "objects/core/object_type.h"

template <typename T>
struct TRect;

// A tile of the theater: its art and the land of each cell it covers.
//
// The tile file is the type's image (ObjectTypeClass::Image, a view over
// the bytes, which the type owns when it read them itself) and is read in
// place through File, checked once when it arrives. A lazy type reads its
// file on first use. Variants of a tile (other pictures of the same cells)
// hang off its main type through NextVariant; only main types are in
// IsoTileTypes.
//
// The sub-tile queries read the file first when the type is lazy, and take
// the sub-tile number modulo Width x Height where they say so; a type
// without a file (Width x Height 0) has no sub-tile and answers 0, false or
// null.
class IsometricTileTypeClass : public ObjectTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("5AF2CE7A-0634-11D2-ACA4-006008055BB5");
    // Find_By_Name's miss.
    static constexpr int32_t NO_TILE = 65535;
    // FileName holds names of at most this many characters.
    static constexpr int32_t FILE_NAME_LENGTH = 13;
    static constexpr int32_t RADAR_SHADES = 13;

    // Tiles added to a set since the older numbering: from Start (an old
    // tile index) on, Count more.
    struct TileInsertType {
        int32_t Start;
        int32_t Count;
    };

    // Joins IsoTileTypes unless it is a variant. The low bytes of the two
    // reserved numbers are kept; the name is the ID and the type's name.
    IsometricTileTypeClass(int32_t tile_index = 0, int32_t reserved1 = 0, int32_t reserved2 = 0,
                           const char* name = nullptr, bool variant = false);
    // Deletes the variants after it and its radar shades; leaves
    // IsoTileTypes.
    ~IsometricTileTypeClass() override;

    // The whole catalogue of a theater: set values, set starts, tile types
    // and variants, inserted-tile records, palette and cliff shadows. With
    // lazy, tile files are only looked for and read when Report_Loaded finds
    // them used.
    static void Init_Theater(int32_t theater, bool lazy);
    // Counts the map's uses of every tile and variant, reads the used lazy
    // tile files and releases the others (keeping those the map generator
    // needs when asked); load_all reads every lazy file and releases none.
    static void Report_Loaded(bool load_all, bool keep_generator_tiles);
    static void Clear_Loaded_Flags();
    // The tile index of the first main type with that ID (any case);
    // NO_TILE for none or a null name.
    static int32_t Find_By_Name(const char* name);
    // A tile index of the older numbering in the current one; 65535 stays.
    static int32_t Remap_Old_Index(int32_t index);
    // Screen offset of the sub-tile at (column, row) from the tile's first.
    static void SubTile_Pixel_Offset(int32_t column, int32_t row, int32_t& x, int32_t& y);
    // Tile lighting (map/theater/light_source.cpp). Rebuilds the tile light
    // converters from the neutral one and drops every cell's converter, so
    // each cell picks its own again.
    static void Recalc_Lighting();
    // The shared converter of a tint (quantised), made and listed on first
    // use; null while there is no tile surface.
    static LightConvertClass* Find_Light_Convert(int32_t red, int32_t green, int32_t blue);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The object type's record, then the own fields (NextVariant as a key).
    // A load drops the file and reads it again when the saved type had it.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // NextVariant, and the animation (AnimIndex -1) when it is the target.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_ISOTILETYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return TileIndex; }
    // The tile stamped at the cell (IsometricTileClass::Stamp); true when
    // stamped. The house is not used.
    bool Create_And_Place(Cell cell, HouseClass* house) override;
    // A tile object of the type in limbo at cell (0, 0), the file read
    // first when lazy; the house is not used.
    ObjectClass* Create_One_Of(HouseClass* house) override;
    // Every sub-tile with a record, as (column, row), in sub-tile order.
    const Cell* Occupy_List(bool placement = false) const override;
    // The tile file, read first when lazy.
    const ShapeFile* Get_Image() override;

    // Takes the bytes of a tile file as the image (freed with it when
    // allocated); a file the view refuses leaves no image.
    void Take_Image(const void* data, int32_t size, bool allocated);
    // Reads FileName whole as the image; the file's size, 0 when it is
    // missing or refused (the type then has no image).
    int32_t Load_Tile_File();
    // Drops the image and what was built from it.
    void Release_Image();
    bool Is_Loaded();
    bool Has_SubTile(int32_t n, bool load);
    // The record of sub-tile n (not taken modulo) as the file stands, null
    // for none.
    const uint8_t* SubTile_Record(int32_t n) const { return File.Record(n); }
    // Modulo Width x Height.
    LandType SubTile_Land_Type(int32_t n);
    int32_t SubTile_Ramp(int32_t n);
    int32_t SubTile_Height(int32_t n);
    bool SubTile_Is_Damageable(int32_t n);
    // The size of what sub-tile n draws: its diamond and its extra image
    // wherever that lies (60 x 30 for a hole); false without an image.
    bool SubTile_Extent(int32_t n, int32_t& width, int32_t& height);
    int32_t SubTile_Rise(int32_t n);
    // The diamond and the extra image of sub-tile n, placed as the drawer
    // places them, into a buffer of width x height bytes whose corner is
    // that of the extent; emptied first; true when it all fitted.
    bool Copy_SubTile(int32_t n, uint8_t* buffer, int32_t width, int32_t height);
    // The type n steps along the variant chain (n taken modulo the count).
    IsometricTileTypeClass* Select_Variant(int32_t n);
    // Entry `shade` (0-12) of sub-tile n's radar shades: the right or left
    // pixel; black (the pair null) for a sub-tile without a record.
    uint16_t Radar_Shade(int32_t n, int32_t shade, bool right);
    const uint16_t* Radar_Shade_Pair(int32_t n, int32_t shade);
    // The cells a shadow caster's tile shades: six offsets from its cell,
    // (0, 0) for none, the last (0x7FFF, 0x7FFF); null for a type that is
    // no shadow caster or not among the first 40 tiles of a caster set.
    const Cell* Shadow_Cells() const;
    // The shadow the sub-tile casts, from CliffShadowShape through the first
    // tile light converter.
    void Draw_Shadow(int32_t subtile, Surface* surface, int32_t x, int32_t y, int32_t window_x, int32_t window_y,
                     const TRect<int>& clip);
    // Draws sub-tile `subtile` (modulo Width x Height) with its diamond's
    // top-left corner at (x, y) of a 16-bit surface, clipped: the picture
    // through the converter's light rows (with depth when use_depth and the
    // record has depth data), or in one of three plain modes: fill (the half
    // colour, depth 0), depth only (depth 65535) or fog.
    void Draw_SubTile(LightConvertClass* converter, int32_t subtile, Surface* surface, int32_t x, int32_t y,
                      const TRect<int>& clip, int32_t level, int32_t brightness, bool use_depth, int32_t variant,
                      bool fill, bool depth_only, bool fog, uint16_t colour);
    // The extra image of sub-tile `subtile` (modulo Width x Height) alone,
    // placed as Draw_SubTile places it, through the neutral tile light
    // converter: every pixel at the depth of screen row y less `depth`,
    // drawn where the depth buffer holds no nearer value.
    void Draw_Raised_Part(int32_t subtile, Surface* surface, int32_t x, int32_t y, const TRect<int>& clip,
                          int32_t depth);
    // The radar shades of every sub-tile from the file's colours.
    void Build_Radar_Colors();

    int32_t TileIndex;
    int32_t MarbleMadness;
    int32_t NonMarbleMadness;
    int32_t SetStart;
    // Per sub-tile: null, or RADAR_SHADES pairs {left, right}; owned.
    DynamicVectorClass<uint16_t*> RadarColors;
    // Owned.
    IsometricTileTypeClass* NextVariant;
    int32_t ToSnowTheater;
    int32_t ToTemperateTheater;
    int32_t AnimIndex;
    int32_t AnimXOffset;
    int32_t AnimYOffset;
    int32_t AnimAttachesTo;
    int32_t AnimZAdjust;
    int32_t Reserved1;
    bool Morphable;
    bool IsShadowCaster;
    bool AllowToPlace;
    bool RequiredForRMG;
    int32_t Width;
    int32_t Height;
    int32_t Reserved2;
    int32_t VariantCount;
    bool IsLazy;
    // The tile file; kept for types that are not lazy too, so that a loaded
    // game can read it again.
    char FileName[FILE_NAME_LENGTH + 3];
    bool AllowBurrowing;
    bool AllowXelorite;
    int32_t UseCount;

    // The image as checked.
    TileFileView File;

private:
    // The type's record, its file loaded first when lazy.
    const uint8_t* Loaded_Record(int32_t n);
    // Sub-tile n modulo Width x Height; -1 without sub-tiles.
    int32_t Wrap(int32_t n) const;
    void Free_Radar_Colors();
};

// Owned; in set order.
extern DynamicVectorClass<IsometricTileTypeClass::TileInsertType*> TileInserts;
