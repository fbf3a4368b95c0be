/*
 * Translates between object kinds and their text names through one table, and narrows an abstract
 * object to a techno by its kind. Both lookups walk the table from the top and take the first
 * match. Neither reports an error: an unlisted kind gives "Unknown", and an unlisted name gives
 * RTTI_NONE.
 */
#include "objects/core/rtti.h"

#include "foundation/text_ops.h"
#include "objects/core/techno.h"

namespace {

struct RTTIName {
    const char* Name;
    RTTIType Kind;
};

// Looked up by kind, never by row: the last two rows hold kinds 70 and 69 in
// that order.
constexpr RTTIName RTTINames[] = {
    {"<none>", RTTI_NONE},
    {"Unit", RTTI_UNIT},
    {"Aircraft", RTTI_AIRCRAFT},
    {"AircraftType", RTTI_AIRCRAFTTYPE},
    {"Anim", RTTI_ANIM},
    {"AnimType", RTTI_ANIMTYPE},
    {"Building", RTTI_BUILDING},
    {"BuildingType", RTTI_BUILDINGTYPE},
    {"Bullet", RTTI_BULLET},
    {"BulletType", RTTI_BULLETTYPE},
    {"Campaign", RTTI_CAMPAIGN},
    {"Cell", RTTI_CELL},
    {"Factory", RTTI_FACTORY},
    {"House", RTTI_HOUSE},
    {"HouseType", RTTI_HOUSETYPE},
    {"Infantry", RTTI_INFANTRY},
    {"InfantryType", RTTI_INFANTRYTYPE},
    {"Isotile", RTTI_ISOTILE},
    {"IsotileType", RTTI_ISOTILETYPE},
    {"Light", RTTI_LIGHT},
    {"Overlay", RTTI_OVERLAY},
    {"OverlayType", RTTI_OVERLAYTYPE},
    {"Particle", RTTI_PARTICLE},
    {"ParticleType", RTTI_PARTICLETYPE},
    {"ParticleSystem", RTTI_PARTICLESYSTEM},
    {"ParticleSystemType", RTTI_PARTICLESYSTEMTYPE},
    {"Script", RTTI_SCRIPT},
    {"ScriptType", RTTI_SCRIPTTYPE},
    {"Side", RTTI_SIDE},
    {"Smudge", RTTI_SMUDGE},
    {"SmudgeType", RTTI_SMUDGETYPE},
    {"Special", RTTI_SPECIAL},
    {"SuperWeaponType", RTTI_SUPERWEAPONTYPE},
    {"TaskForce", RTTI_TASKFORCE},
    {"Team", RTTI_TEAM},
    {"TeamType", RTTI_TEAMTYPE},
    {"Terrain", RTTI_TERRAIN},
    {"TerrainType", RTTI_TERRAINTYPE},
    {"Trigger", RTTI_TRIGGER},
    {"TriggerType", RTTI_TRIGGERTYPE},
    {"UnitType", RTTI_UNITTYPE},
    {"VoxelAnim", RTTI_VOXELANIM},
    {"VoxelAnimType", RTTI_VOXELANIMTYPE},
    {"Wave", RTTI_WAVE},
    {"Tag", RTTI_TAG},
    {"TagType", RTTI_TAGTYPE},
    {"Xelorite", RTTI_XELORITE},
    {"Action", RTTI_ACTION},
    {"Event", RTTI_EVENT},
    {"WeaponType", RTTI_WEAPONTYPE},
    {"WarheadType", RTTI_WARHEADTYPE},
    {"Waypoint", RTTI_WAYPOINT},
    {"Abstract", RTTI_ABSTRACT},
    {"Tube", RTTI_TUBE},
    {"LightSource", RTTI_LIGHTSOURCE},
    {"EMPulse", RTTI_EMPULSE},
    {"TacticalMap", RTTI_TACTICALMAP},
    {"SuperWeapon", RTTI_SUPERWEAPON},
    {"AITrigger", RTTI_AITRIGGER},
    {"AITriggerType", RTTI_AITRIGGERTYPE},
    {"Neuron", RTTI_NEURON},
    {"FoggedObject", RTTI_FOGGEDOBJECT},
    {"AlphaShape", RTTI_ALPHASHAPE},
    {"VeinholeMonster", RTTI_VEINHOLEMONSTER},
    {"NavyType", RTTI_NAVYTYPE},
    {"SpawnManager", RTTI_SPAWNMANAGER},
    {"CaptureManager", RTTI_CAPTUREMANAGER},
    {"Parasite", RTTI_PARASITE},
    {"Bomb", RTTI_BOMB},
    {"Temporal", RTTI_TEMPORAL},
    {"RadSite", RTTI_RADSITE},
};
// A kind added to the enum without a row here stops the build. Only the number of rows is checked:
// a kind listed twice while another is left out would still pass.
static_assert(sizeof(RTTINames) / sizeof(RTTINames[0]) == RTTI_COUNT);

}  // namespace

// The result is a string literal, never null and not to be freed. "Unknown" has no row, so
// RTTI_From_Name turns it into RTTI_NONE and not back into the kind it came from.
const char* Name_From_RTTI(RTTIType kind)
{
    for (const RTTIName& row : RTTINames) {
        if (row.Kind == kind) {
            return row.Name;
        }
    }
    return "Unknown";
}

RTTIType RTTI_From_Name(const char* name)
{
    for (const RTTIName& row : RTTINames) {
        if (text_ops::Equal(row.Name, name, true)) {
            return row.Kind;
        }
    }
    return RTTI_NONE;
}

TechnoClass* As_Techno(AbstractClass* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    // The static_cast checks nothing at run time, so only kinds whose class derives from
    // TechnoClass may be listed. Type kinds such as RTTI_UNITTYPE fall to the default and give
    // null, as would a new techno kind until it gets a case here.
    switch (object->Get_RTTI()) {
    case RTTI_UNIT:
    case RTTI_AIRCRAFT:
    case RTTI_BUILDING:
    case RTTI_INFANTRY:
        return static_cast<TechnoClass*>(object);
    default:
        return nullptr;
    }
}
