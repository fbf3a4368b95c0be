/*
 * Checks the table that ties kind numbers to names, in both directions, and the narrowing of an
 * object pointer to a techno. The expected names are written out again here in number order, so a
 * shifted or misspelt row in the table under test shows as a mismatch. Lookups by name need the
 * whole name but ignore ASCII case; a miss gives RTTI_NONE, and a number outside the table gives
 * "Unknown".
 */
#include "objects/core/rtti.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "map/cell.h"
#include "objects/core/core_objects.h"
#include "objects/effects/bullet.h"
#include "objects/units/aircraft.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"

namespace {

// The name of every kind, by kind number.
const char* const KindNames[RTTI_COUNT] = {
    "<none>", "Unit", "Aircraft", "AircraftType", "Anim", "AnimType",
    "Building", "BuildingType", "Bullet", "BulletType", "Campaign", "Cell",
    "Factory", "House", "HouseType", "Infantry", "InfantryType", "Isotile",
    "IsotileType", "Light", "Overlay", "OverlayType", "Particle", "ParticleType",
    "ParticleSystem", "ParticleSystemType", "Script", "ScriptType", "Side", "Smudge",
    "SmudgeType", "Special", "SuperWeaponType", "TaskForce", "Team", "TeamType",
    "Terrain", "TerrainType", "Trigger", "TriggerType", "UnitType", "VoxelAnim",
    "VoxelAnimType", "Wave", "Tag", "TagType", "Xelorite", "Action",
    "Event", "WeaponType", "WarheadType", "Waypoint", "Abstract", "Tube",
    "LightSource", "EMPulse", "TacticalMap", "SuperWeapon", "AITrigger", "AITriggerType",
    "Neuron", "FoggedObject", "AlphaShape", "VeinholeMonster", "NavyType", "SpawnManager",
    "CaptureManager", "Parasite", "Bomb", "RadSite", "Temporal",
};

// Gives the text all in capitals or all in small letters, to try lookups in a case the table does
// not use.
std::string Folded(std::string text, bool upper)
{
    for (char& c : text) {
        // The character functions are undefined for negative values, which a plain char can hold,
        // hence the cast to unsigned.
        c = upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                  : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

TEST(RTTI, EveryKindHasItsNameBothWays)
{
    for (int32_t kind = 0; kind < RTTI_COUNT; ++kind) {
        const std::string name = KindNames[kind];
        EXPECT_EQ(Name_From_RTTI(static_cast<RTTIType>(kind)), name) << kind;
        EXPECT_EQ(RTTI_From_Name(name.c_str()), kind) << name;
        EXPECT_EQ(RTTI_From_Name(Folded(name, true).c_str()), kind) << name;
        EXPECT_EQ(RTTI_From_Name(Folded(name, false).c_str()), kind) << name;
    }
}

TEST(RTTI, OddInputs)
{
    // The last two rows are stored swapped; lookups go by kind.
    EXPECT_STREQ(Name_From_RTTI(RTTI_RADSITE), "RadSite");
    EXPECT_STREQ(Name_From_RTTI(RTTI_TEMPORAL), "Temporal");
    EXPECT_EQ(RTTI_From_Name("temporal"), RTTI_TEMPORAL);
    EXPECT_EQ(RTTI_From_Name("RADSITE"), RTTI_RADSITE);

    // One below the first kind and one past the last: neither may index the table.
    EXPECT_STREQ(Name_From_RTTI(static_cast<RTTIType>(-1)), "Unknown");
    EXPECT_STREQ(Name_From_RTTI(RTTI_COUNT), "Unknown");
    EXPECT_STREQ(Name_From_RTTI(RTTI_NONE), "<none>");

    // A longer name, a mere prefix and an inner space all miss. "Unknown" is no kind's name, so
    // the text given for a bad number leads back to RTTI_NONE.
    const struct {
        const char* text;
        RTTIType kind;
    } names[] = {
        {"", RTTI_NONE},
        {"Unitx", RTTI_NONE},
        {"Uni", RTTI_NONE},
        {"Unknown", RTTI_NONE},
        {"<none>", RTTI_NONE},
        {"UNIT", RTTI_UNIT},
        {"\xC9mpulse", RTTI_NONE},      // only ASCII letters fold
        {"Unit\xA0", RTTI_NONE},
        {"unit type", RTTI_NONE},
    };
    for (const auto& c : names) {
        EXPECT_EQ(RTTI_From_Name(c.text), c.kind) << c.text;
    }
}

TEST(RTTI, AsTechnoTakesTheFourTechnoKindsOnly)
{
    EXPECT_EQ(As_Techno(nullptr), nullptr);

    Concrete<UnitClass> unit;
    Concrete<AircraftClass> aircraft;
    Concrete<BuildingClass> building;
    Concrete<InfantryClass> infantry;
    // The casts give the list a single element type; four different pointer types would not
    // compile here.
    for (TechnoClass* techno : {static_cast<TechnoClass*>(&unit), static_cast<TechnoClass*>(&aircraft),
                                static_cast<TechnoClass*>(&building), static_cast<TechnoClass*>(&infantry)}) {
        // The very same object must come back, not just something other than null.
        EXPECT_EQ(As_Techno(techno), techno) << Name_From_RTTI(techno->Get_RTTI());
    }

    // Bullets and cells have kinds of their own but are no technos, so the answer is null.
    Concrete<BulletClass> bullet;
    Concrete<CellClass> cell;
    EXPECT_EQ(As_Techno(&bullet), nullptr);
    EXPECT_EQ(As_Techno(&cell), nullptr);
}

}  // namespace
