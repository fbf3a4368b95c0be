// Stand-in bodies until the building's animations land.
#include "objects/units/building.h"
#include "rules/building_type.h"

void BuildingClass::Play_Anim(const char*, int32_t, bool damaged)
{
    // Records only the damage state; the name and the slot are ignored and no animation is made.
    AnimStateDamaged = damaged;
}

void BuildingClass::Remove_Anim(int32_t) {}

const char* BuildingClass::Anim_Name(int32_t slot) const
{
    // A bad slot gives an empty string, never null.
    if (Type == nullptr || slot < 0 || slot >= BuildingTypeClass::ANIM_COUNT) {
        return "";
    }
    return Type->Anims[slot].Anim;
}

void BuildingClass::Make_Damage_Smoke() {}
