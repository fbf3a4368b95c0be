/*
 * Connects the engine's audio rows to DirectSound, the streamer and the sample bank; the engine
 * then opens and closes the bank through these function pointers.
 */
#include "game/audio/audio_archive.h"

#include "app/globals.h"
#include "audio/audio_engine.h"
#include "audio/audio_stream.h"
#include "audio/ds_driver.h"
#include "audio/sample_bank.h"
#include "graphics/surface/ddraw_setup.h"
#include "io/file/mix_file.h"

namespace {

bool Open_Audio_Bank()
{
    // Reopening replaces both the archive and the bank, so repeated calls do not pile up objects.
    delete Audio_Mix_Archive;
    Audio_Mix_Archive = new MixFileClass("AUDIO.MIX", &FastKey);
    SampleBank_Close(Audio_Bank);
    Audio_Bank = SampleBank_Open("audio", nullptr);
    return Audio_Bank != nullptr;
}

void Close_Audio_Bank()
{
    SampleBank_Close(Audio_Bank);
    // Cleared so that a later open does not close the same bank again; the archive object stays.
    Audio_Bank = nullptr;
}

}  // namespace

void Install_Audio_Rows()
{
    DS_Set_Window_Source([] { return MainWindow; });
    AudioRows.Output_Driver = &DirectSoundDriver;
    AudioRows.DS_Stop_Output = DS_Stop_Output;
    AudioRows.DS_Resume_Output = DS_Resume_Output;
    AudioRows.Open_Bank = Open_Audio_Bank;
    AudioRows.Close_Bank = Close_Audio_Bank;
    AudioRows.Streamer_Start = [] { Streamer_Start(); };
    AudioRows.Streamer_Stop = Streamer_Stop;
    AudioRows.Streams_Stop_All = Streams_Stop_All;
}
