// A script of any lines of actions 30 to 58 with any arguments, run by a
// team of the computer's force in a demo2 skirmish for 250 frames: no crash,
// and the same script from the same start gives the same checksum trail
// twice.
//
// Input: 5-byte lines, back to back, at most 50 (a short tail is ignored):
//   0 u8 action (30 + the byte modulo 29)   1 s32 argument
// The team takes the computer house's vehicles and infantry, with two
// tanks, an APC and two rifles placed around the first of them: at most six
// types and as many of each as there are.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "fuzz_reader.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/techno_type.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

constexpr std::size_t LINE_SIZE = 5;
constexpr int32_t FIRST_ACTION = 30;
constexpr int32_t ACTIONS = 29;
constexpr int32_t FRAMES = 250;
constexpr const char* EXTRA[] = {"TANK", "TANK", "APC", "RIFLE", "RIFLE"};

// The computer house's foot objects on the map, vehicles then infantry.
std::vector<FootClass*> Force_Of(const HouseClass* house)
{
    std::vector<FootClass*> force;
    for (int32_t i = 0; i < Units.Count(); ++i) {
        force.push_back(Units[i]);
    }
    for (int32_t i = 0; i < Infantry.Count(); ++i) {
        force.push_back(Infantry[i]);
    }
    std::erase_if(force, [house](const FootClass* foot) {
        return foot->Owner != house || !foot->IsActive || foot->InLimbo;
    });
    return force;
}

// The extra members on free cells in rings around the first member; the
// game deletes what dies, so the world owns them.
void Add_Extra(const TestWorld& world, const FootClass* first)
{
    const Cell at = first->Get_Cell();
    std::size_t next = 0;
    for (int32_t ring = 1; ring <= 4 && next < std::size(EXTRA); ++ring) {
        for (int32_t dx = -ring; dx <= ring && next < std::size(EXTRA); ++dx) {
            for (int32_t dy = -ring; dy <= ring && next < std::size(EXTRA); ++dy) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring) {
                    continue;
                }
                FootClass* foot = nullptr;
                if (auto* const unit = world.Type<UnitTypeClass>(EXTRA[next])) {
                    foot = new UnitClass(unit, first->Owner);
                } else if (auto* const man = world.Type<InfantryTypeClass>(EXTRA[next])) {
                    foot = new InfantryClass(man, first->Owner);
                } else {
                    ++next;
                    continue;
                }
                const Coordinate centre((at.X + dx) * 256 + 128, (at.Y + dy) * 256 + 128, 0);
                if (foot->Place_On_Map(Coordinate(centre.X, centre.Y, TheMap.Get_Height_At(centre)), 0)) {
                    ++next;
                } else {
                    delete foot;
                }
            }
        }
    }
}

std::vector<uint32_t> Run(const std::vector<ScriptLineStruct>& lines)
{
    TestWorld world = TestWorld::Start_Skirmish("demo2", 2);
    Check(world.Loaded());
    HouseClass* computer = nullptr;
    for (int32_t i = 0; i < Houses.Count() && computer == nullptr; ++i) {
        if (!Houses[i]->Is_Human_Control() && !Force_Of(Houses[i]).empty()) {
            computer = Houses[i];
        }
    }
    Check(computer != nullptr);
    Add_Extra(world, Force_Of(computer).front());
    ScriptTypeClass* const script = new ScriptTypeClass("FUZZLINES2");
    for (const ScriptLineStruct& line : lines) {
        script->Lines[script->LineCount++] = line;
    }
    TaskForceClass* const force = new TaskForceClass("FUZZFORCE2");
    const std::vector<FootClass*> members = Force_Of(computer);
    for (const FootClass* member : members) {
        TechnoTypeClass* const type = member->Techno_Type_Class();
        int32_t entry = 0;
        while (entry < force->MemberCount && force->Members[entry].Type != type) {
            ++entry;
        }
        if (entry < force->MemberCount) {
            ++force->Members[entry].Count;
        } else if (force->MemberCount < TeamClass::MAX_ENTRIES) {
            force->Members[force->MemberCount++] = {1, type};
        }
    }
    TeamTypeClass* const kind = new TeamTypeClass("FUZZKIND2");
    kind->TaskForce = force;
    kind->Script = script;
    kind->Owner = computer;
    TeamClass* const team = world.Make_Team(kind, computer);
    team->StartAtOnce = true;
    for (FootClass* member : members) {
        team->Add(member);
    }
    // The world clears what is left of the objects and teams as it goes.
    world.Frame(FRAMES);
    return world.Crc_Trail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<ScriptLineStruct> lines;
    for (std::size_t at = 0; at + LINE_SIZE <= size && lines.size() < std::size_t(ScriptTypeClass::MAX_LINES);
         at += LINE_SIZE) {
        FuzzReader in{data + at, LINE_SIZE};
        ScriptLineStruct line;
        line.Action = FIRST_ACTION + in.Take<uint8_t>() % ACTIONS;
        line.Argument = in.Take<int32_t>();
        lines.push_back(line);
    }
    const std::vector<uint32_t> first = Run(lines);
    Check(Run(lines) == first);
    return 0;
}
