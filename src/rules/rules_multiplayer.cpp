/*
 * Holds the key tables of two rules sections, the multiplayer set-up and the special weapons, and
 * reads each through Read_Keys into the RulesClass record. The accessors hand out the same tables
 * as spans, so code that lists the keys sees the rows that are read. A new key needs a row here
 * and a member whose type fits the row's kind.
 */
#include "rules/rules.h"

#include "io/text/game_ini.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/rules_key.h"
#include "rules/warhead_type.h"

namespace {

// The last value of a row in the table below is its default, with truth values written as 1 or 0:
// Shroud defaults to on and FogOfWar to off.
constexpr const char* DIALOG_SECTION = "MultiplayerDialogSettings";
// The rows of this section point at a Type_Field description and not at the member itself, because
// a type reference also needs its RTTI kind. They give no default. HSBuilding is the one list
// among them, and rules_persist.cpp looks it up by this key name, so a renamed key must be renamed
// in SavedLists too.
constexpr const char* SPECIAL_SECTION = "SpecialWeapons";

// [MultiplayerDialogSettings] in reading order: limits and first choices of
// the multiplayer set-up. Nothing checks a minimum against its maximum.
constexpr RulesKey MultiplayerDialogSettingsKeys[] = {
    {"MinMoney", RulesValueKind::INTEGER, &RulesClass::MinMoney, 2500},
    {"Money", RulesValueKind::INTEGER, &RulesClass::Money, 10000},
    {"MaxMoney", RulesValueKind::INTEGER, &RulesClass::MaxMoney, 10000},
    {"MoneyIncrement", RulesValueKind::INTEGER, &RulesClass::MoneyIncrement, 100},
    {"MinUnitCount", RulesValueKind::INTEGER, &RulesClass::MinUnitCount, 1},
    {"UnitCount", RulesValueKind::INTEGER, &RulesClass::UnitCount, 10},
    {"MaxUnitCount", RulesValueKind::INTEGER, &RulesClass::MaxUnitCount, 20},
    {"TechLevel", RulesValueKind::INTEGER, &RulesClass::TechLevel, 10},
    {"GameSpeed", RulesValueKind::INTEGER, &RulesClass::GameSpeed, 6},
    {"AIDifficulty", RulesValueKind::INTEGER, &RulesClass::AIDifficulty, 1},
    {"AIPlayers", RulesValueKind::INTEGER, &RulesClass::AIPlayers, 1},
    {"BridgeDestruction", RulesValueKind::TRUTH, &RulesClass::BridgeDestruction, 1},
    {"ShadowGrow", RulesValueKind::TRUTH, &RulesClass::ShadowGrow, 0},
    {"Shroud", RulesValueKind::TRUTH, &RulesClass::Shroud, 1},
    {"Bases", RulesValueKind::TRUTH, &RulesClass::Bases, 1},
    {"XeloriteGrows", RulesValueKind::TRUTH, &RulesClass::XeloriteGrows, 1},
    {"Crates", RulesValueKind::TRUTH, &RulesClass::Crates, 1},
    {"CaptureTheFlag", RulesValueKind::TRUTH, &RulesClass::CaptureTheFlag, 0},
    {"HarvesterTruce", RulesValueKind::TRUTH, &RulesClass::HarvesterTruce, 0},
    {"MultiEngineer", RulesValueKind::TRUTH, &RulesClass::MultiEngineer, 0},
    {"AlliesAllowed", RulesValueKind::TRUTH, &RulesClass::AlliesAllowed, 0},
    {"ShortGame", RulesValueKind::TRUTH, &RulesClass::ShortGame, 0},
    {"SuperWeaponsAllowed", RulesValueKind::TRUTH, &RulesClass::SuperWeaponsAllowed, 1},
    {"BuildOffAlly", RulesValueKind::TRUTH, &RulesClass::BuildOffAlly, 1},
    {"FogOfWar", RulesValueKind::TRUTH, &RulesClass::FogOfWar, 0},
    {"MCVRedeploys", RulesValueKind::TRUTH, &RulesClass::MCVRedeploys, 1},
};

// [SpecialWeapons]: the nuclear strike's and the pulse's warheads and
// projectiles. Projectiles have no list section: these keys may make them.
constexpr RulesKey SpecialWeaponsKeys[] = {
    {"HSBuilding", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::HSBuilding, RTTI_BUILDINGTYPE>},
    {"NukeWarhead", RulesValueKind::TYPE, &Type_Field<&RulesClass::NukeWarhead, RTTI_WARHEADTYPE>},
    {"NukeProjectile", RulesValueKind::TYPE, &Type_Field<&RulesClass::NukeProjectile, RTTI_BULLETTYPE>},
    {"NukeDown", RulesValueKind::TYPE, &Type_Field<&RulesClass::NukeDown, RTTI_BULLETTYPE>},
    {"EMPulseWarhead", RulesValueKind::TYPE, &Type_Field<&RulesClass::EMPulseWarhead, RTTI_WARHEADTYPE>},
    {"EMPulseProjectile", RulesValueKind::TYPE, &Type_Field<&RulesClass::EMPulseProjectile, RTTI_BULLETTYPE>},
};

}  // namespace

// The span views a constant table that lasts as long as the program, so callers may keep it.
std::span<const RulesKey> Multiplayer_Dialog_Settings_Keys()
{
    return MultiplayerDialogSettingsKeys;
}

std::span<const RulesKey> Special_Weapons_Keys()
{
    return SpecialWeaponsKeys;
}

// Read_Keys stores through each row's member pointer into this record, and its result is passed on
// unchanged.
bool RulesClass::Multiplayer_Dialog_Settings(GameINIClass& ini)
{
    return Read_Keys(*this, ini, DIALOG_SECTION, MultiplayerDialogSettingsKeys);
}

bool RulesClass::Special_Weapons(GameINIClass& ini)
{
    return Read_Keys(*this, ini, SPECIAL_SECTION, SpecialWeaponsKeys);
}
