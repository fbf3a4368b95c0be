/*
 * Moves vehicles between memory and two stored forms: the binary save stream and the text lines of
 * the [Units] section. One field list serves both directions of the stream, after the common part
 * has been handled. Text lines are parsed completely before a vehicle is made, and links between
 * vehicles are set only once all lines have been read, through positions in the global Units list.
 * The checksum and detach methods deal with the same type and leader pointers.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "io/text/game_ini.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/foot_record.h"
#include "objects/core/object.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/target.h"
#include "objects/units/line_fields.h"
#include "objects/units/unit.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"

namespace {

// A [Units] value is read up to this many characters.
constexpr int32_t ENTRY_LENGTH = 128;

// Loading and saving share this list, so both always agree on the order. Adding, removing or
// moving a field changes the stream layout, and saves written with the old order would then be
// read wrongly.
template <class Stream, class Unit>
void Transfer_Fields(Stream& stream, Unit& u)
{
    Transfer(stream, u.FiringFrame);
    Transfer(stream, u.Type);
    Transfer(stream, u.LinkedUnit);
    Transfer(stream, u.FlagHouse);
    Transfer(stream, u.IsLinked);
    Transfer(stream, u.IsDumping);
    Transfer(stream, u.IsHarvesting);
    Transfer(stream, u.WanderFacing);
    Transfer(stream, u.DeathCounter);
    Transfer(stream, u.KeepAboard);
    Transfer(stream, u.IsNoResourceFound);
    Transfer(stream, u.IsDeploying);
}

// One [Units] line, read whole before anything is made.
struct UnitLine {
    HouseClass* House = nullptr;
    UnitTypeClass* Type = nullptr;
    int32_t Strength = 0;
    Cell Where;
    int32_t Facing = 0;
    MissionType Mission = MISSION_NONE;
    std::string Tag;
    bool HasVeterancy = false;
    int32_t Veterancy = 0;
    bool HasGroup = false;
    int32_t Group = -1;
    bool OnBridge = false;
    bool HasFollows = false;
    int32_t Follows = -1;
    bool HasRecruitable = false;
    bool Recruitable = false;
    bool HasAutocreate = false;
    bool Autocreate = false;
};

// False, with the reason, for a line that makes nothing.
bool Parse_Line(const char* text, UnitLine& line, const char*& problem)
{
    const std::vector<std::string> fields = Split_Line_Fields(text);
    size_t at = 0;
    if (!Read_Line_Head(fields, UnitTypeHeap, line.House, line.Type, line.Strength, line.Where, at, problem)) {
        return false;
    }
    if (!Read_Line_Number(fields[at], line.Facing)) {
        problem = "bad facing";
        return false;
    }
    // Kept to one byte: 256 becomes 0 and -1 becomes 255.
    line.Facing &= 0xFF;
    if (!Read_Line_Mission(fields[at + 1], line.Mission, problem)) {
        return false;
    }
    at += 2;
    // A field beyond the end of the line is no error: the default stays and `present` stays false,
    // so Make_Vehicle leaves the vehicle's own value alone. A field that is there but does not
    // read as a number rejects the line.
    auto optional_number = [&](bool& present, int32_t& value) {
        if (at >= fields.size()) {
            ++at;
            return true;
        }
        present = true;
        return Read_Line_Number(fields[at++], value);
    };
    if (at < fields.size()) {
        line.Tag = fields[at];
    }
    ++at;
    int32_t bridge = 0;
    int32_t recruitable = 0;
    int32_t autocreate = 0;
    bool has_bridge = false;
    // The order of these calls is the order of the fields in the line, and the first bad one stops
    // the chain.
    if (!optional_number(line.HasVeterancy, line.Veterancy) || !optional_number(line.HasGroup, line.Group) ||
        !optional_number(has_bridge, bridge) || !optional_number(line.HasFollows, line.Follows) ||
        !optional_number(line.HasRecruitable, recruitable) || !optional_number(line.HasAutocreate, autocreate)) {
        problem = "bad number";
        return false;
    }
    line.Veterancy = Clamp_Line_Veterancy(line.Veterancy);
    line.OnBridge = bridge != 0;
    line.Recruitable = recruitable != 0;
    line.Autocreate = autocreate != 0;
    return true;
}

// Makes, places and sets up the vehicle of a line; false when it could not
// be placed (it is deleted then).
bool Make_Vehicle(const UnitLine& line)
{
    auto* const unit = new UnitClass(line.Type, line.House);
    Coordinate coord(line.Where.X * 256 + 128, line.Where.Y * 256 + 128, 0);
    if (TagClass* const tag = Read_Line_Tag(line.Tag)) {
        unit->Attach_Tag(tag);
    }
    if (line.HasVeterancy) {
        unit->Veterancy.Set_Percent(line.Veterancy);
    }
    if (line.HasGroup) {
        unit->Group = line.Group;
    }
    // The bridge flag and the raised height must both be set before placing, since placing uses
    // this coordinate.
    if (line.OnBridge) {
        unit->OnBridge = true;
        coord.Z = TheMap.Get_Height_At(coord) + ObjectClass::BRIDGE_HEIGHT;
    }
    if (line.HasRecruitable) {
        unit->IsRecruitableA = line.Recruitable;
    }
    if (line.HasAutocreate) {
        unit->IsRecruitableB = line.Autocreate;
    }
    if (!unit->Place_On_Map(coord, line.Facing)) {
        // The tag counts its holders: one never placed holds none.
        unit->Attach_Tag(nullptr);
        delete unit;
        return false;
    }
    // Strength and mission are applied only to a vehicle that really stands on the map.
    Start_Line_Object(*unit, *line.House, Line_Strength(line.Strength, line.Type->Strength), line.Mission);
    return true;
}

}  // namespace

HRESULT UnitClass::Load(IStream* stream)
{
    // The bolt and the drawing flag are not in the stream, so they are reset here rather than left
    // with whatever the object held.
    const auto fields = [this](LoadStream& in) {
        Transfer_Fields(in, *this);
        ElectricBolt = nullptr;
        IsDrawing = false;
    };
    return Load_Foot_Record(*this, stream, fields, [this] {
        Type = nullptr;
        LinkedUnit = nullptr;
    });
}

HRESULT UnitClass::Save(IStream* stream, int32_t clear_dirty)
{
    // The bolt is drawn, never saved: it forgets its owner here.
    ElectricBolt = nullptr;
    // The common part goes first, and a failure there returns before any vehicle field is written.
    // Loading relies on the same order.
    if (const HRESULT result = FootClass::Save(stream, clear_dirty); FAILED(result)) {
        return result;
    }
    SaveStream out(stream);
    Transfer_Fields(out, std::as_const(*this));
    return out.Result();
}

// Objects enter the checksum by ID rather than by address, because addresses differ between
// machines that hold the same game state. The order of the additions is part of the result, and a
// null pointer adds nothing.
void UnitClass::Compute_CRC(CRCAccumulator& crc) const
{
    FootClass::Compute_CRC(crc);
    if (Type != nullptr) {
        crc.Add_Long(Type->Get_RTTI());
        crc.Add_Long(Type->Fetch_ID());
    }
    if (LinkedUnit != nullptr) {
        crc.Add_Long(LinkedUnit->Fetch_ID());
    }
    crc.Add_Long(FlagHouse);
    for (const bool flag : {IsLinked, IsDumping, IsHarvesting, IsToScatterOnIdle, IsNoResourceFound, IsDeploying}) {
        crc.Add_Bool(flag);
    }
}

// Drops the pointers to an object that is going away. The target is only compared here, not read;
// `all` matters only to the common part.
void UnitClass::Detach(AbstractClass* target, bool all)
{
    FootClass::Detach(target, all);
    if (target == nullptr) {
        return;
    }
    if (target == static_cast<AbstractClass*>(LinkedUnit)) {
        LinkedUnit = nullptr;
    }
    if (target == static_cast<AbstractClass*>(Type)) {
        Type = nullptr;
    }
}

// Works in two passes, because a vehicle may follow one that is made by a later line.
void UnitClass::Read_INI(GameINIClass& ini)
{
    // The n-th follows value belongs to the n-th vehicle made (see
    // Write_INI): a line without one shifts the later values down.
    std::vector<int32_t> follows;
    const int32_t count = ini.Entry_Count(SECTION);
    for (int32_t i = 0; i < count; ++i) {
        const char* const entry = ini.Get_Entry(SECTION, i);
        if (entry == nullptr) {
            continue;
        }
        char value[ENTRY_LENGTH + 1] = {};
        ini.Get_String(SECTION, entry, "", value, sizeof(value));
        UnitLine line;
        const char* problem = nullptr;
        // A bad line costs only its own vehicle: it is reported and reading goes on with the next.
        if (!Parse_Line(value, line, problem)) {
            Mono_Printf("[Units] %s: %s, line skipped\n", entry, problem);
            continue;
        }
        Make_Vehicle(line);
        if (line.HasFollows) {
            follows.push_back(line.Follows);
        }
    }
    // Follows values are positions in Units. With the values -1 and 0, the first vehicle follows
    // nobody, the second gets the first as LinkedUnit, and the first is marked IsLinked. Negative
    // or too large values leave the vehicle without a leader.
    for (int32_t i = 0; i < Units.Count(); ++i) {
        UnitClass* const unit = Units[i];
        const int32_t leader = i < static_cast<int32_t>(follows.size()) ? follows[i] : -1;
        if (leader >= 0 && leader < Units.Count()) {
            unit->LinkedUnit = Units[leader];
            Units[leader]->IsLinked = true;
        } else {
            unit->LinkedUnit = nullptr;
        }
    }
}

void UnitClass::Write_INI(GameINIClass& ini)
{
    // Cleared first, so that entries of vehicles that no longer exist do not linger.
    ini.Clear(SECTION);
    for (int32_t i = 0; i < Units.Count(); ++i) {
        const UnitClass* const unit = Units[i];
        // Vehicles that are off the map, inactive or without type or owner get no line.
        if (unit == nullptr || unit->InLimbo || !unit->IsActive || unit->Type == nullptr || unit->Owner == nullptr) {
            continue;
        }
        const Cell cell = unit->Get_Cell();
        const int32_t facing = Line_Facing(*unit);
        const int32_t strength = Line_Health(*unit);
        const int32_t follows = unit->LinkedUnit != nullptr ? Units.ID(unit->LinkedUnit) : -1;
        const char* const tag = Line_Tag_Field(*unit);
        char line[ENTRY_LENGTH * 2];
        // These fourteen fields stand in the order Parse_Line reads them; a new field has to be
        // added in both places. A vehicle without a leader writes -1 for follows.
        std::snprintf(line, sizeof(line), "%s,%s,%d,%d,%d,%d,%s,%s,%d,%d,%d,%d,%d,%d", unit->Owner->IniName,
                      unit->Type->IniName, strength, cell.X, cell.Y, facing & 0xFF, Name_From_Mission(unit->Mission),
                      tag, unit->Veterancy.Get_Percent(), unit->Group, unit->OnBridge ? 1 : 0, follows,
                      unit->IsRecruitableA ? 1 : 0, unit->IsRecruitableB ? 1 : 0);
        ini.Put_String(SECTION, std::to_string(i).c_str(), line);
    }
}
