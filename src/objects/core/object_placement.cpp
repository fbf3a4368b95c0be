/*
 * Takes an object in and out of limbo, marks it on the map, moves it and measures its position
 * against the ground. Place_On_Map and Remove_From_Map mirror each other over the mark, the
 * display layer, the Logic list and the alpha area. Both depend on Mark, which refuses an object
 * in limbo, so InLimbo is cleared before marking down and set only after marking up. Heights count
 * from the bridge deck while OnBridge is set, so that flag also sways the layer the object is
 * shown in.
 */
#include "objects/core/object.h"

#include "audio/audio_handle.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/map_constants.h"
#include "foundation/saturate.h"
#include "game/logic.h"
#include "graphics/shape/shape.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/core/object_rows.h"
#include "objects/core/object_type.h"
#include "rules/rules.h"

namespace {

// Ground more than three levels above the other point: a bridge deck lies
// between them.
constexpr int32_t BRIDGE_STEP = 3 * LevelHeight;
// Below this the object has gone under (water, a tunnel).
constexpr int32_t SURFACE_DEPTH = -20;
// A dropped object comes in with the parachute turned south.
constexpr int32_t DROP_FACING = 128;

bool Has_Cell(const CellClass* cell)
{
    return cell != nullptr && cell != &MapClass::NullCell;
}

// The object's alpha image around the view point of its centre, in view
// pixels; empty without an image or a view.
TRect<int32_t> Alpha_Area(const ObjectClass& object, const ShapeFile* image)
{
    if (image == nullptr || TacticalMap == nullptr) {
        return TRect<int32_t>();
    }
    Point2D point;
    TacticalMap->Coord_To_Client(object.Center_Coord(), point);
    const int32_t width = image->Get_Width();
    const int32_t height = image->Get_Height();
    // The corner is half the image up and left of the centre: a 60 by 30 image around (100, 80)
    // starts at (70, 65).
    return TRect<int32_t>(point.X - width / 2, point.Y - height / 2, width, height);
}

// The occupation byte the coordinate's height picks in the cell.
uint8_t& Occupy_Byte(CellClass& cell, const Coordinate& coord)
{
    // The height alone decides between deck and ground, not the object's OnBridge. Setting and
    // clearing must therefore use the same coordinate, or the bit stays behind in the other byte.
    const bool on_deck =
        (cell.Flags2 & CELL2_BRIDGE_DECK) != 0 && coord.Z >= cell.Height_At(coord) + ObjectClass::BRIDGE_HEIGHT;
    return on_deck ? cell.AltOccupyFlags : cell.OccupyFlags;
}

}  // namespace

// Not the opposite of In_Air: both answer false while the object is not marked down.
bool ObjectClass::On_Ground() const
{
    return IsDown && Get_Height() < AIR_HEIGHT;
}

bool ObjectClass::In_Air() const
{
    return IsDown && Get_Height() >= AIR_HEIGHT;
}

int32_t ObjectClass::Get_Layer() const
{
    if (!In_Air()) {
        return 2;
    }
    // Without Rules there is no cruise height to compare with, so an airborne object stays in
    // layer 3.
    if (Rules != nullptr && Get_Height() >= Rules->JumpjetCruiseHeight) {
        return 4;
    }
    return 3;
}

bool ObjectClass::Is_Surfaced() const
{
    return Get_Height() > SURFACE_DEPTH;
}

Coordinate ObjectClass::Fire_Coord(int32_t) const
{
    // Technos answer their weapon's firing point; anything else fires from
    // its centre.
    return Center_Coord();
}

void ObjectClass::Sort_Key_Changed()
{
    // The index is the object's own Layer field; a value outside the array means there is no list
    // to sort again.
    if (Layer >= 0 && Layer < LAYER_COUNT) {
        DisplayClass::Layer[Layer].Update_Key(this);
    }
}

int32_t ObjectClass::Sort_Y() const
{
    const Coordinate coord = Docking_Coord();
    // Points on one diagonal share a key: (512, 256) and (256, 512) both give 768.
    return coord.X + coord.Y;
}

bool ObjectClass::Bridge_Level(bool flag) const
{
    const Coordinate target = Target_Coord(flag);
    const int32_t here = TheMap.Get_Height_At(Coord);
    const int32_t there = TheMap.Get_Height_At(target);
    // Exactly three levels is not enough for either change. From ground at level 4 to a deck cell
    // at level 0 the answer becomes true; from a deck over level 0 to ground at level 4 it becomes
    // false. Otherwise the present flag is kept.
    if (!OnBridge) {
        if (here - there > BRIDGE_STEP && (TheMap.Cell_At_Coord(target)->Flags2 & CELL2_BRIDGE_DECK) != 0) {
            return true;
        }
    } else if (there - here > BRIDGE_STEP) {
        return false;
    }
    return OnBridge;
}

bool ObjectClass::Remove_From_Map()
{
    if (InLimbo) {
        return false;
    }
    Unselect();
    Detach_All(true);
    // Must come before InLimbo is set: Mark would refuse, IsDown would stay true and Place_On_Map
    // would turn the object away later.
    Mark(MARK_UP);
    GameMap.Remove(this);
    AudioHandle_Stop_Now(AmbientSoundHandle);
    AudioHandle_Stop(CustomSoundHandle);

    if (ObjectTypeClass* type = Get_Type()) {
        if (type->IsLogicObject) {
            Logic.Remove(this);
        }
        const TRect<int32_t> area = Alpha_Area(*this, type->AlphaImage);
        if (area.Is_Valid()) {
            Tactical::Register_Dirty_Area(area, true);
        }
    }
    Clear_Discovery_If_Not_Player();
    InLimbo = true;
    IsToDisplay = false;
    return true;
}

bool ObjectClass::Place_On_Map(const Coordinate& coord, int32_t)
{
    if (!InLimbo || IsDown) {
        return false;
    }
    // While ScenarioInit is above 0 the entry check is skipped. The check looks at the cell of the
    // coordinate asked for, before the type's fixup.
    if (ScenarioInit <= 0 && Can_Enter_Cell(TheMap.Cell_At_Coord(coord), -1, -1, 0, 0) != 0) {
        return false;
    }
    InLimbo = false;
    IsToDisplay = false;

    ObjectTypeClass* type = Get_Type();
    Coordinate place = coord;
    if (type != nullptr) {
        type->Coord_Fixup(place, coord);
    }
    Set_Coord(place);

    // A refused mark puts the object back in limbo before it has joined a display layer or Logic.
    if (!Mark(MARK_DOWN)) {
        InLimbo = true;
        return false;
    }
    // A derived class may have ended the object's life while marking it.
    if (!IsActive) {
        return true;
    }
    // Asked after marking down, because Get_Layer answers 2 for an object that is not down, even
    // high above the ground.
    if (Get_Layer() != -1) {
        GameMap.Submit(this);
    }
    if (type == nullptr) {
        return true;
    }

    if (type->IsLogicObject &&
        (Get_RTTI() != RTTI_TERRAIN || ObjectRows.Terrain_In_Logic == nullptr || ObjectRows.Terrain_In_Logic(*this))) {
        Logic.Submit(this);
    }

    const TRect<int32_t> area = Alpha_Area(*this, type->AlphaImage);
    if (area.Is_Valid()) {
        // The shape lies at its screen corner; the dirty area is the view's.
        if (ObjectRows.Make_Alpha_Shape != nullptr) {
            ObjectRows.Make_Alpha_Shape(*this, Point2D(area.X + TacticalRect.X, area.Y + TacticalRect.Y));
        }
        if (ScenarioInit <= 0) {
            Tactical::Register_Dirty_Area(area, true);
        }
    }

    // The trail's colour, fade and owner are set where it is made.
    if (type->UseLineTrail && ObjectRows.Make_Line_Trail != nullptr) {
        Trail = ObjectRows.Make_Line_Trail(*this);
    }
    return true;
}

bool ObjectClass::Drop_Into_Cell(const Coordinate& coord)
{
    // Outside the local area the object is left wholly untouched, IsFalling included.
    if (!TheMap.In_Local_Area_Coord(coord)) {
        return false;
    }
    IsFalling = true;

    CellClass* cell = TheMap.Cell_At_Coord(coord);
    if (!Has_Cell(cell)) {
        return false;
    }
    if ((cell->Flags2 & CELL2_BRIDGE_DECK) != 0) {
        // Set before placing, so that Get_Height and the layer chosen from it are measured from
        // the deck.
        OnBridge = true;
        if ((cell->Flags2 & CELL2_BRIDGE_200) == 0) {
            return false;
        }
    }
    if (Techno_Type_Class() != nullptr && ObjectRows.Techno_Cell_Clear != nullptr &&
        !ObjectRows.Techno_Cell_Clear(*this, *cell)) {
        return false;
    }
    if (!Place_On_Map(coord, DROP_FACING)) {
        return false;
    }
    // Place_On_Map may have shifted the position through the type's Coord_Fixup; the drop starts
    // at exactly the given coordinate.
    Set_Coord(coord);
    if (ObjectRows.Attach_Parachute != nullptr) {
        ObjectRows.Attach_Parachute(*this, coord);
    }
    // The parachute lands it unharmed: IsFatalFall stays clear.
    return true;
}

void ObjectClass::Set_Occupy_Bit(const Coordinate& coord)
{
    CellClass* cell = TheMap.Cell_At_Coord(coord);
    if (Has_Cell(cell)) {
        Occupy_Byte(*cell, coord) |= OCCUPY_OBJECT;
    }
}

void ObjectClass::Clear_Occupy_Bit(const Coordinate& coord)
{
    CellClass* cell = TheMap.Cell_At_Coord(coord);
    if (Has_Cell(cell)) {
        // The bit keeps no count: one clear removes it however often it was set.
        Occupy_Byte(*cell, coord) &= uint8_t(~OCCUPY_OBJECT);
    }
}

// True means the mark took effect, false that there was nothing to do. Marking down twice or up
// twice is refused, so each change of IsDown is reported once.
bool ObjectClass::Mark(MarkType kind)
{
    if (InLimbo) {
        return false;
    }
    switch (kind) {
    case MARK_CHANGE:
        if (IsToDisplay || !IsDown) {
            return false;
        }
        Mark_For_Redraw();
        return true;
    case MARK_DOWN:
    case MARK_DOWN_ALT:
        if (IsDown) {
            return false;
        }
        IsDown = true;
        Mark_For_Redraw();
        return true;
    case MARK_UP:
        if (!IsDown) {
            return false;
        }
        IsDown = false;
        return true;
    }
    return false;
}

void ObjectClass::Mark_For_Redraw()
{
    // IsToDisplay doubles as the guard: further calls do nothing until it is cleared again.
    if (!IsToDisplay) {
        IsToDisplay = true;
        GameMap.Flag_To_Redraw(0);
    }
}

bool ObjectClass::Move_To_Coord(int32_t direction)
{
    Mark(MARK_UP);
    // The mask wraps the direction into the eight neighbours: 8 becomes 0 and -1 becomes 7.
    Coordinate next = Coord + AdjacentLeptonOffsets[direction & 7];
    next.Z = Coord.Z;
    // A blocked cell leaves the object where it was, and it is still marked down again. The result
    // therefore tells whether the marking worked, not whether the object moved.
    if (Can_Enter_Cell(TheMap.Cell_At_Coord(next), direction, -1, 0, 1) == 0) {
        Set_Coord(next);
    }
    return Mark(MARK_DOWN);
}

Cell ObjectClass::Get_Cell() const
{
    // A cell is 256 leptons wide, so (640, 300) lies in cell (2, 1). The division rounds toward
    // zero, so -100 also gives 0.
    return Cell(Coord.X / 256, Coord.Y / 256);
}

CellClass* ObjectClass::Get_Cell_Ptr() const
{
    return TheMap.Cell_At_Coord(Coord);
}

Cell ObjectClass::Target_Cell() const
{
    const Coordinate target = Target_Coord(false);
    return Cell(target.X / 256, target.Y / 256);
}

CellClass* ObjectClass::Target_Cell_Ptr() const
{
    return TheMap[Target_Cell()];
}

int32_t ObjectClass::Get_Height() const
{
    // Taken wide: the height may come from a damaged save.
    return Saturate_32(int64_t(Coord.Z) - TheMap.Get_Height_At(Coord) - (OnBridge ? BRIDGE_HEIGHT : 0));
}

void ObjectClass::Set_Height(int32_t height)
{
    // The inverse of Get_Height: with ground at 100 and no bridge, height 50 gives Z 150. On a
    // bridge, height 0 is the deck itself.
    Set_Z(Saturate_32(int64_t(TheMap.Get_Height_At(Coord)) + height + (OnBridge ? BRIDGE_HEIGHT : 0)));
}

int32_t ObjectClass::Cell_Level() const
{
    // A deck counts as four levels above its cell: Level 2 gives 6 on the bridge.
    return Get_Cell_Ptr()->Level + (OnBridge ? 4 : 0);
}
