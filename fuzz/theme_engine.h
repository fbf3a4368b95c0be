#pragma once
// The music player's fuzz targets share one engine on the null sound device
// (threads off), an archive of two short music files, and the player's
// guards passed. Made once for the run and gone again before the leak check.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "audio/audio_engine.h"
#include "audio/audio_stream.h"
#include "audio/ds_driver.h"
#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "game/audio/theme.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/null_sound.h"
#include "rules/side.h"

namespace ThemeFuzz {

struct Engine {
    Engine()
    {
        Audio_Set_Threads(false);
        Set_Sound_Backend(&Backend);
        AudioRows.Output_Driver = &DirectSoundDriver;
        AudioRows.Streamer_Start = [] { Streamer_Start(); };
        AudioRows.Streamer_Stop = Streamer_Stop;
        AudioRows.Streams_Stop_All = Streams_Stop_All;
        Audio_Open_Bank(true);
        const std::vector<uint8_t> data(4410, 7);
        const std::vector<uint8_t> wave = Build_Wave_Image(WAVE_TAG_PCM, 1, 22050, 16, 2, data);
        std::vector<uint8_t> image;
        Build_Mix_Image({{"A.WAV", wave}, {"B.WAV", wave}}, {}, image);
        Archive = std::make_unique<MixFileClass>("THEME.MIX", image, nullptr);
        ThemeArchiveReady = true;
    }
    NullSoundBackend Backend;
    std::unique_ptr<MixFileClass> Archive;
};

inline Engine* Made = nullptr;

inline Engine& The_Engine()
{
    if (Made == nullptr) {
        Made = new Engine;
        std::atexit([] {
            Audio_Shutdown();
            delete Made;
            Made = nullptr;
        });
    }
    return *Made;
}

// Theme text into the player.
inline void Read(ThemeClass& player, const void* text, std::size_t size)
{
    GameINIClass ini;
    BufferStraw straw(text, int32_t(size));
    ini.Load_Straw(straw, false, false);
    player.Read_Themes(ini);
    player.Check_Files();
}

// The player emptied without waiting on a fade (no clock moves here), and
// the sides its "Side" keys made.
inline void Empty(ThemeClass& player)
{
    if (player.Stream != nullptr) {
        AudioStream_Stop(player.Stream);
    }
    player.Free_All();
    while (SideHeap.Count() > 0) {
        delete SideHeap[SideHeap.Count() - 1];
    }
}

// Output for a tenth of a second and the player's service step.
inline void Step(ThemeClass& player)
{
    The_Engine().Backend.Advance(2205);
    Audio_Thread_Pass();
    player.AI();
}

}  // namespace ThemeFuzz
