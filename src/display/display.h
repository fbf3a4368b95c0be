#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/wide_char.h"
#include "game/layer.h"
#include "game/layer_type.h"
#include "map/map.h"
#include "ui/gadget.h"

class ShapeFile;
enum class ActionType : int32_t;

// The map view layer of the screen: the object layers, the placement cursor
// and the placement waiting to be carried out, the mouse modes, the object
// the view follows, and the tactical view's rectangle with its depth and
// alpha buffers.
//
// A footprint is a list of cell offsets ended by LIST_END.
class DisplayClass : public MapClass {
public:
    // Places of the footprint buffers, the terminator included.
    static constexpr int32_t CURSOR_CELLS = 120;
    static constexpr int32_t QUEUED_CELLS = 50;
    static constexpr Cell LIST_END{0x7FFF, 0x7FFF};
    // Cell flags of the footprints.
    static constexpr uint32_t CELL_PLACEMENT = 0x02;
    static constexpr uint32_t CELL_QUEUED = 0x04;

    DisplayClass();
    ~DisplayClass() override;

    // Loads the placement and shroud-edge shapes, then sizes the view.
    void One_Time() override;
    // Forgets the placement, the band and the modes other than waypoint and
    // beacon placement, and empties the layers.
    void Init_Clear() override;
    void Init_IO() override;
    void AI(int32_t& key, Point2D& point) override;

    // The five layers' objects as save keys, in layer order. The first
    // failure ends the record and is the result.
    virtual HRESULT Load(IStream* stream);
    virtual HRESULT Save(IStream* stream);
    // The scenario's map (display/display_ini.cpp): the map rectangle, the
    // fill, the theater and its set-up, the home view, the packed cells and
    // the playable rectangle. Refused, nothing changed: a map rectangle off
    // the 512 x 512 grid or with W + H of 512 or more, or a playable
    // rectangle that is not empty and lies outside it (an empty one gives no
    // playable area). False also when a packed section is cut short (the
    // cells it reached keep what it gave them).
    virtual bool Read_INI(GameINIClass& ini);
    // [Map] and the packed cells; false when a put fails.
    bool Write_INI(GameINIClass& ini);
    // The tool-tip text of a gadget id; null for none.
    virtual const WideChar* Help_Text(int32_t id);
    // Lays the layer out again after the view changed size or a game was
    // loaded.
    virtual void Close_Layer_Window();
    // Drops the drag band and its cursor.
    virtual void Abort_Drag_Select();
    // Shroud and fog of single cells (display/display_shroud.cpp), for the
    // house that looks. Each answers whether anything about the cell
    // changed; a position without a cell changes nothing. The edge frames of
    // the cell and its eight neighbours follow the flags.
    // Opens shroud and fog, spreading to the neighbours.
    virtual bool Map_Cell(Cell cell, HouseClass* house);
    // Lifts the fog of the cell alone and moves its shroud count up (cover)
    // or down; the neighbours are not visited.
    virtual bool Sight_Cell(Cell cell, HouseClass* house, bool cover);
    // Lifts the fog, spreading to the neighbours; the shroud is untouched.
    virtual bool Clear_Fog_Cell(Cell cell, HouseClass* house);
    // Opens the shroud, spreading to the neighbours; the fog is untouched.
    virtual bool Reveal_Cell(Cell cell, HouseClass* house);
    virtual MouseType Get_Mouse_Shape();
    // Asks the view to move `distance` pixels in direction 0..7 (really), or
    // only whether it could move one pixel that way. Distance 0: false.
    virtual bool Scroll_Map(int32_t direction, int32_t& distance, bool really);
    // The map mouse (display/map_mouse.cpp). Pixels are tactical pixels.
    // The right button went down on the map.
    virtual void Mouse_Right_Down(const Point2D& pixel);
    // A left press may start a band, unless a mode or a placement is on.
    virtual void Start_Drag_Band(const Point2D& pixel);
    // The hover and the left press: the hover mark, the waypoint target and
    // the cursor of the action (its small form over the radar).
    virtual void Mouse_Left_Press(Cell cell, bool shrouded, ObjectClass* object, ActionType action,
                                  bool from_radar);
    // The left button held: the band follows, or starts past 4 pixels.
    virtual void Mouse_Left_Held(const Point2D& pixel);
    // The left release: a placement, a band's end, a selection or an order.
    virtual void Mouse_Left_Release(const Coordinate& coord, Cell cell, ObjectClass* object, ActionType action,
                                    bool from_radar);
    // A right click cancels the first of the placement, the repair, sell and
    // power modes, the targeting, the waypoint and beacon modes, else the
    // selection.
    virtual void Mouse_Right_Press(const Point2D& pixel);
    // Sets the tactical rectangle, tells the view and makes fresh depth and
    // alpha buffers for it.
    virtual void Set_View_Dimensions(int32_t x, int32_t y, int32_t width, int32_t height);
    void Set_View_Dimensions(const TRect<int32_t>& rect);

    // What lies under a tactical pixel: false off the map diamond, at a
    // negative position or without a view. Over shroud or fog there is no
    // object; an object the player must not see is none.
    bool Map_Mouse_Input(const Point2D& pixel, Cell& cell, Coordinate& coord, ObjectClass*& object, bool& fogged,
                         bool& shrouded);
    // What a click at the cell or on the object would do: the selection's
    // answer, else the map's modes.
    ActionType Get_Click_Action(Cell cell, ObjectClass* object, bool press);
    // Every selected object is given the click.
    void Do_Selection_Action(ObjectClass* object, Cell cell, ActionType action);
    // The cursor row of an action, over a visible or a shrouded cell;
    // MOUSE_COUNT: the cursor stays as it is.
    static MouseType Action_Mouse(ActionType action, bool shrouded);

    // The view's click gadget: over TacticalRect in the input list, it moves
    // the placement cursor to the cell under the mouse.
    class TacticalClass : public GadgetClass {
    public:
        TacticalClass();
        bool Action(uint32_t flags, int32_t& key) override;
    };
    static TacticalClass TacticalButton;

    // The placement cursor's footprint (null removes it). A list longer than
    // the buffer is refused: no cursor.
    void Set_Cursor_Shape(const Cell* list);
    // The same for the queued placement.
    void Set_Queued_Shape(const Cell* list);
    // Moves the placement cursor to the cell ((0, 0): the cell under the
    // mouse); previous gets the cursor cell it had.
    void Set_Cursor_Pos(Cell& previous, Cell cell);
    // The bounding box of a footprint; (0, 0) for an empty one.
    static Cell Cursor_Size(const Cell* list);

    // 1 on, 0 off, -1 toggles; any other value keeps the state. At most one
    // mode is on, and none changes while an object waits to be placed.
    void Sell_Mode_Control(int32_t control);
    void Repair_Mode_Control(int32_t control);
    void Power_Mode_Control(int32_t control);
    void Beacon_Mode_Control(int32_t control);
    // The second argument is not used.
    void Waypoint_Mode_Control(int32_t control, int32_t unused);

    // A free infantry spot of the cell under coord (CellClass::
    // Free_Spot_Coord with keep), on the bridge deck when the cell has one
    // and coord is at least 4 levels above the cell; (0, 0, 0) for none.
    Coordinate Closest_Free_Spot(const Coordinate& coord, bool keep);

    // The object to pick in the cell at the pick offset, on the ground.
    ObjectClass* Cell_Find_Object(Cell cell, const Point2D& offset);

    // Puts an object into the layer it names (sorted on the ground), or
    // takes it out of the one it is in.
    void Submit(ObjectClass* object);
    void Remove(ObjectClass* object);
    // The selectable objects of the ground, air and top layers in turn,
    // wrapping around; null when there is none.
    ObjectClass* Next_Object(ObjectClass* object) const;
    ObjectClass* Prev_Object(ObjectClass* object) const;

    ObjectClass* Follow_Object() const;
    void Set_Follow_Object(ObjectClass* object);

    // Shroud grows back over the cells mapped but not shroud-clear, fog over
    // those unfogged but not fog-clear; then the objects look again.
    void Shroud_Regrow();
    void Fog_Regrow();
    // Puts the shroud back over one cell: it and its neighbours lose their
    // clear flags; the stored frames stay.
    void Shroud_Cell(Cell cell);
    // Puts the fog back over one cell; neighbours left solid follow, and the
    // cell remembers its objects.
    void Fog_Cell(Cell cell);
    // Every techno applies (Refresh) or withdraws (Retract) what it reveals;
    // the ground layer's objects look around again.
    void Refresh_Objects(bool skip_buildings, int32_t value);
    void Retract_Objects(bool skip_buildings, int32_t value);
    void Refresh_Ground_Objects(bool skip_buildings, int32_t value);

    // Centres the view on the mean of the selection, without the object
    // farthest from it when three or more are selected.
    void Center_On_Selection();
    // Centres the view on the mean (height 0) of the player's technos on
    // the map, (0, 0) without any, and makes its cell every home cell of
    // the scenario.
    void Center_On_Owned();
    // A cell on edge 0..3 (north, east, south, west: the local area's first
    // or last row or column) where a mover of the speed type may stand,
    // tried nearest first to `near` along the edge (its middle when `near`
    // is (0, 0)), the lower position first on a tie. With same_zone and a
    // `zone_of` other than (0, 0), only cells of its zone. A limit above 0
    // bounds the cells tried. (0, 0) for none.
    Cell Find_Edge_Cell(int32_t edge, const Cell& near, const Cell& zone_of, ::SpeedType speed, bool same_zone,
                        int32_t limit);
    // Every cell's intensities again after the ambient light or the storm
    // changed (map/cell_light.cpp).
    void Update_All_Cells();
    // The tile light converters rebuilt and every cell lit again.
    void Reset_Cell_Lighting();
    // Loads the eight line colours of a waypoint path (-1 for none) into
    // entries 1 to 8 of the cursor converter.
    void Set_Path_Colors(int32_t path);

    Cell CursorCell;
    Cell CursorOffset;
    // Points at CursorBuffer, or null while no placement cursor shows.
    const Cell* CursorList = nullptr;
    bool CursorAdjacent = false;
    bool CursorUnshrouded = false;
    Cell QueuedCell;
    Cell QueuedOffset;
    const Cell* QueuedList = nullptr;
    ObjectClass* QueuedObject = nullptr;
    ObjectTypeClass* QueuedType = nullptr;
    int32_t QueuedHouse = -1;
    bool FollowActive = false;
    ObjectClass* FollowTarget = nullptr;
    // The object waiting to be placed from the sidebar, its building type
    // and house.
    ObjectClass* PlaceObject = nullptr;
    ObjectTypeClass* PlaceType = nullptr;
    int32_t PlaceHouse = -1;
    bool RepairModeOn = false;
    bool SellModeOn = false;
    bool PowerModeOn = false;
    bool WaypointModeOn = false;
    bool BeaconModeOn = false;
    // The super weapon type whose target is being chosen; -1 none.
    int32_t TargetingWeapon = -1;
    // Written back with WaypointSaveCoord when waypoint mode ends.
    Coordinate* WaypointSaveTarget = nullptr;
    Coordinate WaypointSaveCoord;
    bool BandDragging = false;
    bool BandPending = false;
    Point2D BandStart;
    Point2D BandEnd;

    // A move order shows the move flash on its cell; a mover heading for its
    // next waypoint turns it off around its order. Not saved.
    static inline bool MoveFlash = true;
    // The object layers, by LayerType.
    static LayerClass Layer[LAYER_COUNT];
    static Cell CursorBuffer[CURSOR_CELLS];
    static Cell QueuedBuffer[QUEUED_CELLS];
    // "PLACE.SHP" and "SHADOW.SHP"; null until One_Time finds them.
    static const ShapeFile* PlaceShape;
    static const ShapeFile* ShadowShape;

private:
    // One mode control; allowed tells whether the mode may go on.
    void Mode_Control(bool DisplayClass::*mode, int32_t control, bool (*allowed)());
    // Copies a footprint into a buffer of `places`; the list there, or null
    // when it does not fit. offset becomes its top-left offset.
    static const Cell* Copy_Footprint(const Cell* list, Cell* buffer, int32_t places, Cell& offset);
};
