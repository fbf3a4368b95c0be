#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// The houses and starting forces of skirmish and network games. Every draw
// comes from the scenario's synchronised generator, so that every machine
// makes the same houses, forces and crates.

// Makes every house of the game from the session's players and computer
// slots, then "Neutral" and "Special"; never past HouseClass::MAX_HOUSES.
// Human houses are named "Player1", "Player2", ... (skipping names a house
// already has), so that no player's name can reach a section name or
// Find_By_Name; the player's own name is the house's WideUIName.
void Assign_Houses();
// Finishes the houses, places the starting forces (through the session's
// game mode when there is one) and crates.
void Post_Read_Setup(bool official);
// Places every house's starting force. A house's force ends at the first
// object that cannot be made or placed; a type's price counts as at least 1,
// and without any type that may start the budget is 0.
void Create_Units(bool official);
// What the set-up gives a computer player's house: the wait before its
// construction vehicle deploys, its money bonus by difficulty and its AI
// triggers. Finishing the houses calls it; so may a house handed to the
// computer before it has a base.
void Start_Computer_Player(HouseClass& house);

// Work of the set-up that later parts of the game carry out; a null entry is
// skipped.
// The display centres on the player's forces (display/display.cpp).
void Display_Centre_On_Owned();

struct MPSetupRowTable {
    // Post_Read_Setup, after the crates: the display's set-up for the game.
    void (*Display_Game_Setup)() = Display_Centre_On_Owned;
};
extern MPSetupRowTable MPSetupRows;
std::vector<RowOwner> MP_Setup_Missing_Rows();
