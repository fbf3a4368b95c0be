// The per-frame update shared by every combat object.
#include <algorithm>
#include <cstdint>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "audio/audio_handle.h"
#include "display/tactical.h"
#include "game/audio/voc.h"
#include "map/cell.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_ai_rows.h"
#include "objects/core/techno_damage.h"
#include "objects/core/techno_rows.h"
#include "objects/core/techno_target_rows.h"
#include "objects/core/techno_type.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

// Runs one frame of a combat object by working through its state in a fixed order: predicted
// damage, turret, rank, visibility behind buildings, target, cloak, flash, radar and paralysis.
// Steps owned by other parts of the game are called through this table of function pointers, and
// each is tested for null first. Several independent rules may clear the target during the same
// frame, so later steps must test it again. The object can go inactive along the way, which is why
// IsActive is checked after the tilt step and again after the base update and the bomb.
TechnoAIStepRows TechnoAIRows;

namespace {

constexpr const char* PARTICLES = "Particles, particle systems, bouncing and voxel debris";
constexpr const char* SPAWNS = "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager";

// A predicted strength still owed this much catches up from here.
constexpr int32_t PREDICTED_FLOOR = -30;
// The fire check runs on frames that are multiples of this.
constexpr int32_t FIRE_CHECK_PERIOD = 16;
// Veterancy ranks of Get_Rank.
constexpr int32_t RANK_ELITE = 0;
constexpr int32_t RANK_VETERAN = 1;
// CloakState values.
constexpr int32_t UNCLOAKED = 0;
constexpr int32_t CLOAKED = 2;

const BuildingTypeClass* Building_Type_Of(const AbstractClass* object)
{
    // The RTTI test must come first, because it is what justifies the static_cast to ObjectClass
    // below. Callers read null as "not a building", which also covers a null object.
    if (object == nullptr || object->Get_RTTI() != RTTI_BUILDING) {
        return nullptr;
    }
    return dynamic_cast<const BuildingTypeClass*>(static_cast<const ObjectClass*>(object)->Get_Type());
}

void Announce_Promotion(TechnoClass& techno, int32_t sound)
{
    // Only the player's own technos are announced. The elite flash is set by the caller, so it
    // happens for every house.
    if (techno.Owner == nullptr || !techno.Owner->Is_Player_Control()) {
        return;
    }
    // A sound of -1 skips only the effect; the spoken line is still played.
    if (sound != -1) {
        TechnoDamageStepRows::Play_Sound_At(sound, techno.Coord);
    }
    if (HouseRows.Speak_Name != nullptr) {
        HouseRows.Speak_Name("EVA_UnitPromoted", -1, -1);
    }
}

// A computer techno keeps an allied target only for the work it can do
// there: an engineer's building, an overpowerable building for an electric
// assault, or a building that takes it in.
bool May_Keep_Allied_Target(const TechnoClass& techno, AbstractClass* target)
{
    // Allied targets that are not buildings fail here, so a computer techno lets go of allied
    // units at once.
    const BuildingTypeClass* const building = Building_Type_Of(target);
    if (building == nullptr) {
        return false;
    }
    if (techno.Get_RTTI() == RTTI_INFANTRY) {
        const auto* infantry = dynamic_cast<const InfantryTypeClass*>(techno.Techno_Type_Class());
        if (infantry != nullptr && infantry->Engineer) {
            return true;
        }
    }
    // The electric assault is looked for in weapon slot 1 alone. The armed-record test runs before
    // the weapon pointer is followed, so a techno without that weapon falls through to the
    // occupancy question.
    const WeaponStruct* const secondary = techno.Get_Weapon(1);
    if (building->Overpowerable && TechnoClass::Is_Armed_Record(secondary) && secondary->Weapon->Warhead != nullptr &&
        secondary->Weapon->Warhead->ElectricAssault) {
        return true;
    }
    // The cast holds because a non-null building type has already proved the target to be a
    // building. With no row installed the answer is false and the target is dropped.
    return TechnoTargetRows.Accepts_Occupant != nullptr &&
           TechnoTargetRows.Accepts_Occupant(*static_cast<const TechnoClass*>(target), techno);
}

// Healers of a computer house, and repair vehicles aimed at aircraft they
// cannot reach, let go.
bool Healer_Drops_Target(const TechnoClass& techno)
{
    // Negative combat damage marks a healer; a techno that does ordinary damage leaves here and
    // keeps its target.
    if (techno.Target == nullptr || techno.Combat_Damage(-1) >= 0) {
        return false;
    }
    // A healer of a computer house keeps only allied targets. Human-controlled healers skip this
    // test and can still lose an aircraft below.
    if (techno.Owner != nullptr && !techno.Owner->Is_Human_Control() && !techno.Owner->Is_Ally(techno.Target)) {
        return true;
    }
    if (techno.Get_RTTI() != RTTI_UNIT || techno.Target->Get_RTTI() != RTTI_AIRCRAFT) {
        return false;
    }
    const auto* const aircraft = static_cast<const ObjectClass*>(techno.Target);
    if (aircraft->In_Air()) {
        return true;
    }
    // An aircraft on the ground is still out of reach while a building occupies its cell.
    const CellClass* const cell = aircraft->Get_Cell_Ptr();
    return cell != nullptr && cell->Cell_Building() != nullptr;
}

}  // namespace

std::vector<RowOwner> Techno_AI_Missing_Rows()
{
    std::vector<RowOwner> list;
    // Spawn_Update is the one entry the struct leaves null by default, so its step does nothing
    // until another part of the game fills it.
    LIST_MISSING_ROW(list, TechnoAIRows, Spawn_Update, SPAWNS);
    LIST_MISSING_ROW(list, TechnoAIRows, Damage_Sparks, PARTICLES);
    return list;
}

void TechnoClass::AI()
{
    HealthBarRequested = false;
    Update_Invulnerable_Effect();

    // Damage already on its way is forgotten a little at a time.
    if (EstimatedStrength > Strength) {
        EstimatedStrength = Strength;
    }
    // Bit 4 is set on four frames out of every eight, for example 4 to 7, so the estimate regains
    // 4 points per eight frames. Anything below the floor jumps up first: -200 becomes -29 in one
    // step, then -28.
    if ((GameFrame & 4) != 0 && EstimatedStrength < Strength) {
        EstimatedStrength = std::max(EstimatedStrength, PREDICTED_FLOOR) + 1;
    }

    TechnoTypeClass* const type = Techno_Type_Class();
    if (type != nullptr && type->Turret) {
        if (IsTurretTurning != 0) {
            // TurretSoundIdle separates the first frame of a turn, which stops the old sound and
            // starts a new one, from later frames, which only move it. Without the flag the sound
            // would restart every frame.
            if (TurretSoundIdle != 0) {
                AudioHandle_Stop(TurretSound);
                if (type->TurretRotateSound != -1) {
                    VocClass::Play_At(type->TurretRotateSound, Coord, TurretSound);
                }
                TurretSoundIdle = 0;
            } else {
                // The running sound follows the techno.
                VocClass::Play_Attached(Coord, TurretSound);
            }
        } else {
            AudioHandle_Stop(TurretSound);
            TurretSoundIdle = 1;
        }
    }

    const int32_t rank = Veterancy.Get_Rank();
    // A last rank of -1 means none has been recorded yet, so a techno that starts out as a veteran
    // is not announced on its first update.
    if (rank != LastVeterancyRank && LastVeterancyRank != -1 && Rules != nullptr) {
        if (rank == RANK_ELITE) {
            Announce_Promotion(*this, Rules->UpgradeEliteSound);
            FlashCount = Rules->EliteFlashTimer;
        } else if (rank == RANK_VETERAN) {
            Announce_Promotion(*this, Rules->UpgradeVeteranSound);
        }
    }
    LastVeterancyRank = rank;

    if (Has_Voxel_Model()) {
        if (TechnoAIRows.Update_Tilt != nullptr) {
            TechnoAIRows.Update_Tilt(*this);
        }
        // The tilt step may take the techno out of play, and nothing below may run on an inactive
        // one.
        if (!IsActive) {
            return;
        }
    }

    // Hidden behind a tall building: buildings need more than one cover.
    const RTTIType kind = Get_RTTI();
    const CellClass* const cell = Get_Cell_Ptr();
    const int32_t cover = cell != nullptr ? cell->AdjacentCount : 0;
    const BuildingTypeClass* const own_building = Building_Type_Of(this);
    // One cover is enough to hide a unit, while a building needs at least two and a type that
    // allows it. Aircraft are never treated as hidden.
    const bool hidden = kind == RTTI_BUILDING ? own_building != nullptr && own_building->CanBeHidden && cover > 1
                                              : kind != RTTI_AIRCRAFT && cover != 0;
    if (hidden) {
        Point2D point;
        if (TacticalMap != nullptr) {
            TacticalMap->Coord_To_Client(Center_Coord(), point);
        }
        Show_Behind_Marker(point, Tactical::ViewRect);
    } else if (AttachedEffect != nullptr) {
        if (kind != RTTI_BUILDING) {
            AnimTrackers.Delete(static_cast<AbstractClass*>(this));
        }
        // The member is cleared before the effect is removed, so nothing called during the removal
        // finds the old pointer on this techno.
        AnimClass* const effect = AttachedEffect;
        AttachedEffect = nullptr;
        Techno_Remove_Attached_Effect(*effect);
    }

    if (Target != nullptr && Owner != nullptr && !Owner->Is_Human_Control() && Owner->Is_Ally(Target) &&
        !May_Keep_Allied_Target(*this, Target)) {
        Assign_Target(nullptr);
    }

    if (GameFrame % FIRE_CHECK_PERIOD == 0 && Target != nullptr && Mission != MISSION_CAPTURE &&
        Mission != MISSION_SABOTAGE) {
        // Range is left out on purpose of this check: a target that is merely too far away
        // survives it and is judged by the range rule further down.
        const FireError error = Can_Fire_Without_Range(Target, Get_Weapon_Index(Target));
        if (error == FIRE_ILLEGAL || error == FIRE_CANT) {
            Assign_Target(nullptr);
        }
    }

    if (type != nullptr && type->TurretRecoil) {
        Recoil_Update(TurretRecoil);
        Recoil_Update(BarrelRecoil);
    }

    if (type != nullptr && type->IsChargeTurret && type->TurretCount > 0) {
        // Picks a turret by the share of the reload still left. With 4 turrets and a delay of 60,
        // 60 frames left gives 4, clamped to 3; 30 left gives 2; 14 left gives 0. The product is
        // taken in 64 bits so it cannot overflow, and a zero delay skips the division.
        const int32_t left = RearmTimer.Remaining();
        int32_t turret = 0;
        if (LastRearmDelay > 0 && left > 0) {
            turret = int32_t(int64_t(type->TurretCount) * left / LastRearmDelay);
        }
        CurrentTurretNumber = std::clamp(turret, 0, type->TurretCount - 1);
    }

    if (TransitionA.Is_Running()) {
        TransitionA.Update();
    }
    if (CountdownTicks > 0) {
        --CountdownTicks;
    }

    if (AutoTargetFlag && Is_Idle_Mission(Mission)) {
        Assign_Target(nullptr);
    }

    RadioClass::AI();

    if (TargetScanTimer.Expired()) {
        // A queued attack-move replaces the normal scan even when its own scan row is null.
        if (TechnoAIRows.Is_Queued_Attack_Move != nullptr && TechnoAIRows.Is_Queued_Attack_Move(*this)) {
            if (TechnoAIRows.Queued_Attack_Move_Scan != nullptr) {
                TechnoAIRows.Queued_Attack_Move_Scan(*this);
            }
        } else if (Is_Moving_Mission(Mission)) {
            Try_Target_Scan();
        }
    }

    if (AttachedBomb != nullptr && TechnoAIRows.Bomb_Update != nullptr) {
        TechnoAIRows.Bomb_Update(*AttachedBomb);
    }

    // The base update and the bomb can both end the techno, so this guards healing, cloaking and
    // all the steps after them.
    if (!IsActive) {
        return;
    }

    if (TechnoAIRows.Should_Self_Heal != nullptr && TechnoAIRows.Should_Self_Heal(*this)) {
        ++Strength;
    }
    Drop_Recovered_Smoke();

    Update_Cloak(false);
    if (SpawnManager != nullptr && TechnoAIRows.Spawn_Update != nullptr) {
        TechnoAIRows.Spawn_Update(*SpawnManager);
    }

    // Update_Cloak leaves an uncloaked techno alone if it cannot cloak by itself, so the cloak a
    // field gives has to be started from here.
    const bool in_field = In_Cloak_Field();
    if ((CloakState == UNCLOAKED && in_field) || (CloakState == CLOAKED && !in_field)) {
        Enter_Cloak_Field();
    }

    if (Healer_Drops_Target(*this)) {
        Assign_Target(nullptr);
    }

    // Under a mind controller's orders the target stays whatever the range.
    if (kind != RTTI_AIRCRAFT && Target != nullptr && !Keeps_Target_Out_Of_Range() && !Can_Keep_Target(Target) &&
        !In_Range_Of_Target(Target) && !(IsFoot && MindControlledBy != nullptr)) {
        Assign_Target(nullptr);
    }

    if (kind != RTTI_BUILDING) {
        Advance_Stage();
    }

    // The phase is saved before Advance_Flash changes it. A building's screen area is registered
    // as dirty only on frames where the phase really flips.
    const bool was_lit = FlashPhase;
    if (Advance_Flash()) {
        Mark(MARK_CHANGE);
        if (kind == RTTI_BUILDING && FlashPhase != was_lit) {
            Tactical::Register_Dirty_Area(Get_Screen_Rect(), false);
        }
    }

    if (TechnoAIRows.Damage_Sparks != nullptr) {
        TechnoAIRows.Damage_Sparks(*this);
    }

    Update_Radar(false);

    // The decrement sits inside the test, so the recovery block runs once, on the frame the count
    // goes from 1 to 0, and not on later frames at zero.
    if (EMPLockRemaining > 0 && --EMPLockRemaining == 0) {
        if (kind == RTTI_BUILDING) {
            // This leaves the whole update, so a building invisible in the game skips the
            // power-up, the radar check and the sparkle stop. A step added below this block would
            // be skipped for it too.
            if (own_building != nullptr && own_building->InvisibleInGame) {
                return;
            }
            if (TechnoAIRows.Power_Up_Building != nullptr) {
                TechnoAIRows.Power_Up_Building(*this);
            }
            if (own_building != nullptr && own_building->Radar && Owner != nullptr &&
                TechnoAIRows.Recheck_Radar != nullptr) {
                TechnoAIRows.Recheck_Radar(*Owner);
            }
        } else if (IsFoot && TechnoAIRows.Power_On != nullptr) {
            TechnoAIRows.Power_On(*this);
        }
        if (TechnoAIRows.Stop_EMP_Sparkles != nullptr) {
            TechnoAIRows.Stop_EMP_Sparkles(*this);
        }
    }
}
