// A building's small queries for other parts of the game: its gate and
// its upgrades; what the map view's overlay pass draws for it.
#include <algorithm>
#include <cstdint>

#include "ai/house.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "graphics/surface/dsurface.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/core/move_type.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"

namespace {

// The RTTI test comes first because the cast below is valid only for a building.
bool Is_Gate(const ObjectClass& object)
{
    if (object.Get_RTTI() != RTTI_BUILDING) {
        return false;
    }
    const auto& building = static_cast<const BuildingClass&>(object);
    return building.Type != nullptr && building.Type->Gate;
}

}  // namespace

// A gate whose TransitionA is still running does not count as open, so movers wait until it is
// done.
bool BuildingClass::Is_Gate_Open() const
{
    return Type != nullptr && Type->Gate && TransitionA.Is_Done();
}

// Not a plain query: asking a shut gate also orders it open. The answer stays false until the gate
// stands open, so the mover has to ask again.
bool BuildingClass::Gate_Lets_Ally_Pass()
{
    if (Type == nullptr || !Type->Gate) {
        return false;
    }
    if (Is_Gate_Open()) {
        return true;
    }
    // A gate already on MISSION_OPEN is not given the mission again, so repeated asking leaves its
    // opening undisturbed.
    if (Mission != MISSION_OPEN) {
        Assign_Mission(MISSION_OPEN, true);
    } else if (TransitionA.State == TimedTransitionClass::REVERSE) {
        // Closing on an ally: open again.
        Status = 0;
        Timer.Start(0);
    }
    return false;
}

// False comes only from an ally's gate that is not open yet, and that same call starts it opening.
// A cell off the map, or one without a gate, holds nobody up here.
bool MapClass::Can_Pass_Gates(const ObjectClass* mover, const Cell& cell)
{
    if (!In_Map(cell)) {
        return true;
    }
    for (ObjectClass* object = (*this)[cell]->FirstObject; object != nullptr; object = object->Next) {
        if (object == mover || !Is_Gate(*object)) {
            continue;
        }
        auto& gate = static_cast<BuildingClass&>(*object);
        if (gate.Owner != nullptr && gate.Owner->Is_Ally(mover)) {
            return gate.Gate_Lets_Ally_Pass();
        }
        if (gate.Is_Gate_Open()) {
            return true;
        }
    }
    return true;
}

bool Building_Can_Pass_Gates(FootClass& mover, const Cell& cell)
{
    return TheMap.Can_Pass_Gates(&mover, cell);
}

bool Building_Is_Open_Gate(const ObjectClass& building)
{
    return Is_Gate(building) && static_cast<const BuildingClass&>(building).Is_Gate_Open();
}

// Answers -1 for anything but a gate, which leaves the decision to the caller. The open test
// precedes the alliance test, so an open gate admits strangers too. Unlike Can_Pass_Gates, this
// never sets the gate moving.
int32_t Building_Gate_Entry(const UnitClass& unit, TechnoClass& building)
{
    if (!Is_Gate(building)) {
        return -1;
    }
    const auto& gate = static_cast<const BuildingClass&>(building);
    if (gate.Is_Gate_Open()) {
        return MOVE_OK;
    }
    if (unit.Owner != nullptr && unit.Owner->Is_Ally(&building)) {
        return MOVE_CLOSED_GATE;
    }
    return unit.Has_Weapon() ? MOVE_DESTROYABLE : MOVE_NO;
}

bool BuildingClass::Can_Accept_Upgrade(const BuildingTypeClass& upgrade, const HouseClass* house) const
{
    if (Type == nullptr || Owner == nullptr || Owner != house || upgrade.PowersUpBuilding[0] == '\0' ||
        !Type->Is_Named(upgrade.PowersUpBuilding)) {
        return false;
    }
    // The lowest cap wins, and -1 means the upgrade sets none. If the building allows 3 and
    // PowersUpToLevel is 2, levels 0 and 1 accept it and level 2 refuses.
    int32_t limit = std::min<int32_t>(Type->Upgrades, MAX_UPGRADES);
    if (upgrade.PowersUpToLevel != -1) {
        limit = std::min(limit, upgrade.PowersUpToLevel);
    }
    return UpgradeLevel >= 0 && UpgradeLevel < limit;
}

bool Building_Accepts_Upgrade(const ObjectClass& building, const BuildingTypeClass& type, HouseClass* house)
{
    return building.Get_RTTI() == RTTI_BUILDING &&
           static_cast<const BuildingClass&>(building).Can_Accept_Upgrade(type, house);
}

// Zero stands for no circle, and Draw_Range then returns early; a negative GuardRange ends up
// there too.
int32_t BuildingClass::Effect_Range() const
{
    return Type != nullptr && Type->HasRadialIndicator ? std::max<int32_t>(Type->GuardRange, 0) : 0;
}

void BuildingClass::Draw_Range(const Coordinate& centre, uint32_t color, bool linked)
{
    const int32_t range = Effect_Range();
    Point2D client;
    if (range <= 0 || DrawingSurface == nullptr || TacticalMap == nullptr) {
        return;
    }
    TacticalMap->Coord_To_Client(centre, client);
    // A circle of the ground seen from above: twice as wide as high, its
    // half width the range's diagonal projection.
    const int32_t rx = int32_t(int64_t(range) * 30 * 1414 / (256 * 1000));
    // A range of 2560 leptons gives rx 424 and ry 212. The product above is taken in 64 bits
    // because 32 would overflow past about 50,600 leptons.
    const int32_t ry = rx / 2;
    const int32_t cx = TacticalRect.X + client.X;
    const int32_t cy = TacticalRect.Y + client.Y;
    DrawingSurface->Draw_Ellipse(cx, cy, rx, ry, TacticalRect, color);
    // The second ellipse, one pixel inside, thickens the line. At rx 1, ry is 0 and ry - 1 would
    // be negative, hence the test.
    if (linked && rx > 1) {
        DrawingSurface->Draw_Ellipse(cx, cy, rx - 1, ry - 1, TacticalRect, color);
    }
}

void BuildingClass::Draw_Decorations(const Point2D& point, const TRect<int32_t>& window)
{
    if (Type == nullptr || !Type->ShowOccupantPips || Type->MaxNumberOccupants <= 0 || DrawingSurface == nullptr) {
        return;
    }
    constexpr int32_t PIP = 4;
    const uint32_t full = Owner != nullptr
                              ? DSurface::Pack_RGB(Owner->HouseColor.Red, Owner->HouseColor.Green, Owner->HouseColor.Blue)
                              : DSurface::Pack_RGB(255, 255, 255);
    const uint32_t empty = DSurface::Pack_RGB(48, 48, 48);
    const int32_t places = Type->MaxNumberOccupants;
    // Centres the row on the point: 5 places take 12 pixels off X, so the pips run from X - 12 to
    // X + 12.
    const int32_t left = point.X - places * (PIP + 1) / 2;
    for (int32_t i = 0; i < places; ++i) {
        const TRect<int32_t> pip(left + i * (PIP + 1), point.Y + 8, PIP, PIP);
        DrawingSurface->Fill_Rect_Clipped(window, pip, i < Get_Occupant_Count() ? full : empty);
    }
}
