#pragma once
// Scenario lines of one class of objects (its SECTION, Read_INI and
// Write_INI) for the tests of their readers and writers.
#include <cstdint>
#include <string>
#include <vector>

#include "io/text/game_ini.h"
#include "world/test_world.h"

template <class Object>
struct ScenarioLines {
    // The lines as a section, under keys 0, 1, ...
    static void Put(GameINIClass& ini, const std::vector<std::string>& lines)
    {
        for (size_t i = 0; i < lines.size(); ++i) {
            ini.Put_String(Object::SECTION, std::to_string(i).c_str(), lines[i].c_str());
        }
    }
    // The lines the class writes now.
    static std::vector<std::string> Written()
    {
        GameINIClass ini;
        Object::Write_INI(ini);
        std::vector<std::string> lines;
        char value[256];
        for (int32_t i = 0; i < ini.Entry_Count(Object::SECTION); ++i) {
            ini.Get_String(Object::SECTION, ini.Get_Entry(Object::SECTION, i), "", value, sizeof(value));
            lines.push_back(value);
        }
        return lines;
    }
};

// A picture cell as a line's "x,y".
inline std::string Cell_Text(const TestWorld& world, int32_t col, int32_t row)
{
    const Cell cell = world.At(col, row);
    return std::to_string(cell.X) + "," + std::to_string(cell.Y);
}
