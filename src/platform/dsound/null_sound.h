#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/dsound/sound_backend.h"

// The headless sound device. Nothing is heard: the play cursors move when a
// test calls Advance, or, once clocked, by the program's millisecond clock
// (Get_Msec_Count) whenever a cursor or status is read, so that code feeding
// buffers on its own threads runs as it would on a device.
class NullSoundBackend : public SoundBackend {
public:
    bool Start(SoundMixer& mixer) override;
    void Stop() override;
    uint32_t Output_Rate() override { return Rate; }
    uint32_t Write_Lead() override { return Lead; }
    bool Emulated() override { return EmulatedDriver; }
    uint32_t Loss_Count() override { return Losses.load(); }
    bool Fails(SoundCall call) override;
    void Catch_Up() override;

    // Plays frames of output now; what was mixed stays in Mixed.
    void Advance(uint32_t frames);
    // From now on the cursors follow the program's clock (true), or only
    // Advance (false, the start).
    void Set_Clocked(bool clocked);
    // Takes every buffer's memory away, as another program taking the
    // device does.
    void Lose_Buffers() { ++Losses; }
    // Makes a stand-in call fail until cleared.
    void Set_Failing(SoundCall call, bool failing);

    // Settings; change them only while no DirectSound object uses the
    // backend.
    uint32_t Rate = 22050;
    uint32_t Lead = 0;
    bool EmulatedDriver = false;

    // Stereo frames of the last Advance.
    std::vector<int16_t> Mixed;

private:
    void Advance_Locked(uint32_t frames);

    std::mutex Guard;
    SoundMixer* Mixer = nullptr;
    bool Clocked = false;
    uint32_t LastMsec = 0;
    // Frame-milliseconds not yet played (below 1000).
    uint64_t Remainder = 0;
    std::atomic<uint32_t> Losses{0};
    std::atomic<uint32_t> FailingCalls{0};
};
