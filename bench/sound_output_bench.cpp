// The sound output's hot paths against plain references; "time_ratio" is
// ours over the reference:
// - the audio thread's pass refilling 16 event channels and 3 streams a
//   frame each on the null device, against memcpy of the bytes it writes;
// - IMA ADPCM block decoding against libavcodec's adpcm_ima_wav;
// - the stand-in's mixer, 32 buffers at mixed rates into 48 kHz stereo,
//   against SDL_MixAudioFormat over buffers resampled beforehand;
// - the sample cache's hits and misses against a hash-map look-up (plus a
//   memcpy of the sample for a miss).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "audio/audio_buffer.h"
#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_engine.h"
#include "audio/audio_stream.h"
#include "audio/ds_decoder.h"
#include "audio/ds_driver.h"
#include "audio/ima_adpcm_encoder.h"
#include "audio/sample_bank.h"
#include "audio/sample_bank_writer.h"
#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/file/ram_file.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/null_sound.h"
#include "time_ratio.h"

namespace {

// Builds its inputs in memory, sets up one piece of the audio code next to a plain counterpart,
// and gives both to Time_Ratio as lambdas. The lambda between the two sides moves the null device
// on for the audio pass; the other benchmarks need no such step and give NoBetween. Pattern and
// Wave compute their data from the index, so runs see the same input. The audio pass and the mixer
// use a NullSoundBackend on their own stack, and clear the global backend before it goes away.
std::vector<uint8_t> Pattern(size_t bytes)
{
    std::vector<uint8_t> data(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        data[i] = uint8_t(i * 7 + 3);
    }
    return data;
}

// A sawtooth from -15000 to 14999, inside the 16-bit range: sample 57 is 29811 - 15000 = 14811,
// and sample 58 wraps to 334 - 15000 = -14666. With two channels the same run is read as
// interleaved samples.
std::vector<int16_t> Wave(size_t samples)
{
    std::vector<int16_t> wave(samples);
    for (size_t i = 0; i < samples; ++i) {
        wave[i] = int16_t(int32_t(i * 523 % 30000) - 15000);
    }
    return wave;
}

void BM_Audio_Thread_Pass_vs_memcpy(benchmark::State& state)
{
    NullSoundBackend backend;
    Set_Sound_Backend(&backend);
    // With threads off, this function makes the passes itself: Audio_Thread_Pass is the measured
    // side, and Streamer_Pass runs in the step between.
    Audio_Set_Threads(false);
    AudioRows = AudioEngineRows{};
    AudioRows.Output_Driver = &DirectSoundDriver;
    AudioRows.Streamer_Start = [] { Streamer_Start(); };
    AudioRows.Streamer_Stop = Streamer_Stop;
    Audio_Open_Bank(true);
    AudioDevice* device = Audio_Get_Device();
    AudioDevice_Create_Channels(device, 3);
    std::vector<uint8_t> image;
    Build_Mix_Image({{"BENCH.WAV", Build_Wave_Image(WAVE_TAG_PCM, 2, 22050, 16, 4, Pattern(88200 * 20))}}, {}, image);
    MixFileClass archive("BENCH_AUDIO.MIX", image, nullptr);
    std::vector<AudioStream*> streams;
    for (int i = 0; i < 3; ++i) {
        streams.push_back(AudioStream_Create(device, 7000));
        AudioStream_Play(streams.back(), "BENCH.WAV", true);
    }
    std::vector<uint8_t> data = Pattern(22050 * 2 * 10);
    AudioFormat format{AUDIO_FORMAT_KIND, AUDIO_PCM, 22050, 1, 2, 44100, 0, 0};
    AudioBuffer buffer;
    AudioBuffer_Init(&buffer);
    buffer.Data = data.data();
    buffer.ByteCount = int32_t(data.size());
    buffer.Format = &format;
    int events = 0;
    for (AudioChannel* channel = AudioDevice_First_Channel(device); channel != nullptr;
         channel = AudioDevice_Next_Channel(channel)) {
        // Skips channels of another class and those already playing. Counting the ones started
        // here lets the byte total below follow the real number.
        if (channel->Class == AUDIO_CHANNEL_STANDARD && !AudioChannel_Is_Playing(channel)) {
            AudioChannel_Set_Buffer(channel, &buffer);
            channel->LoopCount = -1;
            AudioChannel_Start(channel);
            ++events;
        }
    }
    // One frame of every buffer a pass.
    const size_t bytes = size_t(events) * 11264 + 3 * 21504;
    // With 16 event channels the total is 16 × 11264 + 3 × 21504 = 244736 bytes; an event's share
    // is 5632 mono 16-bit samples.
    std::vector<uint8_t> from = Pattern(bytes);
    std::vector<uint8_t> to(bytes);
    Time_Ratio(
        state, [] { Audio_Thread_Pass(); },
        [&] {
            // Moving the device on uses up what the last pass wrote, so that the next pass has a
            // frame to refill. A stream that has stopped is started again, to keep all three in
            // the measurement.
            backend.Advance(5632);
            Streamer_Pass();
            for (AudioStream* stream : streams) {
                if (!AudioStream_Is_Playing(stream)) {
                    AudioStream_Play(stream, "BENCH.WAV", true);
                }
            }
        },
        [&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::ClobberMemory();
        });
    state.counters["channels"] = double(events + 3);
    // The engine goes down while the backend, the archive and the sample data are still in scope:
    // the channels were given a pointer to the local buffer, which itself points at data and
    // format.
    Audio_Shutdown();
    AudioRows = AudioEngineRows{};
    Set_Sound_Backend(nullptr);
    Audio_Set_Threads(true);
}
BENCHMARK(BM_Audio_Thread_Pass_vs_memcpy);

void BM_DS_Decode_Blocks_vs_libavcodec(benchmark::State& state)
{
    const int32_t channels = int32_t(state.range(0));
    const int32_t block = 1024 * channels;
    const std::vector<int16_t> wave = Wave(size_t(22050) * 10 * size_t(channels));
    std::vector<uint8_t> encoded;
    Encode_IMA_ADPCM(wave.data(), int32_t(wave.size()) / channels, channels, block, encoded);
    const AudioFormat format{AUDIO_FORMAT_KIND, AUDIO_IMA_ADPCM, 22050, channels, 2, 0, block, 0};
    // Each 4-bit code becomes a 16-bit sample, four times the size, and a block's four header
    // bytes per channel give one sample. A mono block of 1024 bytes makes 1 + 1020 × 2 = 2041
    // samples, or 4082 bytes, so four times the input is enough.
    std::vector<uint8_t> out(encoded.size() * 4 + 4096);
    DSDecoder decoder;

    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_IMA_WAV);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    // The blocks come with no container to describe them, so the rate, channel layout, block size
    // and bits per sample are filled in by hand before the codec is opened.
    context->sample_rate = 22050;
    av_channel_layout_default(&context->ch_layout, channels);
    context->block_align = block;
    context->bits_per_coded_sample = 4;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // libavcodec may read past the end of a packet and asks for padding there. Blocks are copied
    // over the front of this buffer, so the padding stays zero.
    std::vector<uint8_t> padded(size_t(block) + AV_INPUT_BUFFER_PADDING_SIZE);

    Time_Ratio(
        state,
        [&] {
            DS_Reset_Decoder_For(&decoder, &format);
            int32_t at = 0;
            int32_t total = 0;
            while (at < int32_t(encoded.size())) {
                int32_t produced = 0;
                int32_t consumed = 0;
                DS_Decode_Blocks(&decoder, out.data() + total, int32_t(out.size()) - total, &produced,
                                 encoded.data() + at, int32_t(encoded.size()) - at, &consumed);
                // Both offsets move by what the call reports, so the loop works whether a call
                // takes one block or many.
                at += consumed;
                total += produced;
            }
            benchmark::DoNotOptimize(total);
        },
        NoBetween{},
        [&] {
            for (size_t at = 0; at + size_t(block) <= encoded.size(); at += size_t(block)) {
                std::memcpy(padded.data(), encoded.data() + at, size_t(block));
                packet->data = padded.data();
                packet->size = block;
                avcodec_send_packet(context, packet);
                while (avcodec_receive_frame(context, frame) == 0) {
                    benchmark::DoNotOptimize(frame->data[0]);
                }
            }
        });
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(encoded.size()));
}
BENCHMARK(BM_DS_Decode_Blocks_vs_libavcodec)->Arg(1)->Arg(2);

void BM_Stand_In_Mixer_vs_SDL_MixAudioFormat(benchmark::State& state)
{
    constexpr uint32_t FRAMES = 1024;
    constexpr int BUFFERS = 32;
    NullSoundBackend backend;
    backend.Rate = 48000;
    Set_Sound_Backend(&backend);
    IDirectSound* sound = nullptr;
    DirectSoundCreate(nullptr, &sound, nullptr);
    const uint32_t rates[] = {11025, 22050, 32000, 44100};
    std::vector<IDirectSoundBuffer*> buffers;
    for (int i = 0; i < BUFFERS; ++i) {
        WAVEFORMATEX format;
        format.wFormatTag = WAVE_FORMAT_PCM;
        // Channel count and rate go round together: buffers 0 to 3 are mono 11025, stereo 22050,
        // mono 32000 and stereo 44100, and the 32 buffers hold eight of each.
        format.nChannels = uint16_t(1 + i % 2);
        format.nSamplesPerSec = rates[i % 4];
        format.wBitsPerSample = 16;
        format.nBlockAlign = uint16_t(format.nChannels * 2);
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        DSBUFFERDESC desc;
        desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;
        desc.dwBufferBytes = format.nAvgBytesPerSec;
        desc.lpwfxFormat = &format;
        IDirectSoundBuffer* buffer = nullptr;
        sound->CreateSoundBuffer(&desc, &buffer, nullptr);
        // DirectSound counts volume in hundredths of a decibel, so -600 is 6 dB down, about half.
        // SDL's 96 of 128 is three quarters: another gain, but neither is full volume, so both
        // sides have to scale.
        buffer->SetVolume(-600);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        buffers.push_back(buffer);
    }
    std::vector<std::vector<uint8_t>> resampled(BUFFERS, Pattern(FRAMES * 4));
    std::vector<uint8_t> mixed(FRAMES * 4);
    Time_Ratio(
        state, [&] { backend.Advance(FRAMES); }, NoBetween{},
        [&] {
            // SDL_MixAudioFormat adds to what is already there; without clearing, the sums would
            // pile up from run to run and clip.
            std::memset(mixed.data(), 0, mixed.size());
            for (const std::vector<uint8_t>& source : resampled) {
                SDL_MixAudioFormat(mixed.data(), source.data(), AUDIO_S16SYS, FRAMES * 4, 96);
            }
            benchmark::ClobberMemory();
        });
    for (IDirectSoundBuffer* buffer : buffers) {
        buffer->Release();
    }
    sound->Release();
    Set_Sound_Backend(nullptr);
}
BENCHMARK(BM_Stand_In_Mixer_vs_SDL_MixAudioFormat);

void BM_SampleCache_Load_vs_hash_map(benchmark::State& state)
{
    const bool hits = state.range(0) != 0;
    constexpr int32_t SAMPLES = 64;
    constexpr size_t SIZE = 20000;
    std::vector<SampleBankSample> samples(SAMPLES);
    for (int32_t i = 0; i < SAMPLES; ++i) {
        samples[i].Name = "sample" + std::to_string(i);
        samples[i].Flags = SAMPLE_16BIT;
        samples[i].Data = Pattern(SIZE);
    }
    std::vector<uint8_t> index;
    std::vector<uint8_t> data;
    Write_Sample_Bank(samples, 0, index, data);
    // The two files are made over the storage of index and data, so both vectors have to outlive
    // the bank.
    SampleBank* bank = SampleBank_Open_Files(new RAMFileClass(index.data(), int32_t(index.size())),
                                             new RAMFileClass(data.data(), int32_t(data.size())), nullptr);
    // All 64 samples come to 1280000 bytes, more than the 1048576 given here; the eight of the hit
    // case come to 160000.
    SampleCache* cache = SampleCache_Create(bank, 1048576, 200, 8192);
    std::unordered_map<int32_t, std::vector<uint8_t>> map;
    for (int32_t i = 0; i < SAMPLES; ++i) {
        map[i] = samples[size_t(i)].Data;
    }
    std::vector<uint8_t> copy(SIZE);
    // Hits cycle over 8 samples that stay cached; misses over all 64, more
    // than the cache holds, so that each load reads its sample again.
    const int32_t cycle = hits ? 8 : SAMPLES;
    int32_t next = 0;
    int32_t reference_next = 0;
    Time_Ratio(
        state,
        [&] {
            // In the hit case the first lap of eight still has to load its samples; later laps
            // find them.
            benchmark::DoNotOptimize(SampleCache_Load(cache, next));
            next = (next + 1) % cycle;
        },
        NoBetween{},
        [&] {
            auto found = map.find(reference_next);
            if (!hits) {
                std::memcpy(copy.data(), found->second.data(), SIZE);
            }
            benchmark::DoNotOptimize(found);
            benchmark::ClobberMemory();
            reference_next = (reference_next + 1) % cycle;
        });
    SampleCache_Destroy(cache);
    SampleBank_Close(bank);
}
BENCHMARK(BM_SampleCache_Load_vs_hash_map)->Arg(1)->Arg(0);

}  // namespace
