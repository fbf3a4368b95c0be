#pragma once

// The player's settings: game speed, volumes, scrolling, keys.
class OptionsClass {
};

extern OptionsClass Options;
