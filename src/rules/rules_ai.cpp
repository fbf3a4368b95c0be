/*
 * Reads the [AI] and [IQ] sections and the three difficulty sections of a rules INI into
 * RulesClass. The first two are table driven: a row pairs a key with a value kind and a
 * destination, and Read_Keys applies the whole table to the object. The difficulty sections are
 * read by hand instead, because one set of keys fills several DifficultyRecord entries, one for
 * each section name. The same two tables are also handed out as read-only spans, so code elsewhere
 * can walk the keys without a copy that could drift from what is read.
 */
#include "rules/rules.h"

#include "io/text/game_ini.h"
#include "rules/building_type.h"
#include "rules/rules_key.h"

namespace {

// The section name is kept apart from its table, and nothing ties the two together but the call in
// RulesClass::AI. A new table needs its own name and its own call.
constexpr const char* AI_SECTION = "AI";
constexpr const char* IQ_SECTION = "IQ";

// [AI] in reading order: the buildings the computer's base planner builds
// for each role, then the tuning of its planning.
constexpr RulesKey AIKeys[] = {
    {"BuildConst", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BuildConst, RTTI_BUILDINGTYPE>},
    {"BuildPower", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BuildPower, RTTI_BUILDINGTYPE>},
    {"BuildRefinery", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BuildRefinery, RTTI_BUILDINGTYPE>},
    {"BuildBarracks", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BuildBarracks, RTTI_BUILDINGTYPE>},
    {"BuildTech", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BuildTech, RTTI_BUILDINGTYPE>},
    {"BuildWeapons", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BuildWeapons, RTTI_BUILDINGTYPE>},
    {"BuildDefense", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BuildDefense, RTTI_BUILDINGTYPE>},
    {"BuildPDefense", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BuildPDefense, RTTI_BUILDINGTYPE>},
    {"BuildAA", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BuildAA, RTTI_BUILDINGTYPE>},
    {"BuildHelipad", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BuildHelipad, RTTI_BUILDINGTYPE>},
    {"BuildRadar", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BuildRadar, RTTI_BUILDINGTYPE>},
    {"ConcreteWalls", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::ConcreteWalls, RTTI_BUILDINGTYPE>},
    {"NSGates", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::NSGates, RTTI_BUILDINGTYPE>},
    {"EWGates", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::EWGates, RTTI_BUILDINGTYPE>},
    {"BuildNavalYard", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BuildNavalYard, RTTI_BUILDINGTYPE>},
    {"BuildDummy", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BuildDummy, RTTI_BUILDINGTYPE>},
    {"NeutralTechBuildings", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::NeutralTechBuildings, RTTI_BUILDINGTYPE>},
    {"AttackInterval", RulesValueKind::REAL, &RulesClass::AttackInterval, 3.0},
    {"AttackDelay", RulesValueKind::REAL, &RulesClass::AttackDelay, 5.0},
    {"PatrolScan", RulesValueKind::REAL, &RulesClass::PatrolScan, 0.016},
    {"CreditReserve", RulesValueKind::INTEGER, &RulesClass::CreditReserve, 1000},
    {"PathDelay", RulesValueKind::REAL, &RulesClass::PathDelay, 0.016},
    {"BlockagePathDelay", RulesValueKind::INTEGER, &RulesClass::BlockagePathDelay, 60},
    {"XeloriteNearScan", RulesValueKind::DISTANCE, &RulesClass::XeloriteNearScan, 1536},
    {"XeloriteFarScan", RulesValueKind::DISTANCE, &RulesClass::XeloriteFarScan, 8192},
    {"AutocreateTime", RulesValueKind::REAL, &RulesClass::AutocreateTime, 5.0},
    {"InfantryReserve", RulesValueKind::INTEGER, &RulesClass::InfantryReserve, 2000},
    {"InfantryBaseMult", RulesValueKind::INTEGER, &RulesClass::InfantryBaseMult, 2},
    {"PowerSurplus", RulesValueKind::INTEGER, &RulesClass::PowerSurplus, 50},
    {"BaseSizeAdd", RulesValueKind::INTEGER, &RulesClass::BaseSizeAdd, 3},
    {"RefineryRatio", RulesValueKind::REAL, &RulesClass::RefineryRatio, 0.16},
    {"RefineryLimit", RulesValueKind::INTEGER, &RulesClass::RefineryLimit, 4},
    {"BarracksRatio", RulesValueKind::REAL, &RulesClass::BarracksRatio, 0.16},
    {"BarracksLimit", RulesValueKind::INTEGER, &RulesClass::BarracksLimit, 2},
    {"WarRatio", RulesValueKind::REAL, &RulesClass::WarRatio, 0.1},
    {"WarLimit", RulesValueKind::INTEGER, &RulesClass::WarLimit, 2},
    {"DefenseRatio", RulesValueKind::REAL, &RulesClass::DefenseRatio, 0.5},
    {"DefenseLimit", RulesValueKind::INTEGER, &RulesClass::DefenseLimit, 40},
    {"AARatio", RulesValueKind::REAL, &RulesClass::AARatio, 0.14},
    {"AALimit", RulesValueKind::INTEGER, &RulesClass::AALimit, 10},
    {"TeslaRatio", RulesValueKind::REAL, &RulesClass::TeslaRatio, 0.16},
    {"TeslaLimit", RulesValueKind::INTEGER, &RulesClass::TeslaLimit, 10},
    {"HelipadRatio", RulesValueKind::REAL, &RulesClass::HelipadRatio, 0.12},
    {"HelipadLimit", RulesValueKind::INTEGER, &RulesClass::HelipadLimit, 5},
    {"AirstripRatio", RulesValueKind::REAL, &RulesClass::AirstripRatio, 0.12},
    {"AirstripLimit", RulesValueKind::INTEGER, &RulesClass::AirstripLimit, 5},
    {"CompEasyBonus", RulesValueKind::TRUTH, &RulesClass::CompEasyBonus, 1},
    {"Paranoid", RulesValueKind::TRUTH, &RulesClass::Paranoid, 1},
    {"PowerEmergency", RulesValueKind::REAL, &RulesClass::PowerEmergency, 0.75},
    {"AIBaseSpacing", RulesValueKind::INTEGER, &RulesClass::AIBaseSpacing, 1},
    {"ULAWallDefense", RulesValueKind::REAL, &RulesClass::ULAWallDefense, 6.0},
    {"ULAWallDefenseCoefficient", RulesValueKind::REAL, &RulesClass::ULAWallDefenseCoefficient, 3.0},
    {"VexBaseDefenseCoefficient", RulesValueKind::REAL, &RulesClass::VexBaseDefenseCoefficient, 1.0},
    {"ULABaseDefenseCoefficient", RulesValueKind::REAL, &RulesClass::ULABaseDefenseCoefficient, 1.0},
    {"MaximumBaseDefenseValue", RulesValueKind::INTEGER, &RulesClass::MaximumBaseDefenseValue, 60},
    {"ComputerBaseDefenseResponse", RulesValueKind::INTEGER, &RulesClass::ComputerBaseDefenseResponse, 3},
};

// [IQ]: the least IQ at which a house's objects do each thing by themselves.
constexpr RulesKey IQKeys[] = {
    {"MaxIQLevels", RulesValueKind::INTEGER, &RulesClass::MaxIQLevels, 5},
    {"SuperWeapons", RulesValueKind::INTEGER, &RulesClass::SuperWeapons, 4},
    {"Production", RulesValueKind::INTEGER, &RulesClass::Production, 5},
    {"GuardArea", RulesValueKind::INTEGER, &RulesClass::GuardArea, 4},
    {"RepairSell", RulesValueKind::INTEGER, &RulesClass::RepairSell, 3},
    {"AutoCrush", RulesValueKind::INTEGER, &RulesClass::AutoCrush, 2},
    {"Scatter", RulesValueKind::INTEGER, &RulesClass::Scatter, 3},
    {"ContentScan", RulesValueKind::INTEGER, &RulesClass::ContentScan, 4},
    {"Aircraft", RulesValueKind::INTEGER, &RulesClass::Aircraft, 4},
    {"Harvester", RulesValueKind::INTEGER, &RulesClass::Harvester, 3},
    {"SellBack", RulesValueKind::INTEGER, &RulesClass::SellBack, 2},
};

// The difficulty sections, Easy to Difficult.
constexpr const char* DifficultySections[RulesClass::DIFFICULTY_COUNT] = {"Easy", "Normal", "Difficult"};

}  // namespace

// The table has internal linkage, so this accessor is how other source files reach it. The span
// points at static storage: it stays valid for the whole run and its rows cannot be changed
// through it.
std::span<const RulesKey> AI_Keys()
{
    return AIKeys;
}

// Works as AI_Keys does, over the [IQ] table. The length comes from the array itself, so an added
// row shows up here and in RulesClass::IQ with no count to update.
std::span<const RulesKey> IQ_Keys()
{
    return IQKeys;
}

// Passes on the result of Read_Keys unchanged, unlike Difficulty below, which has a fixed result.
bool RulesClass::AI(GameINIClass& ini)
{
    return Read_Keys(*this, ini, AI_SECTION, AIKeys);
}

bool RulesClass::IQ(GameINIClass& ini)
{
    return Read_Keys(*this, ini, IQ_SECTION, IQKeys);
}

// Fills the difficulty records in index order: record 0 from [Easy], 1 from [Normal], 2 from
// [Difficult]. The sections are independent, so an INI may hold just one of them and the other two
// records stay as they were.
bool RulesClass::Difficulty(GameINIClass& ini)
{
    // The index serves both arrays, so their order must match. DifficultySections is sized by
    // DIFFICULTY_COUNT: if that count grows without a new name there, the extra entry is a null
    // pointer and would be passed on as the section name.
    for (int32_t i = 0; i < DIFFICULTY_COUNT; ++i) {
        Read_Difficulty(ini, Difficulties[i], DifficultySections[i]);
    }
    // The result is true even when none of the sections was found, so a caller cannot use it to
    // tell whether anything was read.
    return true;
}

// Reads one section into one record. The record is written in place, and the two possible outcomes
// are a record left alone or one with all twelve of these fields assigned.
void RulesClass::Read_Difficulty(GameINIClass& ini, DifficultyRecord& record, const char* section)
{
    // Without this test an INI lacking the section would put standard values over a record that an
    // earlier INI had filled.
    if (ini.Find_Section(section) == nullptr) {
        return;
    }
    // Every key falls back to the standard value, not the record's: a
    // section that leaves a key out resets it.
    const DifficultyRecord& standard = StandardDifficulty;
    // Suppose one INI gives [Easy] FirePower=1.2 and a later one has an [Easy] holding just
    // Armor=0.8. After the second reading Armor is 0.8 and FirePower is back at the standard
    // value, not 1.2. A section therefore has to repeat each key it wants to keep.
    record.FirePower = ini.Get_Double(section, "FirePower", standard.FirePower);
    record.Groundspeed = ini.Get_Double(section, "Groundspeed", standard.Groundspeed);
    record.Airspeed = ini.Get_Double(section, "Airspeed", standard.Airspeed);
    record.Armor = ini.Get_Double(section, "Armor", standard.Armor);
    record.ROF = ini.Get_Double(section, "ROF", standard.ROF);
    record.Cost = ini.Get_Double(section, "Cost", standard.Cost);
    record.RepairDelay = ini.Get_Double(section, "RepairDelay", standard.RepairDelay);
    record.BuildDelay = ini.Get_Double(section, "BuildDelay", standard.BuildDelay);
    // The three switches go through Get_Bool and the other fields through Get_Double, with the
    // fallback taken from the field of the same name.
    record.BuildSlowdown = ini.Get_Bool(section, "BuildSlowdown", standard.BuildSlowdown);
    record.BuildTime = ini.Get_Double(section, "BuildTime", standard.BuildTime);
    record.DestroyWalls = ini.Get_Bool(section, "DestroyWalls", standard.DestroyWalls);
    // The [IQ] table has a ContentScan key too, but that one is an integer stored in RulesClass
    // itself. This one is a truth value held separately for each difficulty.
    record.ContentScan = ini.Get_Bool(section, "ContentScan", standard.ContentScan);
}
