/*
 * Keeps scripts in the ScriptTypes registry and moves them between INI text, save streams and
 * memory. Read_Scenario_INI walks the list section, finding or making a type for each entry, and
 * Read_INI then packs that type's numbered keys into Lines. Write_INI reverses this under fresh
 * consecutive keys. Save and Load share one field walk, so the two cannot drift apart in record
 * order. LineCount bounds the lines in use, and entries past it carry no meaning.
 */
#include "ai/script_type.h"

#include <cstdio>

#include "ai/ai_type_list.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "io/text/game_ini.h"
#include "objects/core/fix_up_mark.h"
#include "rules/type_registry.h"

template <>
struct RegistryTraits<ScriptTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<ScriptTypeClass*>* Registry = &ScriptTypes;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t ScriptTypeClass::*HeapField = &ScriptTypeClass::HeapID;
};

namespace {

using Registry = TypeRegistry<ScriptTypeClass>;

constexpr const char* LIST_SECTION = "ScriptTypes";
constexpr int32_t LINE_TEXT = 128;

// The order here is the record format, for both directions. All 50 lines go through whatever
// LineCount says, so the record holds the same number of values for a script of 3 lines as for a
// full one.
template <class Stream, class Type>
void Script_Type_Fields(Stream& s, Type& t)
{
    Transfer(s, t.IsGlobal);
    Transfer_Count(s, t.LineCount, ScriptTypeClass::MAX_LINES);
    for (auto& line : t.Lines) {
        Transfer(s, line.Action);
        Transfer(s, line.Argument);
    }
}

}  // namespace

void ScriptLineStruct::Parse(const char* text)
{
    if (text == nullptr) {
        return;
    }
    int action = 0;
    int argument = 0;
    // Both numbers must convert before either field is touched. "5,3" gives action 5 and argument
    // 3, while "5" alone converts one value and resets the line, so a new action never sits beside
    // an old argument.
    if (std::sscanf(text, "%d,%d", &action, &argument) == 2) {
        Action = action;
        Argument = argument;
    } else {
        *this = ScriptLineStruct();
    }
}

int32_t ScriptLineStruct::Format(char* buffer) const
{
    if (buffer == nullptr) {
        return 0;
    }
    // The longest text is "-2147483648,-2147483648": 23 characters and the terminator, exactly
    // TEXT_SIZE.
    return std::snprintf(buffer, TEXT_SIZE, "%d,%d", Action, Argument);
}

ScriptTypeClass::ScriptTypeClass(const char* id)
    : AbstractTypeClass(id)
{
    Create_ID();
    Registry::Enter(this);
}

ScriptTypeClass::~ScriptTypeClass()
{
    Registry::Leave(this);
}

void ScriptTypeClass::Detach(AbstractClass* target, bool)
{
    if (target == nullptr || target->Get_RTTI() != RTTI_TEAMTYPE) {
        return;
    }
    // The team type must still be in TeamTypes here, since its index decides which arguments move.
    // Once it has left the list the lookup fails and the lines stay as they are.
    const int32_t removed = TeamTypes.Index_Of(static_cast<TeamTypeClass*>(target));
    if (removed < 0) {
        return;
    }
    for (int32_t i = 0; i < LineCount && i < MAX_LINES; ++i) {
        ScriptLineStruct& line = Lines[i];
        if (line.Action != ACTION_TEAM_TYPE) {
            continue;
        }
        if (line.Argument > removed) {
            --line.Argument;
        } else if (line.Argument == removed) {
            line.Argument = 0;
        }
    }
}

void ScriptTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractTypeClass::Compute_CRC(crc);
    crc.Add_Long(LineCount);
}

bool ScriptTypeClass::Read_INI(GameINIClass& ini)
{
    if (!AbstractTypeClass::Read_INI(ini)) {
        return false;
    }
    LineCount = 0;
    for (int32_t key = 0; key < MAX_LINES; ++key) {
        char text[LINE_TEXT];
        if (ini.Get_String(IniName, ai_type_list::NumberKey(key).Text, "", text, sizeof(text)) <= 0) {
            continue;
        }
        Lines[LineCount].Parse(text);
        ++LineCount;
    }
    return true;
}

bool ScriptTypeClass::Write_INI(GameINIClass& ini)
{
    AbstractTypeClass::Write_INI(ini);
    for (int32_t key = 0; key < MAX_LINES; ++key) {
        const ai_type_list::NumberKey name(key);
        if (key < LineCount) {
            char text[ScriptLineStruct::TEXT_SIZE];
            Lines[key].Format(text);
            ini.Put_String(IniName, name.Text, text);
        } else {
            // Keys past the end are removed, or a script that got shorter would pick up its old
            // tail at the next Read_INI.
            ini.Clear(IniName, name.Text);
        }
    }
    return true;
}

void ScriptTypeClass::Read_Scenario_INI(GameINIClass& ini, bool global)
{
    ai_type_list::Read(ini, LIST_SECTION, global, &Find_Or_Make, [](ScriptTypeClass&, const char*) {});
}

void ScriptTypeClass::Write_Scenario_INI(GameINIClass& ini, bool global)
{
    ai_type_list::Write(ini, LIST_SECTION, ScriptTypes, global);
}

ScriptTypeClass* ScriptTypeClass::Find_Or_Make(const char* id)
{
    return ai_type_list::Find_Or_Make_Listed(id, &Registry::Find_Or_Make);
}

ScriptTypeClass* ScriptTypeClass::From_Name(const char* name)
{
    return ai_type_list::First_Named(ScriptTypes, name, true, true);
}

ScriptTypeClass* ScriptTypeClass::From_Full_Name(const char* name)
{
    return ai_type_list::First_Named(ScriptTypes, name, false, true);
}

HRESULT ScriptTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Type(out, clear_dirty != 0);
    Script_Type_Fields(out, *this);
    return out.Result();
}

HRESULT ScriptTypeClass::Load(IStream* stream)
{
    LoadStream in(stream);
    // Taken before the first read, so that it covers everything this load queues.
    const FixUpMark mark;
    Load_Type(in);
    Script_Type_Fields(in, *this);
    return mark.Finish(in, [this] { LineCount = 0; });
}
