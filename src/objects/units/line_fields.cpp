#include "objects/units/line_fields.h"

#include <cerrno>
#include <cstdlib>

#include "ai/house.h"
#include "map/map.h"
#include "objects/core/object.h"
#include "objects/units/unit.h"
#include "scenario/scenario.h"

namespace {

// The scenario format from which a cell is two fields.
constexpr int32_t SPLIT_CELL_FORMAT = 4;
// The row length of the one-number cell.
constexpr int32_t OLD_ROW = 128;

}  // namespace

std::vector<std::string> Split_Line_Fields(const char* text)
{
    std::vector<std::string> fields;
    std::string field;
    auto flush = [&] {
        const size_t first = field.find_first_not_of(" \t");
        const size_t last = field.find_last_not_of(" \t");
        fields.push_back(first == std::string::npos ? std::string() : field.substr(first, last - first + 1));
        field.clear();
    };
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ',') {
            flush();
        } else {
            field += *p;
        }
    }
    flush();
    return fields;
}

bool Read_Line_Number(const std::string& text, int32_t& value)
{
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || number < INT32_MIN || number > INT32_MAX) {
        return false;
    }
    value = static_cast<int32_t>(number);
    return true;
}

bool Read_Line_House(const std::vector<std::string>& fields, HouseClass*& house, const char*& problem)
{
    const int32_t id = fields.empty() ? -1 : HouseClass::Find_By_Name(fields[0].c_str());
    house = id >= 0 ? HouseClass::Find_By_ID(id) : nullptr;
    if (house == nullptr) {
        problem = "unknown house";
        return false;
    }
    return true;
}

size_t Line_Cell_Fields()
{
    return NewINIFormat >= SPLIT_CELL_FORMAT ? 2 : 1;
}

bool Read_Line_Cell(const std::vector<std::string>& fields, Cell& where, size_t& at, const char*& problem)
{
    constexpr size_t FIRST = 3;
    int32_t x = 0;
    int32_t y = 0;
    if (Line_Cell_Fields() == 2) {
        if (fields.size() < FIRST + 2 || !Read_Line_Number(fields[FIRST], x) || !Read_Line_Number(fields[FIRST + 1], y)) {
            problem = "bad cell";
            return false;
        }
        at = FIRST + 2;
    } else {
        int32_t number = 0;
        if (fields.size() < FIRST + 1 || !Read_Line_Number(fields[FIRST], number)) {
            problem = "bad cell";
            return false;
        }
        x = number % OLD_ROW;
        y = number / OLD_ROW;
        at = FIRST + 1;
    }
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX ||
        !TheMap.In_Map(Cell(static_cast<int16_t>(x), static_cast<int16_t>(y)))) {
        problem = "cell off the map";
        return false;
    }
    where = Cell(static_cast<int16_t>(x), static_cast<int16_t>(y));
    return true;
}

// Vehicles and buildings name their tags alike, through the vehicle's rows.
TagClass* Read_Line_Tag(const std::string& field)
{
    if (field.empty() || field == "None" || UnitRows.Tag_Of_Type == nullptr) {
        return nullptr;
    }
    return UnitRows.Tag_Of_Type(field.c_str());
}

const char* Line_Tag_Field(const ObjectClass& object)
{
    if (object.AttachedTag == nullptr || UnitRows.Tag_Type_Name == nullptr) {
        return "None";
    }
    return UnitRows.Tag_Type_Name(*object.AttachedTag);
}
