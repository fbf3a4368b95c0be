// Any records, as a packet or a recording could hand them over, executed on
// the "tiny" world: no crash, and the same records from the same state give
// the same state twice.
//
// Input: 111-byte records, back to back (a short tail is ignored). An object
// target whose value is below the number of the world's test objects names
// that object, so that inputs reach the objects themselves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "game/event.h"
#include "game/event_rows.h"
#include "game/game_loop.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "net/session/session.h"
#include "objects/core/target.h"
#include "rules/building_type.h"
#include "rules/unit_type.h"
#include "scenario/options_word.h"
#include "scenario/scenario.h"
#include "ui/options.h"
#include "world/test_techno.h"
#include "world/test_world.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#include <sanitizer/lsan_interface.h>
// Set only where the compiler reports the address or leak sanitizer, so a build without either
// never refers to the __lsan functions.
#define EVENT_FUZZ_LSAN 1
#endif
#endif

namespace {

// Bounds the work of one input: 64 records of 111 bytes use its first 7104 bytes, and whatever
// follows is ignored.
constexpr std::size_t MAX_RECORDS = 64;

// The rows note what reaches them.
std::string Trace;

// Appends the row's name, the object's ID or "-", and a space: "drop" for ID 12 adds "drop12 ".
// State puts the trace in its result, so rows called in another order or for another object make
// two runs differ.
void Note(const char* row, AbstractClass* object = nullptr)
{
    Trace += row;
    Trace += object != nullptr ? std::to_string(object->ID) : std::string("-");
    Trace += ' ';
}

void Fill_Rows()
{
    EventRows.Planning_Drop_Plan = [](TechnoClass& o, const EventClass*) { Note("drop", &o); };
    EventRows.Planning_Execute = [](const EventClass&) { Note("plan"); };
    EventRows.Mega_Mission = [](const EventClass&, TechnoClass& o) { Note("mission", &o); };
    EventRows.Mega_Mission_F = [](const EventClass&, TechnoClass& o) { Note("mission_f", &o); };
    EventRows.Archive = [](TechnoClass& o, TargetClass) { Note("archive", &o); };
    EventRows.Idle = [](TechnoClass& o) { Note("idle", &o); };
    EventRows.Scatter = [](TechnoClass& o) { Note("scatter", &o); };
    EventRows.Deploy = [](TechnoClass& o) { Note("deploy", &o); };
    EventRows.Animation = [](AnimTypeClass*, HouseClass*, int32_t, int32_t) { Note("anim"); };
    EventRows.Power_On = [](BuildingClass& o) { Note("on", &o); };
    EventRows.Power_Off = [](BuildingClass& o) { Note("off", &o); };
    EventRows.Primary = [](BuildingClass& o) { Note("primary", &o); };
    EventRows.Place = [](HouseClass& h, RTTIType, int32_t, uint32_t, Cell) { Note("place", &h); };
    EventRows.Produce = [](HouseClass& h, RTTIType, int32_t, uint32_t) { Note("produce", &h); };
    EventRows.Suspend = [](HouseClass& h, RTTIType, int32_t, uint32_t) { Note("suspend", &h); };
    EventRows.Abandon = [](HouseClass& h, RTTIType, int32_t, uint32_t) { Note("abandon", &h); };
    EventRows.Sell_Cell = [](HouseClass& h, Cell) { Note("sellcell", &h); };
    EventRows.Destruct = [](HouseClass& h) { Note("destruct", &h); };
    EventRows.Special_Place = [](HouseClass& h, int32_t, Cell) { Note("special", &h); };
    EventRows.Detonate = [](HouseClass& h, TechnoClass&) { Note("detonate", &h); };
    EventRows.Remove_Player = [](const EventClass&, HouseClass& h) { Note("remove", &h); };
    EventRows.All_Cheer = [](HouseClass& h) { Note("cheer", &h); };
    EventRows.Group_Spread = [](EventClass*, int32_t) { Note("spread"); };
}

// The world and one vehicle and one building of each of two houses.
struct World {
    // The member initialisers have already run here: the map is loaded and the session and speed
    // are copied. The order of the Make calls fixes which object a small target value names: 0 and
    // 1 the vehicles, 2 and 3 the buildings.
    World()
    {
        HouseClass* const azure = Tiny.House("Azure");
        HouseClass* const crimson = Tiny.House("Crimson");
        TechnoTypeClass* const tank = Tiny.Type<UnitTypeClass>("TANK");
        TechnoTypeClass* const power = Tiny.Type<BuildingTypeClass>("POWER");
        Objects.push_back(Tiny.Make(tank, azure, 4, 6));
        Objects.push_back(Tiny.Make(tank, crimson, 6, 6));
        Objects.push_back(Tiny.Make(power, azure, 8, 4));
        Objects.push_back(Tiny.Make(power, crimson, 12, 4));
        // Listed by ID, as the object classes will list themselves.
        for (const auto& object : Objects) {
            TargetIndex.Add_Index(object->Create_ID(), object.get());
        }
        PlayerPtr = azure;
        // Saved by position in Houses; Reset reads them back by the same index, so the list must
        // keep its length and order afterwards.
        for (int32_t i = 0; i < Houses.Count(); ++i) {
            Allies.push_back(Houses[i]->Allies);
        }
        Fill_Rows();
    }

    // Declared first so that it is built before the objects placed in it and destroyed after them.
    TestWorld Tiny{"tiny"};
    std::vector<std::unique_ptr<TechnoClass>> Objects;
    std::vector<uint32_t> Allies;
    // Copied after Tiny is built, so it holds the session as it stands once the world is loaded.
    SessionData Start = Session;
    int32_t StartSpeed = Options.GameSpeed;
};

// Kept to the end: its teardown needs globals that exit destroys first, so
// what it holds is no leak.
World& Make_World()
{
#ifdef EVENT_FUZZ_LSAN
    // Only allocations made between the two calls are exempt; a leak while records execute is
    // still reported.
    __lsan_disable();
#endif
    World* const world = new World;
#ifdef EVENT_FUZZ_LSAN
    __lsan_enable();
#endif
    return *world;
}

// What the events may change, from a fixed start.
void Reset(const World& world)
{
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        Houses[i]->Allies = world.Allies[i];
    }
    Session.MaxAhead = world.Start.MaxAhead;
    Session.FrameSendRate = world.Start.FrameSendRate;
    Session.DesiredFrameRate = world.Start.DesiredFrameRate;
    Session.MaxMaxAhead = world.Start.MaxMaxAhead;
    Options.GameSpeed = world.StartSpeed;
    Session.LatencyFudge = world.Start.LatencyFudge;
    Session.RouterHouseID = world.Start.RouterHouseID;
    // Both option words start from zero, not from a saved copy.
    Scen->Special.Set_Word(0);
    GlobalSpecial.Set_Word(0);
    MoveWindow = MoveWindowStruct();
    MenuRequest = 0;
    PlayerAborts = false;
    MissionBatch.Clear();
    AttachedData.Clear();
    Trace.clear();
}

// Flattens what a run left behind into one string to compare. A value that events can change
// belongs both here and in Reset: left out here, a difference goes unseen; left out there, the
// second run starts from the first one's result. The commas keep 1,23 apart from 12,3.
std::string State()
{
    std::string out = Trace;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        out += std::to_string(Houses[i]->Allies) + ",";
    }
    for (int32_t value : {Session.MaxAhead, Session.FrameSendRate, Session.DesiredFrameRate, Session.MaxMaxAhead,
                          Options.GameSpeed, Session.LatencyFudge, Session.RouterHouseID, MoveWindow.From,
                          MoveWindow.To, MenuRequest, int32_t(PlayerAborts), AttachedData.Count()}) {
        out += std::to_string(value) + ",";
    }
    return out + std::to_string(Scen->Special.Word()) + "," + std::to_string(GlobalSpecial.Word());
}

// Executes the records in order, except that MEGAMISSION ones go to the batch, which is executed
// once after the last record. Both runs of an input take this same path.
std::string Run(const World& world, const std::vector<EventClass>& records)
{
    // Comes first, so that nothing from the previous run or the previous input carries over.
    Reset(world);
    for (const EventClass& record : records) {
        if (record.Type() == EventType::MEGAMISSION) {
            Mission_Batch_Add(record);
        } else {
            record.Execute();
        }
    }
    Mission_Batch_Execute();
    return State();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // Built on the first input and shared by all later ones.
    static World& world = Make_World();
    std::vector<EventClass> records;
    // Takes whole records only: 250 bytes give records at 0 and 111, and the last 28 bytes are
    // dropped.
    for (std::size_t at = 0; at + EventClass::SIZE <= size && records.size() < MAX_RECORDS;
         at += EventClass::SIZE) {
        EventClass record = EventClass::From_Bytes(data + at);
        // All four offsets are tried whatever the record's type. An object target with value 2
        // becomes a real target for the Azure building, while a value of 4 or more stays as it
        // came.
        for (int32_t offset : {0, EventClass::SECOND_TARGET, int32_t(EventClass::Mega::TARGET),
                               int32_t(EventClass::Mega::DEST)}) {
            const TargetClass target = record.Target(offset);
            if (target.Kind == TargetClass::KIND_OBJECT && target.Value < world.Objects.size()) {
                record.Put_Target(offset, TargetClass(world.Objects[target.Value].get()));
            }
        }
        records.push_back(record);
    }
    const std::string first = Run(world, records);
    // The rewritten records are reused as they are, so a mismatch comes from executing them, not
    // from building them.
    if (Run(world, records) != first) {
        std::abort();
    }
    return 0;
}
