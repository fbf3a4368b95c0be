#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "foundation/wide_char.h"
#include "objects/core/forward.h"

class Surface;
struct Cell;
struct Point2D;
template <typename T>
struct TRect;

// The map's two steps (map/map.cpp).
void Map_Redraw_Stamp();
void Map_Mark_Footprint(Cell cell, const Cell* list, uint32_t flag, bool set);
// The local player's house's building count, 0 without one (ai/house_query.cpp).
int32_t Player_House_Buildings();
// The local player's house keeps a current waypoint path, taking the first
// free one when there is one (ai/house_paths.cpp); false without a house or
// when it has neither.
bool Player_Take_Waypoint_Path();
// The map view's render pass (display/tactical_render.cpp): nothing without
// a view.
void Tactical_Render_Row(Surface* surface, bool forced, int32_t pass);
// Empties the selection (game/selection.cpp).
void Unselect_All();
// The map view drops its band, when there is a view (display/tactical_band.cpp).
void Tactical_Band_Clear();
// The placement footprint's shroud test past its trivial cases
// (display/display_shroud.cpp): no cell of it shrouded at its centre, or a
// building type that lays its own tile.
// A techno's sight works once it stands in the local area
// (objects/core/techno.cpp).
bool Techno_Sight_Enabled(TechnoClass& techno);
// The techno's last sight radius and its remembered reveal and hide, the
// last two arguments a flag and a house number (objects/core/techno_sight.cpp).
int32_t Techno_Sight_Range(TechnoClass& techno);
void Techno_Reveal_Remembered(TechnoClass& techno, int32_t first, int32_t second, int32_t use_house, int32_t house);
void Techno_Unreveal_Remembered(TechnoClass& techno, int32_t first, int32_t second, int32_t use_house, int32_t house);
// A gap generator's gap is its area effect (objects/core/techno_place.cpp).
bool Techno_Area_Effect(TechnoClass& techno);
void Techno_Apply_Area_Effect(TechnoClass& techno);
void Techno_Retract_Area_Effect(TechnoClass& techno);

// The window's tip manager draws its tip; a tip shows; the view's tip area
// (500) takes the rectangle. Nothing without a manager (app/game_tool_tip.cpp).
void Game_Tool_Tips_Draw();
bool Game_Tool_Tip_Showing();
void Game_Tool_Tip_View(const TRect<int32_t>& rect);
// The map view's click gadget and its placement over the view
// (display/map_mouse.cpp).
GadgetClass* Tactical_Click_Gadget();
void Tactical_Click_Gadget_Place(const TRect<int32_t>& rect);
// The view's tip for what lies under the pointer: none while the view pans,
// over the map's edge, over an object the player must not see or over
// nothing; the shadow text over shroud; an active object's name.
const WideChar* Tactical_Help_Text(int32_t id);

bool Placement_Footprint_Unshrouded(ObjectTypeClass& type, int32_t house, const Cell* list, Cell cell);
// A building of the house's base (or an ally's that allows it) within the
// type's Adjacent reach of the footprint (ai/house_build.cpp).
bool Building_Adjacent_To_Base(ObjectTypeClass& type, int32_t house, const Cell* list, Cell cell);

// Steps of the screen chain that other parts of the game carry out. Each
// owner fills its entries as it arrives; while an entry is null its step is
// skipped and the part answers as it does before it exists: an empty
// keyboard queue, no gadgets, no renderer, no tool tips, nothing drawn on the
// sidebar or the command bar, no radar, no buildings, nothing shrouded, no
// beacon or waypoint path to be had.
struct ScreenChainRows {
    // Flag_To_Redraw: the map's redraw generation counter goes up by one.
    void (*Redraw_Stamp)() = Map_Redraw_Stamp;
    // Input with an empty input list: the keyboard queue's next key (low 16
    // bits), 0 when the queue is empty.
    int32_t (*Keyboard_Key)() = nullptr;
    // Input: the list's input pass, after Flag_To_Redraw(0) on the screen
    // when a gadget of it needs repainting; the key it hands back.
    int32_t (*Gadget_Input)(GScreenClass& screen, GadgetClass& list) = nullptr;
    // Render: every gadget of the list draws itself.
    void (*Gadget_Draw_All)(GadgetClass& list, bool forced) = nullptr;
    // Render: the on-screen message list draws itself.
    void (*Message_List_Draw)() = nullptr;
    // Render: the tactical view's passes 0, 1 and 2.
    void (*Tactical_Render)(Surface* surface, bool forced, int32_t pass) = Tactical_Render_Row;
    // Render: true once after the sidebar drew on its surface (the flag is
    // taken).
    bool (*Sidebar_Drew)() = nullptr;
    // Render and the blit: the tool tips draw themselves; one is showing.
    void (*Tool_Tips_Draw)() = Game_Tool_Tips_Draw;
    bool (*Tool_Tip_Showing)() = Game_Tool_Tip_Showing;
    // The blit: the command bar was drawn this frame; the height of its
    // rectangle.
    bool (*Command_Bar_Drawn)() = nullptr;
    int32_t (*Command_Bar_Height)() = nullptr;

    // The placement footprints: sets or clears a cell flag (0x02 placement
    // cursor, 0x04 queued placement) on each cell of the list at cell.
    void (*Mark_Footprint)(Cell cell, const Cell* list, uint32_t flag, bool set) = Map_Mark_Footprint;
    // One_Time: the tactical rectangle of the interface art for the screen.
    TRect<int32_t> (*Tactical_Rect)() = nullptr;
    // The tactical view's click gadget.
    GadgetClass* (*Click_Gadget)() = Tactical_Click_Gadget;
    // Set_View_Dimensions: the click gadget, the view's tool tip (500) and
    // the message list take the new rectangle.
    void (*Click_Gadget_Place)(const TRect<int32_t>& rect) = Tactical_Click_Gadget_Place;
    void (*Tool_Tip_View)(const TRect<int32_t>& rect) = Game_Tool_Tip_View;
    void (*Message_List_Setup)(const TRect<int32_t>& rect) = nullptr;
    // Abort_Drag_Select: the view drops its band; the radar ignores the next
    // left release.
    void (*Band_Clear)() = Tactical_Band_Clear;
    void (*Radar_Ignore_Release)() = nullptr;
    // Set_Cursor_Pos: the cell under a screen pixel by the radar, (0, 0)
    // when it has none.
    Cell (*Radar_Click)(const Point2D& pixel) = nullptr;
    // The placement tests past their trivial cases, for a building type of
    // the player's house at the footprint's top-left cell.
    bool (*Adjacent_To_Base)(ObjectTypeClass& type, int32_t house, const Cell* list, Cell cell) =
        Building_Adjacent_To_Base;
    bool (*Footprint_Unshrouded)(ObjectTypeClass& type, int32_t house, const Cell* list, Cell cell) =
        Placement_Footprint_Unshrouded;
    // The mode switches: the player house's building count; another beacon
    // may be placed; the player house has a current waypoint path (taking a
    // free one when it can); the selection is emptied.
    int32_t (*Player_Building_Count)() = Player_House_Buildings;
    bool (*Beacon_Allowed)() = nullptr;
    bool (*Take_Waypoint_Path)() = Player_Take_Waypoint_Path;
    void (*Unselect_All)() = ::Unselect_All;
    // Help_Text inside the tactical view's id range.
    const WideChar* (*Help_Text_At)(int32_t id) = Tactical_Help_Text;
    // The sight walks over the technos and the ground layer: whether a
    // techno's sight is on, its sight range and whether its type works an
    // area effect; then the techno's remembered sight and area steps.
    bool (*Techno_Sight_On)(TechnoClass& techno) = Techno_Sight_Enabled;
    int32_t (*Techno_Sight_Range)(TechnoClass& techno) = ::Techno_Sight_Range;
    bool (*Techno_Area_Effect)(TechnoClass& techno) = ::Techno_Area_Effect;
    void (*Reveal_Remembered)(TechnoClass& techno, int32_t a, int32_t b, int32_t c, int32_t d) =
        Techno_Reveal_Remembered;
    void (*Unreveal_Remembered)(TechnoClass& techno, int32_t a, int32_t b, int32_t c, int32_t d) =
        Techno_Unreveal_Remembered;
    void (*Apply_Area_Effect)(TechnoClass& techno) = Techno_Apply_Area_Effect;
    void (*Retract_Area_Effect)(TechnoClass& techno) = Techno_Retract_Area_Effect;
};
extern ScreenChainRows ScreenRows;

// An entry still null and the work that fills it.
using ScreenRowOwner = RowOwner;
std::vector<ScreenRowOwner> Screen_Missing_Rows();
