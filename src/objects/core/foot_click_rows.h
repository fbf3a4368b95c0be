#pragma once
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// Steps of a foot object's orders and losses that other parts of the game
// carry out (foot_clicks.cpp, foot_death.cpp). While an entry is null its
// step is skipped: a move click shows no flash, a loss marks no radar
// spot, and an armed target is rated like any other.
// The display's move-flash flag (display/display.cpp).
bool Display_Move_Flash();

struct FootClickStepRows {
    // Active_Click_With_Cell: the display's move-flash flag is set, so a
    // move shows the rules' MoveFlash on the cell.
    bool (*Move_Flash_Wanted)() = Display_Move_Flash;
    // Announce_Lost: the radar's last event location becomes the cell.
    void (*Radar_Event_Cell)(const Cell& cell) = nullptr;
    // Target_Rating: an armed techno is rated by the team rules of the
    // object's team.
    int32_t (*Team_Target_Rating)(const FootClass& foot, const TechnoClass& target) = nullptr;
};
extern FootClickStepRows FootClickRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Foot_Click_Missing_Rows();
