/*
 * Reads the INI sections for combat damage, radiation, elevation and walls into the rules object
 * from constexpr tables of keys. Each section method hands its table to Read_Keys and returns
 * false when the section is absent. The accessor functions expose the same tables, so the defaults
 * and the readers share one set of rows. Two methods do more than read: Combat_Damage splits its
 * table around the loading of a shape, and Radiation raises two delays after reading.
 */
#include <cstddef>
#include <new>
#include <span>

#include <algorithm>

#include "graphics/shape/shape.h"
#include "io/text/game_ini.h"
#include "objects/core/object_type.h"
#include "rules/anim_type.h"
#include "rules/particle_system_type.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "rules/smudge_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

namespace {

using R = RulesClass;

// The time bomb's icon, fetched right after "TavoTimedDelay".
constexpr const char* TAVO_ICON_FILE = "BOMBCURS.SHP";

// Row order matters here, because rows are read from top to bottom and the position of
// "TavoTimedDelay" decides which ones come before the icon is loaded. A row placed above it joins
// the first read, and one placed below joins the second. Type rows give no default, since a
// pointer starts null and a list empty whatever number stands there. Distances such as Crush are
// given in leptons, as stored, although the INI text gives cells.
constexpr RulesKey CombatDamageKeys[] = {
    {"AmmoCrateDamage", RulesValueKind::INTEGER, &R::AmmoCrateDamage, 100},
    {"IonCannonDamage", RulesValueKind::INTEGER, &R::IonCannonDamage, 700},
    {"RailgunDamageRadius", RulesValueKind::INTEGER, &R::RailgunDamageRadius, 128},
    {"XeloriteExplosionDamage", RulesValueKind::INTEGER, &R::XeloriteExplosionDamage, 100},
    {"XeloriteStrength", RulesValueKind::INTEGER, &R::XeloriteStrength, 10},
    {"Scorches", RulesValueKind::TYPE_LIST, &Type_Field<&R::Scorches, RTTI_SMUDGETYPE>},
    {"Scorches1", RulesValueKind::TYPE_LIST, &Type_Field<&R::Scorches1, RTTI_SMUDGETYPE>},
    {"Scorches2", RulesValueKind::TYPE_LIST, &Type_Field<&R::Scorches2, RTTI_SMUDGETYPE>},
    {"Scorches3", RulesValueKind::TYPE_LIST, &Type_Field<&R::Scorches3, RTTI_SMUDGETYPE>},
    {"Scorches4", RulesValueKind::TYPE_LIST, &Type_Field<&R::Scorches4, RTTI_SMUDGETYPE>},
    {"SplashList", RulesValueKind::TYPE_LIST, &Type_Field<&R::SplashList, RTTI_ANIMTYPE>},
    {"FlameDamage", RulesValueKind::TYPE, &Type_Field<&R::FlameDamage, RTTI_WARHEADTYPE>},
    {"FlameDamage2", RulesValueKind::TYPE, &Type_Field<&R::FlameDamage2, RTTI_WARHEADTYPE>},
    {"C4Warhead", RulesValueKind::TYPE, &Type_Field<&R::C4Warhead, RTTI_WARHEADTYPE>},
    {"V3Warhead", RulesValueKind::TYPE, &Type_Field<&R::V3Warhead, RTTI_WARHEADTYPE>},
    {"DMislWarhead", RulesValueKind::TYPE, &Type_Field<&R::DMislWarhead, RTTI_WARHEADTYPE>},
    {"V3EliteWarhead", RulesValueKind::TYPE, &Type_Field<&R::V3EliteWarhead, RTTI_WARHEADTYPE>},
    {"DMislEliteWarhead", RulesValueKind::TYPE, &Type_Field<&R::DMislEliteWarhead, RTTI_WARHEADTYPE>},
    {"TavoWarhead", RulesValueKind::TYPE, &Type_Field<&R::TavoWarhead, RTTI_WARHEADTYPE>},
    {"CanDetonateTimeBomb", RulesValueKind::TRUTH, &R::CanDetonateTimeBomb, 0},
    {"CanDetonateDeathBomb", RulesValueKind::TRUTH, &R::CanDetonateDeathBomb, 0},
    {"DeathWeapon", RulesValueKind::TYPE, &Type_Field<&R::DeathWeapon, RTTI_WEAPONTYPE>},
    {"TavoDamage", RulesValueKind::INTEGER, &R::TavoDamage, 100},
    {"TavoTimedDelay", RulesValueKind::INTEGER, &R::TavoTimedDelay, 450},
    // The icon is fetched here.
    {"TavoIconFlickerRate", RulesValueKind::INTEGER, &R::TavoIconFlickerRate, 8},
    {"IronCurtainDuration", RulesValueKind::INTEGER, &R::IronCurtainDuration, 0},
    {"IonCannonWarhead", RulesValueKind::TYPE, &Type_Field<&R::IonCannonWarhead, RTTI_WARHEADTYPE>},
    {"FirestormWarhead", RulesValueKind::TYPE, &Type_Field<&R::FirestormWarhead, RTTI_WARHEADTYPE>},
    {"VeinholeWarhead", RulesValueKind::TYPE, &Type_Field<&R::VeinholeWarhead, RTTI_WARHEADTYPE>},
    {"DefaultFirestormExplosionSystem", RulesValueKind::TYPE,
     &Type_Field<&R::DefaultFirestormExplosionSystem, RTTI_PARTICLESYSTEMTYPE>},
    {"DefaultLargeGreySmokeSystem", RulesValueKind::TYPE,
     &Type_Field<&R::DefaultLargeGreySmokeSystem, RTTI_PARTICLESYSTEMTYPE>},
    {"DefaultSmallGreySmokeSystem", RulesValueKind::TYPE,
     &Type_Field<&R::DefaultSmallGreySmokeSystem, RTTI_PARTICLESYSTEMTYPE>},
    {"DefaultSparkSystem", RulesValueKind::TYPE, &Type_Field<&R::DefaultSparkSystem, RTTI_PARTICLESYSTEMTYPE>},
    {"DefaultLargeRedSmokeSystem", RulesValueKind::TYPE,
     &Type_Field<&R::DefaultLargeRedSmokeSystem, RTTI_PARTICLESYSTEMTYPE>},
    {"DefaultSmallRedSmokeSystem", RulesValueKind::TYPE,
     &Type_Field<&R::DefaultSmallRedSmokeSystem, RTTI_PARTICLESYSTEMTYPE>},
    {"DefaultDebrisSmokeSystem", RulesValueKind::TYPE,
     &Type_Field<&R::DefaultDebrisSmokeSystem, RTTI_PARTICLESYSTEMTYPE>},
    {"DefaultFireStreamSystem", RulesValueKind::TYPE,
     &Type_Field<&R::DefaultFireStreamSystem, RTTI_PARTICLESYSTEMTYPE>},
    {"DefaultTestParticleSystem", RulesValueKind::TYPE,
     &Type_Field<&R::DefaultTestParticleSystem, RTTI_PARTICLESYSTEMTYPE>},
    {"DefaultRepairParticleSystem", RulesValueKind::TYPE,
     &Type_Field<&R::DefaultRepairParticleSystem, RTTI_PARTICLESYSTEMTYPE>},
    {"BerzerkAllowed", RulesValueKind::TRUTH, &R::BerzerkAllowed, 0},
    {"TurboBoost", RulesValueKind::REAL, &R::TurboBoost, 1.5},
    {"AtomDamage", RulesValueKind::INTEGER, &R::AtomDamage, 1000},
    {"BallisticScatter", RulesValueKind::DISTANCE, &R::BallisticScatter, 256},
    {"BridgeStrength", RulesValueKind::INTEGER, &R::BridgeStrength, 1000},
    {"C4Delay", RulesValueKind::REAL, &R::C4Delay, 0.03},
    {"Crush", RulesValueKind::DISTANCE, &R::Crush, 384},
    {"ExpSpread", RulesValueKind::REAL, &R::ExpSpread, 0.5},
    {"FireSupress", RulesValueKind::DISTANCE, &R::FireSupress, 256},
    {"HomingScatter", RulesValueKind::DISTANCE, &R::HomingScatter, 512},
    {"MaxDamage", RulesValueKind::INTEGER, &R::MaxDamage, 1000},
    {"MinDamage", RulesValueKind::INTEGER, &R::MinDamage, 1},
    {"XeloriteExplosive", RulesValueKind::TRUTH, &R::XeloriteExplosive, 0},
    {"PlayerAutoCrush", RulesValueKind::TRUTH, &R::PlayerAutoCrush, 0},
    {"PlayerReturnFire", RulesValueKind::TRUTH, &R::PlayerReturnFire, 0},
    {"PlayerScatter", RulesValueKind::TRUTH, &R::PlayerScatter, 0},
    {"TreeTargeting", RulesValueKind::TRUTH, &R::TreeTargeting, 0},
    {"Incoming", RulesValueKind::FIXED, &R::Incoming, 0},
    {"CollapseChance", RulesValueKind::INTEGER, &R::CollapseChance, 100},
};

// Compares two strings at compile time, where std::strcmp cannot be used in a constant expression.
// Both pointers must be non-null and end in a zero character.
constexpr bool Same_Text(const char* a, const char* b)
{
    // Testing only a for the end is enough: if b ends first, its zero differs from the character
    // in a and the loop stops there.
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    // The strings are equal only if both stopped at their end. "Tavo" against "TavoDamage" stops
    // with a zero facing 'D' and gives false.
    return *a == *b;
}

// The rows read before the icon's fetch: up to "TavoTimedDelay".
constexpr std::size_t Rows_Before_Icon()
{
    // Counts from the top of the table, so rows can be added or moved without a hand-kept number.
    std::size_t row = 0;
    // The loop has no bound of its own. If the key were renamed in the table but not here, the
    // search would run past the array, which a constant expression does not allow, and the build
    // would stop at BEFORE_ICON.
    while (!Same_Text(CombatDamageKeys[row].Key, "TavoTimedDelay")) {
        ++row;
    }
    // Turns an index into a count that includes the matching row. "TavoTimedDelay" is at index 23,
    // so the result is 24 and the second read starts at index 24, "TavoIconFlickerRate".
    return row + 1;
}
// Declaring this constexpr forces the search to run during compilation, which is what turns a
// missing key into a build error.
constexpr std::size_t BEFORE_ICON = Rows_Before_Icon();

// The two delays default to 0 here, but Radiation raises them to at least 1 once the section has
// been read. The colour default 0 unpacks to red, green and blue all 0.
constexpr RulesKey RadiationKeys[] = {
    {"RadDurationMultiple", RulesValueKind::INTEGER, &R::RadDurationMultiple, 0},
    {"RadApplicationDelay", RulesValueKind::INTEGER, &R::RadApplicationDelay, 0},
    {"RadLevelMax", RulesValueKind::INTEGER, &R::RadLevelMax, 0},
    {"RadLevelDelay", RulesValueKind::INTEGER, &R::RadLevelDelay, 0},
    {"RadLightDelay", RulesValueKind::INTEGER, &R::RadLightDelay, 0},
    {"RadLevelFactor", RulesValueKind::REAL, &R::RadLevelFactor, 0},
    {"RadLightFactor", RulesValueKind::REAL, &R::RadLightFactor, 0},
    {"RadTintFactor", RulesValueKind::REAL, &R::RadTintFactor, 0},
    {"RadColor", RulesValueKind::COLOR, &R::RadColor, 0},
    {"RadSiteWarhead", RulesValueKind::TYPE, &Type_Field<&R::RadSiteWarhead, RTTI_WARHEADTYPE>},
};

// The defaults are held as double whatever the field's type, so the 1 for the bonus is stored as
// 1.0 and the 0 for the increment is converted back to an integer when applied.
constexpr RulesKey ElevationModelKeys[] = {
    {"ElevationIncrement", RulesValueKind::INTEGER, &R::ElevationIncrement, 0},
    {"ElevationIncrementBonus", RulesValueKind::REAL, &R::ElevationIncrementBonus, 1},
    {"ElevationBonusCap", RulesValueKind::REAL, &R::ElevationBonusCap, 0},
};

// The 0 of a truth row becomes false, because the defaults are applied by testing the number
// against zero.
constexpr RulesKey WallModelKeys[] = {
    {"AlliedWallTransparency", RulesValueKind::TRUTH, &R::AlliedWallTransparency, 0},
    {"WallPenetratorThreshold", RulesValueKind::REAL, &R::WallPenetratorThreshold, 0.5},
};

}  // namespace

// The span refers to the static table and copies nothing, so it and pointers to its rows stay
// valid for the whole run.
std::span<const RulesKey> Combat_Damage_Keys()
{
    return CombatDamageKeys;
}

std::span<const RulesKey> Radiation_Keys()
{
    return RadiationKeys;
}

std::span<const RulesKey> Elevation_Model_Keys()
{
    return ElevationModelKeys;
}

std::span<const RulesKey> Wall_Model_Keys()
{
    return WallModelKeys;
}

// Can be called again for a further INI: keys that it lacks keep their present values, while the
// icon is dropped and loaded anew each time the section is present.
bool RulesClass::Combat_Damage(GameINIClass& ini)
{
    // The array is viewed as a span so that it can be cut into two parts without copying rows.
    const std::span<const RulesKey> keys = CombatDamageKeys;
    // Leaving here on an absent section comes before the icon is touched, so a file without
    // [CombatDamage] keeps the loaded icon.
    if (!Read_Keys(*this, ini, "CombatDamage", keys.first(BEFORE_ICON))) {
        return false;
    }
    // The rules object owns the icon through a raw pointer, so whatever is stored in it must come
    // from new. Deleting null on the first load is harmless.
    delete TavoIcon;
    // Cleared before the fetch, so that a failed fetch leaves null and not a pointer to the
    // deleted shape.
    TavoIcon = nullptr;
    const void* data = nullptr;
    int32_t size = 0;
    // The data pointer and size are used only when the fetch succeeds. A failure does not end the
    // method, and the remaining keys are still read.
    if (Fetch_Cached_Shape(TAVO_ICON_FILE, data, size)) {
        // With std::nothrow a failed allocation yields null instead of an exception, so users of
        // the icon have to expect null in that case as well as after a failed fetch.
        TavoIcon = new (std::nothrow) ShapeFile(data, size);
    }
    // Continues with the first row after "TavoTimedDelay". Together the two reads cover each row
    // exactly once.
    return Read_Keys(*this, ini, "CombatDamage", keys.subspan(BEFORE_ICON));
}

// The lower limits are applied only after a successful read. When the section is absent the delays
// stay as they were, which can be the table default of 0.
bool RulesClass::Radiation(GameINIClass& ini)
{
    if (!Read_Keys(*this, ini, "Radiation", RadiationKeys)) {
        return false;
    }
    // Radiation sites step once per delay.
    RadLevelDelay = std::max(RadLevelDelay, 1);
    // A value of 0 or -5 becomes 1, while 15 stays 15. The limit has to follow the read, since the
    // read would otherwise overwrite it.
    RadLightDelay = std::max(RadLightDelay, 1);
    return true;
}

// Nothing is adjusted after the read, so the fields hold the values just as the INI gives them. An
// absent section returns false and changes no field.
bool RulesClass::Elevation_Model(GameINIClass& ini)
{
    return Read_Keys(*this, ini, "ElevationModel", ElevationModelKeys);
}

bool RulesClass::Wall_Model(GameINIClass& ini)
{
    return Read_Keys(*this, ini, "WallModel", WallModelKeys);
}
