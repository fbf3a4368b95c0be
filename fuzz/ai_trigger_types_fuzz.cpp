// Any bytes after a first that picks the form: an even first byte, a
// scenario's "AITriggerTypes" and "AITriggerTypesEnable" as INI text, read
// and written three times over; an odd one, the saved record of an AI
// trigger type. Read weights stay within 0..5000, every pointer names a
// type that exists, what is written once reads back to the same text, and a
// written line fits its 511 characters whatever was loaded. A refused
// record asks nothing of the fix-up manager and holds nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ai/ai_trigger_type.h"
#include "ai/task_force.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/swizzle.h"
#include "record_load.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"

namespace {

// Types the texts may name; made once, never deleted.
void Make_Named_Types()
{
    static const bool made = [] {
        InfantryTypeClass* const rifle = new InfantryTypeClass("RIFLE");
        UnitTypeClass* const tank = new UnitTypeClass("TANK");
        new BuildingTypeClass("YARD");
        rifle->TechLevel = 2;
        tank->TechLevel = 5;
        TaskForceClass* const force = new TaskForceClass("02000000");
        force->MemberCount = 2;
        force->Members[0] = {1, rifle};
        force->Members[1] = {2, tank};
        TeamTypeClass::Find_Or_Make("TEAM1")->TaskForce = force;
        TeamTypeClass::Find_Or_Make("TEAM2");
        return true;
    }();
    (void)made;
}

template <class Type>
bool Listed(const DynamicVectorClass<Type*>& registry, const void* type)
{
    for (int32_t i = 0; i < registry.Count(); ++i) {
        if (registry[i] == type) {
            return true;
        }
    }
    return false;
}

bool Names_A_Type(const TechnoTypeClass* object)
{
    return object == nullptr || Listed(InfantryTypeRegistry, object) || Listed(UnitTypeHeap, object) ||
           Listed(BuildingTypeRegistry, object);
}

bool Names_A_Team(const TeamTypeClass* team)
{
    return team == nullptr || Listed(TeamTypes, team);
}

void Read(GameINIClass& ini)
{
    AITriggerTypeClass::Read_Scenario_INI(ini, false);
    for (int32_t i = 0; i < AITriggerTypes.Count(); ++i) {
        const AITriggerTypeClass& type = *AITriggerTypes[i];
        for (const double weight : {type.Weight, type.MinWeight, type.MaxWeight}) {
            Check(weight >= 0.0 && weight <= AITriggerTypeClass::MAX_WEIGHT);
        }
        Check(Names_A_Type(type.ConditionObject) && Names_A_Team(type.TeamType1) && Names_A_Team(type.TeamType2));
        Check(type.TechLevel >= 0);
        CRCAccumulator crc;
        type.Compute_CRC(crc);
    }
}

std::string Text_Of(const GameINIClass& ini)
{
    std::string text;
    char value[512];
    for (const char* const section : {AITriggerTypeClass::SECTION, AITriggerTypeClass::ENABLE_SECTION}) {
        for (int32_t i = 0; i < ini.Entry_Count(section); ++i) {
            const char* const key = ini.Get_Entry(section, i);
            ini.Get_String(section, key, "", value, sizeof(value));
            text += std::string(section) + ":" + key + "=" + value + "\n";
        }
    }
    return text;
}

void Text_Rounds(const uint8_t* data, std::size_t size)
{
    GameINIClass text;
    BufferStraw straw(data, static_cast<int32_t>(size));
    text.Load_Straw(straw, false, false);
    GameINIClass rounds[3];
    GameINIClass* from = &text;
    for (GameINIClass& round : rounds) {
        Read(*from);
        AITriggerTypeClass::Write_Scenario_INI(round, false);
        Empty_Types(AITriggerTypes);
        from = &round;
    }
    Check(Text_Of(rounds[1]) == Text_Of(rounds[2]));
}

void Record(const uint8_t* data, std::size_t size)
{
    const int32_t types = AITriggerTypes.Count();
    AITriggerTypeClass* const type = new AITriggerTypeClass();
    const HRESULT result = Load_After_Kind(*type, data, size);
    if (SUCCEEDED(result)) {
        SwizzleManager.Resolve();
        CRCAccumulator crc;
        type->Compute_CRC(crc);
        GameINIClass ini;
        if (type->Write_INI(ini)) {
            char line[1024];
            Check(ini.Get_String(AITriggerTypeClass::SECTION, type->IniName, "", line, sizeof(line)) <= 297);
        }
    } else {
        Check(SwizzleManager.Requests.Count() == 0 && SwizzleManager.Registrations.Count() == 0);
    }
    Check(type->ConditionObject == nullptr && type->TeamType1 == nullptr && type->TeamType2 == nullptr);
    delete type;
    Check(AITriggerTypes.Count() == types);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    Make_Named_Types();
    if (data[0] % 2 == 0) {
        Text_Rounds(data + 1, size - 1);
    } else {
        Record(data, size);
    }
    return 0;
}
