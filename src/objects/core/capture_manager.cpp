/*
 * Takes a target over for the owner's house, remembers the house it came from and gives it back on
 * release. Controlled and FormerOwner describe one hold and are cleared together; the held object
 * points back through MindControlledBy. Capture first frees the old hold, then checks the target,
 * changes its house and only then records the link. Load reads plain keys and queues the pointers
 * for fix-up once the record is complete.
 */
#include "objects/core/capture_manager.h"

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/effects/bullet.h"
#include "objects/core/foot.h"
#include "objects/core/techno.h"
#include "objects/core/techno_persist_rows.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno_type.h"

CaptureManagerClass::CaptureManagerClass(TechnoClass* owner)
    : Owner(owner)
{
    CaptureManagers.Add(this);
}

CaptureManagerClass::CaptureManagerClass()
    : CaptureManagerClass(nullptr)
{
}

CaptureManagerClass::~CaptureManagerClass()
{
    CaptureManagers.Delete_Item(this);
}

bool CaptureManagerClass::Detach(AbstractClass* object)
{
    if (object != nullptr && object == static_cast<AbstractClass*>(Controlled)) {
        // MindControlledBy of the departing object is not touched; only this side of the link is
        // dropped.
        Controlled = nullptr;
        FormerOwner = nullptr;
    }
    return true;
}

void CaptureManagerClass::Detach(AbstractClass* target, bool)
{
    Detach(target);
}

void CaptureManagerClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    // IDs are summed instead of addresses, which differ from run to run. The order matters to the
    // checksum, and a null pointer adds nothing.
    const AbstractClass* const held[] = {Controlled, FormerOwner, Owner};
    for (const AbstractClass* object : held) {
        if (object != nullptr) {
            crc.Add_Long(object->ID);
        }
    }
}

HRESULT CaptureManagerClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    out.Write_Pointer(Controlled);
    out.Write_Pointer(FormerOwner);
    out.Write_Pointer(Owner);
    return out.Result();
}

HRESULT CaptureManagerClass::Load(IStream* stream)
{
    LoadStream in(stream);
    // Must stand before Load_Common, which registers this object's key; a failed read then undoes
    // from this point.
    const FixupMark mark;
    if (const HRESULT result = Load_Common(in); FAILED(result)) {
        mark.Undo();
        return result;
    }
    // Same order as in Save: Controlled, FormerOwner, Owner.
    int32_t keys[3] = {};
    for (int32_t& key : keys) {
        in.Read(key);
    }
    if (FAILED(in.Result())) {
        mark.Undo();
        return in.Result();
    }
    // Queued only once the whole record is read.
    Queue_Techno_Fixup(keys[0], Controlled);
    // The cast is checked, so a key that leads to something other than a house gives null.
    SwizzleManager.Swizzle(keys[1], reinterpret_cast<void**>(&FormerOwner),
                           [](AbstractClass* object) -> void* { return dynamic_cast<HouseClass*>(object); });
    Queue_Techno_Fixup(keys[2], Owner);
    return S_OK;
}

bool CaptureManagerClass::Can_Capture(const TechnoClass* target) const
{
    if (target == nullptr) {
        return false;
    }
    // Houses are compared, not objects. A manager without an owner passes this test, and Capture
    // turns that case away itself.
    if (Owner != nullptr && target->Owner == Owner->Owner) {
        return false;
    }
    const TechnoTypeClass* type = target->Techno_Type_Class();
    if (type != nullptr && type->ImmuneToPsionics) {
        return false;
    }
    return target->MindControlledBy == nullptr && !target->Is_Iron_Curtained();
}

void CaptureManagerClass::Free_Controlled()
{
    if (Controlled == nullptr) {
        return;
    }
    // The link is copied to locals and cleared on both sides before Change_Owner runs, so code
    // reached from that call finds nothing held. With no former house the object stays with its
    // present one.
    TechnoClass* const held = Controlled;
    HouseClass* const former = FormerOwner;
    held->MindControlledBy = nullptr;
    Controlled = nullptr;
    FormerOwner = nullptr;
    if (former != nullptr) {
        held->Change_Owner(former, true);
    }
}

bool CaptureManagerClass::Capture(TechnoClass* target)
{
    // Runs before Can_Capture, so the object already held can be taken again: by then its
    // MindControlledBy is null and it is back with its former house.
    Free_Controlled();
    if (Owner == nullptr || !Can_Capture(target)) {
        return false;
    }
    // Read before Change_Owner replaces the target's house, and withdrawn if the change is
    // refused.
    FormerOwner = target->Owner;
    if (!target->Change_Owner(Owner->Owner, true)) {
        FormerOwner = nullptr;
        return false;
    }
    Controlled = target;
    target->MindControlledBy = Owner;
    // Leave_Team is a function pointer that may be unset, in which case the team keeps its member.
    if (auto* const foot = dynamic_cast<FootClass*>(target);
        foot != nullptr && foot->Team != nullptr && TechnoPersistRows.Leave_Team != nullptr) {
        TechnoPersistRows.Leave_Team(*foot);
    }
    // Orders from the former house are dropped before the target is put on guard. The qualified
    // Assign_Target call runs the TechnoClass body and bypasses any override.
    target->Assign_Destination(nullptr, true);
    target->TechnoClass::Assign_Target(nullptr);
    target->EnterTarget = nullptr;
    target->Assign_Mission(MISSION_GUARD, true);
    return true;
}

void CaptureManagerClass::Draw_Link() const
{
    if (Owner == nullptr || Controlled == nullptr || Owner->Owner == nullptr) {
        return;
    }
    Coordinate to = Controlled->Center_Coord();
    // Raises a copy only: a centre at Z 100 ends the line at 170, and the object does not move.
    to.Z += LINK_RAISE;
    TechnoClass::Draw_Order_Line(Owner->Fire_Coord(0), to, Owner->Owner->HouseColor, false, false);
}

bool Capture_By(TechnoClass& firer, TechnoClass& target)
{
    return firer.CaptureManager != nullptr && firer.CaptureManager->Capture(&target);
}

std::vector<RowOwner> Capture_Missing_Callers()
{
    return {};
}
