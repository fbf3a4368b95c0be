// Any bytes as AI definitions: the "TeamTypes" list and the sections it names
// read, given their movement data, and written, three times over. Every
// type keeps a zone the zone tables hold, and what is written once reads
// back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/swizzle.h"
#include "rules/house_type.h"
#include "rules/movement_zone_type.h"
#include "rules/type_registry.h"
#include "scenario/tag_type.h"

namespace {

constexpr const char* LIST = "TeamTypes";

void Read(GameINIClass& ini)
{
    TeamTypeClass::Read_Scenario_INI(ini, false);
    TeamTypeClass::Compute_All_Movement_Zones();
    for (int32_t i = 0; i < TeamTypes.Count(); ++i) {
        const TeamTypeClass& type = *TeamTypes[i];
        Check(type.IsGlobal == 0);
        Check(type.MovementZone >= 0 && type.MovementZone < MZONE_COUNT);
        type.Group_Value();
    }
}

// The list and the sections it names, in file order.
std::string Text_Of(const GameINIClass& ini)
{
    std::string text;
    char id[256];
    char value[256];
    for (int32_t i = 0; i < ini.Entry_Count(LIST); ++i) {
        const char* const key = ini.Get_Entry(LIST, i);
        ini.Get_String(LIST, key, "", id, sizeof(id));
        text += std::string(LIST) + ":" + key + "=" + id + "\n";
        for (int32_t e = 0; e < ini.Entry_Count(id); ++e) {
            const char* const entry = ini.Get_Entry(id, e);
            ini.Get_String(id, entry, "", value, sizeof(value));
            text += std::string(id) + ":" + entry + "=" + value + "\n";
        }
    }
    return text;
}

// The types the reading made: team types first, as their pointers lead to
// the others.
void Empty_All()
{
    Empty_Types(TeamTypes);
    Empty_Types(ScriptTypes);
    Empty_Types(TaskForces);
    Empty_Types(TagTypes);
    Empty_Types(HouseTypeRegistry);
    SwizzleManager.Registrations.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    GameINIClass text;
    BufferStraw straw(data, static_cast<int32_t>(size));
    text.Load_Straw(straw, false, false);
    GameINIClass rounds[3];
    GameINIClass* from = &text;
    for (GameINIClass& round : rounds) {
        Read(*from);
        TeamTypeClass::Write_Scenario_INI(round, false);
        Empty_All();
        from = &round;
    }
    Check(Text_Of(rounds[1]) == Text_Of(rounds[2]));
    return 0;
}
