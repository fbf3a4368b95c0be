// The houses' books of deaths, captures and discoveries: what the killer
// destroyed, what the owner lost, who last took something from it.
#include <cstdint>

#include "ai/house.h"
#include "foundation/saturate.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_damage.h"
#include "objects/core/techno_owner_rows.h"
#include "objects/core/techno_sight_rows.h"
#include "objects/core/techno_type.h"
#include "rules/house_type.h"

namespace {

// The score table that books kills and losses of the techno's kind: units
// (vehicles, aircraft, infantry) or buildings; null for other kinds.
ScoreTableStruct* Score_For(HouseClass& house, const TechnoClass& techno)
{
    switch (techno.Get_RTTI()) {
    case RTTI_UNIT:
    case RTTI_AIRCRAFT:
    case RTTI_INFANTRY:
        return &house.UnitScore;
    case RTTI_BUILDING:
        return &house.BuildingScore;
    default:
        return nullptr;
    }
}

// The per-type kill tally of the techno's kind.
TypeCountTable* Killed_For(HouseClass& house, const TechnoClass& techno)
{
    switch (techno.Get_RTTI()) {
    case RTTI_UNIT:
        return &house.UnitsKilled;
    case RTTI_AIRCRAFT:
        return &house.AircraftKilled;
    case RTTI_INFANTRY:
        return &house.InfantryKilled;
    case RTTI_BUILDING:
        return &house.BuildingsKilled;
    default:
        return nullptr;
    }
}

// One kill against the victim's house. House numbers past the table book
// nothing: houses keep counting, the table does not grow.
void Count_Kill_Against(ScoreTableStruct& score, const HouseClass* victim)
{
    if (victim != nullptr && victim->ID >= 0 && victim->ID < SCORE_TABLE_HOUSES) {
        ++score.Kills[victim->ID];
    }
}

int32_t Country_Of(const HouseClass& house)
{
    return house.Type != nullptr ? house.Type->CountryIndex : -1;
}

}  // namespace

void House_Book_Kill(TechnoClass& victim, TechnoClass* killer, int32_t value)
{
    HouseClass* const owner = victim.Owner;
    HouseClass* const by = killer != nullptr ? killer->Owner : nullptr;
    if (by != nullptr) {
        if (owner != nullptr) {
            owner->LastAttackerHouse = Country_Of(*by);
        }
        by->DestroyedValue = Saturate_32(int64_t(by->DestroyedValue) + value);
    }
    const TechnoTypeClass* const type = victim.Techno_Type_Class();
    if (victim.Get_RTTI() == RTTI_BUILDING && type != nullptr && type->Insignificant) {
        return;
    }
    if (owner != nullptr) {
        if (ScoreTableStruct* const lost = Score_For(*owner, victim); lost != nullptr) {
            ++lost->Lost;
        }
    }
    if (by != nullptr) {
        if (ScoreTableStruct* const kills = Score_For(*by, victim); kills != nullptr) {
            Count_Kill_Against(*kills, owner);
        }
        if (TypeCountTable* const killed = Killed_For(*by, victim); killed != nullptr && type != nullptr) {
            killed->Increment(type->Get_Heap_ID());
        }
    }
}

void House_Book_Transfer(TechnoClass& techno, HouseClass& from, HouseClass& to, int32_t value)
{
    to.DestroyedValue = Saturate_32(int64_t(to.DestroyedValue) + value);
    if (ScoreTableStruct* const kills = Score_For(to, techno); kills != nullptr) {
        Count_Kill_Against(*kills, &from);
    }
    from.LastAttackerHouse = Country_Of(to);
}

void House_Owner_Discovered(HouseClass& owner, bool stranger)
{
    owner.DiscoveryFlags[0] = true;
    owner.DiscoveryFlags[1] = true;
    if (stranger) {
        owner.IsSeenByPlayer = true;
    }
}
