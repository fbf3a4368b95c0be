#pragma once
#include <cstdint>

#include "objects/core/forward.h"

// The kind of every game object and type, answered by Get_RTTI. 0 is no
// kind: the abstract intermediate classes report it. Kinds are stored by
// name in INI files.
enum RTTIType : int32_t {
    RTTI_NONE = 0,
    RTTI_UNIT = 1,
    RTTI_AIRCRAFT = 2,
    RTTI_AIRCRAFTTYPE = 3,
    RTTI_ANIM = 4,
    RTTI_ANIMTYPE = 5,
    RTTI_BUILDING = 6,
    RTTI_BUILDINGTYPE = 7,
    RTTI_BULLET = 8,
    RTTI_BULLETTYPE = 9,
    RTTI_CAMPAIGN = 10,
    RTTI_CELL = 11,
    RTTI_FACTORY = 12,
    RTTI_HOUSE = 13,
    RTTI_HOUSETYPE = 14,
    RTTI_INFANTRY = 15,
    RTTI_INFANTRYTYPE = 16,
    RTTI_ISOTILE = 17,
    RTTI_ISOTILETYPE = 18,
    RTTI_LIGHT = 19,
    RTTI_OVERLAY = 20,
    RTTI_OVERLAYTYPE = 21,
    RTTI_PARTICLE = 22,
    RTTI_PARTICLETYPE = 23,
    RTTI_PARTICLESYSTEM = 24,
    RTTI_PARTICLESYSTEMTYPE = 25,
    RTTI_SCRIPT = 26,
    RTTI_SCRIPTTYPE = 27,
    RTTI_SIDE = 28,
    RTTI_SMUDGE = 29,
    RTTI_SMUDGETYPE = 30,
    RTTI_SPECIAL = 31,
    RTTI_SUPERWEAPONTYPE = 32,
    RTTI_TASKFORCE = 33,
    RTTI_TEAM = 34,
    RTTI_TEAMTYPE = 35,
    RTTI_TERRAIN = 36,
    RTTI_TERRAINTYPE = 37,
    RTTI_TRIGGER = 38,
    RTTI_TRIGGERTYPE = 39,
    RTTI_UNITTYPE = 40,
    RTTI_VOXELANIM = 41,
    RTTI_VOXELANIMTYPE = 42,
    RTTI_WAVE = 43,
    RTTI_TAG = 44,
    RTTI_TAGTYPE = 45,
    RTTI_XELORITE = 46,
    RTTI_ACTION = 47,
    RTTI_EVENT = 48,
    RTTI_WEAPONTYPE = 49,
    RTTI_WARHEADTYPE = 50,
    RTTI_WAYPOINT = 51,
    RTTI_ABSTRACT = 52,
    RTTI_TUBE = 53,
    RTTI_LIGHTSOURCE = 54,
    RTTI_EMPULSE = 55,
    RTTI_TACTICALMAP = 56,
    RTTI_SUPERWEAPON = 57,
    RTTI_AITRIGGER = 58,
    RTTI_AITRIGGERTYPE = 59,
    RTTI_NEURON = 60,
    RTTI_FOGGEDOBJECT = 61,
    RTTI_ALPHASHAPE = 62,
    RTTI_VEINHOLEMONSTER = 63,
    RTTI_NAVYTYPE = 64,
    RTTI_SPAWNMANAGER = 65,
    RTTI_CAPTUREMANAGER = 66,
    RTTI_PARASITE = 67,
    RTTI_BOMB = 68,
    RTTI_RADSITE = 69,
    RTTI_TEMPORAL = 70,
    RTTI_COUNT = 71,
};

// The name of a kind; "Unknown" for a number no kind has. Never null.
const char* Name_From_RTTI(RTTIType kind);

// The kind whose name equals the text, ignoring the case of ASCII letters;
// RTTI_NONE when none does.
RTTIType RTTI_From_Name(const char* name);

// The object as a techno (a unit, aircraft, building or infantry), else null.
TechnoClass* As_Techno(AbstractClass* object);
