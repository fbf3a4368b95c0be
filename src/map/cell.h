#pragma once
#include <cstdint>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/wide_char.h"
#include "map/land_type.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"
#include "rules/speed_type.h"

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
    // The fields after the common part are gathered first and written at
    // once; a load reads them in one block the same way.
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Save(stream, 0): for checksums, which save every cell of the map.
    HRESULT Save_Gathered(IStream* stream);
    // Save(stream, 0) written field by field, each through the stream.
    HRESULT Save_Field_By_Field(IStream* stream);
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
    // Bridge decks (map/cell_bridge.cpp). The deck of the bridge piece this
    // cell holds goes up (intact) or down along direction 0..7: this cell,
    // the two ahead and the one behind carry it, the third ahead loses its
    // colour pulse, and for direction 6 the cell behind and one east lies in
    // its shadow. Cells off the grid are left alone. A deck taken down
    // collapses the contents of each deck cell.
    void Set_Bridge_Deck(int32_t direction, bool intact);
    // The deck over the cell went: the ground chain is crushed, the deck
    // chain falls, the cell joins MapClass::CollapsedDeckCells and debris
    // may fly. Nothing while the map is being edited.
    void Collapse_Contents();
    // After the ground changed: what can no longer enter the cell (move
    // result 7), and the movers of the 5 x 5 cells around heading into it
    // that could not enter, are killed.
    void Check_Stranded_Objects();
    // After a bridge changed: while something occupies the deck, every mover
    // of the 5 x 5 cells around heading onto it is killed.
    void Update_After_Bridge_Change();
    // The first ten ground objects drop to the ground; vehicles and
    // aircraft take the cell's slope.
    void Settle_Objects();
    // The ground height at a lepton point inside the cell; a slope past the
    // table counts as flat.
    int32_t Height_At(const Coordinate& coord) const;
    // Level, 4 higher for a bridge piece whose deck counts.
    int32_t Effective_Level() const;
    // Whether the cell's overlay is the wall of overlay type `type`; -1 asks
    // for either of the two breakable walls, overlay 2 or 26. The direction
    // is the callers' (-1: the cell itself); the cell's own test ignores it.
    bool Has_Wall_Overlay(int32_t type = -1, int32_t direction = -1) const;
    // Whether the cell stops low gas and sparks where no building stands:
    // a wall or rock land type. The two arguments are the callers' (-1, -1).
    bool Is_Obstructing(int32_t a = -1, int32_t b = -1) const;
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

    // Ground and ramp tiles from the four side neighbours (map/
    // cell_attributes.cpp); true when IsoTileTypeIndex changed. Recalc_LAT
    // is the ground steps alone.
    bool Smooth_Tile();
    bool Recalc_LAT();
    // Land, slope, passability and the two grid entries from the tile, the
    // overlay and the objects; a level other than -1 becomes Level for a
    // cell with a tile. Nothing for the null cell.
    void Recalc_Attributes(int32_t level = -1);
    void Recalc_Passability();
    // Whether the resource may appear here; the type is not looked at.
    bool Can_Hold_Xelorite(const XeloriteClass* type) const;

    // Movers (map/cell_move.cpp). Whether a mover of the speed type can
    // stand here now; a speed type outside the land table never can, but
    // "Winged" always. zone and level -1 ask for any.
    bool Is_Clear_To_Move(::SpeedType speed, bool ignore_infantry, bool ignore_vehicles, int32_t zone,
                          int32_t movement_zone, int32_t level, bool bridge_flag) const;
    // Whether this cell of a foundation may take a building of the type for
    // the house; speed type -1 asks the type whether it is naval. Never
    // while the map's building test is missing.
    bool Can_Place_Building(::SpeedType speed, const BuildingTypeClass* type, HouseClass* house) const;
    // Walls and resource fields on the cell. Wall_Update joins the wall
    // pieces of the cell and its four side neighbours; Settle_Xelorite sets
    // a resource field's stage from its neighbours and answers its value.
    void Wall_Update();
    int32_t Settle_Xelorite();
    // Units of resource taken out of the cell (at most `amount`).
    int32_t Reduce_Xelorite(int32_t amount);
    // Growth and spread of a resource field (map/cell_growth.cpp). A stage
    // below the top rises by one. Spreading needs the scenario's spread
    // option unless forced, and a neighbour that may take a new field; the
    // new field is of this cell's resource at stage 0. Receiving needs a
    // cell that may hold resource and, unless `any_object`, no terrain
    // object on it.
    bool Grow_Xelorite();
    bool Can_Xelorite_Grow() const;
    bool Can_Xelorite_Spread();
    bool Spread_Xelorite(bool forced);
    bool Can_Receive_Xelorite(bool any_object) const;
    // Veins (map/cell_veins.cpp): overlay 126, data 0..47 a tendril
    // (3 x neighbour mask + variant), 48..50 full on flat ground, 51 + 2 x
    // slope + variant full on a ramp. The mask has bit i for the side
    // neighbour in direction 2i that holds full veins.
    int32_t Vein_Neighbour_Mask();
    bool Can_Hold_Veins();
    // Full veins here, the side neighbours' tendrils reshaped; nothing when
    // the cell may not hold them.
    void Grow_Veins();
    // Back to a tendril (or nothing), the neighbours' tendrils reshaped.
    void Remove_Veins();
    // Through the veinhole whose network holds the cell, else Remove_Veins.
    void Destroy_Veins();
    // One attack animation per techno standing in full veins; then none
    // until the animation clears CELL2_ANIMATED.
    void Vein_Attack();
    // A weeder's harvest: the veins of a Weeds cell with full veins go.
    void Reduce_Weeds();
    // A wall cell's OverlayOwnerIndex: the house of the nearest building
    // whose country owns walls, -1 for none.
    void Assign_Wall_Owner();
    // Walls (map/cell_walls.cpp). The wall data byte holds the damage level
    // in its high nibble and the joins in its low one: bit k for the side
    // neighbour in direction 2k. Whether a wall of overlay type `type` in
    // the cell next to this one, seen from there in `direction`, joins this
    // cell: the same wall, or a gate or tower standing here.
    bool Wall_Connects(int32_t type, int32_t direction) const;
    // One damage step for the cell's wall piece (-1 destroys it); a hit
    // below the type's strength steps only by a seeded draw, outside
    // scenario set-up. True when the piece fell.
    bool Reduce_Overlay(int32_t damage);
    // The first building of the ground chain when its type is a gate.
    ObjectClass* Cell_Gate() const;
    // Resource (map/cell_resource.cpp). The index in Xelorites of the
    // cell's resource, -1 for none; what the field is worth (Value per
    // stage); the resource's UI name, null for none.
    int32_t Get_Xelorite_Type() const;
    int32_t Get_Xelorite_Value() const;
    const WideChar* Get_Xelorite_Name() const;
    // Puts `stages` stages of resource type `type` into the cell: a new
    // field where one may lie, else onto a growing field of that type
    // (capped at the top stage). Refused: a type outside Xelorites, stages
    // below 1 or not below 12.
    bool Place_Xelorite(int32_t type, int32_t stages);
    // The crate of the cell, if any, taken by `picker` (map/cell_crate.cpp):
    // false when the picker must stop (its crate's trigger killed it, or a
    // crate's vehicle was placed).
    bool Crate_Pickup(ObjectClass* picker);
    void Uncloak_Objects();
    // The direction of the step from the cell holding coord to this one,
    // bent by one where a diagonal step cuts past a cliff; -1 for the same
    // cell or one that is no neighbour.
    int32_t Direction_From_Coord(const Coordinate& coord) const;
    // Tubes: an entrance has a tube of Tubes and the Tunnel land.
    bool Is_Tube_Entrance() const;
    TubeClass* Get_Tube() const;
    bool Can_Enter_Tube(const ObjectClass* object) const;
    // An entrance here or ending within three cells north or west.
    bool Tube_Neighbour_Test() const;
    // An entrance here or at (1, 1), (2, 2), (1, 2) or (2, 1) from here.
    bool Tube_Block_Test() const;
    bool Can_Burrow() const;
    bool Is_Buildable_Land() const;
    // Leptons above height 0 that a jump-jet hovers at to clear the cell.
    int32_t Jumpjet_Clearance_Height() const;
    // Queues the cell's screen area and its radar spot for redrawing
    // (map/cell_geometry.cpp).
    void Redraw_Cell();
    // The cell and the six cells after it towards +X +Y that the view
    // draws over the same spot (2k - 1 to 2k + 1 levels above this one at
    // step k) forget their remembered objects and are redrawn.
    void Refresh_Diagonal();

    // Lighting (map/cell_light.cpp). Intensities and tints in thousandths
    // (1000 normal, kept within 0..2000), the scale 16.16. Compute_Light
    // changes nothing; the null cell and unplaced cells get neutral light.
    void Compute_Light(int32_t& scale, int32_t& source_light, int32_t& intensity, int32_t& draw_intensity,
                       int32_t& deck_intensity, int32_t& red, int32_t& green, int32_t& blue) const;
    // A null converter computes the light and picks the converter of its
    // quantised tint (the cell's own when it matches); the values passed
    // are then ignored. A converter stores it with the values given.
    void Set_Light(LightConvertClass* convert, int32_t scale, int32_t source_light, int32_t intensity,
                   int32_t draw_intensity, int32_t deck_intensity);
    // What Set_Light(nullptr, ...) would store; no use count changes.
    void Get_Light(LightConvertClass*& convert, int32_t& scale, int32_t& source_light, int32_t& intensity,
                   int32_t& draw_intensity, int32_t& deck_intensity) const;
    // The three intensities again from SourceLight and LightScale, after the
    // scenario's ambient light changed; tint and converter stay.
    void Refresh_Intensity();
    // The converter the cell's tile is drawn through, lighting the cell
    // first when it has none yet; null while no theater palette is loaded.
    LightConvertClass* Light_Convert();
    static void Add_Converter_User(LightConvertClass* convert);
    // Lowers the count only while a game is in progress.
    static void Remove_Converter_User(LightConvertClass* convert);

    // Radar and map preview (map/cell_colors.cpp). The radar's two pixels
    // of the cell (both the same colour); the preview's two 16-bit display
    // pixels, the first in the high half.
    void Radar_Colors(RGBClass& left, RGBClass& right) const;
    uint32_t Preview_Color() const;

    // Drawing (map/cell_draw.cpp). The point is the top-left corner of the
    // cell's diamond box at height 0, the window the clip in screen pixels;
    // all draw onto DrawingSurface, lighting the cell first when it has no
    // converter. Any tile index that names no tile type draws the clear
    // tile; sub-tiles past the template's last cell draw its last.
    void Draw_Tile(const Point2D& point, const TRect<int32_t>& window);
    // Sub-tile 0 of the theater's first tile through the first lit
    // converter.
    void Draw_Plain_Tile(const Point2D& point, const TRect<int32_t>& window);
    // The extra image of the tile's sub-tile again, over what stands on it.
    void Draw_Tile_Extra(const Point2D& point, const TRect<int32_t>& window);
    // Asked only of a cell with an overlay. A bridge deck is drawn once per
    // game frame, redraw stamp and window.
    void Draw_Overlay(const Point2D& point, const TRect<int32_t>& window);
    void Draw_Overlay_Shadow(const Point2D& point, const TRect<int32_t>& window);
    // Where the overlay is drawn from the drawing point.
    Point2D Overlay_Offset() const;
    // Screen rectangles of the tile, the overlay and its shadow, from the
    // tactical view's place of the cell; empty without a view or where
    // nothing is drawn.
    TRect<int32_t> Tile_Rect() const;
    TRect<int32_t> Overlay_Rect() const;
    TRect<int32_t> Overlay_Shadow_Rect() const;

    // Infantry spots (map/cell_spots.cpp). Spot 0 is the centre, 1 to 4 the
    // corners of low X low Y, high X low Y, low X high Y, high X high Y.
    static constexpr int32_t SPOT_COUNT = 5;
    // The spot a point lies in: 0, 2, 3 or 4 (the low corner counts as the
    // centre).
    static int32_t Spot_Index(const Coordinate& coord);
    // Where spot 0..SPOT_COUNT - 1 lies inside a cell, in leptons from its
    // origin.
    static Cell Spot_Offset(int32_t spot);
    // Spots 0 and 1 are never free.
    bool Is_Spot_Free(int32_t spot, bool alt) const;
    // A free spot for an object at or coming to coord, at the ground height
    // of coord (raised to the deck with alt); (0, 0, 0) when none is free.
    // With keep, the spot of coord whatever holds it.
    Coordinate Free_Spot_Coord(const Coordinate& coord, bool keep, bool alt);
    // Asks the objects of the chain to scatter away from the threat.
    void Scatter_Objects(const Coordinate& threat, bool forced, bool unconditional, bool alt);
    // The threat goes to every other house's region of this cell, but for
    // the human houses allied with `house`.
    void Notify_Houses(int32_t house, int32_t threat);

    // Coverage per house (map/cell_counters.cpp). A house index outside
    // 0..23 (counters) or 0..31 (bits) changes nothing and answers false.
    bool Cloaked_By(int32_t house) const;
    void Set_Cloaked_By(int32_t house);
    void Clear_Cloaked_By(int32_t house);
    bool Count_Is_Positive(int32_t house) const;
    void Sensor_Add(int32_t house);
    void Sensor_Remove(int32_t house);
    // Disguise detection covers the cell for the house.
    bool Cell_Counter_B(int32_t house) const;
    void Disguise_Detect_Add(int32_t house);
    void Disguise_Detect_Remove(int32_t house);
    // The house's objects here are hidden from the player: cloaked by it,
    // and the player neither is that house nor senses the cell.
    bool Is_Cloaked_For_Player(int32_t house) const;
    // -1 without the house's mark here; else bit d for each direction d
    // whose neighbour has the mark.
    int32_t House_Mark_Neighbours(int32_t house);
    bool Is_Irradiated() const;
    // Capped at the rules' RadLevelMax, truncated.
    int32_t Radiation_Level() const;
    void Add_Radiation(double amount);
    // Never below 0.
    void Reduce_Radiation(double amount);
    // A house's flag: placed where none stands and a tracked mover could
    // stand; stores the house in OverlayOwnerIndex.
    bool Place_Flag(int32_t house);
    bool Remove_Flag();

    // Fog and shroud (map/cell_fog.cpp). The column of a cell is the cells
    // (X + k, Y + k) whose level is within one of 2k: those drawn on the
    // same screen spot.
    void Fog_Cell_Column();
    void Unfog_Cell_Column();
    void Free_Fogged_Objects();
    // The shroud counter never goes above GapCount; it skips 0 both ways.
    void Shroud_Count_Up();
    void Shroud_Count_Down();
    void Mark_Seen();
    // The map's shroud and fog tests at the cell's centre.
    bool Is_Shrouded();
    bool Is_Fogged();

    // Shroud, fog and placement marks (map/cell_shroud_draw.cpp). The point
    // is the top-left corner of the cell's diamond box in the tactical view,
    // the window its clipping rectangle.
    // Stores the cell's shroud and fog edge frames and darkens the alpha
    // ring with them: -2 as frame 15, -1 not at all; fog only while the
    // scenario has fog of war and the player's fog is not lifted.
    void Draw_Shroud_Fog(const Point2D& point, const TRect<int32_t>& window);
    // One frame of the darkness shape into ABuffer: "SHROUD.SHP" (or
    // "FOG.SHP" under fog of war) replaces every value but where the frame
    // holds 0xFE; "FOG.SHP" darkens further where the frame holds 0x7F or
    // less. A missing frame, packed frame or ring writes nothing.
    static void Shroud_To_ABuffer(const Point2D& point, const TRect<int32_t>& window, int32_t frame);
    static void Fog_To_ABuffer(const Point2D& point, const TRect<int32_t>& window, int32_t frame);
    // Draws the placement grid's mark of a cell under one of the display's
    // two placement cursors and answers whether the pending building may
    // stand here; a cell under no cursor draws nothing and answers false.
    bool Draw_Placement_Mark(const Point2D& point, const TRect<int32_t>& window, int32_t unused);
    // The darkness shapes are fetched again at the next draw (their bytes
    // are copied on fetch, so a closed archive leaves nothing dangling).
    static void Forget_Darkness_Shapes();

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
    // The passability entry and level of the map's two grids.
    void Write_Zone_Grids();
    // The land table's factor and flag; 0 and false outside the table.
    static float Land_Speed(int32_t land, int32_t speed);
    static bool Land_Buildable(int32_t land);

    ObjectClass*& Chain(bool alt) { return alt ? AltObject : FirstObject; }
    ObjectClass* Chain(bool alt) const { return alt ? AltObject : FirstObject; }
};
