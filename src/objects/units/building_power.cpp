// A building's power switch, its paid repair, its sale and the services of
// the buildings that hold or dock units.
#include <cstdint>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "foundation/debug.h"
#include "game/audio/voc.h"
#include "map/theater/light_source.h"
#include "objects/core/mission_type.h"
#include "objects/core/radio_message_type.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "objects/units/building_ai_rows.h"
#include "objects/units/building_service_rows.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"

BuildingServiceRowTable BuildingServiceRows;

// The table's one entry starts out filled with Infantry_Serve, so there is nothing to list.
std::vector<RowOwner> Building_Service_Missing_Rows()
{
    std::vector<RowOwner> list;
    return list;
}

namespace {

// Serves both as a CurrentMode value and as an index into the type's AnimControls.
constexpr int32_t BUILDUP = 0;
constexpr int32_t ACTIVE = 2;
constexpr int32_t SLOT_ACTIVE = 3;
constexpr int32_t SLOT_PRE_PRODUCTION = 7;
constexpr int32_t SLOT_PRODUCTION = 8;
constexpr int32_t SLOT_SPECIAL_TWO = 11;
constexpr int32_t SLOT_SPECIAL_THREE = 12;
// Frames per minute of the rules' rates.
constexpr double FRAMES_PER_MINUTE = 900.0;
// A unit standing this close to the dock is sold with the building.
constexpr int32_t DOCKED_REACH = 128;
// The computer's sale draw runs 0..50.
constexpr int32_t SELL_DRAW_TOP = 50;
// The way an undeploying structure turns before it becomes its vehicle.
constexpr DirStruct UNDEPLOY_FACING{0x8000};
constexpr uint32_t SCREEN_SOUND = 0x2000;

// Selling's steps.
constexpr int32_t SELL_BEGIN = 0;
constexpr int32_t SELL_TURN = 1;
// Mission_Selling handles this step in its default case, so any Status other than the first two
// lands there as well.
constexpr int32_t SELL_PACK_UP = 2;

// Lines are heard just for the local player's buildings, so callers need no owner test of their
// own.
void Speak_For(const BuildingClass& building, const char* line)
{
    if (building.Owner != nullptr && building.Owner == PlayerPtr && HouseRows.Speak_Name != nullptr) {
        HouseRows.Speak_Name(line, -1, -1);
    }
}

void Play_Here(int32_t sound, const BuildingClass& building, AudioHandle& handle)
{
    if (sound != -1) {
        VocClass::Play_At(sound, building.Center_Coord(), handle);
    }
}

// The frames of a rate in minutes; a rate below one frame still steps once
// a frame.
int32_t Period_Of(double minutes)
{
    // The fraction is dropped: 0.016 minutes gives 14.4 and so 14 frames, while 0.001 gives 0.9,
    // which becomes 0 and is raised to 1. AI_Service divides by this result, so it must not be 0.
    const int32_t frames = static_cast<int32_t>(minutes * FRAMES_PER_MINUTE);
    return frames < 1 ? 1 : frames;
}

void Rebuild_House_Fences(const HouseClass* house)
{
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* const post = Buildings[i];
        // Posts in limbo are passed over here; Switch_Power rebuilds its own post separately for
        // that case.
        if (post->Owner == house && !post->InLimbo && post->Type != nullptr && post->Type->LaserFencePost) {
            post->Rebuild_Fence_Sections();
        }
    }
}

// Raises flags and computes nothing itself. A null house is allowed, so callers may pass Owner
// unchecked.
void Recount(HouseClass* house)
{
    if (house != nullptr) {
        house->PowerRecalcNeeded = true;
        house->RadarRecalcNeeded = true;
        house->RecalcNeeded = true;
    }
}

// The Powered animations are made again in the building's animation state.
void Replay_Powered_Anims(BuildingClass& building)
{
    for (int32_t slot = 0; slot < BuildingClass::ANIM_SLOT_COUNT; ++slot) {
        // An empty slot stays empty: animations already held are restarted, and none are added.
        if (building.AnimSlots[slot] != nullptr && building.Type->Anims[slot].Powered) {
            building.Play_Slot(slot);
        }
    }
}

// The switch's work either way; nothing when already so.
void Switch_Power(BuildingClass& building, bool on)
{
    // Leaving early when the switch already stands so keeps a repeated call from rebuilding
    // fences, restarting animations and speaking the line again.
    if (building.IsPowered == on || building.Type == nullptr) {
        return;
    }
    // The new state is stored before fences and animations are redone, so that work finds it in
    // place. AnimsActive follows the switch alone here; Show_Power_State lowers it again if the
    // house is short of power.
    building.IsPowered = on;
    building.AnimsActive = on;
    Recount(building.Owner);
    Rebuild_House_Fences(building.Owner);
    if (building.Type->LaserFencePost && building.InLimbo) {
        building.Rebuild_Fence_Sections();
    }
    if (building.Light != nullptr) {
        if (on) {
            building.Light->Enable(false);
        } else {
            building.Light->Disable(false);
        }
    }
    Replay_Powered_Anims(building);
    Speak_For(building, on ? "EVA_BuildingOnLine" : "EVA_BuildingOffLine");
}

// The radio contact standing on the dock, if any.
TechnoClass* Docked_Unit(const BuildingClass& building)
{
    // Distance is measured in three dimensions from the unit's centre to the dock: 128 still
    // counts as docked, 129 does not. The first contact that fits is returned.
    const Coordinate dock = building.Exit_Coord(0);
    for (int32_t i = 0; i < building.RadioContacts.Length(); ++i) {
        TechnoClass* const unit = building.RadioContacts[i];
        if (unit != nullptr && !unit->InLimbo && Coord_Distance_3D(unit->Center_Coord(), dock) <= DOCKED_REACH) {
            return unit;
        }
    }
    return nullptr;
}

// The service's progress count: true when it reached `target` (and starts
// again). A step delay of 0 would never move it: one step a frame then.
bool Service_Step(BuildingClass& building, int32_t target)
{
    if (!building.StepTimer.Expired()) {
        return false;
    }
    // With a step size of 5 and a target of 14, the count runs 5, 10, 15 and the third step
    // finishes. The extra 1 is dropped, because the count restarts from 0. Calls made before the
    // timer expires change nothing.
    building.ServiceProgress += building.ServiceStepSize;
    building.StepTimer.Start(building.ServiceStepDelay > 0 ? building.ServiceStepDelay : 1);
    if (building.ServiceProgress < target) {
        return false;
    }
    building.ServiceProgress = 0;
    return true;
}

void Begin_Service(BuildingClass& building)
{
    building.IsBusy = false;
    building.ServiceProgress = 0;
    // The timer starts now, so the first step comes after a full delay rather than at once.
    building.StepTimer.Start(building.ServiceStepDelay > 0 ? building.ServiceStepDelay : 1);
    // Mission_Repair starts a service when Status is 0; a nonzero value sends its later calls on
    // to the service itself.
    building.Status = 2;
}

void Back_To_Guard(BuildingClass& building)
{
    building.IsBusy = false;
    building.Set_Mission(MISSION_GUARD);
}

// The repair bay lets its unit go.
void End_Bay_Service(BuildingClass& building)
{
    building.Remove_Anim(SLOT_PRODUCTION);
    building.Remove_Anim(SLOT_SPECIAL_TWO);
    building.Play_Slot(SLOT_SPECIAL_THREE);
    building.Play_Slot(SLOT_ACTIVE);
    building.Transmit_To_Contact(RADIO_UNDOCK);
    Back_To_Guard(building);
}

int32_t Bay_Service(BuildingClass& building)
{
    // Contact is looked up afresh on each call, so a bay whose first contact is gone returns to
    // guard instead of counting on.
    TechnoClass* const unit = building.Contact_With(0);
    if (unit == nullptr) {
        Back_To_Guard(building);
        return 1;
    }
    if (!Service_Step(building, Period_Of(Rules->URepairRate))) {
        return 1;
    }
    // The unit is asked once per full period. RADIO_ROGER means more repair is due, and since
    // Service_Step has already cleared its count, the next period simply begins. Every other reply
    // ends the service.
    switch (building.Transmit_To(RADIO_REPAIR_STEP, unit)) {
    case RADIO_ROGER:
        return 1;
    case RADIO_CANNOT_PAY:
        Speak_For(building, "EVA_InsufficientFunds");
        break;
    default:
        // Full now, or it has somewhere to go.
        Speak_For(building, "EVA_UnitRepaired");
        break;
    }
    End_Bay_Service(building);
    return 1;
}

int32_t Infantry_Service(BuildingClass& building)
{
    // One full period serves the infantry in a single go, unlike the bay, which repeats its
    // periods until the unit's reply ends them.
    if (!Service_Step(building, Period_Of(Rules->IRepairRate))) {
        return 1;
    }
    if (building.Type->Hospital) {
        Speak_For(building, "EVA_UnitRepaired");
    }
    if (BuildingServiceRows.Serve_Infantry != nullptr) {
        BuildingServiceRows.Serve_Infantry(building);
    }
    Back_To_Guard(building);
    return 1;
}

}  // namespace

// ---- The switch ----

void BuildingClass::Power_On()
{
    Switch_Power(*this, true);
}

void BuildingClass::Power_Off()
{
    Switch_Power(*this, false);
}

void BuildingClass::Show_Power_State()
{
    if (Type == nullptr) {
        return;
    }
    // IsPowered is the switch and AnimsActive is what the animations show. A Powered building that
    // is switched on in a house low on power shows as inactive, yet its switch stays on, so it
    // revives when power returns. Types that are not Powered ignore the shortage.
    const bool low = Type->Powered && Owner != nullptr && Owner->Is_Low_Power();
    const bool active = IsPowered && !low;
    // Acting on a change alone lets this be called repeatedly without restarting the animations
    // each time.
    if (active != AnimsActive) {
        AnimsActive = active;
        Replay_Powered_Anims(*this);
    }
}

void Building_Power_State(HouseClass& house)
{
    const TypeList<BuildingClass*>& list = house.BuildingLists[HouseClass::OwnedBuildings];
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] != nullptr) {
            list[i]->Show_Power_State();
        }
    }
}

// ---- Repair ----

void BuildingClass::Repair(int32_t control)
{
    if (Type == nullptr) {
        return;
    }
    // A control of -1 flips the present state, 1 starts, and any other value stops.
    const bool start = control == -1 ? !IsRepairing : control == 1;
    // Stopping comes before the tests below, so it works even on a building that could not start a
    // repair.
    if (!start) {
        IsRepairing = false;
        return;
    }
    if (IsRepairing || !Type->ClickRepairable || !Type->Repairable || Strength <= 0) {
        return;
    }
    if (Strength >= Type->Strength) {
        if (HouseRows.Play_Sound != nullptr) {
            HouseRows.Play_Sound(Rules->ScoldSound, 1.0f, SCREEN_SOUND);
        }
        return;
    }
    IsRepairing = true;
    AudioHandle none;
    Play_Here(Rules->BuildingRepairedSound, *this, none);
    Speak_For(*this, "EVA_Repairing");
}

// Starting a repair and paying for it are separate parts of one call, so a repair the computer
// starts here may take its first paid step in the same frame.
void BuildingClass::AI_Service()
{
    // A dying building waits for its end, repaired or not.
    if (Type == nullptr || Owner == nullptr || !IsActive || Strength <= 0) {
        return;
    }

    // 1. The computer's own upkeep: repair what is hurt, sometimes sell
    // what is nearly lost.
    if (!Owner->Is_Human_Control() && Owner->IQ >= Rules->RepairSell && Is_Operating_State() &&
        MissionQueue != MISSION_SELLING) {
        if (!IsRepairing && Can_Repair()) {
            Repair(1);
        }
        // The draw must fall below CurrentIQ: at 5, the values 0 to 4 out of 0..50 lead to a sale,
        // and at 0 none do. It stands last so that a random number is used up just when the other
        // conditions hold; moving it would shift the scenario's later draws.
        if (AllowAISell && Health_Ratio() < Rules->ConditionRed && Type->Factory != RTTI_BUILDINGTYPE &&
            AttachedTag == nullptr && Scen != nullptr && Scen->RandomNumber(0, SELL_DRAW_TOP) < Owner->CurrentIQ) {
            Sell_Back(1);
        }
    }

    // 2. One paid step a period.
    if (!IsRepairing || GameFrame % Period_Of(Rules->RepairRate) != 0) {
        return;
    }
    const int32_t cost = Type->Repair_Step_Cost();
    // Lack of money ends the repair rather than pausing it. A human owner has to start it again,
    // while the computer may do so through part 1.
    if (Owner->Available_Money() < cost) {
        IsRepairing = false;
        return;
    }
    Owner->Spend_Money(cost);
    // A step of at least 1 makes sure that paid repairs come to an end.
    const int32_t step = Type->Repair_Step() > 0 ? Type->Repair_Step() : 1;
    // The comparison caps the result at full strength. With a full strength of 500 and a step of
    // 8, 490 becomes 498, while 495 is above 492 and becomes 500. The price is the same for a
    // shortened last step.
    Strength = Strength > Type->Strength - step ? Type->Strength : Strength + step;
    if (Strength >= Type->Strength) {
        IsRepairing = false;
    }

    // 3. The look of a building mended past the yellow line.
    const bool damaged = Anim_Damaged();
    if (damaged != AnimStateDamaged) {
        // A new damage state remakes every held slot in its variant.
        Play_Anim("", 0, damaged);
    }
    Drop_Recovered_Smoke();
}

// ---- Selling ----

bool BuildingClass::Can_Sell() const
{
    // Both the current and the queued mission are tested, so a second request is refused even
    // before the first sale has begun.
    return Type != nullptr && !Type->Unsellable && IsActive && !InLimbo && Strength > 0 &&
           Mission != MISSION_CONSTRUCTION && Mission != MISSION_SELLING && MissionQueue != MISSION_SELLING;
}

// Just orders the sale; the money and the removal come later in Mission_Selling. Any control but 0
// asks for a sale.
void BuildingClass::Sell_Back(int32_t control)
{
    if (control == 0 || !Can_Sell()) {
        return;
    }
    Assign_Mission(MISSION_SELLING, false);
    if (HouseRows.Play_Sound != nullptr && Owner != nullptr && Owner == PlayerPtr) {
        HouseRows.Play_Sound(Rules->SellSound, 1.0f, SCREEN_SOUND);
    }
    if (Owner == PlayerPtr) {
        Mark(MARK_CHANGE);
    }
}

// Runs in steps kept in Status. A building with a vehicle to become turns and is replaced by it
// without a refund; one with upgrades gives up the last and stays; any other packs up, pays out
// and is removed.
int32_t BuildingClass::Mission_Selling()
{
    if (Type == nullptr || Owner == nullptr) {
        return 1;
    }
    // Worked out anew on each call from the type. These three kinds are sold as structures even
    // when UndeploysInto is set.
    UnitTypeClass* const vehicle =
        Type->SensorArray || Type->ICBMLauncher || Type->Artillary ? nullptr : Type->UndeploysInto;
    switch (Status) {
    case SELL_BEGIN: {
        // Ends any repair under way, so AI_Service stops charging for a building that is leaving.
        Repair(0);
        Play_Here(Type->PackupSound, *this, SoundHandle);
        IsBusy = true;
        Owner->RecalcNeeded = true;
        if (vehicle != nullptr) {
            BodyFacing.Set_Target(UNDEPLOY_FACING);
            Status = SELL_TURN;
            return 1;
        }
        Speak_For(*this, "EVA_StructureSold");
        if (UpgradeLevel > 0) {
            // Only the last upgrade goes.
            --UpgradeLevel;
            // At level 2 the level has just become 1, so Upgrades[1] is refunded and cleared while
            // Upgrades[0] stays.
            BuildingTypeClass* const upgrade = Upgrades[UpgradeLevel];
            Upgrades[UpgradeLevel] = nullptr;
            if (upgrade != nullptr) {
                Owner->Add_Money(upgrade->Refund_Amount(Owner, false));
            }
            Owner->PowerRecalcNeeded = true;
            Owner->RadarRecalcNeeded = true;
            Rebuild_House_Fences(Owner);
            // The building itself was not sold, so it goes back to work; selling it takes another
            // order once no upgrades are left.
            Back_To_Guard(*this);
            return 1;
        }
        // Reached when no upgrade was left to sell, so giving up an upgrade does not cost the
        // owner the docked unit. The unit runs its own sale.
        if (TechnoClass* const docked = Docked_Unit(*this)) {
            Speak_For(*this, "EVA_UnitSold");
            docked->Sell_Back(1);
        }
        if (Type->Refinery) {
            for (int32_t ore = 0; ore < StorageClass::SLOTS; ++ore) {
                const float amount = ResourceLoad.Get_Amount(ore);
                if (amount > 0) {
                    // The amount was read once, so the house is credited with the same figure that
                    // is then taken from its OreStorage and from the building's load.
                    Owner->Add_Harvested_Ore(amount, ore);
                    Owner->OreStorage.Decrease_Amount(amount, ore);
                    ResourceLoad.Decrease_Amount(amount, ore);
                }
            }
        }
        // The build-up played backwards.
        CurrentMode = BUILDUP;
        QueuedMode = -1;
        const BuildingAnimControl& record = Type->AnimControls[BUILDUP];
        // With Start 0 and Count 20, Stage begins at 19 and steps down by 1; packing up is over
        // when it drops below 0.
        Stage = record.Start + record.Count - 1;
        StageStep = -1;
        StageRate = record.Rate;
        StageTimer.Start(StageRate);
        Status = SELL_PACK_UP;
        return 1;
    }
    case SELL_TURN: {
        if (BodyFacing.Is_Turning() || vehicle == nullptr) {
            return 1;
        }
        // The centre and facing are noted while the structure still stands, then it leaves the map
        // so that it does not occupy the cells its vehicle needs.
        const Coordinate centre = Center_Coord();
        const int32_t facing = BodyFacing.Current().Get_Facing();
        Remove_From_Map();
        auto* unit = new UnitClass(vehicle, Owner);
        // Just one of the two remains. If the vehicle cannot be placed it is deleted and the
        // structure returns at its own Coord, not at the centre used for the vehicle.
        if (!unit->Place_On_Map(centre, facing)) {
            // Nowhere to stand: the structure stays.
            delete unit;
            Place_On_Map(Coord, facing);
            Back_To_Guard(*this);
            return 1;
        }
        Un_Init();
        return 1;
    }
    default: {
        const BuildingAnimControl& record = Type->AnimControls[BUILDUP];
        // Waits while the build-up is still running backwards. A record without frames or a rate
        // of 0 counts as finished, since waiting on it would hold up the sale forever.
        if (record.Count > 0 && StageRate != 0 && Stage >= record.Start) {
            return 1;
        }
        StageStep = 1;
        // Refund and survivors both draw on this building, so they come before Un_Init. Without a
        // counting entry, survivors are asked for with a count of 0.
        Owner->Add_Money(Refund_Amount());
        if (BuildingAIRows.Create_Survivors != nullptr) {
            const int32_t count =
                BuildingAIRows.Survivor_Count != nullptr ? BuildingAIRows.Survivor_Count(*this) : 0;
            BuildingAIRows.Create_Survivors(*this, count);
        }
        Owner->RecalcNeeded = true;
        Un_Init();
        return 1;
    }
    }
}

// ---- Services ----

int32_t BuildingClass::Mission_Repair()
{
    if (Type == nullptr || Rules == nullptr) {
        return 1;
    }
    // A construction yard counts no steps: it shows its work for as long as radio contact lasts,
    // then returns to guard.
    if (Type->ConstructionYard) {
        if (Status == 0) {
            Begin_Mode(ACTIVE);
            Play_Slot(SLOT_PRE_PRODUCTION);
            Status = 2;
        } else if (!In_Radio_Contact()) {
            Set_Mission(MISSION_GUARD);
            Remove_Anim(SLOT_PRE_PRODUCTION);
        }
        return 1;
    }
    if (Type->Hospital || Type->Armory || Type->UnitRepair) {
        if (Status == 0) {
            Begin_Service(*this);
            return 1;
        }
        // UnitRepair decides the service, so a type that also has Hospital or Armory set is run as
        // a repair bay.
        return Type->UnitRepair ? Bay_Service(*this) : Infantry_Service(*this);
    }
    // Other types have no service to give and drop straight back to guard.
    Set_Mission(MISSION_GUARD);
    return 1;
}
