#pragma once
#include <cstdint>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "map/land_type.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// One cell of the map: its ground, overlay, occupants and what each house sees
// of it. The map makes one for every position of its diamond and finds it by
// position; every question about the ground is asked of a cell.
//
// Objects stand in two chains linked through ObjectClass::Next: the ground's
// (FirstObject) and the bridge deck's above it (AltObject). Buildings keep to
// the tail of a chain, every other object goes to its head.
//
// Saved record after the common part: the fields below in their order
// (map/cell_fields.h), but for LightConvert, PassabilityClass, PixelFX and
// the two redraw fields; pointers as save keys, FoggedObjects as 1 or 0
// (whether the list follows), Radiation as its 64 bits. When FoggedObjects
// is there the record ends with its count and each entry's save key.
class CellClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("C1BF99CE-1A8C-11D2-8175-006008055BB5");
    static constexpr int32_t HOUSE_COUNTERS = 24;
    // IsoTileTypeIndex of the clear tile.
    static constexpr int32_t CLEAR_TILE = 0xFFFF;
    // SlopeType runs from 0 (flat) to this.
    static constexpr uint8_t LAST_SLOPE = 20;
    // Overlays that a loaded cell drops.
    static constexpr int32_t DROPPED_OVERLAYS[2] = {179, 242};
    // Far more remembered objects than one cell can show.
    static constexpr int32_t MAX_FOGGED = 1024;

    // The defaults below and a new ID.
    CellClass();
    // Load form: defaults, no ID.
    explicit CellClass(const NoInitClass& marker);
    // Deletes the fogged-object list (not the objects) and the colour pulse.
    ~CellClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // Refused: a position outside 0..511 (or off the diamond of a map that
    // has one), a slope past the table, a fogged list shorter than its count.
    // A loaded cell takes its place in the map, deleting what was there.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Drops the cell's references to target: its tag (and its place among
    // the tagged cells), its bridge owner, a fogged object.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_CELL; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // (X * 256 + 128, Y * 256 + 128, the ground height there).
    Coordinate Center_Coord() const override;
    // The centre, raised by a bridge height under a bridge deck.
    Coordinate Render_Coord() const override;
    // Not on a water-set tile.
    bool On_Ground() const override;
    RTTIType What_Kind() override { return RTTI_CELL; }

    // Back to the defaults with a new ID, in place.
    void Reinitialise();
    // Takes the whole state of `from` but for its own position, the common
    // part, and the lit converter and colour pulse (which are remade on
    // demand); the fogged-object list is copied.
    void Copy_State(const CellClass& from);

    void Set_Cell(const Cell& cell) { MapCoords = cell; }
    Coordinate Cell_Center_Coord() const { return Center_Coord(); }
    // The neighbouring cell object in direction 0..7 (the null cell off the
    // map); any other direction gives this cell.
    CellClass* Adjacent_Cell(int32_t direction);
    // Lists the cell among the tagged cells for every tag it is given, even
    // twice; a null tag leaves it listed.
    void Set_Tag(TagClass* tag);
    void Set_RadSite(RadSiteClass* site) { RadSite = site; }
    RadSiteClass* Get_RadSite() const { return RadSite; }
    int32_t Has_Bridge_Deck() const;
    // The ground height at a lepton point inside the cell; a slope past the
    // table counts as flat.
    int32_t Height_At(const Coordinate& coord) const;
    // Level, 4 higher for a bridge piece whose deck counts.
    int32_t Effective_Level() const;
    // Claims the air position over the cell for a jump-jet: false when
    // another one holds it. Null frees it.
    bool Set_Jumpjet(FootClass* unit);

    // Which theater tile set the cell's tile belongs to, each set taken as
    // its usual number of tiles from its first (map/theater/tile_sets.h); a
    // set the theater lacks holds no tile. 0 and 65535 are the clear tile.
    bool Is_Clear_Tile() const;
    bool Is_Water_Set_Tile() const;
    bool Is_Ramp_Tile() const;
    // Cliffs, the cliff-like sides of waterfalls (by sub-tile), cliff ramps,
    // water caves, bridges, destroyable cliffs and water cliffs.
    bool Is_Cliff_Like() const;
    bool Is_Shore_Tile() const;
    bool Is_Water_Or_Shore_Tile() const;
    bool Is_Misc_Pave_Tile() const;
    bool Is_Pave_Tile() const;
    bool Is_Dirt_Road_Tile() const;
    bool Is_Paved_Road_Tile() const;
    bool Is_Paved_Road_End_Tile() const;
    bool Is_Paved_Road_Slope_Tile() const;
    bool Is_Median_Tile() const;
    bool Is_Bridge_Tile() const;
    bool Is_Wood_Bridge_Tile() const;
    bool Is_Clear_To_Sand_Tile() const;
    // The green tile itself, or a clear-to-green transition.
    bool Is_Green_Tile() const;
    bool Is_Destroyable_Cliff() const;
    // Which of `count` variants of tile `tile` the cell shows, from the
    // position of the tile's first cell; 0 when the tile has no file.
    int32_t Tile_Variant(int32_t tile, int32_t count) const;

    // The chains. An object already in the chain is left where it is.
    void Add_Object(ObjectClass* object, bool alt);
    void Remove_Object(ObjectClass* object, bool alt);
    // The first object of the kind in the chain; null while no game runs.
    ObjectClass* Find_Object(RTTIType kind, bool alt) const;
    ObjectClass* Cell_Building() const;
    ObjectClass* Cell_Terrain(bool alt) const;
    ObjectClass* Cell_Unit(bool alt) const;
    ObjectClass* Cell_Aircraft(bool alt) const;
    ObjectClass* Cell_Infantry(bool alt) const;
    // The techno of the chain whose centre is nearest the pick point (7
    // leptons per unit of offset from the cell's north corner); the first
    // of equals.
    ObjectClass* Nearest_Object(const Point2D& offset, bool alt, const ObjectClass* excluded) const;
    // A resting aircraft first (always from the ground), then the nearest
    // techno of the chain, then a terrain object.
    ObjectClass* Cell_Find_Object(const Point2D& offset, bool alt) const;

    Cell MapCoords;
    // Owned; null while nothing is remembered.
    DynamicVectorClass<FoggedObjectClass*>* FoggedObjects = nullptr;
    CellClass* BridgeOwnerCell = nullptr;
    LightConvertClass* LightConvert = nullptr;
    int32_t IsoTileTypeIndex = CLEAR_TILE;
    TagClass* AttachedTag = nullptr;
    BuildingTypeClass* Rubble = nullptr;
    int32_t OverlayTypeIndex = -1;
    int32_t SmudgeTypeIndex = -1;
    int32_t PassabilityClass = 0;
    int32_t OverlayOwnerIndex = -1;
    int32_t DrawFrame = -1;
    TRect<int32_t> DrawWindow;
    uint32_t CloakedByHouses = 0;
    int16_t SensorCounts[HOUSE_COUNTERS] = {};
    int16_t DisguiseDetectCounts[HOUSE_COUNTERS] = {};
    uint32_t HouseMarks = 0;
    FootClass* Jumpjet = nullptr;
    ObjectClass* FirstObject = nullptr;
    ObjectClass* AltObject = nullptr;
    ::LandType LandType = LAND_CLEAR;
    double Radiation = 0.0;
    RadSiteClass* RadSite = nullptr;
    // Owned.
    PixelFXClass* PixelFX = nullptr;
    // 16.16 fixed point.
    int32_t LightScale = 0x10000;
    int16_t SourceLight = 0;
    int16_t Intensity = 1000;
    int16_t DrawIntensity = 1000;
    int16_t DeckIntensity = 1000;
    int16_t TintRed = 1000;
    int16_t TintGreen = 1000;
    int16_t TintBlue = 1000;
    int16_t TubeIndex = -1;
    uint8_t DrawStamp = 0xFF;
    uint8_t PackExtra = 0;
    uint8_t IsoTileSubIndex = 0;
    int8_t Level = 0;
    uint8_t SlopeType = 0;
    int8_t TileHeightOffset = 0;
    uint8_t OverlayData = 0;
    uint8_t SmudgeData = 0;
    // -2 fully shrouded (fogged), -1 clear, else an edge frame.
    int8_t ShroudFrame = -2;
    int8_t FogFrame = -2;
    // Terrain objects and overlays on the eight neighbours.
    uint8_t AdjacentCount = 0;
    uint8_t OccupyFlags = 0;
    uint8_t AltOccupyFlags = 0;
    uint32_t Flags = 0;
    int32_t ShroudCount = 1;
    int32_t GapCount = 0;
    int32_t AlliedGapCount = 0;
    uint32_t Flags2 = 0;

    // The view's redraw queue: the game frame of the last queueing and
    // whether a cached edge changed since.
    int32_t DirtyFrame = -1;
    uint8_t NeedsRedraw = 0;

private:
    ObjectClass*& Chain(bool alt) { return alt ? AltObject : FirstObject; }
    ObjectClass* Chain(bool alt) const { return alt ? AltObject : FirstObject; }
};
