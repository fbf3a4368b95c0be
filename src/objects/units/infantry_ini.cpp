// The [Infantry] lines of a scenario.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/debug.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/mission.h"
#include "objects/core/object.h"
#include "objects/units/infantry.h"
#include "objects/units/line_fields.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"

namespace {

// A value is read up to this many characters.
constexpr int32_t ENTRY_LENGTH = 128;

// One [Infantry] line, read whole before anything is made:
//   house,type,health,X,Y,spot,mission[,facing,tag,veterancy,group,bridge,A,B]
// with one cell number X + 128 Y in place of X,Y before format 4.
struct InfantryLine {
    HouseClass* House = nullptr;
    InfantryTypeClass* Type = nullptr;
    int32_t Health = 0;
    Cell Where;
    int32_t Spot = 0;
    MissionType Mission = MISSION_NONE;
    int32_t Facing = 0;
    std::string Tag;
    // The Has flags tell a field that was left out from one that holds the default value.
    // Make_Infantry leaves the new infantry's own setting alone where the flag is false.
    bool HasVeterancy = false;
    int32_t Veterancy = 0;
    bool HasGroup = false;
    int32_t Group = -1;
    bool HasBridge = false;
    bool OnBridge = false;
    bool HasFlagA = false;
    bool FlagA = false;
    bool HasFlagB = false;
    bool FlagB = false;
};

// False, with the reason, for a line that makes nothing.
bool Parse_Line(const char* text, InfantryLine& line, const char*& problem)
{
    const std::vector<std::string> fields = Split_Line_Fields(text);
    size_t at = 0;
    // The head may take one field or two for the cell, so it hands back in at where the remaining
    // fields begin.
    if (!Read_Line_Head(fields, InfantryTypeRegistry, line.House, line.Type, line.Health, line.Where, at, problem)) {
        return false;
    }
    if (!Read_Line_Number(fields[at], line.Spot) || line.Spot < 0 || line.Spot >= CellClass::SPOT_COUNT) {
        problem = "bad spot";
        return false;
    }
    if (!Read_Line_Mission(fields[at + 1], line.Mission, problem)) {
        return false;
    }
    at += 2;
    // Reads the next field if there is one. Running out of fields is no error: present stays false
    // and value keeps its default. A field that is there but is no number fails the line.
    auto optional_number = [&](bool& present, int32_t& value) {
        if (at >= fields.size()) {
            return true;
        }
        present = true;
        return Read_Line_Number(fields[at++], value);
    };
    bool has_facing = false;
    if (!optional_number(has_facing, line.Facing)) {
        problem = "bad facing";
        return false;
    }
    // Keeps a facing within 0 to 255 by wrapping it: 256 becomes 0, 300 becomes 44 and -1 becomes
    // 255.
    line.Facing &= 0xFF;
    if (at < fields.size()) {
        line.Tag = fields[at++];
    }
    int32_t bridge = 0;
    int32_t flag_a = 0;
    int32_t flag_b = 0;
    // The calls run from left to right and each moves at on by one, so their order is the order of
    // the fields in the line. A line that ends early leaves the rest of the flags false.
    if (!optional_number(line.HasVeterancy, line.Veterancy) || !optional_number(line.HasGroup, line.Group) ||
        !optional_number(line.HasBridge, bridge) || !optional_number(line.HasFlagA, flag_a) ||
        !optional_number(line.HasFlagB, flag_b)) {
        problem = "bad number";
        return false;
    }
    line.Veterancy = Clamp_Line_Veterancy(line.Veterancy);
    line.OnBridge = bridge != 0;
    line.FlagA = flag_a != 0;
    line.FlagB = flag_b != 0;
    return true;
}

// Whether an infantry already stands at the coordinate.
bool Spot_Held(const Coordinate& coord)
{
    // No cell at the coordinate means nobody stands there.
    CellClass* const cell = TheMap[Cell_Of(coord)];
    if (cell == nullptr) {
        return false;
    }
    // Both object lists of the cell are walked. Because the whole coordinate is compared, a
    // soldier on the ground under a bridge does not hold the spot above it.
    for (ObjectClass* const first : {cell->FirstObject, cell->AltObject}) {
        for (const ObjectClass* object = first; object != nullptr; object = object->Next) {
            if (object->Get_RTTI() == RTTI_INFANTRY && object->Coord == coord) {
                return true;
            }
        }
    }
    return false;
}

// Makes, places and sets up the infantry of a line; false when it could not
// be placed (it is deleted then).
bool Make_Infantry(const char* entry, const InfantryLine& line)
{
    // The spot gives an offset inside the cell, which is 256 wide: cell 10 with an offset of 64
    // gives 2624.
    const Cell offset = CellClass::Spot_Offset(line.Spot);
    Coordinate coord(line.Where.X * 256 + offset.X, line.Where.Y * 256 + offset.Y, 0);
    if (line.HasBridge && line.OnBridge) {
        coord.Z = TheMap.Get_Height_At(coord) + ObjectClass::BRIDGE_HEIGHT;
        // Off the ground placement takes the spot as it stands: two would
        // share one.
        if (Spot_Held(coord)) {
            Mono_Printf("[Infantry] %s: spot taken, line skipped\n", entry);
            return false;
        }
    }
    // Tag, veterancy, group and bridge state are set before placement, so they are in place when
    // the infantry enters the map.
    auto* const infantry = new InfantryClass(line.Type, line.House);
    if (TagClass* const tag = Read_Line_Tag(line.Tag)) {
        infantry->Attach_Tag(tag);
    }
    if (line.HasVeterancy) {
        infantry->Veterancy.Set_Percent(line.Veterancy);
    }
    if (line.HasGroup) {
        infantry->Group = line.Group;
    }
    if (line.HasBridge) {
        infantry->OnBridge = line.OnBridge;
        // A line that says the infantry is not on the bridge gets the ground height. Without the
        // bridge field Z stays 0.
        if (!line.OnBridge) {
            coord.Z = TheMap.Get_Height_At(coord);
        }
    }
    if (line.HasFlagA) {
        infantry->IsRecruitableA = line.FlagA;
    }
    if (line.HasFlagB) {
        infantry->IsRecruitableB = line.FlagB;
    }
    if (!infantry->Place_On_Map(coord, line.Facing)) {
        // The tag counts its holders: one never placed holds none.
        infantry->Attach_Tag(nullptr);
        delete infantry;
        return false;
    }
    // Done after placement has succeeded, so the house, strength and mission of the line go to an
    // infantry that is on the map.
    Start_Line_Object(*infantry, *line.House, Line_Strength(line.Health, line.Type->Strength), line.Mission);
    return true;
}

}  // namespace

// Makes one infantry per usable line. A bad line is reported and skipped, and the loop goes on
// with the next.
void InfantryClass::Read_INI(GameINIClass& ini)
{
    const int32_t count = ini.Entry_Count(SECTION);
    for (int32_t i = 0; i < count; ++i) {
        const char* const entry = ini.Get_Entry(SECTION, i);
        if (entry == nullptr) {
            continue;
        }
        // One more than ENTRY_LENGTH leaves room for the closing zero; a longer value is cut at
        // 128 characters.
        char value[ENTRY_LENGTH + 1] = {};
        ini.Get_String(SECTION, entry, "", value, sizeof(value));
        // Made anew for each entry, so an optional field of one line cannot carry over to the
        // next.
        InfantryLine line;
        const char* problem = nullptr;
        if (!Parse_Line(value, line, problem)) {
            Mono_Printf("[Infantry] %s: %s, line skipped\n", entry, problem);
            continue;
        }
        Make_Infantry(entry, line);
    }
}

void InfantryClass::Write_INI(GameINIClass& ini)
{
    // Old entries go first, otherwise lines of infantry that is gone would stay beside the new
    // ones.
    ini.Clear(SECTION);
    for (int32_t i = 0; i < Infantry.Count(); ++i) {
        const InfantryClass* const infantry = Infantry[i];
        // Infantry in limbo has no place to write, and Type and Owner are read for their names
        // below.
        if (infantry == nullptr || infantry->InLimbo || infantry->Type == nullptr || infantry->Owner == nullptr) {
            continue;
        }
        const Coordinate coord = infantry->Coord;
        const Cell cell = infantry->Get_Cell();
        const int32_t facing = Line_Facing(*infantry);
        const int32_t health = Line_Health(*infantry);
        // An infantry that has not yet begun its first mission is written with the queued one.
        const MissionType mission = infantry->Mission != MISSION_NONE ? infantry->Mission : infantry->MissionQueue;
        char line[ENTRY_LENGTH * 2];
        // The fourteen fields must keep the order Parse_Line reads them in. All optional ones are
        // written, so reading the line back sets each Has flag.
        std::snprintf(line, sizeof(line), "%s,%s,%d,%d,%d,%d,%s,%d,%s,%d,%d,%d,%d,%d", infantry->Owner->IniName,
                      infantry->Type->IniName, health, cell.X, cell.Y, CellClass::Spot_Index(coord),
                      Name_From_Mission(mission), facing & 0xFF, Line_Tag_Field(*infantry),
                      infantry->Veterancy.Get_Percent(), infantry->Group, infantry->OnBridge ? 1 : 0,
                      infantry->IsRecruitableA ? 1 : 0, infantry->IsRecruitableB ? 1 : 0);
        // The key is the position in Infantry, so skipped ones leave gaps: with number 1 in limbo
        // the keys are 0 and 2. Read_INI goes by entry, not by number, and is not disturbed.
        ini.Put_String(SECTION, std::to_string(i).c_str(), line);
    }
}
