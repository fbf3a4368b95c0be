// A script of any lines of actions 0 to 29 with any arguments, run by a
// team of Azure on a fresh "tiny" world for 300 logic steps: no crash, and
// the same script from the same start gives the same state trail twice.
//
// Input: 5-byte lines, back to back, at most 50 (a short tail is ignored):
//   0 u8 action (taken modulo 30)   1 s32 argument
// The team holds two tanks, an APC, two rifles, a construction vehicle and
// a gunner at the centre of the map; an enemy tank stands near them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/house.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "fuzz_check.h"
#include "fuzz_reader.h"
#include "objects/core/techno_type.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

constexpr std::size_t LINE_SIZE = 5;
constexpr int32_t ACTIONS = 30;
constexpr int32_t FRAMES = 300;

struct Place {
    const char* Type;
    bool Vehicle;
    int32_t Col;
    int32_t Row;
};
constexpr Place MEMBERS[] = {{"TANK", true, 4, 4},     {"TANK", true, 5, 4},      {"APC", true, 6, 4},
                             {"RIFLE", false, 4, 6},   {"RIFLE", false, 5, 6},    {"MCV", true, 4, 16},
                             {"GUNNER", false, 6, 6}};

std::vector<uint32_t> Run(const std::vector<ScriptLineStruct>& lines)
{
    GameFrame = 0;
    TestWorld world("tiny");
    HouseClass* const azure = world.House("Azure");
    world.Set_Player(azure);
    ScriptTypeClass* const script = ScriptTypeClass::Find_Or_Make("FUZZLINES");
    for (const ScriptLineStruct& line : lines) {
        script->Lines[script->LineCount++] = line;
    }
    TaskForceClass* const force = TaskForceClass::Find_Or_Make("FUZZFORCE");
    TeamTypeClass* const kind = TeamTypeClass::Find_Or_Make("FUZZKIND");
    kind->TaskForce = force;
    kind->Script = script;
    kind->Owner = azure;
    const struct {
        const char* Type;
        int32_t Count;
    } entries[] = {{"TANK", 2}, {"APC", 1}, {"RIFLE", 2}, {"MCV", 1}, {"GUNNER", 1}};
    for (const auto& e : entries) {
        force->Members[force->MemberCount++] = {e.Count, world.Type<TechnoTypeClass>(e.Type)};
    }
    std::vector<FootClass*> members;
    for (const Place& p : MEMBERS) {
        FootClass* member = nullptr;
        if (p.Vehicle) {
            auto* const type = world.Type<UnitTypeClass>(p.Type);
            member = world.Make_Unit(type, azure, p.Col, p.Row).release();
        } else {
            auto* const type = world.Type<InfantryTypeClass>(p.Type);
            auto* const man = new InfantryClass(type, azure);
            world.Place(*man, p.Col, p.Row);
            member = man;
        }
        members.push_back(member);
    }
    world.Make_Unit(world.Type<UnitTypeClass>("TANK"), world.House("Crimson"), 9, 5).release();
    auto* const team = new TeamClass(kind, azure);
    team->StartAtOnce = true;
    for (FootClass* member : members) {
        team->Add(member);
    }
    // The world clears what is left of the objects and teams as it goes.
    std::vector<uint32_t> trail;
    for (int32_t frame = 0; frame < FRAMES; ++frame) {
        world.Logic_Step();
        trail.push_back(world.State_Digest());
    }
    while (Teams.Count() > 0) {
        delete Teams[Teams.Count() - 1];
    }
    return trail;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<ScriptLineStruct> lines;
    for (std::size_t at = 0; at + LINE_SIZE <= size && lines.size() < std::size_t(ScriptTypeClass::MAX_LINES);
         at += LINE_SIZE) {
        FuzzReader in{data + at, LINE_SIZE};
        ScriptLineStruct line;
        line.Action = in.Take<uint8_t>() % ACTIONS;
        line.Argument = in.Take<int32_t>();
        lines.push_back(line);
    }
    const std::vector<uint32_t> first = Run(lines);
    Check(Run(lines) == first);
    return 0;
}
