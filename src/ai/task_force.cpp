/*
 * Keeps the member lists that team types ask for and moves them between INI text, saved games and
 * memory. A scenario read makes each force by its ID, announces it for pointer fix-up and fills
 * its members from one "count,type" text per key; a write turns the entries back into such texts.
 * The filled entries stand together at the front of Members and MemberCount says how many there
 * are, so every change to the entries must keep the two in step.
 */
#include "ai/task_force.h"

#include <cstdio>
#include <unordered_set>

#include "ai/ai_type_list.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "foundation/string_util.h"
#include "net/session/session.h"
#include "objects/core/fix_up_mark.h"
#include "rules/aircraft_type.h"
#include "rules/infantry_type.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"

template <>
struct RegistryTraits<TaskForceClass> : DefaultRegistryTraits {
    // Enter, Leave and Find_Or_Make of the registry work on this list, the same one that the
    // scenario write and the name searches walk.
    static constexpr DynamicVectorClass<TaskForceClass*>* Registry = &TaskForces;
};

namespace {

using Registry = TypeRegistry<TaskForceClass>;

constexpr const char* LIST_SECTION = "TaskForces";
constexpr int32_t LINE_TEXT = 128;
// The level of a member that cannot be built, outside single player.
constexpr int32_t UNBUILDABLE_LEVEL = 11;

// Save and Load both run through this one list of fields, so its order is the record's layout:
// moving, adding or dropping a line changes what older saves are read as.
template <class Stream, class Force>
void Task_Force_Fields(Stream& s, Force& t)
{
    Transfer(s, t.Group);
    Transfer_Count(s, t.MemberCount, TaskForceClass::MAX_MEMBERS);
    Transfer(s, t.IsGlobal);
    for (auto& member : t.Members) {
        Transfer(s, member.Count);
        Transfer(s, member.Type);
    }
}

// Turns the index from a type's From_Name into a pointer. An index outside the registry becomes
// null, which sends Parse on to the next kind of type.
template <class Type>
TechnoTypeClass* Member_Of(const DynamicVectorClass<Type*>& registry, int32_t index)
{
    return index >= 0 && index < registry.Count() ? registry[index] : nullptr;
}

}  // namespace

void TaskForceEntryStruct::Parse(const char* text)
{
    *this = TaskForceEntryStruct();
    if (text == nullptr) {
        return;
    }
    int count = 0;
    char id[64];
    // Both parts must be read: "2,TANK" gives 2 and TANK, while "2" alone matches one part and
    // leaves the entry at {0, null}. The width 63 leaves room in id for the closing zero.
    if (std::sscanf(text, "%d,%63s", &count, id) != 2) {
        return;
    }
    // The count is stored even when no type is found below, so a caller must judge the entry by
    // Type, not by Count.
    Count = count;
    Type = Member_Of(InfantryTypeRegistry, InfantryTypeClass::From_Name(id));
    if (Type == nullptr) {
        Type = Member_Of(UnitTypeHeap, UnitTypeClass::From_Name(id));
    }
    if (Type == nullptr) {
        Type = Member_Of(AircraftTypeRegistry, AircraftTypeClass::From_Name(id));
    }
}

const char* TaskForceEntryStruct::Format() const
{
    static char text[AbstractTypeClass::INI_NAME_LENGTH + 16];
    std::snprintf(text, sizeof(text), "%d,%s", Count, Type != nullptr ? Type->IniName : "");
    return text;
}

TaskForceClass::TaskForceClass(const char* id)
    : AbstractTypeClass(id)
{
    Create_ID();
    Registry::Enter(this);
}

TaskForceClass::~TaskForceClass()
{
    Registry::Leave(this);
}

void TaskForceClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractTypeClass::Compute_CRC(crc);
    crc.Add_Long(Group);
    crc.Add_Long(MemberCount);
}

bool TaskForceClass::Read_INI(GameINIClass& ini)
{
    if (!AbstractTypeClass::Read_INI(ini)) {
        return false;
    }
    MemberCount = 0;
    for (int32_t key = 0; key < MAX_MEMBERS; ++key) {
        char text[LINE_TEXT];
        if (ini.Get_String(IniName, ai_type_list::NumberKey(key).Text, "", text, sizeof(text)) <= 0) {
            continue;
        }
        // MemberCount is also the index to fill next. With key 0 good, key 1 of an unknown type
        // and key 2 good, key 2 overwrites the failed entry in Members[1] and the count ends at 2.
        TaskForceEntryStruct& entry = Members[MemberCount];
        entry.Parse(text);
        if (entry.Type != nullptr) {
            ++MemberCount;
        }
    }
    Group = ini.Get_Int(IniName, "Group", Group);
    return true;
}

bool TaskForceClass::Write_INI(GameINIClass& ini)
{
    AbstractTypeClass::Write_INI(ini);
    for (int32_t key = 0; key < MAX_MEMBERS; ++key) {
        const ai_type_list::NumberKey name(key);
        if (key < MemberCount) {
            ini.Put_String(IniName, name.Text, Members[key].Format());
        } else {
            // Keys past the last member are removed, or a later read would take their old texts
            // for members. With two members, keys 2 to 5 go.
            ini.Clear(IniName, name.Text);
        }
    }
    ini.Put_Int(IniName, "Group", Group);
    return true;
}

void TaskForceClass::Read_Scenario_INI(GameINIClass& ini, bool global)
{
    // The fix-up manager takes one object per number: a number of 0 (an ID
    // without leading hexadecimal digits), or one announced already, is not
    // announced again.
    std::unordered_set<int32_t> announced;
    // Numbers registered before this read are taken too, not just those met in this list.
    for (int32_t i = 0; i < SwizzleManager.Registrations.Count(); ++i) {
        announced.insert(SwizzleManager.Registrations[i].Key);
    }
    ai_type_list::Read(ini, LIST_SECTION, global, &Find_Or_Make, [&announced](TaskForceClass& force, const char* id) {
        const int32_t old_address = Hex_String_To_Int(id);
        // insert reports true in second only for a number not yet in the set, so the test and the
        // booking are one step.
        if (old_address != 0 && announced.insert(old_address).second) {
            SwizzleManager.Here_I_Am(old_address, static_cast<AbstractClass*>(&force));
        } else {
            Mono_Printf("Task force %s not announced: its number %08X is 0 or taken\n", id,
                        static_cast<uint32_t>(old_address));
        }
    });
}

void TaskForceClass::Write_Scenario_INI(GameINIClass& ini, bool global)
{
    ai_type_list::Write(ini, LIST_SECTION, TaskForces, global);
}

TaskForceClass* TaskForceClass::Find_Or_Make(const char* id)
{
    return ai_type_list::Find_Or_Make_Listed(id, &Registry::Find_Or_Make);
}

TaskForceClass* TaskForceClass::From_Name(const char* name)
{
    return ai_type_list::First_Named(TaskForces, name, true, false);
}

TaskForceClass* TaskForceClass::From_Full_Name(const char* name)
{
    return ai_type_list::First_Named(TaskForces, name, false, true);
}

int32_t TaskForceClass::Total_Count() const
{
    int32_t total = 0;
    // The second limit keeps the loop inside the array whatever MemberCount holds.
    for (int32_t i = 0; i < MemberCount && i < MAX_MEMBERS; ++i) {
        total += Members[i].Count;
    }
    return total;
}

int32_t TaskForceClass::Tech_Level() const
{
    int32_t level = 0;
    for (int32_t i = 0; i < MemberCount && i < MAX_MEMBERS; ++i) {
        const TechnoTypeClass* const type = Members[i].Type;
        if (type == nullptr) {
            continue;
        }
        if (type->TechLevel > level) {
            level = type->TechLevel;
        }
        // Levels 3, -1 and 5 give 11 outside single player and 5 in it, where -1 never exceeds the
        // starting level of 0.
        if (type->TechLevel == -1 && Session.Type != GAME_NORMAL) {
            level = UNBUILDABLE_LEVEL;
        }
    }
    return level;
}

HRESULT TaskForceClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Type(out, clear_dirty != 0);
    Task_Force_Fields(out, *this);
    return out.Result();
}

HRESULT TaskForceClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const FixUpMark mark;
    Load_Type(in);
    Task_Force_Fields(in, *this);
    // The cleanup handed to Finish leaves an empty force: a count of 0 and no type pointer that
    // could still hold an unresolved saved value.
    return mark.Finish(in, [this] {
        MemberCount = 0;
        for (TaskForceEntryStruct& member : Members) {
            member.Type = nullptr;
        }
    });
}
