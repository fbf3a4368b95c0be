#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "rules/speed_type.h"

template <typename T>
struct TRect;

// The tags' answers (scenario/tag.cpp, scenario/tag_reports.cpp).
void Count_Tag_Holder(TagClass& tag, int32_t change);
bool Tag_Has_Event_Row(const TagClass& tag, int32_t event);
void Forget_Cell_Tag(AbstractClass* tag);
// Resize_Map's waypoint step: the scenario's waypoints move with the map.
void Map_Shift_Waypoints(Cell offset);
// The objects' own answers to the map's object rows below.
void Map_Occupy_Bit(ObjectClass& object, CellClass& cell, bool set);
void Map_Mark_All_Objects(bool mark);
void Map_Shift_Objects(const Coordinate& shift);
void Map_Remove_Objects_Off_Map();
// The technos' answers (objects/core/techno_cloak.cpp): a techno uncloaks,
// and a cloaked one of another house is left out of the pick.
void Object_Uncloak(ObjectClass& object);
bool Object_Hidden_From_Pick(const ObjectClass& object);
// The terrain objects' answers (map/objects/terrain.cpp).
int32_t Terrain_Occupation_Bits(const ObjectClass& terrain);
bool Terrain_Spawns_Xelorite(const ObjectClass& terrain);
// A building's fogged copy for a cell, and its colour on the map preview
// (objects/units/building_fog.cpp, building_draw.cpp).
void Building_Fog(ObjectClass& building, CellClass& cell, DynamicVectorClass<FoggedObjectClass*>& list);
bool Building_Preview_Color(const ObjectClass& building, uint16_t& colour);
// The animations' answers (objects/effects/anim.cpp).
void Shift_Animations(const Coordinate& shift);
void Create_Tile_Animation(CellClass& cell, IsometricTileTypeClass& tile);
// The map's own zone steps, as the rows below call them.
void Map_Size_Subzone_Layers(MapClass& map);
void Map_Find_Bridge_Links(MapClass& map);
// The colour pulses' own deletion (display/pixel_fx.cpp).
void Delete_Pixel_FX(PixelFXClass* effect);
void Map_Build_Zones(MapClass& map);
void Map_Build_Subzone_Layers(MapClass& map);
int32_t Map_Zone_At(const Cell& cell, int32_t movement_zone, bool bridge);
// The path finder's steps of the grid build (map/path/astar.cpp).
void Map_Path_Map_Size(const TRect<int32_t>& map_rect);
void Map_Path_Clear_Cache();
// The map's shroud and fog answers, as the rows below call them
// (map/map_shroud.cpp).
void Map_Object_Seen(ObjectClass& object, CellClass& cell);
bool Map_Coord_Shrouded(const Coordinate& coord);
bool Map_Coord_Fogged(const Coordinate& coord);
// The fog column's answers (map/cell_fog.cpp): a mover is unselected; a
// fogged building image's foundation offsets.
void Map_Unselect(ObjectClass& object);
const Cell* Map_Fogged_Occupy_List(const FoggedObjectClass& object);

// A techno's answers to Scatter_Objects (objects/core/techno.cpp); a
// non-techno is no elite, has no ability and no house.
void Map_Scatter(ObjectClass& object, const Coordinate& threat, bool forced, bool unconditional);
bool Map_Is_Elite(const ObjectClass& object);
bool Map_Has_Scatter_Ability(const ObjectClass& object);
HouseClass* Map_Techno_House(const ObjectClass& object);
// Each techno's in-local-area flag follows its cell; the player's that just
// came in look around (objects/core/techno_sight.cpp).
void Technos_Enter_Local_Area();
// The resource an overlay type draws (map/cell_resource.cpp).
int32_t Map_Overlay_Resource(int32_t overlay);
// The resource queues, the veinhole monsters and the vein marks freed
// (map/objects/xelorite.cpp).
void Map_Clear_Work_Lists();
// The house's base sector of the cell (ai/house_build.cpp).
int32_t House_Base_Sector(HouseClass& house, const Cell& cell);
// Can_Place_Building's test of one foundation cell (map/cell_walls.cpp).
bool Map_Can_Place_Building(const CellClass& cell, ::SpeedType speed, const BuildingTypeClass* type,
                            HouseClass* house);
// The cell's lighting (map/cell_light.cpp): the converter loses a user.
void Map_Release_Light(LightConvertClass* converter);
// The cell's drawing (map/cell_draw.cpp): the union of its tile, overlay and
// overlay-shadow rectangles.
TRect<int32_t> Map_Cell_Rect(CellClass& cell);
// The cell set-up pass (map/map_cell_setup.cpp).
void Map_Setup_Cell_States(MapClass& map);
// Resize_Map's deck step (map/cell_bridge.cpp).
void Map_Raise_Bridge_Deck(CellClass& cell);
// The tube network's answers (locomotion/tube.cpp): every tube's cells
// move by the offset; the cell gets a tube without steps.
void Map_Shift_Tubes(Cell offset);
void Map_Create_Tube(CellClass& cell, int32_t facing);

// Steps of the map and its cells that other parts of the game carry out.
// Each owner fills its entries as it arrives; while an entry is null its
// step is skipped: nobody sees an object, nothing is marked, hidden or
// moved, no lit converter or colour pulse exists, and the grids stay as
// they were allocated.
struct MapStepRows {
    // Add_Object: the player has seen the object, unless its cell is
    // shrouded or fogged for the player (always outside a campaign).
    void (*Object_Seen)(ObjectClass& object, CellClass& cell) = Map_Object_Seen;
    // Add_Object and Remove_Object, not for infantry: sets or clears the
    // object's occupation bit in the cell when the object marks cells.
    void (*Occupy_Bit)(ObjectClass& object, CellClass& cell, bool set) = Map_Occupy_Bit;
    // The cell's destructor: its lit converter loses a user while a game is
    // in progress; its colour pulse is deleted.
    void (*Release_Light)(LightConvertClass* converter) = Map_Release_Light;
    void (*Delete_Pixel_FX)(PixelFXClass* effect) = ::Delete_Pixel_FX;

    // Set_Tag and Detach: the tag's attach count changes by `change`.
    void (*Count_Tag)(TagClass& tag, int32_t change) = Count_Tag_Holder;
    // Setup_Cell_States: a trigger of the tag has an event of the type (25
    // marks the tagged cell's row, 26 its column); while null none has.
    bool (*Tag_Has_Event)(const TagClass& tag, int32_t event) = Tag_Has_Event_Row;

    // Nearest_Object leaves the object out (cloaked from the player).
    bool (*Hidden_From_Pick)(const ObjectClass& object) = Object_Hidden_From_Pick;
    // Detach of a tag: the tag leaves the global list of cell tags.
    void (*Forget_Cell_Tag)(AbstractClass* tag) = ::Forget_Cell_Tag;
    // The map's destructor: the vein code and the resource types empty
    // their map-wide work lists.
    void (*Clear_Work_Lists)() = Map_Clear_Work_Lists;

    // Init_Zone_Grids after the grids are made, in this order.
    void (*Path_Map_Size)(const TRect<int32_t>& map_rect) = Map_Path_Map_Size;
    void (*Size_Subzone_Layers)(MapClass& map) = Map_Size_Subzone_Layers;
    void (*Setup_Cell_States)(MapClass& map) = Map_Setup_Cell_States;
    void (*Find_Bridge_Links)(MapClass& map) = Map_Find_Bridge_Links;
    void (*Build_Zones)(MapClass& map) = Map_Build_Zones;
    // Layers 2, 1 and 0, each emptied and built.
    void (*Build_Subzone_Layers)(MapClass& map) = Map_Build_Subzone_Layers;
    void (*Path_Clear_Cache)() = Map_Path_Clear_Cache;

    // Set_Map_Dimensions: each techno's in-local-area flag follows its cell,
    // and the player's technos that just came in look around.
    void (*Technos_Enter_Local_Area)() = ::Technos_Enter_Local_Area;

    // Resize_Map, in the order of its steps. Objects lift (false) and put
    // back (true) their cell marks.
    void (*Mark_All_Objects)(bool mark) = Map_Mark_All_Objects;
    // A side of the new map is above 63 cells.
    void (*Radar_Large_Map)() = nullptr;
    void (*Shift_Waypoints)(Cell offset) = Map_Shift_Waypoints;
    void (*Shift_Tubes)(Cell offset) = Map_Shift_Tubes;
    // Objects not in limbo, and the animations attached to no object.
    void (*Shift_Objects)(const Coordinate& shift) = Map_Shift_Objects;
    void (*Shift_Animations)(const Coordinate& shift) = ::Shift_Animations;
    // Objects with a cell off the new diamond are taken off and deleted.
    void (*Remove_Objects_Off_Map)() = Map_Remove_Objects_Off_Map;
    // A bridge-piece cell left without objects puts its deck up again, in
    // the direction the overlay placement laid it.
    void (*Drop_Stranded_Deck)(CellClass& cell) = Map_Raise_Bridge_Deck;

    // Spots: the building is a gate type whose gate is open now.
    bool (*Is_Open_Gate)(const ObjectClass& building) = nullptr;
    // Scatter_Objects: the object's scatter operation; whether it is a
    // techno of elite veterancy, one with the scatter ability, and its
    // owning house (null for no techno).
    void (*Scatter)(ObjectClass& object, const Coordinate& threat, bool forced, bool unconditional) = Map_Scatter;
    bool (*Is_Elite)(const ObjectClass& object) = Map_Is_Elite;
    bool (*Has_Scatter_Ability)(const ObjectClass& object) = Map_Has_Scatter_Ability;
    HouseClass* (*Techno_House)(const ObjectClass& object) = Map_Techno_House;

    // Fog_Cell_Column: a building whose foundation is all fogged adds its
    // fogged copy for the cell to the list; movers are unselected.
    void (*Fog_Building)(ObjectClass& building, CellClass& cell,
                         DynamicVectorClass<FoggedObjectClass*>& list) = ::Building_Fog;
    void (*Unselect)(ObjectClass& object) = Map_Unselect;
    // Free_Fogged_Objects: the fogged object's cell offsets, ended by
    // (32767, 32767); null for none.
    const Cell* (*Fogged_Occupy_List)(const FoggedObjectClass& object) = Map_Fogged_Occupy_List;
    // The map's shroud and fog tests of a point.
    bool (*Map_Is_Shrouded)(const Coordinate& coord) = Map_Coord_Shrouded;
    bool (*Map_Is_Fogged)(const Coordinate& coord) = Map_Coord_Fogged;

    // Recalc_Attributes and Can_Hold_Xelorite: the resource an overlay type
    // shows, -1 for none.
    int32_t (*Overlay_Resource)(int32_t overlay) = Map_Overlay_Resource;
    // A tunnel tile makes the cell's tube, facing direction 0..7.
    void (*Create_Tube)(CellClass& cell, int32_t facing) = Map_Create_Tube;
    // The tile's looping animation at the cell (the caller marks the cell).
    void (*Create_Tile_Animation)(CellClass& cell, IsometricTileTypeClass& tile) = ::Create_Tile_Animation;
    // Recalc_Passability: a terrain object's occupation bits in the current
    // theater; a building's class (6), or -1 when it does not count.
    int32_t (*Terrain_Occupation_Bits)(const ObjectClass& terrain) = ::Terrain_Occupation_Bits;
    int32_t (*Building_Passability)(const ObjectClass& building) = nullptr;
    // Can_Hold_Xelorite: a living, visible building stands in the way; a
    // terrain object spawns the resource.
    bool (*Building_Blocks_Resource)(const ObjectClass& building) = nullptr;
    bool (*Terrain_Spawns_Xelorite)(const ObjectClass& terrain) = ::Terrain_Spawns_Xelorite;
    // Is_Clear_To_Move: the zone of the cell for the movement zone; while
    // null every cell is in the zone asked for.
    int32_t (*Zone_At)(const Cell& cell, int32_t movement_zone, bool bridge) = Map_Zone_At;
    // Cell_Base_Sector: the house's base sector of the cell, -1 for none;
    // while null no house answers.
    int32_t (*Base_Sector)(HouseClass& house, const Cell& cell) = House_Base_Sector;
    // Can_Place_Building: the cell's test for one cell of a foundation.
    bool (*Can_Place_Building)(const CellClass& cell, ::SpeedType speed, const BuildingTypeClass* type,
                               HouseClass* house) = Map_Can_Place_Building;
    // Draw_Placement_Mark: the building takes the type as an upgrade for
    // the house; while null no building does.
    bool (*Can_Accept_Upgrade)(const ObjectClass& building, const BuildingTypeClass& type,
                               HouseClass* house) = nullptr;
    // Uncloak_Objects: the object's uncloak operation.
    void (*Uncloak)(ObjectClass& object) = Object_Uncloak;
    // Jumpjet_Clearance_Height: the height of the building type's box.
    int32_t (*Building_Height)(const ObjectClass& building) = nullptr;
    // Preview_Color: the building's colour on the map preview (its house's
    // main colour as the house's converter holds it, one byte or 16 bits);
    // false for a hidden building or one of an invisible type.
    bool (*Preview_Building_Color)(const ObjectClass& building, uint16_t& colour) = ::Building_Preview_Color;
    // Redraw_Cell: the union of the tile, overlay and overlay-shadow
    // rectangles, and the radar's mark.
    TRect<int32_t> (*Cell_Rect)(CellClass& cell) = Map_Cell_Rect;
    void (*Radar_Mark_Cell)(const Cell& cell) = nullptr;
    // Update_Drawn_Over (telling the radar) and the whole-map reveals and
    // shrouds: the radar plots one cell, or redraws its whole picture.
    void (*Radar_Plot_Cell)(const Cell& cell) = nullptr;
    void (*Radar_Refresh_Image)() = nullptr;
};
extern MapStepRows MapRows;

// An entry still null and the work that fills it.
using MapRowOwner = RowOwner;
std::vector<MapRowOwner> Map_Missing_Rows();
