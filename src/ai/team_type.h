#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/type_list.h"
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"
#include "objects/core/forward.h"

// How a team is made and what it does: its house, task force, script and
// the flags that steer its recruiting, moving and fighting. Every team type
// is listed in TeamTypes; script lines and other records name one by its
// index there.
//
// Section: [ID] Name, UIName and the keys of Write_INI, in its order (see
// there). "House" is a country ID ("<none>" without owner); waypoints are
// letters ("B" 1, "AA" 26; empty for none); "Tag", "Script" and "TaskForce"
// name their types, made empty when unknown. Absent keys keep their fields:
//   [TT01]
//   Name=Raid
//   House=Ghana
//   Priority=5
//   Waypoint=B
//   Script=01000001
//   TaskForce=02000001
//
// Saved record after the type part: every field below in its order, bools
// in one byte, the four pointers as save keys.
class TeamTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("D1DBA64E-0778-11D2-ACA5-006008055BB5");

    // Joins TeamTypes (HeapID its index there, -1 when the append failed)
    // and the holders of type pointers.
    explicit TeamTypeClass(const char* id = nullptr);
    // Every holder lets go, then it leaves both lists; later types move down
    // and keep their HeapID.
    ~TeamTypeClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // A failed load leaves the four pointers null and nothing queued.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Tag, Owner, TaskForce and Script let go of the target; then Script
    // renumbers its team-type lines for it, once per removal however many
    // team types share the script.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_TEAMTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The type part, Group, the flags from Recruiter to UseTransportOrigin,
    // Priority, Max, the owner's kind and ID, TechLevel, the tag's ID, both
    // waypoints, TeamCount, the script's and the task force's IDs.
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return HeapID; }
    // False, with nothing changed, without a section. Each key absent keeps
    // its field.
    bool Read_INI(GameINIClass& ini) override;
    bool Write_INI(GameINIClass& ini) override;

    // Null for "none", "<none>" and a list section's name; the type of the
    // name's ID (its first INI_NAME_LENGTH characters without blanks at the
    // end; case ignored), made when unknown.
    static TeamTypeClass* Find_Or_Make(const char* id);
    // The first type whose ID or Name is the text (case ignored); null for
    // none and for a null text.
    static TeamTypeClass* From_Name(const char* name);

    // The "TeamTypes" list and each listed type's section; IsGlobal takes
    // the flag.
    static void Read_Scenario_INI(GameINIClass& ini, bool global);
    // Only the types whose IsGlobal is the flag, numbered from "0".
    static void Write_Scenario_INI(GameINIClass& ini, bool global);
    // Compute_Movement_Zone of every team type, once all AI data is read.
    static void Compute_All_Movement_Zones();

    // Group, or the task force's group for -1 (-2 stays: any group).
    int32_t Group_Value() const;
    // The scenario's cell of the waypoint; (0,0) for -1 or no scenario.
    Cell Waypoint_Cell() const;
    Cell Transport_Waypoint_Cell() const;
    // MovementZone: the zone every valid member of the task force can use,
    // from Fly on. A naval member without passengers, a base-defence type or
    // members that share no zone clear CheckZones; the last keep the zone
    // found so far. A naval member with passengers sets HasNavalTransport.
    void Compute_Movement_Zone();

    // ---- Making and finding teams (team_making.cpp) ----

    // One team of this type for the house (Owner for null); null when Max
    // stops it or memory runs out. Max counts every house's teams of the
    // type in a campaign, the house's own in other games (none without a
    // house), and nothing while the scenario is set up.
    TeamClass* Create_One_Of(HouseClass* house = nullptr);
    // Every team of the type is deleted.
    void Destroy_All_Of();
    // Every member of every live team of this type takes the flag word.
    void Set_For_All_Teams(int32_t value);
    // The first in Teams; null for none.
    TeamClass* First_Team() const;
    // The house's live, free object may join a team of this type: not of
    // such a team already, nor of one of this priority or higher, in no
    // radio contact, in a recruitable mission, recruitable for the kind of
    // team, and no aircraft with a weapon and no ammunition.
    bool Can_Recruit_Object(const FootClass* object, const HouseClass* house) const;
    // The team types (none, one or two) the house's AI should build now,
    // marked Autocreate: those of one AI trigger type drawn by weight among
    // the ones that hold, after one of 1..100 within RatioAITriggerTeam. At
    // the rules' team cap with half its teams guarding, the house's oldest
    // guard goes and no guard is chosen. Each weight counts as a whole
    // number of 0 to 5000 (5000 outbids all others), and a draw needs a
    // total of 1 or more. Empty while a team of a chosen type is forming.
    static TypeList<const TeamTypeClass*> Suggested_New_Teams(HouseClass* house);

    int32_t HeapID = -1;
    int32_t Group = -1;
    int32_t VeteranLevel = 1;
    bool Loadable = false;
    bool Full = false;
    bool Annoyance = false;
    bool GuardSlower = false;
    bool Recruiter = false;
    bool Autocreate = false;
    bool Prebuild = false;
    bool Reinforce = false;
    bool Whiner = false;
    bool Aggressive = false;
    bool LooseRecruit = false;
    bool Suicide = false;
    bool Droppod = false;
    bool UseTransportOrigin = false;
    bool OnTransOnly = false;
    int32_t Priority = 7;
    int32_t Max = -1;
    HouseClass* Owner = nullptr;
    int32_t TechLevel = 0;
    TagTypeClass* Tag = nullptr;
    int32_t Waypoint = -1;
    int32_t TransportWaypoint = -1;
    int32_t TeamCount = 0;
    ScriptTypeClass* Script = nullptr;
    TaskForceClass* TaskForce = nullptr;
    int32_t IsGlobal = 0;
    int32_t MovementZone = 9;
    bool CheckZones = true;
    bool HasNavalTransport = false;
    bool AvoidThreats = false;
    bool IonImmune = false;
    bool TransportsReturnOnUnload = false;
    bool AreTeamMembersRecruitable = true;
    bool IsBaseDefense = false;
    bool OnlyTargetHouseEnemy = false;
};
