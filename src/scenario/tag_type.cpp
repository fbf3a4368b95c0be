/*
 * Keeps the tag types, reads and writes their lines in the scenario's INI, and answers questions
 * about their trigger type chains. Read_Scenario_INI finds or makes a type for each key, announces
 * it to the fix-up manager and lets Read_INI fill it. The chain runs through
 * TriggerTypeClass::Next, so a trigger type can stand in one chain only. A tag type owns its
 * chain: deleting it deletes the trigger types and the live tags made from it.
 */
#include "scenario/tag_type.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "foundation/string_util.h"
#include "foundation/text_ops.h"
#include "io/text/game_ini.h"
#include "objects/core/detach.h"
#include "objects/core/swizzle.h"
#include "scenario/comma_tokens.h"
#include "scenario/tag.h"
#include "scenario/trigger_type.h"

DynamicVectorClass<TagTypeClass*> TagTypes;

namespace {

constexpr const char* TAGS_SECTION = "Tags";
constexpr int32_t LINE_LIMIT = 128;

template <class Type>
Type* First_Named(const DynamicVectorClass<Type*>& list, const char* name, bool or_name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < list.Count(); ++i) {
        // ID and Name are tested entry by entry in one pass, so an earlier type with a matching
        // Name wins over a later one with a matching ID.
        if (text_ops::Equal(list[i]->IniName, name, true) || (or_name && text_ops::Equal(list[i]->Name, name, true))) {
            return list[i];
        }
    }
    return nullptr;
}

template <class Test>
bool Any_Of_Chain(const TriggerTypeClass* first, Test test)
{
    const TriggerTypeClass* link = first;
    // The length is measured before the walk and bounds it, so the test must leave the chain as it
    // is.
    for (int32_t left = TriggerTypeClass::Chain_Length(link); left > 0; --left, link = link->Next) {
        if (test(*link)) {
            return true;
        }
    }
    return false;
}

}  // namespace

TagTypeClass::TagTypeClass(const char* id)
    : AbstractTypeClass(id)
{
    Create_ID();
    TagTypes.Add(this);
    // The index can be looked up only after the add; the first type of an empty list gets 0.
    ArrayIndex = TagTypes.ID(this);
    TypeTrackers.Add(this);
}

TagTypeClass::~TagTypeClass()
{
    // Live tags of this type drop their Type and queue themselves here, so the last loop meets
    // only tags that still point to it.
    Detach_This_From_All(this, true);
    // The chain is copied first, because deleting a link would destroy the Next needed to reach
    // the following one.
    std::vector<TriggerTypeClass*> chain;
    TriggerTypeClass* type = FirstTriggerType;
    for (int32_t left = TriggerTypeClass::Chain_Length(type); left > 0; --left, type = type->Next) {
        chain.push_back(type);
    }
    // With the head cleared and the links cut, a Detach arriving while the trigger types are
    // deleted finds nothing to move on to.
    FirstTriggerType = nullptr;
    for (TriggerTypeClass* const link : chain) {
        link->Next = nullptr;
    }
    for (TriggerTypeClass* const link : chain) {
        delete link;
    }
    for (int32_t i = Tags.Count() - 1; i >= 0; --i) {
        // Deleting one tag may remove others too. If deleting entry 4 leaves three tags, index 3
        // is past the end and must not be read.
        if (i < Tags.Count() && Tags[i]->Type == this) {
            delete Tags[i];
        }
    }
    Unlist_Type(TypeTrackers, this);
    TagTypes.Delete(this);
}

void TagTypeClass::Detach(AbstractClass* target, bool)
{
    if (target != nullptr && FirstTriggerType != nullptr && static_cast<AbstractClass*>(FirstTriggerType) == target) {
        // The target's Next is read, so the detach must come before the trigger type is gone.
        FirstTriggerType = FirstTriggerType->Next;
    }
}

void TagTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractTypeClass::Compute_CRC(crc);
    crc.Add_Long(Persistence);
}

bool TagTypeClass::Read_INI(GameINIClass& ini)
{
    char line[LINE_LIMIT];
    if (ini.Get_String(TAGS_SECTION, IniName, "", line, sizeof(line)) <= 0) {
        return false;
    }
    CommaTokens tokens(line);
    const char* const persistence = tokens.Next();
    const char* const name = tokens.Next();
    const char* const first = tokens.Next();
    // A third field implies the first two, so one test covers all three. "2,,ABC" has only two
    // fields and is refused before anything is assigned.
    if (first == nullptr) {
        Mono_Printf("Tag %s skipped: fewer than three fields\n", IniName);
        return false;
    }
    // The number is kept as read; with one outside 0 to 2, the tag's Spring fires nothing.
    Persistence = CommaTokens::Number_Of(persistence);
    // Cut as the trigger names are: a name cut to its length ends in no
    // blank, so it reads back as it was written.
    CommaTokens::Copy_Cut(Name, sizeof(Name), name);
    FirstTriggerType = TriggerTypeClass::Find_Or_Make(first);
    return true;
}

bool TagTypeClass::Write_INI(GameINIClass& ini)
{
    char line[LINE_LIMIT + NAME_LENGTH + INI_NAME_LENGTH];
    // Only the first trigger type is written, as the rest of the chain hangs on its Next.
    std::snprintf(line, sizeof(line), "%d,%s,%s", Persistence, Name,
                  FirstTriggerType != nullptr ? FirstTriggerType->IniName : "<none>");
    ini.Put_String(TAGS_SECTION, IniName, line);
    return true;
}

void TagTypeClass::Read_Scenario_INI(GameINIClass& ini)
{
    // Numbers the manager holds already (task forces are read first) count
    // as met.
    std::vector<int32_t> announced;
    for (int32_t i = 0; i < SwizzleManager.Registrations.Count(); ++i) {
        announced.push_back(SwizzleManager.Registrations[i].Key);
    }
    const int32_t count = ini.Entry_Count(TAGS_SECTION);
    for (int32_t i = 0; i < count; ++i) {
        const char* const key = ini.Get_Entry(TAGS_SECTION, i);
        // The value is fetched only to see whether it is empty, so room for one character and the
        // terminator is enough.
        char value[2];
        if (key == nullptr || ini.Get_String(TAGS_SECTION, key, "", value, sizeof(value)) <= 0) {
            continue;
        }
        if (!TriggerTypeClass::Is_Line_Key(key)) {
            Mono_Printf("Tag key %s names no tag: skipped\n", key);
            continue;
        }
        TagTypeClass* const type = Find_Or_Make(key);
        // A longer key names the type of its first characters, which may
        // be none.
        if (type == nullptr) {
            continue;
        }
        // The fix-up manager takes one object per key: a key without
        // hexadecimal digits, or one met already, is not announced again.
        const int32_t old_address = Hex_String_To_Int(key);
        if (old_address != 0 && std::find(announced.begin(), announced.end(), old_address) == announced.end()) {
            announced.push_back(old_address);
            SwizzleManager.Here_I_Am(old_address, static_cast<AbstractClass*>(type));
        }
        // Read_INI looks up the type's own IniName, not this key, so an overlong key reads the
        // entry of its shortened name. Without such an entry, a newly made type stays listed with
        // its defaults.
        type->Read_INI(ini);
    }
}

void TagTypeClass::Write_Scenario_INI(GameINIClass& ini)
{
    // The section is emptied first, so that no entry of a deleted type survives.
    ini.Clear(TAGS_SECTION);
    for (int32_t i = 0; i < TagTypes.Count(); ++i) {
        TagTypes[i]->Write_INI(ini);
    }
}

TagTypeClass* TagTypeClass::From_Name(const char* name)
{
    // An unknown name gives null and makes nothing, so Tag_Of_Type_Name makes no tag for it
    // either.
    return First_Named(TagTypes, name, true);
}

TagTypeClass* TagTypeClass::Find_Or_Make(const char* id)
{
    if (id == nullptr) {
        return nullptr;
    }
    // A longer name stands for the type its first characters name.
    char name[INI_NAME_LENGTH + 1];
    // Cutting comes before the search; otherwise an overlong name would miss the type made from it
    // earlier and make a second one.
    CommaTokens::Copy_Cut(name, sizeof(name), id);
    if (name[0] == '\0' || text_ops::Equal(name, "<none>", true) || text_ops::Equal(name, "none", true)) {
        return nullptr;
    }
    TagTypeClass* const found = First_Named(TagTypes, name, false);
    return found != nullptr ? found : new TagTypeClass(name);
}

bool TagTypeClass::Add_Trigger_Type(TriggerTypeClass* type)
{
    if (type == nullptr) {
        return false;
    }
    // This overwrites Next, so a type already in a chain must be removed from it first. Live tags
    // gain no trigger from this, as they copy the chain only when they are made.
    type->Next = FirstTriggerType;
    FirstTriggerType = type;
    return true;
}

bool TagTypeClass::Remove_Trigger_Type(TriggerTypeClass* type)
{
    TriggerTypeClass** link = &FirstTriggerType;
    // The walk holds the address of the link, so the head needs no case of its own. The removed
    // type is not deleted, and its owner is now the caller.
    for (int32_t left = TriggerTypeClass::Chain_Length(FirstTriggerType); left > 0; --left, link = &(*link)->Next) {
        if (*link == type) {
            *link = type->Next;
            return true;
        }
    }
    return false;
}

bool TagTypeClass::Has_Trigger_Type(const TriggerTypeClass* type) const
{
    return Any_Of_Chain(FirstTriggerType, [type](const TriggerTypeClass& link) { return &link == type; });
}

int32_t TagTypeClass::Attaches_To() const
{
    // An empty chain gives 0, for which Distribute_Tags joins no list.
    return FirstTriggerType != nullptr ? FirstTriggerType->Attaches_To() : 0;
}

bool TagTypeClass::Has_Event(int32_t event) const
{
    return Any_Of_Chain(FirstTriggerType, [event](const TriggerTypeClass& link) { return link.Has_Event(event); });
}

bool TagTypeClass::Has_Action(int32_t action) const
{
    // Distribute_Tags asks this for the winning-block action, and an empty chain answers false.
    return Any_Of_Chain(FirstTriggerType, [action](const TriggerTypeClass& link) { return link.Has_Action(action); });
}
