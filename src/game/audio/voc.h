#pragma once

// A sound effect of the game.
class VocClass {
};
