/*
 * Moves buildings in and out of two stored forms, the binary save stream and the [Structures]
 * lines of an INI, and sums part of their state into a checksum. Load and Save both run the
 * techno's part first and then share Transfer_Fields, so the order of calls in that template is
 * the layout of the stream. On the INI side, Read_INI has each line parsed whole into a
 * StructureLine before Make_Building creates, places and equips the building. Write_INI puts out
 * the fields in the order Parse_Line takes them, so the two have to change together.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "io/text/game_ini.h"
#include "map/map.h"
#include "map/theater/light_source.h"
#include "net/session/session.h"
#include "objects/core/record_fields.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/target.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/line_fields.h"
#include "rules/building_type.h"
#include "scenario/scenario.h"

namespace {

// A [Structures] value is read up to this many characters.
constexpr int32_t ENTRY_LENGTH = 128;
// A [Structures] strength of full health.
constexpr int32_t STRENGTH_SCALE = 256;
// A read strength this close to the type's is the type's.
constexpr int32_t STRENGTH_SLACK = 3;
// Bounds of the infantry lists a load accepts.
constexpr int32_t MAX_SAVED_INFANTRY = 65536;

// Stores the countdown's raw members, with Started as it stands and not as frames remaining;
// Compute_CRC, in contrast, takes Remaining().
template <class Stream, class C>
void Transfer_Countdown(Stream& stream, C& countdown)
{
    Transfer(stream, countdown.Started);
    Transfer(stream, countdown.Reserved);
    Transfer(stream, countdown.Duration);
}

// Declared without a body so that Transfer_Fields can call it for either stream. Overload
// resolution prefers the SaveStream and LoadStream versions below as the more specialised; a third
// stream type would pick this one and fail to link.
template <class Stream, class B>
void Transfer_Lists(Stream& stream, B& b);

template <class B>
void Transfer_Lists(SaveStream& out, B& b)
{
    out.Write(b.LinkedInfantry);
    out.Write(b.Occupants);
}

// Reads the lists in the order the save overload writes them. Only this side passes a limit,
// because here the length comes from the stream and not from a list in memory.
template <class B>
void Transfer_Lists(LoadStream& in, B& b)
{
    in.Read(b.LinkedInfantry, MAX_SAVED_INFANTRY);
    in.Read(b.Occupants, MAX_SAVED_INFANTRY);
}

// The saved fields after the techno's, in declared order.
template <class Stream, class B>
void Transfer_Fields(Stream& stream, B& b)
{
    // Adding, removing or moving a line from here on changes the layout for Load and Save alike,
    // and streams saved before the change no longer line up.
    Transfer(stream, b.Type);
    Transfer_Countdown(stream, b.DelayTimer);
    Transfer(stream, b.CurrentMode);
    Transfer(stream, b.QueuedMode);
    Transfer(stream, b.FoundingSide);
    Transfer(stream, b.SurvivorCount);
    Transfer(stream, b.LastStrength);
    Transfer_Countdown(stream, b.AuxTimer);
    for (auto& anim : b.AnimSlots) {
        Transfer(stream, anim);
    }
    for (auto& anim : b.FireAnims) {
        Transfer(stream, anim);
    }
    Transfer(stream, b.ShowsDamage);
    for (auto& upgrade : b.Upgrades) {
        Transfer(stream, upgrade);
    }
    Transfer(stream, b.LinkedObject);
    Transfer_Countdown(stream, b.RepairTimer);
    Transfer(stream, b.Light);
    Transfer(stream, b.Counter);
    Transfer(stream, b.ServiceProgress);
    Transfer_Countdown(stream, b.StepTimer);
    Transfer(stream, b.ServiceStepDelay);
    Transfer(stream, b.ServiceStepSize);
    for (auto& word : b.AreaA) {
        Transfer(stream, word);
    }
    Transfer(stream, b.PointA.X);
    Transfer(stream, b.PointA.Y);
    Transfer(stream, b.PointA.Z);
    Transfer(stream, b.IsPowered);
    Transfer(stream, b.PowerFlag);
    Transfer(stream, b.IsFactoryFlag);
    Transfer(stream, b.IsUnitWaiting);
    Transfer_Lists(stream, b);
    Transfer(stream, b.RestartSound);
    Transfer(stream, b.ScenarioFlagB);
    Transfer(stream, b.ScenarioFlagA);
    Transfer(stream, b.ScenarioFlagC);
    Transfer_Countdown(stream, b.CashTimer);
    Transfer(stream, b.AllowAISell);
    Transfer(stream, b.IsBusy);
    // The list holds pointers so that one loop can write the flags and also read into them. Its
    // order is part of the stream layout, and all the members named must have the same type for
    // the list to compile.
    for (auto* flag : {&b.IsWaiting, &b.SurvivorsReleased, &b.ReducedSurvivors, &b.AnimStateDamaged,
                       &b.IsRepairing, &b.IsFactoryReady, &b.IsAlwaysSecondary, &b.IsDelayedDeath,
                       &b.IsComputerBuilt, &b.IsUpgradeReady, &b.IsPlayerCounted, &b.IsFromVehicle}) {
        Transfer(stream, *flag);
    }
    Transfer(stream, b.AnimsActive);
    Transfer(stream, b.UpgradeLevel);
    Transfer(stream, b.IsDisabled);
    Transfer(stream, b.HasFoggedImage);
    Transfer(stream, b.FenceState);
    Transfer(stream, b.LinkedValue);
    Transfer(stream, b.NextOccupant);
    Transfer(stream, b.SpiedBy);
    Transfer(stream, b.IsC4Attached);
    Transfer_Countdown(stream, b.C4Timer);
    Transfer(stream, b.C4Planter);
}

// One [Structures] line, read whole before anything is made.
struct StructureLine {
    // The initial values equal the fallbacks Parse_Line uses for absent fields: a line that stops
    // after the cell gives a powered building with LinkedValue 1 and no upgrades.
    HouseClass* House = nullptr;
    BuildingTypeClass* Type = nullptr;
    int32_t Strength = 0;
    Cell Where;
    int32_t Facing = 0;
    std::string Tag;
    bool AllowAISell = false;
    bool FlagA = false;
    bool Powered = true;
    int32_t UpgradeLevel = 0;
    int32_t LinkedValue = 1;
    BuildingTypeClass* Upgrades[BuildingClass::MAX_UPGRADES] = {};
    bool FlagC = false;
    bool FlagB = false;
};

// False, with the reason, for a line that makes nothing.
bool Parse_Line(const char* text, StructureLine& line, const char*& problem)
{
    const std::vector<std::string> fields = Split_Line_Fields(text);
    // House, type and strength are three fields, and the cell adds its own count. This test has to
    // come first, since fields[1] and fields[2] are indexed below without a check.
    if (fields.size() < 3 + Line_Cell_Fields()) {
        problem = "too few fields";
        return false;
    }
    if (!Read_Line_House(fields, line.House, problem)) {
        return false;
    }
    const int32_t type = BuildingTypeClass::From_Name(fields[1].c_str());
    if (type < 0 || type >= BuildingTypeRegistry.Count()) {
        problem = "unknown type";
        return false;
    }
    line.Type = BuildingTypeRegistry[type];
    if (!Read_Line_Number(fields[2], line.Strength)) {
        problem = "bad strength";
        return false;
    }
    line.Strength = std::clamp(line.Strength, 0, STRENGTH_SCALE);
    size_t at = 0;
    // Sets at to the first field after the cell. The optional fields are counted from there, so
    // they don't depend on how many fields the cell takes.
    if (!Read_Line_Cell(fields, line.Where, at, problem)) {
        return false;
    }
    // Gives null past the end of the line, which is what lets short lines through: each field
    // after the cell is optional.
    auto field = [&](size_t index) -> const std::string* {
        return index < fields.size() ? &fields[index] : nullptr;
    };
    // An absent field and an unreadable one both give the fallback. Value is set back after a
    // failed read in case the attempt changed it.
    auto number = [&](size_t index, int32_t fallback) {
        int32_t value = fallback;
        if (const std::string* text = field(index); text != nullptr && !Read_Line_Number(*text, value)) {
            value = fallback;
        }
        return value;
    };
    line.Facing = std::clamp(number(at, 0), 0, 256);
    if (const std::string* tag = field(at + 1)) {
        line.Tag = *tag;
    }
    line.AllowAISell = number(at + 2, 0) != 0;
    line.FlagA = number(at + 3, 0) != 0;
    line.Powered = number(at + 4, 1) != 0;
    // The level is held to what the type takes and to the size of the array. Make_Building indexes
    // line.Upgrades up to this level without a further check.
    const int32_t limit = std::clamp(line.Type->Upgrades, 0, BuildingClass::MAX_UPGRADES);
    line.UpgradeLevel = std::clamp(number(at + 5, 0), 0, limit);
    line.LinkedValue = number(at + 6, 1);
    // Names are read for all slots, even those above UpgradeLevel. A name that matches no type
    // leaves its slot null, and Make_Building passes over it.
    for (int32_t i = 0; i < BuildingClass::MAX_UPGRADES; ++i) {
        if (const std::string* name = field(at + 7 + static_cast<size_t>(i))) {
            const int32_t index = BuildingTypeClass::From_Name(name->c_str());
            if (index >= 0 && index < BuildingTypeRegistry.Count()) {
                line.Upgrades[i] = BuildingTypeRegistry[index];
            }
        }
    }
    // Offsets 10 and 11 are fixed and leave room for three upgrade names, at + 7 to at + 9. A
    // change of MAX_UPGRADES has to move them as well.
    line.FlagC = number(at + 10, 0) != 0;
    line.FlagB = number(at + 11, 0) != 0;
    return true;
}

// The animation slot of a building's turret.
constexpr int32_t TURRET_ANIM_SLOT = 9;

// Takes a line that Parse_Line accepted, so Type is set and the numbers are in range. The
// building's own fields are filled before placement; power, cash, upgrades and the turret follow
// only once it stands on the map.
void Make_Building(const StructureLine& line)
{
    auto* const building = new BuildingClass(line.Type, line.House);
    if (TagClass* const tag = Read_Line_Tag(line.Tag)) {
        building->Attach_Tag(tag);
    }
    building->AllowAISell = line.AllowAISell;
    building->ScenarioFlagA = line.FlagA;
    building->ScenarioFlagC = line.FlagC;
    building->ScenarioFlagB = line.FlagB;
    building->LinkedValue = line.LinkedValue;
    const int32_t full = line.Type->Strength;
    // Scales from 256ths to the type's strength, multiplying in 64 bits so that a large strength
    // can't overflow. With a full strength of 400, 128 gives 200, while 255 gives 398, which is
    // above 397 and so becomes 400.
    int32_t strength = static_cast<int32_t>(static_cast<int64_t>(line.Strength) * full / STRENGTH_SCALE);
    if (strength > full - STRENGTH_SLACK) {
        strength = full;
    }
    building->Strength = strength;
    building->EstimatedStrength = strength;
    // The centre of the cell, at 256 leptons to a cell: cell (10, 20) becomes (2688, 5248).
    const Coordinate coord(line.Where.X * 256 + 128, line.Where.Y * 256 + 128, 0);
    if (!building->Place_On_Map(coord, line.Facing)) {
        // The tag counts its holders: one never placed holds none.
        building->Attach_Tag(nullptr);
        delete building;
        return;
    }
    if (!line.Powered) {
        building->Power_Off();
    }
    // A building placed by the scenario pays from its first period on.
    if (line.Type->ProduceCashAmount != 0) {
        building->CashTimer.Start(line.Type->ProduceCashDelay);
    }
    // Each upgrade is a building of its own placed on this one, which
    // installs it; one the building does not accept is dropped.
    for (int32_t i = 0; i < line.UpgradeLevel; ++i) {
        // A type that names no building to power up is not an upgrade, and without this test it
        // would be put down here as a building in its own right.
        if (line.Upgrades[i] == nullptr || line.Upgrades[i]->PowersUpBuilding[0] == '\0') {
            continue;
        }
        auto* const upgrade = new BuildingClass(line.Upgrades[i], line.House);
        // A refused upgrade still belongs to this function and is deleted; an accepted one is not
        // touched again. The building's own UpgradeLevel is not set here, as the line's level only
        // bounds the loop.
        if (!upgrade->Place_On_Map(coord, line.Facing)) {
            delete upgrade;
        }
    }
    // A turret's animation shows the way the building faces: 32 steps,
    // rounded, counted from frame 28 backwards.
    AnimClass* const turret = building->AnimSlots[TURRET_ANIM_SLOT];
    if (building->IsActive && turret != nullptr && building->Has_Turret()) {
        // The shift by 10 leaves 64 steps to the circle, and adding one before halving rounds to
        // 32. A raw facing of 16384 gives 16, then step 8 and frame 20. Step 30 gives -2, which %
        // leaves negative, so 32 is added and the remainder taken again to reach frame 30.
        const int32_t step = ((building->BodyFacing.Current().Get_Raw() >> 10) + 1) >> 1;
        turret->Stage = ((28 - step) % 32 + 32) % 32;
        turret->StageTimer.Start(0);
    }
}

}  // namespace

// The object leaves TargetIndex under its present ID before anything is read, because loading may
// change the ID, and goes back under the ID it holds at the end.
HRESULT BuildingClass::Load(IStream* stream)
{
    TargetIndex.Remove_Index(ID);
    // Taken before the techno's part is read, so that Undo also covers the pointer fixups that
    // part registers.
    const FixupMark mark;
    if (const HRESULT result = TechnoClass::Load(stream); FAILED(result)) {
        return result;
    }
    LoadStream in(stream);
    Transfer_Fields(in, *this);
    // Sound handles are not in the stream, so they start afresh whether or not the read succeeded.
    AudioHandle_Init(SoundHandle);
    AudioHandle_Init(WorkingSoundHandle);
    // A level outside the array's range counts as a failed read. Going through Fail sends it into
    // the same cleanup as a stream error.
    if (SUCCEEDED(in.Result()) && (UpgradeLevel < 0 || UpgradeLevel > MAX_UPGRADES)) {
        in.Fail(E_FAIL);
    }
    // After a failure the pointers may hold values from the stream that will never be fixed up.
    // They are cleared along with the lists so that nothing later follows them.
    if (FAILED(in.Result())) {
        mark.Undo();
        Type = nullptr;
        std::fill(std::begin(Upgrades), std::end(Upgrades), nullptr);
        std::fill(std::begin(AnimSlots), std::end(AnimSlots), nullptr);
        std::fill(std::begin(FireAnims), std::end(FireAnims), nullptr);
        LinkedObject = nullptr;
        Light = nullptr;
        LinkedInfantry.Clear();
        Occupants.Clear();
        return in.Result();
    }
    // Removes every entry for this building before adding one, so that it stands in AnimTrackers
    // exactly once however often it was there before.
    while (AnimTrackers.Delete_Item(static_cast<AbstractClass*>(this))) {
    }
    AnimTrackers.Add(static_cast<AbstractClass*>(this));
    TargetIndex.Add_Index(ID, this);
    return S_OK;
}

// The const view makes Transfer_Fields work on a const building, so the code shared with Load
// can't alter it while saving.
HRESULT BuildingClass::Save(IStream* stream, int32_t clear_dirty)
{
    if (const HRESULT result = TechnoClass::Save(stream, clear_dirty); FAILED(result)) {
        return result;
    }
    SaveStream out(stream);
    Transfer_Fields(out, std::as_const(*this));
    return out.Result();
}

// Takes in only part of what Transfer_Fields stores; CashTimer and HasFoggedImage, for instance,
// stay out. The order of the additions affects the result.
void BuildingClass::Compute_CRC(CRCAccumulator& crc) const
{
    TechnoClass::Compute_CRC(crc);
    // The type enters by its HeapID, or -1 for none, since an address can differ from one run to
    // the next.
    for (const int32_t number : {Type != nullptr ? Type->HeapID : -1, CurrentMode, QueuedMode, FoundingSide,
                                 SurvivorCount, LastStrength, Counter, ServiceProgress, ServiceStepDelay,
                                 ServiceStepSize, FenceState, static_cast<int32_t>(SpiedBy)}) {
        crc.Add_Long(number);
    }
    for (const bool flag : {IsPowered, PowerFlag, IsFactoryFlag, IsUnitWaiting, ShowsDamage, ScenarioFlagA,
                            ScenarioFlagB, ScenarioFlagC, AllowAISell, IsBusy, AnimsActive, IsWaiting,
                            SurvivorsReleased, ReducedSurvivors, IsRepairing, IsDelayedDeath, IsUpgradeReady}) {
        crc.Add_Bool(flag);
    }
    crc.Add_Long(DelayTimer.Remaining());
    crc.Add_Char(static_cast<uint8_t>(UpgradeLevel));
    crc.Add_Bool(IsC4Attached);
    crc.Add_Long(C4Timer.Remaining());
}

void BuildingClass::Read_INI(GameINIClass& ini)
{
    const int32_t count = ini.Entry_Count(SECTION);
    for (int32_t i = 0; i < count; ++i) {
        const char* const entry = ini.Get_Entry(SECTION, i);
        if (entry == nullptr) {
            continue;
        }
        char value[ENTRY_LENGTH] = {};
        ini.Get_String(SECTION, entry, "", value, sizeof(value));
        StructureLine line;
        const char* problem = nullptr;
        if (!Parse_Line(value, line, problem)) {
            Mono_Printf("[Structures] %s: %s, line skipped\n", entry, problem);
            continue;
        }
        // Outside a normal game, lines for the player's own house are dropped without a message.
        // The test needs the parsed house, so it comes after Parse_Line.
        if (Session.Type != GAME_NORMAL && line.House == PlayerPtr) {
            continue;
        }
        Make_Building(line);
    }
}

// Clears the section first, so that no line stays behind for a building that is gone. Each line's
// key is the building's ID.
void BuildingClass::Write_INI(GameINIClass& ini)
{
    ini.Clear(SECTION);
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* const building = Buildings[i];
        if (building == nullptr || building->InLimbo || building->Type == nullptr || building->Owner == nullptr ||
            building->Type->LaserFence) {
            continue;
        }
        const Cell cell = building->Top_Left_Cell();
        // Rounds the raw facing to 256ths of a circle: 16384 gives 128, then 129 >> 1 = 64. A raw
        // 65408 would give 256, the highest value Parse_Line lets through.
        const int32_t facing = ((building->BodyFacing.Current().Get_Raw() >> 7) + 1) >> 1;
        const int32_t strength =
            std::clamp(static_cast<int32_t>(building->Health_Ratio() * STRENGTH_SCALE + 0.5), 0, STRENGTH_SCALE);
        char line[ENTRY_LENGTH * 3];
        int written = std::snprintf(line, sizeof(line), "%s,%s,%d,%d,%d,%d,%s,%d,%d,%d,%d,%d", building->Owner->IniName,
                                    building->Type->IniName, strength, cell.X, cell.Y, facing, Line_Tag_Field(*building),
                                    building->AllowAISell ? 1 : 0, building->ScenarioFlagA ? 1 : 0,
                                    building->IsPowered ? 1 : 0, static_cast<int32_t>(building->UpgradeLevel),
                                    building->LinkedValue);
        // The result of snprintf can be negative on an error, or longer than the buffer when the
        // text was cut. Clamping it keeps the copy inside the buffer: with 384 bytes, a result of
        // 400 copies 383.
        std::string text(line, static_cast<size_t>(std::clamp(written, 0, static_cast<int>(sizeof(line)) - 1)));
        // Empty slots are written too, as "None", so that the two flags after them stay at the
        // positions where Parse_Line looks for them.
        for (const BuildingTypeClass* upgrade : building->Upgrades) {
            text += ',';
            text += upgrade != nullptr ? upgrade->IniName : "None";
        }
        text += building->ScenarioFlagC ? ",1" : ",0";
        text += building->ScenarioFlagB ? ",1" : ",0";
        ini.Put_String(SECTION, std::to_string(building->ID).c_str(), text.c_str());
    }
}
