/*
 * Gives a vehicle its own rules for shooting, disguise, display text, change of owner, death and
 * cell occupancy, often by wrapping the base-class method with checks before or after it. A shot
 * goes through Fire_At, which asks Can_Fire before the base class makes the bullet, then sees to
 * reload, firing animation and disguise exposure. Disguise_AI and Take_Disguise store the look and
 * house of a disguise, which the name and disguise queries read back. Passenger_Entered and
 * Passenger_Left move a temporal helper between gunner and vehicle and select the matching weapon.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/coordinate.h"
#include "foundation/dir_struct.h"
#include "io/text/string_table.h"
#include "locomotion/drive_rows.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/land_type.h"
#include "map/map.h"
#include "objects/core/object_rows.h"
#include "objects/effects/bullet.h"
#include "objects/units/move_queries.h"
#include "objects/units/unit.h"
#include "objects/units/unit_fire_rows.h"
#include "rules/bullet_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/rules_land.h"
#include "rules/terrain_type.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"

// The code here tests an entry for null before calling it, so a row may be left empty.
UnitFireRowTable UnitFireRows;

// Both entries of UnitFireRowTable start out with a default function, so there is no row to
// report.
std::vector<RowOwner> Unit_Fire_Missing_Rows()
{
    std::vector<RowOwner> list;
    return list;
}

namespace {

// Facing tolerance of a shot: 11.25 degrees, twice that for homing rounds.
constexpr int32_t AIM_TOLERANCE = 0x800;
constexpr int32_t HOMING_AIM_TOLERANCE = 0x1000;
// Threat bits that name kinds of target; a scan without any asks the
// weapons.
constexpr int32_t THREAT_KINDS = 0x1B978;
// Weapon index a vehicle selects, and rearms for, when the gunner who enters carries a temporal
// helper.
constexpr int32_t GUNNER_TEMPORAL_WEAPON = 7;
// The disguise holds on frames that are multiples of this.
constexpr int32_t DISGUISE_CHECK_PERIOD = 8;
constexpr double FULL_HEALTH = 1.0;

// Units in the current chain of owner changes, so a linked ring ends.
std::vector<const UnitClass*> ChangingOwner;

bool Is_Visceroid(const UnitTypeClass& type)
{
    return type.SmallVisceroid || type.LargeVisceroid;
}

// Folds two cases into one null: no weapon slot at this index, and a slot that holds no weapon.
const WeaponTypeClass* Weapon_At(const TechnoClass& techno, int32_t index)
{
    const WeaponStruct* record = techno.Get_Weapon(index);
    return record != nullptr ? record->Weapon : nullptr;
}

// Other targets than objects, such as cells, are measured from centre to centre. The target must
// not be null, because a failed cast falls through to its Center_Coord.
DirStruct Direction_Toward(const ObjectClass& from, AbstractClass* target)
{
    if (const auto* object = dynamic_cast<const ObjectClass*>(target)) {
        return from.Direction_To(object);
    }
    DirStruct out;
    return Coord_Direction(out, from.Center_Coord(), target->Center_Coord());
}

// The range test guards the array read; a land index outside the table counts as not buildable.
bool Land_Is_Buildable(int32_t land)
{
    return land >= 0 && land < LAND_COUNT && LandCharacteristics[land].Buildable;
}

// Whether the coordinate stands at deck height over its cell.
bool At_Deck_Height(const CellClass& cell, const Coordinate& coord)
{
    // A coordinate exactly BRIDGE_HEIGHT above the ground already counts as on the deck.
    return coord.Z >= cell.Height_At(coord) + ObjectClass::BRIDGE_HEIGHT;
}

// Appends `text` to `out` at `at`, keeping room for the terminator.
void Append_Text(WideChar* out, int32_t& at, const WideChar* text)
{
    // The limit leaves the last place for the terminator, so text that is too long is cut. The
    // terminator goes where the next call starts writing, so a following append overwrites it and
    // the pieces join up. Null text adds nothing.
    for (; text != nullptr && *text != 0 && at < UnitClass::FULL_NAME_LENGTH - 1; ++text) {
        out[at++] = *text;
    }
    out[at] = 0;
}

// The tooltip's tip for what mans the turret.
const char* Turret_Tip(const FootClass* gunner, const WideChar*& name)
{
    name = nullptr;
    const auto* type = gunner != nullptr ? dynamic_cast<const InfantryTypeClass*>(gunner->Techno_Type_Class()) : nullptr;
    if (type == nullptr) {
        // An empty turret and a gunner who is not infantry share this tip.
        return "Tip:Rocket";
    }
    if (type->Engineer) {
        return "Tip:Repair";
    }
    if (type->Civilian) {
        return "Tip:Rocket";
    }
    const WeaponTypeClass* weapon = Weapon_At(*gunner, 0);
    if (weapon != nullptr && weapon->Warhead != nullptr && weapon->Warhead->Bullets) {
        return "Tip:MachineGun";
    }
    name = type->UIText;
    return nullptr;
}

// The temporal helper goes to `to`, and when `from` was rearming, `to`
// takes the shot and rearms for weapon `weapon`.
void Hand_Temporal(TechnoClass& from, TechnoClass& to, int32_t weapon)
{
    // `from` must hold a helper, since the owner row gets a reference made from this pointer; both
    // callers test for it. Clearing the old pointer leaves the helper with one holder.
    to.TemporalImUsing = from.TemporalImUsing;
    from.TemporalImUsing = nullptr;
    if (UnitFireRows.Temporal_Owner != nullptr) {
        UnitFireRows.Temporal_Owner(*to.TemporalImUsing, to);
    }
    // A swap in the middle of rearming starts a whole new delay on the receiver, worked out by the
    // receiver for `weapon`. The time left on the old holder's timer is not carried over, and a
    // swap cannot be used to skip the wait.
    if (from.RearmTimer.Remaining() > 0) {
        ++to.CurrentBurstIndex;
        to.RearmTimer.Start(to.Rearm_Delay(weapon));
    }
}

}  // namespace

int32_t Unit_Vehicle_Frame(const TechnoClass& techno)
{
    const auto* unit = dynamic_cast<const UnitClass*>(&techno);
    return unit != nullptr ? unit->FiringFrame : -1;
}

bool Unit_Fire_Blocked(const ObjectClass& target)
{
    const auto* unit = dynamic_cast<const UnitClass*>(&target);
    // The counter rests at -1, so 0 already means the death frames have begun.
    return unit != nullptr && unit->DeathCounter != -1;
}

void Unit_Take_Disguise(TechnoClass& firer, ObjectClass& target)
{
    if (auto* unit = dynamic_cast<UnitClass*>(&firer)) {
        unit->Take_Disguise(&target);
    }
}

// ---- Firing ----

FireError UnitClass::Can_Fire(AbstractClass* target, int32_t index, bool check_range) const
{
    // The checks below run in order and the first objection is the answer, so FIRE_OK is left for
    // a shot that passes them. A spawner whose row answers non-zero is busy before the base class
    // is asked.
    if (SpawnManager != nullptr && DriveRows.Spawn_Controls != nullptr && DriveRows.Spawn_Controls(*this) != 0) {
        return FIRE_BUSY;
    }
    const FireError base = TechnoClass::Can_Fire(target, index, check_range);
    // A DeployToFire type always should deploy to fire: only the ground
    // decides.
    if ((base == FIRE_OK || base == FIRE_FACING) && Type != nullptr && Type->DeployToFire) {
        // FIRE_FACING is let in here as well, so on a slope or unbuildable land the vehicle hears
        // FIRE_DEPLOY before it is told to turn. On flat buildable land the base answer stands.
        const CellClass* cell = Get_Cell_Ptr();
        if (Is_Map_Cell(cell) && (cell->SlopeType != 0 || !Land_Is_Buildable(cell->LandType))) {
            return FIRE_DEPLOY;
        }
    }
    if (base != FIRE_OK) {
        return base;
    }
    if (FlagE && In_Radio_Contact() && Contact_With(0) != nullptr && Contact_With(0)->Get_RTTI() == RTTI_BUILDING) {
        return FIRE_CANT;
    }
    // Negative damage heals, so the target has to be a grounded techno with something to repair; a
    // health ratio of exactly 1.0 is refused.
    if (Combat_Damage(-1) < 0) {
        const auto* techno = dynamic_cast<const TechnoClass*>(target);
        if (techno == nullptr || !techno->Is_Grounded() || techno->Health_Ratio() >= FULL_HEALTH) {
            return FIRE_ILLEGAL;
        }
    }
    const WeaponTypeClass* weapon = Weapon_At(*this, index);
    if (weapon == nullptr || Type == nullptr) {
        return FIRE_CANT;
    }
    // Having a destination counts as moving. MobileFire allows a shot on the way, except for
    // weapons that use fire or spark particles.
    if (Destination != nullptr && (!Type->MobileFire || weapon->UseFireParticles || weapon->UseSparkParticles)) {
        return FIRE_MOVING;
    }
    // A ROT of 0 means the round cannot steer: it needs a turret at rest and the narrow aim
    // tolerance. A weapon without a projectile is treated the same way.
    const int32_t rot = weapon->Projectile != nullptr ? weapon->Projectile->ROT : 0;
    // VehicleFlagD lets a turret fire while it turns; nothing sets it yet.
    if (!VehicleFlagD && IsTurretTurning != 0 && rot == 0) {
        return FIRE_ROTATING;
    }
    if (!weapon->OmniFire && !Is_Visceroid(*Type)) {
        // Without a turret the whole body has to point at the target.
        const DirStruct facing = Type->Turret ? FacingC.Current() : BodyFacing.Current();
        // The sign gives just the side of the error, so its size is compared. An error of -3000
        // stops a plain round (limit 2048) but not a homing one (limit 4096).
        const int32_t off = std::abs(int32_t(Direction_Toward(*this, target).Difference_To(facing)));
        if (off > (rot != 0 ? HOMING_AIM_TOLERANCE : AIM_TOLERANCE)) {
            return FIRE_FACING;
        }
    }
    if (Locomotor) {
        // A non-zero verdict is cast to FireError unchanged, so a locomotor's values must match
        // that enum.
        if (const int32_t verdict = Locomotor->Get_Action_Override(); verdict != 0) {
            return static_cast<FireError>(verdict);
        }
    }
    return FIRE_OK;
}

BulletClass* UnitClass::Fire_At(AbstractClass* target, int32_t index)
{
    const WeaponTypeClass* weapon = Weapon_At(*this, index);
    if (weapon == nullptr || Type == nullptr) {
        return nullptr;
    }
    // Worked out before TechnoClass::Fire_At runs, so it describes this shot whatever that call
    // does to the burst index.
    bool sync_pending = false;
    if (index == 0 && FiringFrame != -1) {
        // A burst of 0 or less fires single shots.
        const int32_t shot = weapon->Burst > 0 ? CurrentBurstIndex % weapon->Burst : 0;
        // Sync frames are looked up for the first two shots of a burst. With a Burst of 3 and a
        // CurrentBurstIndex of 4, 4 % 3 = 1 and the second entry decides; a third shot counts as
        // unsynced.
        sync_pending = shot >= 0 && shot < 2 && Type->FiringSyncFrame[shot] != -1;
    }
    // Range is checked here regardless of what the caller has tested before.
    if (Can_Fire(target, index, true) != FIRE_OK) {
        return nullptr;
    }
    BulletClass* const bullet = TechnoClass::Fire_At(target, index);
    if (bullet == nullptr) {
        return nullptr;
    }
    // A type with an Ammo of 0 or less has no stock to refill, and a ManualReload type is not
    // refilled by this countdown.
    if (Type->Ammo > 0 && Ammo < Type->Ammo && !Type->ManualReload) {
        Start_Reload_Countdown();
    }
    // Four FiringFrames set the counter to 7. For a synced shot the running animation is left
    // alone, because a restart would upset the frames that the rest of the burst is measured
    // against.
    if (!sync_pending && Type->FiringFrames > 0) {
        FiringFrame = Type->FiringFrames * 2 - 1;
    }
    if (bullet->Type != nullptr && bullet->Type->Scalable) {
        bullet->Register_Scalable();
    }
    // Disguise_AI waits for this timer before it puts on a new disguise, so a shot delays the next
    // one by the weapon's blink time.
    if (Type->DisguiseWhenStill) {
        DisguiseExposeTimer.Start(weapon->DisguiseFakeBlinkTime);
    }
    return bullet;
}

AbstractClass* UnitClass::Greatest_Threat(int32_t bits, const Coordinate& centre, bool only_enemy)
{
    // Under human control a DeployToFire type picks no target by this scan; a computer house's
    // vehicle goes on to search.
    if (Type != nullptr && Type->DeployToFire && Owner != nullptr && Owner->Is_Human_Control()) {
        return nullptr;
    }
    if ((bits & THREAT_KINDS) == 0) {
        // With turrets to choose from, the slot in use decides what is worth scanning for.
        // Otherwise the first two weapons are joined, so a target that suits either one is found.
        if (Type != nullptr && Type->TurretCount > 0) {
            if (const WeaponStruct* record = Get_Weapon_Slot(); record != nullptr && record->Weapon != nullptr) {
                bits |= record->Weapon->Allowed_Threats();
            }
        } else {
            for (const int32_t index : {0, 1}) {
                if (const WeaponTypeClass* weapon = Weapon_At(*this, index)) {
                    bits |= weapon->Allowed_Threats();
                }
            }
        }
    }
    return FootClass::Greatest_Threat(bits, centre, only_enemy);
}

// ---- Disguise ----

bool UnitClass::Is_Disguised_To(HouseClass* house) const
{
    if (!IsDisguised) {
        return false;
    }
    // Allies of the owner see through the disguise, and so does a house whose counter on the
    // vehicle's cell is set.
    if (house != nullptr) {
        if (Owner != nullptr && Owner->Is_Ally(house)) {
            return false;
        }
        const CellClass* cell = Get_Cell_Ptr();
        if (Is_Map_Cell(cell) && cell->Cell_Counter_B(house->ID_Number())) {
            return false;
        }
    }
    // A disguise without a house, such as terrain, works on whoever is left. One that shows a
    // house works on that house and its allies. For a null `house`, just the first kind holds.
    return DisguiseHouse == nullptr || DisguiseHouse == house || (house != nullptr && DisguiseHouse->Is_Ally(house));
}

ObjectTypeClass* UnitClass::Get_Disguise(bool ignore_alliance) const
{
    // Answers from the local player's view: allies of the owner get the real type. Pass true to
    // read the stored disguise itself, as Take_Disguise must.
    if (!ignore_alliance && Owner != nullptr && PlayerPtr != nullptr && Owner->Is_Ally(PlayerPtr)) {
        return Type;
    }
    return DisguiseType;
}

HouseClass* UnitClass::Get_Disguise_House(bool ignore_alliance) const
{
    // The same test as in Get_Disguise, so type and house stay a matching pair when both are asked
    // with the same argument.
    if (!ignore_alliance && Owner != nullptr && PlayerPtr != nullptr && Owner->Is_Ally(PlayerPtr)) {
        return Owner;
    }
    return DisguiseHouse;
}

void UnitClass::Take_Disguise(AbstractClass* object)
{
    if (object == nullptr) {
        return;
    }
    // A case that returns leaves the present disguise untouched; one that breaks has replaced both
    // type and house before the flag is set at the end.
    switch (object->Get_RTTI()) {
    case RTTI_TERRAIN:
        DisguiseType = static_cast<ObjectClass*>(object)->Get_Type();
        DisguiseHouse = nullptr;
        break;
    case RTTI_CELL: {
        const int32_t overlay = static_cast<CellClass*>(object)->OverlayTypeIndex;
        // The index test also guards the registry read. Nothing has been written yet, so a refused
        // cell does not leave half a disguise.
        if (!Can_Attack_Object(object) || overlay < 0 || overlay >= OverlayTypeRegistry.Count()) {
            return;
        }
        DisguiseType = OverlayTypeRegistry[overlay];
        DisguiseHouse = nullptr;
        break;
    }
    case RTTI_UNIT: {
        const auto* other = static_cast<UnitClass*>(object);
        // A vehicle passes on the look it wears; without a disguise there is nothing to copy.
        if (!other->IsDisguised) {
            return;
        }
        // True skips the alliance test, which would otherwise yield the real vehicle when its
        // owner is the local player's ally.
        DisguiseType = other->Get_Disguise(true);
        DisguiseHouse = other->Get_Disguise_House(true);
        break;
    }
    default:
        return;
    }
    Set_Disguised_Flag(1);
}

void UnitClass::Clear_Disguised_Flag()
{
    // The flag goes first, so the radar refresh that follows deals with a vehicle no longer
    // disguised.
    TechnoClass::Clear_Disguised_Flag();
    Radar_Update();
    DisguiseType = nullptr;
    DisguiseHouse = nullptr;
}

void UnitClass::Disguise_AI()
{
    const bool moving = Locomotor && Locomotor->Is_Moving();
    const bool wants = !IsDisguised && !moving && Type != nullptr && Type->DisguiseWhenStill && !In_Radio_Contact();
    // Driving drops the disguise at once, without regard to who is near.
    if (moving) {
        if (IsDisguised) {
            Clear_Disguised_Flag();
        }
        return;
    }
    CellClass* const cell = Get_Cell_Ptr();
    // The neighbours are scanned on frames 17 to 23 but not on 16 or 24, where the code goes
    // straight on to the disguise itself.
    if (GameFrame % DISGUISE_CHECK_PERIOD != 0 && Is_Map_Cell(cell) && Owner != nullptr) {
        // On a bridge tile the deck's object lists of the neighbours are read, otherwise their
        // ground lists, so units on the other level do not expose the vehicle.
        const bool deck = cell->Is_Bridge_Tile();
        for (int32_t direction = 0; direction < 8; ++direction) {
            CellClass* const next = cell->Adjacent_Cell(direction);
            if (!Is_Map_Cell(next)) {
                continue;
            }
            for (ObjectClass* object = deck ? next->AltObject : next->FirstObject; object != nullptr;
                 object = object->Next) {
                if (object->IsTechno && !Owner->Is_Ally(object)) {
                    // The timer restarts even when no disguise is worn, so a techno that is no
                    // ally holds off the next disguise for as long as it stays close.
                    DisguiseExposeTimer.Start(Rules != nullptr ? Rules->InfantryBlinkDisguiseTime : 0);
                    Clear_Disguised_Flag();
                    return;
                }
            }
        }
    }
    if (wants && DisguiseExposeTimer.Remaining() <= 0 && Rules != nullptr &&
        Rules->DefaultMirageDisguises.Count() > 0) {
        // Both bounds can be drawn: three entries give 0 to 2. The count test above keeps the
        // upper bound from becoming -1.
        const int32_t pick = Scen->RandomNumber(0, Rules->DefaultMirageDisguises.Count() - 1);
        DisguiseType = Rules->DefaultMirageDisguises[pick];
        DisguiseHouse = nullptr;
        Set_Disguised_Flag(1);
    }
}

// ---- Names, pips, facings ----

const WideChar* UnitClass::Full_Name() const
{
    if (Type == nullptr) {
        return FootClass::Full_Name();
    }
    if (Is_Disguised_To(PlayerPtr) && DisguiseType != nullptr) {
        // A disguise of nobody's shows no name.
        return DisguiseHouse != nullptr ? DisguiseType->UIText : u"";
    }
    if (Type->TurretCount > 0 && Type->HasTurretTooltips) {
        const WideChar* tip = nullptr;
        // A null label means `tip` already points at the gunner type's text.
        if (const char* label = Turret_Tip(Cargo.Attached_Object(), tip)) {
            tip = StringTable_Fetch(label, __FILE__, __LINE__);
        }
        // The buffer is scratch text, not state.
        WideChar* const out = const_cast<UnitClass*>(this)->FullNameBuffer;
        int32_t at = 0;
        Append_Text(out, at, tip);
        Append_Text(out, at, u" ");
        Append_Text(out, at, Type->UIText);
        // The text lives in the unit's own buffer, so the next call for this unit overwrites it.
        return out;
    }
    return Type->UIText;
}

int32_t UnitClass::Pip_Count() const
{
    if (Type == nullptr || Type->PipScale != TechnoTypeClass::PIP_XELORITE) {
        return TechnoClass::Pip_Count();
    }
    if (Type->Storage <= 0) {
        return 0;
    }
    // Adding 0.5 rounds to the nearest pip. With a Storage of 40 and 5 pips, a load of 14 gives
    // 1.75 + 0.5, so 2 pips; a load of 3 gives 0.375 + 0.5, so none.
    return static_cast<int32_t>(double(ResourceLoad.Get_Total_Amount()) / Type->Storage * Type->Max_Pips() + 0.5);
}

double UnitClass::Fill_Ratio() const
{
    if (Type == nullptr || !(Type->Harvester || Type->Weeder)) {
        return 0.0;
    }
    // Without storage the vehicle counts as full, which avoids a division by zero and keeps it
    // from gathering.
    if (Type->Storage <= 0) {
        return 1.0;
    }
    return double(ResourceLoad.Get_Total_Amount()) / Type->Storage;
}

DirStruct UnitClass::Turret_Facing() const
{
    return Type != nullptr && Type->Turret ? FacingC.Current() : BodyFacing.Current();
}

DirStruct UnitClass::Firing_Facing() const
{
    return Turret_Facing();
}

// ---- Owner, death, notices ----

bool UnitClass::Change_Owner(HouseClass* house, bool)
{
    if (house == Owner) {
        return false;
    }
    IsLinked = false;
    // For two vehicles linked to each other, A enters itself and calls B, and B finds A in the
    // list and does not call back. The owner test at the top could not end the ring, since A's own
    // change comes after its partner's.
    ChangingOwner.push_back(this);
    if (UnitClass* const linked = LinkedUnit;
        linked != nullptr && std::find(ChangingOwner.begin(), ChangingOwner.end(), linked) == ChangingOwner.end()) {
        linked->Change_Owner(house, true);
        // The owner change made every holder let go of it.
        LinkedUnit = linked;
        linked->IsLinked = true;
    }
    const bool changed = FootClass::Change_Owner(house, true);
    ChangingOwner.pop_back();
    return changed;
}

void UnitClass::Record_Death(TechnoClass* killer)
{
    if (AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
        // A tag that passes to a survivor must not report the vehicle destroyed, so the three
        // events are held back when WordL is not -1 and the row confirms it.
        const bool held = WordL != -1 && UnitFireRows.Tag_Holds_Last_Line != nullptr &&
                          UnitFireRows.Tag_Holds_Last_Line(*AttachedTag);
        if (!held) {
            // The order is fixed: attack, alternative, plain. The attack event needs a killer; the
            // other two are sprung without one.
            for (const int32_t event : {EVENT_DESTROYED_BY_ATTACK, EVENT_DESTROYED_ALT, EVENT_DESTROYED}) {
                // A sprung event may end the vehicle's life.
                if ((event != EVENT_DESTROYED_BY_ATTACK || killer != nullptr) && IsActive &&
                    AttachedTag != nullptr) {
                    ObjectRows.Spring_Event(*AttachedTag, event, *this, nullptr);
                }
            }
        }
    }
    TechnoClass::Record_Death(killer);
}

bool UnitClass::Receive_Notice(int32_t code, int32_t)
{
    if (Type == nullptr) {
        return false;
    }
    // When Leave_Dock_On_Notice declines, the notice counts as not handled.
    if (code == NOTICE_LEAVE_DOCK && (Type->BalloonHover || Type->JumpJet) && Leave_Dock_On_Notice()) {
        return true;
    }
    if (code == NOTICE_CRASHED && Type->Crashable) {
        // The height is set first so the death weapon goes off on the ground. Un_Init has to be
        // last, because the unit is finished with after it.
        Set_Height(0);
        Fire_Death_Weapon(0);
        Un_Init();
        return true;
    }
    return false;
}

bool UnitClass::Remove_From_Map()
{
    // Read before the removal, while the vehicle still has its place on the map; the flag is taken
    // from this cell.
    const Cell cell = Get_Cell();
    const bool removed = FootClass::Remove_From_Map();
    if (removed && FlagHouse != -1) {
        if (FlagHouse >= 0 && FlagHouse < Houses.Count() && Houses[FlagHouse] != nullptr &&
            UnitRows.Flag_Remove != nullptr) {
            UnitRows.Flag_Remove(*Houses[FlagHouse], cell);
        }
        // Reset even when the house index was unusable, so a later removal does not repeat the
        // step.
        FlagHouse = -1;
    }
    return removed;
}

void UnitClass::Init()
{
    TechnoClass::Init();
    if (Type == nullptr) {
        return;
    }
    if (HouseClass* const house = Owner) {
        // A type on the country's list starts as a veteran whatever its kind, while the house-wide
        // flag leaves out naval and untrainable types.
        const bool country_veteran = house->Type != nullptr && house->Type->VeteranUnits.ID(Type) >= 0;
        if (country_veteran || (house->VehiclesStartVeteran && !Type->Naval && Type->Trainable)) {
            Veterancy.Set_Veteran(true);
        }
    }
    if (Type->Gunner) {
        // No gunner is aboard yet, so it starts with the weapon that Passenger_Left goes back to.
        Select_Weapon(0);
    }
}

// ---- Map marks ----

void UnitClass::Set_Occupy_Bit(const Coordinate& coord)
{
    CellClass* const cell = TheMap.Cell_At_Coord(coord);
    if (!Is_Map_Cell(cell)) {
        return;
    }
    // Height alone is not enough to mark the deck: without a deck in the cell the ground flags are
    // used.
    const bool deck = At_Deck_Height(*cell, coord) && cell->Has_Bridge_Deck() != 0;
    (deck ? cell->AltOccupyFlags : cell->OccupyFlags) |= OCCUPY_VEHICLE;
}

void UnitClass::Clear_Occupy_Bit(const Coordinate& coord)
{
    CellClass* const cell = TheMap.Cell_At_Coord(coord);
    if (!Is_Map_Cell(cell)) {
        return;
    }
    // By height alone: the bridge may be gone since the bit was set.
    const bool deck = At_Deck_Height(*cell, coord);
    uint8_t& bits = deck ? cell->AltOccupyFlags : cell->OccupyFlags;
    // Takes out the vehicle bit and leaves the other marks in the byte as they are.
    bits &= uint8_t(~OCCUPY_VEHICLE);
    // Vehicles share a cell for a moment when one follows another: the one
    // that stays keeps the cell marked, or others take it for free.
    for (const ObjectClass* object = deck ? cell->AltObject : cell->FirstObject; object != nullptr;
         object = object->Next) {
        // A unit in limbo is not on the map and does not hold the cell.
        if (object != this && object->Get_RTTI() == RTTI_UNIT && !object->InLimbo) {
            bits |= OCCUPY_VEHICLE;
            break;
        }
    }
}

// ---- Gunner ----

void UnitClass::Passenger_Entered(FootClass* passenger)
{
    if (passenger == nullptr) {
        return;
    }
    // The helper moves first. The weapon from IFVMode is selected after it, so that choice wins
    // when the passenger brings both.
    if (passenger->TemporalImUsing != nullptr) {
        Hand_Temporal(*passenger, *this, GUNNER_TEMPORAL_WEAPON);
        Select_Weapon(GUNNER_TEMPORAL_WEAPON);
    }
    if (const TechnoTypeClass* type = passenger->Techno_Type_Class()) {
        Select_Weapon(type->IFVMode);
    }
}

void UnitClass::Passenger_Left(FootClass* passenger)
{
    // Weapon 0 is the passenger's own, whose delay applies if the vehicle was still rearming.
    if (passenger != nullptr && TemporalImUsing != nullptr) {
        Hand_Temporal(*this, *passenger, 0);
    }
    // Runs for a null passenger too, so the vehicle falls back to its first weapon.
    Select_Weapon(0);
}

// ---- Small queries ----

bool UnitClass::Is_EMP_Locked() const
{
    // A vehicle playing its death frames counts as locked, whatever the base class says.
    return DeathCounter != -1 || TechnoClass::Is_EMP_Locked();
}

bool UnitClass::Is_Grounded() const
{
    // A vehicle without a type counts as grounded.
    return Type == nullptr || !Type->NonVehicle;
}

bool UnitClass::Is_Undeployed() const
{
    return TransitionA.Is_Idle();
}

InfantryTypeClass* UnitClass::Crew_Type() const
{
    return TechnoClass::Crew_Type();
}

bool UnitClass::Can_Attack_Move() const
{
    return TechnoClass::Can_Attack_Move();
}

bool UnitClass::Is_Ground_Foot_Type() const
{
    return TechnoClass::Is_Ground_Foot_Type();
}
