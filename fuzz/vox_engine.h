#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_stream.h"
#include "audio/audio_timing.h"
#include "audio/ds_driver.h"
#include "audio/vox.h"
#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "foundation/clock.h"
#include "io/file/bare_name.h"
#include "io/file/file.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/null_sound.h"

// The engine on the null sound device with the speech stream, a clock that
// only Vox_Step moves, and an archive holding "A.WAV" to "D.WAV" (100 ms
// each). Made once for the whole run and gone again before the leak check.
namespace VoxEngine {

inline uint32_t& Now()
{
    static uint32_t now = 1000;
    return now;
}

inline NullSoundBackend& Backend()
{
    static NullSoundBackend backend;
    return backend;
}

inline std::unique_ptr<MixFileClass>& Archive()
{
    static std::unique_ptr<MixFileClass> archive;
    return archive;
}

inline void Open()
{
    static const bool ready = [] {
        Set_Clock_Source([] { return Now(); });
        Audio_Set_Threads(false);
        Set_Sound_Backend(&Backend());
        AudioRows.Output_Driver = &DirectSoundDriver;
        AudioRows.Streamer_Start = [] { Streamer_Start(); };
        AudioRows.Streamer_Stop = Streamer_Stop;
        Audio_Open_Bank(true);
        VoxClass::Init_Speech();
        VoxClass::Init_Taunts();
        std::vector<MixMember> files;
        for (const char* name : {"A.WAV", "B.WAV", "C.WAV", "D.WAV"}) {
            files.push_back({name, Build_Wave_Image(WAVE_TAG_PCM, 1, 22050, 16, 2, std::vector<uint8_t>(4410, 7))});
        }
        std::vector<uint8_t> image;
        Build_Mix_Image(files, {}, image);
        Archive() = std::make_unique<MixFileClass>("VOX.MIX", image, nullptr);
        std::atexit([] {
            VoxClass::Clear();
            VoxClass::Shutdown_Speech();
            VoxClass::Shutdown_Taunts();
            Audio_Shutdown();
            Archive().reset();
            Set_Sound_Backend(nullptr);
        });
        return true;
    }();
    (void)ready;
}

// The queue's invariants: every line's files are bare names of at most 8
// characters or empty, its name fits, its state is one of the three, the
// line being spoken is a line of the list, and the speech stream plays only
// such a name with ".WAV".
inline void Check()
{
    for (int32_t i = 0; i < Voxs.Count(); ++i) {
        const VoxClass* line = Voxs[i];
        for (const char* file : {line->Russian, line->Allied}) {
            if (file[0] != '\0' && !Is_Bare_File_Name(file, VoxClass::FILE_LENGTH)) {
                std::abort();
            }
        }
        if (std::strlen(line->Name) > size_t(VoxClass::NAME_LENGTH) || line->State < SPEECH_SPEAKING ||
            line->State > SPEECH_IDLE) {
            std::abort();
        }
    }
    if (const VoxClass* current = VoxClass::Current()) {
        if (VoxClass::From_Name(current->Name) < 0 || current->State == SPEECH_WAITING) {
            std::abort();
        }
    }
    const AudioStream* stream = VoxClass::Speech_Stream();
    if (stream != nullptr && stream->File != nullptr && AudioStream_Is_Playing(stream)) {
        const std::string name = stream->File->File_Name();
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".WAV") != 0 ||
            !Is_Bare_File_Name(name.substr(0, name.size() - 4).c_str(), VoxClass::FILE_LENGTH)) {
            std::abort();
        }
    }
}

// 50 ms of output, the audio thread's pass and the speech queue's.
inline void Step()
{
    Now() += 50;
    Backend().Advance(1102);
    Audio_Thread_Pass();
    VoxClass::Update();
    Check();
}

// Ends the run's speech so that the next input starts alike.
inline void Reset()
{
    VoxClass::Reset_Speech();
    Now() += 1000;
    VoxClass::Update();
}

}  // namespace VoxEngine
