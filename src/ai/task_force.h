#pragma once
#include <cstdint>

#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"
#include "objects/core/forward.h"

// One member of a task force: how many of which infantry, vehicle or
// aircraft type. Text form "%d,%s" (count, type ID).
struct TaskForceEntryStruct {
    int32_t Count = 0;
    TechnoTypeClass* Type = nullptr;

    // Resets to {0, null}, then reads the count and a type ID of at most 63
    // characters (up to the first blank), looked up among infantry, vehicle
    // and aircraft types in that order. A null text gives {0, null}.
    void Parse(const char* text);
    // The text of the entry, in one buffer shared by every entry (valid
    // until the next call).
    const char* Format() const;
};

// The members a team type asks for. Every task force is listed in
// TaskForces.
//
// Section: [ID] Name, UIName, keys "0".."5" each a member ("2,TANK"), and
// "Group". A member of an unknown type is not counted: the next good key
// takes its place.
//
// Saved record after the type part: Group, MemberCount, IsGlobal, then all
// MAX_MEMBERS members (Count, Type).
class TaskForceClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("61DE341E-0774-11D2-ACA5-006008055BB5");
    static constexpr int32_t MAX_MEMBERS = 6;

    explicit TaskForceClass(const char* id = nullptr);
    ~TaskForceClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_TASKFORCE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The type part, Group and MemberCount.
    void Compute_CRC(CRCAccumulator& crc) const override;
    // False, with nothing changed, without a section.
    bool Read_INI(GameINIClass& ini) override;
    bool Write_INI(GameINIClass& ini) override;

    // Every entry of "TaskForces" in file order, made when unknown, announced
    // to the pointer fix-up manager under the hexadecimal value of its ID
    // (only a value other than 0 that the manager does not hold already,
    // else logged) and read; IsGlobal takes the flag.
    static void Read_Scenario_INI(GameINIClass& ini, bool global);
    // The old list and its sections go; then the task forces whose IsGlobal
    // is the flag are listed under "0", "1", ... and written.
    static void Write_Scenario_INI(GameINIClass& ini, bool global);
    // Null for "none", "<none>" and a list section's name; the task force of the
    // name's ID (its first INI_NAME_LENGTH characters without blanks at the
    // end; case ignored), made when unknown.
    static TaskForceClass* Find_Or_Make(const char* id);
    // The first task force whose ID is the text (case ignored).
    static TaskForceClass* From_Name(const char* name);
    // The first task force whose Name is the text.
    static TaskForceClass* From_Full_Name(const char* name);

    // The sum of the members' counts.
    int32_t Total_Count() const;
    // The highest TechLevel of the members; a member that cannot be built
    // (-1) asks for 11 outside single player.
    int32_t Tech_Level() const;

    int32_t Group = -1;
    int32_t MemberCount = 0;
    int32_t IsGlobal = 0;
    TaskForceEntryStruct Members[MAX_MEMBERS];
};
