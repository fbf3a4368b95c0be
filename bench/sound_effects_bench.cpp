// The sound effects' per-frame work against plain references; "time_ratio"
// is ours over the reference:
// - the event update with 100 new looping instances over 300 definitions
//   (16 start on the device's channels, the rest end), against an empty
//   walk of the same definition and instance lists;
// - the running sounds of 1,000 handles following their places a frame
//   (their instances made, not yet started), against as many bare
//   conversions of the places to the view.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_event.h"
#include "audio/audio_event_def.h"
#include "audio/audio_event_state.h"
#include "audio/audio_handle.h"
#include "audio/audio_list.h"
#include "audio/ds_driver.h"
#include "audio/sample_bank.h"
#include "audio/sample_bank_writer.h"
#include "display/tactical.h"
#include "game/audio/voc.h"
#include "io/file/ram_file.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "platform/dsound/null_sound.h"
#include "time_ratio.h"

namespace {

// The engine on the null device with the threads off and a bank of short
// tones "t0".."t9"; gone with the object.
class SoundRig {
public:
    SoundRig()
    {
        std::vector<SampleBankSample> samples;
        for (int32_t i = 0; i < 10; ++i) {
            SampleBankSample sample;
            sample.Name = "t" + std::to_string(i);
            sample.Flags = SAMPLE_16BIT;
            sample.Data.resize(4096);
            for (size_t b = 0; b < sample.Data.size(); ++b) sample.Data[b] = uint8_t(b * 7 + size_t(i));
            samples.push_back(sample);
        }
        Write_Sample_Bank(samples, 0, Index, Data);
        AudioRows = AudioEngineRows{};
        Audio_Set_Threads(false);
        Set_Sound_Backend(&Backend);
        AudioRows.Output_Driver = &DirectSoundDriver;
        Audio_Open_Bank(true);
        Bank = SampleBank_Open_Files(new RAMFileClass(Index.data(), int32_t(Index.size())),
                                     new RAMFileClass(Data.data(), int32_t(Data.size())), nullptr);
        AudioEvent_Init(Audio_Get_Device(), Bank);
    }
    ~SoundRig()
    {
        VocClass::Clear();
        AudioEvent_Shutdown();
        SampleBank_Close(Bank);
        Audio_Shutdown();
        AudioRows = AudioEngineRows{};
        Set_Sound_Backend(nullptr);
        Audio_Set_Threads(true);
    }
    SoundRig(const SoundRig&) = delete;
    SoundRig& operator=(const SoundRig&) = delete;

    NullSoundBackend Backend;
    std::vector<uint8_t> Index;
    std::vector<uint8_t> Data;
    SampleBank* Bank = nullptr;
};

void Read_Sounds(const std::string& text)
{
    GameINIClass ini;
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
    VocClass::Init(ini);
}

void BM_EventUpdate(benchmark::State& state)
{
    SoundRig rig;
    std::vector<AudioEventDef*> defs;
    for (int32_t i = 0; i < 300; ++i) {
        AudioEventDef* def = AudioEventDef_Find_Or_Create(("Sound" + std::to_string(i)).c_str());
        AudioEventDef_Add_Sample(def, ("t" + std::to_string(i % 10)).c_str());
        AudioEventDef_Set_Control(def, AUDIO_CONTROL_LOOP);
        AudioEventDef_Set_Limit(def, 0);
        defs.push_back(def);
    }
    // Held loops (a loop nobody holds ends at its first step), made anew
    // for every update: the device's 16 channels take the loudest, the
    // update ends the rest.
    std::vector<AudioHandle> handles(100);
    const auto make = [&] {
        for (AudioHandle& handle : handles) AudioHandle_Stop_Now(handle);
        AudioEvent_Update();
        for (int32_t i = 0; i < 100; ++i) {
            AudioHandle_Init(handles[size_t(i)]);
            AudioHandle_Attach(handles[size_t(i)], AudioEvent_Create(defs[size_t(i * 3)]), nullptr);
        }
    };
    make();
    if (AudioEvent_Live_Count() != 100) {
        state.SkipWithError("the instances were not made");
        return;
    }
    intptr_t sum = 0;
    Time_Ratio(
        state, [] { AudioEvent_Update(); }, make,
        [&] {
            for (AudioNode* node = AudioList_First(&AudioEvents.Definitions); node != nullptr;
                 node = AudioList_Next(node)) {
                sum += node->Key;
            }
            for (AudioNode* node = AudioList_First(&AudioEvents.Instances); node != nullptr;
                 node = AudioList_Next(node)) {
                sum += node->Key;
            }
            benchmark::DoNotOptimize(sum);
        });
    for (AudioHandle& handle : handles) AudioHandle_Stop_Now(handle);
}
BENCHMARK(BM_EventUpdate);

void BM_PlayAttached(benchmark::State& state)
{
    constexpr int32_t HANDLES = 1000;
    SoundRig rig;
    Read_Sounds("[SoundList]\n0=Hum\n[Hum]\nSounds=t0\nControl=LOOP\nLimit=0\nRange=10\nType=SCREEN\n");
    Tactical view;
    Tactical* const kept_view = TacticalMap;
    const TRect<int32_t> kept_rect = TacticalRect;
    TacticalMap = &view;
    TacticalRect = TRect<int32_t>(0, 0, 800, 600);
    view.Set_View_Rect(TacticalRect);
    std::vector<AudioHandle> handles(HANDLES);
    std::vector<Coordinate> places(HANDLES);
    for (int32_t i = 0; i < HANDLES; ++i) {
        AudioHandle_Init(handles[size_t(i)]);
        places[size_t(i)] = Coordinate{2560 + i * 37 % 2000, 2560 + i * 53 % 2000, 0};
        VocClass::Play_At(0, places[size_t(i)], handles[size_t(i)]);
    }
    if (AudioEvent_Live_Count() != HANDLES) {
        state.SkipWithError("the instances were not made");
    } else {
        int32_t x = 0;
        Time_Ratio(state,
                   [&] {
                       for (int32_t i = 0; i < HANDLES; ++i) {
                           VocClass::Play_Attached(places[size_t(i)], handles[size_t(i)]);
                       }
                   },
                   [&] {
                       Point2D client{};
                       for (int32_t i = 0; i < HANDLES; ++i) {
                           view.Coord_To_Client(places[size_t(i)], client);
                           x += client.X;
                       }
                       benchmark::DoNotOptimize(x);
                   });
    }
    for (AudioHandle& handle : handles) AudioHandle_Stop_Now(handle);
    TacticalMap = kept_view;
    TacticalRect = kept_rect;
}
BENCHMARK(BM_PlayAttached);

}  // namespace
