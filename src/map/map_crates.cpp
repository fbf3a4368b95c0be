// The map's crates: their records, the random places of new ones and the
// per-frame replacement of old ones.
#include "app/globals.h"
#include "game/logic.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "rules/overlay_type.h"
#include "scenario/scenario.h"

namespace {

// Bounds the random search, so a map with no fit place gives a false result instead of an endless
// loop.
constexpr int32_t PLACE_ATTEMPTS = 1000;
// The content that leaves the choice to the pick-up.
constexpr int32_t CONTENT_OPEN = 20;

bool Multiplayer()
{
    return Session.Type != GAME_NORMAL;
}

// A 1 x 1 clear cell near `cell` for a crate: floating on water, tracked
// elsewhere; any zone, bridge cells allowed.
Cell Crate_Cell_Near(MapClass& map, const Cell& cell)
{
    const ::SpeedType speed = map[cell]->LandType == LAND_WATER ? SPEED_FLOAT : SPEED_TRACK;
    return map.Find_Nearby_Cell(cell, speed, -1, 0, false, 1, 1, false, false, false, true, Cell(), false);
}

}  // namespace

void Logic_Crate_AI()
{
    TheMap.Crate_AI();
}

void MapClass::Crate_AI()
{
    // Nothing expires in a normal game or with the crate option off.
    if (!Multiplayer() || !Session.Options.Goodies) {
        return;
    }
    for (CrateClass& crate : Crates) {
        if (crate.Location != Cell() && crate.Timer.Expired()) {
            // The removal comes first, since the placement needs a record with an empty location.
            // Its result is ignored: a failed placement is not tried again here.
            crate.Remove_It();
            Place_Random_Crate();
        }
    }
}

bool MapClass::Place_Random_Crate()
{
    CrateClass* free = nullptr;
    for (CrateClass& crate : Crates) {
        if (crate.Location == Cell()) {
            free = &crate;
            break;
        }
    }
    // Without a free record no crate is added, and without a scenario there is no source of random
    // numbers.
    if (free == nullptr || Scen == nullptr) {
        return false;
    }
    for (int32_t attempt = 0; attempt < PLACE_ATTEMPTS; ++attempt) {
        // The offset is at most the width less one: bounds starting at 2 with width 100 give
        // columns no higher than 101.
        const int32_t x = CellBounds.X + Scen->RandomNumber(0, CellBounds.Width - 1);
        const int32_t y = CellBounds.Y + Scen->RandomNumber(0, CellBounds.Height - 1);
        if (free->Put_Crate(Crate_Cell_Near(*this, Cell(x, y)))) {
            return true;
        }
    }
    return false;
}

// Makes a single attempt with the first free record. The crate may land beside the requested cell,
// as the nearby search has the last word.
bool MapClass::Place_Crate(Cell cell, int32_t content)
{
    const Cell place = Crate_Cell_Near(*this, cell);
    for (CrateClass& crate : Crates) {
        if (crate.Location != Cell()) {
            continue;
        }
        if (!crate.Put_Crate(place)) {
            return false;
        }
        // Written only once the crate is down. The value is cut to a byte, so contents must stay
        // within 0 to 255.
        if (content != CONTENT_OPEN) {
            (*this)[place]->OverlayData = uint8_t(content);
        }
        return true;
    }
    return false;
}

bool MapClass::Remove_Crate(const Cell& cell)
{
    // A normal game goes by the cell's overlay alone and does not consult the records.
    if (!Multiplayer()) {
        CellClass& target = *(*this)[cell];
        const int32_t index = target.OverlayTypeIndex;
        if (index < 0 || index >= OverlayTypeRegistry.Count() || !OverlayTypeRegistry[index]->Crate) {
            return false;
        }
        target.Redraw_Cell();
        target.OverlayTypeIndex = -1;
        target.OverlayData = 0;
        return true;
    }
    // An empty location marks a free record, so letting it through would match one and remove a
    // crate that is not there.
    if (cell == Cell()) {
        return false;
    }
    for (CrateClass& crate : Crates) {
        if (crate.Location == cell) {
            return crate.Remove_It();
        }
    }
    return false;
}
