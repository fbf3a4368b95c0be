/*
 * Converts the comma-separated text of scenario object lines into typed values, and an object's
 * state back into what such a line holds. A line is split first; the readers then take single
 * fields, and those that can refuse a line return false with a reason in `problem`. The cell's
 * width depends on NewINIFormat, so later fields are found through the index it reports. Health
 * and facing both use 256 steps, and tags go through the shared UnitRows table.
 */
#include "objects/units/line_fields.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "ai/house.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/object.h"
#include "objects/core/techno.h"
#include "rules/rules.h"
#include "objects/units/unit.h"
#include "scenario/scenario.h"

namespace {

// The scenario format from which a cell is two fields.
constexpr int32_t SPLIT_CELL_FORMAT = 4;
// The row length of the one-number cell.
constexpr int32_t OLD_ROW = 128;
// Health is written as a share of 256.
constexpr int32_t HEALTH_SCALE = 256;
// A read strength this close to the type's is the type's.
constexpr int32_t STRENGTH_SLACK = 3;
constexpr int32_t UNTRAINED_PERCENT = -25;

}  // namespace

// Empty fields are kept, because the readers find values by position: "a, b ,,c" gives "a", "b",
// "" and "c". The text must not be null.
std::vector<std::string> Split_Line_Fields(const char* text)
{
    std::vector<std::string> fields;
    std::string field;
    auto flush = [&] {
        const size_t first = field.find_first_not_of(" \t");
        const size_t last = field.find_last_not_of(" \t");
        // A field of blanks alone has no first character to cut from, and substr at npos would
        // throw.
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
    // The last field has no comma behind it, so it is stored here.
    flush();
    return fields;
}

bool Read_Line_Number(const std::string& text, int32_t& value)
{
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success; an old ERANGE would reject
    // a good number.
    errno = 0;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // Text left after the digits, as in "12abc", fails, and so does text without digits, since
    // `end` then stays at its start.
    if (*end != '\0' || errno == ERANGE || number < INT32_MIN || number > INT32_MAX) {
        return false;
    }
    value = static_cast<int32_t>(number);
    return true;
}

bool Read_Line_House(const std::vector<std::string>& fields, HouseClass*& house, const char*& problem)
{
    // A line without fields takes the same path as an unknown name, and `house` is null after
    // either.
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
        // Set before the map check, so a cell off the map still changes `at`, while `where` keeps
        // its old value.
        at = FIRST + 2;
    } else {
        int32_t number = 0;
        if (fields.size() < FIRST + 1 || !Read_Line_Number(fields[FIRST], number)) {
            problem = "bad cell";
            return false;
        }
        // For example, 5130 is x 10 and y 40, as 40 * 128 + 10 = 5130.
        x = number % OLD_ROW;
        y = number / OLD_ROW;
        at = FIRST + 1;
    }
    // The range is tested before narrowing to 16 bits; otherwise an x of 65546 would wrap to 10
    // and could pass as a map cell.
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

bool Read_Line_Mission(const std::string& field, MissionType& mission, const char*& problem)
{
    mission = Mission_From_Name(field.c_str());
    // MISSION_NONE alone does not tell a bad name from a written "no mission", so the text is
    // compared with that mission's own name.
    if (mission == MISSION_NONE && field != Name_From_Mission(MISSION_NONE)) {
        problem = "unknown mission";
        return false;
    }
    return true;
}

// With a full strength of 400, health 128 gives 200, 254 gives 396, and 255 gives 398, which is
// raised to 400. Health 0 still gives 1.
int32_t Line_Strength(int32_t health, int32_t full)
{
    health = std::clamp(health, 0, HEALTH_SCALE);
    // The product is taken in 64 bits, so a large full strength cannot overflow it.
    int32_t strength = static_cast<int32_t>(static_cast<int64_t>(health) * full / HEALTH_SCALE);
    if (strength > full - STRENGTH_SLACK) {
        strength = full;
    }
    return std::max(strength, 1);
}

int32_t Clamp_Line_Veterancy(int32_t percent)
{
    // The cap is a factor: 2.0 becomes 200 percent, which is also the limit while no rules are
    // loaded.
    const int32_t top = Rules != nullptr ? static_cast<int32_t>(Rules->VeteranCap * 100.0) : 200;
    // std::clamp needs its lower bound not above the upper one; the max keeps that true for a very
    // low cap.
    return std::clamp(percent, UNTRAINED_PERCENT, std::max(UNTRAINED_PERCENT, top));
}

void Start_Line_Object(TechnoClass& object, HouseClass& house, int32_t strength, MissionType mission)
{
    object.Strength = strength;
    object.EstimatedStrength = strength;
    // Only here is the line's mission ignored. In a GAME_NORMAL session computer objects take it
    // as well.
    if (Session.Type != GAME_NORMAL && !house.Is_Human_Control()) {
        object.Enter_Idle_Mode(false, true);
    } else {
        object.Assign_Mission(mission, false);
        if (object.Ready_To_Commence()) {
            object.Commence();
        }
    }
}

int32_t Line_Health(const ObjectClass& object)
{
    return std::clamp(static_cast<int32_t>(object.Health_Ratio() * HEALTH_SCALE), 0, HEALTH_SCALE);
}

int32_t Line_Facing(const TechnoClass& object)
{
    // Rounds to the nearest of 256 steps: raw 0x407F gives 64 and 0x4080 gives 65. The mask turns
    // 256, from raw 0xFF80 upward, back into 0.
    return (((object.BodyFacing.Current().Get_Raw() >> 7) + 1) >> 1) & 0xFF;
}
