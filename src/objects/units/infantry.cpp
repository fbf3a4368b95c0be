/*
 * Builds, registers, saves and tears down foot soldiers, and answers simple questions about their
 * type and current sequence. The constructor makes the locomotor, lists the soldier and runs Init,
 * which counts it into its house; the destructor undoes these steps. Load and Save share one field
 * list, so the record has the same order both ways. The free functions at the end create soldiers
 * for other code, give a cyborg its second life and tell whether a target is dying. Type may be
 * null throughout, and the methods that read it test for that.
 */
#include "objects/units/infantry.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/com_error.h"
#include "foundation/crc.h"
#include "objects/core/detach.h"
#include "objects/core/foot_record.h"
#include "objects/core/game_flags.h"
#include "objects/core/save_stream.h"
#include "objects/core/target.h"
#include "objects/core/techno_weapon_rows.h"
#include "objects/effects/anim.h"
#include "objects/units/unit_reaction_rows.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"

namespace {

// Locomotors are made as any class object the program may run elsewhere.
constexpr uint32_t LOCOMOTOR_CONTEXT = 7;
constexpr int32_t CELL_LEPTONS = 256;
constexpr int32_t HALF_CELL = 128;
// A cyborg's second life starts with this share of its type's strength.
constexpr double SECOND_LIFE_SHARE = 0.25;

// The order of these lines is the record's layout, for reading and writing alike: moving, adding
// or dropping one makes existing records unreadable. Save passes a const soldier and Load a
// mutable one, hence the template.
template <class Stream, class Soldier>
void Transfer_Fields(Stream& stream, Soldier& s)
{
    Transfer(stream, s.Type);
    Transfer(stream, s.Sequence);
    Transfer(stream, s.Countdown.Started);
    Transfer(stream, s.Countdown.Reserved);
    Transfer(stream, s.Countdown.Duration);
    Transfer(stream, s.Fear);
    Transfer(stream, s.ScriptFlag);
    Transfer(stream, s.IsTechnician);
    Transfer(stream, s.CountdownFlag);
    Transfer(stream, s.IsProne);
    Transfer(stream, s.IsBlocked);
    Transfer(stream, s.IsDeployPending);
    Transfer(stream, s.WaterState);
    Transfer(stream, s.IsSecondLifeUsed);
    Transfer(stream, s.IsAttackingAllies);
}

}  // namespace

InfantryClass::InfantryClass(InfantryTypeClass* type, HouseClass* house)
    : FootClass(house)
    , Type(type)
{
    Countdown.Start(0);
    // The ID has to exist before TargetIndex takes it as the key below.
    Create_ID();
    // The locomotor comes before every listing: when making it raises, no
    // list is left holding the infantry.
    if (type != nullptr) {
        // If this raises, C++ destroys the bases but does not run ~InfantryClass, so a listing
        // made earlier would never be undone.
        Locomotor.CreateInstance(type->Locomotor, nullptr, LOCOMOTOR_CONTEXT);
        Locomotor->Attach_To_Object(static_cast<IPersistStream*>(this));
    }
    Infantry.Add(this);
    InfantryClass::Init();
    BodyFacing.Set_Turn_Rate(TURN_RATE);
    TargetIndex.Add_Index(ID, this);
}

InfantryClass::~InfantryClass()
{
    // An answer of -1 means the house can no longer build this type, so it is asked to work out
    // its build lists again.
    if (GameActive && Type != nullptr && Owner != nullptr && Owner->Can_Build(Type, false, false) == -1) {
        Owner->RecalcNeeded = true;
    }
    // Counted out in a game or not: its house counted it in at Init.
    if (Owner != nullptr) {
        Owner->Tracking_Remove(this);
    }
    if (GameActive && Type != nullptr) {
        // A factory-made infantry that never loaded has no locomotor.
        if (Locomotor) {
            Locomotor->Stop_Stepping();
        }
        // The state is reset before the soldier leaves the map. The call names FootClass, so the
        // infantry's own Remove_From_Map is not run here.
        WaterState = WATER_UNKNOWN;
        IsProne = false;
        Sequence = SEQUENCE_READY;
        FootClass::Remove_From_Map();
    }
    Detach_This_From_All(this, true);
    Infantry.Delete(this);
    Leave_Target_Index(this);
    IsActive = false;
}

void InfantryClass::Init()
{
    TechnoClass::Init();
    // Comes before the type test, so an owned soldier without a type is counted too and the
    // destructor's Tracking_Remove has its match.
    if (Owner != nullptr) {
        Owner->Tracking_Add(this);
    }
    if (Type == nullptr) {
        return;
    }
    if (Owner != nullptr) {
        // ID gives a list position, so 0 is a hit as well. A type on the country's list starts
        // veteran even if it is not Trainable; the house-wide bonus requires Trainable.
        const bool country_veteran = Owner->Type != nullptr && Owner->Type->VeteranInfantry.ID(Type) >= 0;
        if (country_veteran || (Owner->InfantryStartVeteran && Type->Trainable)) {
            Veterancy.Set_Veteran(true);
        }
    }
    Strength = Type->Strength;
    EstimatedStrength = Type->Strength;
    // -1 stands for not set: with Ammo 5, an InitialAmmo of -1 starts with 5 rounds and one of 0
    // starts empty.
    Ammo = Type->InitialAmmo != -1 ? Type->InitialAmmo : Type->Ammo;
    CanCloak = Type->Cloakable;
}

void InfantryClass::Detach(AbstractClass* target, bool all)
{
    FootClass::Detach(target, all);
    // When the type itself goes away the pointer is cleared, and the null tests elsewhere then
    // treat the soldier as untyped.
    if (target != nullptr && target == static_cast<AbstractClass*>(Type)) {
        Type = nullptr;
    }
}

ObjectTypeClass* InfantryClass::Get_Type() const
{
    return Type;
}

HRESULT InfantryClass::Load(IStream* stream)
{
    return Load_Foot_Record(
        *this, stream,
        [this](LoadStream& in) {
            // The value is judged only if reading succeeded. SEQUENCE_NONE is accepted;
            // SEQUENCE_COUNT is the first value refused.
            Transfer_Fields(in, *this);
            // The sequence indexes the type's sequence table.
            if (SUCCEEDED(in.Result()) &&
                (Sequence < SEQUENCE_NONE || Sequence >= InfantryTypeClass::SEQUENCE_COUNT)) {
                in.Fail(E_FAIL);
            }
        },
        [this] { Type = nullptr; });
}

HRESULT InfantryClass::Save(IStream* stream, int32_t clear_dirty)
{
    // The foot part goes first because Load expects it there; if it fails, none of the infantry's
    // fields are written.
    if (const HRESULT result = FootClass::Save(stream, clear_dirty); FAILED(result)) {
        return result;
    }
    SaveStream out(stream);
    Transfer_Fields(out, std::as_const(*this));
    return out.Result();
}

void InfantryClass::Compute_CRC(CRCAccumulator& crc) const
{
    FootClass::Compute_CRC(crc);
    crc.Add_Long(Sequence);
    // The frames left are added, not the start and duration. ScriptFlag, IsDeployPending and
    // WaterState are saved but stay out of the digest.
    crc.Add_Long(Countdown.Remaining());
    crc.Add_Long(Fear);
    for (const bool flag : {IsTechnician, CountdownFlag, IsProne, IsBlocked, IsSecondLifeUsed}) {
        crc.Add_Bool(flag);
    }
}

bool InfantryClass::Is_Deployer() const
{
    return Type != nullptr && Type->Deployer;
}

bool InfantryClass::Has_Undeploy_Delay() const
{
    // A delay of 0 counts as having one.
    return Type != nullptr && Type->UndeployDelay > -1;
}

bool InfantryClass::Has_Deploy_Fire() const
{
    return Type != nullptr && Type->DeployFire;
}

// Undeploying is not part of the set, so Is_Deployed turns false as soon as that sequence starts.
bool InfantryClass::In_Deploy_Set() const
{
    return Sequence == SEQUENCE_DEPLOY || Sequence == SEQUENCE_DEPLOYED || Sequence == SEQUENCE_DEPLOYED_FIRE ||
           Sequence == SEQUENCE_DEPLOYED_IDLE;
}

bool InfantryClass::Is_Idle_Sequence(int32_t sequence)
{
    switch (sequence) {
    case SEQUENCE_IDLE1:
    case SEQUENCE_IDLE2:
    case SEQUENCE_WET_IDLE1:
    case SEQUENCE_WET_IDLE2:
    case SEQUENCE_HOVER:
    case SEQUENCE_CHEER:
        return true;
    default:
        return false;
    }
}

bool InfantryClass::Is_Death_Sequence(int32_t sequence)
{
    // The ranges rely on the enum keeping Die1 to Die5, and the three air deaths, next to each
    // other.
    return (sequence >= SEQUENCE_DIE1 && sequence <= SEQUENCE_DIE5) || sequence == SEQUENCE_WET_DIE1 ||
           sequence == SEQUENCE_WET_DIE2 ||
           (sequence >= SEQUENCE_AIR_DEATH_START && sequence <= SEQUENCE_AIR_DEATH_FINISH);
}

bool InfantryClass::Is_Deployed() const
{
    return Is_Deployer() && In_Deploy_Set();
}

// True means the soldier lives on, crawling. A forced death, a type that is not a Cyborg and a
// second death all return false and change nothing.
bool Infantry_Second_Life(ObjectClass& object, bool forced)
{
    // Stand-ins of other classes may answer the infantry kind.
    auto* const infantry = object.Get_RTTI() == RTTI_INFANTRY ? dynamic_cast<InfantryClass*>(&object) : nullptr;
    if (forced || infantry == nullptr) {
        return false;
    }
    InfantryClass& soldier = *infantry;
    if (soldier.Type == nullptr || !soldier.Type->Cyborg || soldier.IsSecondLifeUsed) {
        return false;
    }
    if (Rules != nullptr && Rules->InfantryExplode != nullptr) {
        new AnimClass(Rules->InfantryExplode, soldier.Coord, 0, 1, AnimClass::DEFAULT_FLAGS, 0);
    }
    // The fraction is dropped: strength 125 gives 31. Strength 3 would give 0, so the floor of 1
    // keeps the soldier alive.
    soldier.Strength = std::max(1, static_cast<int32_t>(soldier.Type->Strength * SECOND_LIFE_SHARE));
    soldier.IsSecondLifeUsed = true;
    // Forced, so that the crawl can replace a sequence that may not be interrupted.
    soldier.Do_Action(SEQUENCE_CRAWL, true);
    return true;
}

ObjectClass* Infantry_Create_One_Of(InfantryTypeClass& type, HouseClass* house)
{
    return new InfantryClass(&type, house);
}

bool Infantry_Create_And_Place(InfantryTypeClass& type, Cell cell, HouseClass* house)
{
    auto* const soldier = new InfantryClass(&type, house);
    // Aims at the cell's centre: cell 10 gives 10 * 256 + 128 = 2688.
    if (soldier->Place_On_Map(Coordinate(cell.X * CELL_LEPTONS + HALF_CELL, cell.Y * CELL_LEPTONS + HALF_CELL, 0),
                              0)) {
        return true;
    }
    // Nothing else holds it yet.
    delete soldier;
    return false;
}

bool Infantry_Is_Dying(const ObjectClass& target)
{
    // Gives null for anything but infantry, which then counts as not dying.
    const auto* const soldier = dynamic_cast<const InfantryClass*>(&target);
    return soldier != nullptr && soldier->Is_Death_Sequence();
}

TechnoClass* Infantry_Make_Crew(InfantryTypeClass& type, HouseClass* house)
{
    // Only the COM error becomes null; other exceptions pass through. The two creating functions
    // above let the COM error through as well.
    try {
        return new InfantryClass(&type, house);
    } catch (const ComErrorException&) {
        // A type without a usable locomotor has no crew to let out.
        return nullptr;
    }
}
