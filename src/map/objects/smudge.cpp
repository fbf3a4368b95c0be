/*
 * Puts scorch and crater marks into map cells and moves them to and from the scenario text and
 * saved games. A mark is a short-lived object: the constructor places it, placement leads to Mark,
 * and Mark writes the type into the cells and calls Leave_Game. From then on the cells hold the
 * mark, which is why Write_INI walks the map rather than Smudges. Read_INI builds one such object
 * per usable entry and keeps no pointer to it.
 */
#include "map/objects/smudge.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/globals.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/save_stream.h"
#include "objects/core/techno.h"
#include "rules/smudge_type.h"

namespace {

// An entry's value is read up to this many characters.
constexpr int32_t ENTRY_LENGTH = 128;
// Cells are numbered 0..511 on each axis.
constexpr int32_t GRID_LAST = MapClass::GRID_SIDE - 1;

// A cell number: optional blanks around an optional sign and digits.
bool Read_Cell_Number(const std::string& text, int32_t& value)
{
    const char* const begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(begin, &end, 10);
    // A field with no digits leaves end at begin and fails here; the range test below turns away
    // -1 and 512. The caller's value is set only on success.
    if (end == begin || errno == ERANGE) {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    if (*end != '\0' || number < 0 || number > GRID_LAST) {
        return false;
    }
    value = int32_t(number);
    return true;
}

// Cuts the text at commas, keeping blanks and empty pieces: "A,10,,0" gives four fields, the third
// empty. Empty text still gives one empty field, so Read_INI may use fields[0] without a check.
std::vector<std::string> Split_Fields(const char* value)
{
    std::vector<std::string> fields;
    const char* start = value;
    for (const char* at = value;; ++at) {
        if (*at == ',' || *at == '\0') {
            fields.emplace_back(start, size_t(at - start));
            if (*at == '\0') {
                break;
            }
            start = at + 1;
        }
    }
    return fields;
}

}  // namespace

SmudgeClass::SmudgeClass()
    : Class(nullptr)
{
    Smudges.Add(this);
}

SmudgeClass::SmudgeClass(SmudgeTypeClass* type, const Coordinate& coord)
    : Class(type)
{
    Create_ID();
    Smudges.Add(this);
    if (coord == Coordinate()) {
        return;
    }
    // Marking the object down ends its life; only a refusal is left here.
    if (!Place_On_Map(coord, 0)) {
        Leave_Game();
    }
}

SmudgeClass::~SmudgeClass()
{
    Detach_This_From_All(this, true);
    // A mark that went down or was refused has already left Smudges through Leave_Game; this
    // covers one deleted while still waiting in limbo.
    Smudges.Delete(this);
    if (GameActive) {
        Remove_From_Map();
    }
    Class = nullptr;
}

HRESULT SmudgeClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const HRESULT result = Load_Record(in, [&] {
        Transfer(in, Class);
        return in.Result();
    });
    if (FAILED(result)) {
        Class = nullptr;
    }
    return result;
}

HRESULT SmudgeClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Object(out, clear_dirty != 0);
    Transfer(out, std::as_const(Class));
    return out.Result();
}

ObjectTypeClass* SmudgeClass::Get_Type() const
{
    return Class;
}

bool SmudgeClass::Mark(MarkType kind)
{
    if (!ObjectClass::Mark(kind)) {
        return false;
    }
    if (kind != MARK_DOWN && kind != MARK_DOWN_ALT) {
        return true;
    }
    const Cell cell = Get_Cell();
    // Set-up and the generator lay marks over what is there.
    const bool forced = ScenarioInit > 0 || MapEditing;
    // With forced set the placement test is skipped altogether. Without a type, or when the cells
    // refuse, nothing is written, yet the object still leaves the game and the answer is true.
    if (Class != nullptr && (forced || Class->Can_Place_Here(cell, true))) {
        Class->Place(cell);
    }
    IsDown = false;
    Leave_Game();
    return true;
}

void SmudgeClass::Leave_Game()
{
    Un_Init();
    Smudges.Delete(this);
}

void SmudgeClass::Read_INI(GameINIClass& ini)
{
    const int32_t count = ini.Entry_Count(SECTION);
    for (int32_t i = 0; i < count; ++i) {
        const char* const entry = ini.Get_Entry(SECTION, i);
        if (entry == nullptr) {
            continue;
        }
        char value[ENTRY_LENGTH] = {};
        ini.Get_String(SECTION, entry, "", value, ENTRY_LENGTH);
        const std::vector<std::string> fields = Split_Fields(value);
        const int32_t index = SmudgeTypeClass::From_Name(fields[0].c_str());
        if (index < 0 || index >= SmudgeTypeHeap.Count()) {
            continue;
        }
        // Cell numbers come from map files that travel between players.
        int32_t x = 0;
        int32_t y = 0;
        if (fields.size() < 3 || !Read_Cell_Number(fields[1], x) || !Read_Cell_Number(fields[2], y)) {
            continue;
        }
        // Only a mark's top-left piece makes a mark.
        if (fields.size() > 3 && std::strtol(fields[3].c_str(), nullptr, 10) != 0) {
            // Reached only by a nonzero number: text that is no number reads as 0 and passes, as a
            // missing fourth field does.
            continue;
        }
        // Aims at the cell's centre: cell 10 becomes 10 * 256 + 128 = 2688. The added 128 also
        // keeps cell (0, 0) from matching the no-coordinate value, so a mark there is placed
        // instead of waiting in limbo.
        new SmudgeClass(SmudgeTypeHeap[index], Coordinate(x * 256 + 128, y * 256 + 128, 0));
    }
}

void SmudgeClass::Write_INI(GameINIClass& ini)
{
    ini.Clear(SECTION);
    int32_t number = 0;
    // The grid holds the cell at (X, Y) in slot (Y << 9) + X: rows of Y,
    // then X, and only positions with a cell.
    for (int32_t slot = TheMap.Next_Held_Slot(0); slot < MapClass::GRID_SLOTS; slot = TheMap.Next_Held_Slot(slot + 1)) {
        const CellClass* const cell = TheMap.Cells.Items[slot];
        if (cell->SmudgeData != 0) {
            continue;
        }
        const int32_t index = cell->SmudgeTypeIndex;
        if (index < 0 || index >= SmudgeTypeHeap.Count()) {
            continue;
        }
        // Undoes the slot formula: slot 10250 gives X = 10250 % 512 = 10 and Y = 10250 / 512 = 20.
        const Cell position(slot % MapClass::GRID_SIDE, slot / MapClass::GRID_SIDE);
        Put_Entry(ini, number++, SmudgeTypeHeap[index]->IniName, position);
    }
}

bool SmudgeClass::Put_Entry(INIClass& ini, int32_t number, const char* id, const Cell& cell)
{
    char value[ENTRY_LENGTH];
    std::snprintf(value, sizeof(value), "%s,%d,%d,%d", id, int(cell.X), int(cell.Y), 0);
    return ini.Put_String(SECTION, std::to_string(number).c_str(), value);
}

void Smudge_Scorch(const Coordinate& coord, int32_t size)
{
    SmudgeTypeClass::Create_Scorch(coord, size, size, size >= SMUDGE_BIG_MARK);
}

void Smudge_Crater(const Coordinate& coord, int32_t size)
{
    SmudgeTypeClass::Create_Crater(coord, size, size, size >= SMUDGE_BIG_MARK);
}

// Except at (0, 0, 0), the constructor has already ended the object's life by the time it is
// returned, so the pointer must not be used as a live map object.
ObjectClass* Make_Smudge_Object(SmudgeTypeClass& type, const Coordinate& coord, HouseClass*)
{
    return new SmudgeClass(&type, coord);
}
