#pragma once

// The houses and starting forces of skirmish and network games.

// Makes every house of the game from the session's players and computer
// slots, then "Neutral" and "Special".
void Assign_Houses();
// Finishes the houses, places the starting forces and crates.
void Post_Read_Setup(bool official);
// Places every house's starting force.
void Create_Units(bool official);
