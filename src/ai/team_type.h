#pragma once
#include <cstdint>

#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"
#include "objects/core/forward.h"

// How a team is made and what it does: its house, task force, script and
// the flags that steer its recruiting, moving and fighting. Every team type
// is listed in TeamTypes; script lines and other records name one by its
// index there.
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
    // The record has no saved form yet: both answer E_NOTIMPL.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_TEAMTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    int32_t Get_Heap_ID() const override { return HeapID; }

    // Null for "none" and "<none>"; the type of that ID (case ignored), made
    // when unknown.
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
