#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "audio/audio_engine.h"
#include "audio/audio_event.h"
#include "audio/audio_event_def.h"
#include "audio/sample_bank.h"
#include "audio/sample_bank_writer.h"
#include "ds_fixture.h"
#include "io/file/ram_file.h"

// The event system over the DirectSound driver on the null device, with a
// bank of short generated tones (16-bit mono, 22,050 Hz: `frames` sample
// frames each) named as asked. Step moves the clock, plays the output and
// runs the audio thread's pass and the event update.
class EventWorld {
public:
    explicit EventWorld(const std::vector<std::string>& names, int32_t frames = 2205)
    {
        std::vector<SampleBankSample> samples;
        for (size_t i = 0; i < names.size(); ++i) {
            SampleBankSample sample;
            sample.Name = names[i];
            sample.Flags = SAMPLE_16BIT;
            sample.Data.resize(size_t(frames) * 2);
            for (size_t b = 0; b < sample.Data.size(); ++b) {
                sample.Data[b] = uint8_t(1 + (b + i * 7) % 200);
            }
            samples.push_back(sample);
        }
        Write_Sample_Bank(samples, 0, Index, Data);
        Audio_Open_Bank(true);
        Bank = SampleBank_Open_Files(new RAMFileClass(Index.data(), int32_t(Index.size())),
                                     new RAMFileClass(Data.data(), int32_t(Data.size())), nullptr);
        Ready = AudioEvent_Init(Audio_Get_Device(), Bank);
    }
    ~EventWorld()
    {
        AudioEvent_Shutdown();
        SampleBank_Close(Bank);
    }
    EventWorld(const EventWorld&) = delete;
    EventWorld& operator=(const EventWorld&) = delete;

    // A definition over the named samples (in that order) with the control
    // flags; no limit unless set.
    static AudioEventDef* Define(const std::string& name, const std::vector<std::string>& samples,
                                 uint32_t control = 0)
    {
        AudioEventDef* def = AudioEventDef_Find_Or_Create(name.c_str());
        for (const std::string& sample : samples) {
            AudioEventDef_Add_Sample(def, sample.c_str());
        }
        AudioEventDef_Set_Control(def, control);
        AudioEventDef_Set_Limit(def, 0);
        return def;
    }

    void Step(uint32_t ms)
    {
        TestClock::Advance(ms);
        World.Backend.Advance(ms * 22050 / 1000);
        Audio_Thread_Pass();
        AudioEvent_Update();
    }

    // The bank's name of the sample a buffer of the event's play list holds.
    std::string Name_Of(const AudioEvent* event, const AudioBuffer* buffer) const
    {
        for (int32_t i = 0; i < event->PlayListCount; ++i) {
            if (CachedSample_Buffer(event->PlayList[i]) == buffer) {
                return SampleBank_Name(Bank, CachedSample_Index(event->PlayList[i]));
            }
        }
        return buffer == nullptr ? "-" : "?";
    }

    DSWorld World;
    std::vector<uint8_t> Index;
    std::vector<uint8_t> Data;
    SampleBank* Bank = nullptr;
    bool Ready = false;
};
