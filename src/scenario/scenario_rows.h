#pragma once
#include <cstdint>
#include <vector>

#include "objects/core/forward.h"

// Turns the window's tool tips on or off and answers whether they were on;
// false without a tip manager (app/game_tool_tip.cpp).
bool Game_Tool_Tips_Set(bool on);

// Steps of the scenario object that other parts of the game carry out. Each
// owner fills its entries as it starts; while an entry is null its step is
// skipped and the part answers as it does before it exists: nothing to abort,
// clear, pause or redraw, no tool tips, side 0, a processor of no class.
struct ScenarioRowTable {
    // Lock_Input and Suspend_Game: the display drops its drag selection.
    void (*Abort_Drag_Select)() = nullptr;
    // Lock_Input and Unlock_Input: KeyboardClass::Clear.
    void (*Keyboard_Clear)() = nullptr;
    // The first freeze and Suspend_Game pause the sound output; the last
    // freeze and Resume_Game resume it.
    void (*Sound_Suspend)() = nullptr;
    void (*Sound_Resume)() = nullptr;
    // Suspend_Game: the normal cursor shape; Resume_Game: the shape before.
    void (*Set_Default_Mouse)() = nullptr;
    void (*Revert_Mouse_Shape)() = nullptr;
    // Suspend_Game: the screen flagged for a complete redraw and drawn.
    void (*Full_Redraw)() = nullptr;
    // Turns the tool tips on or off; answers whether they were on.
    bool (*Set_Tool_Tips)(bool on) = Game_Tool_Tips_Set;

    // Get_Player_Side: the side of a campaign (an index of Campaigns).
    int32_t (*Campaign_Side)(int32_t campaign) = nullptr;
    // Scale_By_CPU_Speed: the processor's class number.
    int32_t (*Processor_Class)() = nullptr;
};
extern ScenarioRowTable ScenarioRows;

// The entries of ScenarioRows still null, by name in declaration order.
std::vector<const char*> Missing_Scenario_Rows();

// Run by the load-game code after every object is read: the refresh steps
// of the map, the display and the effects, in order.
void Post_Load_Refresh();
// The steps of Post_Load_Refresh that no row carries out yet, by name in
// order.
std::vector<const char*> Missing_Post_Load_Steps();
