/*
 * Connects the sound effect code to the rows its callers use, and holds the debug screen's one
 * test sound and one test stream. Install_Sound_Effect_Rows only stores pointers; the work happens
 * when a caller goes through a row. The test stream passes through open, service and close, and
 * opening again closes the one before.
 */
#include "game/audio/sound_effect_rows.h"

#include "ai/house_rows.h"
#include "app/shell_rows.h"
#include "audio/audio_engine.h"
#include "audio/audio_event.h"
#include "audio/audio_handle.h"
#include "audio/audio_stream.h"
#include "game/audio/voc.h"
#include "net/session/session.h"
#include "scenario/t_action.h"

namespace {

// The debug screen's sound effect and stream.
AudioHandle TestHandle = [] {
    // The marker is set during static initialisation, so the handle carries it before the first
    // test call.
    AudioHandle handle;
    handle.Tag = AudioHandle::MARKER;
    return handle;
}();
AudioStream* TestStream = nullptr;

void Test_Sound_Effect(const char* name, bool toggle)
{
    // With toggle set, a second call while the sound plays stops it. Without toggle no handle is
    // passed below, so that sound cannot be stopped from here.
    if (toggle && AudioHandle_Is_Playing(TestHandle)) {
        AudioHandle_Stop(TestHandle);
        return;
    }
    VocClass::Play(VocClass::From_Name(name), VocClass::Pan(), VocClass::Volume(), toggle ? &TestHandle : nullptr);
}

void Test_Stream_Close()
{
    if (TestStream != nullptr) {
        AudioStream_Stop(TestStream);
        AudioStream_Destroy(TestStream);
        TestStream = nullptr;
    }
}

bool Test_Stream_Open(const char* file)
{
    // Closing first keeps TestStream the sole owner of a stream; overwriting the pointer would
    // lose the old one.
    Test_Stream_Close();
    if (Audio_Get_Device() == nullptr) {
        return false;
    }
    TestStream = AudioStream_Create(Audio_Get_Device(), 0);
    if (TestStream == nullptr) {
        return false;
    }
    AudioStream_Set_Category(TestStream, Audio_Sound_Levels);
    // A file that will not play gives its stream back at once, so a false result always leaves
    // TestStream null.
    if (!AudioStream_Play(TestStream, file, false)) {
        Test_Stream_Close();
        return false;
    }
    return true;
}

}  // namespace

void Install_Sound_Effect_Rows()
{
    AudioRows.AudioEvent_Init = AudioEvent_Init;
    AudioRows.AudioEvent_Update = AudioEvent_Update;
    AudioRows.AudioEvent_Stop_All = AudioEvent_Stop_All;
    AudioRows.AudioEvent_Pause_All = AudioEvent_Pause_All;
    AudioRows.AudioEvent_Resume_All = AudioEvent_Resume_All;
    AudioRows.AudioEvent_Shutdown = AudioEvent_Shutdown;
    AudioRows.VocClass_Update = VocClass::Update;
    AudioRows.VocClass_Pause_All = VocClass::Pause_All;
    AudioRows.VocClass_Resume_All = VocClass::Resume_All;
    // Callers pass 0x2000, the centre, as their pan.
    HouseRows.Play_Sound = [](int32_t sound, float volume, int32_t) {
        VocClass::Play(sound, VocClass::Pan(), VocClass::Volume(volume));
    };
    ShellRows.Test_Sound_Effect = Test_Sound_Effect;
    ShellRows.Test_Stream_Open = Test_Stream_Open;
    ShellRows.Test_Stream_Close = Test_Stream_Close;
    ShellRows.Test_Stream_Service = [] { Streamer_Pass(); };
    SessionRows.Stop_Sound_Effects = VocClass::Stop_All;
    TActionRows.Play_Sound = [](int32_t sound) { VocClass::Play(sound); };
    TActionRows.Play_Sound_At = [](int32_t sound, const Coordinate& where, uint32_t owner) {
        VocClass::Play_At_Checked(sound, where, owner);
    };
    // The 1 is an owner mask: sounds at this spot whose owner has that bit set are stopped, others
    // play on.
    TActionRows.Stop_Sounds_At = [](const Coordinate& where) { VocClass::Stop_At(where, 1); };
}
