#pragma once

// Empties every object registry of the game.
void Clear_Object_Lists();
