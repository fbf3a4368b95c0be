// RULES.INI, ART.INI, AI.INI and SOUND.INI of a rules profile.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "content_internal.h"
#include "io/text/game_ini.h"
#include "locomotion/drive_locomotion.h"
#include "locomotion/ship_locomotion.h"
#include "locomotion/teleport_locomotion.h"
#include "locomotion/walk_locomotion.h"
#include "objects/core/mission.h"
#include "rules/infantry_type.h"
#include "rules/powerup_type.h"
#include "rules/rules_key.h"
#include "rules/rules_land.h"

namespace content {
namespace {

struct Side {
    const char* Name;
    const char* Countries;
};
constexpr Side Sides[] = {{"Blue", "Azure,Cobalt"}, {"Red", "Crimson,Neutral,Special,Civilian"}};
// "Civilian" is the country whose house takes back emptied garrisons.
constexpr const char* Countries[] = {"Azure", "Cobalt", "Crimson", "Neutral", "Special", "Civilian"};

// The tiny rules; the demo rules start equal to them.
const RulesPlan TinyPlan = {
    {"TANK", "HARV", "APC", "MCV", "BOAT", "WEEDER", "VISC"},
    {"RIFLE", "ENGINEER", "PSI", "SPY", "THIEF", "COMMANDO", "GUNNER", "CIVILIAN", "CYBORG", "FROGMAN",
     "BOMBER", "SAPPER", "CHRONO", "RADMAN"},
    {"YARD", "POWER", "REFINERY", "BARRACKS", "FACTORY", "TURRET", "WALL", "GATE", "SILO", "CIVHOUSE", "DEPOT",
     "WEEDBAY", "RADAR", "CABHUT", "FENCEPOST", "MARKER"},
    {"EXPSMALL", "EXPMED", "EXPLARGE", "SMOKE", "PSIWARN", "CLOUD1", "CLOUD2", "BOLT1", "BOLT2", "BOLTEXP",
     "EMPSPARK", "WARPOUT"},
};

// One super weapon type of each kind, in kind order, and the building that
// grants it; the strike of kind 0 comes first. The grants stay off the
// buildings whose spy effects tests tell apart.
struct SuperPlan {
    const char* Id;
    const char* Kind;
    const char* Building;
};
constexpr SuperPlan Supers[] = {
    {"STRIKE", "MultiMissile", "SILO"}, {"CURTAIN", "IronCurtain", "YARD"},
    {"STORM", "LightningStorm", "YARD"}, {"SPHERE", "ChronoSphere", "RADAR"},
    {"WARP", "ChronoWarp", "RADAR"}, {"PARADROP", "ParaDrop", "GATE"},
    {"AMERDROP", "AmerParaDrop", "GATE"},
};

void Put_Rows(GameINIClass& ini, const char* section, const Rows& rows)
{
    for (const auto& [key, value] : rows) ini.Put_String(section, key, value.c_str());
}

void Put_List(GameINIClass& ini, const char* section, const std::vector<std::string>& ids)
{
    for (size_t i = 0; i < ids.size(); ++i) ini.Put_String(section, std::to_string(i + 1).c_str(), ids[i].c_str());
}

// The rules' type and list keys that name a type of the profile; the other
// type keys name none, except warheads, which take HE.
constexpr KeyText RulesTypeTexts[] = {
    {"BaseUnit", "MCV"},
    {"HarvesterUnit", "HARV"},
    {"UnitCrateType", "TANK"},
    {"WallTower", "TURRET"},
    {"Engineer", "ENGINEER"},
    {"Paratrooper", "RIFLE"},
    {"Technician", "RIFLE"},
    {"Pilot", "RIFLE"},
    {"AlliedCrew", "RIFLE"},
    {"SovietCrew", "RIFLE"},
    {"AlliedDisguise", "RIFLE"},
    {"SovietDisguise", "RIFLE"},
    {"AmerParaDropInf", "RIFLE"},
    {"AllyParaDropInf", "RIFLE"},
    {"SovParaDropInf", "RIFLE"},
    {"AmerParaDropNum", "1"},
    {"AllyParaDropNum", "1"},
    {"SovParaDropNum", "1"},
    {"PrerequisitePower", "POWER"},
    {"PrerequisiteFactory", "FACTORY"},
    {"PrerequisiteBarracks", "BARRACKS"},
    {"PrerequisiteProc", "REFINERY"},
    {"PrerequisiteRadar", "YARD"},
    {"PrerequisiteTech", "YARD"},
    {"SplashList", "EXPSMALL"},
    {"ExplosiveVoxelDebris", "TurretBits"},
    {"Scorches", "SC1,SC2"},
    {"Scorches1", "SC1"},
    {"Scorches2", "SC2"},
    {"Scorches3", "CR1"},
    {"Scorches4", "CR1,CR2"},
    {"DefaultMirageDisguises", "TREE01,CLUMP01"},
    {"TeamDelays", "1000,2000,3000"},
    // A computer house keeps one or two of its teams guarding, of ten at most.
    {"MinimumAIDefensiveTeams", "1,1,1"},
    {"MaximumAIDefensiveTeams", "2,2,2"},
    {"TotalAITeamCap", "10,10,10"},
    {"UnloadingHarvester", "HARV"},
    {"DropPodPuff", "SMOKE"},
    {"BarrelExplode", "EXPMED"},
    // A falling bridge deck throws debris and explodes.
    {"MetallicDebris", "EXPSMALL"},
    {"BridgeExplosions", "EXPMED,EXPLARGE"},
    // A warhead of its own, so that no ordinary blast always breaks bridges.
    {"IonCannonWarhead", "SA"},
    {"BarrelDebris", "TurretBits,Meteor"},
    {"BarrelParticle", "Sparks"},
    {"DefaultSparkSystem", "Sparks"},
    {"DefaultFirestormExplosionSystem", "Sparks"},
    {"DropPod", "EXPSMALL,EXPMED"},
    {"InfantryExplode", "EXPLARGE"},
    {"TreeFire", "SMOKE"},
    {"DamageFireTypes", "EXPSMALL,SMOKE"},
    {"OnFire", "SMOKE"},
    {"Smoke", "SMOKE"},
    {"MoveFlash", "EXPSMALL"},
    {"BuildConst", "YARD"},
    {"BuildPower", "POWER"},
    {"BuildRefinery", "REFINERY"},
    {"BuildBarracks", "BARRACKS"},
    {"BuildWeapons", "FACTORY"},
    {"BuildDefense", "TURRET"},
    {"BuildPDefense", "TURRET"},
    {"ConcreteWalls", "WALL"},
    {"HSBuilding", "POWER"},
    {"NukeProjectile", "ProjArc"},
    {"IronCurtainInvokeAnim", "EXPMED"},
    {"ChronoBlast", "EXPSMALL"},
    {"ChronoBlastDest", "EXPSMALL"},
    {"ChronoPlacement", "SMOKE"},
    {"NukeDown", "ProjStraight"},
    {"EMPulseProjectile", "ProjHoming"},
    {"WoodCrateImg", "WCRATE"},
    // The storm's clouds, bolts and strike blast, under a warhead of its
    // own; the pulse's sparkles and the erased object's flash.
    {"WeatherConClouds", "CLOUD1,CLOUD2"},
    {"WeatherConBolts", "BOLT1,BOLT2"},
    {"WeatherConBoltExplosion", "BOLTEXP"},
    {"LightningWarhead", "Bolt"},
    {"EMPulseSparkles", "EMPSPARK"},
    {"WarpAway", "WARPOUT"},
    {"RadSiteWarhead", "Rad"},
    {"CrateImg", "SCRATE"},
    {"WaterCrateImg", "WWCRATE"},
};

// The sounds [AudioVisual] names: each sound key its own, named after the
// key, and each sound list two ("CreditTicks1,CreditTicks2"); SOUND.INI
// lists them in this order.
std::vector<std::string> Sound_Names(const RulesKey& key)
{
    if (key.Kind == RulesValueKind::SOUND) return {key.Key};
    if (key.Kind == RulesValueKind::SOUND_LIST) return {std::string(key.Key) + "1", std::string(key.Key) + "2"};
    return {};
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
    return text;
}

std::string Type_Key_Text(const RulesKey& key)
{
    for (const KeyText& text : RulesTypeTexts) {
        if (std::strcmp(text.Key, key.Key) == 0) return text.Value;
    }
    switch (key.Kind) {
    case RulesValueKind::TYPE:
    case RulesValueKind::TYPE_LIST:
        return std::get<const RulesTypeField*>(key.Field)->Class == RTTI_WARHEADTYPE ? "HE" : "none";
    case RulesValueKind::PREREQUISITE_LIST:
        return "none";
    default:
        // One entry for each difficulty.
        return "0,0,0";
    }
}

// Every powerup with its standard share and an animation of its own, taken
// in turn from the animation list (money and units the small explosion);
// money counts half again, units may land on water, and each kind that
// reads a number has one that shows its effect.
void Put_Powerups(GameINIClass& ini, const std::vector<std::string>& animations)
{
    const PowerupTableRecord table = Standard_Powerups();
    for (int32_t i = 0; i < POWERUP_COUNT; ++i) {
        const std::string anim = i <= POWERUP_UNIT || animations.empty() ? "EXPSMALL" : animations[i % animations.size()];
        const char* rest = ",no,0";
        switch (i) {
        case POWERUP_MONEY: rest = ",no,150%"; break;
        case POWERUP_UNIT: rest = ",yes,1"; break;
        case POWERUP_EXPLOSION:
        case POWERUP_NAPALM: rest = ",no,100"; break;
        case POWERUP_ARMOR:
        case POWERUP_SPEED:
        case POWERUP_FIREPOWER: rest = ",no,1.5"; break;
        case POWERUP_VETERAN: rest = ",no,1"; break;
        case POWERUP_GAS: rest = ",no,50"; break;
        default: break;
        }
        ini.Put_String("Powerups", PowerupNames[i], (std::to_string(table.Weight[i]) + "," + anim + rest).c_str());
    }
}

// A rules section from its key table's defaults: what a reader makes of the
// text is what the rules start with; type and list keys as above.
void Put_Defaults(GameINIClass& ini, const char* section, std::span<const RulesKey> keys)
{
    for (const RulesKey& key : keys) {
        const double value = key.Default;
        switch (key.Kind) {
        case RulesValueKind::INTEGER:
            ini.Put_Int(section, key.Key, int32_t(value));
            break;
        case RulesValueKind::REAL:
        case RulesValueKind::FLOAT:
            // A scaled key is read as a real and multiplied.
            ini.Put_Double(section, key.Key,
                           key.Conversion == RulesConversion::TIMES_100  ? value / 100.0
                           : key.Conversion == RulesConversion::TIMES_60 ? value / 60.0
                                                                         : value);
            break;
        case RulesValueKind::TRUTH:
            ini.Put_Bool(section, key.Key, value != 0.0);
            break;
        case RulesValueKind::DISTANCE:
            ini.Put_Lepton(section, key.Key, int32_t(value));
            break;
        case RulesValueKind::FIXED:
            // Percentages of 256ths, rounded up so that the reader's
            // truncation gives the default back.
            ini.Put_Int(section, key.Key, (int32_t(value) * 100 + 255) / 256);
            break;
        case RulesValueKind::COLOR: {
            const int32_t rgb = int32_t(value);
            ini.Put_RGB(section, key.Key, {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
            break;
        }
        case RulesValueKind::INTEGER_LIST:
        case RulesValueKind::PREREQUISITE_LIST:
        case RulesValueKind::TYPE:
        case RulesValueKind::TYPE_LIST:
            ini.Put_String(section, key.Key, Type_Key_Text(key).c_str());
            break;
        case RulesValueKind::THOUSANDTHS:
            ini.Put_Double(section, key.Key, value / 1000.0);
            break;
        case RulesValueKind::SOUND:
        case RulesValueKind::SOUND_LIST:
            ini.Put_String(section, key.Key, Joined(Sound_Names(key)).c_str());
            break;
        case RulesValueKind::POWERUP:
            ini.Put_String(section, key.Key, PowerupNames[int32_t(value)]);
            break;
        }
    }
}

// The land sections: ground movers cross land at full speed and stop at
// water, rock and walls; floaters cross only water. Buildings stand on
// clear ground and roads.
void Put_Land(GameINIClass& ini)
{
    const std::span<const char* const> lands = Land_Names();
    for (const char* land : lands) {
        const std::string name = land;
        const bool blocked = name == "Rock" || name == "Wall";
        const bool water = name == "Water";
        for (const LandSpeedKey& key : Land_Speed_Keys()) {
            const std::string movement = key.Key;
            const bool floats = movement == "Float" || movement == "Hover" || movement == "Amphibious" ||
                                movement == "FloatBeach";
            const char* speed = blocked ? "0%" : water ? (floats ? "100%" : "0%") : (movement == "Float" ? "0%" : "100%");
            ini.Put_String(land, key.Key, speed);
        }
        ini.Put_Bool(land, LAND_BUILDABLE_KEY, name == "Clear" || name == "Road");
    }
}

// One sequence section for the infantry: every record, eight frames per
// facing of the 8-frame pictures cut down to one.
void Put_Sequences(GameINIClass& art)
{
    int32_t start = 0;
    for (const char* record : InfantryTypeClass::Sequence_Names()) {
        const std::string text = std::to_string(start % 8) + ",1,0" + (std::strcmp(record, "Panic") == 0 ? "" : ",E");
        art.Put_String("InfantrySequence", record, text.c_str());
        // The ability types' section: every record drawn by facing, one
        // frame each of the eight.
        art.Put_String("FacingSequence", record, "0,1,1");
        ++start;
    }
}

// The jump-jet values, the command bar, the colours the houses use and the
// movie list.
void Put_Interface(GameINIClass& rules, GameINIClass& art)
{
    // Jump-jets over their defaults, as the techno types' own jump-jet keys.
    rules.Put_String(JUMPJET_SECTION, "TurnRate", "4");
    rules.Put_String(JUMPJET_SECTION, "Speed", "14");
    rules.Put_String(JUMPJET_SECTION, "CruiseHeight", "500");
    rules.Put_String(COMMAND_BAR_SECTION, COMMAND_BAR_KEY, "TypeSelect,Deploy,AttackMove,Guard,Stop");
    rules.Put_String(COLORS_SECTION, "Blue", "170,200,200");
    rules.Put_String(COLORS_SECTION, "Red", "0,220,200");
    rules.Put_String(COLORS_SECTION, "Grey", "0,0,128");
    art.Put_String(MOVIES_SECTION, "1", "INTRO");
    art.Put_String(MOVIES_SECTION, "2", "BRIEF01");
    art.Put_String(MOVIES_SECTION, "3", "<none>");
}

// The country keys the country reader knows, in its order: the handicaps
// and the multipliers at 1.
void Put_Country(GameINIClass& ini, const std::string& country, const char* side)
{
    const bool passive = country == "Neutral" || country == "Special" || country == "Civilian";
    std::vector<std::pair<std::string, std::string>> rows = {
        {"Name", country},         {"Suffix", country.substr(0, 3)},
        {"ParentCountry", country}, {"Color", std::strcmp(side, "Blue") == 0 ? "Blue" : "Red"},
        {"Prefix", country.substr(0, 1)}};
    for (const char* key : {"Firepower", "Groundspeed", "Airspeed", "Armor", "ROF", "Cost", "BuildTime"}) {
        rows.emplace_back(key, "1.0");
    }
    rows.emplace_back("Multiplay", passive ? "no" : "yes");
    rows.emplace_back("MultiplayPassive", passive ? "yes" : "no");
    rows.emplace_back("WallOwner", "no");
    rows.emplace_back("SmartAI", "no");
    for (const std::string kind : {"Armor", "Cost", "Speed", "BuildTime"}) {
        for (const std::string of : {"Infantry", "Units", "Aircraft", "Buildings", "Defenses"}) {
            if (kind == "Speed" && (of == "Buildings" || of == "Defenses")) continue;
            rows.emplace_back(kind + of + "Mult", "1.0");
        }
    }
    rows.emplace_back("IncomeMult", "1.0");
    rows.emplace_back("Side", side);
    for (const auto& [key, value] : rows) ini.Put_String(country.c_str(), key.c_str(), value.c_str());
}

// A class ID as the INI writes it: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string GUID_Text(const CLSID& id)
{
    GameINIClass scratch;
    scratch.Put_GUID("G", "G", id);
    char text[64];
    scratch.Get_String("G", "G", "", text, sizeof(text));
    return text;
}

std::string Type_Name(const std::string& id)
{
    std::string name = id;
    for (size_t i = 1; i < name.size(); ++i) name[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

// A few mission control sections: one with the rate alone, one with its
// own rate against aircraft, one (`turned_over`) with every flag against its
// default.
void Put_Mission_Controls(GameINIClass& ini, MissionType turned_over)
{
    ini.Put_Double(Name_From_Mission(MISSION_GUARD), "Rate", 0.05);
    const char* const harvest = Name_From_Mission(MISSION_HARVEST);
    ini.Put_Double(harvest, "Rate", 0.02);
    ini.Put_Double(harvest, "AARate", 0.04);
    const char* const section = Name_From_Mission(turned_over);
    const MissionControlClass defaults;
    for (const MissionControlFlag& flag : Mission_Control_Flags()) {
        ini.Put_Bool(section, flag.Key, !(defaults.*flag.Field));
    }
    ini.Put_Double(Name_From_Mission(MISSION_ATTACK_MOVE), "Rate", 0.03);
}

// The demo rules: the tiny plan and the demo's own types after it.
// What a computer house of the demo needs to plan, place and fill a base:
// its base types, gates and power plants, defence counts by difficulty,
// short team and deploy delays so that a skirmish gets going within a few
// thousand frames, and the buildings it may build with their defence
// ratings.
void Put_Computer_Base(GameINIClass& rules, GameINIClass& art)
{
    // Three cells between buildings leave lanes where two vehicles pass and
    // guards stand aside; with one, a base fills with one-cell corridors.
    Put_Rows(rules, "AI",
             {{"EWGates", "GATE"}, {"NSGates", "GATE"}, {"AIBaseSpacing", "3"}, {"BuildConst", "YARD"},
              {"BuildPower", "POWER"}, {"BuildRefinery", "REFINERY"}, {"BuildBarracks", "BARRACKS"},
              {"BuildWeapons", "FACTORY"}, {"BuildDefense", "TURRET"}, {"ConcreteWalls", "WALL"}});
    Put_Rows(rules, "General",
             {{"WallTower", "TURRET"},
              {"ULAPowerPlant", "POWER"},
              {"VexRegularPower", "POWER"},
              {"VexAdvancedPower", "POWER"},
              {"ULAGateOne", "GATE"},
              {"ULAGateTwo", "GATE"},
              {"VexGateOne", "GATE"},
              {"VexGateTwo", "GATE"},
              // The plan holds its refinery fifth; one defence, never drawn
              // in before the fifth node, and no wall ring around it keep
              // the refinery among the first six.
              {"AlliedBaseDefenseCounts", "1,1,1"},
              {"SovietBaseDefenseCounts", "1,1,1"},
              {"TeamDelays", "300,400,500"},
              {"TotalAITeamCap", "10,10,10"},
              {"AIPickWallDefensePercent", "50,50,50"},
              {"HarvestersPerRefinery", "2"},
              {"AIAutoDeployFrameDelay", "30,30,30"},
              {"MultiplayerAICM", "0,0,0"},
              {"AIHateDelays", "200,200,200"},
              {"FillEarliestTeamProbability", "50,50,50"},
              {"AIVirtualPurifiers", "0,0,0"}});
    // The base types a computer house builds; the turret defends against
    // armour most.
    for (const char* id : {"YARD", "POWER", "REFINERY", "BARRACKS", "FACTORY", "TURRET", "WALL", "GATE"}) {
        rules.Put_String(id, "AIBuildThis", "yes");
    }
    Put_Rows(rules, "TURRET",
             {{"AntiAirValue", "0"}, {"AntiArmorValue", "40"}, {"AntiInfantryValue", "20"}, {"ProtectWithWall", "no"}});
    // A built wall becomes the wall overlay of its cell.
    art.Put_String("WALL", "ToOverlay", "CYCL");
    // A skirmish without super weapons has none: the yard every house
    // deploys grants none here, and bases go up within a few minutes.
    rules.Put_String("YARD", "SuperWeapon", "none");
    rules.Put_String("YARD", "SuperWeapon2", "none");
    rules.Put_String("TURRET", "SuperWeapon", "none");
    rules.Put_String("GATE", "SuperWeapon", "none");
    rules.Put_String("GATE", "SuperWeapon2", "none");
    rules.Put_String("General", "BuildSpeed", "0.25");
    // The vehicle turns to deploy; one that turned at once would never
    // hear that its turn is done.
    rules.Put_String("MCV", "ROT", "8");
    // Money for the whole plan (about 9,000 with its second refinery and its
    // defence) and the first defence and escort teams; the fields pay for
    // the army after them.
    rules.Put_String("MultiplayerDialogSettings", "Money", "15000");
    // One plant carries the yard, barracks, factory, refinery and a turret,
    // so that the first refinery is not held back behind a second plant.
    rules.Put_String("POWER", "Power", "200");
}

// The demo's direct fire lands on what it is fired at. A shell that does not
// home leaves at the speed that carries it just as far as its target under
// gravity: fired level it falls short, so the cannon's shell takes the arc
// that this speed reaches the target on. The machine gun's bullets
// (ProjInstant) are at the target at once.
void Put_Demo_Weapons(GameINIClass& rules)
{
    rules.Put_String("Cannon", "Projectile", "ProjArc");
}

RulesPlan Demo_Plan()
{
    RulesPlan plan = TinyPlan;
    plan.Buildings.push_back("PURIFIER");
    return plan;
}

bool In_Plan(const RulesPlan& plan, const char* id)
{
    for (const std::vector<std::string>* list : {&plan.Vehicles, &plan.Infantry, &plan.Buildings}) {
        if (std::find(list->begin(), list->end(), id) != list->end()) return true;
    }
    return false;
}

// One AI template: an ID of eight hexadecimal digits, its readable name, its
// lines ("action,argument" of a script, "count,type" of a task force) and
// its own keys (a team type's).
struct AITemplate {
    std::string Id;
    std::string Name;
    std::vector<std::string> Lines;
    Rows Keys = {};
};

void Put_AI_List(GameINIClass& ai, const char* list, const std::vector<AITemplate>& templates, const Rows& extra)
{
    for (size_t i = 0; i < templates.size(); ++i) {
        const AITemplate& t = templates[i];
        const char* const id = t.Id.c_str();
        ai.Put_String(list, std::to_string(i).c_str(), id);
        ai.Put_String(id, "Name", t.Name.c_str());
        for (size_t line = 0; line < t.Lines.size(); ++line) {
            ai.Put_String(id, std::to_string(line).c_str(), t.Lines[line].c_str());
        }
        Put_Rows(ai, id, t.Keys);
        Put_Rows(ai, id, extra);
    }
}

// The eight-digit ID of the n-th template of a kind (script types 01...,
// task forces 02...), so that no two name the same number.
std::string AI_Id(int kind, size_t n)
{
    char id[9];
    std::snprintf(id, sizeof(id), "%02X%06X", kind, static_cast<unsigned>(n));
    return id;
}

// The keys of a team type of the computer players: any house, gathering
// nowhere, running the script with the task force.
Rows Team_Keys(const AITemplate& script, const AITemplate& force, int priority, bool base_defence)
{
    return {{"House", "<none>"},
            {"Priority", std::to_string(priority)},
            {"Max", base_defence ? "2" : "-1"},
            {"IsBaseDefense", base_defence ? "yes" : "no"},
            {"Script", script.Id},
            {"TaskForce", force.Id}};
}

// One AI trigger type's line: teams of `team` for any house of the side
// (0 any, 1 the first, 2 the second), when the condition of that kind holds
// for `object` (its number and comparison in the first eight bytes of the
// condition data), at the weight `weight` between `low` and `high`.
struct AITrigger {
    std::string Id;
    std::string Name;
    std::string Team;
    int Condition;
    const char* Object;
    int Number;
    int Operator;
    double Weight;
    double Low;
    double High;
    bool Skirmish;
    int Side;
};

void Put_AI_Triggers(GameINIClass& ai, const std::vector<AITrigger>& triggers)
{
    for (const AITrigger& t : triggers) {
        // The number and the comparison as little-endian words, then 24
        // unused bytes: 64 hexadecimal digits.
        std::string data;
        for (const int word : {t.Number, t.Operator}) {
            const uint32_t bits = static_cast<uint32_t>(word);
            for (int shift = 0; shift < 32; shift += 8) {
                char pair[3];
                std::snprintf(pair, sizeof(pair), "%02x", static_cast<unsigned>((bits >> shift) & 0xFFu));
                data += pair;
            }
        }
        data.append(48, '0');
        char line[512];
        std::snprintf(line, sizeof(line), "%s,%s,%s,%d,%d,%s,%s,%lf,%lf,%lf,%d,%d,%d,%d,%s,%d,%d,%d", t.Name.c_str(),
                      t.Team.c_str(), "<all>", 0, t.Condition, t.Object, data.c_str(), t.Weight, t.Low, t.High,
                      t.Skirmish ? 1 : 0, 0, t.Side, 0, "<none>", 1, 1, 1);
        ai.Put_String("AITriggerTypes", t.Id.c_str(), line);
    }
}

// AI.INI: the script types, task forces, team types and AI trigger types of
// the computer players. The demo's are a base defence, an attack and a
// harvester escort per side, of tiny-rules types only, with triggers over
// the condition kinds -1 (always), 0 (the enemy's count), 1 (its own
// count) and 2 (the enemy's low power); the tiny's a base defence and an
// attack with a trigger of each condition kind, -1 to 7.
void Put_AI_Definitions(GameINIClass& ai, const std::string& rules_profile)
{
    std::vector<AITemplate> scripts;
    std::vector<AITemplate> forces;
    std::vector<AITemplate> teams;
    std::vector<AITrigger> triggers;
    const auto trigger_id = [&triggers] { return AI_Id(4, triggers.size()); };
    if (rules_profile == "demo") {
        for (size_t s = 0; s < std::size(Sides); ++s) {
            const std::string name = Sides[s].Name;
            const int side = static_cast<int>(s) + 1;
            // Guards for 600 frames, past the longest of the team delays, so
            // that a defence still stands when the next team is drawn.
            scripts.push_back({AI_Id(1, scripts.size()), name + " base defence", {"5,40"}});
            forces.push_back({AI_Id(2, forces.size()), name + " defenders", {"2,TANK", "2,RIFLE"}});
            teams.push_back({AI_Id(3, teams.size()), name + " defence", {},
                             Team_Keys(scripts.back(), forces.back(), 8, true)});
            const std::string defence = teams.back().Id;
            // Gathers before the enemy's base, then goes for its buildings,
            // its vehicles and anything else of it, and starts over.
            scripts.push_back(
                {AI_Id(1, scripts.size()), name + " attack", {"53,0", "0,2", "0,5", "0,1", "6,2"}});
            forces.push_back({AI_Id(2, forces.size()), name + " attackers", {"4,TANK"}});
            teams.push_back({AI_Id(3, teams.size()), name + " attack", {},
                             Team_Keys(scripts.back(), forces.back(), 5, false)});
            const std::string attack = teams.back().Id;
            // Keeps beside the nearest friend, a harvester out on a field
            // most of the time, and stays a while where it stops.
            scripts.push_back({AI_Id(1, scripts.size()), name + " harvester escort", {"10,0", "5,10", "6,1"}});
            forces.push_back({AI_Id(2, forces.size()), name + " escort", {"2,TANK"}});
            teams.push_back({AI_Id(3, teams.size()), name + " harvester escort", {},
                             Team_Keys(scripts.back(), forces.back(), 6, false)});
            const std::string escort = teams.back().Id;
            // Greater or equal (3) and less than (0).
            triggers.push_back({trigger_id(), name + " defend", defence, -1, "<none>", 0, 0, 60, 10, 60, true, side});
            triggers.push_back(
                {trigger_id(), name + " answer tanks", attack, 0, "TANK", 2, 3, 30, 10, 60, true, side});
            triggers.push_back(
                {trigger_id(), name + " escort harvesters", escort, 1, "HARV", 1, 3, 40, 10, 60, true, side});
            triggers.push_back(
                {trigger_id(), name + " strike low power", attack, 2, "<none>", 0, 0, 10, 10, 60, true, side});
        }
    } else {
        scripts = {{AI_Id(1, 0), "Guard", {"5,20"}},
                   {AI_Id(1, 1), "Attack", {"0,1", "0,5"}},
                   {AI_Id(1, 2), "Move", {"3,0", "5,10"}},
                   {AI_Id(1, 3), "Loop", {"6,1"}}};
        forces = {{AI_Id(2, 0), "Tanks", {"2,TANK"}},
                  {AI_Id(2, 1), "Tanks and riflemen", {"2,TANK", "3,RIFLE"}},
                  {AI_Id(2, 2), "Engineers", {"2,ENGINEER"}}};
        teams = {{AI_Id(3, 0), "Base defence", {}, Team_Keys(scripts[0], forces[1], 8, true)},
                 {AI_Id(3, 1), "Tank attack", {}, Team_Keys(scripts[1], forces[0], 5, false)}};
        triggers.push_back({trigger_id(), "Defend", teams[0].Id, -1, "<none>", 0, 0, 50, 10, 50, false, 0});
        // The enemy owns one tank or more.
        triggers.push_back({trigger_id(), "Answer tanks", teams[1].Id, 0, "TANK", 1, 3, 30, 10, 50, false, 0});
        // One of each further condition kind: the house's own tanks fewer
        // than four, the enemy's power low or short, the enemy's money of
        // 1,000 or more, the iron curtain and the chronosphere nearly
        // charged, a neutral civilian left.
        triggers.push_back({trigger_id(), "Few tanks", teams[1].Id, 1, "TANK", 4, 0, 20, 10, 50, false, 0});
        triggers.push_back({trigger_id(), "Low power", teams[1].Id, 2, "<none>", 0, 0, 15, 10, 50, false, 0});
        triggers.push_back({trigger_id(), "No power", teams[1].Id, 3, "<none>", 0, 0, 25, 10, 50, false, 0});
        triggers.push_back({trigger_id(), "Rich enemy", teams[1].Id, 4, "<none>", 1000, 3, 10, 10, 50, false, 0});
        triggers.push_back({trigger_id(), "Curtain ready", teams[1].Id, 5, "<none>", 0, 0, 40, 10, 50, false, 0});
        triggers.push_back({trigger_id(), "Sphere ready", teams[1].Id, 6, "<none>", 0, 0, 40, 10, 50, false, 0});
        triggers.push_back(
            {trigger_id(), "Civilians left", teams[1].Id, 7, "CIVILIAN", 1, 3, 10, 10, 50, false, 0});
    }
    Put_AI_List(ai, "ScriptTypes", scripts, {});
    Put_AI_List(ai, "TaskForces", forces, {{"Group", "-1"}});
    Put_AI_List(ai, "TeamTypes", teams, {});
    Put_AI_Triggers(ai, triggers);
}

}  // namespace

const RulesPlan& Rules_Of(const std::string& rules_profile)
{
    static const RulesPlan demo = Demo_Plan();
    return rules_profile == "demo" ? demo : TinyPlan;
}

bool Known_Rules(const std::string& rules_profile)
{
    return rules_profile == "tiny" || rules_profile == "demo";
}

// The map generator's tuning: light by time of day (four times), the
// vegetation limits by map type (five types), and lamps of the profile's
// own building types.
std::vector<uint8_t> RMG_INI_Bytes(const std::vector<std::string>& buildings)
{
    GameINIClass ini;
    constexpr const char* G = "General";
    ini.Put_Int(G, "RMGMinimumXelorite", 2000);
    ini.Put_Int(G, "RMGMaximumXelorite", 5000);
    ini.Put_String(G, "RMGLevelLightSettings", "0,0,5,10");
    ini.Put_String(G, "RMGVegetationMinimums", "10,20,20,20,30");
    ini.Put_String(G, "RMGVegetationMaximums", "40,60,60,60,80");
    ini.Put_String(G, "TemperateAmbientLight", "85,100,75,45");
    ini.Put_String(G, "SnowAmbientLight", "80,95,70,40");
    ini.Put_String(G, "TemperateAmbientRed", "100,100,110,80");
    ini.Put_String(G, "TemperateAmbientGreen", "100,100,90,80");
    ini.Put_String(G, "TemperateAmbientBlue", "100,100,80,120");
    ini.Put_String(G, "SnowAmbientRed", "95,100,105,80");
    ini.Put_String(G, "SnowAmbientGreen", "100,100,95,85");
    ini.Put_String(G, "SnowAmbientBlue", "110,105,95,125");
    ini.Put_Int(G, "MaxTrees", 400);
    std::string lamps;
    for (size_t i = 0; i < buildings.size() && i < 2; ++i) {
        lamps += (i != 0 ? "," : "") + buildings[i];
    }
    ini.Put_String(G, "TemperateOrePatchLamps", lamps.c_str());
    ini.Put_String(G, "SnowOrePatchLamps", lamps.c_str());
    return INI_Bytes(ini);
}

bool Generate_Rules(const std::string& rules_profile, FileList& out, std::string* error)
{
    if (!Known_Rules(rules_profile)) {
        if (error != nullptr) *error = "unknown rules profile '" + rules_profile + "'";
        return false;
    }
    const RulesPlan& plan = Rules_Of(rules_profile);
    GameINIClass rules;
    Put_List(rules, "Countries", std::vector<std::string>(std::begin(Countries), std::end(Countries)));
    for (const Side& side : Sides) rules.Put_String("Sides", side.Name, side.Countries);
    Put_List(rules, "Warheads", {"AP", "HE", "SA", "Bolt", "Rad", "Tavo", "Defuse", "Warp"});
    Put_List(rules, "BuildingTypes", plan.Buildings);
    Put_List(rules, "VehicleTypes", plan.Vehicles);
    Put_List(rules, "InfantryTypes", plan.Infantry);
    Put_List(rules, "Animations", plan.Animations);
    std::vector<std::string> particles;
    for (const ParticlePicture& particle : ParticlePictures) particles.push_back(particle.Id);
    Put_List(rules, "Particles", particles);
    Put_List(rules, "ParticleSystems", {"Sparks", "GasCloudSys", "SmokeSys", "FireStream", "RailSys"});
    Put_List(rules, "VoxelAnims", {"TurretBits", "Meteor", "Chunk"});
    Put_List(rules, "SmudgeTypes", {"CR1", "CR2", "SC1", "SC2"});
    std::vector<std::string> supers;
    for (const SuperPlan& super : Supers) supers.push_back(super.Id);
    Put_List(rules, "SuperWeaponTypes", supers);
    Put_List(rules, "TerrainTypes", {"TREE01", "CLUMP01", "XTREE", "VEINHOLE"});
    Put_Defaults(rules, "General", General_Keys());
    Put_Defaults(rules, "CombatDamage", Combat_Damage_Keys());
    Put_Defaults(rules, "Radiation", Radiation_Keys());
    Put_Defaults(rules, "ElevationModel", Elevation_Model_Keys());
    Put_Defaults(rules, "WallModel", Wall_Model_Keys());
    Put_Defaults(rules, JUMPJET_SECTION, Jumpjet_Controls_Keys());
    Put_Defaults(rules, "AudioVisual", Audio_Visual_Keys());
    Put_Defaults(rules, "AI", AI_Keys());
    Put_Defaults(rules, "IQ", IQ_Keys());
    Put_Defaults(rules, "MultiplayerDialogSettings", Multiplayer_Dialog_Settings_Keys());
    Put_Defaults(rules, "SpecialWeapons", Special_Weapons_Keys());
    Put_Defaults(rules, "CrateRules", Crate_Rules_Keys());
    // Veinholes grow and shrink within a few hundred frames; the veins
    // attack with smoke.
    // The wind blows east.
    rules.Put_Int("General", "WindDirection", 2);
    rules.Put_String("General", "VeinholeTypeClass", "VEINHOLE");
    rules.Put_Int("General", "MaxVeinholeGrowth", 300);
    rules.Put_Int("General", "VeinholeGrowthRate", 30);
    rules.Put_Int("General", "VeinholeShrinkRate", 20);
    rules.Put_String("AudioVisual", "VeinAttack", "SMOKE");
    // What a dead soldier leaves.
    rules.Put_String("AudioVisual", "DeadBodies", "SMOKE");
    // The launch warning is no powerup's.
    Put_Powerups(rules, {plan.Animations.begin(), std::find(plan.Animations.begin(), plan.Animations.end(), "PSIWARN")});
    rules.Put_Int("CombatDamage", "IronCurtainDuration", 750);
    // A bomb's owner may set off its time bombs, never a death bomb; the
    // icon counts down in twelve stages and flickers twice a second.
    rules.Put_Bool("CombatDamage", "CanDetonateTimeBomb", true);
    rules.Put_Bool("CombatDamage", "CanDetonateDeathBomb", false);
    rules.Put_Int("CombatDamage", "TavoIconFlickerRate", 15);
    // Radiation of up to 500 that falls every 90 frames and lasts ten times
    // its level, lit and tinted green.
    Put_Rows(rules, "Radiation",
             {{"RadDurationMultiple", "10"}, {"RadApplicationDelay", "16"}, {"RadLevelMax", "500"},
              {"RadLevelDelay", "90"}, {"RadLightDelay", "90"}, {"RadLevelFactor", "0.2"},
              {"RadLightFactor", "0.1"}, {"RadTintFactor", "1.0"}, {"RadColor", "0,255,0"}});
    // Easy plays softer and Difficult harder; Normal as the standard.
    rules.Put_Double("Easy", "FirePower", 1.25);
    rules.Put_Double("Easy", "Cost", 0.75);
    rules.Put_Bool("Easy", "BuildSlowdown", true);
    rules.Put_Double("Normal", "FirePower", 1.0);
    rules.Put_Double("Difficult", "FirePower", 0.75);
    rules.Put_Double("Difficult", "Cost", 1.25);
    rules.Put_Bool("Difficult", "DestroyWalls", false);
    Put_Land(rules);
    // A real game's armed units idle in Area Guard, where teams must recruit
    // them and threats must see them: the demo turns over a mission that no
    // object takes instead.
    Put_Mission_Controls(rules, rules_profile == "demo" ? MISSION_QMOVE : MISSION_AREA_GUARD);
    // The global variables of every scenario: numbers 0..49, "name,value".
    rules.Put_String("VariableNames", "0", "Started,0");
    rules.Put_String("VariableNames", "1", "Alarm,0");

    for (const Side& side : Sides) {
        std::string list = side.Countries;
        for (size_t start = 0; start < list.size();) {
            const size_t comma = std::min(list.find(',', start), list.size());
            Put_Country(rules, list.substr(start, comma - start), side.Name);
            start = comma + 1;
        }
    }

    GameINIClass art;
    // A type's own rows over the key tables of its kind, then the rows the
    // tables do not hold yet.
    auto put_type = [](GameINIClass& ini, const char* id, std::initializer_list<TypeTable> tables, const Rows& own) {
        for (TypeTable table : tables) Put_Type_Section(ini, id, Type_Keys(table), Type_Starts(table), own);
        Put_Rows(ini, id, own);
    };

    // Shells and explosives harm walls and bridges; small arms do not.
    put_type(rules, "AP", {TypeTable::WARHEAD},
             {{"Verses", "100%,100%,90%,70%,25%,40%,100%,100%,100%,100%,100%"}, {"Wall", "yes"}});
    put_type(rules, "HE", {TypeTable::WARHEAD},
             {{"Verses", "90%,75%,60%,25%,100%,100%,100%,100%,100%,100%,100%"}, {"CellSpread", "1"}, {"Wall", "yes"}});
    put_type(rules, "SA", {TypeTable::WARHEAD}, {{"Verses", "100%,80%,80%,50%,25%,25%,100%,100%,100%,100%,100%"}});
    // Mind control, made by its weapon's mention.
    put_type(rules, "Psi", {TypeTable::WARHEAD},
             {{"Verses", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%"}, {"MindControl", "yes"}});
    // The effect warheads: the storm's strike, radiation's harm, a planted
    // bomb, its disarming and erasure.
    put_type(rules, "Bolt", {TypeTable::WARHEAD}, {{"Verses", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%"}, {"CellSpread", "1"}});
    put_type(rules, "Rad", {TypeTable::WARHEAD}, {{"Verses", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%"}, {"Radiation", "yes"}});
    put_type(rules, "Tavo", {TypeTable::WARHEAD}, {{"Verses", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%"}, {"TavoBomb", "yes"}});
    put_type(rules, "Defuse", {TypeTable::WARHEAD}, {{"Verses", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%"}, {"BombDisarm", "yes"}});
    put_type(rules, "Warp", {TypeTable::WARHEAD}, {{"Verses", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%"}, {"Temporal", "yes"}});
    const std::pair<const char*, Rows> projectiles[] = {
        {"ProjStraight", {}},
        {"ProjInstant", {{"Inviso", "yes"}}},
        {"ProjHoming", {{"ROT", "20"}}},
        {"ProjArc", {{"Arcing", "yes"}}},
    };
    for (const auto& [id, own] : projectiles) {
        put_type(rules, id, {TypeTable::EFFECT_OBJECT, TypeTable::BULLET}, own);
        put_type(art, id, {TypeTable::OBJECT_ART, TypeTable::BULLET_ART}, {});
    }
    // One spark system: its particle, which turns into an ember.
    put_type(rules, "SparkBit", {TypeTable::TECHNO_OBJECT, TypeTable::PARTICLE},
             {{"ColorList", "255,255,0,255,128,0"}, {"Warhead", "SA"}, {"Damage", "2"}, {"MaxDC", "6"},
              {"BehavesLike", "Spark"}, {"NextParticle", "SparkEmber"}, {"Velocity", "2"}});
    put_type(rules, "SparkEmber", {TypeTable::TECHNO_OBJECT, TypeTable::PARTICLE},
             {{"Image", "SPARKEMBER"}, {"BehavesLike", "Smoke"}, {"Translucency", "50"}, {"MaxEC", "8"}});
    put_type(rules, "Sparks", {TypeTable::TECHNO_OBJECT, TypeTable::PARTICLE_SYSTEM},
             {{"HoldsWhat", "SparkBit"}, {"BehavesLike", "Spark"}, {"ParticleCap", "20"}, {"Lifetime", "30"},
              {"SpawnDirection", "0,0,1"}});
    // The scenario's gas cloud and the vein hole's breath: gas that poisons
    // its cell every 10 frames, pushed by the wind every third frame.
    put_type(rules, "GasPuff", {TypeTable::TECHNO_OBJECT, TypeTable::PARTICLE},
             {{"Image", "GASPUFF"}, {"BehavesLike", "Gas"}, {"MaxEC", "150"}, {"MaxDC", "10"}, {"Damage", "1"}, {"Warhead", "SA"},
              {"StateAIAdvance", "4"}, {"EndStateAI", "6"}, {"WindEffect", "3"}});
    put_type(rules, "GasCloudM1", {TypeTable::TECHNO_OBJECT, TypeTable::PARTICLE},
             {{"Image", "GASCLOUDM1"}, {"BehavesLike", "Gas"}, {"MaxEC", "200"}, {"MaxDC", "8"}, {"Damage", "2"}, {"Warhead", "SA"},
              {"StateAIAdvance", "5"}, {"EndStateAI", "6"}, {"WindEffect", "4"}, {"NextParticle", "GasPuff"},
              {"NextParticleOffset", "0,0,10"}, {"DeleteOnStateLimit", "no"}});
    put_type(rules, "GasCloudSys", {TypeTable::TECHNO_OBJECT, TypeTable::PARTICLE_SYSTEM},
             {{"HoldsWhat", "GasPuff"}, {"BehavesLike", "Gas"}});
    // A damaged vehicle's smoke: puffs rising and thinning until the
    // interval passes the cut-off.
    put_type(rules, "SmokePuff", {TypeTable::TECHNO_OBJECT, TypeTable::PARTICLE},
             {{"Image", "SMOKEPUFF"}, {"BehavesLike", "Smoke"}, {"Velocity", "3"}, {"Deacc", "0.1"}, {"MaxEC", "40"}, {"StartStateAI", "0"},
              {"EndStateAI", "9"}, {"StateAIAdvance", "5"}, {"DeleteOnStateLimit", "yes"}, {"WindEffect", "1"},
              {"Radius", "32"}, {"Translucency", "25"}});
    put_type(rules, "SmokeSys", {TypeTable::TECHNO_OBJECT, TypeTable::PARTICLE_SYSTEM},
             {{"HoldsWhat", "SmokePuff"}, {"BehavesLike", "Smoke"}, {"SpawnFrames", "6"}, {"Slowdown", "0.02"},
              {"SpawnCutoff", "40"}, {"SpawnTranslucencyCutoff", "20"}, {"SpawnRadius", "16"}});
    // A flame stream, and a rail of dots wound about its line.
    put_type(rules, "FirePuff", {TypeTable::TECHNO_OBJECT, TypeTable::PARTICLE},
             {{"Image", "FIREPUFF"}, {"BehavesLike", "Fire"}, {"Velocity", "12"}, {"Deacc", "0.5"}, {"MaxEC", "30"}, {"MaxDC", "4"},
              {"Damage", "3"}, {"Warhead", "HE"}, {"EndStateAI", "10"}, {"StateAIAdvance", "3"},
              {"Translucent25State", "4"}, {"Translucent50State", "7"}, {"FinalDamageState", "8"},
              {"DeleteOnStateLimit", "yes"}, {"Normalized", "yes"}});
    put_type(rules, "FireStream", {TypeTable::TECHNO_OBJECT, TypeTable::PARTICLE_SYSTEM},
             {{"HoldsWhat", "FirePuff"}, {"BehavesLike", "Fire"}, {"SpawnFrames", "2"}, {"Lifetime", "40"},
              {"ParticleCap", "40"}});
    put_type(rules, "RailDot", {TypeTable::TECHNO_OBJECT, TypeTable::PARTICLE},
             {{"BehavesLike", "Railgun"}, {"MaxEC", "20"}, {"Velocity", "0.5"}, {"ColorSpeed", "0.05"},
              {"ColorList", "255,255,255,128,192,255,0,64,255"}});
    put_type(rules, "RailSys", {TypeTable::TECHNO_OBJECT, TypeTable::PARTICLE_SYSTEM},
             {{"HoldsWhat", "RailDot"}, {"BehavesLike", "Railgun"}, {"ParticlesPerCoord", "0.05"},
              {"SpiralDeltaPerCoord", "0.05"}, {"SpiralRadius", "12"}, {"PositionPerturbationCoefficient", "4"},
              {"MovementPerturbationCoefficient", "0.5"}, {"VelocityPerturbationCoefficient", "0.5"}});
    // Debris drawn with the tank's turret, and a meteor that breaks into
    // meteors.
    put_type(rules, "TurretBits", {TypeTable::EFFECT_OBJECT, TypeTable::VOXEL_ANIM},
             {{"ShareTurretData", "yes"}, {"ShareSource", "TANK"}, {"MaxAngularVelocity", "20"},
              {"ExpireAnim", "EXPSMALL"}, {"AttachedSystem", "Sparks"}});
    put_type(rules, "Meteor", {TypeTable::EFFECT_OBJECT, TypeTable::VOXEL_ANIM},
             {{"IsMeteor", "yes"}, {"Spawns", "Meteor"}, {"SpawnCount", "2"}, {"Damage", "50"}, {"Warhead", "HE"},
              {"Duration", "45"}, {"IsXelorite", "yes"}});
    // A chunk of its own model that bounces, trails smoke and hurts what it
    // lands on.
    put_type(rules, "Chunk", {TypeTable::EFFECT_OBJECT, TypeTable::VOXEL_ANIM},
             {{"Image", "CHUNK"}, {"TrailerAnim", "SMOKE"}, {"BounceAnim", "EXPSMALL"}, {"ExpireAnim", "EXPMED"},
              {"Damage", "20"}, {"DamageRadius", "128"}, {"Warhead", "HE"}, {"Elasticity", "0.5"}, {"MinZVel", "4"},
              {"MaxZVel", "10"}, {"MaxXYVel", "4"}, {"Duration", "90"}, {"MinAngularVelocity", "5"},
              {"MaxAngularVelocity", "30"}});
    // Craters of one cell and of 2 x 2, and two one-cell scorch marks.
    for (const auto& [id, own] : std::initializer_list<std::pair<const char*, Rows>>{
             {"CR1", {{"Image", "CR1"}, {"Crater", "yes"}}},
             {"CR2", {{"Image", "CR2"}, {"Crater", "yes"}, {"Width", "2"}, {"Height", "2"}}},
             {"SC1", {{"Image", "SC1"}, {"Burn", "yes"}}},
             {"SC2", {{"Image", "SC2"}, {"Burn", "yes"}}}}) {
        put_type(rules, id, {TypeTable::EFFECT_OBJECT, TypeTable::SMUDGE}, own);
    }
    // A wooden tree with a picture per theater, a 2 x 2 clump of trees too
    // hard to burn, and an animated resource tree; wood warheads hurt the
    // tree and the resource tree.
    put_type(rules, "TREE01", {TypeTable::TERRAIN_OBJECT, TypeTable::TERRAIN},
             {{"Image", "TREE01"}, {"IsFlammable", "yes"}, {"Armor", "wood"}, {"Insignificant", "no"}});
    put_type(art, "TREE01", {TypeTable::OBJECT_ART, TypeTable::TERRAIN_ART}, {{"Theater", "yes"}});
    put_type(rules, "CLUMP01", {TypeTable::TERRAIN_OBJECT, TypeTable::TERRAIN},
             {{"Image", "CLUMP01"}, {"Strength", "900"}, {"IsFlammable", "yes"}, {"Armor", "heavy"}});
    put_type(art, "CLUMP01", {TypeTable::OBJECT_ART, TypeTable::TERRAIN_ART}, {{"Foundation", "2x2"}});
    put_type(rules, "XTREE", {TypeTable::TERRAIN_OBJECT, TypeTable::TERRAIN},
             {{"Image", "XTREE"}, {"SpawnsXelorite", "yes"}, {"IsAnimated", "yes"}, {"Insignificant", "no"},
              {"AnimationRate", "4"},
              {"AnimationProbability", "0.002"}, {"TemperateOccupationBits", "3"}, {"SnowOccupationBits", "1"}});
    put_type(art, "XTREE", {TypeTable::OBJECT_ART, TypeTable::TERRAIN_ART}, {});
    // The veinhole monster's type, drawn per theater.
    put_type(rules, "VEINHOLE", {TypeTable::TERRAIN_OBJECT, TypeTable::TERRAIN},
             {{"Image", "VEINHOLE"}, {"IsVeinhole", "yes"}, {"Strength", "1000"}});
    put_type(art, "VEINHOLE", {TypeTable::OBJECT_ART, TypeTable::TERRAIN_ART}, {{"Theater", "yes"}});
    Put_Overlay_Types(rules, art);
    // The resources: the first drawn by the overlay run at 27 (Image 2),
    // which has flat images only; two more drawn by the runs at 102 and
    // 127, with slope images; all grow and spread within 1,000 frames.
    rules.Put_String("Xelorites", "0", "Xelorite");
    Put_Rows(rules, "Xelorite",
             {{"Name", "Xelorite"}, {"Value", "25"}, {"Image", "2"}, {"Growth", "600"}, {"Spread", "900"}});
    rules.Put_String("Xelorites", "1", "Xelorite2");
    Put_Rows(rules, "Xelorite2",
             {{"Name", "Xelorite2"}, {"Value", "50"}, {"Image", "0"}, {"Growth", "300"}, {"GrowthPercentage", "0.2"},
              {"Spread", "600"}, {"SpreadPercentage", "0.1"}});
    rules.Put_String("Xelorites", "2", "Xelorite3");
    Put_Rows(rules, "Xelorite3",
             {{"Name", "Xelorite3"}, {"Value", "40"}, {"Image", "3"}, {"Growth", "450"}, {"GrowthPercentage", "0.1"},
              {"Spread", "900"}, {"SpreadPercentage", "5%"}});
    // Weapons with particle systems of their own.
    put_type(rules, "FlameGun", {TypeTable::WEAPON},
             {{"Damage", "20"}, {"ROF", "30"}, {"Range", "3"}, {"Projectile", "ProjInstant"}, {"Speed", "100"},
              {"Warhead", "HE"}, {"AttachedParticleSystem", "FireStream"}, {"UseFireParticles", "yes"}});
    put_type(rules, "SparkGun", {TypeTable::WEAPON},
             {{"Damage", "15"}, {"ROF", "40"}, {"Range", "4"}, {"Projectile", "ProjInstant"}, {"Speed", "100"},
              {"Warhead", "SA"}, {"AttachedParticleSystem", "Sparks"}, {"UseSparkParticles", "yes"}});
    put_type(rules, "Cannon", {TypeTable::WEAPON}, {{"Damage", "60"}, {"ROF", "50"}, {"Range", "5.75"}, {"Projectile", "ProjStraight"}, {"Speed", "40"}, {"Warhead", "AP"}});
    put_type(rules, "MachineGun", {TypeTable::WEAPON}, {{"Damage", "15"}, {"ROF", "20"}, {"Range", "4"}, {"Projectile", "ProjInstant"}, {"Speed", "100"}, {"Warhead", "SA"}});
    put_type(rules, "Rocket", {TypeTable::WEAPON}, {{"Damage", "40"}, {"ROF", "60"}, {"Range", "6"}, {"Projectile", "ProjHoming"}, {"Speed", "30"}, {"Warhead", "HE"}});
    put_type(rules, "MindBlast", {TypeTable::WEAPON}, {{"Damage", "1"}, {"ROF", "60"}, {"Range", "5"}, {"Projectile", "ProjInstant"}, {"Speed", "100"}, {"Warhead", "Psi"}});
    put_type(rules, "Artillery", {TypeTable::WEAPON}, {{"Damage", "80"}, {"ROF", "90"}, {"Range", "9"}, {"Projectile", "ProjArc"}, {"Speed", "20"}, {"Warhead", "HE"}});
    // The effect weapons: a bomb planted and one disarmed at arm's length,
    // the eraser and the beam that leaves radiation behind.
    put_type(rules, "TimeBomb", {TypeTable::WEAPON}, {{"Damage", "1"}, {"ROF", "60"}, {"Range", "1"}, {"Projectile", "ProjInstant"}, {"Speed", "100"}, {"Warhead", "Tavo"}});
    put_type(rules, "Defuser", {TypeTable::WEAPON}, {{"Damage", "1"}, {"ROF", "60"}, {"Range", "1"}, {"Projectile", "ProjInstant"}, {"Speed", "100"}, {"Warhead", "Defuse"}});
    put_type(rules, "Eraser", {TypeTable::WEAPON}, {{"Damage", "20"}, {"ROF", "1"}, {"Range", "4"}, {"Projectile", "ProjInstant"}, {"Speed", "100"}, {"Warhead", "Warp"}});
    put_type(rules, "RadBeam", {TypeTable::WEAPON}, {{"Damage", "10"}, {"ROF", "60"}, {"Range", "4"}, {"Projectile", "ProjInstant"}, {"Speed", "100"}, {"Warhead", "Rad"}, {"RadLevel", "100"}});
    // The super weapons: a missile strike the turret and the silo enable,
    // then one of each further kind. The missile's payload falls from the
    // sky for a one-time strike.
    put_type(rules, "NukePayload", {TypeTable::WEAPON}, {{"Damage", "300"}, {"ROF", "50"}, {"Range", "10"}, {"Projectile", "ProjStraight"}, {"Speed", "100"}, {"Warhead", "HE"}});
    Put_Rows(rules, "STRIKE",
             {{"Name", "Strike"}, {"Type", "MultiMissile"}, {"Action", "Nuke"}, {"WeaponType", "NukePayload"},
              {"RechargeTime", "2"}, {"SidebarImage", "STRIKEICON"}, {"ShowTimer", "yes"}});
    for (const SuperPlan& super : std::span(Supers).subspan(1)) {
        Rows rows = {{"Name", Type_Name(super.Id)}, {"Type", super.Kind}, {"Action", super.Kind}, {"RechargeTime", "2"}};
        if (std::strcmp(super.Id, "SPHERE") == 0) rows.emplace_back("PreClick", "yes");
        if (std::strcmp(super.Id, "WARP") == 0) {
            rows.emplace_back("PostClick", "yes");
            rows.emplace_back("PreDependent", "ChronoSphere");
        }
        Put_Rows(rules, super.Id, rows);
    }
    // The buildings that grant them.
    auto granted = [](const char* building) {
        Rows rows;
        for (const SuperPlan& super : std::span(Supers).subspan(1)) {
            if (std::strcmp(super.Building, building) == 0) rows.emplace_back(rows.empty() ? "SuperWeapon" : "SuperWeapon2", super.Id);
        }
        return rows;
    };

    struct Unit {
        const char* Id;
        Rows Keys;
    };
    const Unit vehicles[] = {
        {"TANK", {{"Primary", "Cannon"}, {"Strength", "300"}, {"Armor", "heavy"}, {"Speed", "6"}, {"Cost", "700"}, {"Sight", "6"}, {"Voxel", "yes"}, {"Turret", "yes"}, {"Category", "AFV"}, {"DamageParticleSystems", "SmokeSys"}}},
        {"HARV", {{"Strength", "600"}, {"Armor", "heavy"}, {"Speed", "4"}, {"Cost", "1400"}, {"Sight", "4"}, {"Voxel", "yes"}, {"Harvester", "yes"}, {"Dock", "REFINERY"}, {"Storage", "20"}, {"SpeedType", "Wheel"}, {"Category", "Support"}, {"PipScale", "Xelorite"}}},
        {"APC", {{"Primary", "MachineGun"}, {"Strength", "200"}, {"Armor", "heavy"}, {"Speed", "8"}, {"Cost", "900"}, {"Sight", "5"}, {"Voxel", "yes"}, {"Passengers", "5"}, {"Category", "Transport"}, {"PipScale", "Passengers"}, {"DebrisTypes", "Chunk,TurretBits"}, {"DebrisMaximums", "2,1"}, {"MinDebris", "1"}, {"MaxDebris", "3"}}},
        {"MCV", {{"Strength", "1000"}, {"Armor", "heavy"}, {"Speed", "4"}, {"Cost", "3000"}, {"Sight", "4"}, {"Facings", "32"}, {"Category", "Support"}, {"DeploysInto", "YARD"}}},
        // The naval vehicle: on water through the ship locomotor.
        {"BOAT", {{"Strength", "300"}, {"Armor", "heavy"}, {"Speed", "6"}, {"Cost", "800"}, {"Sight", "6"}, {"Voxel", "yes"}, {"Naval", "yes"}, {"SpeedType", "Float"}, {"MovementZone", "Water"}, {"Locomotor", GUID_Text(ShipLocomotionClass::ClassID)}, {"Category", "AFV"}}},
        // Gathers veins for the weed store.
        // Placed only: the two visceroids in one type.
        {"VISC", {{"Strength", "200"}, {"Armor", "none"}, {"Speed", "4"}, {"Cost", "0"}, {"Sight", "4"}, {"Voxel", "yes"}, {"SmallVisceroid", "yes"}, {"LargeVisceroid", "yes"}, {"TechLevel", "-1"}}},
        {"WEEDER", {{"Strength", "500"}, {"Armor", "heavy"}, {"Speed", "4"}, {"Cost", "1200"}, {"Sight", "4"}, {"Voxel", "yes"}, {"Harvester", "yes"}, {"Weeder", "yes"}, {"Dock", "WEEDBAY"}, {"Storage", "10"}, {"SpeedType", "Wheel"}, {"Category", "Support"}, {"Prerequisite", "WEEDBAY"}}},
    };
    const Unit infantry[] = {
        {"RIFLE", {{"Primary", "MachineGun"}, {"Strength", "125"}, {"Armor", "none"}, {"Speed", "4"}, {"Cost", "200"}, {"Sight", "5"}}},
        {"ENGINEER", {{"Strength", "75"}, {"Armor", "none"}, {"Speed", "4"}, {"Cost", "500"}, {"Sight", "4"}, {"Engineer", "yes"}, {"Pip", "yellow"}}},
        // Takes minds, always disguised; scatters as a veteran, heals itself
        // as elite.
        {"PSI", {{"Primary", "MindBlast"}, {"Strength", "100"}, {"Armor", "none"}, {"Speed", "4"}, {"Cost", "600"}, {"Sight", "6"}, {"CanDisguise", "yes"}, {"PermaDisguise", "yes"}, {"VeteranAbilities", "SCATTER"}, {"EliteAbilities", "SELF_HEAL"}}},
        // The abilities the infantry's behaviour switches on, one type each.
        {"SPY", {{"Strength", "100"}, {"Armor", "none"}, {"Speed", "5"}, {"Cost", "500"}, {"Sight", "6"}, {"Agent", "yes"}, {"Infiltrate", "yes"}, {"CanDisguise", "yes"}, {"PermaDisguise", "yes"}}},
        {"THIEF", {{"Strength", "100"}, {"Armor", "none"}, {"Speed", "5"}, {"Cost", "500"}, {"Sight", "5"}, {"Thief", "yes"}, {"VehicleThief", "yes"}}},
        {"COMMANDO", {{"Primary", "MachineGun"}, {"Strength", "150"}, {"Armor", "none"}, {"Speed", "5"}, {"Cost", "1000"}, {"Sight", "6"}, {"C4", "yes"}}},
        {"GUNNER", {{"Primary", "MachineGun"}, {"Secondary", "Rocket"}, {"Strength", "125"}, {"Armor", "none"}, {"Speed", "4"}, {"Cost", "400"}, {"Sight", "5"}, {"Deployer", "yes"}, {"DeployFire", "yes"}, {"UndeployDelay", "30"}}},
        {"CIVILIAN", {{"Strength", "50"}, {"Armor", "none"}, {"Speed", "4"}, {"Cost", "10"}, {"Sight", "3"}, {"Fraidycat", "yes"}, {"Occupier", "yes"}, {"Civilian", "yes"}}},
        {"CYBORG", {{"Primary", "MachineGun"}, {"Strength", "200"}, {"Armor", "light"}, {"Speed", "4"}, {"Cost", "700"}, {"Sight", "5"}, {"Cyborg", "yes"}}},
        {"FROGMAN", {{"Primary", "MachineGun"}, {"Strength", "100"}, {"Armor", "none"}, {"Speed", "5"}, {"Cost", "400"}, {"Sight", "5"}, {"MovementZone", "AmphibiousDestroyer"}, {"SpeedType", "Amphibious"}}},
        // Placed only: a bomb planter that also disarms, a bomb spotter, the
        // eraser and the radiation gunner.
        {"BOMBER", {{"Primary", "TimeBomb"}, {"Secondary", "Defuser"}, {"Strength", "100"}, {"Armor", "none"}, {"Speed", "5"}, {"Cost", "600"}, {"Sight", "5"}, {"Tavo", "yes"}, {"TechLevel", "-1"}}},
        {"SAPPER", {{"Primary", "Defuser"}, {"Strength", "100"}, {"Armor", "none"}, {"Speed", "4"}, {"Cost", "400"}, {"Sight", "5"}, {"BombSight", "8"}, {"TechLevel", "-1"}}},
        {"CHRONO", {{"Primary", "Eraser"}, {"Strength", "125"}, {"Armor", "none"}, {"Speed", "4"}, {"Cost", "1000"}, {"Sight", "6"}, {"Trainable", "yes"}, {"TechLevel", "-1"}}},
        {"RADMAN", {{"Primary", "RadBeam"}, {"Strength", "150"}, {"Armor", "none"}, {"Speed", "4"}, {"Cost", "800"}, {"Sight", "5"}, {"TechLevel", "-1"}}},
    };
    const Unit buildings[] = {
        {"YARD", {{"Strength", "1000"}, {"Armor", "wood"}, {"Cost", "3000"}, {"Power", "0"}, {"Prerequisite", "none"}, {"ConstructionYard", "yes"}, {"Factory", "BuildingType"}, {"BuildCat", "Infrastructure"}}},
        {"POWER", {{"Strength", "750"}, {"Armor", "wood"}, {"Cost", "800"}, {"Power", "100"}, {"Prerequisite", "YARD"}, {"BuildCat", "Power"}}},
        {"REFINERY", {{"Strength", "900"}, {"Armor", "wood"}, {"Cost", "2000"}, {"Power", "-50"}, {"Refinery", "yes"}, {"FreeUnit", "HARV"}, {"DockUnload", "yes"}, {"NumberOfDocks", "1"}, {"RefnSmokeOffsetOne", "-128,-256,256"}, {"RefnSmokeOffsetTwo", "128,-256,256"}, {"BuildCat", "Resource"}}},
        {"BARRACKS", {{"Strength", "500"}, {"Armor", "wood"}, {"Cost", "500"}, {"Power", "-20"}, {"Factory", "InfantryType"}, {"BuildCat", "Infrastructure"}}},
        {"FACTORY", {{"Strength", "1000"}, {"Armor", "wood"}, {"Cost", "2000"}, {"Power", "-50"}, {"Factory", "UnitType"}, {"WeaponsFactory", "yes"}, {"BuildCat", "Infrastructure"}}},
        {"TURRET", {{"Primary", "Cannon"}, {"Strength", "600"}, {"Armor", "heavy"}, {"Cost", "600"}, {"Power", "-25"}, {"Turret", "yes"}, {"IsBaseDefense", "yes"}, {"SuperWeapon", "STRIKE"}, {"BuildCat", "Combat"}}},
        {"WALL", {{"Strength", "300"}, {"Armor", "concrete"}, {"Cost", "100"}, {"Wall", "yes"}, {"BuildCat", "Combat"}}},
        // Opens for its own side's vehicles; closes 45 frames after.
        {"GATE", {{"Strength", "500"}, {"Armor", "concrete"}, {"Cost", "250"}, {"Power", "0"}, {"Gate", "yes"}, {"GateCloseDelay", "0.05"}, {"BuildCat", "Combat"}}},
        // The missile site of the strike.
        {"SILO", {{"Strength", "1000"}, {"Armor", "wood"}, {"Cost", "5000"}, {"Power", "-100"}, {"NukeSilo", "yes"}, {"SuperWeapon", "STRIKE"}, {"BuildCat", "Tech"}}},
        // Shows its house the radar map; engineers take it, spies blind it.
        {"RADAR", {{"Strength", "600"}, {"Armor", "wood"}, {"Cost", "1000"}, {"Power", "-40"}, {"Radar", "yes"}, {"Spyable", "yes"}, {"Capturable", "yes"}, {"BuildCat", "Infrastructure"}}},
        // A civilian house that infantry may garrison.
        {"CIVHOUSE", {{"Strength", "400"}, {"Armor", "wood"}, {"Cost", "0"}, {"Power", "0"}, {"CanBeOccupied", "yes"}, {"MaxNumberOccupants", "3"}, {"BuildCat", "DontCare"}}},
        // An engineer that enters it repairs the bridge beside it.
        {"CABHUT", {{"Strength", "400"}, {"Armor", "concrete"}, {"Cost", "0"}, {"Power", "0"}, {"BridgeRepairHut", "yes"}, {"TechLevel", "-1"}, {"BuildCat", "DontCare"}}},
        // Repairs one docked vehicle at a time for money.
        {"DEPOT", {{"Strength", "800"}, {"Armor", "wood"}, {"Cost", "1200"}, {"Power", "-30"}, {"UnitRepair", "yes"}, {"NumberOfDocks", "1"}, {"BuildCat", "Infrastructure"}}},
        // The demo's: raises what its house's harvesters bring in.
        {"PURIFIER", {{"Strength", "800"}, {"Armor", "wood"}, {"Cost", "2500"}, {"Power", "-40"}, {"OrePurifier", "yes"}, {"Prerequisite", "REFINERY"}, {"BuildCat", "Resource"}}},
        // Posts of a fence that connect across up to four free cells.
        {"FENCEPOST", {{"Strength", "400"}, {"Armor", "concrete"}, {"Cost", "200"}, {"Power", "-10"}, {"LaserFencePost", "yes"}, {"GuardRange", "4"}, {"BuildCat", "Combat"}}},
        // Takes the veins a weeder brings into the house's weed store.
        {"WEEDBAY", {{"Strength", "600"}, {"Armor", "wood"}, {"Cost", "1000"}, {"Power", "-20"}, {"Weeder", "yes"}, {"DockUnload", "yes"}, {"NumberOfDocks", "1"}, {"BuildCat", "Resource"}}},
        // Placed only, never seen in play: a marker that a pulse passes by.
        {"MARKER", {{"Strength", "100"}, {"Armor", "concrete"}, {"Cost", "0"}, {"Power", "0"}, {"InvisibleInGame", "yes"}, {"TechLevel", "-1"}, {"BuildCat", "DontCare"}}},
    };
    // What every type of a kind shares where its own rows are silent.
    struct Kind {
        std::span<const Unit> Units;
        Rows Shared;
        TypeTable Own, OwnArt;
    };
    const Kind kinds[] = {
        {vehicles, {{"SpeedType", "Track"}, {"MovementZone", "Normal"}, {"Locomotor", GUID_Text(DriveLocomotionClass::ClassID)}, {"Prerequisite", "FACTORY"}}, TypeTable::UNIT, TypeTable::UNIT_ART},
        {infantry, {{"SpeedType", "Foot"}, {"MovementZone", "Infantry"}, {"Category", "Soldier"}, {"Locomotor", GUID_Text(WalkLocomotionClass::ClassID)}, {"Prerequisite", "BARRACKS"}}, TypeTable::INFANTRY, TypeTable::INFANTRY_ART},
        {buildings, {{"SpeedType", "Foot"}, {"MovementZone", "Normal"}, {"Category", "<none>"}, {"Locomotor", GUID_Text(TeleportLocomotionClass::ClassID)}, {"Prerequisite", "POWER"}}, TypeTable::BUILDING, TypeTable::BUILDING_ART},
    };
    // The art rows of a type beyond its picture names.
    const std::pair<const char*, Rows> own_art[] = {
        {"YARD", {{"Foundation", "3x3"}, {"Buildup", "YARDMK"}}},
        {"POWER", {{"Foundation", "2x2"}, {"Buildup", "POWERMK"}}},
        {"REFINERY", {{"Foundation", "3x3Refinery"}, {"Buildup", "REFINERYMK"}, {"DockingOffset0", "128,64,0"}, {"PreProductionAnim", "EXPSMALL"}, {"ProductionAnim", "EXPMED"}, {"SpecialAnim", "SMOKE"}}},
        {"BARRACKS", {{"Foundation", "2x2"}, {"Buildup", "BARRACKSMK"}}},
        {"FACTORY", {{"Foundation", "3x3"}, {"Buildup", "FACTORYMK"}}},
        {"TURRET", {{"Foundation", "1x1"}, {"Buildup", "TURRETMK"}}},
        {"WALL", {{"Foundation", "1x1"}}},
        {"GATE", {{"Foundation", "1x1"}, {"Buildup", "GATEMK"}, {"GateStages", "3"}}},
        {"SILO", {{"Foundation", "2x2"}, {"Buildup", "SILOMK"}, {"AnimIdle", "0,1,0"}, {"AnimActive", "1,2,4"}, {"AnimAux1", "3,1,4"}, {"AnimAux2", "4,1,4"}}},
        // One animation with its damaged and garrisoned names.
        {"CIVHOUSE", {{"Foundation", "2x2"}, {"Buildup", "CIVHOUSEMK"}, {"AnimIdle", "0,1,0"}, {"AnimActive", "0,1,0"}, {"ActiveAnim", "SMOKE"}, {"ActiveAnimDamaged", "EXPSMALL"}, {"ActiveAnimGarrisoned", "EXPMED"}, {"ActiveAnimX", "8"}, {"ActiveAnimY", "-12"}}},
        {"DEPOT", {{"Foundation", "2x2"}, {"Buildup", "DEPOTMK"}, {"DockingOffset0", "128,128,0"}}},
        {"CABHUT", {{"Foundation", "1x1"}}},
        {"FENCEPOST", {{"Foundation", "1x1"}}},
        {"MARKER", {{"Foundation", "1x1"}}},
        {"WEEDBAY", {{"Foundation", "2x2"}, {"Buildup", "WEEDBAYMK"}}},
        {"RADAR", {{"Foundation", "2x2"}, {"Buildup", "RADARMK"}}},
        {"PURIFIER", {{"Foundation", "2x2"}, {"Buildup", "PURIFIERMK"}}},
        // 32 facings of one walking frame, then 4 death frames from frame
        // (walk + 1) x facings, as Facings lays them out.
        {"MCV", {{"WalkFrames", "1"}, {"Facings", "32"}, {"StandingFrames", "0"}, {"DeathFrames", "4"}, {"DeathFrameRate", "2"}, {"StartDeathFrame", "64"}, {"MaxDeathCounter", "68"}}},
        {"RIFLE", {{"Sequence", "InfantrySequence"}}},
        {"ENGINEER", {{"Sequence", "InfantrySequence"}}},
        {"PSI", {{"Sequence", "InfantrySequence"}}},
        {"SPY", {{"Sequence", "FacingSequence"}}},
        {"THIEF", {{"Sequence", "FacingSequence"}}},
        {"COMMANDO", {{"Sequence", "FacingSequence"}}},
        {"GUNNER", {{"Sequence", "FacingSequence"}}},
        {"CIVILIAN", {{"Sequence", "FacingSequence"}}},
        {"CYBORG", {{"Sequence", "FacingSequence"}}},
        {"FROGMAN", {{"Sequence", "FacingSequence"}}},
        {"BOMBER", {{"Sequence", "FacingSequence"}}},
        {"SAPPER", {{"Sequence", "FacingSequence"}}},
        {"CHRONO", {{"Sequence", "FacingSequence"}}},
        {"RADMAN", {{"Sequence", "FacingSequence"}}},
    };
    for (const Kind& kind : kinds) {
        for (const Unit& unit : kind.Units) {
            if (!In_Plan(plan, unit.Id)) continue;
            Rows rows = {{"Name", Type_Name(unit.Id)}, {"Image", unit.Id}, {"TechLevel", "1"}};
            rows.insert(rows.end(), unit.Keys.begin(), unit.Keys.end());
            if (kind.Units.data() == buildings) {
                const Rows grants = granted(unit.Id);
                rows.insert(rows.end(), grants.begin(), grants.end());
            }
            for (const auto& shared : kind.Shared) {
                if (std::none_of(unit.Keys.begin(), unit.Keys.end(),
                                 [&](const auto& own) { return std::strcmp(own.first, shared.first) == 0; })) {
                    rows.push_back(shared);
                }
            }
            put_type(rules, unit.Id, {TypeTable::TECHNO_OBJECT, TypeTable::TECHNO, kind.Own}, rows);
            const std::string id = unit.Id;
            const bool voxel = kind.Units.data() == vehicles && id != "MCV";
            Rows art_rows = {{"Voxel", voxel ? "yes" : "no"}, {"Cameo", id + "ICON"}};
            if (id == "MCV") art_rows.emplace_back("Image", "MCV");
            for (const auto& [owner, extra] : own_art) {
                if (id == owner) art_rows.insert(art_rows.end(), extra.begin(), extra.end());
            }
            put_type(art, unit.Id, {TypeTable::OBJECT_ART, TypeTable::TECHNO_ART, kind.OwnArt}, art_rows);
        }
    }
    for (const std::string& id : plan.Animations) {
        put_type(art, id.c_str(),
                 {TypeTable::EFFECT_OBJECT, TypeTable::ANIM, TypeTable::OBJECT_ART, TypeTable::ANIM_ART},
                 {{"Image", id}});
    }
    Put_Sequences(art);
    Put_Interface(rules, art);
    if (rules_profile == "demo") {
        Put_Computer_Base(rules, art);
        Put_Demo_Weapons(rules);
    }
    out.push_back({"RULES.INI", INI_Bytes(rules)});
    out.push_back({"ART.INI", INI_Bytes(art)});
    GameINIClass ai;
    Put_AI_Definitions(ai, rules_profile);
    out.push_back({"AI.INI", INI_Bytes(ai)});
    if (rules_profile == "tiny" || rules_profile == "demo") {
        out.push_back({"RMG.INI", RMG_INI_Bytes(plan.Buildings)});
    }

    Put_Sound_INI(Rules_Sound_Names(), out);
    return true;
}

std::vector<std::string> Rules_Sound_Names()
{
    std::vector<std::string> sounds;
    for (const std::span<const RulesKey> keys : {Audio_Visual_Keys(), Crate_Rules_Keys()}) {
        for (const RulesKey& key : keys) {
            for (const std::string& name : Sound_Names(key)) sounds.push_back(name);
        }
    }
    return sounds;
}

}  // namespace content
