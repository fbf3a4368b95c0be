/*
 * Gives the driver tests a whole audio engine on a null sound device, along with sample data to
 * play and a view into a channel's secondary buffer. DSWorld sets the engine's global state in its
 * constructor and puts it back in its destructor, so one world at a time should exist and the bank
 * is opened after it is built. TestSample owns the bytes and format its AudioBuffer points to, and
 * Buffer_Bytes shows what the driver wrote for them.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "audio/audio_buffer.h"
#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_engine.h"
#include "audio/audio_format.h"
#include "audio/audio_timing.h"
#include "audio/ds_driver.h"
#include "audio_fixture.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/null_sound.h"

// The engine over the DirectSound driver on a null sound device that only
// Advance moves, with the threads off so that a test runs their passes, the
// program clock moved by hand, and the engine's log lines kept.
class DSWorld {
public:
    explicit DSWorld(bool threads = false)
    {
        // The hand-moved clock goes in first, so that the engine's clock starts from its reading.
        TestClock::Install();
        Audio_Clock_Init();
        AudioRows = AudioEngineRows{};
        Audio_Set_Threads(threads);
        Set_Sound_Backend(&Backend);
        AudioRows.Output_Driver = &DirectSoundDriver;
        {
            // The kept lines are static and outlast a world, so they are cleared before the
            // handler is set; otherwise Logged could find a line from an earlier test.
            std::lock_guard<std::mutex> lock(Guard());
            Lines().clear();
        }
        Set_Audio_Log_Handler(Keep);
    }
    ~DSWorld()
    {
        // The engine goes down first, while its driver rows, backend and log handler are still in
        // place. Backend is a member, so it lives until this body is done.
        Audio_Shutdown();
        AudioRows = AudioEngineRows{};
        Set_Sound_Backend(nullptr);
        Audio_Set_Threads(true);
        Set_Audio_Log_Handler(nullptr);
        TestClock::Remove();
    }
    DSWorld(const DSWorld&) = delete;
    DSWorld& operator=(const DSWorld&) = delete;

    // Compares whole lines, so the text has to include the newline the engine logs, as in
    // "Restored buffer\n".
    static bool Logged(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(Guard());
        for (const std::string& kept : Lines()) {
            if (kept == line) {
                return true;
            }
        }
        return false;
    }

    NullSoundBackend Backend;

private:
    static std::mutex& Guard()
    {
        static std::mutex guard;
        return guard;
    }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Keep(const char* line)
    {
        // With threads on, lines can come from the engine's threads while a test reads them, so
        // both sides take the lock.
        std::lock_guard<std::mutex> lock(Guard());
        Lines().emplace_back(line);
    }
};

// Sample data in a flat buffer with its format.
struct TestSample {
    TestSample(int32_t rate, int32_t channels, int32_t bytes_per_sample, std::vector<uint8_t> bytes,
               int32_t compression = AUDIO_PCM, int32_t block_size = 0)
        : Bytes(std::move(bytes))
    {
        Format = AudioFormat{AUDIO_FORMAT_KIND, compression, rate, channels, bytes_per_sample, 0, block_size, 0};
        AudioFormat_Update_Rate(&Format);
        AudioBuffer_Init(&Buffer);
        // The buffer points into this object's own Bytes and Format. That is why copying is
        // deleted, and why the sample has to live as long as a channel plays it.
        Buffer.Data = Bytes.data();
        Buffer.ByteCount = int32_t(Bytes.size());
        Buffer.Format = &Format;
    }
    TestSample(const TestSample&) = delete;
    TestSample& operator=(const TestSample&) = delete;

    AudioFormat Format;
    std::vector<uint8_t> Bytes;
    AudioBuffer Buffer;
};

// The cast holds only while the DirectSound driver is the output driver, as DSWorld sets it.
inline DSChannel* DS_State(AudioChannel* channel)
{
    return static_cast<DSChannel*>(channel->DriverState);
}

// What the channel's secondary buffer holds now.
inline std::vector<uint8_t> Buffer_Bytes(AudioChannel* channel)
{
    DSChannel* state = DS_State(channel);
    void* part1 = nullptr;
    void* part2 = nullptr;
    uint32_t bytes1 = 0;
    uint32_t bytes2 = 0;
    std::vector<uint8_t> bytes;
    // Locking the whole buffer from offset 0 never wraps, so all of it lies in the first part. The
    // unlock reports 0 bytes written, as this only reads. If the lock fails, the result is empty.
    if (state->Buffer->Lock(0, uint32_t(state->BufferSize), &part1, &bytes1, &part2, &bytes2, 0) == DS_OK) {
        bytes.assign(static_cast<uint8_t*>(part1), static_cast<uint8_t*>(part1) + bytes1);
        state->Buffer->Unlock(part1, 0, part2, 0);
    }
    return bytes;
}
