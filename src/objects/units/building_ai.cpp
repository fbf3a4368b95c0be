// A building's per-frame logic, its animation modes and idle entry.
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "audio/audio_handle.h"
#include "foundation/debug.h"
#include "game/audio/voc.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/effects/anim.h"
#include "objects/effects/temporal.h"
#include "objects/units/building.h"
#include "objects/units/building_ai_rows.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "ui/options.h"

BuildingAIStepRows BuildingAIRows;

std::vector<RowOwner> Building_AI_Missing_Rows()
{
    constexpr const char* AIRCRAFT = "Aircraft I and the fly locomotor";
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, BuildingAIRows, Free_Aircraft, AIRCRAFT);
    LIST_MISSING_ROW(list, BuildingAIRows, Exit_Aircraft, AIRCRAFT);
    return list;
}

namespace {

constexpr int32_t BUILDUP = 0;
constexpr int32_t IDLE = 1;
constexpr int32_t ACTIVE = 2;
// The firestorm wall's idle flicker: every eighth frame, at the joins that
// run straight (shapes 5 and 10), one time in 16.
constexpr int32_t FIRESTORM_FRAME_MASK = 7;
constexpr int32_t FIRESTORM_CHANCE_MASK = 15;
constexpr int32_t FIRESTORM_STRAIGHT_A = 5;
constexpr int32_t FIRESTORM_STRAIGHT_B = 10;
constexpr uint32_t ANIM_FLAGS = 0x600;

// The idle and active slots made again during set-up, in this order.
constexpr int32_t SETUP_SLOTS[] = {17, 3, 4, 5, 6};

void Delete_Fires(BuildingClass& building)
{
    for (AnimClass*& fire : building.FireAnims) {
        delete fire;
        fire = nullptr;
    }
}

// The type's record for the mode; null for no type or a mode past them.
const BuildingAnimControl* Mode_Record(const BuildingClass& building, int32_t mode)
{
    if (building.Type == nullptr || mode < 0 || mode >= BuildingTypeClass::ANIM_CONTROL_COUNT) {
        return nullptr;
    }
    return &building.Type->AnimControls[mode];
}

// The stage restarts at the mode's first frame, at its rate (scaled by the
// game speed for a Normalized type, except the build-up).
void Start_Mode_Stage(BuildingClass& building, int32_t mode)
{
    const BuildingAnimControl* const record = Mode_Record(building, mode);
    if (record == nullptr) {
        return;
    }
    const bool scaled = building.Type->Normalized && mode != BUILDUP;
    building.Stage = record->Start;
    building.StageRate = scaled ? Options.Scaled_Rate(record->Rate) : record->Rate;
    building.StageTimer.Start(building.StageRate);
}

}  // namespace

bool BuildingClass::Is_Operating_State() const
{
    return Mission != MISSION_CONSTRUCTION && Mission != MISSION_SELLING;
}

void BuildingClass::Begin_Mode(int32_t mode)
{
    QueuedMode = mode;
    if (CurrentMode != -1 && mode != BUILDUP && ScenarioInit == 0) {
        return;
    }
    CurrentMode = mode;
    if (ScenarioInit > 0) {
        for (const int32_t slot : SETUP_SLOTS) {
            Play_Slot(slot);
        }
    }
    Start_Mode_Stage(*this, mode);
}

bool BuildingClass::Enter_Idle_Mode(bool initial, bool)
{
    if (initial && ScenarioInit == 0 && !RandomMapActive) {
        Begin_Mode(BUILDUP);
        Assign_Mission(MISSION_CONSTRUCTION, false);
    } else {
        // Set down standing: counted in its house's tallies and ready to
        // produce at once.
        IsPlayerCounted = true;
        IsFactoryReady = true;
        Begin_Mode(IDLE);
        Assign_Mission(MISSION_GUARD, false);
    }
    return false;
}

void BuildingClass::Produce_Cash()
{
    if (Type == nullptr || CashTimer.Remaining() != 1) {
        return;
    }
    CashTimer.Start(Type->ProduceCashDelay);
    if (Owner == nullptr || Owner->IsDefeated) {
        return;
    }
    if (Type->ProduceCashAmount > 0) {
        Owner->Add_Money(Type->ProduceCashAmount);
    } else {
        Owner->Spend_Money(-Type->ProduceCashAmount);
    }
}

void BuildingClass::AI()
{
    // A warped building is erased in its own frames, as a mobile object is.
    if (TemporalTargetingMe != nullptr) {
        TemporalTargetingMe->AI();
        if (!IsActive) {
            return;
        }
    }
    if (Type == nullptr) {
        TechnoClass::AI();
        return;
    }

    // 1. The working sound follows the operating state.
    const bool operating = Is_Operating_State();
    if (operating != RestartSound) {
        AudioHandle_Stop(WorkingSoundHandle);
        if (Type->WorkingSound != -1 || Type->NotWorkingSound != -1) {
            const int32_t sound = operating ? Type->WorkingSound : Type->NotWorkingSound;
            if (sound != -1) {
                VocClass::Play_At(sound, Coord, WorkingSoundHandle);
            }
        }
        RestartSound = operating;
    } else {
        VocClass::Play_Attached(Coord, WorkingSoundHandle);
    }

    // 2. The damage look.
    Update_Damage_Look();

    // 3. The turret turns by its facing's own timer; nothing to step.

    // 4. Cash, and the paid repair.
    Produce_Cash();
    AI_Service();

    // 5. The queued mode, then the stage of the mode in force.
    if (QueuedMode != -1) {
        if (QueuedMode != CurrentMode) {
            CurrentMode = QueuedMode;
            Start_Mode_Stage(*this, CurrentMode);
        }
        QueuedMode = -1;
    }
    if (const BuildingAnimControl* const record = Mode_Record(*this, CurrentMode)) {
        const int32_t last = record->Start + record->Count - 1;
        if (record->Count <= 0 || StageRate == 0) {
            if (CurrentMode == BUILDUP) {
                IsBusy = false;
            }
        } else {
            Advance_Stage();
            if (Stage > last) {
                if (CurrentMode == BUILDUP) {
                    Stage = last;
                    IsBusy = false;
                } else {
                    Stage = record->Start;
                }
            }
        }
    }

    // 6. A change of strength: the owner recounts; a dead building goes
    // once its delay has run out.
    if (Strength != LastStrength) {
        if (Owner != nullptr) {
            Owner->PowerRecalcNeeded = true;
            Owner->RadarRecalcNeeded = true;
            for (int32_t i = 0; i < Buildings.Count(); ++i) {
                BuildingClass* const post = Buildings[i];
                if (post->Owner == Owner && post->Type != nullptr && post->Type->LaserFencePost) {
                    post->Rebuild_Fence_Sections();
                }
            }
        }
        LastStrength = Strength;
    }
    if (Strength <= 0) {
        Delete_Fires(*this);
        if (DelayTimer.Expired()) {
            SurvivorCount = BuildingAIRows.Survivor_Count != nullptr ? BuildingAIRows.Survivor_Count(*this) : 0;
            if (BuildingAIRows.Create_Survivors != nullptr) {
                BuildingAIRows.Create_Survivors(*this, SurvivorCount);
            }
            Un_Init();
            return;
        }
    }
    // A delayed death whose countdown ran out takes what strength is left.
    if (IsDelayedDeath && DelayTimer.Expired() && Strength > 0) {
        IsDelayedDeath = false;
        int32_t damage = Strength;
        Take_Damage(damage, 0, Rules != nullptr ? Rules->C4Warhead : nullptr, nullptr, true, false);
        if (!IsActive) {
            return;
        }
    }

    // 7. Linked infantry that now serve another building leave the list.
    if (BuildingAIRows.Linked_Building != nullptr) {
        for (int32_t i = LinkedInfantry.Count() - 1; i >= 0; --i) {
            if (BuildingAIRows.Linked_Building(*LinkedInfantry[i]) != this) {
                LinkedInfantry.Delete(i);
            }
        }
    }
    const int32_t linked = LinkedInfantry.Count();
    PowerFlag = linked >= 3 || (linked >= 1 && IsPowered && Owner != nullptr && Owner->Power_Fraction() == 1.0);

    // 8, 9. Garrison and factory.
    if (Type->CanBeOccupied && BuildingAIRows.Garrison_Update != nullptr) {
        BuildingAIRows.Garrison_Update(*this);
    }
    if (Type->Factory != RTTI_NONE && BuildingAIRows.Factory_AI != nullptr) {
        BuildingAIRows.Factory_AI(*this);
    }

    // 10. A pending wait.
    if (IsWaiting && DelayTimer.Expired()) {
        if (Type->BridgeRepairHut && BuildingAIRows.Repair_Bridge != nullptr) {
            BuildingAIRows.Repair_Bridge(*this);
        }
        IsWaiting = false;
        SurvivorCount = 0;
    }

    // 11. The firestorm wall flickers while its house's firestorm is up.
    if ((GameFrame & FIRESTORM_FRAME_MASK) == 0 && Type->FirestormWall && Owner != nullptr &&
        Owner->IsFirestormActive && Scen != nullptr) {
        const int32_t shape = Counter & 15;
        if (shape == FIRESTORM_STRAIGHT_A || shape == FIRESTORM_STRAIGHT_B) {
            if ((Scen->RandomNumber() & FIRESTORM_CHANCE_MASK) == 0 && Rules != nullptr &&
                Rules->FirestormIdleAnim != nullptr) {
                new AnimClass(Rules->FirestormIdleAnim, Coord, 0, 1, ANIM_FLAGS, 0);
            }
        }
    }

    // 12. Occupants' muzzle fire.
    if (Type->MaxNumberOccupants > 0 && Target != nullptr && BuildingAIRows.Occupant_Fire != nullptr) {
        BuildingAIRows.Occupant_Fire(*this);
    }

    // 13. The techno's work and the mission.
    if (Ready_To_Commence()) {
        Commence();
    }
    TechnoClass::AI();
}

void BuildingClass::Rebuild_Fence_Sections()
{
    // Nothing says how a post lays its sections: it lays none.
    static bool told = false;
    if (!told) {
        told = true;
        Mono_Printf("Laser fence posts build no sections\n");
    }
}

void Building_Delay_Kill(TechnoClass& techno, int32_t delay)
{
    auto* const building = dynamic_cast<BuildingClass*>(&techno);
    if (building == nullptr) {
        return;
    }
    if (building->IsDelayedDeath && building->DelayTimer.Remaining() <= delay) {
        return;
    }
    building->IsDelayedDeath = true;
    building->DelayTimer.Start(delay);
}
