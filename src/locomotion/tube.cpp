#include "locomotion/tube.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "foundation/map_constants.h"
#include "io/text/ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "objects/core/detach.h"
#include "objects/core/save_stream.h"

namespace {

constexpr const char* SECTION = "Tubes";
// An entry's value is read as this much text at most.
constexpr int32_t TEXT_LENGTH = 512;
// Entrance and exit X, Y and the face come before the steps.
constexpr int32_t HEAD_FIELDS = 5;

bool Is_Direction(int32_t value)
{
    return value >= 0 && value < 8;
}

// The cell's slot on the grid, null where no cell stands.
CellClass* Existing_Cell(const Cell& cell)
{
    CellClass** const slot = TheMap.Cell_Slot(cell);
    return slot != nullptr ? *slot : nullptr;
}

bool On_Map(const Cell& cell)
{
    return TheMap.In_Map(cell) && Existing_Cell(cell) != nullptr;
}

// One field of an entry: blanks around an optional sign and decimal digits
// that fit 32 bits.
bool Read_Number(const std::string& field, int32_t& value)
{
    size_t first = field.find_first_not_of(" \t");
    const size_t last = field.find_last_not_of(" \t");
    if (first == std::string::npos) {
        return false;
    }
    const std::string text = field.substr(first, last - first + 1);
    first = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (first == text.size() || text.find_first_not_of("0123456789", first) != std::string::npos) {
        return false;
    }
    errno = 0;
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || number < INT32_MIN || number > INT32_MAX) {
        return false;
    }
    value = int32_t(number);
    return true;
}

// An entry as read, before any tube is made.
struct TubeEntry {
    Cell Enter;
    Cell Exit;
    int32_t Face = 0;
    std::vector<int32_t> Steps;
};

// Null for an acceptable entry, else what is wrong with it.
const char* Parse_Entry(const char* text, TubeEntry& entry)
{
    std::vector<int32_t> numbers;
    const std::string value = text;
    size_t start = 0;
    while (true) {
        const size_t comma = value.find(',', start);
        int32_t number = 0;
        if (!Read_Number(value.substr(start, comma - start), number)) {
            return "a field is no number";
        }
        numbers.push_back(number);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    if (numbers.size() < size_t(HEAD_FIELDS)) {
        return "fewer than five numbers";
    }
    const auto in_cell = [](int32_t n) { return n >= 0 && n < MapClass::GRID_SIDE; };
    for (int32_t i : {0, 1, 3, 4}) {
        if (!in_cell(numbers[size_t(i)])) {
            return "a cell lies off the map";
        }
    }
    entry.Enter = Cell(numbers[0], numbers[1]);
    entry.Face = numbers[2];
    entry.Exit = Cell(numbers[3], numbers[4]);
    if (!Is_Direction(entry.Face)) {
        return "its face is no direction 0..7";
    }
    for (size_t i = HEAD_FIELDS; i < numbers.size() && numbers[i] != -1; ++i) {
        if (!Is_Direction(numbers[i])) {
            return "a step is no direction 0..7";
        }
        if (int32_t(entry.Steps.size()) == TubeClass::MAX_DIRECTIONS) {
            return "more than 99 steps";
        }
        entry.Steps.push_back(numbers[i]);
    }
    if (!On_Map(entry.Enter) || !On_Map(entry.Exit)) {
        return "a cell lies off the map";
    }
    Cell at = entry.Enter;
    for (const int32_t step : entry.Steps) {
        at += AdjacentCellOffsets[step];
        if (!On_Map(at)) {
            return "a step leaves the map";
        }
    }
    return nullptr;
}

// The saved fields after the common part, in their order.
template <typename Tube, typename Field>
void Each_Saved_Field(Tube& tube, Field field)
{
    field(tube.EnterCell.X);
    field(tube.EnterCell.Y);
    field(tube.ExitCell.X);
    field(tube.ExitCell.Y);
    field(tube.EnterFace);
    for (auto& slot : tube.Directions) {
        field(slot);
    }
    field(tube.DirCount);
}

// A saved record's own fields, read before the tube takes them.
struct TubeRecord {
    Cell EnterCell;
    Cell ExitCell;
    int32_t EnterFace = 0;
    int32_t Directions[TubeClass::MAX_STEPS] = {};
    int32_t DirCount = 0;
};

// The steps first, every later slot -1, cells on the grid: what a tube
// can hold.
bool Is_Well_Formed(const TubeRecord& tube)
{
    const auto on_grid = [](const Cell& cell) {
        return cell.X >= 0 && cell.X < MapClass::GRID_SIDE && cell.Y >= 0 && cell.Y < MapClass::GRID_SIDE;
    };
    if (!on_grid(tube.EnterCell) || !on_grid(tube.ExitCell) || !Is_Direction(tube.EnterFace) ||
        tube.DirCount < 0 || tube.DirCount > TubeClass::MAX_DIRECTIONS) {
        return false;
    }
    for (int32_t i = 0; i < TubeClass::MAX_STEPS; ++i) {
        if (i < tube.DirCount ? !Is_Direction(tube.Directions[i]) : tube.Directions[i] != -1) {
            return false;
        }
    }
    return true;
}

// The tube at the entry's entrance, which the entry routes: the tiles'
// tube there, or one an earlier entry made. An entrance holds one tube (its
// cell names one), so a second entry there routes the same tube again, and
// a section written and read again keeps the tubes it had.
TubeClass* Tube_Of_Entry(const TubeEntry& entry)
{
    const CellClass* const cell = Existing_Cell(entry.Enter);
    TubeClass* const tube = cell != nullptr ? cell->Get_Tube() : nullptr;
    return tube != nullptr && tube->EnterCell == entry.Enter ? tube : nullptr;
}

}  // namespace

TubeClass::TubeClass(const Cell& entrance, int32_t face)
    : EnterCell(entrance)
    , ExitCell(entrance)
    , EnterFace(face)
{
    // A full list takes no more: a cell holds the index in 16 bits.
    const bool listed = Tubes.Count() < MAX_TUBES && Tubes.Add(this);
    if (!(entrance == Cell())) {
        if (CellClass* const cell = Existing_Cell(entrance)) {
            cell->TubeIndex = int16_t(listed ? Tubes.Count() - 1 : -1);
        }
    }
}

TubeClass::TubeClass()
    : TubeClass(Cell(), 0)
{
}

TubeClass::~TubeClass()
{
    Detach_This_From_All(this, true);
    const int32_t index = Tubes.ID(this);
    if (CellClass* const cell = Existing_Cell(EnterCell); cell != nullptr && index >= 0 && cell->TubeIndex == index) {
        cell->TubeIndex = -1;
    }
    Tubes.Delete(this);
}

HRESULT TubeClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    Each_Saved_Field(*this, [&out](const auto& value) { out.Write(value); });
    return out.Result();
}

HRESULT TubeClass::Load(IStream* stream)
{
    LoadStream in(stream);
    if (const HRESULT result = Load_Common(in); FAILED(result)) {
        return result;
    }
    // A record that fails leaves the tube's own fields as they were.
    TubeRecord record;
    Each_Saved_Field(record, [&in](auto& value) { in.Read(value); });
    if (FAILED(in.Result())) {
        return in.Result();
    }
    if (!Is_Well_Formed(record)) {
        return E_FAIL;
    }
    EnterCell = record.EnterCell;
    ExitCell = record.ExitCell;
    EnterFace = record.EnterFace;
    std::copy(std::begin(record.Directions), std::end(record.Directions), Directions);
    DirCount = record.DirCount;
    // As a new object: no ID, no kind flags.
    ID = -1;
    IsTechno = 0;
    IsObject = 0;
    IsFoot = 0;
    Dirty = false;
    return S_OK;
}

void TubeClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    crc.Add_Short(uint16_t(EnterCell.X));
    crc.Add_Short(uint16_t(EnterCell.Y));
    crc.Add_Short(uint16_t(ExitCell.X));
    crc.Add_Short(uint16_t(ExitCell.Y));
    crc.Add_Long(EnterFace);
    for (const int32_t slot : Directions) {
        crc.Add_Long(slot);
    }
    crc.Add_Long(DirCount);
}

void TubeClass::Add_Direction(int32_t dir)
{
    if (!Is_Direction(dir)) {
        return;
    }
    if (DirCount < MAX_DIRECTIONS) {
        Directions[DirCount] = dir;
        ++DirCount;
        Directions[DirCount] = -1;
    }
    ExitCell += AdjacentCellOffsets[dir];
}

bool TubeClass::Is_Off_Route(const Cell& cell) const
{
    if (cell == EnterCell) {
        return true;
    }
    if (cell == ExitCell) {
        return false;
    }
    Cell at = EnterCell;
    for (int32_t i = 0; i < DirCount && i < MAX_STEPS && Is_Direction(Directions[i]); ++i) {
        at += AdjacentCellOffsets[Directions[i]];
        if (at == cell) {
            return false;
        }
    }
    return true;
}

void TubeClass::Read_INI(INIClass& ini)
{
    const int32_t count = ini.Entry_Count(SECTION);
    for (int32_t i = 0; i < count; ++i) {
        const char* const key = ini.Get_Entry(SECTION, i);
        if (key == nullptr) {
            continue;
        }
        char text[TEXT_LENGTH] = {};
        ini.Get_String(SECTION, key, "", text, TEXT_LENGTH);
        TubeEntry entry;
        if (const char* const problem = Parse_Entry(text, entry)) {
            Mono_Printf("Tubes entry %.32s refused: %s\n", key, problem);
            continue;
        }
        TubeClass* tube = Tube_Of_Entry(entry);
        if (tube == nullptr) {
            if (Tubes.Count() >= MAX_TUBES) {
                Mono_Printf("Tubes entry %.32s refused: %d tubes already\n", key, int(MAX_TUBES));
                continue;
            }
            // The constructor gives the entrance cell the tube's own index,
            // after any tube the tiles made.
            tube = new TubeClass(entry.Enter, entry.Face);
            if (Tubes.ID(tube) < 0) {
                Mono_Printf("Tubes entry %.32s refused: no room for the tube\n", key);
                delete tube;
                continue;
            }
        }
        tube->EnterFace = entry.Face;
        tube->ExitCell = entry.Exit;
        std::fill(std::begin(tube->Directions), std::end(tube->Directions), -1);
        std::copy(entry.Steps.begin(), entry.Steps.end(), tube->Directions);
        tube->DirCount = int32_t(entry.Steps.size());
    }
}

void TubeClass::Renumber()
{
    // Decided for every tube before any goes: deleting shifts the later
    // indexes.
    std::vector<TubeClass*> stale;
    for (int32_t i = 0; i < Tubes.Count(); ++i) {
        const CellClass* const cell = Existing_Cell(Tubes[i]->EnterCell);
        if (cell == nullptr || !cell->Is_Tube_Entrance()) {
            stale.push_back(Tubes[i]);
        }
    }
    for (TubeClass* const tube : stale) {
        if (CellClass* const cell = Existing_Cell(tube->EnterCell)) {
            cell->TubeIndex = -1;
        }
        delete tube;
    }
    for (int32_t i = 0; i < Tubes.Count(); ++i) {
        if (CellClass* const cell = Existing_Cell(Tubes[i]->EnterCell)) {
            cell->TubeIndex = int16_t(i);
        }
    }
}

void TubeClass::Write_INI(INIClass& ini)
{
    ini.Clear(SECTION);
    Renumber();
    for (int32_t i = 0; i < Tubes.Count(); ++i) {
        const TubeClass& tube = *Tubes[i];
        const int32_t steps = std::clamp(tube.DirCount, 0, MAX_DIRECTIONS);
        Put_Entry(ini, i, tube.EnterCell, tube.EnterFace, tube.ExitCell,
                  std::span<const int32_t>(tube.Directions, size_t(steps)));
    }
}

bool TubeClass::Put_Entry(INIClass& ini, int32_t number, const Cell& entrance, int32_t face, const Cell& exit,
                          std::span<const int32_t> steps)
{
    std::string value = std::to_string(entrance.X) + "," + std::to_string(entrance.Y) + "," + std::to_string(face) +
                        "," + std::to_string(exit.X) + "," + std::to_string(exit.Y);
    for (int32_t slot = 0; slot < MAX_STEPS; ++slot) {
        const bool step = slot < MAX_DIRECTIONS && size_t(slot) < steps.size();
        value += "," + std::to_string(step ? steps[size_t(slot)] : -1);
    }
    return ini.Put_String(SECTION, std::to_string(number).c_str(), value.c_str());
}

void Map_Shift_Tubes(Cell offset)
{
    for (int32_t i = 0; i < Tubes.Count(); ++i) {
        Tubes[i]->EnterCell += offset;
        Tubes[i]->ExitCell += offset;
    }
}

void Map_Create_Tube(CellClass& cell, int32_t facing)
{
    auto* const tube = new TubeClass(cell.MapCoords, facing);
    if (Tubes.ID(tube) < 0) {
        delete tube;
    }
}
