/*
 * Keeps a team's position in its script type and hands out the line there. Positions are stored
 * unchecked and tested when a line is read. After Reset, Next_Line must run once before there is a
 * current line.
 */
#include "ai/script.h"

#include "app/globals.h"
#include "foundation/crc.h"
#include "objects/core/detach.h"
#include "objects/core/fix_up_mark.h"

ScriptClass::ScriptClass(ScriptTypeClass* type)
    : Type(type)
{
    Create_ID();
    Scripts.Add(this);
}

ScriptClass::~ScriptClass()
{
    Detach_This_From_All(this, true);
    Scripts.Delete(this);
}

void ScriptClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    crc.Add_Long(CurrentLine);
}

ScriptLineStruct ScriptClass::Line_At(int32_t line) const
{
    // The MAX_LINES test keeps the read inside the array even if LineCount is larger.
    if (Type == nullptr || line < 0 || line >= Type->LineCount || line >= ScriptTypeClass::MAX_LINES) {
        return ScriptLineStruct();
    }
    return Type->Lines[line];
}

ScriptLineStruct ScriptClass::Get_Current_Line() const
{
    return Line_At(CurrentLine);
}

ScriptLineStruct ScriptClass::Get_Next_Line() const
{
    return CurrentLine == INT32_MAX ? ScriptLineStruct() : Line_At(CurrentLine + 1);
}

bool ScriptClass::Reset()
{
    CurrentLine = -1;
    return true;
}

bool ScriptClass::Set_Line(int32_t line)
{
    CurrentLine = line;
    return true;
}

bool ScriptClass::Next_Line()
{
    if (CurrentLine != INT32_MAX) {
        ++CurrentLine;
    }
    // With three lines, the steps to 0, 1 and 2 return true and the step to 3 returns false.
    return Has_Current_Line();
}

bool ScriptClass::Has_Current_Line() const
{
    return Type != nullptr && CurrentLine >= 0 && CurrentLine < Type->LineCount;
}

HRESULT ScriptClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    Transfer(out, Type);
    Transfer(out, CurrentLine);
    return out.Result();
}

HRESULT ScriptClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const FixUpMark mark;
    Load_Common(in);
    // The fields must be read in the order in which Save writes them.
    Transfer(in, Type);
    Transfer(in, CurrentLine);
    return mark.Finish(in, [this] { Type = nullptr; });
}
