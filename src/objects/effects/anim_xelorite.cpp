// Animations that live off the resource: chain reactions in a field, glints
// that hide or end with it, bouncers that seed it, and the glints' colours.
#include <algorithm>

#include "app/globals.h"
#include "foundation/random.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "map/cell.h"
#include "map/cell_geometry.h"
#include "map/map.h"
#include "map/objects/overlay.h"
#include "map/objects/xelorite.h"
#include "objects/effects/anim.h"
#include "objects/effects/combat.h"
#include "rules/anim_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

// The follow-up explosion of a chain reaction: this much higher, after a
// delay in this range (never 0, so that it never starts inside the start
// of the one that made it).
constexpr int32_t CHAIN_RISE = 10;
constexpr int32_t CHAIN_DELAY_MIN = 1;
constexpr int32_t CHAIN_DELAY_MAX = 10;
// A seeding walk longer than the largest map side only revisits cells.
constexpr int32_t MAX_SEED_STEPS = 512;

CellClass* Cell_Under(const AnimClass& anim)
{
    return TheMap.Cell_At_Coord(anim.Center_Coord());
}

}  // namespace

void Anim_Chain_Reaction(AnimClass& anim)
{
    CellClass* const cell = Cell_Under(anim);
    if (cell == nullptr || cell->Get_Xelorite_Type() == -1 || Scen == nullptr) {
        return;
    }
    Register_Overlay_Dirty_Area(*cell);
    if (Random_Abs(Scen->RandomNumber, 3) == 0) {
        const Coordinate at = anim.Center_Coord();
        const int32_t delay = Scen->RandomNumber(CHAIN_DELAY_MIN, CHAIN_DELAY_MAX);
        new AnimClass(anim.Type, Coordinate(at.X, at.Y, at.Z + CHAIN_RISE), delay, 1, AnimClass::DEFAULT_FLAGS, 0);
    }
    // An animation is no techno: nothing is spared as the blast's source.
    if (Rules != nullptr) {
        Combat_Damage_Area(cell->Cell_Center_Coord(), Rules->XeloriteExplosionDamage, nullptr, Rules->C4Warhead,
                           true);
    }
    cell->Recalc_Attributes(-1);
    TheMap.Patch_Zone_Passable(cell->MapCoords);
    TheMap.Update_Subzones(cell->MapCoords);
}

bool Anim_Cell_Has_Resource(const AnimClass& anim)
{
    const CellClass* const cell = Cell_Under(anim);
    return cell != nullptr && cell->Get_Xelorite_Type() != -1;
}

void AnimClass::Spawn_Xelorite()
{
    OverlayTypeClass* const overlay = Type->XeloriteSpawnType;
    const CellClass* const landed = Cell_Under(*this);
    const int32_t resource = overlay != nullptr ? OverlayClass::To_Xelorite_Type(overlay->ArrayIndex) : -1;
    if (landed == nullptr || resource < 0 || resource >= Xelorites.Count() || Scen == nullptr) {
        return;
    }
    XeloriteClass* const type = Xelorites[resource];
    // Each step goes one cell, so no cell of the walk lies farther than the
    // radius from the landing cell. A new field starts at the first stage.
    Cell at = landed->MapCoords;
    const int32_t steps = std::min(Type->XeloriteSpreadRadius, MAX_SEED_STEPS);
    for (int32_t step = 0; step < steps; ++step) {
        at = Cell_In_Direction(at, Random_Abs(Scen->RandomNumber, 8));
        if (!TheMap.In_Map(at)) {
            return;
        }
        CellClass& cell = *TheMap[at];
        if (!cell.Can_Receive_Xelorite(false)) {
            continue;
        }
        new OverlayClass(overlay, at, -1);
        // The placement may have refused the cell.
        if (cell.OverlayTypeIndex != overlay->ArrayIndex) {
            continue;
        }
        cell.OverlayData = 0;
        cell.Redraw_Cell();
        type->Add_Growth_Cell(at);
    }
}

void AnimClass::Recolour_Xelorite_Anims()
{
    for (int32_t i = 0; i < AnimList.Count(); ++i) {
        AnimClass* const anim = AnimList[i];
        if (anim->Type == nullptr || !anim->Type->IsAnimatedXelorite) {
            continue;
        }
        const CellClass* const cell = Cell_Under(*anim);
        const int32_t resource = cell != nullptr ? cell->Get_Xelorite_Type() : -1;
        if (resource < 0 || resource >= Xelorites.Count()) {
            continue;
        }
        // A colour the scheme table lacks leaves the glint as it is.
        const int32_t scheme = Xelorites[resource]->Color;
        if (scheme < 0 || scheme >= ColorSchemes.Count() || ColorSchemes[scheme] == nullptr) {
            continue;
        }
        anim->Converter = ColorSchemes[scheme]->Converter;
        anim->ConverterIndex = scheme;
    }
}
