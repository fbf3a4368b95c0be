#pragma once

// The music player: the themes, the one playing and the one to come.
class ThemeClass {
};

extern ThemeClass Theme;
