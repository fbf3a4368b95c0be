#pragma once
#include <cstdint>

#include "foundation/countdown.h"
#include "foundation/type_list.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// The production of one object at a time for a house, in STAGES paid
// stages, with a queue of types to make after it. Every factory is listed in
// Factories and ObjectTrackers while it lives.
class FactoryClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("34ECD9A8-0AB0-11D2-ACA7-006008055BB5");
    static constexpr int32_t STAGES = 54;

    FactoryClass();
    // Leaves the lists; while a game runs the production is abandoned first
    // (refund, the object deleted).
    ~FactoryClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The queue count read is bounded by "MaximumQueuedObjects"; a failed
    // load takes back what it asked of the fix-up manager.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_FACTORY; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // Logs the folded values through Mono_Printf first.
    void Compute_CRC(CRCAccumulator& crc) const override;
    // One stage when its time has come: paid, or blocked without money.
    void AI() override;

    // Begins the type at once (a building type always, abandoning what runs;
    // an idle factory; start_now) or queues it. A full queue or a reached
    // build limit refuses, with "ScoldSound" for a player-controlled house.
    bool Set(TechnoTypeClass& type, HouseClass& house, bool start_now);
    // Takes a finished object as its product, abandoning what ran.
    void Set_Object(TechnoClass& object);
    // Runs a held, unfinished object; false while money is short for the
    // next stage (which then blocks until money comes).
    bool Start(bool hold_at_once);
    bool Suspend(bool manual);
    // Refunds what was paid and deletes the object.
    void Abandon();
    // The next queued type, begun through the house, once the factory stands.
    void Resume_Queue();
    bool Remove_From_Queue(const TechnoTypeClass* type);
    // The object in production counts as one.
    int32_t Queued_Count(const TechnoTypeClass* type) const;
    bool Is_Queued(const TechnoTypeClass* type) const;

    int32_t Completion() const { return BuildStage; }
    bool Has_Completed() const { return Object != nullptr && BuildStage == STAGES; }
    TechnoClass* Get_Object() const { return Object; }
    int32_t Get_Special_Item() const { return SpecialItem; }
    bool Is_Blocked() const { return IsBlocked; }
    // Answers and clears IsDifferent.
    bool Has_Changed();
    // The payment of the next stage.
    int32_t Cost_Per_Tick() const;
    // Frames per stage: the object's production time / 54, from 1 to 255.
    int32_t Production_Rate() const;
    // Every factory of the house follows its object's production time.
    static void Update_Rates(HouseClass* house);

    int32_t BuildStage = 0;
    FrameCountdown StageTimer;
    int32_t Rate = 0;
    int32_t StageStep = 1;
    TypeList<TechnoTypeClass*> QueuedObjects;
    TechnoClass* Object = nullptr;
    bool IsBlocked = false;
    bool IsDifferent = false;
    int32_t Balance = 0;
    int32_t OriginalBalance = 0;
    int32_t SpecialItem = -1;
    HouseClass* House = nullptr;
    // Also set while a new object waits to start, when complete and after
    // an abandon.
    bool IsSuspended = false;
    // The last hold was the owner's own; the house restarts other holds.
    bool IsManualHold = true;

private:
    // Makes a new object of the type for the house, on hold.
    bool Begin(TechnoTypeClass& type, HouseClass& house);
    void Stop_Timer();
};
