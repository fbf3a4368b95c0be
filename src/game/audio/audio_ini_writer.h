#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GameINIClass;

// The audio definition files (SOUND.INI, VAZ.INI, THEME.INI) for tests,
// tools and the demo data, put into an INI object whose Save writes the
// text. Each writer checks what its reader would cut, refuse or misread and
// answers false (the INI untouched, `error` saying why) instead.

// key=value rows in order.
using AudioINIRows = std::vector<std::pair<std::string, std::string>>;

// One sound effect: its name in "SoundList", the samples of its "Sounds"
// key (bank names, at most 15 characters) and its other keys.
struct SoundINISound {
    std::string Name;
    std::vector<std::string> Samples;
    AudioINIRows Keys;
};
struct SoundINIImage {
    AudioINIRows Defaults;
    std::vector<SoundINISound> Sounds;
};
// "Defaults", "SoundList" (numbered from 1), then each sound's section with
// "Sounds" first. False for an empty or duplicate sound name (letters
// folded), one over 31 characters, a sample name that is empty, longer than
// 15 characters or holds a space, a "Sounds" key among the rows, or text
// that would not read back as written.
bool Write_Sound_INI(const SoundINIImage& image, GameINIClass& ini, std::string* error = nullptr);

// One announcer line: Type 0 STANDARD .. 3 QUEUED_INTERRUPT, Priority 0 LOW
// .. 3 CRITICAL, and the file names (without ".WAV") of either side.
struct VazLine {
    std::string Name;
    int32_t Type = 0;
    int32_t Priority = 1;
    std::string Allied;
    std::string Russian;
};
// "DialogList" (numbered from 1), then each line's section with its
// keywords and file names. False for an empty or duplicate name, one of 40
// characters or more, a type or priority outside 0..3, or a file name that
// is not a bare name of at most 8 characters.
bool Write_VAZ_INI(const std::vector<VazLine>& lines, GameINIClass& ini, std::string* error = nullptr);

// One music theme: its identifier, the base name of its WAV file, the
// string-table label of its display name (written for a normal theme only),
// and its rules; an empty Side is left out (every side).
struct ThemeINITheme {
    std::string Name;
    std::string Sound;
    std::string Label;
    int32_t Scenario = 0;
    bool Normal = true;
    bool Repeat = false;
    std::string Side;
};
// "Themes" (numbered from 1), then each theme's section. False for an empty
// or duplicate identifier, one over 31 characters, or a sound that is not a
// bare name that fits 255 characters with ".WAV".
bool Write_Theme_INI(const std::vector<ThemeINITheme>& themes, GameINIClass& ini, std::string* error = nullptr);
