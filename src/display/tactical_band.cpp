/*
 * Keeps the rubber band that the player drags over the map view, turns it into a selection and
 * draws its outline. Band_Start fixes one corner, Band_Update moves the other, and Band_Select
 * passes the finished rectangle to Select_In_Rect and ends the band. Hit tests walk the
 * VisibleObjects list rather than the map, so an object must have been registered there to be
 * found. The outline reaches the screen through TacticalPass2Rows, which
 * Install_Tactical_Pick_Rows fills.
 */
#include <algorithm>
#include <cstdlib>

#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/screen_rows.h"
#include "display/spotlight.h"
#include "display/tactical.h"
#include "display/tactical_pass2.h"
#include "display/tactical_pick.h"
#include "game/main_loop.h"
#include "game/selection.h"
#include "graphics/blit/convert.h"
#include "graphics/surface/surface.h"
#include "ai/house.h"
#include "net/session/session.h"
#include "objects/core/object.h"
#include "objects/core/object_type.h"
#include "objects/core/rtti.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/rules.h"

TacticalPickRowTable TacticalPickRows;

namespace {

// The band's outline colour: entry 15 of the game palette.
constexpr int32_t BAND_COLOUR_ENTRY = 15;

// The band as a rectangle, corners included, whichever way it was drawn.
TRect<int32_t> Band_Rect(const Point2D& start, const Point2D& end)
{
    // The added 1 counts both corner pixels, so a band is never empty: a drag from (10, 20) to (4,
    // 25) gives X 4, Y 20, width 7, height 6, and a click without movement gives 1 by 1.
    return TRect<int32_t>(std::min(start.X, end.X), std::min(start.Y, end.Y), std::abs(end.X - start.X) + 1,
                          std::abs(end.Y - start.Y) + 1);
}

bool Inside(const TRect<int32_t>& rect, const Point2D& point)
{
    return point.X >= rect.X && point.X < rect.Right() && point.Y >= rect.Y && point.Y < rect.Bottom();
}

// Buildings join a band only when they can pack up into a unit, and never
// the construction yards.
bool Band_Takes_Building(const ObjectClass& object)
{
    const BuildingTypeClass* const type = static_cast<const BuildingClass&>(object).Type;
    // An ID of -1 means that the type is not in the BuildConst list. Without Rules only the
    // UndeploysInto test decides.
    return type != nullptr && type->UndeploysInto != nullptr &&
           (Rules == nullptr || Rules->BuildConst.ID(const_cast<BuildingTypeClass*>(type)) == -1);
}

bool Is_Players(const HouseClass& house)
{
    return Session.Type == GAME_NORMAL ? house.IsPlayerControl : house.Is_Player_Control();
}

}  // namespace

void Tactical::Band_Start(const Point2D& client)
{
    // Further calls during a drag change nothing, so the first corner stays where the drag began.
    if (!Band_Active()) {
        BandStart = client;
        BandEnd = client;
    }
}

void Tactical::Band_Update(const Point2D& client)
{
    if (Band_Active()) {
        BandEnd = client;
    }
}

void Tactical::Band_Select(void (*callback)(ObjectClass& object))
{
    if (Band_Active()) {
        // The rectangle is built from BandStart, so the selection must run before that corner is
        // reset. BandEnd may keep its old value, because Band_Start sets both corners.
        Select_In_Rect(Band_Rect(BandStart, BandEnd), callback);
        BandStart = Point2D();
    }
}

void Tactical::Band_Clear()
{
    BandStart = Point2D();
    BandEnd = Point2D();
}

bool Tactical::Band_Has_Objects() const
{
    if (!Band_Active()) {
        return false;
    }
    const TRect<int32_t> band = Band_Rect(BandStart, BandEnd);
    for (int32_t i = 0; i < VisibleObjectCount; ++i) {
        const VisibleObjectStruct& entry = VisibleObjects[i];
        // List entries are shifted by TopLeft to bring them into the client pixels in which the
        // band is kept.
        if (entry.Object != nullptr && entry.Object->IsDown &&
            Inside(band, Point2D(entry.X - TopLeft.X, entry.Y - TopLeft.Y))) {
            return true;
        }
    }
    return false;
}

void Tactical::Draw_Band() const
{
    if (!Band_Active() || DrawingSurface == nullptr || PaletteDrawer == nullptr ||
        PaletteDrawer->MidShade == nullptr) {
        return;
    }
    // MidShade is an untyped table whose entry size follows BytesPerPixel, so the cast must match
    // it or the wrong entry is read.
    const unsigned colour = PaletteDrawer->BytesPerPixel == 1
                                ? static_cast<const uint8_t*>(PaletteDrawer->MidShade)[BAND_COLOUR_ENTRY]
                                : static_cast<const uint16_t*>(PaletteDrawer->MidShade)[BAND_COLOUR_ENTRY];
    DrawingSurface->Draw_Rect_Clipped(TacticalRect, Band_Rect(BandStart, BandEnd), colour);
}

void Tactical::Select_In_Rect(const TRect<int32_t>& rect, void (*callback)(ObjectClass& object))
{
    // The flag is up for the first object that Select() accepts and down for the others in the
    // same band, then raised again on the way out, whatever the loop did.
    SelectionVoice = true;
    if (rect.Is_Valid()) {
        for (int32_t i = 0; i < VisibleObjectCount; ++i) {
            const VisibleObjectStruct& entry = VisibleObjects[i];
            ObjectClass* const object = entry.Object;
            if (object == nullptr || !object->IsDown || !Inside(rect, Point2D(entry.X - TopLeft.X, entry.Y - TopLeft.Y))) {
                continue;
            }
            // This mode comes before the callback: while it is held, the objects' type names go to
            // Select_Type and neither the callback nor Select() is called from here.
            if (TypeSelectHeld) {
                const ObjectTypeClass* const type = object->Get_Type();
                if (type != nullptr && TacticalPickRows.Select_Type != nullptr) {
                    TacticalPickRows.Select_Type(type->IniName);
                }
            } else if (callback == nullptr) {
                const HouseClass* const owner = object->Owner_House();
                // Select() comes last in the chain because it acts on the object; the ownership
                // and building tests must have passed first.
                if (owner != nullptr && owner->Is_Player_Control() && object->Can_Player_Select() &&
                    (object->Get_RTTI() != RTTI_BUILDING || Band_Takes_Building(*object)) && object->Select()) {
                    SelectionVoice = false;
                }
            } else {
                // A callback gets objects of any owner and kind in the rectangle, so it has to do
                // its own filtering.
                callback(*object);
            }
        }
    }
    SelectionVoice = true;
}

void Tactical::Tactical_Unselect_All()
{
    Unselect_All_Quietly();
}

bool Tactical::Unselect_If_Not_Own()
{
    // Only a lone selected object is considered; a group is left as it is, as is an object without
    // an owner.
    if (CurrentObjects.Count() != 1 || CurrentObjects[0] == nullptr) {
        return false;
    }
    ObjectClass* const object = CurrentObjects[0];
    const HouseClass* const owner = object->Owner_House();
    if (owner == nullptr || Is_Players(*owner)) {
        return false;
    }
    object->Unselect();
    return true;
}

void Tactical_Band_Clear()
{
    if (TacticalMap != nullptr) {
        TacticalMap->Band_Clear();
    }
}

void Install_Tactical_Pick_Rows()
{
    TacticalPass2Rows.Draw_Spot_Lights = SpotLightClass::Draw_All;
    // TacticalMap is looked up at each call, so the row may be installed before the map view
    // exists.
    TacticalPass2Rows.Draw_Band = [] {
        if (TacticalMap != nullptr) {
            TacticalMap->Draw_Band();
        }
    };
}

std::vector<RowOwner> Tactical_Pick_Missing_Rows()
{
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, TacticalPickRows, Select_Type,
                     "Keyboard commands and selection/team/view commands; PCX writer")
    return missing;
}
