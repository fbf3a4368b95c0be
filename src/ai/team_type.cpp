/*
 * Lists the team types, carries their settings between INI sections, save streams and memory, and
 * derives a movement zone from the task force. One key table drives both the INI reader and the
 * writer, and one field list drives both Save and Load, so each pair keeps the same names and
 * order. Reading may link a script or task force that has only just been made and is still empty,
 * so zones are computed in a later pass over the whole list. When an object goes away, Detach
 * drops the pointers to it, and the team types share one record of the scripts already renumbered.
 */
#include "ai/team_type.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ai/ai_type_list.h"
#include "ai/house.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "io/text/game_ini.h"
#include "map/map.h"
#include "objects/core/detach.h"
#include "objects/core/fix_up_mark.h"
#include "objects/core/techno_type.h"
#include "rules/house_type.h"
#include "rules/ini_getters.h"
#include "rules/movement_zone_type.h"
#include "rules/type_registry.h"
#include "scenario/scenario.h"
#include "scenario/tag_type.h"
#include "scenario/waypoint_path.h"

template <>
struct RegistryTraits<TeamTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<TeamTypeClass*>* Registry = &TeamTypes;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t TeamTypeClass::*HeapField = &TeamTypeClass::HeapID;
    static constexpr HolderMoment Holders = HolderMoment::AFTER_APPEND;
};

namespace {

using Registry = TypeRegistry<TeamTypeClass>;
using TT = TeamTypeClass;

constexpr const char* LIST_SECTION = "TeamTypes";
// The list's values are read into a buffer of this size.
constexpr int32_t LIST_ID_SIZE = 32;
// Bounds the texts of waypoint and type keys; the terminating zero is included, so at most 127
// characters arrive.
constexpr int32_t NAME_TEXT = 128;

// A key of a plain field: a truth value or an integer. The one key with
// neither is "House".
struct ValueKey {
    const char* Name;
    bool TT::*Flag;
    int32_t TT::*Number;
};

// In the order the section is written.
constexpr ValueKey ValueKeys[] = {
    {"VeteranLevel", nullptr, &TT::VeteranLevel},
    {"Loadable", &TT::Loadable, nullptr},
    {"Full", &TT::Full, nullptr},
    {"Annoyance", &TT::Annoyance, nullptr},
    {"GuardSlower", &TT::GuardSlower, nullptr},
    {"House", nullptr, nullptr},
    {"Recruiter", &TT::Recruiter, nullptr},
    {"Autocreate", &TT::Autocreate, nullptr},
    {"Prebuild", &TT::Prebuild, nullptr},
    {"Reinforce", &TT::Reinforce, nullptr},
    {"Droppod", &TT::Droppod, nullptr},
    {"UseTransportOrigin", &TT::UseTransportOrigin, nullptr},
    {"Whiner", &TT::Whiner, nullptr},
    {"LooseRecruit", &TT::LooseRecruit, nullptr},
    {"Aggressive", &TT::Aggressive, nullptr},
    {"Suicide", &TT::Suicide, nullptr},
    {"Priority", nullptr, &TT::Priority},
    {"Max", nullptr, &TT::Max},
    {"TechLevel", nullptr, &TT::TechLevel},
    {"Group", nullptr, &TT::Group},
    {"OnTransOnly", &TT::OnTransOnly, nullptr},
    {"AvoidThreats", &TT::AvoidThreats, nullptr},
    {"IonImmune", &TT::IonImmune, nullptr},
    {"TransportsReturnOnUnload", &TT::TransportsReturnOnUnload, nullptr},
    {"AreTeamMembersRecruitable", &TT::AreTeamMembersRecruitable, nullptr},
    {"IsBaseDefense", &TT::IsBaseDefense, nullptr},
    {"OnlyTargetHouseEnemy", &TT::OnlyTargetHouseEnemy, nullptr},
};

// The team types' shared scripts renumber once per removal: the scripts done
// in the removal being walked.
struct Renumbered {
    uint32_t Removal = 0;
    std::vector<const ScriptTypeClass*> Scripts;
};
// Shared by all team types and reset lazily: Detach empties the list when it meets a removal
// number other than the stored one, so nobody has to announce the end of a removal.
Renumbered ScriptsRenumbered;

// Save and Load both run this one list, with Stream deciding the direction, so the order of the
// lines is the record's layout. Moving, adding or dropping a line shifts what follows it in the
// stream, and records saved before no longer match.
template <class Stream, class Type>
void Team_Type_Fields(Stream& s, Type& t)
{
    Transfer(s, t.HeapID);
    Transfer(s, t.Group);
    Transfer(s, t.VeteranLevel);
    Transfer(s, t.Loadable);
    Transfer(s, t.Full);
    Transfer(s, t.Annoyance);
    Transfer(s, t.GuardSlower);
    Transfer(s, t.Recruiter);
    Transfer(s, t.Autocreate);
    Transfer(s, t.Prebuild);
    Transfer(s, t.Reinforce);
    Transfer(s, t.Whiner);
    Transfer(s, t.Aggressive);
    Transfer(s, t.LooseRecruit);
    Transfer(s, t.Suicide);
    Transfer(s, t.Droppod);
    Transfer(s, t.UseTransportOrigin);
    Transfer(s, t.OnTransOnly);
    Transfer(s, t.Priority);
    Transfer(s, t.Max);
    Transfer(s, t.Owner);
    Transfer(s, t.TechLevel);
    Transfer(s, t.Tag);
    Transfer(s, t.Waypoint);
    Transfer(s, t.TransportWaypoint);
    Transfer(s, t.TeamCount);
    Transfer(s, t.Script);
    Transfer(s, t.TaskForce);
    Transfer(s, t.IsGlobal);
    Transfer(s, t.MovementZone);
    Transfer(s, t.CheckZones);
    Transfer(s, t.HasNavalTransport);
    Transfer(s, t.AvoidThreats);
    Transfer(s, t.IonImmune);
    Transfer(s, t.TransportsReturnOnUnload);
    Transfer(s, t.AreTeamMembersRecruitable);
    Transfer(s, t.IsBaseDefense);
    Transfer(s, t.OnlyTargetHouseEnemy);
}

// -1 stands for no owner and also for an owner whose type is not set. Read_INI passes it as the
// default and takes it back as "keep the owner".
int32_t Country_Of(const HouseClass* house)
{
    return house != nullptr && house->Type != nullptr ? house->Type->CountryIndex : -1;
}

// A waypoint key read as letters, the current number's letters by default;
// an empty text keeps the number.
void Read_Waypoint(const GameINIClass& ini, const char* section, const char* key, int32_t& number)
{
    char text[NAME_TEXT];
    // strncpy writes no zero when the source fills the count, hence the explicit terminator after
    // it.
    std::strncpy(text, Waypoint_As_Name(number), sizeof(text) - 1);
    text[sizeof(text) - 1] = '\0';
    // The buffer is both default and destination. With number 1 it starts as "B": an absent key
    // hands "B" back and the number stays 1, while "AA" makes it 26. With -1 the default is empty,
    // so an absent key gives length 0 and -1 stays.
    if (ini.Get_String(section, key, text, text, sizeof(text)) > 0) {
        number = Waypoint_From_Name(text);
    }
}

// A key naming a type: a non-empty text sets the field to the type found or
// made; an absent or empty one keeps it.
template <class Type>
void Read_Named(const GameINIClass& ini, const char* section, const char* key, Type*& field)
{
    char text[NAME_TEXT];
    if (ini.Get_String(section, key, "", text, sizeof(text)) > 0) {
        // The result is stored unchecked, so a null from Find_Or_Make clears the field.
        field = Type::Find_Or_Make(text);
    }
}

// Without a waypoint or a scenario the cell is returned as it was constructed, so a caller cannot
// tell that case from a real waypoint at the same cell.
Cell Waypoint_Location(int32_t number)
{
    Cell cell;
    if (number != -1 && Scen != nullptr) {
        Scen->Get_Waypoint_Location(cell, number);
    }
    return cell;
}

}  // namespace

TeamTypeClass::TeamTypeClass(const char* id)
    : AbstractTypeClass(id)
{
    Create_ID();
    Registry::Enter(this);
}

TeamTypeClass::~TeamTypeClass()
{
    Registry::Leave(this);
}

TeamTypeClass* TeamTypeClass::Find_Or_Make(const char* id)
{
    return ai_type_list::Find_Or_Make_Listed(id, &Registry::Find_Or_Make);
}

TeamTypeClass* TeamTypeClass::From_Name(const char* name)
{
    return ai_type_list::First_Named(TeamTypes, name, true, true);
}

void TeamTypeClass::Read_Scenario_INI(GameINIClass& ini, bool global)
{
    ai_type_list::Read(ini, LIST_SECTION, global, &Find_Or_Make, [](TeamTypeClass&, const char*) {}, LIST_ID_SIZE);
}

void TeamTypeClass::Write_Scenario_INI(GameINIClass& ini, bool global)
{
    ai_type_list::Write(ini, LIST_SECTION, TeamTypes, global);
}

void TeamTypeClass::Compute_All_Movement_Zones()
{
    // Needs the task forces' members to be in place: Read_INI can link a task force before its own
    // section is read, and a zone computed then would rest on an empty member list.
    for (int32_t i = 0; i < TeamTypes.Count(); ++i) {
        TeamTypes[i]->Compute_Movement_Zone();
    }
}

bool TeamTypeClass::Read_INI(GameINIClass& ini)
{
    if (!AbstractTypeClass::Read_INI(ini)) {
        return false;
    }
    // The present owner's country is the default, so an absent key finds the same house again. A
    // result of -1 leaves Owner alone instead of clearing it.
    const int32_t country = Get_House(ini, IniName, "House", Country_Of(Owner));
    if (country != -1) {
        Owner = HouseClass::As_Pointer(country);
    }
    // Each field's present value is the default for its key, so a second INI only overrides the
    // keys it holds. "House" has neither member pointer and falls through both branches; it was
    // handled above.
    for (const ValueKey& key : ValueKeys) {
        if (key.Flag != nullptr) {
            this->*key.Flag = ini.Get_Bool(IniName, key.Name, this->*key.Flag);
        } else if (key.Number != nullptr) {
            this->*key.Number = ini.Get_Int(IniName, key.Name, this->*key.Number);
        }
    }
    // The types named are made in this order when new.
    Read_Named(ini, IniName, "Tag", Tag);
    Read_Waypoint(ini, IniName, "Waypoint", Waypoint);
    Read_Waypoint(ini, IniName, "TransportWaypoint", TransportWaypoint);
    Read_Named(ini, IniName, "Script", Script);
    Read_Named(ini, IniName, "TaskForce", TaskForce);
    return true;
}

bool TeamTypeClass::Write_INI(GameINIClass& ini)
{
    AbstractTypeClass::Write_INI(ini);
    for (const ValueKey& key : ValueKeys) {
        if (key.Flag != nullptr) {
            ini.Put_Bool(IniName, key.Name, this->*key.Flag);
        } else if (key.Number != nullptr) {
            ini.Put_Int(IniName, key.Name, this->*key.Number);
        } else {
            // Only "House" gets here. Its entry sits in the table so that the key is written in
            // its place between GuardSlower and Recruiter.
            Put_House(ini, IniName, key.Name, Country_Of(Owner));
        }
    }
    // A null pointer writes no key at all, unlike the waypoints below, which are written even when
    // unset and then have an empty text.
    if (Tag != nullptr) {
        ini.Put_String(IniName, "Tag", Tag->IniName);
    }
    ini.Put_String(IniName, "Waypoint", Waypoint_As_Name(Waypoint));
    ini.Put_String(IniName, "TransportWaypoint", Waypoint_As_Name(TransportWaypoint));
    if (Script != nullptr) {
        ini.Put_String(IniName, "Script", Script->IniName);
    }
    if (TaskForce != nullptr) {
        ini.Put_String(IniName, "TaskForce", TaskForce->IniName);
    }
    return true;
}

int32_t TeamTypeClass::Group_Value() const
{
    // With Group -1 and a task force of group 3 the answer is 3; with Group -2 it is -2, whatever
    // the task force says; with -1 and no task force it stays -1.
    return Group == -1 && TaskForce != nullptr ? TaskForce->Group : Group;
}

Cell TeamTypeClass::Waypoint_Cell() const
{
    return Waypoint_Location(Waypoint);
}

Cell TeamTypeClass::Transport_Waypoint_Cell() const
{
    return Waypoint_Location(TransportWaypoint);
}

void TeamTypeClass::Compute_Movement_Zone()
{
    // Everything is reset first, so the method can run again after the task force changes. From
    // here on CheckZones only goes from true to false and HasNavalTransport only from false to
    // true, so the order of the members cannot undo either.
    CheckZones = true;
    HasNavalTransport = false;
    MovementZone = MZONE_FLY;
    if (TaskForce != nullptr) {
        // The count is held to MAX_MEMBERS as well, so a larger MemberCount cannot lead the loop
        // past the member slots. Empty slots are skipped, not taken as the end.
        for (int32_t i = 0; i < TaskForce->MemberCount && i < TaskForceClass::MAX_MEMBERS; ++i) {
            const TechnoTypeClass* const type = TaskForce->Members[i].Type;
            if (type == nullptr) {
                continue;
            }
            if (type->Naval) {
                // A naval type with 0 passengers switches the zone check off for the whole team;
                // one with 5 passengers only marks the team as having a naval transport. Both
                // still take part in the common zone below.
                if (type->Passengers <= 0) {
                    CheckZones = false;
                } else {
                    HasNavalTransport = true;
                }
            }
            // Members that share no zone keep the zone found so far: none
            // would index the zone tables, and no zone test can hold.
            const int32_t common = Common_Movement_Zone(MovementZone, type->MovementZone);
            if (common < 0) {
                CheckZones = false;
            } else {
                // The result narrows step by step: each later member is matched against the zone
                // shared by those before it, not against Fly again.
                MovementZone = common;
            }
        }
    }
    // Applies without a task force too, and comes after the reset above, which would otherwise
    // overwrite it.
    if (IsBaseDefense) {
        CheckZones = false;
    }
}

// The pointers are cleared before the script is asked to renumber, so a script that is itself the
// target is never called through this team type. Say three team types share a script in removal 7:
// the first call finds another number stored, empties the list, notes the script and renumbers it;
// the other two find it noted and return. Without the note its team-type lines would be renumbered
// three times for one removal.
void TeamTypeClass::Detach(AbstractClass* target, bool all)
{
    if (target == nullptr) {
        return;
    }
    if (Tag == target) {
        Tag = nullptr;
    }
    if (Owner == target) {
        Owner = nullptr;
    }
    if (TaskForce == target) {
        TaskForce = nullptr;
    }
    if (Script == target) {
        Script = nullptr;
    }
    if (Script == nullptr) {
        return;
    }
    // Outside a removal (number 0) every call renumbers.
    const uint32_t removal = Detach_Removal_Number();
    if (removal != 0) {
        if (ScriptsRenumbered.Removal != removal) {
            ScriptsRenumbered.Removal = removal;
            ScriptsRenumbered.Scripts.clear();
        }
        std::vector<const ScriptTypeClass*>& done = ScriptsRenumbered.Scripts;
        if (std::find(done.begin(), done.end(), Script) != done.end()) {
            return;
        }
        done.push_back(Script);
    }
    Script->Detach(target, all);
}

// Objects enter by ID, not by address, because addresses differ from one run to the next. A null
// pointer adds nothing, not even a placeholder. The order of the calls is part of the result, so a
// moved or added line changes the checksum for the same data.
void TeamTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractTypeClass::Compute_CRC(crc);
    crc.Add_Long(Group);
    for (const bool flag : {Recruiter, Autocreate, Prebuild, Reinforce, Whiner, Aggressive, LooseRecruit, Suicide,
                            Droppod, UseTransportOrigin}) {
        crc.Add_Bool(flag);
    }
    crc.Add_Long(Priority);
    crc.Add_Long(Max);
    if (Owner != nullptr) {
        crc.Add_Long(Owner->Get_RTTI());
        crc.Add_Long(Owner->ID);
    }
    crc.Add_Long(TechLevel);
    if (Tag != nullptr) {
        crc.Add_Long(Tag->ID);
    }
    crc.Add_Long(Waypoint);
    crc.Add_Long(TransportWaypoint);
    crc.Add_Long(TeamCount);
    if (Script != nullptr) {
        crc.Add_Long(Script->ID);
    }
    if (TaskForce != nullptr) {
        crc.Add_Long(TaskForce->ID);
    }
}

HRESULT TeamTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    // The type part goes first, and Load reads it first; the two calls must stay in the same order
    // in both methods.
    Save_Type(out, clear_dirty != 0);
    Team_Type_Fields(out, *this);
    return out.Result();
}

HRESULT TeamTypeClass::Load(IStream* stream)
{
    LoadStream in(stream);
    // Taken before anything is read, so that the pointer fix-ups queued by both the type part and
    // the fields come after the mark and Finish can account for them.
    const FixUpMark mark;
    Load_Type(in);
    Team_Type_Fields(in, *this);
    // The zone indexes the map's zone tables.
    if (SUCCEEDED(in.Result()) && (MovementZone < 0 || MovementZone >= MZONE_COUNT)) {
        in.Fail(E_FAIL);
    }
    // After a failure the pointer fields may still hold save keys instead of addresses, so they
    // are nulled before anyone can follow them. The zone goes back to Fly, a valid index into the
    // zone tables.
    return mark.Finish(in, [this] {
        Owner = nullptr;
        Tag = nullptr;
        Script = nullptr;
        TaskForce = nullptr;
        MovementZone = MZONE_FLY;
    });
}
