#pragma once
#include <cstdint>
#include <string>

// The text of a side x side test world of open ground on the tiny rules,
// with Azure (the player) and Crimson (the computer).
inline std::string Plain_World(int32_t side)
{
    std::string text = "world plain\nrules tiny\nplayer Azure\n"
                       "house Azure country=Azure credits=100 control=player\n"
                       "house Crimson country=Crimson credits=100 control=computer\npicture\n";
    for (int32_t row = 0; row < side; ++row) {
        text += std::string(side, '.') + "\n";
    }
    return text;
}
