#pragma once
#include <cstdint>
#include <span>

#include "foundation/countdown.h"
#include "objects/core/mission_type.h"
#include "objects/core/object.h"

class GameINIClass;
class INIClass;
class MissionControlClass;

// An object that acts by itself on a standing order: the current mission,
// the queued one and the one an override suspended.
//
// AI runs the current mission's handler when the handler's delay is over;
// the handler answers the frames until it wants to run again. The base
// handlers all answer 450; the derived classes replace them.
//
// Saved after the object part: Mission, SuspendedMission, MissionQueue,
// CommenceAllowed, Status, MissionStartFrame, then Timer's three words.
class MissionClass : public ObjectClass {
public:
    // What every base handler answers.
    static constexpr int32_t BASE_DELAY = 450;

    MissionClass();
    explicit MissionClass(const NoInitClass& marker);
    ~MissionClass() override;

    void Compute_CRC(CRCAccumulator& crc) const override;
    // The object's own work, then the handler when its delay is over.
    void AI() override;
    // The current mission, or the queued one while there is none.
    MissionType Get_Mission() const override;

    // Queues the mission; with `start_now`, commences when ready (also for
    // MISSION_NONE, which starts a mission queued earlier).
    virtual void Assign_Mission(MissionType mission, bool start_now);
    // The queued mission becomes current; false when none is queued.
    virtual bool Commence();
    // Current at once; the queue empties.
    virtual void Set_Mission(MissionType mission);
    // Current at once, keeping the one to return to.
    virtual void Override_Mission(MissionType mission, AbstractClass* target, AbstractClass* destination);
    virtual bool Restore_Mission();
    virtual bool Has_Suspended_Mission() const { return SuspendedMission != MISSION_NONE; }
    virtual bool Ready_To_Commence() const { return true; }
    virtual int32_t Mission_Sleep() { return BASE_DELAY; }
    virtual int32_t Mission_Harmless() { return BASE_DELAY; }
    virtual int32_t Mission_Ambush() { return BASE_DELAY; }
    virtual int32_t Mission_Attack() { return BASE_DELAY; }
    virtual int32_t Mission_Capture() { return BASE_DELAY; }
    virtual int32_t Mission_Eaten() { return BASE_DELAY; }
    virtual int32_t Mission_Guard() { return BASE_DELAY; }
    virtual int32_t Mission_Area_Guard() { return BASE_DELAY; }
    virtual int32_t Mission_Harvest() { return BASE_DELAY; }
    virtual int32_t Mission_Hunt() { return BASE_DELAY; }
    virtual int32_t Mission_Move() { return BASE_DELAY; }
    virtual int32_t Mission_Retreat() { return BASE_DELAY; }
    virtual int32_t Mission_Return() { return BASE_DELAY; }
    virtual int32_t Mission_Stop() { return BASE_DELAY; }
    virtual int32_t Mission_Unload() { return BASE_DELAY; }
    virtual int32_t Mission_Enter() { return BASE_DELAY; }
    virtual int32_t Mission_Construction() { return BASE_DELAY; }
    virtual int32_t Mission_Selling() { return BASE_DELAY; }
    virtual int32_t Mission_Repair() { return BASE_DELAY; }
    virtual int32_t Mission_Missile() { return BASE_DELAY; }
    virtual int32_t Mission_Open() { return BASE_DELAY; }
    virtual int32_t Mission_Rescue() { return BASE_DELAY; }
    virtual int32_t Mission_Patrol() { return BASE_DELAY; }
    virtual int32_t Mission_Paradrop_Approach() { return BASE_DELAY; }
    virtual int32_t Mission_Paradrop_Overfly() { return BASE_DELAY; }
    virtual int32_t Mission_Wait() { return BASE_DELAY; }

    // The control record of the current mission; the Sleep record for a
    // value that is no mission number.
    const MissionControlClass& Get_Mission_Control() const;

    MissionType Mission;
    MissionType SuspendedMission;
    MissionType MissionQueue;
    // Set by derived classes when the current mission may give way to the
    // queued one; every change of either clears it.
    bool CommenceAllowed;
    // The handler's own step within the current mission.
    int32_t Status;
    int32_t MissionStartFrame;
    // Frames until the handler runs again.
    FrameCountdown Timer;

protected:
    // The mission part of the record, after the object part; the load
    // fails as a whole.
    void Save_Mission(SaveStream& stream, bool clear_dirty);
    HRESULT Load_Mission(LoadStream& stream);

    // A derived handler's delay: `minutes` (a control record's Rate or
    // AARate) at 900 frames a minute, plus a synchronised 0 to 2.
    static int32_t Mission_Delay(double minutes);

private:
    // The handler of a mission number; Mission_Sleep for any value without
    // one of its own.
    int32_t Run_Handler(MissionType mission);
};

// What the rules say of one mission; one record per mission number, read
// from the section named after it.
class MissionControlClass {
public:
    // Rate and AARate are kept within this many minutes, so that a handler's
    // delay always fits 32 bits.
    static constexpr double MAXIMUM_RATE = 100000.0;

    // Reads the section of Mission; false, changing nothing, without one.
    // A section without "AARate" makes AARate the rate.
    bool Read_INI(const INIClass& ini);
    // The mission's name; "<none>" for a value that is no mission.
    const char* Name() const;

    MissionType Mission = MISSION_NONE;
    bool NoThreat = false;
    bool Zombie = false;
    bool Recruitable = true;
    bool Paralyzed = false;
    bool Retaliate = true;
    bool Scatter = true;
    // Minutes: the handlers wait Rate x 900 frames.
    double Rate = 0.016;
    double AARate = 0.016;
};

// The flag keys of a control section, in reading order; the reader and the
// content generator walk the same table.
struct MissionControlFlag {
    const char* Key;
    bool MissionControlClass::*Field;
};
std::span<const MissionControlFlag> Mission_Control_Flags();

// One record per mission number.
extern MissionControlClass MissionControl[MISSION_COUNT];

// The mission of that name, case-insensitively; MISSION_NONE for null or no
// match.
MissionType Mission_From_Name(const char* name);
// "<none>" for MISSION_NONE and any value that is no mission.
const char* Name_From_Mission(MissionType mission);
// Whether teams may take in an object on the mission; true for MISSION_NONE.
bool Is_Mission_Recruitable(MissionType mission);
// The rules' step: each record takes its number and reads its section.
void Read_Mission_Controls(GameINIClass& ini);
