#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/vector.h"

#include "objects/core/mission.h"

class HouseClass;
class ObjectClass;
class TagClass;
class TechnoClass;

// The fields of a scenario object line: split at every ",", blanks around
// each taken off; an empty text is one empty field.
std::vector<std::string> Split_Line_Fields(const char* text);
// A whole decimal number within the 32-bit range; false (the value as it
// was) for anything else.
bool Read_Line_Number(const std::string& text, int32_t& value);

// Field 0, the owner: false with the reason for an unknown house.
bool Read_Line_House(const std::vector<std::string>& fields, HouseClass*& house, const char*& problem);
// The cell from field 3 on: X and Y as two fields from [Basic]
// NewINIFormat 4, before that one number n = X + 128 Y. `at` learns the
// index of the field after it; false with the reason for a cell that is no
// number or lies off the map. The fields must hold the cell's fields.
bool Read_Line_Cell(const std::vector<std::string>& fields, Cell& where, size_t& at, const char*& problem);
// How many fields the cell takes in the present format.
size_t Line_Cell_Fields();

// The head every object line starts with: house, type (of `registry`, by
// Type::From_Name), strength and the cell, with two more fields after the
// cell; `at` learns the index of the field after the cell. False with the
// reason for a line that makes nothing.
template <class Type>
bool Read_Line_Head(const std::vector<std::string>& fields, const DynamicVectorClass<Type*>& registry,
                    HouseClass*& house, Type*& type, int32_t& strength, Cell& where, size_t& at,
                    const char*& problem)
{
    if (fields.size() < 5 + Line_Cell_Fields()) {
        problem = "too few fields";
        return false;
    }
    if (!Read_Line_House(fields, house, problem)) {
        return false;
    }
    const int32_t index = Type::From_Name(fields[1].c_str());
    if (index < 0 || index >= registry.Count()) {
        problem = "unknown type";
        return false;
    }
    type = registry[index];
    if (!Read_Line_Number(fields[2], strength)) {
        problem = "bad strength";
        return false;
    }
    return Read_Line_Cell(fields, where, at, problem);
}

// The live tag that a line's tag field names, made with its tag type; none
// for "None" or an empty field.
TagClass* Read_Line_Tag(const std::string& field);
// The tag field of an object's line: its tag type's ID, "None" without a tag.
const char* Line_Tag_Field(const ObjectClass& object);

// The mission field: false, with the reason, for a name that is no
// mission's ("<none>" is none).
bool Read_Line_Mission(const std::string& field, MissionType& mission, const char*& problem);
// A line's health (a share of 256, clamped to 0..256) of a type's full
// strength: within 3 of full is full, and at least 1.
int32_t Line_Strength(int32_t health, int32_t full);
// Veterancy percents a line may give: from untrained to the rules' cap.
int32_t Clamp_Line_Veterancy(int32_t percent);
// Sets up a placed object of a line with its strength: a computer house's
// object of a game with other players idles, any other takes the line's
// mission.
void Start_Line_Object(TechnoClass& object, HouseClass& house, int32_t strength, MissionType mission);
// What a line writes of an object: its health as a share of 256 (0..256,
// truncated) and its body's 256-step facing.
int32_t Line_Health(const ObjectClass& object);
int32_t Line_Facing(const TechnoClass& object);
