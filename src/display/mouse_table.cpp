/*
 * Holds the cursor rows that MouseClass reads, and two bounds-checked lookups for code that needs
 * just a row's start or count. A row's position is its MouseType value, so a row added or moved
 * here needs the same change in the enum. The small form has no count of its own and is stepped
 * with the normal one: row 18 runs over 31 to 40 or, when small, 42 to 51. Rows with several
 * frames but rate 0, such as 36, are not stepped by MouseClass::AI. Start frames need not rise
 * from row to row: row 49 starts at 356, row 50 at 279.
 */
#include "display/mouse_table.h"

namespace {
// Short names for the table below. The values are codes, not pixels: MouseClass::Get_Mouse_Hotspot
// turns them into pixels once the size of the loaded shapes is known, so they must not be used as
// offsets directly.
constexpr int32_t MIDDLE = MouseControlStruct::MIDDLE;
constexpr int32_t FAR_EDGE = MouseControlStruct::FAR_EDGE;
}  // namespace

// Start, count, rate, small form, hotspot X and Y.
const MouseControlStruct MouseControl[MOUSE_COUNT] = {
    {0, 1, 0, 1, 0, 0},  // 0
    {2, 1, 0, -1, MIDDLE, 0},  // 1
    {3, 1, 0, -1, FAR_EDGE, 0},  // 2
    {4, 1, 0, -1, FAR_EDGE, MIDDLE},  // 3
    {5, 1, 0, -1, FAR_EDGE, FAR_EDGE},  // 4
    {6, 1, 0, -1, MIDDLE, FAR_EDGE},  // 5
    {7, 1, 0, -1, 0, FAR_EDGE},  // 6
    {8, 1, 0, -1, 0, MIDDLE},  // 7
    {9, 1, 0, -1, 0, 0},  // 8
    {10, 1, 0, -1, MIDDLE, 0},  // 9
    {11, 1, 0, -1, FAR_EDGE, 0},  // 10
    {12, 1, 0, -1, FAR_EDGE, MIDDLE},  // 11
    {13, 1, 0, -1, FAR_EDGE, FAR_EDGE},  // 12
    {14, 1, 0, -1, MIDDLE, FAR_EDGE},  // 13
    {15, 1, 0, -1, 0, FAR_EDGE},  // 14
    {16, 1, 0, -1, 0, MIDDLE},  // 15
    {17, 1, 0, -1, 0, 0},  // 16
    {18, 13, 4, -1, MIDDLE, MIDDLE},  // 17
    {31, 10, 4, 42, MIDDLE, MIDDLE},  // 18
    {41, 1, 0, 52, MIDDLE, MIDDLE},  // 19
    {53, 5, 4, 63, MIDDLE, MIDDLE},  // 20
    {58, 5, 4, 63, MIDDLE, MIDDLE},  // 21
    {68, 5, 4, 73, MIDDLE, MIDDLE},  // 22
    {78, 10, 4, -1, MIDDLE, MIDDLE},  // 23
    {88, 1, 0, -1, MIDDLE, MIDDLE},  // 24
    {89, 10, 4, 100, MIDDLE, MIDDLE},  // 25
    {99, 1, 0, 63, MIDDLE, MIDDLE},  // 26
    {110, 9, 4, -1, MIDDLE, MIDDLE},  // 27
    {119, 1, 0, -1, MIDDLE, MIDDLE},  // 28
    {120, 9, 4, -1, MIDDLE, MIDDLE},  // 29
    {129, 10, 4, -1, MIDDLE, MIDDLE},  // 30
    {139, 10, 4, -1, MIDDLE, MIDDLE},  // 31
    {149, 1, 0, -1, MIDDLE, MIDDLE},  // 32
    {150, 20, 4, -1, MIDDLE, MIDDLE},  // 33
    {170, 20, 4, -1, MIDDLE, MIDDLE},  // 34
    {190, 1, 0, -1, MIDDLE, MIDDLE},  // 35
    {191, 7, 0, -1, MIDDLE, MIDDLE},  // 36
    {199, 5, 0, -1, MIDDLE, MIDDLE},  // 37
    {204, 5, 0, -1, MIDDLE, MIDDLE},  // 38
    {209, 5, 0, -1, MIDDLE, MIDDLE},  // 39
    {214, 5, 0, -1, MIDDLE, MIDDLE},  // 40
    {219, 5, 0, -1, MIDDLE, MIDDLE},  // 41
    {224, 5, 0, -1, MIDDLE, MIDDLE},  // 42
    {229, 5, 0, -1, MIDDLE, MIDDLE},  // 43
    {234, 5, 0, -1, MIDDLE, MIDDLE},  // 44
    {239, 10, 0, -1, MIDDLE, MIDDLE},  // 45
    {249, 10, 0, -1, MIDDLE, MIDDLE},  // 46
    {259, 10, 0, -1, MIDDLE, MIDDLE},  // 47
    {269, 10, 0, -1, MIDDLE, MIDDLE},  // 48
    {356, 1, 0, -1, MIDDLE, MIDDLE},  // 49
    {279, 20, 4, -1, MIDDLE, MIDDLE},  // 50
    {299, 10, 0, -1, MIDDLE, MIDDLE},  // 51
    {309, 10, 4, -1, MIDDLE, MIDDLE},  // 52
    {319, 10, 4, -1, MIDDLE, MIDDLE},  // 53
    {329, 10, 0, -1, MIDDLE, MIDDLE},  // 54
    {339, 6, 0, -1, MIDDLE, MIDDLE},  // 55
    {345, 1, 0, -1, MIDDLE, MIDDLE},  // 56
    {346, 5, 0, -1, MIDDLE, MIDDLE},  // 57
    {357, 12, 0, -1, MIDDLE, MIDDLE},  // 58
    {369, 15, 0, -1, MIDDLE, MIDDLE},  // 59
    {384, 1, 0, -1, MIDDLE, MIDDLE},  // 60
    {385, 1, 0, -1, MIDDLE, MIDDLE},  // 61
    {386, 1, 0, -1, MIDDLE, MIDDLE},  // 62
    {387, 1, 0, -1, MIDDLE, MIDDLE},  // 63
    {388, 1, 0, -1, MIDDLE, MIDDLE},  // 64
    {389, 1, 0, -1, MIDDLE, MIDDLE},  // 65
    {390, 1, 0, -1, MIDDLE, MIDDLE},  // 66
    {391, 1, 0, -1, MIDDLE, MIDDLE},  // 67
    {392, 1, 0, -1, MIDDLE, MIDDLE},  // 68
    {393, 1, 0, -1, MIDDLE, MIDDLE},  // 69
    {394, 10, 4, -1, MIDDLE, MIDDLE},  // 70
    {404, 9, 4, -1, MIDDLE, MIDDLE},  // 71
    {413, 9, 4, -1, MIDDLE, MIDDLE},  // 72
    {422, 9, 4, -1, MIDDLE, MIDDLE},  // 73
    {431, 1, 0, -1, MIDDLE, MIDDLE},  // 74
    {432, 1, 0, -1, MIDDLE, MIDDLE},  // 75
    {433, 1, 0, -1, MIDDLE, MIDDLE},  // 76
    {434, 1, 0, -1, MIDDLE, MIDDLE},  // 77
    {435, 15, 4, -1, MIDDLE, MIDDLE},  // 78
};

// A row outside the table gives 0, which is also the start of row 0, so the result alone does not
// tell a bad row from the normal cursor.
int32_t Get_Mouse_Start(int32_t row)
{
    return row >= 0 && row < MOUSE_COUNT ? MouseControl[row].StartFrame : 0;
}

// Unlike MouseClass::Get_Mouse_Count, which answers a bad row with row 0's count of 1, this gives
// 0, so a caller that divides by the count has to check it first.
int32_t Get_Mouse_Count(int32_t row)
{
    return row >= 0 && row < MOUSE_COUNT ? MouseControl[row].Count : 0;
}
