/*
 * Builds one object at a time for a house and charges its price stage by stage. Set either begins
 * a type, leaving the new object on hold with its whole price in Balance, or queues it behind the
 * current work. Start releases the hold, AI then advances BuildStage on timer expiry, and Abandon
 * refunds and deletes the product. Resume_Queue hands the next queued type back to the house once
 * Object is empty.
 */
#include "ai/factory.h"

#include <algorithm>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"
#include "rules/rules.h"

namespace {

constexpr int32_t MAX_RATE = 255;

// The saved record after the common part; the queue follows it.
template <class Stream, class Factory>
void Factory_Fields(Stream& s, Factory& f)
{
    // Save and Load share this sequence, so the two stay in step; a changed order or a new field
    // alters the saved layout.
    Transfer(s, f.BuildStage);
    Transfer(s, f.StageTimer.Started);
    Transfer(s, f.StageTimer.Reserved);
    Transfer(s, f.StageTimer.Duration);
    Transfer(s, f.Rate);
    Transfer(s, f.StageStep);
    Transfer(s, f.Object);
    Transfer(s, f.IsBlocked);
    Transfer(s, f.IsDifferent);
    Transfer(s, f.Balance);
    Transfer(s, f.OriginalBalance);
    Transfer(s, f.SpecialItem);
    Transfer(s, f.House);
    Transfer(s, f.IsSuspended);
    Transfer(s, f.IsManualHold);
}

int32_t Queue_Limit()
{
    return Rules != nullptr ? std::max(Rules->MaximumQueuedObjects, 0) : 0;
}

}  // namespace

FactoryClass::FactoryClass()
    : StageTimer(0)
{
    Create_ID();
    Factories.Add(this);
    ObjectTrackers.Add(this);
}

FactoryClass::~FactoryClass()
{
    // Out of Factories before Abandon runs, so scans of that list no longer meet a factory being
    // destroyed.
    Factories.Delete(this);
    if (GameActive) {
        Abandon();
    }
    ObjectTrackers.Delete(this);
    Detach_This_From_All(this, true);
}

HRESULT FactoryClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    Factory_Fields(out, *this);
    out.Write(QueuedObjects);
    return out.Result();
}

HRESULT FactoryClass::Load(IStream* stream)
{
    LoadStream in(stream);
    // The counts before reading mark what was there already: with 12 requests before and 15 after
    // a failed load, the last three are deleted.
    const int32_t requests = SwizzleManager.Requests.Count();
    const int32_t registrations = SwizzleManager.Registrations.Count();
    Load_Common(in);
    Factory_Fields(in, *this);
    in.Read(QueuedObjects, Queue_Limit());
    if (FAILED(in.Result())) {
        while (SwizzleManager.Requests.Count() > requests) {
            SwizzleManager.Requests.Delete(SwizzleManager.Requests.Count() - 1);
        }
        while (SwizzleManager.Registrations.Count() > registrations) {
            SwizzleManager.Registrations.Delete(SwizzleManager.Registrations.Count() - 1);
        }
        // Nothing read may stand for an object of the game.
        Object = nullptr;
        House = nullptr;
        QueuedObjects.Clear();
        return in.Result();
    }
    return S_OK;
}

void FactoryClass::Detach(AbstractClass* target, bool)
{
    // Only the product is let go. BuildStage and Balance stay as they are, and AI does nothing
    // while Object is null.
    if (target != nullptr && static_cast<AbstractClass*>(Object) == target) {
        Object = nullptr;
    }
}

void FactoryClass::Compute_CRC(CRCAccumulator& crc) const
{
    Mono_Printf("Frame == %d\n", GameFrame);
    Mono_Printf("QueuedObjects.Count() == %d\n", QueuedObjects.Count());
    if (Object != nullptr) {
        Mono_Printf("Object->RTTI == %d\n", int32_t(Object->Get_RTTI()));
        Mono_Printf("Object->HeapID == %d\n", Object->Get_Heap_ID());
    }
    const int32_t house_id = House != nullptr ? House->ID : -1;
    Mono_Printf("IsSuspended\t= %d\n", int32_t(IsSuspended));
    Mono_Printf("IsDifferent\t= %d\n", int32_t(IsDifferent));
    Mono_Printf("Balance\t= %d\n", Balance);
    Mono_Printf("OriginalBalance = %d\n", OriginalBalance);
    Mono_Printf("SpecialItem\t= %d\n", SpecialItem);
    Mono_Printf("House->Fetch_ID()\t= %d\n", house_id);
    Mono_Printf("ID\t= %d\n", ID);

    // The folding order is part of the checksum. A missing object adds nothing, while a missing
    // house adds -1.
    AbstractClass::Compute_CRC(crc);
    crc.Add_Bool(IsSuspended);
    crc.Add_Bool(IsDifferent);
    crc.Add_Long(Balance);
    crc.Add_Long(OriginalBalance);
    if (Object != nullptr) {
        crc.Add_Long(Object->ID);
    }
    crc.Add_Long(SpecialItem);
    crc.Add_Long(house_id);
}

void FactoryClass::Stop_Timer()
{
    // A zero Rate marks a stopped factory; AI, Set and Resume_Queue test for it.
    Rate = 0;
    StageTimer.Start(0);
}

void FactoryClass::AI()
{
    if (IsSuspended || Object == nullptr || BuildStage == STAGES) {
        return;
    }
    if (!StageTimer.Expired() || Rate == 0) {
        return;
    }
    // The stage advances before the price is asked, so the divisor is the stages left after this
    // one: from stage 0 with Balance 540, 540 / 53 gives a payment of 10.
    BuildStage += StageStep;
    // Restarted before the money check, so a blocked stage is tried again after Rate frames and
    // not on the next call.
    StageTimer.Start(Rate);
    IsDifferent = true;
    const int32_t payment = std::min(Cost_Per_Tick(), Balance);
    if (House == nullptr || House->Available_Money() < payment) {
        IsBlocked = true;
        // Taking the step back leaves stage and Balance as they were, so the retry asks the same
        // payment.
        BuildStage -= StageStep;
        return;
    }
    House->Spend_Money(payment);
    IsBlocked = false;
    Balance -= payment;
    if (BuildStage >= STAGES) {
        // A StageStep above 1 can overshoot, and Has_Completed and the test at the top of AI need
        // exactly STAGES.
        BuildStage = STAGES;
        IsSuspended = true;
        Stop_Timer();
        House->Spend_Money(Balance);
        Balance = 0;
    }
}

bool FactoryClass::Begin(TechnoTypeClass& type, HouseClass& house)
{
    // An object begun over another one would be lost in limbo with its
    // payments: it is given up with a refund.
    Abandon();
    IsDifferent = true;
    // The object waits for Start, which refuses a factory that is not on hold.
    IsSuspended = true;
    Stop_Timer();
    BuildStage = 0;
    Object = dynamic_cast<TechnoClass*>(type.Create_One_Of(&house));
    if (Object == nullptr) {
        return false;
    }
    if (!house.Is_Human_Control()) {
        if (auto* building = dynamic_cast<BuildingClass*>(Object)) {
            building->IsComputerBuilt = true;
        }
    }
    House = Object->Owner;
    // Priced for the object's owner, as the refund in Abandon is.
    Balance = type.Cost_Of(House);
    return true;
}

bool FactoryClass::Set(TechnoTypeClass& type, HouseClass& house, bool start_now)
{
    if (type.Get_RTTI() == RTTI_BUILDINGTYPE) {
        return Begin(type, house);
    }
    const bool stopped = Rate == 0 || IsSuspended;
    // A finished product not yet taken also counts as holding, so a new type queues behind it.
    const bool holding = Object != nullptr && IsSuspended;
    if (start_now || (stopped && QueuedObjects.Count() == 0 && !holding)) {
        return Begin(type, house);
    }
    // The object in production does not count towards the limit: at a limit of 5, five types may
    // wait behind it.
    if (QueuedObjects.Count() >= Queue_Limit() || house.Build_Limit_Reached(&type)) {
        if (house.Is_Player_Control() && HouseRows.Play_Sound != nullptr && Rules != nullptr) {
            HouseRows.Play_Sound(Rules->ScoldSound, 1.0f, 0);
        }
        return false;
    }
    return QueuedObjects.Add(&type);
}

void FactoryClass::Set_Object(TechnoClass& object)
{
    // The object passed in must not be the current product, because Abandon deletes that one.
    Abandon();
    Object = &object;
    House = object.Owner;
    // Nothing is owed, so a later Abandon refunds the full price.
    Balance = 0;
    Stop_Timer();
    BuildStage = STAGES;
    IsDifferent = true;
    IsSuspended = true;
}

bool FactoryClass::Start(bool hold_at_once)
{
    if (Object == nullptr || !IsSuspended || Has_Completed()) {
        return false;
    }
    IsSuspended = false;
    Rate = Production_Rate();
    StageTimer.Start(Rate);
    // The factory is already running here: a false answer does not put it back on hold, and AI
    // keeps trying to pay.
    if (House == nullptr || House->Available_Money() < Cost_Per_Tick()) {
        return false;
    }
    IsManualHold = true;
    if (hold_at_once) {
        IsSuspended = true;
        Stop_Timer();
    }
    return true;
}

bool FactoryClass::Suspend(bool manual)
{
    // A factory already on hold keeps its IsManualHold, whatever the new caller passes.
    if (IsSuspended) {
        return false;
    }
    IsManualHold = manual;
    IsSuspended = true;
    Stop_Timer();
    return true;
}

void FactoryClass::Abandon()
{
    if (Object == nullptr) {
        return;
    }
    TechnoTypeClass* const type = Object->Techno_Type_Class();
    Mono_Printf("Abandoning production of %s\n", type != nullptr ? type->IniName : "");
    if (House != nullptr && type != nullptr) {
        // The price less what is still owed is what was paid: 1000 with 400 left in Balance gives
        // back 600.
        House->Add_Money(type->Cost_Of(Object->Owner) - Balance);
    }
    Balance = 0;
    SpecialItem = -1;
    Stop_Timer();
    BuildStage = 0;
    IsSuspended = true;
    IsDifferent = true;
    if (House != nullptr && !House->Is_Human_Control()) {
        // Must come before the delete, since the kind is read from the object.
        switch (Object->Get_RTTI()) {
        case RTTI_INFANTRY: House->BuildInfantry = -1; break;
        case RTTI_UNIT: House->BuildUnit = -1; break;
        case RTTI_AIRCRAFT: House->BuildAircraft = -1; break;
        case RTTI_BUILDING: House->BuildStructure = -1; break;
        default: break;
        }
    }
    // The raise and the drop below must stay paired; a return between them would leave the counter
    // raised.
    ++ScenarioInit;
    TechnoClass* const object = Object;
    // Cleared first, so that calls reaching this factory during the delete find no product.
    Object = nullptr;
    delete object;
    --ScenarioInit;
}

void FactoryClass::Resume_Queue()
{
    if (QueuedObjects.Count() == 0 || Object != nullptr || !(Rate == 0 || IsSuspended)) {
        return;
    }
    TechnoTypeClass* const type = QueuedObjects[0];
    // The entry leaves the queue before the house is asked and is not put back if production does
    // not begin; a null entry is simply dropped.
    QueuedObjects.Delete(0);
    if (type != nullptr && type->Get_Heap_ID() >= 0 && House != nullptr) {
        House->Begin_Production(type->Get_RTTI(), type->Get_Heap_ID(), type->Naval, true);
    }
}

bool FactoryClass::Remove_From_Queue(const TechnoTypeClass* type)
{
    for (int32_t i = 0; i < QueuedObjects.Count(); ++i) {
        if (QueuedObjects[i] == type) {
            // Only the earliest match goes: removing A from A, B, A leaves B, A. The object in
            // production is untouched.
            QueuedObjects.Delete(i);
            return true;
        }
    }
    return false;
}

int32_t FactoryClass::Queued_Count(const TechnoTypeClass* type) const
{
    // With A in production and A, B queued, the answer for A is 2.
    int32_t count = Object != nullptr && Object->Techno_Type_Class() == type ? 1 : 0;
    for (int32_t i = 0; i < QueuedObjects.Count(); ++i) {
        count += QueuedObjects[i] == type ? 1 : 0;
    }
    return count;
}

bool FactoryClass::Is_Queued(const TechnoTypeClass* type) const
{
    // Unlike Queued_Count, this leaves out the object in production.
    for (int32_t i = 0; i < QueuedObjects.Count(); ++i) {
        if (QueuedObjects[i] == type) {
            return true;
        }
    }
    return false;
}

bool FactoryClass::Has_Changed()
{
    const bool changed = IsDifferent;
    // Reading consumes the mark, so a second caller gets false until something changes again.
    IsDifferent = false;
    return changed;
}

int32_t FactoryClass::Cost_Per_Tick() const
{
    if (Object == nullptr) {
        return 0;
    }
    // The stage test keeps the divisor above zero. Division rounds down and the remainder stays in
    // Balance, so later stages absorb it; at stage 53 the whole rest is due.
    return BuildStage >= STAGES ? Balance : Balance / (STAGES - BuildStage);
}

int32_t FactoryClass::Production_Rate() const
{
    const int32_t time = Object != nullptr ? Object->Production_Time() : 0;
    // A time of 900 gives 16, 20 gives 0 and is raised to 1, and 20000 gives 370 and is cut to
    // 255. Without an object the result is 1.
    return std::clamp(time / STAGES, 1, MAX_RATE);
}

void FactoryClass::Update_Rates(HouseClass* house)
{
    for (int32_t i = 0; i < Factories.Count(); ++i) {
        FactoryClass* const factory = Factories[i];
        if (factory->House != house) {
            continue;
        }
        const int32_t rate = factory->Production_Rate();
        if (factory->Rate != rate) {
            // The running countdown is not restarted, so the new rate takes effect from the next
            // stage.
            factory->Rate = rate;
        }
    }
}

void Factory_Rates_Row(HouseClass& house)
{
    FactoryClass::Update_Rates(&house);
}

bool Factory_Producing_Row(const HouseClass& house, const TechnoTypeClass& type)
{
    for (int32_t i = 0; i < Factories.Count(); ++i) {
        const FactoryClass* const factory = Factories[i];
        // Held and finished products count as well; types that only wait in a queue do not.
        if (factory->House == &house && factory->Object != nullptr && factory->Object->Techno_Type_Class() == &type) {
            return true;
        }
    }
    return false;
}
