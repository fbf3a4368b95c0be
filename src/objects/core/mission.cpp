/*
 * Runs an object's standing orders: an order is queued or forced, the current one's handler is
 * called when its countdown has run out, and the handler's answer restarts the countdown.
 * Assign_Mission and Commence go through the queue, Set_Mission and Override_Mission go past it,
 * and Restore_Mission returns from an override. The rest fills the table of per-mission rules from
 * INI sections named after the missions. Mission numbers index both the name table and the rules
 * table, so a value that may be out of range is tested with Is_Mission first.
 */
#include "objects/core/mission.h"

#include <algorithm>
#include <strings.h>

#include "foundation/crc.h"
#include "foundation/float_to_long.h"
#include "io/text/game_ini.h"
#include "objects/core/save_stream.h"
#include "scenario/scenario.h"

namespace {

// Indexed by mission number, so the order must follow MissionType. The names double as INI section
// names: changing one changes which section is read. A missing entry would leave a null at the
// end, which strcasecmp cannot take.
constexpr const char* MissionNames[MISSION_COUNT] = {
    "Sleep",   "Attack",       "Move",         "QMove",    "Retreat",  "Guard",    "Sticky",
    "Enter",   "Capture",      "Eaten",        "Harvest",  "Area Guard", "Return", "Stop",
    "Ambush",  "Hunt",         "Unload",       "Sabotage", "Construction", "Selling", "Repair",
    "Rescue",  "Missile",      "Harmless",     "Open",     "Patrol",   "Paradrop Approach",
    "Paradrop Overfly", "Wait", "Attack Move",
};

// Pointers to members let one loop read all the flags; a new flag needs a field in
// MissionControlClass and a row here.
constexpr MissionControlFlag Flags[] = {
    {"NoThreat", &MissionControlClass::NoThreat},       {"Zombie", &MissionControlClass::Zombie},
    {"Recruitable", &MissionControlClass::Recruitable}, {"Paralyzed", &MissionControlClass::Paralyzed},
    {"Retaliate", &MissionControlClass::Retaliate},     {"Scatter", &MissionControlClass::Scatter},
};

bool Is_Mission(int32_t mission)
{
    return mission >= 0 && mission < MISSION_COUNT;
}

// Scenario texts travel between players: a rate that is negative or too
// large to turn into frames is held within bounds.
double Bounded_Rate(double minutes)
{
    // At the upper bound 100000 x 900 gives 90,000,000 frames, far below the 32-bit limit; -0.5
    // becomes 0.
    return std::clamp(minutes, 0.0, MissionControlClass::MAXIMUM_RATE);
}

// The fields after the object part, in saved order.
template <class Stream, class Mission>
void Mission_Fields(Stream& stream, Mission& m)
{
    // One list serves both directions, chosen by the stream's type. The order is the record's
    // format: adding, dropping or swapping a line makes existing records unreadable.
    Transfer(stream, m.Mission);
    Transfer(stream, m.SuspendedMission);
    Transfer(stream, m.MissionQueue);
    Transfer(stream, m.CommenceAllowed);
    Transfer(stream, m.Status);
    Transfer(stream, m.MissionStartFrame);
    Transfer(stream, m.Timer.Started);
    Transfer(stream, m.Timer.Reserved);
    Transfer(stream, m.Timer.Duration);
}

}  // namespace

MissionClass::MissionClass()
    : Mission(MISSION_NONE)
    , SuspendedMission(MISSION_NONE)
    , MissionQueue(MISSION_NONE)
    , CommenceAllowed(false)
    , Status(0)
    , MissionStartFrame(0)
{
    // With no delay pending, the first AI that finds the object active and alive runs a handler at
    // once.
    Timer.Start(0);
}

// Sets no mission value itself; a load must fill them before they are read.
MissionClass::MissionClass(const NoInitClass& marker)
    : ObjectClass(marker)
{
}

MissionClass::~MissionClass() = default;

void MissionClass::Compute_CRC(CRCAccumulator& crc) const
{
    ObjectClass::Compute_CRC(crc);
    crc.Add_Long(Mission);
    crc.Add_Long(SuspendedMission);
    crc.Add_Long(MissionQueue);
    crc.Add_Long(Status);
    crc.Add_Long(Timer.Remaining());
    crc.Add_Long(MissionStartFrame);
}

void MissionClass::AI()
{
    ObjectClass::AI();
    // Tested after ObjectClass::AI, because that call can land a fatal fall and take the object's
    // strength.
    if (!IsActive || Timer.Remaining() != 0 || Strength <= 0) {
        return;
    }
    // The handler runs first and its answer is stored last, so a Timer.Start(0) made by Commence
    // or Set_Mission inside the handler is overwritten: after an answer of 450 the new mission
    // waits 450 frames.
    Timer.Start(Run_Handler(Mission));
}

int32_t MissionClass::Run_Handler(MissionType mission)
{
    switch (mission) {
    case MISSION_ATTACK: return Mission_Attack();
    case MISSION_MOVE: return Mission_Move();
    case MISSION_RETREAT: return Mission_Retreat();
    case MISSION_GUARD:
    case MISSION_STICKY: return Mission_Guard();
    case MISSION_ENTER: return Mission_Enter();
    // Both numbers share one handler; an override that must tell them apart has to look at
    // Mission.
    case MISSION_CAPTURE:
    case MISSION_SABOTAGE: return Mission_Capture();
    case MISSION_EATEN: return Mission_Eaten();
    case MISSION_HARVEST: return Mission_Harvest();
    case MISSION_AREA_GUARD: return Mission_Area_Guard();
    case MISSION_RETURN: return Mission_Return();
    case MISSION_STOP: return Mission_Stop();
    case MISSION_AMBUSH: return Mission_Ambush();
    case MISSION_HUNT: return Mission_Hunt();
    case MISSION_UNLOAD: return Mission_Unload();
    case MISSION_CONSTRUCTION: return Mission_Construction();
    case MISSION_SELLING: return Mission_Selling();
    case MISSION_REPAIR: return Mission_Repair();
    case MISSION_RESCUE: return Mission_Rescue();
    case MISSION_MISSILE: return Mission_Missile();
    case MISSION_HARMLESS: return Mission_Harmless();
    case MISSION_OPEN: return Mission_Open();
    case MISSION_PATROL: return Mission_Patrol();
    case MISSION_PARADROP_APPROACH: return Mission_Paradrop_Approach();
    case MISSION_PARADROP_OVERFLY: return Mission_Paradrop_Overfly();
    case MISSION_WAIT: return Mission_Wait();
    // Sleep, QMove and Attack Move have no case of their own and end here, as does MISSION_NONE.
    default: return Mission_Sleep();
    }
}

MissionType MissionClass::Get_Mission() const
{
    return Mission != MISSION_NONE ? Mission : MissionQueue;
}

void MissionClass::Assign_Mission(MissionType mission, bool start_now)
{
    // A waiting object ignores an order to guard, and a sale cannot be replaced by an order. The
    // return also skips `start_now`, so a mission queued earlier is not commenced either.
    if ((Mission == MISSION_WAIT && mission == MISSION_GUARD) || Mission == MISSION_SELLING) {
        return;
    }
    if (mission != MISSION_NONE) {
        // Repeating the current order with an empty queue changes nothing, so the handler keeps
        // its step and delay. With Move current and Attack queued, ordering Move does replace
        // Attack in the queue.
        if (mission != Mission || (MissionQueue != MISSION_NONE && MissionQueue != mission)) {
            MissionQueue = mission;
            CommenceAllowed = false;
        }
    }
    if (start_now && Ready_To_Commence()) {
        Commence();
    }
}

bool MissionClass::Commence()
{
    if (MissionQueue == MISSION_NONE) {
        return false;
    }
    Mission = MissionQueue;
    MissionQueue = MISSION_NONE;
    // The new handler begins at its first step, and the zero countdown lets it run at the next AI.
    Status = 0;
    Timer.Start(0);
    MissionStartFrame = GameFrame;
    CommenceAllowed = false;
    return true;
}

void MissionClass::Set_Mission(MissionType mission)
{
    // Unlike Assign_Mission, this goes through during a sale. SuspendedMission is kept, so a later
    // Restore_Mission can still go back to it.
    if (Mission == MISSION_WAIT && mission == MISSION_GUARD) {
        return;
    }
    Mission = mission;
    MissionQueue = MISSION_NONE;
    CommenceAllowed = false;
    Status = 0;
    MissionStartFrame = GameFrame;
    Timer.Start(0);
}

void MissionClass::Override_Mission(MissionType mission, AbstractClass*, AbstractClass*)
{
    if ((Mission == MISSION_WAIT && mission == MISSION_GUARD) || Mission == MISSION_SELLING) {
        return;
    }
    // A queued mission is the one to return to: with Guard current and Move queued, Move is kept.
    // A second override replaces what the first one kept. Queue, Status and Timer stay as they
    // are, so the new handler first waits out the old delay.
    SuspendedMission = MissionQueue != MISSION_NONE ? MissionQueue : Mission;
    Mission = mission;
    CommenceAllowed = false;
}

bool MissionClass::Restore_Mission()
{
    if (SuspendedMission == MISSION_NONE) {
        return false;
    }
    // Only the mission number comes back; Status and Timer carry on from the override.
    Mission = SuspendedMission;
    SuspendedMission = MISSION_NONE;
    CommenceAllowed = false;
    return true;
}

const MissionControlClass& MissionClass::Get_Mission_Control() const
{
    return MissionControl[Is_Mission(Mission) ? Mission : MISSION_SLEEP];
}

void MissionClass::Save_Mission(SaveStream& stream, bool clear_dirty)
{
    Save_Object(stream, clear_dirty);
    Mission_Fields(stream, *this);
}

HRESULT MissionClass::Load_Mission(LoadStream& stream)
{
    if (const HRESULT result = Load_Object(stream); FAILED(result)) {
        return result;
    }
    Mission_Fields(stream, *this);
    return stream.Result();
}

int32_t MissionClass::Mission_Delay(double minutes)
{
    // With the default rate, 0.016 x 900 = 14.4 gives 14 frames, so the answer is 14 to 16. Each
    // call draws from the scenario's generator, so it must be made equally on all machines of a
    // network game.
    const int32_t frames = static_cast<int32_t>(Float_To_Long(Bounded_Rate(minutes) * 900.0));
    return frames + Scen->RandomNumber(0, 2);
}

bool MissionControlClass::Read_INI(const INIClass& ini)
{
    const char* const section = Name();
    if (ini.Find_Section(section) == nullptr) {
        return false;
    }
    for (const MissionControlFlag& flag : Flags) {
        // The present value is the default, so a key absent from this file keeps what an earlier
        // file set.
        this->*flag.Field = ini.Get_Bool(section, flag.Key, this->*flag.Field);
    }
    Rate = Bounded_Rate(ini.Get_Double(section, "Rate", Rate));
    // The default is 0.0 rather than the present AARate, to tell a missing key: a section with
    // only Rate=0.05 makes both 0.05, even if an earlier file had set AARate. A zero or negative
    // AARate counts as missing too.
    AARate = Bounded_Rate(ini.Get_Double(section, "AARate", 0.0));
    if (AARate == 0.0) {
        AARate = Rate;
    }
    return true;
}

const char* MissionControlClass::Name() const
{
    return Name_From_Mission(Mission);
}

std::span<const MissionControlFlag> Mission_Control_Flags()
{
    return Flags;
}

MissionType Mission_From_Name(const char* name)
{
    if (name != nullptr) {
        for (int32_t i = 0; i < MISSION_COUNT; ++i) {
            if (strcasecmp(name, MissionNames[i]) == 0) {
                return static_cast<MissionType>(i);
            }
        }
    }
    return MISSION_NONE;
}

const char* Name_From_Mission(MissionType mission)
{
    return Is_Mission(mission) ? MissionNames[mission] : "<none>";
}

bool Is_Mission_Recruitable(MissionType mission)
{
    return !Is_Mission(mission) || MissionControl[mission].Recruitable;
}

void Read_Mission_Controls(GameINIClass& ini)
{
    for (int32_t i = 0; i < MISSION_COUNT; ++i) {
        // The number must be set before the read, which takes the section's name from it.
        MissionControl[i].Mission = static_cast<MissionType>(i);
        MissionControl[i].Read_INI(ini);
    }
}
