#pragma once
#include <cstdint>

#include "ai/script_type.h"
#include "foundation/countdown.h"
#include "foundation/vector.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"
#include "objects/core/forward.h"

// A live team: mobile units of one house made from a team type, recruited
// by its task force and acting together through the type's script, one
// line at a time. Every team is in Teams (creation order) and in the four
// tracker lists; it deletes itself when its members die out, when it never
// fills, when its script runs out or when it turns into another team.
//
// Invariants: MemberCount is the length of the member list (FirstMember,
// then each member's NextTeamMember) and the sum of EntryCounts; a member's
// Team names this team exactly while it is listed.
class TeamClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DCF-9C0F-11D1-B709-00A024DDAFD1");
    // A task force has at most this many entries.
    static constexpr int32_t MAX_ENTRIES = 6;

    // Joins Teams and the tracker lists; with a type, counts itself in the
    // type (and in the house's base-defence teams), takes its gathering
    // cell, its tag and a new script of the type's script.
    explicit TeamClass(TeamTypeClass* type = nullptr, HouseClass* house = nullptr);
    // Releases the members while a scenario runs, gives the tag back and
    // leaves every list.
    ~TeamClass() override;

    // ---- Record, save and checksum ----
    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_TEAM; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;

    // ---- Membership ----
    // False, with nothing changed, for null or when May_Join refuses.
    bool Add(FootClass* object);
    // Always true; `entry` is the task-force entry the member filled, -1 to
    // look it up. A non-member is only marked as having left a team.
    bool Remove(FootClass* object, int32_t entry = -1, bool keep_mission = false);
    bool Has_Member(const FootClass* object) const;
    // Removes every member (each goes idle).
    void Release_All();
    // Every team of the house below that priority lets its members go and
    // holds for the rules' SuspendDelay.
    static void Suspend_Low_Priority_Teams(int32_t priority, HouseClass* house);

    // ---- Per-frame logic ----
    // Hold, strength, start, recruiting, dissolving, regrouping, then the
    // current script line. The team may delete itself here, as the last
    // thing the call does. A team without a script runs out of lines at its
    // first new line.
    void AI() override;
    // False when the team deleted itself.
    bool Update_Strength();
    // The team stops its script and forms again near the house's unarmed
    // building of lowest (region value + 1) x distance, halved for a repair
    // bay.
    void Pick_Regroup_Cell();

    // ---- Recruiting ----
    // On true, `entry` is the task-force entry the object would fill.
    bool May_Join(FootClass* object, int32_t& entry);
    // Takes at most one member (a vehicle brings its passengers).
    void Enlist_Member(int32_t entry);
    // The techno types the team still lacks, one per missing place.
    void Missing_Types(DynamicVectorClass<TechnoTypeClass*>& types) const;

    // ---- Gathering, movement and targets ----
    FootClass* Find_Leader() const;
    void Update_Gather_Point(AbstractClass*& gather, FootClass*& front);
    // False when a strayed member had to be sent back in this call.
    bool Gather_At_Point();
    void Move_To_Target();
    void Engage_Target();
    void Assign_Mission_Target(AbstractClass* target);
    void Member_Damaged(FootClass* member, int32_t damage_result, TechnoClass* source);
    void Clear_Targets();
    bool Is_Leaving_Map() const;
    bool All_Members_Entered() const;
    int32_t Stray_Distance() const;
    bool Has_Airlift() const;
    void Set_Members_FlagWord(int32_t value);

    // ---- Script actions ----
    // Runs the line's action; `new_line` on the first frame it is current.
    // Actions outside 0..58 (and -1, no line) do nothing.
    void Execute_Script_Line(const ScriptLineStruct& line, bool new_line);
    // Some member still has ammunition (or needs none).
    bool Any_Can_Fire() const;
    // The building of the type, of any house, that the script lines of
    // actions 46, 47 and 56 go for: a building of `preferred`, of a house
    // that is not the leader's ally, or of a passive ally. Method 0 favours
    // the lowest threat region value at its cell, 1 the highest, 2 the
    // nearest to the leader, 3 the farthest; the first of equal scores wins.
    // With `preferred_only` only the buildings of `preferred` count. Null
    // when none counts, without a type or leader, or for another method.
    static BuildingClass* Find_Building(const BuildingTypeClass* type, const HouseClass* preferred,
                                        const FootClass* leader, int32_t method, bool preferred_only);
    // The same choice among the buildings of the leader's own house.
    static BuildingClass* Find_Own_Building(const BuildingTypeClass* type, const FootClass* leader, int32_t method);

    // ---- Gathering and recruiting helpers (team_move.cpp) ----
    // Active, with strength, and out of limbo (limbo counts while a
    // scenario is being set up).
    static bool Is_Present(const FootClass* member);
    // Present and joined, or an aircraft: the members that act on a line.
    static bool Is_Acting(const FootClass* member);
    // A member away from the gathering point is sent to it; one within the
    // stray distance joins.
    void Gather_Step(FootClass* member);
    // The current line's action; -1 without a script or a line.
    int32_t Current_Action() const;
    // X and Y only, in 64 bits: two points 181 cells apart already square
    // past 32 bits.
    static int64_t Distance_Squared_2D(const Coordinate& a, const Coordinate& b);

private:
    // ---- Script action handlers (team_script.cpp) ----
    void Script_Attack_Quarry(const ScriptLineStruct& line);
    void Script_Attack_Waypoint(const ScriptLineStruct& line, bool new_line);
    void Script_Move_To_Waypoint(const ScriptLineStruct& line, bool new_line);
    void Script_Move_To_Cell(const ScriptLineStruct& line, bool new_line);
    void Script_Guard(const ScriptLineStruct& line, bool new_line);
    void Script_Unload(const ScriptLineStruct& line);
    void Script_Deploy();
    void Script_Follow_Friendly();
    void Script_Do_Mission(const ScriptLineStruct& line);
    void Script_Load();
    void Script_Infiltrate(const ScriptLineStruct& line, bool new_line);
    void Script_Patrol(const ScriptLineStruct& line, bool new_line);
    void Script_Change_Script(const ScriptLineStruct& line);
    // Deletes the team.
    void Script_Change_Team(const ScriptLineStruct& line);
    void Script_Change_House(const ScriptLineStruct& line);
    void Script_Go_To_Shroud(bool new_line);
    // The single-effect actions (7, 12, 13, 19, 21, 23 to 29): true when the
    // action is one of them.
    bool Script_Effect(const ScriptLineStruct& line);

public:

    TeamTypeClass* Type = nullptr;
    // Owned.
    ScriptClass* Script = nullptr;
    HouseClass* House = nullptr;
    HouseClass* ScoutHouse = nullptr;
    AbstractClass* GatherPoint = nullptr;
    FootClass* FrontMember = nullptr;
    AbstractClass* LineTarget = nullptr;
    AbstractClass* EngageTarget = nullptr;
    int32_t MemberCount = 0;
    int32_t TotalThreat = 0;
    int32_t CreationFrame = 0;
    FootClass* FirstMember = nullptr;
    FrameCountdown WaitTimer;
    FrameCountdown SuspendTimer;
    // Owned.
    TagClass* Tag = nullptr;
    bool IsTypeOwned = false;
    bool StartAtOnce = false;
    bool WasReady = false;
    bool IsFull = false;
    bool IsWeak = true;
    bool NeedsRegroup = false;
    bool NeedsStrengthUpdate = true;
    bool MembershipChanged = false;
    bool IsUnderWay = false;
    bool LineDone = true;
    bool IsLeavingMap = false;
    bool IsOnHold = false;
    bool IsSuccess = false;
    int32_t EntryCounts[MAX_ENTRIES] = {};
};
