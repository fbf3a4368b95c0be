#pragma once
#include <cstdint>

#include "ai/script_action.h"
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// One line of a script: an action number (-1 for no line) and its argument.
// Text form "%d,%d".
struct ScriptLineStruct {
    int32_t Action = -1;
    int32_t Argument = 0;

    // Text without two comma-separated integers gives {-1, 0}; a null text
    // changes nothing.
    void Parse(const char* text);
    // The length written; 0 for a null buffer. The buffer holds at least
    // TEXT_SIZE bytes.
    int32_t Format(char* buffer) const;

    static constexpr int32_t TEXT_SIZE = 24;
    bool operator==(const ScriptLineStruct&) const = default;
};

// A named list of script lines that teams run. Every script type is listed
// in ScriptTypes.
//
// Section: [ID] Name, UIName, then keys "0".."49" each a line; the keys are
// looked up by number, so gaps close up. The "ScriptTypes" list names the
// sections.
//
// Saved record after the type part: IsGlobal, LineCount, then all MAX_LINES
// lines.
class ScriptTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("42F3A647-0789-11D2-ACA5-006008055BB5");
    static constexpr int32_t MAX_LINES = 50;
    // The team-type action: its argument is an index into TeamTypes.
    static constexpr int32_t ACTION_TEAM_TYPE = SCRIPT_CHANGE_TEAM;

    explicit ScriptTypeClass(const char* id = nullptr);
    ~ScriptTypeClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // A team type leaving TeamTypes: team-type arguments above its index move
    // down one, those at it become 0.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_SCRIPTTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The type part and LineCount (not the lines).
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return HeapID; }
    // False, with the lines unchanged, without a section.
    bool Read_INI(GameINIClass& ini) override;
    bool Write_INI(GameINIClass& ini) override;

    // Every entry of "ScriptTypes" in file order, made when unknown and read;
    // IsGlobal takes the flag.
    static void Read_Scenario_INI(GameINIClass& ini, bool global);
    // The old list and its sections go; then the types whose IsGlobal is the
    // flag are listed under "0", "1", ... and written.
    static void Write_Scenario_INI(GameINIClass& ini, bool global);
    // Null for "none", "<none>" and a list section's name; the type of the
    // name's ID (its first INI_NAME_LENGTH characters without blanks at the
    // end; case ignored), made when unknown.
    static ScriptTypeClass* Find_Or_Make(const char* id);
    // The first type whose ID or Name is the text (case ignored).
    static ScriptTypeClass* From_Name(const char* name);
    // The first type whose Name is the text.
    static ScriptTypeClass* From_Full_Name(const char* name);

    int32_t HeapID = -1;
    int32_t IsGlobal = 0;
    int32_t LineCount = 0;
    ScriptLineStruct Lines[MAX_LINES];
};
