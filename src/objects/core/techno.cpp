/*
 * Builds, equips and tears down the part shared by combat objects, and answers small questions
 * about them for other modules. Construction registers the object and sets its timers; Init
 * follows once the concrete class knows its type and creates the helpers that type needs; the
 * destructor frees them and leaves the registries. Some of these steps run through function
 * pointers in TechnoLifeRows, each tested first, so a null one skips its step.
 */
#include "objects/core/techno.h"

#include "ai/house.h"
#include "app/globals.h"
#include "display/screen_rows.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "objects/core/capture_manager.h"
#include "objects/core/object_rows.h"
#include "objects/core/spawn_manager.h"
#include "objects/core/techno_rows.h"
#include "objects/effects/temporal.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"

namespace {

// A fresh registration: appended, or skipped when the list may not grow.
template <class T>
void Join(DynamicVectorClass<T>& list, T item)
{
    list.Add(item);
}

// Clears the three scan lists and makes them grow by 10. CandidateValues stands outside the loop
// because it holds integers, so its pointer cannot share the initializer list. Both constructors
// call this, since the lists are not saved.
void Reset_Vectors(TechnoClass& techno)
{
    for (auto* list : {&techno.CandidateTargets, &techno.FiredAtTargets}) {
        list->Clear();
        list->Set_Growth_Step(10);
    }
    techno.CandidateValues.Clear();
    techno.CandidateValues.Set_Growth_Step(10);
}

// The first weapon's warhead, or null.
const WarheadTypeClass* First_Warhead(const TechnoTypeClass& type)
{
    const WeaponStruct* record = type.Weapon_Record(0);
    if (record == nullptr || record->Weapon == nullptr) {
        return nullptr;
    }
    return record->Weapon->Warhead;
}

}  // namespace

TechnoClass::TechnoClass(HouseClass* owner)
    : Owner(owner)
{
    CountdownB.Start(0);
    RadarFlashTimer.Start(0);
    TargetScanTimer.Start(45);
    IronCurtainTimer.Start(0);
    IronCurtainEffectTimer.Start(0);
    DisguiseBlockTimer.Start(0);
    DisguiseExposeTimer.Start(0);
    ReloadTimer.Start(0);
    CloakTimer.Start(0);
    CloakDelayTimer.Start(0);
    RearmTimer.Start(0);
    TargetLaserTimer.Start(0);
    LastTargetScanFrame = GameFrame;
    Reset_Vectors(*this);
    if (owner != nullptr) {
        OriginalSide = owner->SideIndex;
    }
    AudioHandle_Init(TurretSound);
    Join(Technos, this);
    Join(HouseTrackers, static_cast<AbstractClass*>(this));
    IsTechno = true;
    // Outside a scenario (tools, tests of the bare class) there is no
    // synchronised generator to draw from.
    if (Scen != nullptr) {
        // Each construction inside a scenario takes one number from the shared generator, so
        // adding, dropping or moving a draw here shifts the numbers later callers get.
        RandomPhase = static_cast<uint16_t>(Scen->RandomNumber());
    }
}

TechnoClass::TechnoClass(const NoInitClass& marker)
    : RadioClass(marker)
{
    IsTechno = true;
    CloakStage = 0;
    CloakTimer.Start(0);
    CloakRate = 0;
    CloakStep = 1;
    TurretRecoil = RecoilStruct{};
    BarrelRecoil = RecoilStruct{};
    Reset_Vectors(*this);
    AudioHandle_Init(TurretSound);
    // ID gives a negative index for an object not in the list; the test keeps a techno that is
    // already registered from being entered twice.
    if (Technos.ID(this) < 0) {
        Join(Technos, this);
    }
}

TechnoClass::~TechnoClass()
{
    if (PlanningToken != nullptr && TechnoLifeRows.Release_Planning_Token != nullptr) {
        TechnoLifeRows.Release_Planning_Token(*this);
    }
    PlanningToken = nullptr;
    delete CaptureManager;
    CaptureManager = nullptr;
    delete SpawnManager;
    SpawnManager = nullptr;
    delete TemporalImUsing;
    TemporalImUsing = nullptr;
    AudioHandle_Stop_Now(TurretSound);
    Owner = nullptr;
    IsOwnedByPlayer = false;
    Technos.Delete(this);
    HouseTrackers.Delete(static_cast<AbstractClass*>(this));
    if (AttachedEffect != nullptr) {
        if (TechnoLifeRows.Remove_Attached_Effect != nullptr) {
            TechnoLifeRows.Remove_Attached_Effect(*AttachedEffect);
        }
        AttachedEffect = nullptr;
    }
    AnimTrackers.Delete(static_cast<AbstractClass*>(this));
}

// Meant to run once per new techno: the helper pointers are overwritten without deleting earlier
// ones. Without a type it stops after the player flag.
void TechnoClass::Init()
{
    if (Owner != nullptr) {
        IsOwnedByPlayer = Owner == PlayerPtr;
    }
    TechnoTypeClass* type = Techno_Type_Class();
    if (type == nullptr) {
        return;
    }
    if (type->BombSight != 0 && TechnoLifeRows.Add_Bomb_Spotter != nullptr) {
        TechnoLifeRows.Add_Bomb_Spotter(*this);
    }
    if (type->Spawns != nullptr && TechnoLifeRows.Make_Spawn_Manager != nullptr) {
        SpawnManager = TechnoLifeRows.Make_Spawn_Manager(*this);
    }
    // Only weapon 0 decides about these helpers; a warhead on another slot creates none. The three
    // tests are independent, so one warhead may ask for several.
    if (const WarheadTypeClass* warhead = First_Warhead(*type); warhead != nullptr) {
        if (warhead->MindControl) {
            CaptureManager = new CaptureManagerClass(this);
        }
        if (warhead->Parasite && Get_RTTI() != RTTI_BUILDING && TechnoLifeRows.Make_Parasite != nullptr) {
            TechnoLifeRows.Make_Parasite(*this);
        }
        if (warhead->Temporal && TechnoLifeRows.Make_Temporal != nullptr) {
            // Record 0 needs no second null test, because First_Warhead gives a warhead only after
            // checking both the record and its weapon.
            TemporalImUsing = TechnoLifeRows.Make_Temporal(*this, type->Weapon_Record(0)->Weapon->Damage);
        }
    }
    if (type->CanDisguise && type->PermaDisguise) {
        IsDisguised = true;
        DisguiseHouse = Owner;
        // Side 0 takes the allied disguise; any other side, and a techno without an owner, takes
        // the soviet one.
        const bool allied = Owner != nullptr && Owner->SideIndex == 0;
        DisguiseType = allied ? static_cast<ObjectTypeClass*>(Rules->AlliedDisguise)
                              : static_cast<ObjectTypeClass*>(Rules->SovietDisguise);
    }
    TurretRecoil.RecoilData = type->TurretRecoilData;
    BarrelRecoil.RecoilData = type->BarrelRecoilData;
    TurretSoundIdle = 1;
    IsTurretTurning = 0;
}

int32_t TechnoClass::Owner_House_Index() const
{
    return Owner != nullptr ? Owner->ID : -1;
}

TechnoTypeClass* TechnoClass::Techno_Type_Class() const
{
    return static_cast<TechnoTypeClass*>(Get_Type());
}

bool TechnoClass::Has_Turret() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    return type != nullptr && type->Turret;
}

bool TechnoClass::Has_Ability(int32_t ability) const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type == nullptr || ability < 0 || ability >= ABILITY_COUNT) {
        return false;
    }
    if (Veterancy.Is_Veteran()) {
        return type->VeteranAbilities[ability];
    }
    // An elite keeps what a veteran has: an ability set only in VeteranAbilities holds at both
    // ranks, one set only in EliteAbilities is false for a veteran and true here.
    if (Veterancy.Is_Elite()) {
        return type->VeteranAbilities[ability] || type->EliteAbilities[ability];
    }
    return false;
}

// ---- Answers to the object and map rows ----

namespace {

// Relies on IsTechno, which both constructors set, instead of a run-time type check; the flag on
// any other class would make the static_cast invalid.
const TechnoClass* As_Techno(const ObjectClass& object)
{
    return object.IsTechno ? static_cast<const TechnoClass*>(&object) : nullptr;
}

}  // namespace

bool Techno_Cell_Clear(ObjectClass& object, CellClass& cell)
{
    const TechnoTypeClass* type = object.Techno_Type_Class();
    if (type == nullptr) {
        return true;
    }
    // The zone is read at the destination cell but on the object's own level: the same OnBridge
    // goes to both calls, so zone and clearance refer to one layer.
    const int32_t zone = TheMap.Zone_At(cell.MapCoords, type->MovementZone, object.OnBridge);
    return cell.Is_Clear_To_Move(type->SpeedType, false, false, zone, type->MovementZone, -1, object.OnBridge);
}

bool Techno_Arriving(const ObjectClass& object)
{
    const TechnoClass* techno = As_Techno(object);
    return techno != nullptr && techno->FlagA;
}

bool Techno_Sight_Enabled(TechnoClass& techno)
{
    return techno.IsSightEnabled;
}

void Map_Scatter(ObjectClass& object, const Coordinate& threat, bool forced, bool unconditional)
{
    object.Scatter(threat, forced, unconditional);
}

bool Map_Is_Elite(const ObjectClass& object)
{
    const TechnoClass* techno = As_Techno(object);
    return techno != nullptr && techno->Veterancy.Is_Elite();
}

bool Map_Has_Scatter_Ability(const ObjectClass& object)
{
    const TechnoClass* techno = As_Techno(object);
    return techno != nullptr && techno->Has_Ability(ABILITY_SCATTER);
}

HouseClass* Map_Techno_House(const ObjectClass& object)
{
    const TechnoClass* techno = As_Techno(object);
    // Null has two meanings here: the object is no techno, or the techno has no owner.
    return techno != nullptr ? techno->Owner : nullptr;
}
