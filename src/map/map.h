#pragma once
#include <cstdint>
#include <vector>

#include "display/gscreen.h"
#include "foundation/coordinate.h"
#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/vector.h"
#include "map/objects/crate.h"
#include "map/zone_records.h"
#include "rules/speed_type.h"

namespace bridge {
struct Family;
}
struct GeneratorBrush;

// The cell grid and the map rectangles: the screen layer that holds the map.
//
// The map is a diamond on a square of 512 x 512 cell positions; entry
// (Y << 9) + X of Cells holds the cell at (X, Y) or null, and only positions
// of the diamond hold cells. With W and H the map rectangle's size, a cell
// lies on row X + Y - W and column (X - Y + W) / 2 of the rectangle; the
// diamond is rows 1 .. 2H, with |X - Y| < W on each.
//
// Lookups never answer null: a position without a cell gives NullCell, after
// writing the asked position into it. Its other fields keep what callers
// write there until it is re-initialised (by Resize_Map).
class MapClass : public GScreenClass {
public:
    static constexpr int32_t GRID_SIDE = 512;
    static constexpr int32_t GRID_SLOTS = GRID_SIDE * GRID_SIDE;
    static constexpr int32_t CRATE_COUNT = 256;
    static constexpr int32_t MOVEMENT_ZONES = 12;
    static constexpr int32_t SUBZONE_LAYERS = 3;
    // LowestLevel before it is worked out.
    static constexpr int32_t LEVEL_UNKNOWN = 13;
    // Hash buckets of the connection tables and the growth step of each.
    static constexpr int32_t TABLE_BUCKETS = 256;
    static constexpr int32_t TABLE_GROWTH = 20;

    MapClass();
    // Frees the grids and tables; the cells are Free_Cells' to delete.
    ~MapClass() override;

    // Whether the cell is mapped for the player.
    bool Is_Visible(Cell cell) override;
    // Sizes the cell vector and makes the connection tables.
    void One_Time() override;
    // The connection tables of the zones and the subzone layers, made where
    // missing; false when memory ran out.
    bool Make_Zone_Tables();
    // Before each scenario: the depth and alpha buffers emptied, crates
    // forgotten (their countdowns stopped), the lowest level unknown, the
    // redraw stamp 0.
    void Init_Clear() override;

    // An empty vector of GRID_SLOTS null entries.
    virtual void Alloc_Cells();
    // Deletes every cell; leaves GRID_SLOTS null entries.
    virtual void Free_Cells();
    // Every cell back to its defaults; none made or deleted.
    virtual void Init_Cells();
    // A tag leaves every cell that carries it; other objects are not held.
    virtual void Detach(AbstractClass* object, bool all);
    virtual bool Is_View_Panning();
    // Crates (map/map_crates.cpp). Once a frame, in a multiplayer game with
    // crates on: every crate whose life ran out goes, and a new one takes
    // its place somewhere.
    virtual void Crate_AI();
    // Gives the map a new size (rect's X and Y move the old map's contents
    // when they are carried over) and makes the cells of its diamond; only
    // the diamond keeps cells. Refused, map unchanged: a side below 1, W + H
    // above 511, or a cell vector not sized yet.
    virtual bool Resize_Map(const TRect<int32_t>& rect, bool fresh, int8_t level, bool rebuild);
    // The local (playable) rectangle: rect clipped to the map, kept 2
    // columns and 2 row pairs in from the left and top, 2 columns and 6 row
    // pairs from the right and bottom; (2, 2, 0, 0) when nothing is left.
    // The local rectangle it gives, set again, stays as it is.
    virtual void Set_Map_Dimensions(const TRect<int32_t>& rect);

    // The passability and subzone grids for the map size, every entry
    // outside; then the zone data through its rows. With `zones` false the
    // cells' states are set up but the links, zones and subzones are left
    // (the subzone layers emptied) for a Rebuild_Zone_Data that follows
    // once the cells hold their ground.
    void Init_Zone_Grids(bool zones = true);
    // The two grids alone; false when memory ran out.
    bool Size_Zone_Grids();
    // The cell's entry of the passability and subzone grids:
    // (W + H + 1) * Y + X, kept inside the grid.
    int32_t Zone_Grid_Index(const Cell& cell) const;

    // Zones (map/map_zones.cpp). Regions are the runs of one passability
    // class joined through eight neighbours without a step of two levels; a
    // zone of a movement zone is a group of touching regions it may enter.
    // Region words are 16 bits: regions past MAX_REGIONS are left unnumbered
    // (region 0, zone 0xFFFF) and the build says so.
    static constexpr int32_t MAX_REGIONS = 65534;
    static constexpr int32_t NO_ZONE = 0xFFFF;
    // Every cell's attributes, then the links, the zones and the subzones.
    // False when the zones left cells unnumbered (too many regions) or could
    // not be built.
    bool Rebuild_Zone_Data();
    // Numbers the regions and builds the twelve zone tables; the region with
    // the most entries, -1 for none. After a failed allocation the previous
    // regions and tables stay.
    int32_t Build_Zones();
    // The span flood of one region from its seed entry; the entries it
    // numbered. `right`: how far the seed's rightward run went (-1: not even
    // the seed).
    int32_t Flood_Region(PassabilityEntry* seed, uint16_t region, int32_t& right);
    // The zone of the cell for the movement zone; on a bridge deck with
    // on_bridge, the zone of the link's end (-1 when no link passes).
    // 0xFFFF for a movement zone outside 0..11 or before the first build.
    int32_t Zone_At(const Cell& cell, int32_t movement_zone, bool on_bridge);
    bool Is_Zone_Reachable(const Cell& a, const Cell& b, int32_t movement_zone, bool a_on_bridge,
                           bool b_on_bridge, bool lenient_b);
    // (W + H + 1) * Y + X, not clamped.
    int32_t Zone_Grid_Index_Raw(const Cell& cell) const;
    uint16_t Region_At(const Cell& cell) const;
    // After one cell changed class: it joins an open (Passable) or
    // same-class (Same) neighbour's region, or the zones are rebuilt.
    void Patch_Zone_Passable(const Cell& cell);
    void Patch_Zone_Same(const Cell& cell);
    // The zone data and the per-map work lists, at program end.
    void Free_Zones();
    // The base sector of the cell for the first house (in list order, not
    // defeated, with a base) that has one; house_value: that house's
    // country index. False for none, the cell (0, 0) or one off the map.
    bool Cell_Base_Sector(const Cell& cell, int32_t& house_value, int32_t& sector);
    // The last build left cells unnumbered; it failed for memory.
    bool ZonesOverflowed = false;
    bool ZoneBuildFailed = false;

    // Bridge and tube links (map/map_links.cpp).
    void Find_Bridge_Links();
    // The first bridge link from `start` whose span passes within `reach`
    // cells of the cell; -1 for none. Tube links never match.
    int32_t Find_Bridge_Link(const Cell& cell, int32_t reach, int32_t start) const;
    // The bridge links within 3 cells switched off; true when any was on.
    bool Bridge_Links_Down(const Cell& cell);
    // Switched on; true when the zones still part the ends of one of them.
    bool Bridge_Links_Up(const Cell& cell);

    // Bridges (map/bridges/), each operation for a family of bridge::Family
    // (bridge_vocab.h). Every bridge hit enters through Damage_Bridge_At.
    //
    // Floods over the 8-connected cells holding the cell's tile: the
    // damaged-form flag (a cell whose sub-tile has no damaged form starts
    // none), and a tile replaced by another (Recalc_Attributes with the
    // level hint on each).
    void Set_Tile_Damaged(const Cell& cell, bool damaged);
    void Replace_Tile_Region(const Cell& cell, int32_t tile, int32_t level_hint);
    // The far support of a span walked in direction 2 or 4.
    static bool Is_Bridge_Anchor(int32_t number, int32_t direction, const CellClass& cell);
    // Every tagged cell of the span from a to b (b's own row left out) and
    // the lanes beside it springs its bridge event.
    void Spring_Bridge_Tags(Cell a, Cell b);
    // A hit on a middle piece or deck cell of the family; true only when a
    // deck cell fell.
    bool Damage_Bridge_Piece(const bridge::Family& family, const Cell& cell);
    // Drops the stretches of deck cut off on both sides near the cell.
    void Check_Bridge_Support(const bridge::Family& family, const Cell& cell);
    // From the head or middle piece `start` along direction 2 or 4; true
    // when a deck cell fell. `rect` grows by the span's screen area.
    bool Collapse_Unsupported_Span(const bridge::Family& family, const Cell& start, int32_t direction,
                                   TRect<int32_t>* rect);
    // Span repair from a head or middle piece along direction 2 or 4.
    void Repair_Bridge_Span(const bridge::Family& family, const Cell& start, int32_t direction,
                            TRect<int32_t>* rect);
    void Repair_All_Bridges();
    void Repair_Bridge_Near(const bridge::Family& family, const Cell& centre);
    // The side masks of an overlay-bridge section's neighbours.
    static int32_t Bridge_Overlay_Sides_X(const bridge::Family& family, const Cell& cell);
    static int32_t Bridge_Overlay_Sides_Y(const bridge::Family& family, const Cell& cell);
    // Overlay bridges: a hit on any cell of a section (true: it broke), and
    // the repair of the span through it.
    bool Damage_Overlay_Bridge(const bridge::Family& family, const Cell& cell);
    void Repair_Overlay_Bridge(const bridge::Family& family, const Cell& cell);
    // The overlay bridge through the cell broken from its end nearer the
    // section's middle.
    void Destroy_Overlay_Bridge(const bridge::Family& family, const Cell& cell);
    // The one entry of every bridge hit: the kind of bridge at the cell
    // takes the hit; false when it belongs to none.
    bool Damage_Bridge_At(const Cell& cell);
    // Whether a bridge near the cell has a broken part.
    bool Bridge_Needs_Repair(const Cell& cell);
    // At scenario start: the band of cells under each broken bridge link.
    void Mark_Bridge_Gap_Cells();
    // The whole bridge near the cell broken at both ends, or repaired; the
    // family as Bridge_Family_Near chooses.
    void Destroy_Bridge_At(const bridge::Family& family, const Cell& cell);
    void Repair_Bridge_At(const bridge::Family& family, const Cell& cell);
    // The wood family when any of the 5 x 5 cells around holds a wood bridge
    // tile or wood overlay bridge, else the concrete one.
    static const bridge::Family& Bridge_Family_Near(const Cell& cell);
    // A deck cell, a tile of either bridge set, or an overlay bridge.
    static bool Is_Bridge_Part(const CellClass& cell);

    // Subzones (map/map_subzones.cpp): layer L cuts the grid into aligned
    // blocks of 2^(L+1) cells a side.
    void Build_Subzones();
    // Layers 2, 1 and 0, each emptied and built.
    void Build_Subzone_Layers();
    void Build_Subzone_Layer(int32_t layer);
    int32_t Flood_Subzone(SubzoneGridStruct* seed, int32_t layer, int32_t number, const TRect<int32_t>& block,
                          const Cell& seed_cell);
    // In_Local_Area(cell, true) of every zone-grid entry that is not
    // outside, into `flags` (one per entry, sized here): 2 inside, 1 not,
    // 0 where no cell stands or the entry is outside (ask In_Local_Area).
    // The cells are read once, in walk order, for the floods of a full
    // build.
    void Local_Area_Flags(std::vector<uint8_t>& flags);
    void Connect_Bridge_Subzones(int32_t layer);
    void Connect_Link_Subzones(const ZoneConnectionClass& link, int32_t layer);
    // The growth steps of the layer vectors for the map size.
    void Size_Subzone_Layers();
    // The blocks holding the cell, one per layer, flooded anew.
    void Update_Subzones(const Cell& cell);
    void Recalc_Cells(const DynamicVectorClass<Cell>& cells);
    void Recalc_Rect(const TRect<int32_t>& rect);
    void Disconnect_Link_Subzones(const ZoneConnectionClass& link);
    void Reconnect_Link_Subzones(const ZoneConnectionClass& link);

    // The path finder's and the movers' bridge and subzone questions
    // (map/map_subzone_queries.cpp). (0, 0) is no cell.
    // The cell the path finder plans with for a deck cell: the link end in
    // the cell's own lane.
    Cell Bridge_Cell_For_Path(CellClass& cell, bool on_bridge);
    // The link end a unit on a deck cell heads for.
    Cell Bridge_End_For_Unit(const Cell& cell, const Cell& from);
    // The usable end of the deck under the cell nearer to `from` (the
    // forward end on a tie); the cell itself off a deck.
    Cell Nearest_Bridge_End(const Cell& cell, const Cell& from);
    // A cell at one of the deck's ends (the forward end first) in the
    // subzone of the layer.
    Cell Bridge_End_In_Subzone(const Cell& cell, int32_t layer, int32_t subzone);
    // Whether the mover, from the start cell, cannot reach all of its own
    // subzone for things standing in it; when it can, `unreachable` gets
    // the connected subzones it cannot step into from here.
    bool Check_Subzone_Split(CellClass& start, int32_t layer, DynamicVectorClass<uint32_t>& unreachable,
                             ObjectClass& mover);

    // The packed cell sections, versions 1 to 5 (map/iso_map_pack.cpp).
    // Each applies its data to the cells; a tile passes through the
    // old-number conversion unless the data hold current numbers, and one
    // the catalogue lacks is clear ground. False when the data end before
    // their end or a block is bad; what was read stays applied.
    bool Read_IsoMapPack(Straw& straw, bool current_tiles = false);
    bool Read_IsoMapPack2(Straw& straw, bool current_tiles = false);
    bool Read_IsoMapPack3(Straw& straw, bool current_tiles = false);
    bool Read_IsoMapPack4(Straw& straw, bool current_tiles = false);
    bool Read_IsoMapPack5(Straw& straw, bool current_tiles = false);
    // The version-5 section of the cells worth keeping: bytes put into the
    // pipe, -1 when it refused any.
    int32_t Write_IsoMapPack5(Pipe& pipe);

    // Sight (map/map_sight.cpp): what the local player sees. Only the player's
    // house, or one whose sight reaches it, lifts shroud or fog; radii above
    // 10 are taken as 10.
    // The cell a raised viewer sees from: one cell toward lower X and Y per
    // 30 pixels of its height on screen.
    static Cell Sight_Center(const Coordinate& coord);
    // Reveals (or, fog_only, clears the fog of) the disc around the viewer,
    // then refreshes the shroud edges out to radius + 3. ring_only: the
    // outer three rings alone (when heights do not block sight); by_height:
    // cells hidden behind higher ground stay covered.
    void Sight_From(const Coordinate& coord, int32_t radius, HouseClass* house, bool ring_only, bool no_reveal,
                    bool fog_only, bool by_height, bool through_radar);
    // The same walk, every cell going to the display's Sight_Cell (raise
    // moves its shroud count up); no edge refresh. `unused` is not read.
    void Reveal_Area(const Coordinate& coord, int32_t radius, HouseClass* house, bool ring_only, int32_t unused,
                     bool fog_only, bool by_height, bool raise_count);
    // The cached shroud edge of every cell of rings inner..outer (outer
    // kept in 3..11, inner in 0..8) around the viewer's sight cell.
    void Recalc_Shroud_Ring(const Coordinate& coord, int32_t inner, int32_t outer, bool skip);
    // A ground-layer object enters (A) or leaves (B) the cells it covers.
    void Mark_Object_Cells_A(const Cell& origin, ObjectClass* object);
    void Mark_Object_Cells_B(const Cell& origin, ObjectClass* object);

    // Shroud and fog (map/map_shroud.cpp). A point is tested at the cell it
    // is drawn over: half a cell toward lower X and Y per level; an odd
    // level tests two cells and needs both.
    bool Is_Shrouded(const Coordinate& coord);
    bool Is_Fogged(const Coordinate& coord);
    // The drawn-over cell's shroud count is positive.
    bool Is_Covered(const Coordinate& coord);
    // Once until the map is shrouded again: through the display's
    // Reveal_Cell, or (Quick) by setting every cell's bits.
    void Reveal_Map();
    void Reveal_Map_Quick();
    // Every cell black and fogged, then the player's objects look again.
    void Reshroud_Map();
    // The same with every shroud count 1.
    void Shroud_Whole_Map();
    // Every shroud count raised; cells whose count is then 0 or more black.
    void Reshroud_Map_Counted();
    // Cells marked for re-shrouding go black; every shroud edge recomputed.
    void Recalc_Shroud_All();
    // The cells of a disc (squared distance below (radius + 1) squared)
    // around the viewer's sight cell: uncounted ones covered and black, or
    // all revealed with their counts cleared. Positions without a cell are
    // passed over.
    void Shroud_Disc(const Coordinate& coord, int32_t radius);
    void Unshroud_Disc(const Coordinate& coord, int32_t radius);
    // The cells drawn over `cell` hear that its shroud changed: the radar
    // plots them (tell_radar) and one ground object of each is revealed.
    void Update_Drawn_Over(CellClass* cell, HouseClass* house, bool tell_radar);
    // Every cell whose fog is not cleared goes under fog.
    void Fog_Map();
    // A random position of CellBounds from the scenario's generator, X
    // drawn first.
    void Random_Cell(Cell& out);

    // A crate in the first free record: near a random cell of the bounds (up
    // to 1000 draws), or near `cell` with the content (20: the pick-up
    // decides). False when no record is free or no crate could be put.
    bool Place_Random_Crate();
    bool Place_Crate(Cell cell, int32_t content);
    // Single-player: the cell's crate overlay goes. Multiplayer: the record
    // on the cell takes its crate away; a crate without a record stays.
    bool Remove_Crate(const Cell& cell);

    // The cell set-up pass (map/map_cell_setup.cpp), once a map's cells are
    // filled: the cells' own animations made again, light, line-crossing
    // marks, resource stages, attributes and wall owners.
    void Setup_Cell_States();
    // One unit of resource out of each cell less than 6 cells from the
    // centre (109 cells).
    void Clear_Xelorite_Area(const Cell& centre);

    // Nearby cells (map/map_search.cpp). Square rings outward from the
    // centre, at most 32 of them: up to 24 cells whose footprint (width x
    // height from the candidate toward higher X and Y) is clear for the
    // mover and that pass the asked tests, ending after the first ring that
    // gave a cell the player sees. Among the seen ones (else all): the one
    // nearest closer_to, or with closer_to (0, 0) the game frame's pick.
    // (0, 0) when none qualified; zone 0xFFFF is any zone. half_ring walks
    // only the rings' higher-X and higher-Y sides, the centre never.
    Cell Find_Nearby_Cell(const Cell& centre, ::SpeedType speed, int32_t zone, int32_t movement_zone, bool on_bridge,
                          int32_t width, int32_t height, bool no_overlay, bool same_level, bool burrow_test,
                          bool allow_bridge_cells, const Cell& closer_to, bool half_ring);
    // Every cell of the footprint clear for the mover (and free of overlays
    // with no_overlay); true for an empty footprint.
    bool Is_Area_Clear(const Cell& origin, int32_t width, int32_t height, ::SpeedType speed, int32_t zone,
                       int32_t movement_zone, int32_t level, bool on_bridge, bool no_overlay);
    // A shrouded cell near the object (or cell) drawn from the scenario's generator,
    // or the object's own cell when the rings hold none.
    CellClass* Random_Shrouded_Cell(const AbstractClass* object);

    // The connectivity report (map/map_check.cpp): every pair of local-area
    // cells, ground and bridge deck, that a ground movement zone's zones
    // join and Find_Path_Regular cannot, one line each in "MapCheck.txt" of
    // the current folder. True when it wrote none; false also when the
    // report cannot be opened (nothing is checked then). Uses both walks.
    bool Map_Check();

    // Area, edge and level queries (map/map_queries.cpp).
    // The "Water" zone holding the most water cells of the local area (the
    // first of equal counts): its count, `zone` -1 and 0 when there is none.
    int32_t Largest_Water_Zone(int32_t& zone);
    // Ring by ring around the centre (radius 1 up to max_radius): every
    // cell in `zone` of the movement zone whose width x height rectangle
    // (toward higher X and Y) is all beach or water; stops after the first
    // whole ring that leaves more than `enough`.
    void Find_Water_Spots(const Cell& centre, int32_t max_radius, int32_t enough, int32_t movement_zone,
                          int32_t zone, DynamicVectorClass<Cell>& out, int32_t width, int32_t height);
    bool Is_Water_Rect(const TRect<int32_t>& rect);
    // Every cell free of terrain, overlays, buildings, slopes, the house's
    // cell mark and impassable ground, and the rectangle in the local area.
    // False for a house number outside 0..31.
    bool Is_Area_Clear_For(const TRect<int32_t>& rect, int32_t house);
    // The cell moved straight to a local-area edge on the side of the middle
    // it lies: across to column 0 or LW when its column lies strictly nearer
    // the middle than its row, else to row 0 or LH; `inset` stops one short.
    Cell Local_Edge_Cell(const Cell& cell, bool inset);
    // The cell moved sideways into the local area's columns, then along the
    // diagonal until the local area holds it; the cell itself when the
    // local area is empty.
    Cell Clamp_To_Local_Area(const Cell& cell);
    // The cell of the tile under `cell` that lies in the local area nearest
    // to `from`; (0, 0) when none does, the cell itself for a clear cell or
    // a tile without cells.
    Cell Nearest_Tile_Cell(const Cell& cell, const Cell& from);
    // LowestLevel lowered to `level`, never below 0.
    void Lower_Lowest_Level(int32_t level);
    // Worked out over every cell once after a clear, then kept.
    int32_t Get_Lowest_Level();
    // Refresh_Diagonal on every cell of the map.
    void Refresh_All_Cells();

    // Wall lines (map/objects/wall_lines.cpp). The point where the straight
    // shot first meets a FirestormWall post of another house whose walls
    // are up: the centre of a cell on a row or column shot, the crossed cell
    // edge otherwise; (0, 0, 0) for none. The target's cell never stops it.
    Coordinate Embervane_Wall_On_Line(const Coordinate& from, const Coordinate& to, const HouseClass* house);
    // A new post joins the nearest post of the house within GuardRange / 256
    // cells on each side (north, east, south, west) when every cell between
    // can take a post: FirestormWall posts, or the walls of the type's
    // ToOverlay owned by the house.
    void Fill_Embervane_Gaps(const Cell& post, HouseClass* house, BuildingTypeClass* type);
    void Fill_Overlay_Wall_Gaps(const Cell& post, HouseClass* house, BuildingTypeClass* type);
    // Every wall overlay takes the house of its nearest wall-owning
    // building; a wall with none keeps its owner.
    void Assign_Wall_Owners();

    // Lookups.
    CellClass* operator[](const Cell& cell);
    // The cell that holds the point (X / 256, Y / 256, truncating).
    CellClass* Cell_At_Coord(const Coordinate& coord);
    // The vector's entry for the position; null outside 0..511 or while the
    // vector is not sized.
    CellClass** Cell_Slot(const Cell& cell);
    bool Cell_Exists(const Cell& cell) const;
    // The first slot from `slot` on (below GRID_SLOTS and the vector's size)
    // that holds a cell; GRID_SLOTS when none does. The passes over the whole
    // grid step with it:
    //
    //   for (int32_t s = Next_Held_Slot(0); s < GRID_SLOTS; s = Next_Held_Slot(s + 1)) { ... }
    int32_t Next_Held_Slot(int32_t slot) const;
    // The first zone-grid entry from `index` on whose class is not outside;
    // PassabilityGridSize when none is. The zone and subzone builds pass the
    // grid's outside entries, most of a long thin map's, with it.
    int32_t Next_Inside_Entry(int32_t index) const;
    // The ground height under the point.
    int32_t Get_Height_At(const Coordinate& coord);

    // Bounds.
    bool In_Map(const Cell& cell) const;
    // The gates in the cell and a mover: an allied gate's answer (which
    // opens it), else true; true without a deciding gate.
    bool Can_Pass_Gates(const ObjectClass* mover, const Cell& cell);
    bool In_Map_Coord(const Coordinate& coord) const;
    // Inside the local rectangle; with use_height a raised cell counts
    // further down by its level (and a sloped one near the top edge by one
    // more).
    bool In_Local_Area(const Cell& cell, bool use_height);
    bool Cell_In_Local_Area(const CellClass& cell, bool use_height) const;
    bool In_Local_Area_Coord(const Coordinate& coord);
    bool In_Area(const TRect<int32_t>& area, const Cell& cell, bool use_height);
    // All four corner cells of a rectangle of cell positions.
    bool Rect_In_Local_Area(const TRect<int32_t>& rect, bool use_height);
    // Whether any cell of the square `radius` cells around holds an object
    // on the ground.
    static bool Any_Objects_Near(const Cell& cell, int32_t radius);

    // The whole-map walk, row by row along X + 1, Y - 1; null at the end.
    void Reset_Cell_Iterator();
    CellClass* Next_Cell();
    // The walk over the local rectangle with twelve rows of margin for raised
    // cells; each cell that passes In_Local_Area with height (the null cell
    // where none exists), then null.
    void Reset_Local_Cell_Iterator();
    CellClass* Next_Local_Cell();

    // Cells and map-rectangle positions (column, row); the local forms are
    // relative to the local rectangle's corner.
    Point2D Rect_Point_To_Cell(const Point2D& point) const;
    Point2D Local_Point_To_Cell(const Point2D& point) const;
    Point2D Cell_To_Rect_Point(const Point2D& cell) const;
    Point2D Cell_To_Local_Point(const Point2D& cell) const;
    Cell Rect_Cell_To_Cell(const Cell& point) const;
    Cell Local_Cell_To_Cell(const Cell& point) const;
    Cell Cell_To_Rect_Cell(const Cell& cell) const;
    Cell Cell_To_Local_Cell(const Cell& cell) const;

    // The 4 x 4-cell threat region of a cell in a grid 130 wide.
    static int32_t Region_Index(const Cell& cell);
    // The house's threat value of the cell's region, read through the cell
    // found (the null cell on a miss); 0 for no house or a region off its
    // table.
    static int32_t Region_Value(const Cell& cell, const HouseClass* house);
    // The tile lies in the theater's 42 shore pieces.
    static bool Is_Shore_Tile(int32_t tile);
    // The tile is a cliff, a cliff ramp, or a waterfall end that is a cliff
    // on that side (0 to 4); a set the theater lacks holds no tile.
    static bool Is_Cliff_Tile(int32_t tile, int32_t side);
    // The object nearest the point on the nine cells around it, within 181
    // leptons; a building counts from its cell's centre.
    ObjectClass* Nearest_Object(const Coordinate& coord);
    // The cell moved toward a lattice of `step` anchored at the local area's
    // top corner: each axis goes up by step - ((corner - cell) mod step);
    // without `keep`, cells low in the area then move back.
    CellClass* Grid_Cell(const Cell& cell, int32_t step, bool keep);
    // The local area cut 3 x 3: 1 at the top corner to 9.
    int32_t Local_Sector(const Cell& cell) const;
    Cell& Local_Sector_Center(Cell& out, int32_t sector) const;
    void Bump_Redraw_Stamp() { ++RedrawStamp; }

    // Line of fire (map/map_fire.cpp). The first cell that stops a
    // projectile flying for `house` from `from` towards `to`, or null: walked
    // in steps of about a cell from `from` itself, `to` never tested. Only a
    // projectile subject to cliffs or walls is ever stopped.
    CellClass* Find_Line_Obstruction(const Coordinate& from, const Coordinate& to,
                                     const BulletTypeClass* projectile, HouseClass* house);
    // One step of that walk: the cell holding `point` when it stops the
    // projectile. A cliff is a rise of 4 levels or more over the previous
    // cell that also stands above the firer's; a wall stops it outside the
    // target's cell unless the firer stands higher, or the wall's owner is
    // an ally and the rules let allied walls through.
    CellClass* Line_Step_Obstruction(CellClass* from_cell, CellClass* to_cell, CellClass* previous_cell,
                                     Coordinate point, const BulletTypeClass* projectile, HouseClass* house);
    // The obstruction for the weapon's projectile; a wall (overlay 2 or 26)
    // that the weapon's warhead can break is no obstruction.
    CellClass* Weapon_Line_Obstruction(const Coordinate& from, const Coordinate& to,
                                       const WeaponTypeClass* weapon, HouseClass* house);

    // The generator's tiling passes (map/generator/map_passes.cpp): a raw
    // layout of levels and plain water turned into cliff, water and shore
    // tiles. `region` -1 is any region; the masks are those of
    // map/generator/map_passes.h.
    bool Cliff_Pass(int32_t ignored, int32_t region);
    bool Region_Fill(CellClass* cell, int32_t region);
    int32_t Higher_Neighbours(CellClass* cell);
    bool Place_Cliff_Tile(CellClass* cell, int32_t region);
    bool Generator_Pass(int32_t region, bool force);
    bool Fix_Water(CellClass* cell, int32_t region, bool force);
    void Remove_Stray_Water(CellClass* cell, int32_t region, bool set_region);
    int32_t Water_Neighbours(CellClass* cell, int32_t mode);
    int32_t Shore_Run_Length(CellClass* cell, int32_t direction);
    bool Place_Shore_Tile(CellClass* cell, int32_t stage, int32_t region, bool force);
    bool Place_Brush_Tile(const GeneratorBrush& brush, int32_t low, int32_t high, int32_t level, int32_t region,
                          bool* keep_going, bool force);
    // The same passes with their tile stages kept to the area connected to
    // a start cell (its ground, or its water with `water`) and a margin.
    void Mark_Generator_Area(Cell start, bool water);
    bool Generator_Pass_Near(Cell start);
    bool Cliff_Pass_Near(Cell start);

    // The map's own zone and subzone data.
    HashTableClass<uint32_t, uint32_t>* ZoneConnectionTable = nullptr;
    uint16_t* ZoneTables[MOVEMENT_ZONES] = {};
    int32_t RegionCount = 0;
    DynamicVectorClass<ZoneConnectionClass> ZoneConnections;
    PassabilityEntry* PassabilityGrid = nullptr;
    int32_t PassabilityGridSize = 0;
    SubzoneGridStruct* SubzoneGrid = nullptr;
    int32_t SubzoneCount[SUBZONE_LAYERS] = {};
    HashTableClass<uint64_t, SubzoneConnectionStruct>* SubzoneTables[SUBZONE_LAYERS] = {};
    DynamicVectorClass<SubzoneTrackingStruct> SubzoneLayers[SUBZONE_LAYERS];
    // Cells whose bridge deck collapsed, redrawn after a bridge changes.
    DynamicVectorClass<Cell> CollapsedDeckCells;
    // The diamond: X and Y are 0, Width and Height its size in cells.
    TRect<int32_t> MapRect;
    // The playable area: X and Width count map-rectangle columns, Y and
    // Height pairs of rows.
    TRect<int32_t> LocalRect;
    // The whole-map walk.
    int32_t WalkX = 0;
    int32_t WalkY = 0;
    int32_t WalkRemaining = 0;
    int32_t WalkSlot = 0;
    // The local walk.
    int32_t LocalWalkX = 0;
    int32_t LocalWalkY = 0;
    // (1, 1, W + H - 1, W + H - 1): the positions that can hold cells.
    TRect<int32_t> CellBounds;
    VectorClass<CellClass*> Cells;
    int32_t LowestLevel = LEVEL_UNKNOWN;
    int32_t MaxWidth = GRID_SIDE;
    int32_t MaxHeight = GRID_SIDE;
    int32_t CellSlots = GRID_SLOTS;
    CrateClass Crates[CRATE_COUNT];
    // Goes up at every full redraw; a cell stamped with it has been handled
    // in this redraw generation.
    uint8_t RedrawStamp = 0;
    // The position of every cell given a tag, once per tagging.
    DynamicVectorClass<Cell> TaggedCells;

    static CellClass NullCell;

private:
    // The local-area test of a position against a rectangle; `level` and
    // `slope` are the height of the cell there when use_height asks.
    bool Area_Test(const TRect<int32_t>& area, int32_t x, int32_t y, bool use_height, int32_t level,
                   int32_t slope) const;
    // The height test's level and slope, read from the position's cell.
    bool Area_Test(const TRect<int32_t>& area, const Cell& cell, bool use_height);
    // The top corner of the local area.
    Cell Local_Anchor() const;
};

// The coarse estimate between subzones a and b of a layer, from the caller's
// values per 4 x 4-cell block (indexed as MapClass::Region_Index).
int32_t Subzone_Estimate(const int32_t* values, int32_t layer, int32_t a, int32_t b);

// The movement zone, -1 for none, that may enter only classes both a and b
// may enter and shares the most of them (the lowest on a tie).
int32_t Common_Movement_Zone(int32_t a, int32_t b);

// The one map: GameMap, seen as its map layer.
extern MapClass& TheMap;
