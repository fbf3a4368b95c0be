/*
 * Creates, destroys, saves, loads and digests movers, and answers what other code asks about their
 * docks, recruitment and fitness to fight. Save and Load run the same two field visitors, so one
 * list sets the record's order for both. After those come the late flags with AuxTarget, the two
 * queues and, last, the locomotor, which goes to the stream by itself. The constructors enter an
 * object in FootHeap and TeamTrackers and the destructor takes it out. The dock searches scan the
 * global building list and settle on one building by squared distance and primary status.
 */
#include "objects/core/foot.h"

#include <cstdint>

#include "ai/house.h"
#include "ai/team.h"
#include "app/globals.h"
#include "audio/audio_handle.h"
#include "foundation/crc.h"
#include "locomotion/locomotion.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/core/object_rows.h"
#include "objects/core/parasite.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/record_fields.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno_ai_rows.h"
#include "objects/core/techno_persist_rows.h"
#include "objects/core/techno_type.h"
#include "objects/units/aircraft.h"
#include "objects/units/building.h"
#include "platform/com/class_objects.h"
#include "rules/building_type.h"

namespace {

// Written in place of a locomotor's class id when the object has none.
constexpr CLSID NO_LOCOMOTOR{};

// Directions 0..7, 8 through a tube, -1 ending the list.
constexpr int32_t PATH_TUBE = 8;

using record_fields::Countdown_Fields;

// The references in record order; each takes only an object of its own
// class. PendingDestination is not saved: a loaded object has none.
template <class Foot, class Visit>
void Reference_Fields(Foot& f, Visit&& visit)
{
    // Save brings a writer and Load a reader to these lines, so adding, dropping or swapping one
    // changes the record for both at once, and records written before no longer line up.
    visit(f.Destination);
    visit(f.SuspendedDestination);
    visit(f.MegaDestination);
    visit(f.MegaTarget);
    visit(f.Team);
    visit(f.NextTeamMember);
    visit(f.PatrolCell);
    visit(f.ParasiteAttacker);
    visit(f.Parasite);
}

// Serves cells and coordinates alike: whether the type has a Z is settled at compile time, and a
// point without one puts just X and Y in the record.
template <class P, class Visit>
void Point_Fields(P& point, Visit& visit)
{
    visit(point.X);
    visit(point.Y);
    if constexpr (requires { point.Z; }) {
        visit(point.Z);
    }
}

// The plain fields in record order (the move sound's handle and the
// locomotor are not among them).
template <class Foot, class Visit>
void Plain_Fields(Foot& f, Visit&& visit)
{
    visit(f.CurrentWaypointPath);
    Point_Fields(f.WaypointOffset, visit);
    Point_Fields(f.WaypointCell, visit);
    visit(f.ThreatAvoidance);
    visit(f.WalkFrameCounter);
    visit(f.IsMoveSoundPlaying);
    visit(f.MoveSoundDelay);
    Point_Fields(f.LastPathCell, visit);
    Point_Fields(f.LastCell, visit);
    Point_Fields(f.TrackedCell, visit);
    Point_Fields(f.HeadTo, visit);
    visit(f.SpeedFraction);
    visit(f.SpeedFactor);
    visit(f.MegaMission);
    visit(f.IsMegaMissionHeld);
    // The whole array is visited, including the steps behind the ending -1, so the path takes the
    // same room in each record.
    for (auto& step : f.Path) {
        visit(step);
    }
    Countdown_Fields(f.PathDelayTimer, visit);
    visit(f.PathRetries);
    Countdown_Fields(f.AuxTimer, visit);
    Countdown_Fields(f.SightTimer, visit);
    Countdown_Fields(f.BlockageTimer, visit);
    Point_Fields(f.AuxCoord, visit);
    visit(f.TubeIndex);
    visit(f.TubeStep);
    visit(f.CurrentWaypoint);
    // The list holds addresses because a list of plain bools would hold copies, and a load would
    // then fill the copies and leave the object unchanged. The flag groups are split by the fields
    // between them to keep the record order.
    for (auto* flag : {&f.IsToScatterOnIdle, &f.IsThreatSearchForced, &f.ReservedFlag, &f.LocomotorFlagA,
                       &f.LocomotorFlagB, &f.VehicleFlagA, &f.IsNoAutoReturn, &f.IsAttackingOnArrival}) {
        visit(*flag);
    }
    visit(f.ReservedWord);
    Countdown_Fields(f.HoldTimer, visit);
    for (auto* flag : {&f.IsToSkipMove, &f.VehicleFlagB, &f.VehicleFlagC, &f.IsPlannedLoop, &f.SettleFlag,
                       &f.IsInIdleMode}) {
        visit(*flag);
    }
    visit(f.DrawAdjust);
    for (auto* flag : {&f.LocomotorFlagC, &f.IsAllowedToSelect, &f.IsPathBlocked, &f.VehicleFlagD,
                       &f.IsBridgeChange}) {
        visit(*flag);
    }
}

// Values other code indexes or switches on: a record outside them is
// damaged.
bool Plausible(const FootClass& f)
{
    // Steps behind the ending -1 are tested too. The range is -1 to 8, so a 9 or a -2 anywhere in
    // the array refuses the record.
    for (const int32_t step : f.Path) {
        if (step < -1 || step > PATH_TUBE) {
            return false;
        }
    }
    return f.MegaMission == MISSION_NONE || f.MegaMission == MISSION_ATTACK_MOVE;
}

// The limit is tested before the count is written, to match what Read_Queue accepts: 1000 entries
// pass, 1001 fail the save. By then the caller has already written the fields before the queue.
HRESULT Write_Queue(SaveStream& out, const DynamicVectorClass<AbstractClass*>& queue)
{
    if (queue.Count() > FootClass::QUEUE_LIMIT) {
        return E_FAIL;
    }
    out.Write(queue.Count());
    for (int32_t i = 0; i < queue.Count(); ++i) {
        out.Write_Pointer(queue[i]);
    }
    return out.Result();
}

// The count is bounded before anything is allocated, and a count beyond
// what the stream still holds fails at the first missing entry. The
// storage is sized once, so the entries queued for fix-up stay put.
HRESULT Read_Queue(LoadStream& in, DynamicVectorClass<AbstractClass*>& queue)
{
    // Entries from before the load are dropped, and the growth step is set again on the fresh
    // vector to the value the constructor gives.
    queue = DynamicVectorClass<AbstractClass*>();
    queue.Set_Growth_Step(10);
    int32_t count = 0;
    if (FAILED(in.Read_Count(count, FootClass::QUEUE_LIMIT))) {
        return in.Result();
    }
    if (count > 0 && !queue.Resize(count)) {
        return E_OUTOFMEMORY;
    }
    for (int32_t i = 0; i < count && SUCCEEDED(in.Result()); ++i) {
        // The null entry comes first because Read_Pointer needs a place inside the vector's
        // storage to fill. A failed read ends the loop and leaves the queue shorter than the
        // count.
        queue.Add(nullptr);
        in.Read_Pointer(queue.Items[i]);
    }
    return in.Result();
}

// A foot object without a locomotor writes a null class id in its place.
HRESULT Save_Locomotor(IStream* stream, ILocomotion* locomotor)
{
    if (locomotor == nullptr) {
        return WriteClassStm(stream, NO_LOCOMOTOR);
    }
    ComPtr<IPersistStream> persist;
    const HRESULT result = locomotor->QueryInterface(IID_IPersistStream, persist.Put_Void());
    if (FAILED(result)) {
        return result;
    }
    // OleSaveToStream writes the class id ahead of the object's own data, which is why
    // Load_Foot_Locomotor begins with ReadClassStm and can read both forms, the null id included.
    return OleSaveToStream(persist.Get(), stream);
}

// Only a locomotor class is made; a null class id is no locomotor.
HRESULT Load_Foot_Locomotor(IStream* stream, ComPtr<ILocomotion>& held)
{
    held.Reset();
    CLSID class_id;
    if (const HRESULT result = ReadClassStm(stream, &class_id); FAILED(result)) {
        return result;
    }
    if (class_id == NO_LOCOMOTOR) {
        return S_OK;
    }
    return Load_Class_From_Stream(stream, class_id, IID_ILocomotion, held.Put_Void(), Locomotor_Class_IDs());
}

}  // namespace

// The five timers are started at 0 here, whereas the load form leaves them to the record, which
// holds all five.
FootClass::FootClass(HouseClass* owner)
    : TechnoClass(owner)
{
    DestinationQueue.Set_Growth_Step(10);
    PlannedQueue.Set_Growth_Step(10);
    PathDelayTimer.Start(0);
    AuxTimer.Start(0);
    SightTimer.Start(0);
    BlockageTimer.Start(0);
    HoldTimer.Start(0);
    AudioHandle_Init(MoveSound);
    IsFoot = true;
    FootHeap.Add(this);
    TeamTrackers.Add(static_cast<AbstractClass*>(this));
}

// The field initialisers of the class run in this form too, so what the record does not hold, such
// as PathState or WasFalling, still starts at its default. The lookups keep an object from being
// listed twice.
FootClass::FootClass(const NoInitClass& marker)
    : TechnoClass(marker)
{
    AudioHandle_Init(MoveSound);
    IsFoot = true;
    if (FootHeap.ID(this) < 0) {
        FootHeap.Add(this);
    }
    if (TeamTrackers.ID(static_cast<AbstractClass*>(this)) < 0) {
        TeamTrackers.Add(static_cast<AbstractClass*>(this));
    }
}

FootClass::~FootClass()
{
    // Comes first, so that the team code is handed an object that still has its parasite and
    // locomotor and is still in both lists. Outside a running game, or with no handler set, the
    // team is not told.
    if (Team != nullptr && GameActive && TechnoPersistRows.Leave_Team != nullptr) {
        TechnoPersistRows.Leave_Team(*this);
    }
    FootHeap.Delete(this);
    TeamTrackers.Delete(static_cast<AbstractClass*>(this));
    delete Parasite;
    Parasite = nullptr;
    AudioHandle_Stop_Now(MoveSound);
    AudioHandle_Destroy(MoveSound);
    // Released in the body, while the other fields still exist. Left to the member destructors, it
    // would go after the fields declared behind it.
    Locomotor.Reset();
}

// Each base or helper result is passed on at once, so a failed save can leave part of a record in
// the stream.
HRESULT FootClass::Save(IStream* stream, int32_t clear_dirty)
{
    if (const HRESULT result = TechnoClass::Save(stream, clear_dirty); FAILED(result)) {
        return result;
    }
    SaveStream out(stream);
    Reference_Fields(*this, [&out](auto* const& field) { out.Write_Pointer(field); });
    Plain_Fields(*this, [&out](const auto& field) { Transfer(out, field); });
    Transfer(out, IsCrashing);
    out.Write_Pointer(AuxTarget);
    Transfer(out, HasJoined);
    Transfer(out, HasLeftTeam);
    Transfer(out, HasGivenUpTarget);
    // One test covers all the writes above, before the queues add to the record.
    if (FAILED(out.Result())) {
        return out.Result();
    }
    if (const HRESULT result = Write_Queue(out, DestinationQueue); FAILED(result)) {
        return result;
    }
    if (const HRESULT result = Write_Queue(out, PlannedQueue); FAILED(result)) {
        return result;
    }
    // Must stay last: the locomotor writes straight to the stream, and Load hands the stream over
    // at the same point.
    return Save_Locomotor(stream, Locomotor.Get());
}

HRESULT FootClass::Load(IStream* stream)
{
    // The old locomotor goes before anything is read, so a load that fails early leaves the object
    // with none.
    Locomotor.Reset();
    // A failure of the foot part also takes back what the techno part
    // asked for, so that nothing points into a refused object.
    const FixupMark mark;
    if (const HRESULT result = TechnoClass::Load(stream); FAILED(result)) {
        return result;
    }
    LoadStream in(stream);
    Reference_Fields(*this, [&in](auto*& field) { in.Read_Pointer(field); });
    Plain_Fields(*this, [&in](auto& field) { Transfer(in, field); });
    Transfer(in, IsCrashing);
    in.Read_Pointer(AuxTarget);
    Transfer(in, HasJoined);
    Transfer(in, HasLeftTeam);
    Transfer(in, HasGivenUpTarget);
    HRESULT result = in.Result();
    // Tested before the queues are read, so a damaged record is refused before it can make them
    // allocate. From here each step runs only if the one before succeeded, and all outcomes meet
    // at the resets below.
    if (SUCCEEDED(result) && !Plausible(*this)) {
        result = E_FAIL;
    }
    if (SUCCEEDED(result)) {
        result = Read_Queue(in, DestinationQueue);
    }
    if (SUCCEEDED(result)) {
        result = Read_Queue(in, PlannedQueue);
    }
    if (SUCCEEDED(result)) {
        result = Load_Foot_Locomotor(stream, Locomotor);
    }
    PendingDestination = nullptr;
    AudioHandle_Init(MoveSound);
    // The record holds this flag and the delay, so both have to be read to keep the place in the
    // stream. They are then overwritten, since the handle starts idle and a flag left true would
    // claim a sound that nothing plays.
    IsMoveSoundPlaying = false;
    MoveSoundDelay = 0;
    if (FAILED(result)) {
        mark.Undo();
        return result;
    }
    return S_OK;
}

// The order of the additions is part of the result, so both it and the choice of fields must stay
// fixed for digests to be comparable.
void FootClass::Compute_CRC(CRCAccumulator& crc) const
{
    TechnoClass::Compute_CRC(crc);
    crc.Add_Double(ThreatAvoidance);
    // The cell becomes a coordinate of height 0 to get at Length, and the cast keeps the low 16
    // bits of the answer.
    crc.Add_Short(static_cast<uint16_t>(Coordinate(LastPathCell.X, LastPathCell.Y, 0).Length()));
    crc.Add_Long(HeadTo.Length());
    crc.Add_Double(SpeedFraction);
    crc.Add_Double(SpeedFactor);
    // Links count by their ID, since addresses differ from one run to the next. A null link adds
    // nothing, not even a zero, so the same object adds the same whether it is the Destination or
    // the SuspendedDestination.
    for (AbstractClass* link : {Destination, SuspendedDestination, static_cast<AbstractClass*>(Team),
                                      static_cast<AbstractClass*>(NextTeamMember)}) {
        if (link != nullptr) {
            crc.Add_Long(link->Fetch_ID());
        }
    }
    crc.Add_Long(PathDelayTimer.Remaining());
    crc.Add_Long(PathRetries);
    crc.Add_Long(AuxTimer.Remaining());
    crc.Add_Long(AuxCoord.Length());
    crc.Add_Char(static_cast<uint8_t>(TubeIndex));
    crc.Add_Char(static_cast<uint8_t>(TubeStep));
    // IsToScatterOnIdle and IsAttackingOnArrival are saved beside these flags but stay out of the
    // digest.
    for (const bool flag :
         {IsThreatSearchForced, ReservedFlag, LocomotorFlagA, LocomotorFlagB, VehicleFlagA, IsNoAutoReturn}) {
        crc.Add_Bool(flag);
    }
    for (const bool flag : {VehicleFlagB, VehicleFlagC, IsPlannedLoop, SettleFlag, IsInIdleMode}) {
        crc.Add_Bool(flag);
    }
    crc.Add_Char(static_cast<uint8_t>(DrawAdjust));
}

bool FootClass::In_Air() const
{
    // The qualified call is not virtual: it takes the ObjectClass answer whatever a class in
    // between may say.
    return ObjectClass::In_Air();
}

void FootClass::Set_Speed(double fraction)
{
    // For example 1.5 becomes 1.0, -0.2 becomes 0.0 and 0.4 stays as it is.
    SpeedFraction = fraction >= 1.0 ? 1.0 : fraction <= 0.0 ? 0.0 : fraction;
}

bool FootClass::Is_Unfit_For_Combat() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    // A missing type counts as unfit here, while Is_Guard_Weighted answers false for it. An armed
    // object with a Speed of 13 is unfit; with 14 it passes if its TechLevel is not -1 and it
    // deploys into nothing.
    if (!Is_Armed_Record(Get_Weapon(0)) || type == nullptr) {
        return true;
    }
    return type->TechLevel == -1 || type->DeploysInto != nullptr || type->Speed <= 13;
}

bool FootClass::Is_Guard_Weighted() const
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    return type != nullptr && (type->TechLevel == -1 || type->DeploysInto != nullptr || type->Speed <= 13);
}

void FootClass::Stop_Hunting()
{
    // An object on any other mission keeps its target and destination.
    if (Mission == MISSION_HUNT) {
        Assign_Target(nullptr);
        Assign_Destination(nullptr, true);
    }
}

bool FootClass::Is_Recruitable(const HouseClass* house) const
{
    // A null house skips the ownership test, and the remaining conditions still apply.
    if (house != nullptr && house != Owner) {
        return false;
    }
    if (InLimbo || In_Team() || !Is_Mission_Recruitable(Mission)) {
        return false;
    }
    return IsRecruitableA;
}

BuildingClass* FootClass::Find_Dock_Of_Type(BuildingTypeClass* type, int32_t, bool ignore_capacity,
                                            int32_t* distance)
{
    if (Owner == nullptr || type == nullptr) {
        return nullptr;
    }
    const int32_t index = BuildingTypeRegistry.Index_Of(type);
    // The owner's count for the type spares the scan of all buildings when it has none.
    if (index < 0 || Owner->BuildingsOwned.Value(index) == 0) {
        return nullptr;
    }
    int32_t unused = -1;
    // The loop reads and writes through the pointer, so a caller that passes null gets a local to
    // stand behind it. A caller's own value is not reset: anything but -1 is a bound that a
    // building must beat unless it is a primary factory.
    if (distance == nullptr) {
        distance = &unused;
    }
    const TechnoTypeClass* own_type = Techno_Type_Class();
    BuildingClass* found = nullptr;
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* const building = Buildings[i];
        if (building == nullptr || building->Owner != Owner || building->InLimbo || building->Get_Type() != type) {
            continue;
        }
        if (!ignore_capacity && !building->Can_Contact(this)) {
            continue;
        }
        // The radio query comes after the tests of owner, limbo, type and contact, so only
        // buildings that could serve are asked.
        if (Transmit_To(RADIO_ROOM_QUERY, building) != RADIO_ROGER) {
            continue;
        }
        // Aircraft skip the zone test, as they need no way over the ground.
        if (Get_RTTI() != RTTI_AIRCRAFT && own_type != nullptr) {
            // The docking point's cell lies on the foundation, a zone of
            // its own where the building stands: a dock whose entry point
            // beside it can be reached counts as reachable too.
            const int32_t slot = building->Contact_Index(this);
            // An object without a contact slot has a negative index and is measured against the
            // exit of slot 0.
            const Cell entry = Cell_Of(building->Exit_Coord(slot < 0 ? 0 : slot));
            const int32_t zone = own_type->MovementZone;
            if (!TheMap.Is_Zone_Reachable(Get_Cell(), Cell_Of(building->Docking_Coord()), zone, OnBridge, false,
                                          false) &&
                !TheMap.Is_Zone_Reachable(Get_Cell(), entry, zone, OnBridge, false, false)) {
                continue;
            }
        }
        const int32_t value = Distance_Squared_To(building);
        // A primary factory is taken at any distance, and its distance is then the one to beat.
        // With 900 first and a primary at 1600 next, the primary is held, and a later building
        // needs less than 1600 or primary status to replace it.
        if (*distance == -1 || value < *distance || building->IsPrimaryFactory) {
            *distance = value;
            found = building;
        }
    }
    return found;
}

BuildingClass* FootClass::Find_Nearest_Dock(BuildingTypeClass* type, int32_t n, bool ignore_capacity)
{
    int32_t distance = -1;
    return Find_Dock_Of_Type(type, n, ignore_capacity, &distance);
}

BuildingClass* FootClass::Find_Dock(const TypeList<BuildingTypeClass*>& types, int32_t n, bool ignore_capacity)
{
    BuildingClass* best = nullptr;
    int32_t best_value = -1;
    for (int32_t i = 0; i < types.Count(); ++i) {
        // Starts at -1 for each type, so that the best of an earlier type does not narrow the
        // search for the next one. The comparison between types happens below.
        int32_t value = -1;
        BuildingClass* const dock = Find_Dock_Of_Type(types[i], n, ignore_capacity, &value);
        if (dock == nullptr) {
            continue;
        }
        if (best == nullptr || best_value == -1 || value < best_value || dock->IsPrimaryFactory) {
            best = dock;
            best_value = value;
        }
    }
    return best;
}

bool FootClass::Can_Use_Dock(BuildingClass* dock) const
{
    if (dock == nullptr) {
        return false;
    }
    const Coordinate centre = dock->Center_Coord();
    const Cell cell = Cell_Of(centre);
    if (!TheMap.In_Local_Area(cell, false)) {
        return false;
    }
    const CellClass* place = TheMap[cell];
    // The pick point of the cell's chain is in units of 7 leptons.
    const Point2D pick((centre.X & 0xFF) / 7, (centre.Y & 0xFF) / 7);
    // The low byte of a coordinate is the place within its cell, so a centre at 128 gives 128 / 7
    // = 18. With an occupant the answer is settled inside this branch: the object itself or its
    // first radio contact leaves the dock usable.
    if (const ObjectClass* occupant = place->Nearest_Object(pick, false, nullptr)) {
        if (occupant == this || occupant == Contact_With(0)) {
            return true;
        }
        const TechnoTypeClass* own_type = Techno_Type_Class();
        // A spawned type may share the place with another spawned techno or with one that has a
        // SpawnManager; any other occupant keeps it out. The cast below relies on the IsTechno
        // test here.
        if (own_type == nullptr || !own_type->Spawned || !occupant->IsTechno) {
            return false;
        }
        const auto* techno = static_cast<const TechnoClass*>(occupant);
        const TechnoTypeClass* their_type = techno->Techno_Type_Class();
        return techno->SpawnManager != nullptr || (their_type != nullptr && their_type->Spawned);
    }
    const TechnoTypeClass* own_type = Techno_Type_Class();
    if (own_type == nullptr || !place->Is_Clear_To_Move(own_type->SpeedType, false, false, -1, own_type->MovementZone,
                                                         -1, false)) {
        return false;
    }
    // An empty cell is not enough: another active aircraft outside limbo that already has this
    // dock as its Destination has claimed it, even while still on its way.
    for (int32_t i = 0; i < Aircraft.Count(); ++i) {
        const AircraftClass* const other = Aircraft[i];
        if (other != this && other->IsActive && !other->InLimbo && other->Destination == dock) {
            return false;
        }
    }
    return true;
}

// The object must be a foot with a locomotor, as neither is tested. While it moves, the locomotor
// is left to deal with the occupation; at rest, the bit is cleared at the object's own Coord.
void Foot_Fall(ObjectClass& object)
{
    auto& foot = static_cast<FootClass&>(object);
    if (foot.Locomotor->Is_Moving()) {
        foot.Locomotor->Mark_Occupation(0);
    } else {
        foot.Clear_Occupy_Bit(foot.Coord);
    }
}

// Has the same precondition as Foot_Fall: a foot object that holds a locomotor.
void Foot_Power_On(TechnoClass& foot)
{
    static_cast<FootClass&>(foot).Locomotor->Power_On();
}
