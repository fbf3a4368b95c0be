#pragma once
#include <cstdint>

#include "ai/script_type.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A team's place in its script type. Every running script is listed in
// Scripts. CurrentLine is -1 before the first line.
//
// Saved record after the common part: Type, CurrentLine.
class ScriptClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("42F3A646-0789-11D2-ACA5-006008055BB5");

    explicit ScriptClass(ScriptTypeClass* type = nullptr);
    ~ScriptClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_SCRIPT; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The common part and CurrentLine.
    void Compute_CRC(CRCAccumulator& crc) const override;

    // The current line; {-1, 0} when CurrentLine names no line.
    ScriptLineStruct Get_Current_Line() const;
    // The line after the current one, else {-1, 0}; nothing moves.
    ScriptLineStruct Get_Next_Line() const;
    bool Reset();
    // Unchecked: a team jumps within its script.
    bool Set_Line(int32_t line);
    // Moves on one line; false when the script has run out.
    bool Next_Line();
    bool Has_Current_Line() const;

    ScriptTypeClass* Type = nullptr;
    int32_t CurrentLine = -1;

private:
    ScriptLineStruct Line_At(int32_t line) const;
};
