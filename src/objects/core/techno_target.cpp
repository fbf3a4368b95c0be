/*
 * Finds, scores and assigns targets for a techno, and decides how it reacts when it is hit. A scan
 * runs from Try_Target_Scan through Scan_For_Target into Greatest_Threat, which walks object lists
 * or rings of cells and hands each candidate to Evaluate_Object; there a chain of vetoes runs
 * first, and Threat_Value then becomes an integer score, where higher wins. Retaliation and calls
 * for help reuse the same weapon checks and numbers. State kept between calls sits on the technos:
 * Target, AutoTargetFlag, the scan timer, the candidate lists and the victim's EstimatedStrength.
 * Random draws come from the scenario's generator, so the order of checks around a draw affects
 * later results.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "foundation/phase_time.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/capture_manager.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"

#include "objects/core/techno_damage.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_target_rows.h"
#include "objects/core/techno_tracker.h"
#include "objects/core/techno_type.h"
#include "objects/core/techno_weapon_rows.h"
#include "objects/units/aircraft.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"

namespace {

// The cell rings find what stands on this layer, and the TechnoTracker pass in Greatest_Threat
// takes only what is off it, so the two passes do not score the same object twice.
constexpr int32_t GROUND_LAYER = 2;
// Size of the fixed array in Call_For_Help; once it is full, a newcomer has to beat the smallest
// kept value.
constexpr int32_t MOST_RESPONDERS = 6;

// Each call advances the scenario's generator, so adding, removing or reordering calls changes
// what later callers draw. Without a scenario nothing is drawn and the answer is min.
int32_t Sync_Random(int32_t min, int32_t max)
{
    return Scen != nullptr ? Scen->RandomNumber(min, max) : min;
}

// Folds two cases, no record and a record without a weapon, into one null, so callers need a
// single test.
const WeaponTypeClass* Weapon_Of(const WeaponStruct* record)
{
    return record != nullptr ? record->Weapon : nullptr;
}

// The warhead's share against the type's armour; an armour past the table
// counts as none.
double Verses_Of(const WarheadTypeClass& warhead, const ObjectTypeClass* type)
{
    // A missing type takes the same fallback, which keeps the index into Verses inside the table.
    ArmorType armor = type != nullptr ? type->Armor : ARMOR_NONE;
    if (armor < 0 || armor >= ARMOR_COUNT) {
        armor = ARMOR_NONE;
    }
    return warhead.Verses[armor];
}

// Straight-line distance in coordinate units, 256 to a cell; flat leaves height out. The
// subtraction and squares are done in double, so large coordinates cannot overflow. Offsets of 768
// and 1024 on one level give 1280, which is five cells.
double Length(const Coordinate& a, const Coordinate& b, bool flat)
{
    const double dx = double(a.X) - b.X;
    const double dy = double(a.Y) - b.Y;
    const double dz = flat ? 0.0 : double(a.Z) - b.Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Null doubles as the answer "not infantry", which callers rely on instead of testing the kind
// again.
const InfantryTypeClass* Infantry_Type(const TechnoClass& techno)
{
    return techno.Get_RTTI() == RTTI_INFANTRY ? dynamic_cast<const InfantryTypeClass*>(techno.Techno_Type_Class())
                                              : nullptr;
}

const BuildingTypeClass* Building_Type(const TechnoClass& techno)
{
    return techno.Get_RTTI() == RTTI_BUILDING ? dynamic_cast<const BuildingTypeClass*>(techno.Techno_Type_Class())
                                              : nullptr;
}

// A null house gives false, so a false result does not prove that a human is in control.
bool Is_Computer(const HouseClass* house)
{
    return house != nullptr && !house->Is_Human_Control();
}

bool Is_Engineer(const TechnoClass& techno)
{
    const InfantryTypeClass* type = Infantry_Type(techno);
    return type != nullptr && type->Engineer;
}

// Without the hook every building counts as empty: Can_Auto_Target then refuses those that need
// occupants, and Threat_Posed falls back to the type's own number.
int32_t Occupants(const TechnoClass& building)
{
    return TechnoFireRows.Occupant_Count != nullptr ? TechnoFireRows.Occupant_Count(building) : 0;
}

bool Attacks_Allies(const TechnoClass& techno)
{
    return techno.Get_RTTI() == RTTI_INFANTRY && TechnoTargetRows.Attacks_Allies != nullptr &&
           TechnoTargetRows.Attacks_Allies(techno);
}

// An allied building weak enough for the house to mend.
bool Wants_Repair(const TechnoClass& building, const HouseClass& house)
{
    // Alliance is not tested here; both callers establish it first. Health exactly at ConditionRed
    // still qualifies, and without the hook no building does.
    const TechnoTypeClass* type = building.Techno_Type_Class();
    return building.Get_RTTI() == RTTI_BUILDING && type != nullptr && Rules != nullptr &&
           building.Health_Ratio() <= Rules->ConditionRed && TechnoTargetRows.Repairable_By != nullptr &&
           TechnoTargetRows.Repairable_By(*type, house);
}

// Zero also stands for a techno that is not a foot object and for a missing hook. In this code 2
// bars a candidate from helping, 1 sends it to area guard, and 0 lets Evaluate_Object apply the
// human player's building veto.
int32_t Team_State(const TechnoClass& techno)
{
    return techno.IsFoot && TechnoTargetRows.Team_State != nullptr ? TechnoTargetRows.Team_State(techno) : 0;
}

// The range test comes before the shift because shifting a 32-bit value by a negative amount or by
// 32 and more is undefined. A kind outside the range gets no bit and so matches no mask.
uint32_t Kind_Bit(RTTIType kind)
{
    return kind >= 0 && kind < 32 ? 1u << kind : 0u;
}

// The kinds the threat bits ask for, one bit per kind number.
uint32_t Kind_Mask(int32_t bits)
{
    // THREAT_GROUND is listed here and again in the unit test below, so on its own it asks for
    // both buildings and units.
    constexpr int32_t BUILDING_BITS = TechnoClass::THREAT_BUILDINGS | TechnoClass::THREAT_GROUND |
                                      TechnoClass::THREAT_CAPTURE | TechnoClass::THREAT_POWER |
                                      TechnoClass::THREAT_FACTORIES | TechnoClass::THREAT_OCCUPIED |
                                      TechnoClass::THREAT_OCCUPIABLE | TechnoClass::THREAT_ENGINEER;
    uint32_t mask = 0;
    if ((bits & TechnoClass::THREAT_ALL_GROUND) != 0) {
        mask |= Kind_Bit(RTTI_UNIT) | Kind_Bit(RTTI_BUILDING) | Kind_Bit(RTTI_INFANTRY);
    }
    if ((bits & TechnoClass::THREAT_AIR) != 0) {
        mask |= Kind_Bit(RTTI_AIRCRAFT);
    }
    if ((bits & BUILDING_BITS) != 0) {
        mask |= Kind_Bit(RTTI_BUILDING);
    }
    if ((bits & TechnoClass::THREAT_INFANTRY) != 0) {
        mask |= Kind_Bit(RTTI_INFANTRY);
    }
    if ((bits & (TechnoClass::THREAT_VEHICLES | TechnoClass::THREAT_GROUND)) != 0) {
        mask |= Kind_Bit(RTTI_UNIT);
    }
    return mask;
}

bool Is_Bridge_Cell(const CellClass* cell)
{
    return cell != nullptr && (cell->Flags2 & CELL2_BRIDGE_DECK) != 0;
}

int32_t Disguise_Detection_Percent(const HouseClass& house)
{
    // The list is empty unless the rules name it: a difficulty without an
    // entry never sees through.
    const TypeList<int32_t>& list = Rules->DisabledDisguiseDetectionPercent;
    return house.Difficulty >= 0 && house.Difficulty < list.Count() ? list[house.Difficulty] : 0;
}

const RulesClass::DifficultyRecord& Difficulty_Of(const HouseClass& house)
{
    // An out-of-range difficulty uses the nearest record, so -1 reads record 0 and the index stays
    // valid.
    return Rules->Difficulties[std::clamp(house.Difficulty, 0, RulesClass::DIFFICULTY_COUNT - 1)];
}

// Scores the current weapon as damage times armour share times range over reload time. Damage 60,
// share 1.0, range 1280 and ROF 50 make 1536, and the closing division by 50 gives 30. No weapon,
// no warhead, a projectile unfit for the target or a ROF of zero or less rates 0, which also keeps
// the division valid.
int32_t Rating(const TechnoClass& techno, bool air, ArmorType armor)
{
    const WeaponTypeClass* weapon = Weapon_Of(techno.Get_Weapon_Slot());
    if (!techno.Has_Weapon() || weapon == nullptr || weapon->Projectile == nullptr) {
        return 0;
    }
    const BulletTypeClass& projectile = *weapon->Projectile;
    if ((air && !projectile.AA) || (!air && !projectile.AG) || weapon->Warhead == nullptr || weapon->ROF <= 0) {
        return 0;
    }
    int32_t value = static_cast<int32_t>(weapon->Damage * weapon->Warhead->Verses[armor] * weapon->Range / weapon->ROF);
    const WeaponTypeClass* primary = Weapon_Of(techno.Get_Weapon(0));
    const WeaponTypeClass* secondary = Weapon_Of(techno.Get_Weapon(1));
    // The doubling happens once even if several conditions hold, and before the division by 50:
    // 1536 becomes 3072 and rates 61, not 60.
    if ((primary != nullptr && primary == secondary) || (primary != nullptr && primary->Burst > 1) ||
        (secondary != nullptr && secondary->Burst > 1)) {
        value *= 2;
    }
    if (!air && projectile.Inaccurate) {
        value /= 2;
    }
    return value / 50;
}

}  // namespace

// ---- Threat and value numbers ----

// ---- Threat and value numbers ----

int32_t TechnoClass::Guard_Range(int32_t mode) const
{
    // Mode -1 is answered before the type is looked at and hands back -1, which Evaluate_Object
    // reads as no distance limit. Mode 0 gives the type's own guard range or 0; other modes give a
    // doubled search range.
    const TechnoTypeClass* type = Techno_Type_Class();
    if (mode == -1) {
        return -1;
    }
    if (type == nullptr) {
        return 0;
    }
    if (mode == 0) {
        return type->GuardRange != 0 && !Can_Target_Friendlies() ? type->GuardRange : 0;
    }
    int64_t range = type->GuardRange;
    // A type without a guard range searches by its longer weapon instead, so the result is 0 in
    // mode 1 only when neither weapon has a range.
    if (range == 0) {
        range = std::max(Weapon_Range(0), Weapon_Range(1));
    }
    // Doubled in 64 bits so a large rules value cannot overflow before the cap. A range of 1280
    // gives 2560 in modes 1 and 2; 512 gives 1024 in mode 1 but is lifted to 1792 in mode 2; 3000
    // is cut to 4096.
    return static_cast<int32_t>(std::clamp<int64_t>(range * 2, mode == 2 ? 1792 : 0, 4096));
}

int32_t TechnoClass::Threat_Posed() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type == nullptr) {
        return 0;
    }
    if (Get_RTTI() == RTTI_BUILDING && Rules != nullptr) {
        // Occupants replace the type's number, they do not add to it: five occupants at 10 each
        // pose 50, whatever ThreatPosed says.
        if (const int32_t occupants = Occupants(*this); occupants > 0) {
            return occupants * Rules->ThreatPerOccupant;
        }
    }
    return type->ThreatPosed;
}

int32_t TechnoClass::Get_Value() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    int32_t value = (type != nullptr ? type->Points : 0) + Threat_Posed();
    // Passengers count only when the owner's difficulty record has ContentScan or its IQ reaches
    // the rule. Points 20 plus threat 10 make 30, and a passenger worth 15 then lifts the total to
    // 45. The owner consulted is the carrier's own.
    if (Owner != nullptr && Rules != nullptr &&
        (Difficulty_Of(*Owner).ContentScan || Owner->IQ >= Rules->ContentScan)) {
        for (const ObjectClass* passenger = Cargo.Attached_Object(); passenger != nullptr;
             passenger = passenger->Next) {
            value += passenger->Get_Value();
        }
    }
    return value;
}

int32_t TechnoClass::Anti_Air_Rating() const
{
    // The three ratings share one formula and differ in the armour column and the projectile flag:
    // this one needs AA, the two below need AG.
    return Rating(*this, true, ARMOR_LIGHT);
}

int32_t TechnoClass::Anti_Armor_Rating() const
{
    return Rating(*this, false, ARMOR_MEDIUM);
}

int32_t TechnoClass::Anti_Infantry_Rating() const
{
    return Rating(*this, false, ARMOR_NONE);
}

// Combines what each side's weapon does to the other, the target's special threat and health, and
// the distance beyond weapon reach into one number. Rules must be loaded, since coefficients are
// read from it directly. A null target or one without a type scores 0.
double TechnoClass::Threat_Value(ObjectClass* target, const Coordinate& from) const
{
    if (target == nullptr || target->Get_Type() == nullptr) {
        return 0.0;
    }
    const TechnoTypeClass* type = Techno_Type_Class();
    // A true smart implies a non-null type, which is what lets the coefficient lines below read
    // through it.
    const bool smart = type != nullptr && Owner != nullptr && Owner->Type != nullptr && Owner->Type->SmartAI;
    const double my_effectiveness = smart ? type->MyEffectivenessCoefficient : Rules->DumbMyEffectivenessCoefficient;
    const double target_effectiveness =
        smart ? type->TargetEffectivenessCoefficient : Rules->DumbTargetEffectivenessCoefficient;
    const double special_threat =
        smart ? type->TargetSpecialThreatCoefficient : Rules->DumbTargetSpecialThreatCoefficient;
    const double strength = smart ? type->TargetStrengthCoefficient : Rules->DumbTargetStrengthCoefficient;
    const double distance = smart ? type->TargetDistanceCoefficient : Rules->DumbTargetDistanceCoefficient;

    double value = 0.0;
    if (TechnoClass* const techno = As_Techno(target)) {
        TechnoClass* const self = const_cast<TechnoClass*>(this);
        const WeaponTypeClass* theirs = Weapon_Of(techno->Get_Weapon(techno->Get_Weapon_Index(self)));
        if (theirs != nullptr && theirs->Warhead != nullptr) {
            value = target_effectiveness * Verses_Of(*theirs->Warhead, type);
            // The sign flips when the target is already aiming at this techno: a coefficient of
            // -200 with a full armour share counts as -200 for a target busy elsewhere and +200
            // for one attacking us.
            if (techno->Target == this) {
                value = -value;
            }
        }
        if (const TechnoTypeClass* their_type = techno->Techno_Type_Class()) {
            value += special_threat * their_type->SpecialThreatValue;
        }
        // An Enemy of -1 means no enemy house is chosen, so the bonus must not be matched against
        // it.
        if (Owner != nullptr && techno->Owner != nullptr && Owner->Enemy != -1 && Owner->Enemy == techno->Owner->ID) {
            value += Rules->EnemyHouseThreatBonus;
        }
    }
    const WeaponTypeClass* mine = Weapon_Of(Get_Weapon(Get_Weapon_Index(target)));
    if (mine != nullptr && mine->Warhead != nullptr) {
        value += my_effectiveness * Verses_Of(*mine->Warhead, target->Get_Type());
    }
    value += strength * target->Health_Ratio();

    // Reach is in cells. Without a weapon the type's guard range stands in, and without a type it
    // is 0.
    const double reach = (mine != nullptr ? mine->Range : (type != nullptr ? type->GuardRange : 0)) / 256.0;
    // The zero coordinate is the signal to measure from this techno's own centre.
    const Coordinate there = from == Coordinate{} ? Center_Coord() : from;
    const double cells = Length(target->Center_Coord(), there, false) / 256.0;
    // Distance is charged only past reach. With reach 5, a distance coefficient of -10 and 50 from
    // the other terms, a target 8 cells away scores 100020 and one 4 cells away 100050. The large
    // base keeps ordinary negative terms from pulling the score below zero, where comparisons
    // against 0 would drop it.
    return std::max(0.0, cells - reach) * distance + value + 100000.0;
}

void TechnoClass::Add_Threat_To_Region(const Cell& cell)
{
    CellClass* const at = TheMap[cell];
    ThreatContribution = Threat_Posed();
    if (at != nullptr && Owner != nullptr) {
        at->Notify_Houses(Owner->ID, ThreatContribution);
    }
}

void TechnoClass::Remove_Threat_From_Region(const Cell& cell)
{
    CellClass* const at = TheMap[cell];
    ThreatContribution = Threat_Posed();
    if (at != nullptr && Owner != nullptr) {
        at->Notify_Houses(Owner->ID, -ThreatContribution);
    }
    ThreatContribution = 0;
}

void TechnoClass::Move_Threat_To_Region(const Cell& cell)
{
    // Removal must come first, because it ends by zeroing ThreatContribution and would wipe the
    // value the addition stores. The old region is read from the techno's current cell, so the
    // call belongs before its position changes.
    Remove_Threat_From_Region(Get_Cell());
    Add_Threat_To_Region(cell);
}

// ---- Small questions ----

bool TechnoClass::Is_Lobbed_Shot(int32_t index) const
{
    const WeaponTypeClass* weapon = Weapon_Of(Get_Weapon(index));
    // Having no weapon in the slot also answers true, so a true result does not prove that a
    // weapon exists.
    if (weapon == nullptr || weapon->Lobber) {
        return true;
    }
    if (Target == nullptr) {
        return false;
    }
    const Coordinate there = Target->Center_Coord();
    const Coordinate here = Center_Coord();
    // Without a Lobber weapon the shot counts as lobbed when the target is higher than it is far
    // away on the flat, steeper than 45 degrees: 600 up and 500 across qualifies, 500 up and 600
    // across does not.
    return double(there.Z) - here.Z > Length(there, here, true);
}

bool TechnoClass::Can_Attack_Object(AbstractClass* target) const
{
    if (target == nullptr) {
        return false;
    }
    const WeaponTypeClass* weapon = Weapon_Of(Get_Weapon(Get_Weapon_Index(target)));
    if (weapon == nullptr) {
        return false;
    }
    // Terrain objects are settled here because the TreeTargeting rule can allow them even for a
    // weapon without TerrainFire; the remaining targets need that flag.
    if (target->Get_RTTI() == RTTI_TERRAIN) {
        return (Rules != nullptr && Rules->TreeTargeting) || weapon->TerrainFire;
    }
    if (!weapon->TerrainFire) {
        return false;
    }
    if (target->Get_RTTI() == RTTI_CELL) {
        const int32_t overlay = static_cast<const CellClass*>(target)->OverlayTypeIndex;
        // The index is checked at both ends before the registry is read, so a cell with no valid
        // overlay is refused.
        return overlay >= 0 && overlay < OverlayTypeRegistry.Count() && OverlayTypeRegistry[overlay]->LegalTarget;
    }
    const TechnoClass* techno = As_Techno(target);
    // A disguise that reports no house is accepted as if it were terrain; one that shows a house
    // is not.
    return techno != nullptr && techno->Is_Disguised() && techno->Get_Disguise_House(true) == nullptr;
}

// Tests three missions only: guard, sticky and capture give false, and any other value,
// MISSION_ATTACK included, gives true.
bool TechnoClass::Is_Not_Attack_Mission(MissionType mission)
{
    return mission != MISSION_GUARD && mission != MISSION_STICKY && mission != MISSION_CAPTURE;
}

// Differs from Is_Not_Attack_Mission in one case: capture gives true here.
bool TechnoClass::Is_Not_Guard_Mission(MissionType mission)
{
    return mission != MISSION_GUARD && mission != MISSION_STICKY;
}

// Guard counts as a moving mission here, next to move and harvest.
bool TechnoClass::Is_Moving_Mission(MissionType mission) const
{
    return mission == MISSION_MOVE || mission == MISSION_HARVEST || mission == MISSION_GUARD;
}

// Guard and area guard are not in the list, so they count as not idle, as does an out-of-range
// mission.
bool TechnoClass::Is_Idle_Mission(MissionType mission) const
{
    switch (mission) {
    case MISSION_SLEEP:
    case MISSION_ENTER:
    case MISSION_STOP:
    case MISSION_AMBUSH:
    case MISSION_UNLOAD:
    case MISSION_CONSTRUCTION:
    case MISSION_SELLING:
    case MISSION_REPAIR:
    case MISSION_MISSILE:
    case MISSION_HARMLESS:
    case MISSION_OPEN:
    case MISSION_WAIT:
        return true;
    default:
        return false;
    }
}

// ---- Scan timing ----

bool TechnoClass::Can_Auto_Target() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type == nullptr || Has_Temporal_Target() || !type->CanPassiveAquire) {
        return false;
    }
    // An occupiable building has nobody to fire while empty, so it does not look for targets until
    // someone is inside.
    if (const BuildingTypeClass* building = Building_Type(*this); building != nullptr && building->CanBeOccupied &&
                                                                   Occupants(*this) <= 0) {
        return false;
    }
    // While the capture manager holds something controlled, no new target is sought automatically.
    if (CaptureManager != nullptr && CaptureManager->Controlled != nullptr) {
        return false;
    }
    // Under human control a techno that can target friendlies waits for an order; the computer's
    // go on to the weapon test.
    if (Owner != nullptr && Owner->Is_Human_Control() && Can_Target_Friendlies()) {
        return false;
    }
    return Has_Weapon();
}

bool TechnoClass::Should_Scan_For_Target() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    // This case stands before Can_Auto_Target on purpose of order: a computer's moving team member
    // without a target scans even where the ordinary conditions below would refuse it.
    if (IsFoot && Is_Computer(Owner) && Target == nullptr && Mission == MISSION_MOVE &&
        TechnoTargetRows.In_Aggressive_Team != nullptr && TechnoTargetRows.In_Aggressive_Team(*this)) {
        return true;
    }
    if (type == nullptr || !Can_Auto_Target()) {
        return false;
    }
    // A moving spawner that is not a foot object never scans. A foot spawner scans once at its
    // final destination; before that it falls through, and OpportunityFire can still allow the
    // scan.
    if (Mission == MISSION_MOVE && type->Spawns != nullptr) {
        if (!IsFoot) {
            return false;
        }
        if (TechnoTargetRows.At_Final_Destination != nullptr && TechnoTargetRows.At_Final_Destination(*this)) {
            return true;
        }
    }
    if (type->OpportunityFire) {
        return true;
    }
    if (Mission != MISSION_GUARD) {
        return false;
    }
    // An area weapon kept for the present target waits for the order.
    const WeaponTypeClass* area = Weapon_Of(Get_Weapon(Secondary_Slot()));
    return area == nullptr || !area->AreaFire || Weapon_Of(Get_Weapon(Get_Weapon_Index(Target))) != area;
}

// The result says that a scan ran, not that it found anything; look at Target for that.
bool TechnoClass::Try_Target_Scan()
{
    if (!Should_Scan_For_Target()) {
        return false;
    }
    LastTargetScanFrame = GameFrame;
    AbstractClass* const before = Target;
    Scan_For_Target(Center_Coord(), THREAT_RANGE);
    // Marks a target that came from a scan. Scan_For_Target rechecks and drops only flagged
    // targets, so one assigned without the flag is left alone.
    if (Target != before) {
        AutoTargetFlag = true;
    }
    return true;
}

void TechnoClass::Set_Target_Scan_Delay(int32_t frames)
{
    TargetScanTimer.Start(frames);
}

// Only ever shortens the wait: 30 frames left become 4 to 8, while 9 left stay 9. While
// ScenarioInit is set the timer is untouched and no random number is drawn.
void TechnoClass::Hasten_Target_Scan()
{
    if (TargetScanTimer.Remaining() > 10 && ScenarioInit == 0) {
        TargetScanTimer.Start(Sync_Random(4, 8));
    }
}

bool TechnoClass::Scan_For_Target(const Coordinate& around, int32_t flags)
{
    LastTargetScanFrame = GameFrame;
    const int32_t delay = Mission == MISSION_AREA_GUARD ? Rules->GuardAreaTargetingDelay : Rules->NormalTargetingDelay;
    // The extra 0 to 2 frames make technos that scanned in the same frame drift apart instead of
    // all searching together again.
    TargetScanTimer.Start(delay + Sync_Random(0, 2));

    // Only a self-chosen target is rechecked. If it can no longer be fired at or is out of range
    // it is cleared, and the search below replaces it in the same call. Other errors keep it, and
    // a techno with a spawn manager recalls its spawns on FIRE_CANT and keeps the target too.
    if (Target != nullptr && AutoTargetFlag) {
        const FireError error = Can_Fire(Target, Get_Weapon_Index(Target), true);
        if (error == FIRE_CANT && SpawnManager != nullptr) {
            if (TechnoWeaponRows.Spawn_Recall != nullptr) {
                TechnoWeaponRows.Spawn_Recall(*SpawnManager);
            }
        } else if (error == FIRE_ILLEGAL || error == FIRE_RANGE || error == FIRE_CANT) {
            Assign_Target(nullptr);
        }
    }
    if (Target == nullptr) {
        // Only the range and area bits of flags are passed on. The call must run for
        // DistributedFire types as well, since it fills the candidate lists that
        // Pick_Distributed_Target reads; its return value is ignored for them.
        AbstractClass* const candidate = Greatest_Threat(flags & (THREAT_RANGE | THREAT_AREA), around, false);
        const TechnoTypeClass* type = Techno_Type_Class();
        if (type != nullptr && type->DistributedFire) {
            Pick_Distributed_Target();
        } else if (candidate != nullptr) {
            Assign_Target(candidate);
            TechnoClass* const techno = As_Techno(candidate);
            const WeaponTypeClass* weapon = Weapon_Of(Get_Weapon(Get_Weapon_Index(candidate)));
            if (techno != nullptr && weapon != nullptr && weapon->Projectile != nullptr &&
                !weapon->Projectile->Inaccurate) {
                // Books the expected damage in advance so that other scanners see the target as
                // partly spent. From 100, a predicted hit of 60 leaves 40 and a second leaves -20,
                // at which point VHPScan 2 types skip it and VHPScan 1 types halve its worth.
                // Inaccurate projectiles book nothing.
                techno->EstimatedStrength -= Predicted_Damage(candidate, weapon);
            }
        }
    }
    return Target != nullptr;
}

// Takes turns among the candidates: the best one not yet in FiredAtTargets wins. With A worth 300,
// B 200 and C 100, and A already fired at, B is picked; once all three are listed the list is
// cleared and A leads again. An empty candidate list clears the history and leaves Target as it
// is.
void TechnoClass::Pick_Distributed_Target()
{
    if (CandidateTargets.Count() == 0) {
        FiredAtTargets.Clear();
        return;
    }
    // Runs from the end so that deleting an entry does not make the loop pass over the one after
    // it.
    for (int32_t i = FiredAtTargets.Count() - 1; i >= 0; --i) {
        if (CandidateTargets.ID(FiredAtTargets[i]) < 0) {
            FiredAtTargets.Delete(i);
        }
    }
    bool fresh = false;
    for (int32_t i = 0; i < CandidateTargets.Count() && !fresh; ++i) {
        fresh = FiredAtTargets.ID(CandidateTargets[i]) < 0;
    }
    if (!fresh) {
        FiredAtTargets.Clear();
    }
    AbstractClass* best = nullptr;
    int32_t best_value = 0;
    for (int32_t i = 0; i < CandidateTargets.Count(); ++i) {
        // Evaluate_Object reports at least 1 for an accepted candidate, so starting from 0
        // excludes none. On a tie the earlier candidate stays. CandidateValues is read by the same
        // index, so both lists must grow and clear together.
        if (CandidateValues[i] > best_value && FiredAtTargets.ID(CandidateTargets[i]) < 0) {
            best = CandidateTargets[i];
            best_value = CandidateValues[i];
        }
    }
    Assign_Target(best);
}

// ---- Retaliation and help ----

bool TechnoClass::Can_Retaliate(TechnoClass* attacker, WarheadTypeClass*) const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    // Technos with a spawn manager and those already controlling something never strike back
    // through this path.
    if (attacker == nullptr || type == nullptr || !type->CanRetaliate || Owner == nullptr ||
        (CaptureManager != nullptr && CaptureManager->Controlled != nullptr) || SpawnManager != nullptr) {
        return false;
    }
    const bool human = Owner->Is_Human_Control();
    // A human's techno keeps the target it has; the computer's may still switch, subject to the
    // comparison further down.
    if (human && Target != nullptr) {
        return false;
    }
    if (Mission >= 0 && Mission < MISSION_COUNT && !MissionControl[Mission].Retaliate) {
        return false;
    }
    if (Owner->Is_Ally(attacker) || attacker->Is_Disguised_To(Owner)) {
        return false;
    }
    if (Combat_Damage(-1) <= 0 || !Has_Weapon()) {
        return false;
    }
    // Range is left out because an attacker may outrange this techno; Techno_React_To_Hit weighs
    // the distance afterwards.
    const FireError error = Can_Fire_Without_Range(attacker, Get_Weapon_Index(attacker));
    if (error == FIRE_ILLEGAL || error == FIRE_CANT) {
        return false;
    }
    if (human) {
        // Demolition charges are for placing, not for shooting back.
        if (attacker->Get_RTTI() == RTTI_BUILDING) {
            const InfantryTypeClass* infantry = Infantry_Type(*this);
            if ((infantry != nullptr && infantry->C4) || Has_Ability(ABILITY_C4)) {
                return false;
            }
        }
        if (Get_RTTI() == RTTI_UNIT && type->DeploysInto != nullptr && type->DeploysInto->Artillary) {
            return false;
        }
        // Without the PlayerReturnFire rule, a human's mobile techno answers only while on guard,
        // area guard or patrol. Buildings are exempt.
        if (!Rules->PlayerReturnFire && Get_RTTI() != RTTI_BUILDING && Mission != MISSION_AREA_GUARD &&
            Mission != MISSION_GUARD && Mission != MISSION_PATROL) {
            return false;
        }
    }
    if (IsFoot && TechnoTargetRows.In_Loose_Recruit_Team != nullptr && TechnoTargetRows.In_Loose_Recruit_Team(*this)) {
        return false;
    }
    // The computer drops a current techno target only for an attacker that scores at least as
    // high: 100040 against 100050 keeps the old target, equal scores switch. IsObject is tested
    // before the cast to ObjectClass.
    if (!human && Target != nullptr && Target->IsObject && As_Techno(Target) != nullptr &&
        Threat_Value(attacker, Coordinate{}) < Threat_Value(static_cast<ObjectClass*>(Target), Coordinate{})) {
        return false;
    }
    return !(IsFoot && TechnoTargetRows.Is_Escorting != nullptr && TechnoTargetRows.Is_Escorting(*this, *attacker));
}

// Gathers recruitable infantry and units of the computer's house against an attacker. Each
// candidate gets a response value, the six best are kept, and they are sent in order of value
// until their summed threat exceeds the need.
void TechnoClass::Call_For_Help(TechnoClass* attacker)
{
    const TechnoTypeClass* type = Techno_Type_Class();
    if (attacker == nullptr || Owner == nullptr || type == nullptr || Owner->Is_Ally(attacker) ||
        Owner->Is_Human_Control()) {
        return;
    }
    // The need is the attacker's threat scaled by the rule: a threat of 20 at a response of 3 asks
    // for 60. A result of zero or less recruits nobody.
    int64_t need = int64_t(attacker->Threat_Posed()) * Rules->ComputerBaseDefenseResponse;
    const RTTIType kind = attacker->Get_RTTI();
    // In a GAME_NORMAL session only an unarmed caller gets past this line; in other sessions armed
    // ones do as well. Attackers other than infantry and units never trigger help.
    if ((Session.Type == GAME_NORMAL && Has_Weapon()) || (kind != RTTI_INFANTRY && kind != RTTI_UNIT) ||
        type->Insignificant) {
        return;
    }
    // Start_Help_Response at the end sets this on the attacker, so several victims of one attacker
    // do not each raise their own party.
    if (attacker->IsFoot && TechnoTargetRows.Help_Response_Running != nullptr &&
        TechnoTargetRows.Help_Response_Running(*attacker)) {
        return;
    }
    if (TechnoTargetRows.Suspend_Low_Priority_Teams != nullptr) {
        TechnoTargetRows.Suspend_Low_Priority_Teams(*Owner, Rules->SuspendPriority);
    }

    struct Responder {
        TechnoClass* Techno;
        int32_t Value;
    };
    Responder kept[MOST_RESPONDERS];
    int32_t count = 0;
    const Cell there = attacker->Get_Cell();
    const auto consider = [&](TechnoClass* candidate) {
        const TechnoTypeClass* their_type = candidate->Techno_Type_Class();
        const WeaponTypeClass* weapon = Weapon_Of(candidate->Get_Weapon(candidate->Get_Weapon_Index(attacker)));
        const int32_t team = Team_State(*candidate);
        if (candidate->InLimbo || candidate->Owner != Owner || their_type == nullptr || team == 2 ||
            !candidate->IsRecruitableA || !candidate->IsRecruitableB || !candidate->Has_Weapon()) {
            return;
        }
        const MissionType mission = candidate->Mission;
        // An out-of-range mission counts as recruitable, and the flag is enforced only in a
        // GAME_NORMAL session.
        const bool allowed = mission >= 0 && mission < MISSION_COUNT ? MissionControl[mission].Recruitable : true;
        if ((!allowed && Session.Type == GAME_NORMAL) || weapon == nullptr || weapon->Warhead == nullptr ||
            Verses_Of(*weapon->Warhead, attacker->Get_Type()) == 0.0 ||
            !TheMap.Is_Zone_Reachable(candidate->Get_Cell(), there, their_type->MovementZone, candidate->OnBridge,
                                      attacker->OnBridge, false)) {
            return;
        }
        int32_t value =
            TechnoTargetRows.Response_Value != nullptr ? TechnoTargetRows.Response_Value(*candidate, *attacker) : 0;
        // The rule looks at the caller's own link, not the candidate's.
        if (TransporterLink == this) {
            if (candidate->Get_RTTI() == RTTI_INFANTRY) {
                value *= 100;
            } else if (value > 0) {
                value *= 10;
            }
        }
        // A negative value lowers the need instead of naming a responder: 60 with a value of -25
        // leaves 35. When the need reaches zero the loops stop and nobody is sent.
        if (value < 0) {
            need += value;
        } else if (value > 0) {
            if (count < MOST_RESPONDERS) {
                kept[count++] = {candidate, value};
                return;
            }
            // With kept values 10 to 60 in steps of ten, a newcomer worth 15 replaces the 10,
            // while another 10 is turned away.
            Responder* smallest = std::min_element(kept, kept + count, [](const Responder& a, const Responder& b) {
                return a.Value < b.Value;
            });
            if (value > smallest->Value) {
                *smallest = {candidate, value};
            }
        }
    };
    for (int32_t i = 0; i < Infantry.Count() && need > 0; ++i) {
        consider(Infantry[i]);
    }
    // Units are considered after infantry and only while some need is left, so the order of the
    // two loops affects who is asked.
    for (int32_t i = 0; i < Units.Count() && need > 0; ++i) {
        consider(Units[i]);
    }
    if (need <= 0) {
        return;
    }

    // Stable, so equal values keep the order in which they were found and the result does not
    // depend on how the library sorts.
    std::stable_sort(kept, kept + count, [](const Responder& a, const Responder& b) { return a.Value > b.Value; });
    int64_t sent = 0;
    // The test is "not yet above": with a need of 60 and responders posing 30 each, 60 is not
    // enough and a third one goes, making 90.
    for (int32_t i = 0; i < count && sent <= need; ++i) {
        TechnoClass* const responder = kept[i].Techno;
        const bool defence = Team_State(*responder) == 1;
        // The draw happens only for technos outside team state 1, and 66 of its 100 outcomes mean
        // rescue; the rest get area guard. The mission is set before the target is assigned.
        responder->Assign_Mission(!defence && Sync_Random(0, 99) < 66 ? MISSION_RESCUE : MISSION_AREA_GUARD, false);
        responder->TransporterLink = this;
        responder->Assign_Target(attacker);
        sent += responder->Threat_Posed();
    }
    // The response is recorded only when the party exceeds the need, so a weak turnout leaves the
    // attacker open to further calls. A BaseDefenseDelay of 0.25 passes 225.
    if (sent > need && attacker->IsFoot && TechnoTargetRows.Start_Help_Response != nullptr) {
        TechnoTargetRows.Start_Help_Response(*attacker, static_cast<int32_t>(Rules->BaseDefenseDelay * 900.0));
    }
}

void Techno_Call_For_Help(TechnoClass& techno, TechnoClass* source)
{
    techno.Call_For_Help(source);
}

// Takes one of two paths: strike back if Can_Retaliate agrees, otherwise step aside if the current
// mission allows it. Once the first is taken the second is not tried.
void Techno_React_To_Hit(TechnoClass& techno, TechnoClass* source, WarheadTypeClass* warhead)
{
    const TechnoTypeClass* type = techno.Techno_Type_Class();
    const bool human = techno.Owner != nullptr && techno.Owner->Is_Human_Control();
    // Read before any mission override, so it describes the techno as it was when hit.
    const bool on_its_way = techno.IsFoot && TechnoTargetRows.Has_Destination != nullptr &&
                            TechnoTargetRows.Has_Destination(techno);
    const bool scatter_rule = Rules != nullptr && Rules->PlayerScatter;
    if (techno.Can_Retaliate(source, warhead)) {
        if (source != nullptr) {
            // A Sight of 6 gives 6.5 cells, or 1664 units. A human's techno goes after an attacker
            // within weapon range or within this distance and ignores one farther off; the
            // computer's goes regardless.
            const double sight = type != nullptr ? (type->Sight + 0.5) * 256.0 : 128.0;
            if (techno.In_Range(source, techno.Get_Weapon_Index(source)) || !human ||
                Length(techno.Center_Coord(), source->Center_Coord(), false) <= sight) {
                techno.Override_Mission(MISSION_ATTACK, source, nullptr);
            }
        }
        // Still having no target here means the override did not provide one, so an idle foot
        // object moves off instead, if the rule or its ability permits.
        if (techno.IsFoot && techno.Target == nullptr && !on_its_way &&
            (scatter_rule || techno.Has_Ability(ABILITY_SCATTER))) {
            techno.Scatter(Coordinate{}, true, false);
        }
        return;
    }
    const MissionType mission = techno.Mission;
    const bool scatters = mission >= 0 && mission < MISSION_COUNT && MissionControl[mission].Scatter;
    const bool moving = TechnoFireRows.Is_Moving != nullptr && TechnoFireRows.Is_Moving(techno);
    if (techno.IsFoot && scatters && !techno.IsDockedA && !moving && techno.Target == nullptr && !on_its_way &&
        techno.Get_RTTI() != RTTI_AIRCRAFT &&
        (!human || scatter_rule || techno.Has_Ability(ABILITY_SCATTER))) {
        techno.Scatter(Coordinate{}, true, false);
    }
}

// ---- Threat scan ----

AbstractClass* TechnoClass::Greatest_Threat(int32_t bits, const Coordinate& centre, bool only_enemy)
{
    const PhaseTimer timer(&PhaseTimes::ThreatNs);
    ++ThreatScans;
    const TechnoTypeClass* type = Techno_Type_Class();
    // NoAutoFire binds only a human's technos; the computer's still search.
    if (type == nullptr || Owner == nullptr || (type->NoAutoFire && Owner->Is_Human_Control())) {
        return nullptr;
    }
    const RTTIType kind = Get_RTTI();
    const bool ring = (bits & (THREAT_RANGE | THREAT_AREA)) != 0;
    int32_t zone = -1;
    // A zone of -1 switches off the zone test in Evaluate_Object. Buildings and aircraft keep it,
    // as does the search over whole lists, so these also see targets that ground movement could
    // not reach.
    if (ring && kind != RTTI_BUILDING && kind != RTTI_AIRCRAFT) {
        zone = TheMap.Zone_At(Get_Cell(), type->MovementZone, OnBridge);
    }
    const bool healer = Combat_Damage(-1) < 0;
    if (kind == RTTI_INFANTRY) {
        if (healer) {
            // A healer's requested kinds are thrown away and replaced by friendly infantry, or
            // friendly vehicles for a unit; only the range and area bits survive, so the search
            // keeps its shape.
            bits = (bits & (THREAT_RANGE | THREAT_AREA)) | THREAT_FRIENDLY | THREAT_INFANTRY;
        }
        if (Is_Engineer(*this)) {
            bits &= ~(THREAT_INFANTRY | THREAT_VEHICLES);
        }
    } else if (kind == RTTI_UNIT && healer) {
        bits = (bits & (THREAT_RANGE | THREAT_AREA)) | THREAT_FRIENDLY | THREAT_VEHICLES;
    }
    uint32_t mask = Kind_Mask(bits);
    const bool distributed = type->DistributedFire;
    // Cleared before each such search so that Pick_Distributed_Target sees only this round. Only
    // the ring search fills the lists; the whole-list search does not call keep.
    if (distributed) {
        CandidateTargets.Clear();
        CandidateValues.Clear();
    }
    const bool ally_searcher = healer || (Is_Engineer(*this) && Is_Computer(Owner));
    // The chosen-enemy and friendly filters; `allies` also drops allies.
    const auto passes = [&](const TechnoClass& candidate, bool allies) {
        const bool allied = Owner->Is_Ally(&candidate);
        if (allies && allied) {
            return false;
        }
        if (only_enemy && (candidate.Owner == nullptr || candidate.Owner->ID != Owner->Enemy)) {
            return false;
        }
        return (bits & THREAT_FRIENDLY) == 0 || allied;
    };
    const auto keep = [&](TechnoClass* candidate, int32_t value) {
        if (distributed) {
            CandidateTargets.Add(candidate);
            CandidateValues.Add(value);
        }
    };

    TechnoClass* best = nullptr;
    int32_t best_value = 0;
    // Without a range or area bit there is no centre to grow from, so the global lists are walked
    // and the highest score wins, the earlier object on a tie.
    if (!ring) {
        if ((mask & Kind_Bit(RTTI_AIRCRAFT)) != 0) {
            for (int32_t i = 0; i < Aircraft.Count(); ++i) {
                TechnoClass* const candidate = Aircraft[i];
                int32_t value = 0;
                if (passes(*candidate, true) && Evaluate_Object(bits, mask, -1, candidate, value, -1, centre) &&
                    value > best_value) {
                    best = candidate;
                    best_value = value;
                }
            }
        }
        // Lets aircraft on the ground count among vehicles. It is done after the aircraft pass, so
        // a request for vehicles alone does not bring in those in flight.
        if ((bits & THREAT_VEHICLES) != 0) {
            mask |= Kind_Bit(RTTI_AIRCRAFT);
        }
        for (int32_t i = 0; i < Technos.Count(); ++i) {
            TechnoClass* const candidate = Technos[i];
            int32_t value = 0;
            if (candidate != this && passes(*candidate, !ally_searcher) && candidate->Get_Layer() == GROUND_LAYER &&
                Evaluate_Object(bits, mask, -1, candidate, value, zone, centre) && value > best_value) {
                best = candidate;
                best_value = value;
            }
        }
        return best;
    }

    // A patrol searches with the wider mode even when range was asked for, which guarantees it at
    // least 1792 units.
    int32_t reach = Guard_Range((bits & THREAT_RANGE) != 0 && Mission != MISSION_PATROL ? 1 : 2);
    // 512 units are two cells, so a guarding healer does not wander far after patients.
    if (healer && Mission == MISSION_GUARD) {
        reach = 512;
    }
    int32_t radius = 0;
    if (reach == 0) {
        const int32_t range =
            Is_Multi_Weapon() ? Weapon_Range(CurrentWeaponIndex) : std::max(Weapon_Range(0), Weapon_Range(1));
        // With no search range, the weapon decides: a range of 1280 and an air bonus of 512 make 5
        // + 1 + 2 = 8 cells. The extra cell covers the part lost by whole-number division, and
        // Evaluate_Object still checks the exact range.
        radius = range / 256 + 1 + type->AirRangeBonus / 256;
    } else {
        radius = reach / 256;
    }
    // Ranges come from rules data; past the grid every ring is empty.
    radius = std::clamp(radius, 0, MapClass::GRID_SIDE);

    if ((bits & THREAT_AIR) != 0) {
        TechnoTracker.Scan(centre, radius);
        while (TechnoClass* const candidate = TechnoTracker.Fetch_Next()) {
            int32_t value = 0;
            // Allied aircraft off the ground are dropped even for healers and computer engineers;
            // other allies pass for those searchers.
            if (candidate == this || !passes(*candidate, candidate->Get_RTTI() == RTTI_AIRCRAFT || !ally_searcher) ||
                candidate->InLimbo || candidate->Get_Layer() == GROUND_LAYER ||
                !Evaluate_Object(bits, mask, reach, candidate, value, zone, centre)) {
                continue;
            }
            keep(candidate, value);
            if (value > best_value) {
                best = candidate;
                best_value = value;
            }
        }
    }
    if ((bits & THREAT_VEHICLES) != 0) {
        mask |= Kind_Bit(RTTI_AIRCRAFT);
    }
    // Exactly these two bits mean only air targets are wanted, and they have been handled, so the
    // cell rings are skipped.
    if (bits == (THREAT_RANGE | THREAT_AIR)) {
        return best;
    }

    const Cell middle = Cell_Of(centre);
    CellClass* wall = nullptr;
    int32_t wall_value = 0;
    const auto visit = [&](int32_t x, int32_t y) {
        const Cell cell(middle.X + x, middle.Y + y);
        if (!TheMap.In_Map(cell)) {
            return;
        }
        CellClass* const at = TheMap[cell];
        TechnoClass* candidate = nullptr;
        int32_t value = 0;
        if (Evaluate_Cell_Objects(bits, mask, reach, at, candidate, value, zone) && passes(*candidate, false)) {
            keep(candidate, value);
            if (value > best_value) {
                best = candidate;
                best_value = value;
            }
        }
        // Walls are weighed only while no techno has been found, so a real target seen earlier
        // keeps them out.
        if (best == nullptr) {
            if (const int32_t worth = Evaluate_Wall_Cell(*at); worth > wall_value) {
                wall = at;
                wall_value = worth;
            }
        }
    };
    // Visits each cell of a square ring once, nearest ring first. For r = 1 the two rows give six
    // cells and the side columns two. The r != 0 test keeps the middle cell from being visited,
    // and added to the candidate lists, twice.
    for (int32_t r = 0; r <= radius; ++r) {
        for (int32_t x = -r; x <= r; ++x) {
            visit(x, -r);
            if (r != 0) {
                visit(x, r);
            }
        }
        for (int32_t y = -r + 1; y <= r - 1; ++y) {
            visit(-r, y);
            visit(r, y);
        }
        // Ends the search early at two checkpoints: with a radius of 10 these are rings 2 and 5. A
        // target found in ring 3 therefore still competes with those in rings 4 and 5, but not
        // with anything beyond.
        if (best != nullptr && (r == radius / 4 || r == radius / 2)) {
            return best;
        }
        if (wall != nullptr) {
            return wall;
        }
    }
    return best;
}

// Runs the vetoes, then scores. On false, value is 0; on true it lies between 1 and INT32_MAX. A
// positive reach is a distance limit, 0 means the weapon's own range decides, and a negative one
// skips the distance test.
bool TechnoClass::Evaluate_Object(int32_t bits, int32_t mask, int32_t reach, TechnoClass* candidate, int32_t& value,
                                  int32_t zone, const Coordinate& from)
{
    value = 0;
    const TechnoTypeClass* type = Techno_Type_Class();
    const TechnoTypeClass* their_type = candidate != nullptr ? candidate->Techno_Type_Class() : nullptr;
    if (type == nullptr || their_type == nullptr || Owner == nullptr || candidate->Owner == nullptr) {
        return false;
    }
    const int32_t index = Get_Weapon_Index(candidate);
    const WeaponStruct* record = Get_Weapon(index);
    const WeaponTypeClass* weapon = Weapon_Of(record);
    const RTTIType kind = Get_RTTI();
    const RTTIType their_kind = candidate->Get_RTTI();
    const BuildingTypeClass* building = Building_Type(*candidate);
    const InfantryTypeClass* infantry = Infantry_Type(*this);
    CellClass* const their_cell = candidate->Get_Cell_Ptr();

    // Capturing and occupying need no shot, so the test for an illegal shot is skipped for those
    // searches.
    if ((bits & (THREAT_CAPTURE | THREAT_OCCUPIABLE | THREAT_ENGINEER)) == 0 &&
        Can_Fire_Without_Range(candidate, index) == FIRE_ILLEGAL) {
        return false;
    }
    if (candidate->EstimatedStrength <= 0 && type->VHPScan == 2) {
        return false;
    }
    // A share from 0.01 up to but not including 0.02 truncates to 1 and bars automatic targeting,
    // while 0.02 gives 2 and passes.
    if (weapon != nullptr && weapon->Warhead != nullptr &&
        static_cast<int32_t>(Verses_Of(*weapon->Warhead, their_type) * 100.0) == 1) {
        return false;
    }
    if (candidate->InLimbo || candidate->Strength == 0) {
        return false;
    }
    // A cloaked candidate is skipped unless our house has a positive count in its cell. The
    // ownership test compares houses, so cloaked allies are subject to it too.
    if (candidate->CloakState == 2 && candidate->Owner != Owner &&
        (their_cell == nullptr || !their_cell->Count_Is_Positive(Owner->ID))) {
        return false;
    }
    const MissionType their_mission = candidate->Mission;
    if (!candidate->IsSightEnabled ||
        (their_mission >= 0 && their_mission < MISSION_COUNT && MissionControl[their_mission].NoThreat) ||
        candidate->Get_Height() < -20) {
        return false;
    }
    if (zone != -1 && TheMap.Zone_At(candidate->Get_Cell(), type->MovementZone, candidate->OnBridge) != zone) {
        return false;
    }
    const bool allied = Owner->Is_Ally(candidate);
    // An ally is of interest only to a healer or a techno that can target friendlies, and only
    // while damaged. Types and infantry that attack allies bypass the whole block.
    if (allied && !Attacks_Allies(*this) && !type->AttackFriendlies) {
        if (Combat_Damage(-1) >= 0 && !Can_Target_Friendlies()) {
            return false;
        }
        if (candidate->Health_Ratio() >= 1.0) {
            return false;
        }
        // A healing unit works on the ground, so it leaves out patients in the air and aircraft
        // resting on a building's cell.
        if (kind == RTTI_UNIT) {
            if (their_kind == RTTI_AIRCRAFT &&
                (candidate->In_Air() || (their_cell != nullptr && their_cell->Cell_Building() != nullptr))) {
                return false;
            }
            if (!candidate->On_Ground()) {
                return false;
            }
        }
    }
    if (Scen != nullptr && Scen->Special.IsHarvesterImmune) {
        for (int32_t i = 0; i < Rules->HarvesterUnit.Count(); ++i) {
            if (static_cast<const TechnoTypeClass*>(Rules->HarvesterUnit[i]) == their_type) {
                return false;
            }
        }
    }
    // Height is ignored for a candidate in the air, so flying high does not put it out of reach.
    const double distance = Length(candidate->Center_Coord(), Center_Coord(), candidate->In_Air());
    if (reach > 0 && distance > reach) {
        return false;
    }
    if (reach == 0) {
        // An armed techno asks In_Range for the chosen weapon; without an armed record, the type's
        // guard range is the limit.
        if (Is_Armed_Record(record) ? !In_Range(candidate, index) : distance > type->GuardRange) {
            return false;
        }
    }
    // In a GAME_NORMAL session the player's technos do not react to what the player has not
    // discovered, aircraft excepted.
    if (Owner->Is_Player_Control() && Session.Type == GAME_NORMAL && !candidate->IsOwnedByPlayer &&
        !candidate->IsDiscoveredByPlayer && their_kind != RTTI_AIRCRAFT) {
        return false;
    }
    if (building != nullptr && building->InvisibleInGame) {
        return false;
    }
    // A candidate that reports Is_Grounded also passes where units are wanted, whatever its own
    // kind.
    if ((mask & Kind_Bit(their_kind)) == 0 &&
        !((mask & Kind_Bit(RTTI_UNIT)) != 0 && candidate->Is_Grounded())) {
        return false;
    }
    if (!their_type->LegalTarget) {
        return false;
    }
    if (Session.Type != GAME_NORMAL) {
        const bool passive = candidate->Owner->Type != nullptr && candidate->Owner->Type->MultiplayPassive;
        // An insignificant building still counts as a target when its owner is not a passive
        // house.
        const bool insignificant = their_type->Insignificant && !(building != nullptr && !passive);
        if (passive || insignificant) {
            const bool forbidden = IsFoot && TechnoTargetRows.Team_Forbids_Neutral != nullptr &&
                                   TechnoTargetRows.Team_Forbids_Neutral(*this);
            const bool engineer = infantry != nullptr && infantry->Engineer && building != nullptr &&
                                  building->NeedsEngineer && candidate->Owner != Owner;
            const bool occupier = infantry != nullptr && infantry->Occupier && building != nullptr &&
                                  TechnoTargetRows.Accepts_Occupant != nullptr &&
                                  TechnoTargetRows.Accepts_Occupant(*candidate, *this);
            // Passive or insignificant objects are left alone except by computer infantry that can
            // enter the building as engineer or occupier, and then only if its team does not
            // forbid it.
            if (infantry == nullptr || !Is_Computer(Owner) || building == nullptr || forbidden ||
                !(engineer || occupier)) {
                return false;
            }
        }
    }
    if (infantry != nullptr && infantry->VehicleThief && their_type->IsTrain) {
        return false;
    }
    if (candidate->Is_Disguised_To(Owner) && !type->DetectDisguise) {
        // The draw stands last, so a random number is used only for a computer owner while the
        // expose timer runs. Moving it forward would shift the generator for every later draw.
        const bool seen = candidate->DisguiseExposeTimer.Remaining() > 0 && Is_Computer(Owner) &&
                          Sync_Random(0, 99) <= Disguise_Detection_Percent(*Owner);
        if (!seen) {
            return false;
        }
    }
    if ((bits & THREAT_CAPTURE) != 0 && (building == nullptr || !building->Capturable)) {
        return false;
    }
    const bool friendly_fire = Can_Target_Friendlies();
    // Outside a team, a human's techno does not open fire by itself on buildings that are unarmed
    // or pose no threat.
    if (Team_State(*this) == 0 && Owner->Is_Human_Control() && building != nullptr && !candidate->Is_Grounded() &&
        (!candidate->Has_Weapon() || their_type->ThreatPosed == 0) && !friendly_fire) {
        return false;
    }
    // Technos that target friendlies look at buildings only: any that is not allied, and allied
    // ones only when they need repair.
    if (friendly_fire && (building == nullptr || (allied && !Wants_Repair(*candidate, *Owner)))) {
        return false;
    }
    if ((bits & THREAT_GROUND) != 0 && type->Storage <= 0) {
        return false;
    }
    CellClass* const own_cell = Get_Cell_Ptr();
    // On shared bridge cells one may be on the deck and the other beneath it; such a pair is not
    // matched.
    if (Is_Bridge_Cell(own_cell) && Is_Bridge_Cell(their_cell) && OnBridge != candidate->OnBridge) {
        return false;
    }

    // Kept in 64 bits because the bonuses below are added to a base of about 100000 and may be
    // doubled; the clamp at the end brings it back to 32.
    int64_t worth = static_cast<int64_t>(Threat_Value(candidate, from));
    // Of a full strength of 100, an estimate of 40 doubles the worth to finish the target off, 60
    // leaves it alone, and 0 or less halves it because enough damage is already on its way.
    if (type->VHPScan == 1) {
        if (candidate->EstimatedStrength <= 0) {
            worth /= 2;
        } else if (int64_t(candidate->EstimatedStrength) * 2 <= their_type->Strength) {
            worth *= 2;
        }
    }
    // With a chosen enemy, candidates of other houses fall to 1: still eligible, but behind nearly
    // anything the enemy owns. This precedes the building bonuses, which can raise them again.
    if (Owner->Enemy != -1 && candidate->Owner->ID != Owner->Enemy) {
        worth = 1;
    }
    if (building != nullptr) {
        // A power search adds 1000 per unit of output, so 200 adds 200000, and a building without
        // output drops to 0 and is refused below.
        if ((bits & THREAT_POWER) != 0) {
            worth = building->PowerOutput > 0 ? worth + int64_t(building->PowerOutput) * 1000 : 0;
        }
        if ((bits & THREAT_OCCUPIABLE) != 0) {
            worth += int64_t(building->MaxNumberOccupants) * 1000;
        }
        if ((bits & THREAT_ENGINEER) != 0 && building->NeedsEngineer) {
            worth += 1000;
        }
        if ((bits & THREAT_FACTORIES) != 0 && building->Factory == RTTI_NONE) {
            worth = 0;
        }
    }
    // An armed searcher asked for occupied targets accepts only a building with someone inside; an
    // unarmed one is not restricted here.
    if ((bits & THREAT_OCCUPIED) != 0 && Is_Armed_Record(record) &&
        !(building != nullptr && building->CanBeOccupied && Occupants(*candidate) > 0)) {
        worth = 0;
    }
    if (const double factor = Suppression_Factor(candidate->Get_Cell()); factor != 1.0) {
        worth = static_cast<int64_t>(double(worth) * factor);
    }
    // Must precede the clamp, which would lift 0 to 1 and revive refused candidates. A worth of 1
    // halved by suppression truncates to 0 and is refused here, while a negative worth passes and
    // becomes 1.
    if (worth == 0) {
        return false;
    }
    value = static_cast<int32_t>(std::clamp<int64_t>(worth, 1, INT32_MAX));
    return true;
}

// Judges one object per cell: the first in the list that suits the techno. If Evaluate_Object
// refuses it, the rest are not tried. The object may be set even when the result is false, so
// callers must go by the result.
bool TechnoClass::Evaluate_Cell_Objects(int32_t bits, int32_t mask, int32_t, CellClass* cell, TechnoClass*& object,
                                        int32_t& value, int32_t zone)
{
    object = nullptr;
    value = 0;
    const TechnoTypeClass* type = Techno_Type_Class();
    if (cell == nullptr || type == nullptr || Owner == nullptr) {
        return false;
    }
    const bool healer = Combat_Damage(-1) < 0;
    const bool ally_engineer = Is_Engineer(*this) && Mission == MISSION_AREA_GUARD;
    // When AltObject is set, its list is searched instead of the one at FirstObject, not in
    // addition to it.
    for (ObjectClass* at = cell->AltObject != nullptr ? cell->AltObject : cell->FirstObject; at != nullptr;
         at = at->Next) {
        TechnoClass* const techno = As_Techno(at);
        if (techno == nullptr || techno == this) {
            continue;
        }
        const bool allied = Owner->Is_Ally(techno);
        // Healers want damaged allies. Others want non-allies, or allies if the type or infantry
        // attacks them, or, for an engineer on area guard, an allied building in need of repair.
        const bool suits = healer ? allied && techno->Health_Ratio() < 1.0
                                  : !allied || type->AttackFriendlies || Attacks_Allies(*this) ||
                                        (ally_engineer && Wants_Repair(*techno, *Owner));
        if (suits) {
            object = techno;
            break;
        }
    }
    if (object == nullptr) {
        return false;
    }
    if (!healer && Owner->Is_Ally(object) && !(Is_Engineer(*this) && Is_Computer(Owner))) {
        return false;
    }
    // A reach of 0 makes weapon range the limit, and the zero coordinate makes Threat_Value
    // measure from this techno, not from the centre of the search.
    return Evaluate_Object(bits, mask, 0, object, value, zone, Coordinate{});
}

// Only the computer at a difficulty with DestroyWalls gets a score above 0. It is the range left
// over: range 1280 with the wall 768 away gives 512, so nearer walls win, and the caller ignores
// results of zero or less.
int32_t TechnoClass::Evaluate_Wall_Cell(CellClass& cell) const
{
    if (!Is_Computer(Owner) || !Difficulty_Of(*Owner).DestroyWalls) {
        return 0;
    }
    const int32_t overlay = cell.OverlayTypeIndex;
    if (overlay < 0 || overlay >= OverlayTypeRegistry.Count() || !OverlayTypeRegistry[overlay]->Wall) {
        return 0;
    }
    const int32_t index = Get_Weapon_Index(&cell);
    const WeaponTypeClass* weapon = Weapon_Of(Get_Weapon(Default_Weapon_Slot()));
    if (!In_Range(&cell, index) || weapon == nullptr || weapon->Warhead == nullptr || !weapon->Warhead->Wall ||
        (weapon->Projectile != nullptr && !weapon->Projectile->AG)) {
        return 0;
    }
    const int32_t wall_owner = cell.OverlayOwnerIndex;
    // An owner index of -1 means the wall belongs to nobody, so it is not asked about as an ally.
    if (wall_owner != -1 && Owner->Is_Ally(wall_owner)) {
        return 0;
    }
    Coordinate centre = cell.Center_Coord();
    centre.Z = 0;
    return Weapon_Range(index) - static_cast<int32_t>(Length(Center_Coord(), centre, false));
}

// Lowers the worth of targets near friendly buildings for weapons with Supress; 1.0 means no
// change. Each surrounding cell with an allied building halves the factor, so two such cells turn
// a worth of 100000 into 25000.
double TechnoClass::Suppression_Factor(const Cell& cell) const
{
    const WeaponTypeClass* weapon = Weapon_Of(Get_Weapon(Default_Weapon_Slot()));
    if (weapon == nullptr || !weapon->Supress || Owner == nullptr) {
        return 1.0;
    }
    double factor = 1.0;
    const int32_t rings = Rules->FireSupress / 256;
    const TRect<int32_t>& bounds = TheMap.CellBounds;
    const auto look = [&](int32_t x, int32_t y) {
        const Cell at(cell.X + x, cell.Y + y);
        // Checked before the map is indexed, because rings around a cell near the edge reach
        // outside the bounds.
        if (at.X < bounds.X || at.Y < bounds.Y || at.X >= bounds.X + bounds.Width || at.Y >= bounds.Y + bounds.Height) {
            return;
        }
        const ObjectClass* building = TheMap[at]->Cell_Building();
        if (building != nullptr && Owner->Is_Ally(building)) {
            factor /= 2.0;
        }
    };
    // Starts at 1, so the target's own cell is not counted, and stops before rings: a FireSupress
    // of 768 gives 3, which covers rings 1 and 2, or 24 cells. Below 512 no ring is looked at.
    for (int32_t r = 1; r < rings; ++r) {
        for (int32_t x = -r; x <= r; ++x) {
            look(x, -r);
            look(x, r);
        }
        for (int32_t y = -r + 1; y <= r - 1; ++y) {
            look(-r, y);
            look(r, y);
        }
    }
    return factor;
}
