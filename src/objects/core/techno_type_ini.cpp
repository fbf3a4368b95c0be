/*
 * Fills a combat type from INI text. Two constant tables pair each key with the field it sets or
 * with a reader for values that need conversion, clamping or a default of their own. Read_INI
 * walks the rules table in two parts with the weapons read between them, then the art table in two
 * parts around the firing offsets. Row order is part of the logic: weapon counts must precede the
 * weapons, and some rows adjust or copy what earlier rows stored. Readers mostly offer the field's
 * present value as the default, which is how several INI files can be laid over each other.
 */
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "app/exit_program.h"
#include "foundation/debug.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "io/text/game_ini.h"
#include "locomotion/locomotion.h"
#include "objects/core/techno_type.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/ini_getters.h"
#include "rules/particle_system_type.h"
#include "rules/rules.h"
#include "rules/type_key.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"
#include "rules/weapon_type.h"

namespace {

using T = TechnoTypeClass;
using type_key::Field_Of;

// Pi divided by 180: 90 degrees become about 1.5708 radians.
constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;
// The longest text a name key reads.
constexpr int32_t TEXT_SIZE = 128;

// Each category by its short and its long name; the short one is written.
constexpr int32_t CATEGORY_COUNT = 11;
// The row number is what the Category field stores, so "IFV" is 5 and "AirLift" is 10. Moving or
// inserting rows renumbers the categories, including those held in saved data.
constexpr const char* CategoryNames[CATEGORY_COUNT][2] = {
    {"Soldier", "Soldier"},
    {"Civilian", "Civilian"},
    {"VIP", "VIP/Agent"},
    {"Recon", "Recon Vehicle"},
    {"AFV", "Armored Fighting Vehicle"},
    {"IFV", "Infantry Fighting Vehicle"},
    {"LRFS", "Indirect Fire Support"},
    {"Support", "Misc. Support Vehicle"},
    {"Transport", "Transport Vehicle"},
    {"AirPower", "Air Combat Support"},
    {"AirLift", "Air Transport"},
};

// PipScale 1 to 4 and VHPScan 0 to 2.
constexpr const char* PipScaleNames[] = {"Ammo", "Xelorite", "Passengers", "Power"};
// This table includes its "None" entry, so the index is the stored value. PipScaleNames leaves its
// zero value out, and its reader has to add 1.
constexpr const char* VHPScanNames[] = {"None", "Normal", "Strong"};

// The name of a choice for the default text; "<none>" outside the table.
const char* Choice_Name(const char* const* names, int32_t count, int32_t value)
{
    // The range check matters because the value may be -1 or another number with no name; the
    // placeholder text then stands in for a table entry.
    return value >= 0 && value < count ? names[value] : "<none>";
}

// An absent or empty value keeps the field (false).
bool Read_Text(const GameINIClass& ini, const char* section, const char* key, char (&text)[TEXT_SIZE])
{
    // The empty default makes a missing key look the same as an empty one, so callers can treat a
    // false result as "leave the field alone".
    return ini.Get_String(section, key, "", text, sizeof(text)) > 0;
}

// ---- Rules rows with conversions of their own ----

void Read_Speed_Type(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    ::SpeedType& field = static_cast<T&>(type).SpeedType;
    // The present value goes in as the fallback, so a section without the key does not disturb the
    // speed type given to the constructor.
    field = Get_SpeedType(ini, section, key, field);
}

// Degrees; -1 (and no value) keeps the angle.
template <auto Field>
void Read_Angle(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    // -1.0 is the marker for a missing key, so an angle of exactly -1 degree cannot be set from
    // the file. A value of 30 is stored as about 0.5236, the same as the constructor's default
    // RollAngle.
    const double degrees = ini.Get_Double(section, key, -1.0);
    if (degrees != -1.0) {
        Field_Of<Field>(type) = degrees * DEGREES_TO_RADIANS;
    }
}

void Read_Locomotor(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    CLSID& field = static_cast<T&>(type).Locomotor;
    // With the key missing, the type's own id comes back and goes through the same check below
    // before being stored again.
    const CLSID read = ini.Get_GUID(section, key, field);
    // The id chooses what gets made: only a locomotor class is taken.
    if (!Is_Locomotor_Class_ID(read)) {
        Mono_Printf("%s: Locomotor %08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X is no locomotor class; "
                    "the type keeps its own\n",
                    section, read.Data1, read.Data2, read.Data3, read.Data4[0], read.Data4[1], read.Data4[2],
                    read.Data4[3], read.Data4[4], read.Data4[5], read.Data4[6], read.Data4[7]);
        // Leaves before the assignment, so the locomotor set by the constructor or an earlier
        // reading stays in force.
        return;
    }
    field = read;
}

void Read_VHP_Scan(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    char text[TEXT_SIZE];
    if (Read_Text(ini, section, key, text)) {
        // A word that is not in the table gives a negative index and keeps the old value; "Normal"
        // stores 1 and "Strong" stores 2. Read_Pip_Scale treats unknown words differently,
        // resetting its field.
        const int32_t scan = Name_Table_Index(text, VHPScanNames, std::size(VHPScanNames));
        if (scan >= 0) {
            static_cast<T&>(type).VHPScan = scan;
        }
    }
}

// MinDebris is at least 0, MaxDebris at least MinDebris.
void Read_Min_Debris(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    // Relies on the MaxDebris row standing just before this one, so that both numbers are known
    // when they are compared. MaxDebris=2 with MinDebris=5 ends as 5 and 5. A negative MaxDebris
    // is lifted here too, since MinDebris is at least 0 by then.
    T& techno = static_cast<T&>(type);
    techno.MinDebris = ini.Get_Int(section, key, techno.MinDebris);
    if (techno.MinDebris < 0) {
        techno.MinDebris = 0;
    }
    if (techno.MaxDebris < techno.MinDebris) {
        techno.MaxDebris = techno.MinDebris;
    }
}

// The weapon and turret records hold 15 entries.
template <auto Field>
void Read_Weapon_Count(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    int32_t& field = Field_Of<Field>(type);
    // The loops over numbered weapons index their arrays with this count and make no check of
    // their own, so the limit must hold from here on. A value of 20 is stored as 15, and -1 as 0.
    const int32_t count = ini.Get_Int(section, key, field);
    field = count < 0 ? 0 : (count > T::MAX_WEAPONS ? T::MAX_WEAPONS : count);
    // The two differ only when the value was cut, so ordinary files print nothing.
    if (field != count) {
        Mono_Printf("%s: %s %d is outside 0..%d; %d is used\n", section, key, static_cast<int>(count),
                    static_cast<int>(T::MAX_WEAPONS), static_cast<int>(field));
    }
}

void Read_Category(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    int32_t& field = static_cast<T&>(type).Category;
    const char* const current = field >= 0 && field < CATEGORY_COUNT ? CategoryNames[field][0] : "<none>";
    char text[TEXT_SIZE];
    ini.Get_String(section, key, current, text, sizeof(text));
    // Unlike the VHPScan reader, this one stores the result even when the text is unknown, so a
    // misspelt name clears the category to -1.
    field = T::Category_From_Name(text);
}

void Read_Pip_Scale(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    char text[TEXT_SIZE];
    if (Read_Text(ini, section, key, text)) {
        // The table begins at value 1, so "Ammo" at index 0 becomes PIP_AMMO. The same addition
        // turns the -1 of an unknown word into PIP_NONE.
        static_cast<T&>(type).PipScale = Name_Table_Index(text, PipScaleNames, std::size(PipScaleNames)) + 1;
    }
}

template <auto Field>
void Read_Prerequisites(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    TypeList<int32_t>& field = Field_Of<Field>(type);
    // The list already held serves as the default, so prerequisites from an earlier file survive a
    // section that does not mention them.
    field = Get_Prerequisite_List(ini, section, key, field);
}

// The countries named, one bit each (the number's low five bits); unknown
// names add nothing.
template <auto Field>
void Read_Countries(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    char text[TEXT_SIZE];
    // This read only finds out whether the key has a value; the text itself is not used. Without
    // the test, a missing key would give an empty list and wipe the set to 0.
    if (!Read_Text(ini, section, key, text)) {
        return;
    }
    // Starting from an empty list makes a present key replace the old set instead of adding to it.
    const TypeList<int32_t> countries =
        Read_INI_List<int32_t>(ini, section, key, TypeList<int32_t>(), &HouseTypeClass::From_Name);
    uint32_t bits = 0;
    for (int32_t i = 0; i < countries.Count(); ++i) {
        // The mask keeps the shift below 32, where it is defined. Countries 0 and 3 give 1 | 8 =
        // 9, and a country numbered 33 would share bit 1 with country 1.
        bits |= 1u << (static_cast<uint32_t>(countries[i]) & 31u);
    }
    Field_Of<Field>(type) = bits;
}

template <auto Field>
void Read_Abilities(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    AbilityFlags& field = Field_Of<Field>(type);
    // Passing the current flags as the default lets veteran and elite abilities carry over from
    // one file to the next.
    field = Get_Abilities(ini, section, key, field);
}

// A field of 0.0 offers the rules' default instead of itself.
template <auto Field, double RulesClass::*Default>
void Read_Coefficient(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    double& field = Field_Of<Field>(type);
    // The rules' default is copied into the field, not looked up later. After that the field is
    // normally no longer 0.0, so a further reading without the key keeps the copied number even if
    // the rules' default has changed. A 0.0 written in a file is stored, but the next reading that
    // lacks the key replaces it. Rules must exist by the time this runs.
    field = ini.Get_Double(section, key, field == 0.0 ? Rules->*Default : field);
}

// Frame counts are at least 1. The barrel starts each reading as a copy of
// the turret, so a reading without barrel keys makes them equal.
template <RecoilData T::*Recoil, int32_t RecoilData::*Part>
void Read_Recoil(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    T& techno = static_cast<T&>(type);
    // The copy hangs on the BarrelTravel row, so that row must come after the turret rows and
    // before the other barrel rows; a barrel value read earlier would be overwritten. With
    // TurretTravel=4 and no barrel keys the barrel travels 4 as well. Barrel values from an
    // earlier file are lost unless the new one repeats them.
    if constexpr (Recoil == &T::BarrelRecoilData && Part == &RecoilData::Travel) {
        techno.BarrelRecoilData = techno.TurretRecoilData;
    }
    int32_t& field = techno.*Recoil.*Part;
    field = ini.Get_Int(section, key, field);
    // Travel is a distance and is left unclamped, so 0 or a negative number stays as written; the
    // three phase lengths are raised to 1.
    if (Part != &RecoilData::Travel && field < 1) {
        field = 1;
    }
}

void Read_Movement_Zone(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    T& techno = static_cast<T&>(type);
    char text[TEXT_SIZE];
    // The current zone is offered by name, so a missing key looks up its own name and gets the
    // same zone back.
    ini.Get_String(section, key, Choice_Name(MovementZoneNames, MZONE_COUNT, techno.MovementZone), text, sizeof(text));
    techno.MovementZone = static_cast<MovementZoneType>(Name_Table_Index(text, MovementZoneNames, MZONE_COUNT));
    // Worked out again at each reading, so a later file that moves the type to another zone also
    // clears the flag.
    techno.IsSubterranean = techno.MovementZone == MZONE_SUBTERRANEAN;
}

// ---- Art rows ----

void Read_Palette(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    T& techno = static_cast<T&>(type);
    // PaletteName is both the default and the destination, which leaves the held name in place
    // when the key is missing. Its own size limits the read.
    ini.Get_String(section, key, techno.PaletteName, techno.PaletteName, sizeof(techno.PaletteName));
    // Types without a palette of their own stop here, and PaletteScheme stays as it was.
    if (techno.PaletteName[0] == '\0') {
        return;
    }
    techno.PaletteScheme = ColorScheme::Find_Or_Make(techno.PaletteName);
    // Counted after Find_Or_Make, so that a palette it has just added is included. Two types
    // naming the same palette are fine as long as they share one entry; the limit is on distinct
    // extra palettes.
    if (ColorSchemeRegistry::Palette_Count() > 1) {
        std::fprintf(stderr, "%s: palette \"%s\" would be a second extra palette; only one is allowed\n",
                     techno.IniName, techno.PaletteName);
        Exit_Program(-1);
    }
}

// A cameo picture: the name's shape from the cached archives, kept while
// one is held; `fallback` (a file name) when there is still none.
template <char (T::*Name)[AbstractTypeClass::INI_NAME_LENGTH + 1], ShapeFile* T::*Picture>
void Read_Cameo(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key,
                const char* fallback)
{
    T& techno = static_cast<T&>(type);
    // Read into a local buffer first, so a missing key does not blank the stored name. The buffer
    // has the same size as the name fields, which lets the copy below take all of it, terminator
    // included.
    char text[AbstractTypeClass::INI_NAME_LENGTH + 1];
    if (ini.Get_String(section, key, "", text, sizeof(text)) > 0) {
        std::memcpy(techno.*Name, text, sizeof(text));
        // The test guards the owning pointer: assigning over a held view would leak it. It also
        // means that a later file can change the name while the picture already fetched stays.
        if (techno.*Picture == nullptr) {
            techno.*Picture = Fetch_Cached_Picture(techno.*Name);
        }
    }
    // Reached both when the key is missing and when the named file was not found. CameoName still
    // holds what the file said, even if the picture shown is the fallback.
    if (techno.*Picture == nullptr && fallback != nullptr) {
        techno.*Picture = Fetch_Cached_Picture(fallback);
    }
}

void Read_Main_Cameo(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    Read_Cameo<&T::CameoName, &T::CameoImage>(type, ini, section, key, "XXICON");
}

void Read_Alt_Cameo(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    // No fallback is given, because a null AltCameoImage has a meaning: Get_Cameo then uses the
    // ordinary cameo.
    Read_Cameo<&T::AltCameoName, &T::AltCameoImage>(type, ini, section, key, nullptr);
}

// Steps 2 to 5 of the reading come before the weapons, the rest after them.
constexpr TypeKey TechnoKeys[] = {
    Plain_Key<&T::LandTargeting>("LandTargeting"),
    Plain_Key<&T::NavalTargeting>("NavalTargeting"),
    {"SpeedType", TypeKeyForm::CHOICE, RTTI_NONE, &Read_Speed_Type},
    Plain_Key<&T::TypeImmune>("TypeImmune"),
    Plain_Key<&T::WalkRate>("WalkRate"),
    Plain_Key<&T::IdleRate>("IdleRate"),
    Plain_Key<&T::MoveToShroud>("MoveToShroud"),
    Plain_Key<&T::IsTrain>("IsTrain"),
    Plain_Key<&T::DoubleOwned>("DoubleOwned"),
    Distance_Key<&T::GuardRange>("GuardRange"),
    Plain_Key<&T::Explodes>("Explodes"),
    Plain_Key<&T::DeathWeapon>("DeathWeapon", RTTI_WEAPONTYPE),
    Plain_Key<&T::DeathWeaponDamageModifier>("DeathWeaponDamageModifier"),
    Plain_Key<&T::FlightLevel>("FlightLevel"),
    Plain_Key<&T::IsDropship>("IsDropship"),
    {"PitchAngle", TypeKeyForm::ANGLE, RTTI_NONE, &Read_Angle<&T::PitchAngle>},
    {"RollAngle", TypeKeyForm::ANGLE, RTTI_NONE, &Read_Angle<&T::RollAngle>},
    Plain_Key<&T::PitchSpeed>("PitchSpeed"),
    {"Locomotor", TypeKeyForm::CLASS_ID, RTTI_NONE, &Read_Locomotor},
    Plain_Key<&T::CloakingSpeed>("CloakingSpeed"),
    Plain_Key<&T::ThreatAvoidanceCoefficient>("ThreatAvoidanceCoefficient"),
    Plain_Key<&T::SlowdownDistance>("SlowdownDistance"),
    Plain_Key<&T::DeaccelerationFactor>("DeaccelerationFactor"),
    Plain_Key<&T::AccelerationFactor>("AccelerationFactor"),
    Plain_Key<&T::Weight>("Weight"),
    Plain_Key<&T::PhysicalSize>("PhysicalSize"),
    Plain_Key<&T::Size>("Size"),
    Plain_Key<&T::SizeLimit>("SizeLimit"),
    Plain_Key<&T::HoverAttack>("HoverAttack"),
    {"VHPScan", TypeKeyForm::CHOICE, RTTI_NONE, &Read_VHP_Scan},
    Plain_Key<&T::MaxDebris>("MaxDebris"),
    {"MinDebris", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Min_Debris},
    Plain_Key<&T::DebrisTypes>("DebrisTypes", RTTI_VOXELANIMTYPE),
    Plain_Key<&T::DebrisMaximums>("DebrisMaximums"),
    Plain_Key<&T::DebrisAnims>("DebrisAnims", RTTI_ANIMTYPE),
    Plain_Key<&T::HasTurretTooltips>("HasTurretTooltips"),
    {"TurretCount", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Weapon_Count<&T::TurretCount>},
    {"WeaponCount", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Weapon_Count<&T::WeaponCount>},
    Plain_Key<&T::IsChargeTurret>("IsChargeTurret"),
    Plain_Key<&T::ClearAllWeapons>("ClearAllWeapons"),
    // ---- the weapons ----
    Sound_List_Key<&T::VoiceMove>("VoiceMove"),
    Sound_List_Key<&T::VoiceSelect>("VoiceSelect"),
    Sound_List_Key<&T::VoiceAttack>("VoiceAttack"),
    Sound_List_Key<&T::VoiceSpecialAttack>("VoiceSpecialAttack"),
    Sound_List_Key<&T::VoiceDie>("VoiceDie"),
    Sound_List_Key<&T::VoiceFeedback>("VoiceFeedback"),
    Sound_Key<&T::AuxSound1>("AuxSound1"),
    Sound_Key<&T::AuxSound2>("AuxSound2"),
    Sound_Key<&T::CreateSound>("CreateSound"),
    Sound_Key<&T::DamageSound>("DamageSound"),
    Sound_Key<&T::ImpactWaterSound>("ImpactWaterSound"),
    Sound_Key<&T::ImpactLandSound>("ImpactLandSound"),
    Sound_Key<&T::CrashingSound>("CrashingSound"),
    Sound_Key<&T::SinkingSound>("SinkingSound"),
    Sound_Key<&T::VoiceFalling>("VoiceFalling"),
    Sound_Key<&T::VoiceCrashing>("VoiceCrashing"),
    Sound_Key<&T::VoiceSinking>("VoiceSinking"),
    Sound_Key<&T::VoiceEnter>("VoiceEnter"),
    Sound_Key<&T::VoiceCapture>("VoiceCapture"),
    Plain_Key<&T::CloakStop>("CloakStop"),
    Plain_Key<&T::Storage>("Storage"),
    Plain_Key<&T::BuildLimit>("BuildLimit"),
    {"Category", TypeKeyForm::CHOICE, RTTI_NONE, &Read_Category},
    Plain_Key<&T::Dock>("Dock", RTTI_BUILDINGTYPE),
    Plain_Key<&T::DeploysInto>("DeploysInto", RTTI_BUILDINGTYPE),
    Plain_Key<&T::UndeploysInto>("UndeploysInto", RTTI_UNITTYPE),
    Plain_Key<&T::LightningRod>("LightningRod"),
    Plain_Key<&T::ManualReload>("ManualReload"),
    Plain_Key<&T::TurretSpins>("TurretSpins"),
    Plain_Key<&T::Turret>("Turret"),
    Sound_Key<&T::TurretRotateSound>("TurretRotateSound"),
    Sound_Key<&T::EnterTransportSound>("EnterTransportSound"),
    Sound_Key<&T::LeaveTransportSound>("LeaveTransportSound"),
    Sound_List_Key<&T::MoveSound>("MoveSound"),
    Sound_List_Key<&T::DieSound>("DieSound"),
    Sound_Key<&T::DeploySound>("DeploySound"),
    Sound_Key<&T::UndeploySound>("UndeploySound"),
    Sound_Key<&T::ChronoInSound>("ChronoInSound"),
    Sound_Key<&T::ChronoOutSound>("ChronoOutSound"),
    Plain_Key<&T::Explosion>("Explosion", RTTI_ANIMTYPE),
    Plain_Key<&T::DestroyAnim>("DestroyAnim", RTTI_ANIMTYPE),
    Plain_Key<&T::NaturalParticleSystem>("NaturalParticleSystem", RTTI_PARTICLESYSTEMTYPE),
    Plain_Key<&T::NaturalParticleLocation>("NaturalParticleLocation"),
    Plain_Key<&T::DamageParticleSystems>("DamageParticleSystems", RTTI_PARTICLESYSTEMTYPE),
    Plain_Key<&T::DestroyParticleSystems>("DestroyParticleSystems", RTTI_PARTICLESYSTEMTYPE),
    Plain_Key<&T::DamageSmokeOffset>("DamageSmokeOffset"),
    Plain_Key<&T::DamSmkOffScrnRel>("DamSmkOffScrnRel"),
    Plain_Key<&T::DestroySmokeOffset>("DestroySmokeOffset"),
    Plain_Key<&T::RefnSmokeOffsetOne>("RefnSmokeOffsetOne"),
    Plain_Key<&T::RefnSmokeOffsetTwo>("RefnSmokeOffsetTwo"),
    Plain_Key<&T::Nominal>("Nominal"),
    Plain_Key<&T::Cloakable>("Cloakable"),
    Plain_Key<&T::GapGenerator>("GapGenerator"),
    Plain_Key<&T::GapRadiusInCells>("GapRadiusInCells"),
    Plain_Key<&T::SuperGapRadiusInCells>("SuperGapRadiusInCells"),
    Plain_Key<&T::Teleporter>("Teleporter"),
    Plain_Key<&T::Sensors>("Sensors"),
    {"PipScale", TypeKeyForm::CHOICE, RTTI_NONE, &Read_Pip_Scale},
    Plain_Key<&T::PipWrap>("PipWrap"),
    {"Prerequisite", TypeKeyForm::PREREQUISITE_LIST, RTTI_NONE, &Read_Prerequisites<&T::Prerequisite>},
    {"PrerequisiteOverride", TypeKeyForm::PREREQUISITE_LIST, RTTI_NONE,
     &Read_Prerequisites<&T::PrerequisiteOverride>},
    Plain_Key<&T::Sight>("Sight"),
    Plain_Key<&T::ReselectIfLimboed>("ReselectIfLimboed"),
    Plain_Key<&T::RejoinTeamIfLimboed>("RejoinTeamIfLimboed"),
    Plain_Key<&T::SensorsSight>("SensorsSight"),
    Plain_Key<&T::DetectDisguiseRange>("DetectDisguiseRange"),
    Plain_Key<&T::BombSight>("BombSight"),
    Plain_Key<&T::LeadershipRating>("LeadershipRating"),
    Plain_Key<&T::RevealToAll>("RevealToAll"),
    Plain_Key<&T::CanDisguise>("CanDisguise"),
    Plain_Key<&T::PermaDisguise>("PermaDisguise"),
    Plain_Key<&T::DetectDisguise>("DetectDisguise"),
    Plain_Key<&T::DisguiseWhenStill>("DisguiseWhenStill"),
    Plain_Key<&T::CanPassiveAquire>("CanPassiveAquire"),
    Plain_Key<&T::CanRetaliate>("CanRetaliate"),
    Plain_Key<&T::CanApproachTarget>("CanApproachTarget"),
    Plain_Key<&T::CanRecalcApproachTarget>("CanRecalcApproachTarget"),
    Plain_Key<&T::RequiresStolenSovietTech>("RequiresStolenSovietTech"),
    Plain_Key<&T::RequiresStolenAlliedTech>("RequiresStolenAlliedTech"),
    {"RequiredHouses", TypeKeyForm::COUNTRY_SET, RTTI_NONE, &Read_Countries<&T::RequiredHouses>},
    {"ForbiddenHouses", TypeKeyForm::COUNTRY_SET, RTTI_NONE, &Read_Countries<&T::ForbiddenHouses>},
    Plain_Key<&T::TechLevel>("TechLevel"),
    Speed_Key<&T::Speed>("Speed"),
    Plain_Key<&T::Cost>("Cost"),
    Plain_Key<&T::Soylent>("Soylent"),
    Plain_Key<&T::UnloadingClass>("UnloadingClass", RTTI_UNITTYPE),
    Plain_Key<&T::InitialAmmo>("InitialAmmo"),
    Plain_Key<&T::Ammo>("Ammo"),
    Plain_Key<&T::IFVMode>("IFVMode"),
    Distance_Key<&T::AirRangeBonus>("AirRangeBonus"),
    Plain_Key<&T::RadialFireSegments>("RadialFireSegments"),
    Plain_Key<&T::DeployFireWeapon>("DeployFireWeapon"),
    Plain_Key<&T::DeployFire>("DeployFire"),
    Plain_Key<&T::MobileFire>("MobileFire"),
    Plain_Key<&T::OpportunityFire>("OpportunityFire"),
    Plain_Key<&T::DistributedFire>("DistributedFire"),
    Plain_Key<&T::Reload>("Reload"),
    Plain_Key<&T::EmptyReload>("EmptyReload"),
    Plain_Key<&T::ReloadIncrement>("ReloadIncrement"),
    Plain_Key<&T::DamageReducesReadiness>("DamageReducesReadiness"),
    Plain_Key<&T::ReadinessReductionMultiplier>("ReadinessReductionMultiplier"),
    Plain_Key<&T::PreventAttackMove>("PreventAttackMove"),
    Plain_Key<&T::Points>("Points"),
    Plain_Key<&T::ThreatPosed>("ThreatPosed"),
    {"Owner", TypeKeyForm::COUNTRY_SET, RTTI_NONE, &Read_Countries<&T::Owner>},
    Plain_Key<&T::AIBasePlanningSide>("AIBasePlanningSide"),
    Plain_Key<&T::Trainable>("Trainable"),
    Plain_Key<&T::Crewed>("Crewed"),
    Plain_Key<&T::Gunner>("Gunner"),
    Plain_Key<&T::Naval>("Naval"),
    Plain_Key<&T::Repairable>("Repairable"),
    Plain_Key<&T::Invisible>("Invisible"),
    Plain_Key<&T::RadarVisible>("RadarVisible"),
    Plain_Key<&T::SelfHealing>("SelfHealing"),
    Plain_Key<&T::NoAutoFire>("NoAutoFire"),
    Plain_Key<&T::ROT>("ROT"),
    Plain_Key<&T::Passengers>("Passengers"),
    Plain_Key<&T::FireAngle>("FireAngle"),
    Plain_Key<&T::DeployTime>("DeployTime"),
    Plain_Key<&T::UndeployDelay>("UndeployDelay"),
    Plain_Key<&T::Disableable>("Disableable"),
    Plain_Key<&T::ToProtect>("ToProtect"),
    Plain_Key<&T::XeloriteHeal>("XeloriteHeal"),
    Plain_Key<&T::ImmuneToVeins>("ImmuneToVeins"),
    Plain_Key<&T::AllowedToStartInMultiplayer>("AllowedToStartInMultiplayer"),
    Plain_Key<&T::StupidHunt>("StupidHunt"),
    Plain_Key<&T::TargetLaser>("TargetLaser"),
    Plain_Key<&T::HunterSeeker>("HunterSeeker"),
    Plain_Key<&T::Crusher>("Crusher"),
    Plain_Key<&T::AutoCrush>("AutoCrush"),
    Plain_Key<&T::ImmuneToRadiation>("ImmuneToRadiation"),
    Plain_Key<&T::Spawned>("Spawned"),
    Plain_Key<&T::Underwater>("Underwater"),
    Plain_Key<&T::BalloonHover>("BalloonHover"),
    Plain_Key<&T::Spawns>("Spawns", RTTI_AIRCRAFTTYPE),
    Plain_Key<&T::SpawnRegenRate>("SpawnRegenRate"),
    Plain_Key<&T::SpawnsNumber>("SpawnsNumber"),
    Plain_Key<&T::SpawnReloadRate>("SpawnReloadRate"),
    Plain_Key<&T::MissileSpawn>("MissileSpawn"),
    Plain_Key<&T::DefaultToGuardArea>("DefaultToGuardArea"),
    Plain_Key<&T::Warpable>("Warpable"),
    Plain_Key<&T::Parasiteable>("Parasiteable"),
    Plain_Key<&T::ImmuneToPsionics>("ImmuneToPsionics"),
    Plain_Key<&T::ConsideredAircraft>("ConsideredAircraft"),
    Plain_Key<&T::Organic>("Organic"),
    Plain_Key<&T::SuppressionThreshold>("SuppressionThreshold"),
    Plain_Key<&T::NoShadow>("NoShadow"),
    Plain_Key<&T::JumpjetTurnRate>("JumpjetTurnRate"),
    Plain_Key<&T::JumpjetSpeed>("JumpjetSpeed"),
    Plain_Key<&T::JumpjetClimb>("JumpjetClimb"),
    Plain_Key<&T::JumpjetCrash>("JumpjetCrash"),
    Plain_Key<&T::JumpjetHeight>("JumpjetHeight"),
    Plain_Key<&T::JumpjetAccel>("JumpjetAccel"),
    Plain_Key<&T::JumpjetWobbles>("JumpjetWobbles"),
    Plain_Key<&T::JumpjetNoWobbles>("JumpjetNoWobbles"),
    Plain_Key<&T::JumpjetDeviation>("JumpjetDeviation"),
    Plain_Key<&T::JumpJet>("JumpJet"),
    Plain_Key<&T::Crashable>("Crashable"),
    Plain_Key<&T::AttackFriendlies>("AttackFriendlies"),
    Plain_Key<&T::AttackCursorOnFriendlies>("AttackCursorOnFriendlies"),
    Plain_Key<&T::TurretRecoil>("TurretRecoil"),
    {"TurretTravel", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Recoil<&T::TurretRecoilData, &RecoilData::Travel>},
    {"TurretCompressFrames", TypeKeyForm::INTEGER, RTTI_NONE,
     &Read_Recoil<&T::TurretRecoilData, &RecoilData::CompressFrames>},
    {"TurretHoldFrames", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Recoil<&T::TurretRecoilData, &RecoilData::HoldFrames>},
    {"TurretRecoverFrames", TypeKeyForm::INTEGER, RTTI_NONE,
     &Read_Recoil<&T::TurretRecoilData, &RecoilData::RecoverFrames>},
    {"BarrelTravel", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Recoil<&T::BarrelRecoilData, &RecoilData::Travel>},
    {"BarrelCompressFrames", TypeKeyForm::INTEGER, RTTI_NONE,
     &Read_Recoil<&T::BarrelRecoilData, &RecoilData::CompressFrames>},
    {"BarrelHoldFrames", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Recoil<&T::BarrelRecoilData, &RecoilData::HoldFrames>},
    {"BarrelRecoverFrames", TypeKeyForm::INTEGER, RTTI_NONE,
     &Read_Recoil<&T::BarrelRecoilData, &RecoilData::RecoverFrames>},
    Plain_Key<&T::TiltsWhenCrushes>("TiltsWhenCrushes"),
    Plain_Key<&T::Accelerates>("Accelerates"),
    Plain_Key<&T::ZFudgeCliff>("ZFudgeCliff"),
    Plain_Key<&T::ZFudgeColumn>("ZFudgeColumn"),
    Plain_Key<&T::ZFudgeTunnel>("ZFudgeTunnel"),
    Plain_Key<&T::ZFudgeBridge>("ZFudgeBridge"),
    {"VeteranAbilities", TypeKeyForm::ABILITY_LIST, RTTI_NONE, &Read_Abilities<&T::VeteranAbilities>},
    {"EliteAbilities", TypeKeyForm::ABILITY_LIST, RTTI_NONE, &Read_Abilities<&T::EliteAbilities>},
    {"MyEffectivenessCoefficient", TypeKeyForm::REAL, RTTI_NONE,
     &Read_Coefficient<&T::MyEffectivenessCoefficient, &RulesClass::MyEffectivenessCoefficientDefault>},
    {"TargetEffectivenessCoefficient", TypeKeyForm::REAL, RTTI_NONE,
     &Read_Coefficient<&T::TargetEffectivenessCoefficient, &RulesClass::TargetEffectivenessCoefficientDefault>},
    {"TargetSpecialThreatCoefficient", TypeKeyForm::REAL, RTTI_NONE,
     &Read_Coefficient<&T::TargetSpecialThreatCoefficient, &RulesClass::TargetSpecialThreatCoefficientDefault>},
    {"TargetStrengthCoefficient", TypeKeyForm::REAL, RTTI_NONE,
     &Read_Coefficient<&T::TargetStrengthCoefficient, &RulesClass::TargetStrengthCoefficientDefault>},
    {"TargetDistanceCoefficient", TypeKeyForm::REAL, RTTI_NONE,
     &Read_Coefficient<&T::TargetDistanceCoefficient, &RulesClass::TargetDistanceCoefficientDefault>},
    Plain_Key<&T::SpecialThreatValue>("SpecialThreatValue"),
    Plain_Key<&T::IsSelectableCombatant>("IsSelectableCombatant"),
    // Read after the art in its turn; nothing read in between depends on it.
    {"MovementZone", TypeKeyForm::CHOICE, RTTI_NONE, &Read_Movement_Zone},
};

// The rows before the weapons: up to "ClearAllWeapons".
constexpr std::size_t Rows_Before_Weapons()
{
    // Finds the split by name, so rows can be added in front without a number to maintain. It is
    // evaluated while compiling, so if the key were renamed or removed, the walk past the end of
    // the table would stop the build. The string_view matters as well: comparing bare pointers
    // would compare addresses, not text.
    std::size_t row = 0;
    while (std::string_view(TechnoKeys[row].Key) != "ClearAllWeapons") {
        ++row;
    }
    return row + 1;
}
// "ClearAllWeapons" is at index 39, so the first part is 40 rows long. TurretCount, WeaponCount
// and ClearAllWeapons must stay within it, since Read_Weapons acts on all three.
constexpr std::size_t WEAPON_STEP = Rows_Before_Weapons();

// Palette comes first and the cameos come just before the split. These rows are read from the art
// file, under the section named by ImageName, not from the file handed to Read_INI.
constexpr TypeKey TechnoArtKeys[] = {
    {"Palette", TypeKeyForm::NAME, RTTI_NONE, &Read_Palette},
    Plain_Key<&T::TurretOffset>("TurretOffset"),
    Plain_Key<&T::RotCount>("RotCount"),
    Plain_Key<&T::Remapable>("Remapable"),
    Plain_Key<&T::Normalized>("Normalized"),
    Plain_Key<&T::VisibleLoad>("VisibleLoad"),
    Plain_Key<&T::ShadowIndex>("ShadowIndex"),
    Plain_Key<&T::DisableVoxelCache>("DisableVoxelCache"),
    Plain_Key<&T::DisableShadowCache>("DisableShadowCache"),
    {"Cameo", TypeKeyForm::NAME, RTTI_NONE, &Read_Main_Cameo},
    {"AltCameo", TypeKeyForm::NAME, RTTI_NONE, &Read_Alt_Cameo},
    // ---- the firing offsets ----
    Plain_Key<&T::TurretNotExportedOnGround>("TurretNotExportedOnGround"),
};

// Counts on exactly one row following the firing offsets: 12 rows give a split at 11. A second row
// added at the end would move TurretNotExportedOnGround in front of the offsets unless this number
// changes too.
constexpr std::size_t FIRING_OFFSET_STEP = std::size(TechnoArtKeys) - 1;

// The four keys of a firing offset after their prefix, with the record's
// values as defaults.
void Read_Offset(const GameINIClass& ini, const char* section, const char* flh, const char* length,
                 const char* thickness, const char* locked, const WeaponStruct& defaults, WeaponStruct& record)
{
    // `defaults` and `record` may be the same object, as they are for the normal primary and
    // secondary. That works because each default is taken from the very field being assigned and
    // no other field has touched it.
    record.FLH = ini.Get_Coordinate_Triple(section, flh, defaults.FLH);
    record.BarrelLength = ini.Get_Int(section, length, defaults.BarrelLength);
    record.BarrelThickness = ini.Get_Int(section, thickness, defaults.BarrelThickness);
    // The keys of primary and secondary weapons have no "locked" form; they pass null, and
    // TurretLocked keeps its value.
    if (locked != nullptr) {
        record.TurretLocked = ini.Get_Bool(section, locked, defaults.TurretLocked);
    }
}

}  // namespace

std::span<const TypeKey> TechnoTypeClass::Keys()
{
    return TechnoKeys;
}

std::span<const TypeKey> TechnoTypeClass::Art_Keys()
{
    return TechnoArtKeys;
}

int32_t TechnoTypeClass::Category_From_Name(const char* name)
{
    for (int32_t i = 0; i < CATEGORY_COUNT; ++i) {
        // Each row is searched as a table of two names, so "Recon" and "Recon Vehicle" both give
        // 3. Rows whose two names are equal simply match on the first.
        if (Name_Table_Index(name, CategoryNames[i], 2) >= 0) {
            return i;
        }
    }
    return -1;
}

bool TechnoTypeClass::Read_INI(GameINIClass& ini)
{
    // The base part runs first and decides whether there is anything to read; on failure no field
    // of this class has been changed.
    if (!ObjectTypeClass::Read_INI(ini)) {
        return false;
    }
    const std::span<const TypeKey> keys = Keys();
    // This part settles the turret and weapon counts and the clear flag. Read_Weapons would
    // otherwise work with the values of the previous reading.
    Read_Type_Keys(*this, ini, IniName, keys.first(WEAPON_STEP));
    Read_Weapons(ini);
    Read_Type_Keys(*this, ini, IniName, keys.subspan(WEAPON_STEP));

    // Takes the weapon's Damage as it stands now. If that weapon's own data changes afterwards,
    // the flag stays as it is until this type is read again.
    HasDamagingPrimary = Weapons[0].Weapon != nullptr && Weapons[0].Weapon->Damage > 0;
    Reload_Image();

    const std::span<const TypeKey> art = Art_Keys();
    // From here on the source is the global ArtINI. Since it is consulted at each reading, art
    // keys are applied again even when `ini` is a small file that changes only a few rules.
    Read_Type_Keys(*this, ArtINI, ImageName, art.first(FIRING_OFFSET_STEP));
    // Needs the counts from the rules part to know which key names to look for, so it cannot move
    // ahead of it.
    Read_Firing_Offsets();
    Read_Type_Keys(*this, ArtINI, ImageName, art.subspan(FIRING_OFFSET_STEP));

    // Voxel takes precedence: a type with both flags loads through Load_Voxel only. Turret was
    // read in the second rules part, so this choice has to wait until the tables are done.
    if (Voxel) {
        Load_Voxel();
    } else if (Turret) {
        Load_Turret_Barrel();
    }
    return true;
}

void TechnoTypeClass::Read_Weapons(const GameINIClass& ini)
{
    // Both counts must be positive for numbered weapons. With TurretCount above 0 and WeaponCount
    // 0 neither branch runs, and the slots keep what they had.
    if (TurretCount > 0 && WeaponCount > 0) {
        for (int32_t n = 1; n <= WeaponCount; ++n) {
            char key[32];
            // Names count from 1 and slots from 0, so "Weapon1" fills slot 0 and "Weapon15" fills
            // slot 14, the last one. The buffer holds the longest name, "EliteWeapon15", with room
            // to spare.
            std::snprintf(key, sizeof(key), "Weapon%d", static_cast<int>(n));
            Weapons[n - 1].Weapon = Read_Type(ini, IniName, key, Weapons[n - 1].Weapon);
            std::snprintf(key, sizeof(key), "EliteWeapon%d", static_cast<int>(n));
            EliteWeapons[n - 1].Weapon = Read_Type(ini, IniName, key, EliteWeapons[n - 1].Weapon);
        }
    } else if (TurretCount <= 0 && !ClearAllWeapons) {
        // Slot 0 is the primary and slot 1 the secondary, for normal and elite alike;
        // Can_Attack_Move and Fires_Two_Shots depend on that. Each slot's present weapon is the
        // fallback for a missing key.
        Weapons[0].Weapon = Read_Type(ini, IniName, "Primary", Weapons[0].Weapon);
        Weapons[1].Weapon = Read_Type(ini, IniName, "Secondary", Weapons[1].Weapon);
        EliteWeapons[0].Weapon = Read_Type(ini, IniName, "ElitePrimary", EliteWeapons[0].Weapon);
        EliteWeapons[1].Weapon = Read_Type(ini, IniName, "EliteSecondary", EliteWeapons[1].Weapon);
    }
    // Placed after the reading so that weapons left by an earlier file go as well. Only the weapon
    // pointers of the first two slots are cleared; offsets and barrel sizes stay. The flag itself
    // persists, so later readings clear them again until a file switches it off.
    if (ClearAllWeapons) {
        for (int32_t slot = 0; slot < 2; ++slot) {
            Weapons[slot].Weapon = nullptr;
            EliteWeapons[slot].Weapon = nullptr;
        }
    }
}

void TechnoTypeClass::Read_Firing_Offsets()
{
    const GameINIClass& ini = ArtINI;
    const char* const section = ImageName;
    // Only TurretCount is tested here; with a WeaponCount of 0 the loop does nothing, and the
    // return below still skips the primary and secondary keys.
    if (TurretCount > 0) {
        for (int32_t n = 1; n <= WeaponCount; ++n) {
            // The normal weapon must come first in this list, because the elite pass takes its
            // defaults from the record the first pass has just filled.
            for (const char* prefix : {"Weapon", "EliteWeapon"}) {
                char flh[40];
                char length[40];
                char thickness[40];
                char locked[40];
                std::snprintf(flh, sizeof(flh), "%s%dFLH", prefix, static_cast<int>(n));
                std::snprintf(length, sizeof(length), "%s%dBarrelLength", prefix, static_cast<int>(n));
                std::snprintf(thickness, sizeof(thickness), "%s%dBarrelThickness", prefix, static_cast<int>(n));
                std::snprintf(locked, sizeof(locked), "%s%dTurretLocked", prefix, static_cast<int>(n));
                // The first letter tells the two prefixes apart: 'W' selects the normal array, the
                // 'E' of "EliteWeapon" the elite one.
                WeaponStruct& record = prefix[0] == 'W' ? Weapons[n - 1] : EliteWeapons[n - 1];
                // Both take the normal record's values (just read) as defaults.
                const WeaponStruct defaults = Weapons[n - 1];
                // If Weapon2FLH is 100,0,50 and EliteWeapon2FLH is missing, both records end with
                // 100,0,50. The elite record's own earlier value is not consulted, so it follows
                // the normal one whenever its key is absent.
                Read_Offset(ini, section, flh, length, thickness, locked, defaults, record);
            }
        }
        return;
    }
    // Here the record is its own default, so a missing key keeps the offset already held.
    Read_Offset(ini, section, "PrimaryFireFLH", "PBarrelLength", "PBarrelThickness", nullptr, Weapons[0],
                Weapons[0]);
    Read_Offset(ini, section, "SecondaryFireFLH", "SBarrelLength", "SBarrelThickness", nullptr, Weapons[1],
                Weapons[1]);
    // The elite pair must follow the normal pair, whose fresh values serve as its defaults:
    // PBarrelLength=20 without ElitePBarrelLength gives 20 for both.
    Read_Offset(ini, section, "ElitePrimaryFireFLH", "ElitePBarrelLength", "ElitePBarrelThickness", nullptr,
                Weapons[0], EliteWeapons[0]);
    Read_Offset(ini, section, "EliteSecondaryFireFLH", "EliteSBarrelLength", "EliteSBarrelThickness", nullptr,
                Weapons[1], EliteWeapons[1]);
}

void TechnoTypeClass::Reload_Image()
{
    // The old image is released before the new one is looked for, so a type whose picture cannot
    // be found ends with none instead of keeping a stale one.
    Free_Image_Data();
    // Sized for the longest image name plus room for the ".SHP" ending that Art_File_Name adds.
    char name[IMAGE_NAME_LENGTH + 16];
    const void* data = nullptr;
    int32_t size = 0;
    // The name must be built before the archive is asked; if it is no bare file name, the second
    // call is skipped and no image is set.
    if (Art_File_Name(name, sizeof(name), ImageName, "", "SHP") && Fetch_Cached_Shape(name, data, size)) {
        Set_Image(data, size, false);
    }
}
