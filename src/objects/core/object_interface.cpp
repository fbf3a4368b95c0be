#include "objects/core/object.h"

#include "ai/house.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "game/selection.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/ddraw_setup.h"
#include "objects/core/game_flags.h"
#include "objects/core/object_rows.h"
#include "objects/core/object_type.h"
#include "objects/core/techno_type.h"
#include "rules/weapon_type.h"

namespace {

// The list of an object without a type: the end marker alone.
constexpr Cell NoCells[] = {{0x7FFF, 0x7FFF}};

// Whether the house's objects are the local player's to command.
bool Player_Controls(const HouseClass* house)
{
    return house != nullptr && house->Is_Player_Control();
}

// The primary weapon is asked itself: the type's flag is taken when the type
// is read, which may come before the weapon's own section.
bool Is_Combatant(const TechnoTypeClass* type)
{
    const WeaponTypeClass* weapon = type != nullptr ? type->Weapons[0].Weapon : nullptr;
    return weapon != nullptr && weapon->Damage > 0;
}

// Where a point of the object lies in the tactical view; false without a
// view.
bool View_Point(const ObjectClass& object, Point2D& point, bool& on_screen)
{
    if (TacticalMap == nullptr) {
        return false;
    }
    on_screen = TacticalMap->Coord_To_Client(object.Docking_Coord(), point);
    return true;
}

// A rectangle of a shape's box moved so that the box is centred on point.
TRect<int32_t> Centred_On(const TRect<int32_t>& rect, const ShapeFile& image, const Point2D& point)
{
    return TRect<int32_t>(rect.X + point.X - image.Get_Width() / 2, rect.Y + point.Y - image.Get_Height() / 2,
                          rect.Width, rect.Height);
}

}  // namespace

const ShapeFile* ObjectClass::Get_Image() const
{
    ObjectTypeClass* type = Get_Type();
    return type != nullptr ? type->Get_Image() : nullptr;
}

const WideChar* ObjectClass::Full_Name() const
{
    return u"No name";
}

// The third argument is for the derived classes.
bool ObjectClass::Draw_Clipped(TRect<int32_t>& clip, bool force, int32_t)
{
    if (!MapEditing && MainWindow != nullptr) {
        if (!force && !IsToDisplay) {
            return false;
        }
        if (InLimbo) {
            return false;
        }
    }
    IsToDisplay = false;

    Point2D point;
    bool on_screen = false;
    if (!View_Point(*this, point, on_screen)) {
        return false;
    }
    // A particle system's smoke may reach the view from far off.
    if (!on_screen && Get_RTTI() != RTTI_PARTICLESYSTEM) {
        return false;
    }
    clip = Rect_Intersect(clip, Tactical::ViewRect);
    if (clip.X > Tactical::ViewRect.X) {
        point.X -= clip.X - Tactical::ViewRect.X;
    }
    if (clip.Y > Tactical::ViewRect.Y) {
        point.Y -= clip.Y - Tactical::ViewRect.Y;
    }
    Draw_It(point, clip);
    return true;
}

const Cell* ObjectClass::Occupy_List(bool placement) const
{
    const ObjectTypeClass* type = Get_Type();
    return type != nullptr ? type->Occupy_List(placement) : NoCells;
}

// Frame 0 of the object's image, in view pixels; empty off the view.
TRect<int32_t> ObjectClass::Get_Screen_Rect() const
{
    const ShapeFile* image = Get_Image();
    Point2D point;
    bool on_screen = false;
    if (image == nullptr || !View_Point(*this, point, on_screen)) {
        return {};
    }
    const TRect<int32_t> frame = Shape_Frame_Rect(image, 0);
    if (frame.Is_Empty()) {
        return {};
    }
    const TRect<int32_t> rect = Centred_On(frame, *image, point);
    const TRect<int32_t>& view = Tactical::ViewRect;
    const TRect<int32_t> on_view(rect.X + view.X, rect.Y + view.Y, rect.Width, rect.Height);
    if (Rect_Intersect(on_view, view).Is_Empty()) {
        return {};
    }
    return rect;
}

// The type's frame with its shadow (the frame half the count further on),
// for a building also its second image, in view pixels.
TRect<int32_t> ObjectClass::Get_Image_Rect() const
{
    ObjectTypeClass* type = Get_Type();
    const ShapeFile* image = type != nullptr ? type->Get_Image() : nullptr;
    Point2D point;
    bool on_screen = false;
    if (image == nullptr || !View_Point(*this, point, on_screen)) {
        return {};
    }
    const bool building = Get_RTTI() == RTTI_BUILDING;
    const int32_t frame = building && ObjectRows.Building_Frame != nullptr ? ObjectRows.Building_Frame(*this) : 0;
    TRect<int32_t> rect = Union_Rect(Shape_Frame_Rect(image, frame),
                                     Shape_Frame_Rect(image, frame + image->Get_Frame_Count() / 2));
    if (building && ObjectRows.Building_Second_Image != nullptr) {
        if (const ShapeFile* second = ObjectRows.Building_Second_Image(*this)) {
            rect = Union_Rect(rect, Shape_Frame_Rect(second, 0));
        }
    }
    if (rect.Is_Empty()) {
        return {};
    }
    return Centred_On(rect, *image, point);
}

bool ObjectClass::Can_Player_Select() const
{
    if (Is_Disguised_To(PlayerPtr) && Get_Disguise_House(true) == nullptr) {
        return false;
    }
    const ObjectTypeClass* type = Get_Type();
    return type != nullptr && type->Selectable;
}

// The selection grows only while it and the new object are the player's;
// combatants lead it.
bool ObjectClass::Select()
{
    if (!MapEditing) {
        if (InLimbo || IsSelected || !Can_Player_Select()) {
            return false;
        }
        if (IsTechno && ObjectRows.Techno_Arriving != nullptr && Can_Player_Move() &&
            ObjectRows.Techno_Arriving(*this)) {
            return false;
        }
    }
    if (GameMap.PlaceObject != nullptr) {
        return false;
    }
    if (CurrentObjects.Count() > 0) {
        const ObjectClass* first = CurrentObjects[0];
        const bool first_player = first != nullptr && Player_Controls(first->Owner_House());
        if (!first_player || !Player_Controls(Owner_House())) {
            Unselect_All();
        }
    }
    // A list that cannot grow leaves the object selected but unlisted.
    if (Is_Combatant(Techno_Type_Class())) {
        CurrentObjects.Add_Head(this);
    } else {
        CurrentObjects.Add(this);
    }
    Set_Selection_Group_State(0);
    IsSelected = true;
    return true;
}

void ObjectClass::Unselect()
{
    if (!IsSelected) {
        return;
    }
    CurrentObjects.Delete(this);
    IsSelected = false;
    if (GameMap.FollowTarget == this) {
        GameMap.Set_Follow_Object(nullptr);
    }
}
