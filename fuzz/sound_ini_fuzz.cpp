// SOUND.INI text through VocClass::Init over a small bank on the null sound
// device, then every sound created, updated, stopped and updated again: each
// definition's counts must stay within its samples and every play list
// within its own records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_event.h"
#include "audio/audio_event_state.h"
#include "audio/ds_driver.h"
#include "audio/sample_bank.h"
#include "audio/sample_bank_writer.h"
#include "game/audio/voc.h"
#include "io/file/ram_file.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/null_sound.h"

namespace {

// Builds one sound engine over an in-memory bank of five equal samples and keeps it for the whole
// run, while the event system and the sound definitions are set up and torn down for each input.
// Audio threads are off, so Service drives the audio by hand and checks the live events after
// every pass. A broken count or index aborts. Index and Data are members so that the bytes behind
// the bank's files last as long as the engine.
struct Engine {
    Engine()
    {
        std::vector<SampleBankSample> samples;
        for (const char* name : {"a1", "b1", "b2", "b3", "d1"}) {
            SampleBankSample sample;
            sample.Name = name;
            sample.Flags = SAMPLE_16BIT;
            sample.Data.assign(400, 3);
            samples.push_back(sample);
        }
        Write_Sample_Bank(samples, 0, Index, Data);
        Audio_Set_Threads(false);
        Set_Sound_Backend(&Backend);
        AudioRows.Output_Driver = &DirectSoundDriver;
        Audio_Open_Bank(true);
        Bank = SampleBank_Open_Files(new RAMFileClass(Index.data(), int32_t(Index.size())),
                                     new RAMFileClass(Data.data(), int32_t(Data.size())), nullptr);
    }
    NullSoundBackend Backend;
    std::vector<uint8_t> Index;
    std::vector<uint8_t> Data;
    SampleBank* Bank = nullptr;
};

// The counts are tested before the sequence is walked, so a bad length aborts instead of steering
// the loop. Each entry is an index into the definition's samples: with a SampleCount of 3, only 0
// to 2 pass.
void Check_Instances()
{
    for (AudioNode* node = AudioList_First(&AudioEvents.Instances); node != nullptr; node = AudioList_Next(node)) {
        const AudioEvent* event = Audio_Record<AudioEvent>(node);
        if (event->PlayListCount < 0 || event->PlayListCount > AUDIO_EVENT_MAX_SAMPLES ||
            event->SequenceLength < 0 || event->SequenceLength > AUDIO_EVENT_MAX_SAMPLES ||
            event->ShuffleCount < 0 || event->ShuffleCount > AUDIO_EVENT_MAX_SAMPLES) {
            std::abort();
        }
        for (int32_t i = 0; i < event->SequenceLength; ++i) {
            if (event->Sequence[i] < 0 || event->Sequence[i] >= event->Definition->SampleCount) {
                std::abort();
            }
        }
    }
}

// The device clock moves first, so the pass and the update have progress to act on, and the check
// sees the state they leave.
void Service(Engine& engine)
{
    engine.Backend.Advance(2205);
    Audio_Thread_Pass();
    AudioEvent_Update();
    Check_Instances();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) {
        return 0;
    }
    static Engine engine;
    AudioEvent_Init(Audio_Get_Device(), engine.Bank);
    GameINIClass ini;
    BufferStraw straw(data, int32_t(size));
    ini.Load_Straw(straw, false, false);
    VocClass::Clear();
    VocClass::Init(ini);
    // Sized once and not resized afterwards, because Play is given the address of each element.
    std::vector<AudioHandle> handles(size_t(Vocs.Count()));
    for (int32_t i = 0; i < Vocs.Count(); ++i) {
        const AudioEventDef* def = Vocs[i]->Definition;
        // Attack and decay samples share one list, so their sum is checked too: 2 and 2 out of 3
        // samples aborts, though each count alone would fit.
        if (def != nullptr && (def->AttackCount < 0 || def->DecayCount < 0 ||
                               def->AttackCount + def->DecayCount > def->SampleCount)) {
            std::abort();
        }
        AudioHandle_Init(handles[size_t(i)]);
        VocClass::Play(i, VocClass::Pan(), VocClass::Volume(), &handles[size_t(i)]);
    }
    for (int step = 0; step < 4; ++step) {
        Service(engine);
    }
    for (AudioHandle& handle : handles) {
        AudioHandle_Stop(handle);
    }
    // Runs on after the stop, so events that are ending are checked as well.
    for (int step = 0; step < 4; ++step) {
        Service(engine);
    }
    // The definitions go while the event system is still up, the reverse of the order they were
    // set up in.
    VocClass::Clear();
    AudioEvent_Shutdown();
    return 0;
}
