#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/countdown.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// The live rule of a trigger type during a game, held by a tag: whether it
// may run, the timer of its timed events and which events have occurred.
// Every trigger is listed in Triggers.
//
// Saved record after the common part: Type, Next, IsDestroyed, Timer (start,
// spare word, duration), EventsOccurred, IsEnabled.
class TriggerClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("C02D1590-0A2A-11D2-ACA7-006008055BB5");

    // Without a type (a class factory's object to load into) the trigger is
    // enabled and its timer stopped at 0. With one, its timers start and it
    // is disabled unless its type starts enabled and allows the scenario's
    // difficulty.
    explicit TriggerClass(TriggerTypeClass* type = nullptr);
    // Every holder lets go (its tag and the trigger before it unlink it).
    ~TriggerClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_TRIGGER; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The common part, the IDs of Type and Next (when set), IsDestroyed,
    // IsEnabled, the time left on Timer and EventsOccurred.
    void Compute_CRC(CRCAccumulator& crc) const override;

    // Whether this report springs the trigger: every event holds, each
    // tested or latched earlier (forced skips the tests). A satisfied
    // occurrence that can latch is latched while `persistent` holds, which
    // an event test may set; a spring with it set restarts the timers.
    bool Spring(int32_t event, ObjectClass* object, bool forced, bool persistent, ObjectClass* source);
    // Runs every action of the type; true when one answered true.
    bool Fire(ObjectClass* object, const Cell& cell);

    // Enable restarts the timers.
    void Enable();
    void Disable();
    // Marks the trigger and queues it for deletion.
    void Destroy();
    bool Is_Destroyed() const { return IsDestroyed; }
    // Events 13 and 51 restart the one Timer (the last one in the list
    // wins) and lose their latched bits.
    void Reset_Timers();
    // From this trigger on through Next: those whose type watches the
    // variable restart their timers, enabled or not.
    void Notify_Global_Variable(int32_t variable);
    void Notify_Local_Variable(int32_t variable);
    // Whether the type allows the scenario's difficulty (0 easy, 1 medium,
    // 2 hard; any other value passes).
    bool Allows_Difficulty() const;

    // The first live trigger of the type, else a new one.
    static TriggerClass* Find_Or_Make(TriggerTypeClass* type);
    void Set_Event_Occurred(int32_t index);
    void Clear_Event_Occurred(int32_t index);
    bool Has_Event_Occurred(int32_t index) const;

    TriggerTypeClass* Type = nullptr;
    TriggerClass* Next = nullptr;
    bool IsDestroyed = false;
    FrameCountdown Timer;
    uint32_t EventsOccurred = 0;
    bool IsEnabled = true;
};
