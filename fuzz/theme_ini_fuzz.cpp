// THEME.INI text through ThemeClass::Read_Themes on the null sound device,
// then queues, plays, stops and service steps: every sound name is a bare
// file name or empty, and the next-theme rule answers a theme of the list
// (or none when the list is empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "io/file/bare_name.h"
#include "theme_engine.h"

namespace {

void Check_Rule(const ThemeClass& player)
{
    const int32_t count = player.Themes.Count();
    for (int32_t theme = -1; theme < count; ++theme) {
        const int32_t next = player.Choose_Next(theme);
        if (count == 0 ? next != THEME_NONE : next < 0 || next >= count) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 16)) {
        return 0;
    }
    ThemeFuzz::The_Engine();
    ThemeClass player;
    // The first byte: the player's flags.
    player.Shuffle = (data[0] & 1) != 0;
    player.RepeatAll = (data[0] & 2) != 0;
    ThemeFuzz::Read(player, data + 1, size - 1);
    for (int32_t i = 0; i < player.Themes.Count(); ++i) {
        const char* sound = player.Themes[i]->Sound;
        if (sound[0] != '\0' && !Is_Bare_File_Name(sound, ThemeControl::SOUND_LENGTH)) {
            std::abort();
        }
    }
    Check_Rule(player);
    player.QueueSong(THEME_PICK_ANOTHER);
    for (int step = 0; step < 6; ++step) {
        ThemeFuzz::Step(player);
    }
    const int32_t count = player.Themes.Count();
    for (int32_t theme = -3; theme <= count; ++theme) {
        player.PlaySong(theme);
        ThemeFuzz::Step(player);
        player.QueueSong(count - 1 - theme);
        ThemeFuzz::Step(player);
    }
    player.Stop(true);
    ThemeFuzz::Step(player);
    player.Suspend();
    ThemeFuzz::Step(player);
    ThemeFuzz::Empty(player);
    return 0;
}
