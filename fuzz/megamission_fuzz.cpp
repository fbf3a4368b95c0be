// Mission orders of any house, mission and target kinds, executed on the
// battle world as another player's machine would hand them over: no crash,
// and the same orders from the same state give the same state twice.
//
// Input: 19-byte orders, back to back (a short tail is ignored):
//   0 u8 form (bit 0: the form with speeds)   1 s8 house ID
//   2 u8 whom: index of a world object        3 u8 mission byte
//   4 u8 target kind, 5 u32 value             9 u8 dest kind, 10 u32 value
//   14 u8 aux kind, 15 u32 value
// An object value below the number of world objects names that object; a
// cell value below the picture's cell count names that picture cell.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "fuzz_reader.h"
#include "game/event.h"
#include "kept_object.h"
#include "objects/core/target.h"
#include "objects/core/foot.h"
#include "objects/core/techno.h"
#include "rules/building_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

constexpr std::size_t ORDER_SIZE = 19;
constexpr std::size_t MAX_ORDERS = 32;

// Tanks of both houses, one of them off the map, a power plant and a
// mobile tank.
struct Battle {
    Battle()
        : World("battle")
    {
        HouseClass* const azure = World.House("Azure");
        HouseClass* const crimson = World.House("Crimson");
        TechnoTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
        Objects.push_back(World.Make(tank, azure, 10, 24));
        Objects.push_back(World.Make(tank, azure, 12, 24));
        Objects.push_back(World.Make(tank, crimson, 14, 24));
        Objects.push_back(World.Make(World.Type<BuildingTypeClass>("POWER"), azure, 6, 6));
        Objects[1]->Remove_From_Map();
        // A mobile object, which keeps attack-move orders.
        auto foot = std::make_unique<TestFoot>(tank, azure);
        foot->Init();
        World.Place(*foot, 16, 24);
        Foot = foot.get();
        Objects.push_back(std::move(foot));
        for (const auto& object : Objects) {
            TargetIndex.Add_Index(object->Create_ID(), object.get());
        }
        Columns = World.Picture().Geometry.Columns;
        Cells = static_cast<uint32_t>(Columns * World.Picture().Geometry.Rows);
    }
    TestWorld World;
    std::vector<std::unique_ptr<TechnoClass>> Objects;
    FootClass* Foot = nullptr;
    int32_t Columns = 0;
    uint32_t Cells = 0;
};

TargetClass Target_From(const Battle& battle, uint8_t kind, uint32_t value)
{
    TargetClass target;
    target.Kind = kind;
    target.Value = value;
    if (kind == TargetClass::KIND_OBJECT && value < battle.Objects.size()) {
        return TargetClass(battle.Objects[value].get());
    }
    if (kind == TargetClass::KIND_CELL && value < battle.Cells) {
        const int32_t cell = static_cast<int32_t>(value);
        target.Value = TargetClass::Pack_Cell(battle.World.At(cell % battle.Columns, cell / battle.Columns));
    }
    return target;
}

void Reset(const Battle& battle)
{
    for (const auto& object : battle.Objects) {
        object->Assign_Target(nullptr);
        object->SuspendedTarget = nullptr;
        object->EnterTarget = nullptr;
        object->Set_Mission(MISSION_GUARD);
    }
    battle.Foot->Clear_Queued_Mission();
    battle.Foot->Clear_Destination_Fields();
    battle.Foot->DestinationQueue.Clear();
    battle.Foot->Path[0] = -1;
}

std::string State(const Battle& battle)
{
    std::string out;
    for (const auto& object : battle.Objects) {
        out += std::to_string(object->Target != nullptr ? object->Target->ID : -1) + ",";
        out += std::to_string(object->Get_Mission()) + "," + std::to_string(object->MissionQueue) + ";";
    }
    const FootClass& foot = *battle.Foot;
    const Coordinate kept = foot.Queued_Mission_Destination();
    out += std::to_string(foot.Get_Queued_Mission()) + "," + std::to_string(foot.Queued_Mission_Flag()) + "," +
           std::to_string(kept.X) + "," + std::to_string(kept.Y) + ";";
    return out;
}

std::string Run(const Battle& battle, const std::vector<EventClass>& orders)
{
    Reset(battle);
    for (const EventClass& order : orders) {
        order.Execute();
    }
    return State(battle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static Battle& battle = Make_Kept<Battle>();
    std::vector<EventClass> orders;
    for (std::size_t at = 0; at + ORDER_SIZE <= size && orders.size() < MAX_ORDERS; at += ORDER_SIZE) {
        FuzzReader in{data + at, ORDER_SIZE};
        const bool with_speeds = in.Flag();
        const auto house = in.Take<int8_t>();
        const uint8_t whom = in.Take<uint8_t>();
        const uint8_t mission = in.Take<uint8_t>();
        const uint8_t target_kind = in.Take<uint8_t>();
        const TargetClass target = Target_From(battle, target_kind, in.Take<uint32_t>());
        const uint8_t dest_kind = in.Take<uint8_t>();
        const TargetClass dest = Target_From(battle, dest_kind, in.Take<uint32_t>());
        const uint8_t aux_kind = in.Take<uint8_t>();
        const TargetClass aux = Target_From(battle, aux_kind, in.Take<uint32_t>());
        const TargetClass object = Target_From(battle, TargetClass::KIND_OBJECT, whom);
        EventClass order = with_speeds ? EventClass(house, object, MISSION_NONE, target, dest, 0u, 0u)
                                       : EventClass(house, object, MISSION_NONE, target, dest, aux);
        order.Put_U8(EventClass::Mega::MISSION, mission);
        orders.push_back(order);
    }
    const std::string first = Run(battle, orders);
    if (Run(battle, orders) != first) {
        std::abort();
    }
    return 0;
}
