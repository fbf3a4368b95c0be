// The sections of the profile's types: every key the type readers know,
// walked from their key tables, so a reader never meets an absent key.
#include <cstring>
#include <string>

#include "content_internal.h"
#include "io/text/game_ini.h"
#include "objects/core/object_type.h"
#include "objects/core/techno_type.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "rules/smudge_type.h"
#include "rules/terrain_type.h"
#include "rules/type_key.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

namespace content {
namespace {

// What a class starts with where that is not zero, "no" or nothing: a key
// that no type of the profile sets is written with this.
constexpr KeyText TechnoObjectStarts[] = {
    {"Bombable", "yes"}, {"Selectable", "yes"}, {"LegalTarget", "yes"}, {"Armor", "none"},
};
// Animations and projectiles are effects: not selectable, not targets.
constexpr KeyText EffectObjectStarts[] = {
    {"RadarInvisible", "yes"}, {"Selectable", "no"}, {"LegalTarget", "no"},
    {"Insignificant", "yes"},  {"Immune", "yes"},    {"Armor", "none"},
};
// Without these rows both keys would get Form_Text's answer for their form, "0,0,0" for a colour
// or "0" for a plain number.
constexpr KeyText ObjectArtStarts[] = {
    {"LineTrailColor", "128,128,128"},
    {"LineTrailColorDecrement", "16"},
};
// Most rows are here because the fallback would say something else: "no" for a truth value, "0"
// for a number. 2147483647 is the largest signed 32-bit integer, so BuildLimit is in effect no
// limit. Owner and RequiredHouses name the same five houses; a type's own row replaces such a list
// whole and does not add to it.
constexpr KeyText TechnoStarts[] = {
    {"WalkRate", "1"},
    {"SlowdownDistance", "500"},
    {"DeaccelerationFactor", "0.002"},
    {"AccelerationFactor", "0.03"},
    {"CloakingSpeed", "7"},
    {"Weight", "1"},
    {"PhysicalSize", "2"},
    {"Size", "1"},
    {"RollAngle", "30"},
    {"PitchAngle", "20"},
    {"PitchSpeed", "0.25"},
    {"VHPScan", "None"},
    {"BuildLimit", "2147483647"},
    {"FireAngle", "8"},
    {"LeadershipRating", "5"},
    {"FlightLevel", "-1"},
    {"TechLevel", "1"},
    {"InitialAmmo", "-1"},
    {"Ammo", "-1"},
    {"EmptyReload", "-1"},
    {"DeployFireWeapon", "1"},
    {"MobileFire", "yes"},
    {"UndeployDelay", "-1"},
    {"AIBasePlanningSide", "-1"},
    {"AllowedToStartInMultiplayer", "yes"},
    {"MoveToShroud", "yes"},
    {"Trainable", "yes"},
    {"Disableable", "yes"},
    {"TurretRecoil", "yes"},
    {"Repairable", "yes"},
    {"DeathWeaponDamageModifier", "1"},
    {"TiltsWhenCrushes", "yes"},
    {"CanApproachTarget", "yes"},
    {"CanRecalcApproachTarget", "yes"},
    {"Warpable", "yes"},
    {"JumpjetTurnRate", "4"},
    {"JumpjetSpeed", "14"},
    {"JumpjetClimb", "5"},
    {"JumpjetCrash", "5"},
    {"JumpjetHeight", "500"},
    {"JumpjetAccel", "2"},
    {"JumpjetWobbles", "0.15"},
    {"JumpjetDeviation", "40"},
    {"CanPassiveAquire", "yes"},
    {"CanRetaliate", "yes"},
    {"Accelerates", "yes"},
    {"ZFudgeCliff", "10"},
    {"ZFudgeColumn", "5"},
    {"ZFudgeTunnel", "10"},
    {"TurretCompressFrames", "1"},
    {"TurretHoldFrames", "1"},
    {"TurretRecoverFrames", "1"},
    {"BarrelCompressFrames", "1"},
    {"BarrelHoldFrames", "1"},
    {"BarrelRecoverFrames", "1"},
    {"PipScale", "none"},
    {"Owner", "Azure,Cobalt,Crimson,Neutral,Special"},
    {"RequiredHouses", "Azure,Cobalt,Crimson,Neutral,Special"},
    {"ForbiddenHouses", "none"},
};
constexpr KeyText TechnoArtStarts[] = {
    {"Remapable", "yes"},
};
// "Ground" and "0,0" are also what Form_Text gives for a layer and an integer pair, so those rows
// only spell the start out. RandomRate differs: its "-1,-1" would be lost without a row.
constexpr KeyText AnimStarts[] = {
    {"Layer", "Ground"},     {"RandomLoopDelay", "0,0"},    {"ShouldFogRemove", "yes"},
    {"ShouldUseCellDrawer", "yes"}, {"Rate", "100"}, {"RandomRate", "-1,-1"}, {"DetailLevel", "0"},
};
constexpr KeyText BulletStarts[] = {
    {"Elasticity", "0.75"}, {"Acceleration", "3"}, {"Shadow", "yes"}, {"AG", "yes"}, {"Cluster", "1"},
    {"Image", "none"},
};
// SpawnDelay stands in AircraftArtStarts as well. The tables are independent, so a change here
// does not reach aircraft.
constexpr KeyText BulletArtStarts[] = {
    {"SpawnDelay", "3"},
    {"Rotates", "no"},
};
// Verses holds eleven percentages in one text. It is written as a unit, so a warhead that sets its
// own must give the full list, even to change a single entry.
constexpr KeyText WarheadStarts[] = {
    {"ProneDamage", "100%"}, {"PercentAtMax", "1"}, {"DelayKillFrames", "5"}, {"DelayKillAtMax", "1"},
    {"Verses", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%"},
};
// Burst needs its row because a plain number would fall back to "0". The three laser colours match
// the fallback for a colour.
constexpr KeyText WeaponStarts[] = {
    {"Burst", "1"}, {"DecloakToFire", "yes"}, {"RevealOnFire", "yes"}, {"LaserDuration", "10"},
    {"LaserInnerColor", "0,0,0"}, {"LaserOuterColor", "0,0,0"}, {"LaserOuterSpread", "0,0,0"},
};

// The "-1" rows keep NumberImpassableRows and PowersUpToLevel distinct from a real 0, which the
// fallback for numbers would write.
constexpr KeyText BuildingStarts[] = {
    {"Adjacent", "3"},          {"CanC4", "yes"},           {"ClickRepairable", "yes"},
    {"ShowOccupantPips", "yes"}, {"NumberImpassableRows", "-1"}, {"BaseNormal", "yes"},
    {"TogglePower", "yes"},     {"ChargedAnimTime", "999"}, {"CloakRadiusInCells", "20"},
    {"BarrelStartPitch", "2"},  {"LightVisibility", "5000"}, {"LightRedTint", "1000"},
    {"LightGreenTint", "1000"}, {"LightBlueTint", "1000"},  {"PowersUpToLevel", "-1"},
    {"HasStupidGuardMode", "yes"},
};
// A row with empty text still counts as found: Find_Text returns its address, so the empty text is
// written and Form_Text is not asked.
constexpr KeyText BuildingArtStarts[] = {
    {"Height", "2"},           {"GateStages", "9"}, {"ExtraDamageStage", "yes"}, {"CanHideThings", "yes"},
    {"CanBeHidden", "yes"},
    // Empty: the reader keeps "not given".
    {"PrimaryFirePixelOffset", ""}, {"SecondaryFirePixelOffset", ""},
    {"AnimIdle", "0,1,0"}, {"AnimActive", "0,1,0"}, {"AnimAux1", "0,1,0"}, {"AnimAux2", "0,1,0"},
};
// Names are compared whole, with no patterns, so each numbered delay needs a row of its own.
constexpr KeyText UnitStarts[] = {
    {"IsTilter", "yes"},     {"BurstDelay0", "-1"}, {"BurstDelay1", "-1"},
    {"BurstDelay2", "-1"},   {"BurstDelay3", "-1"},
};
// The order of rows has no effect, because a section is written in the order of the key table. A
// type that sets only Facings or WalkFrames still gets the start frames below, so one with firing
// or death frames must give its own start frames as well.
constexpr KeyText UnitArtStarts[] = {
    {"WalkFrames", "12"},       {"DeathFrameRate", "1"},     {"Facings", "8"},
    // The first frames Facings lays out for pictures without firing or
    // death frames; the keys come after it and would replace them.
    {"StartStandFrame", "0"},   {"StartWalkFrame", "0"},     {"StartFiringFrame", "0"},
    {"StartDeathFrame", "-1"},  {"MaxDeathCounter", "-1"},   {"FiringSyncFrame0", "-1"},
    {"FiringSyncFrame1", "-1"},
};
constexpr KeyText InfantryStarts[] = {
    {"Pip", "green"},
};
constexpr KeyText InfantryArtStarts[] = {
    {"Crawls", "yes"},
};
constexpr KeyText AircraftArtStarts[] = {
    {"SpawnDelay", "3"},
};
// "none" would name a particle type here: only "<none>" names none.
constexpr KeyText ParticleStarts[] = {
    {"ColorList", "<none>"},   {"MaxEC", "1"},     {"NumLoopFrames", "1"},      {"StateAIAdvance", "4"},
    {"Translucent50State", "255"}, {"Translucent25State", "255"}, {"XVelocity", "1"}, {"YVelocity", "1"},
    {"ZVelocityRange", "1"},   {"NextParticle", "<none>"},
};
constexpr KeyText ParticleSystemStarts[] = {
    {"HoldsWhat", "<none>"},        {"SpawnFrames", "1"},          {"ParticleCap", "50"},
    {"Lifetime", "-1"},             {"SpawnDirection", "0,0,0"},   {"ParticlesPerCoord", "0.1"},
    {"SpiralDeltaPerCoord", "0.025"}, {"SpiralRadius", "25"},
};

// The fallback "0" would leave a smudge with no area.
constexpr KeyText SmudgeStarts[] = {
    {"Width", "1"},
    {"Height", "1"},
};

// Scenery: no target, off the radar; a Strength of -1 takes the rules'
// TreeStrength.
constexpr KeyText TerrainObjectStarts[] = {
    {"RadarInvisible", "yes"}, {"Selectable", "no"}, {"LegalTarget", "no"},
    {"Insignificant", "yes"},  {"Armor", "wood"},    {"Strength", "-1"},
};
// 7 is binary 111, the three lowest bits set.
constexpr KeyText TerrainStarts[] = {
    {"TemperateOccupationBits", "7"},
    {"SnowOccupationBits", "7"},
};

// Overlays: off the radar, not selectable, one point of strength; the
// land is the overlay's own (a "Clear" land is the resource's for it).
constexpr KeyText OverlayObjectStarts[] = {
    {"RadarInvisible", "yes"}, {"Selectable", "no"}, {"Insignificant", "yes"},
    {"LegalTarget", "yes"},    {"Armor", "none"},    {"Strength", "1"},
};
constexpr KeyText OverlayStarts[] = {
    {"Land", "Clear"}, {"CellAnim", "<none>"}, {"NoUseTileLandType", "yes"}, {"DrawFlat", "yes"},
};
constexpr KeyText OverlayArtStarts[] = {
    {"DamageLevels", "1"},
};

// "none" would make a voxel animation type: only "<none>" names none.
constexpr KeyText VoxelAnimStarts[] = {
    {"Elasticity", "0.8"}, {"Duration", "30"}, {"MinZVel", "3.5"}, {"MaxZVel", "5"},
    {"MaxXYVel", "15"},    {"Spawns", "<none>"},
};

// Returns the first row whose name matches exactly, upper and lower case included, or null if
// there is none. The pointer leads into the caller's table and is good only as long as that table
// is.
const KeyText* Find_Text(std::span<const KeyText> texts, const char* key)
{
    for (const KeyText& text : texts) {
        if (std::strcmp(text.Key, key) == 0) return &text;
    }
    return nullptr;
}

// The text of a key that neither the type nor its class sets: what reads as
// the field's start.
const char* Form_Text(const TypeKey& key)
{
    switch (key.Form) {
    case TypeKeyForm::TRUTH:
        return "no";
    case TypeKeyForm::COLOR:
        return "0,0,0";
    case TypeKeyForm::SOUND_LIST:
    case TypeKeyForm::SOUND:
        return "<none>";
    case TypeKeyForm::TYPE:
    case TypeKeyForm::TYPE_LIST:
    case TypeKeyForm::PREREQUISITE_LIST:
    case TypeKeyForm::ABILITY_LIST:
    case TypeKeyForm::ARMOR:
    case TypeKeyForm::COLOR_SCHEME:
        return "none";
    case TypeKeyForm::LAYER:
        return "Ground";
    case TypeKeyForm::INTEGER_PAIR:
        return "0,0";
    case TypeKeyForm::COORDINATE:
        return "0,0,0";
    case TypeKeyForm::ANGLE:
        return "-1";
    case TypeKeyForm::NAME:
    case TypeKeyForm::CLASS_ID:
    case TypeKeyForm::CHOICE:
    case TypeKeyForm::COUNTRY_SET:
        // Empty: the reader keeps the field.
        return "";
    // Plain numbers end up here, and so does any form without a case. A new form that cannot be
    // read from "0" needs its own case above.
    default:
        return "0";
    }
}

}  // namespace

// Writes each key with the first text found in this order: the type's own row, the class's start,
// the fallback for the key's form. With TechnoStarts, Ammo becomes "5" if own says so and "-1"
// otherwise. The walk follows keys, so a misspelt name in own or starts is passed over without a
// message.
void Put_Type_Section(GameINIClass& ini, const char* section, std::span<const TypeKey> keys,
                      std::span<const KeyText> starts, const Rows& own)
{
    for (const TypeKey& key : keys) {
        // Names containing '%' are skipped before any lookup, so rows for them in own or starts
        // have no effect.
        if (std::strchr(key.Key, '%') != nullptr) continue;
        const char* value = nullptr;
        // There is no break, so the last of several own rows with the same name wins, whereas
        // Find_Text takes the first. Binding by reference matters: value points into the string
        // held by own, and a copy would be gone after the loop step.
        for (const auto& [name, text] : own) {
            if (std::strcmp(name, key.Key) == 0) value = text.c_str();
        }
        // Null means that own has no such row. An own row with empty text is not null, so it
        // overrides the class's start with nothing.
        if (value == nullptr) {
            const KeyText* start = Find_Text(starts, key.Key);
            value = start != nullptr ? start->Value : Form_Text(key);
        }
        ini.Put_String(section, key.Key, value);
    }
}

// Use it with Type_Keys for the same table. Starts are matched to keys by name alone, so a mixed
// pair would quietly send keys to Form_Text. The spans view constant arrays that last as long as
// the program, so they may be kept.
std::span<const KeyText> Type_Starts(TypeTable table)
{
    switch (table) {
    case TypeTable::TECHNO_OBJECT:
        return TechnoObjectStarts;
    case TypeTable::EFFECT_OBJECT:
        return EffectObjectStarts;
    case TypeTable::OBJECT_ART:
        return ObjectArtStarts;
    case TypeTable::TECHNO:
        return TechnoStarts;
    case TypeTable::TECHNO_ART:
        return TechnoArtStarts;
    case TypeTable::ANIM:
        return AnimStarts;
    case TypeTable::BULLET:
        return BulletStarts;
    case TypeTable::BULLET_ART:
        return BulletArtStarts;
    case TypeTable::WARHEAD:
        return WarheadStarts;
    case TypeTable::WEAPON:
        return WeaponStarts;
    case TypeTable::BUILDING:
        return BuildingStarts;
    case TypeTable::BUILDING_ART:
        return BuildingArtStarts;
    case TypeTable::UNIT:
        return UnitStarts;
    case TypeTable::UNIT_ART:
        return UnitArtStarts;
    case TypeTable::INFANTRY:
        return InfantryStarts;
    case TypeTable::INFANTRY_ART:
        return InfantryArtStarts;
    case TypeTable::AIRCRAFT_ART:
        return AircraftArtStarts;
    case TypeTable::PARTICLE:
        return ParticleStarts;
    case TypeTable::PARTICLE_SYSTEM:
        return ParticleSystemStarts;
    case TypeTable::VOXEL_ANIM:
        return VoxelAnimStarts;
    case TypeTable::SMUDGE:
        return SmudgeStarts;
    case TypeTable::TERRAIN_OBJECT:
        return TerrainObjectStarts;
    case TypeTable::TERRAIN:
        return TerrainStarts;
    case TypeTable::OVERLAY_OBJECT:
        return OverlayObjectStarts;
    case TypeTable::OVERLAY:
        return OverlayStarts;
    case TypeTable::OVERLAY_ART:
        return OverlayArtStarts;
    // ANIM_ART, AIRCRAFT and TERRAIN_ART come here: they have keys but no starts, so every key
    // their types leave unset gets the text for its form.
    default:
        return {};
    }
}

std::span<const TypeKey> Type_Keys(TypeTable table)
{
    switch (table) {
    // Four tables share one key list and differ only in their starts. Strength, for example,
    // starts at "-1" for terrain and "1" for overlays, and is left to Form_Text for the other two.
    case TypeTable::TECHNO_OBJECT:
    case TypeTable::EFFECT_OBJECT:
    case TypeTable::TERRAIN_OBJECT:
    case TypeTable::OVERLAY_OBJECT:
        return ObjectTypeClass::Keys();
    case TypeTable::OBJECT_ART:
        return ObjectTypeClass::Art_Keys();
    case TypeTable::TECHNO:
        return TechnoTypeClass::Keys();
    case TypeTable::TECHNO_ART:
        return TechnoTypeClass::Art_Keys();
    case TypeTable::ANIM:
        return AnimTypeClass::Keys();
    case TypeTable::ANIM_ART:
        return AnimTypeClass::Art_Keys();
    case TypeTable::BULLET:
        return BulletTypeClass::Keys();
    case TypeTable::BULLET_ART:
        return BulletTypeClass::Art_Keys();
    case TypeTable::WARHEAD:
        return WarheadTypeClass::Keys();
    case TypeTable::WEAPON:
        return WeaponTypeClass::Keys();
    case TypeTable::BUILDING:
        return BuildingTypeClass::Keys();
    case TypeTable::BUILDING_ART:
        return BuildingTypeClass::Art_Keys();
    case TypeTable::UNIT:
        return UnitTypeClass::Keys();
    case TypeTable::UNIT_ART:
        return UnitTypeClass::Art_Keys();
    case TypeTable::INFANTRY:
        return InfantryTypeClass::Keys();
    case TypeTable::INFANTRY_ART:
        return InfantryTypeClass::Art_Keys();
    case TypeTable::AIRCRAFT:
        return AircraftTypeClass::Keys();
    case TypeTable::AIRCRAFT_ART:
        return AircraftTypeClass::Art_Keys();
    case TypeTable::PARTICLE:
        return ParticleTypeClass::Keys();
    case TypeTable::PARTICLE_SYSTEM:
        return ParticleSystemTypeClass::Keys();
    case TypeTable::VOXEL_ANIM:
        return VoxelAnimTypeClass::Keys();
    case TypeTable::SMUDGE:
        return SmudgeTypeClass::Keys();
    case TypeTable::TERRAIN:
        return TerrainTypeClass::Keys();
    case TypeTable::TERRAIN_ART:
        return TerrainTypeClass::Art_Keys();
    case TypeTable::OVERLAY:
        return OverlayTypeClass::Keys();
    case TypeTable::OVERLAY_ART:
        return OverlayTypeClass::Art_Keys();
    }
    // The switch has no default, so a compiler that checks enum switches can point out a table
    // added without a case. An empty span makes Put_Type_Section write nothing.
    return {};
}

}  // namespace content
