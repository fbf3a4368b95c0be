/*
 * Runs a house's production from order to finished object, and also fires its super weapons and
 * looks for enemy buildings. An order is mapped to a factory slot by kind, naval flag and build
 * category; a null slot means nothing is being made there. Begin_Production fills a slot, while
 * Abandon_Production and Place_Object empty it through End_Production, which lets a queue go on in
 * the same factory. A released product passes through Just_Built, which raises the ever-built
 * counts that Build_Limit_Reached reads. The interface is reached through HouseRows function
 * pointers, which are tested for null before each call.
 */
#include <algorithm>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/house_rows.h"
#include "ai/super.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "display/screen_rows.h"
#include "foundation/debug.h"
#include "game/audio/voc.h"
#include "game/game_services.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"

namespace {

// Keeps a null pointer out of the "%s" of the log lines.
const char* Name_Of(const TechnoTypeClass* type)
{
    return type != nullptr ? type->IniName : "";
}

// The owned or ever-built count against "BuildLimit" (a limit of 0 or
// below counts what was ever built against its size).
bool Limit_Reached(int32_t limit, int32_t owned, int32_t built, int32_t queued)
{
    // With a limit of -3, two built and one queued give 3 >= 3, so the limit is reached. A limit
    // of 0 is reached from the start, as 0 >= 0 holds. Widening to 64 bits first keeps the
    // negation and the sum from overflowing.
    if (limit <= 0) {
        return int64_t(built) + queued >= -int64_t(limit);
    }
    // Queued orders count as well: with a limit of 1 and none owned, one order under way gives 0 +
    // 1 >= 1 and blocks the next.
    return int64_t(owned) + queued >= limit;
}

// The end of a production of the kind: the local player's sidebar and
// pending placement let go, the object (if any) is given up with a refund,
// and the factory takes its next entry or goes.
void End_Production(HouseClass& house, FactoryClass** slot, RTTIType kind, int32_t index)
{
    // The slot must exist and hold a factory, as neither pointer is tested here; the callers check
    // both.
    FactoryClass* const factory = *slot;
    if (&house == PlayerPtr) {
        if (HouseRows.Sidebar_Abandon != nullptr) {
            HouseRows.Sidebar_Abandon(kind, index);
        }
        // Either building kind may arrive here, the object's or its type's. The map lets go of the
        // object before Abandon gives it up, or the placement cursor would keep a pointer to
        // something already gone.
        if (kind == RTTI_BUILDING || kind == RTTI_BUILDINGTYPE) {
            GameMap.PlaceObject = nullptr;
            GameMap.PlaceType = nullptr;
            GameMap.PlaceHouse = -1;
            GameMap.Set_Cursor_Shape(nullptr);
        }
    }
    factory->Abandon();
    // A factory with a queue keeps its slot. Otherwise the slot is cleared along with the delete,
    // so that no lookup through the house finds a freed factory.
    if (factory->QueuedObjects.Count() > 0) {
        factory->Resume_Queue();
    } else {
        *slot = nullptr;
        delete factory;
    }
}

// The house's factory slot holding the object; null when none does.
FactoryClass** Slot_Holding(std::array<FactoryClass**, HouseClass::FACTORY_SLOTS> slots, const TechnoClass* object)
{
    // The array holds the addresses of the house's own slot fields, so the pointer returned lets
    // the caller change the real slot even though the array is a copy.
    for (FactoryClass** slot : slots) {
        // A factory may hold no object, so without the first test a null argument would match it.
        if (object != nullptr && *slot != nullptr && (*slot)->Object == object) {
            return slot;
        }
    }
    return nullptr;
}

// Ends the production of the slot's object as the sidebar knows it: by
// its type's kind and index.
void End_Production_Of(HouseClass& house, FactoryClass** slot, const TechnoClass& object)
{
    // The sidebar is told the type's kind, such as RTTI_BUILDINGTYPE, and the heap index. An
    // object without a type falls back to its own kind and index -1.
    const TechnoTypeClass* const type = object.Techno_Type_Class();
    End_Production(house, slot, type != nullptr ? type->Get_RTTI() : object.Get_RTTI(),
                   type != nullptr ? type->Get_Heap_ID() : -1);
}

}  // namespace

// The handle lives only for this call, so the caller gets no means to refer to the sound
// afterwards.
void Sound_At_Row(int32_t sound, const Coordinate& where)
{
    AudioHandle handle;
    VocClass::Play_At(sound, where, handle);
}

// Asks the one factory that would make the type; an empty slot counts as zero. The category is
// looked up for buildings alone, because it is what separates the defence slot from the slot of
// other buildings.
int32_t HouseClass::Under_Way(const TechnoTypeClass* type) const
{
    if (type == nullptr) {
        return 0;
    }
    const RTTIType kind = type->Get_RTTI();
    const int32_t category = kind == RTTI_BUILDINGTYPE ? Get_Build_Category(kind, type->Get_Heap_ID()) : 0;
    const FactoryClass* const factory = Fetch_Factory(kind, type->Naval, category);
    return factory != nullptr ? factory->Queued_Count(type) : 0;
}

// Hands Limit_Reached both counters of the type's kind, since the sign of the limit decides which
// one is used. A null type or a kind without counters has no limit.
bool HouseClass::Build_Limit_Reached(const TechnoTypeClass* type) const
{
    if (type == nullptr) {
        return false;
    }
    const RTTIType kind = type->Get_RTTI();
    const int32_t index = type->Get_Heap_ID();
    const int32_t queued = Under_Way(type);
    const int32_t limit = type->BuildLimit;
    switch (kind) {
    case RTTI_UNITTYPE:
        return Limit_Reached(limit, UnitsOwned.Value(index), UnitsBuilt.Value(index), queued);
    case RTTI_BUILDINGTYPE:
        return Limit_Reached(limit, BuildingsOwned.Value(index), BuildingsBuilt.Value(index), queued);
    case RTTI_INFANTRYTYPE:
        return Limit_Reached(limit, InfantryOwned.Value(index), InfantryBuilt.Value(index), queued);
    case RTTI_AIRCRAFTTYPE:
        return Limit_Reached(limit, AircraftOwned.Value(index), AircraftBuilt.Value(index), queued);
    default:
        return false;
    }
}

// Starts, queues or resumes a production. The order of steps matters: the request flag is
// consumed, a builder is looked for, the slot's factory is found or made, the type is handed to
// it, and only then is it started. A refusal before the factory step leaves the slot as it was.
int32_t HouseClass::Begin_Production(RTTIType kind, int32_t index, bool naval, bool start_now)
{
    const int32_t category = (kind == RTTI_BUILDING || kind == RTTI_BUILDINGTYPE) && index >= 0
                                 ? Get_Build_Category(kind, index)
                                 : 0;
    // Read before it is cleared, because the catch-up at the end depends on it. It is cleared even
    // when the order is then refused, so a rejected request does not stay pending.
    const bool requested = Get_Production_Flag(kind, naval, category);
    Clear_Production_Flag(kind, naval, category);

    TechnoTypeClass* const type = Fetch_Techno_Type(kind, index);
    FactoryClass** const slot = Factory_Of(Production_Slot(kind, naval, category));
    if (type == nullptr || slot == nullptr) {
        return PRODUCTION_REFUSED;
    }
    bool hold = false;
    if (type->Who_Can_Build_Me(false, true, true, this) == nullptr) {
        // With start_now a second, differently qualified search for a builder may still let the
        // order in, but then the factory is started with hold set.
        if (!start_now || type->Who_Can_Build_Me(true, false, true, this) == nullptr) {
            Mono_Printf("Request to Begin_Production of '%s' was rejected. No-one can build.\n", Name_Of(type));
            return PRODUCTION_REFUSED;
        }
        hold = true;
    }
    FactoryClass* factory = *slot;
    const bool made = factory == nullptr;
    if (made) {
        // The nothrow form returns null when memory runs out, which the test below turns into a
        // refusal; plain new would throw instead.
        factory = new (std::nothrow) FactoryClass;
        if (factory == nullptr) {
            Mono_Printf("Request to Begin_Production of '%s' was rejected. Unable to create factory\n",
                        Name_Of(type));
            return PRODUCTION_REFUSED;
        }
    }
    // Buildings do not queue behind a running one. A suspended building passes this test, so that
    // the same order can resume it; the other kinds go on to Set even while the factory is busy.
    if (factory->Object != nullptr && !factory->IsSuspended && kind == RTTI_BUILDINGTYPE) {
        Mono_Printf("Request to Begin_Production of '%s' was rejected. Cannot queue buildings.\n", Name_Of(type));
        return PRODUCTION_REFUSED;
    }
    *slot = factory;

    // Remembered before Set and Start, so that whatever they do to the flag cannot affect the
    // catch-up test.
    const bool was_held = factory->IsSuspended;
    // Only an order for the very type that lies suspended resumes it. Set is then skipped and the
    // existing object carries on.
    const bool resumed = factory->IsSuspended && factory->Object != nullptr &&
                         factory->Object->Techno_Type_Class() == type;
    if (!resumed) {
        if (!factory->Set(*type, *this, start_now)) {
            Mono_Printf("Request to Begin_Production of '%s' was rejected. Factory was unable to create the "
                        "requested object\n",
                        Name_Of(type));
            // After a failed Set, a factory with neither object nor queue has no reason to exist
            // and goes, whether it was made just now or before. One that still has work keeps its
            // slot.
            if (factory->QueuedObjects.Count() == 0 && factory->Object == nullptr) {
                Mono_Printf("type=%d\n", int32_t(kind));
                Mono_Printf("Frame == %d\n", GameFrame);
                Mono_Printf("fptr->QueuedObjects.Count() == %d\n", factory->QueuedObjects.Count());
                Mono_Printf("IsSuspended = %d\n", int32_t(factory->IsSuspended));
                *slot = nullptr;
                delete factory;
            }
            return PRODUCTION_REFUSED;
        }
        // The order waits in the queue, so it is accepted without calling Start; the strip is
        // flagged because nothing else here would tell the sidebar.
        if (factory->QueuedObjects.Count() > 0 && !start_now) {
            if (HouseRows.Sidebar_Flag_Strip != nullptr) {
                HouseRows.Sidebar_Flag_Strip(kind, index);
            }
            return PRODUCTION_ACCEPTED;
        }
    }

    factory->Start(hold);
    // A production begun late by the network delay catches up on the
    // stages the other machines see already; a free type has nothing to
    // catch up on.
    const int32_t base_time = type->Scaled_Cost();
    // With MaxAhead 20 and a frame rate of 30, ahead is 20 * 30 / 60 = 10; at a base time of 200
    // the factory begins a twentieth of the way through its stages. The cap of STAGES - 1 keeps it
    // from beginning complete. A factory that was suspended is left at the stage it has.
    if (!was_held && Session.Type != GAME_NORMAL && IsHuman && requested && base_time > 0) {
        const int64_t ahead = int64_t(Session.MaxAhead) * Session.DesiredFrameRate / 60;
        factory->BuildStage = int32_t(std::min<int64_t>(FactoryClass::STAGES - 1,
                                                        FactoryClass::STAGES * ahead / base_time));
    }
    if (this == PlayerPtr && HouseRows.Sidebar_Factory_Link != nullptr) {
        HouseRows.Sidebar_Factory_Link(*factory, kind, index);
    }
    return PRODUCTION_ACCEPTED;
}

// Takes back one order. An index of -1 names no type: it skips the type checks and ends whatever
// the slot is making.
int32_t HouseClass::Abandon_Production(RTTIType kind, int32_t index, bool naval)
{
    const int32_t category = Get_Build_Category(kind, index);
    FactoryClass** const slot = Factory_Of(Production_Slot(kind, naval, category));
    if (slot == nullptr || *slot == nullptr) {
        return PRODUCTION_REFUSED;
    }
    FactoryClass* const factory = *slot;
    TechnoTypeClass* const type = Fetch_Techno_Type(kind, index);
    // An order from a peer may name any index: one of no type changes nothing.
    if (index != -1 && type == nullptr) {
        return PRODUCTION_REFUSED;
    }
    // The queue is looked at first, so the object under way is not touched while the same type
    // still waits behind it.
    if (factory->QueuedObjects.Count() > 0 && index >= 0 && category == 0 && factory->Is_Queued(type)) {
        factory->Remove_From_Queue(type);
        if (HouseRows.Sidebar_Flag_Strip != nullptr) {
            HouseRows.Sidebar_Flag_Strip(kind, index);
        }
        return PRODUCTION_ACCEPTED;
    }
    // The named type is neither queued nor under way, so the order is accepted without effect.
    // Going on would end the production of a different type.
    if (index != -1 && category == 0 &&
        (factory->Object == nullptr || factory->Object->Techno_Type_Class() != type)) {
        return PRODUCTION_ACCEPTED;
    }
    End_Production(*this, slot, kind, index);
    return PRODUCTION_ACCEPTED;
}

// The index only helps to choose the slot, through its build category. What gets suspended is the
// production that slot is running.
int32_t HouseClass::Suspend_Production(RTTIType kind, int32_t index, bool naval)
{
    FactoryClass* const factory = Fetch_Factory(kind, naval, Get_Build_Category(kind, index));
    if (factory == nullptr) {
        return PRODUCTION_REFUSED;
    }
    factory->Suspend(true);
    return PRODUCTION_ACCEPTED;
}

// Buildings are put on the map at the cell; other objects leave through their builder, and for
// them the cell only has to lie on the map. True means the product is out and its production has
// ended.
bool HouseClass::Place_Object(RTTIType kind, int32_t index, Cell cell, bool naval)
{
    const int32_t category = Get_Build_Category(kind, index);
    FactoryClass** const slot = Factory_Of(Production_Slot(kind, naval, category));
    FactoryClass* const factory = slot != nullptr ? *slot : nullptr;
    if (factory == nullptr || !factory->Has_Completed() || !TheMap.In_Map(cell)) {
        return false;
    }
    TechnoClass* const object = factory->Get_Object();
    BuildingClass* const builder = object->Find_Factory(true, false);
    if (builder == nullptr) {
        return false;
    }
    // Taken first: a wall post becomes an overlay piece and leaves the game.
    BuildingTypeClass* const post =
        object->Get_RTTI() == RTTI_BUILDING ? static_cast<BuildingClass*>(object)->Type : nullptr;
    if (object->Get_RTTI() != RTTI_BUILDING) {
        // A 2 means the object is out, so the slot is freed and the object counted. A 1 keeps it
        // in the factory for another try. Anything else gives it up with a refund.
        switch (builder->Exit_Object(object)) {
        case 2:
            Product_Released(object);
            return true;
        case 1:
            return false;
        default:
            Product_Refused(object);
            return false;
        }
    }
    // The middle of the cell, at 256 units a cell: X 10 becomes 10 * 256 + 128 = 2688.
    const Coordinate centre(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    // On failure the slot is not touched, so the finished building stays ready for another cell.
    if (!object->Place_On_Map(centre, 0)) {
        if (this == PlayerPtr && HouseRows.Speak_Name != nullptr) {
            HouseRows.Speak_Name("EVA_CannotDeployHere", -1, -1);
        }
        return false;
    }
    // A wall post closes the line to the house's nearest post.
    if (post != nullptr && post->ToOverlay != nullptr) {
        TheMap.Fill_Overlay_Wall_Gaps(cell, this, post);
    } else if (post != nullptr && post->FirestormWall) {
        TheMap.Fill_Embervane_Gaps(cell, this, post);
    }
    Product_Released(object);
    return true;
}

void HouseClass::Product_Released(TechnoClass* object)
{
    // Looked up while the factory still holds the object. An object in no slot is ignored, so a
    // repeated call neither ends another production nor counts the object twice.
    FactoryClass** const slot = Slot_Holding(Factory_Fields(), object);
    if (slot == nullptr) {
        return;
    }
    // The product is the map's now: ending the production refunds nothing
    // and deletes nothing.
    (*slot)->Object = nullptr;
    (*slot)->Balance = 0;
    End_Production_Of(*this, slot, *object);
    Just_Built(object);
}

void HouseClass::Product_Refused(TechnoClass* object)
{
    // Unlike in Product_Released, the object stays in the factory, so that End_Production gives it
    // up with a refund. It is not counted as built.
    FactoryClass** const slot = Slot_Holding(Factory_Fields(), object);
    if (slot == nullptr) {
        return;
    }
    Mono_Printf("Failed to exit object from factory - refunding money\n");
    End_Production_Of(*this, slot, *object);
}

// Puts the finished object on the local player's placement cursor. A placement already pending is
// not replaced; End_Production clears these same map fields again.
void HouseClass::Manual_Place(BuildingClass* builder, TechnoClass* object)
{
    if (this != PlayerPtr || GameMap.PlaceObject != nullptr || builder == nullptr || object == nullptr) {
        return;
    }
    if (ScreenRows.Unselect_All != nullptr) {
        ScreenRows.Unselect_All();
    }
    GameMap.Repair_Mode_Control(0);
    GameMap.Sell_Mode_Control(0);
    GameMap.PlaceObject = object;
    GameMap.PlaceType = object->Get_Type();
    GameMap.PlaceHouse = ID;
    GameMap.Set_Cursor_Shape(object->Occupy_List(true));
    Cell previous;
    // The cursor starts on the builder's own cell: a centre of 2688 / 256 gives cell 10.
    GameMap.Set_Cursor_Pos(previous, Cell(builder->Center_Coord().X / 256, builder->Center_Coord().Y / 256));
}

// Records a product that has left production: the last type built, the ever-built count and the
// creation sound.
void HouseClass::Just_Built(TechnoClass* object)
{
    if (object == nullptr) {
        return;
    }
    TechnoTypeClass* const type = object->Techno_Type_Class();
    if (type == nullptr) {
        return;
    }
    IsBuiltSomething = true;
    const int32_t index = type->Get_Heap_ID();
    // -1 means no sound. Buildings leave it so, and are heard only if their type has a sound of
    // its own.
    int32_t sound = -1;
    switch (object->Get_RTTI()) {
    case RTTI_UNIT:
        JustBuiltUnit = index;
        UnitsBuilt.Increment(index);
        sound = Rules != nullptr ? Rules->CreateUnitSound : -1;
        break;
    case RTTI_INFANTRY:
        JustBuiltInfantry = index;
        InfantryBuilt.Increment(index);
        sound = Rules != nullptr ? Rules->CreateInfantrySound : -1;
        break;
    case RTTI_BUILDING:
        JustBuiltStructure = index;
        BuildingsBuilt.Increment(index);
        break;
    case RTTI_AIRCRAFT:
        JustBuiltAircraft = index;
        AircraftBuilt.Increment(index);
        sound = Rules != nullptr ? Rules->CreateAircraftSound : -1;
        break;
    default:
        break;
    }
    // The type's own sound replaces the general one of the rules.
    if (type->CreateSound != -1) {
        sound = type->CreateSound;
    }
    if (sound != -1 && HouseRows.Sound_At != nullptr) {
        HouseRows.Sound_At(sound, object->Center_Coord());
    }
    RecalcNeeded = true;
}

// The Build fields already hold the chosen type index for each kind; this only turns it into a
// type. The unnamed flag has no influence.
TechnoTypeClass* HouseClass::Suggest_New_Object(RTTIType kind, bool) const
{
    switch (kind) {
    case RTTI_AIRCRAFT:
    case RTTI_AIRCRAFTTYPE:
        return Fetch_Techno_Type(RTTI_AIRCRAFTTYPE, BuildAircraft);
    case RTTI_UNIT:
    case RTTI_UNITTYPE:
        return Fetch_Techno_Type(RTTI_UNITTYPE, BuildUnit);
    case RTTI_INFANTRY:
    case RTTI_INFANTRYTYPE:
        return Fetch_Techno_Type(RTTI_INFANTRYTYPE, BuildInfantry);
    case RTTI_BUILDING:
    case RTTI_BUILDINGTYPE:
        return Fetch_Techno_Type(RTTI_BUILDINGTYPE, BuildStructure);
    default:
        return nullptr;
    }
}

void HouseClass::Factory_Upkeep()
{
    for (FactoryClass** slot : Factory_Fields()) {
        FactoryClass* const factory = *slot;
        if (factory == nullptr) {
            continue;
        }
        // Tested before the restart below, so that an empty factory is removed rather than
        // started.
        if (factory->Object == nullptr && factory->QueuedObjects.Count() == 0) {
            *slot = nullptr;
            delete factory;
            continue;
        }
        // Without IsManualHold a suspension lasts only until the next upkeep.
        if (factory->IsSuspended && !factory->IsManualHold) {
            factory->Start(false);
        }
    }
    // Comes after the sweep, so that deleted factories are out of their slots by then.
    FactoryClass::Update_Rates(this);
}

bool HouseClass::Fire_Super_Weapon(int32_t index, Cell cell)
{
    // The index comes with a player's order: one outside the list fires
    // nothing.
    if (index < 0 || index >= Supers.Count() || Supers[index] == nullptr) {
        return false;
    }
    SuperClass* const super = Supers[index];
    // "PreDependent" names a kind, not a place in the list.
    SuperClass* const companion =
        super->Type != nullptr && super->Type->PostClick ? Super_Of_Kind(super->Type->PreDependent) : nullptr;
    // The cell is copied before Activate, which may need it, and the companion is reset only
    // afterwards: firing one weapon spends both.
    if (companion != nullptr) {
        super->ChronoMapCell = companion->ChronoMapCell;
    }
    super->Activate(this == PlayerPtr, cell);
    if (companion != nullptr) {
        companion->Set_Ready(false);
        companion->Recharge();
    }
    return true;
}

// Any other house that this one does not count as an ally is an enemy here, and one active
// building of the type is enough.
bool HouseClass::Does_Enemy_Have(int32_t building_type) const
{
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        const HouseClass* const house = Houses[i];
        if (house != nullptr && house != this && !Is_Ally(house) && house->BuildingsActive.Value(building_type) > 0) {
            return true;
        }
    }
    return false;
}
