/*
 * Drives the DirectSound-style interface on a device whose time the test controls, so cursors,
 * mixed samples and error codes can be checked as exact numbers. The fixture installs its backend,
 * opens one sound object and later releases the buffers recorded in Made. A typical test makes a
 * buffer, writes samples through a lock, starts playback, advances the device by output frames,
 * then reads the cursor or the mixed output. The last test runs the interface over SDL, where time
 * is real and only ranges can be asserted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "foundation/clock.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/null_sound.h"
#include "platform/dsound/sdl_sound.h"

namespace {

// Derives block align and byte rate from the other values, so a test that wants a bad format
// spoils one field afterwards. Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes a frame, and at 22050
// Hz 88200 bytes a second.
WAVEFORMATEX Pcm(uint32_t rate, uint16_t channels, uint16_t bits)
{
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = uint16_t(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

// Buffers put in Made belong to the fixture, so tests must not release them as well.
class NullSoundDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set_Sound_Backend(&Device);
        ASSERT_EQ(DirectSoundCreate(nullptr, &Object, nullptr), DS_OK);
    }

    void TearDown() override
    {
        // Buffers go before the object that made them. The backend is unset before Device is
        // destroyed, or the global setting would be left pointing at it.
        for (IDirectSoundBuffer* buffer : Made) {
            buffer->Release();
        }
        Object->Release();
        Set_Sound_Backend(nullptr);
    }

    // Records the buffer for TearDown. A failed creation marks the test failed without stopping
    // it, and the caller may then get null.
    IDirectSoundBuffer* Make(const WAVEFORMATEX& format, uint32_t bytes, uint32_t flags = DSBCAPS_CTRLVOLUME)
    {
        DSBUFFERDESC desc;
        desc.dwFlags = flags;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &format;
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(Object->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        if (buffer != nullptr) {
            Made.push_back(buffer);
        }
        return buffer;
    }

    // Follows the wrap: at offset 6 of an 8-byte buffer, 6 bytes become 2 at the end and 4 at the
    // start. A failed assertion leaves only this helper, so the calling test goes on.
    static void Write(IDirectSoundBuffer* buffer, uint32_t offset, const std::vector<uint8_t>& bytes)
    {
        void* part1 = nullptr;
        void* part2 = nullptr;
        uint32_t bytes1 = 0;
        uint32_t bytes2 = 0;
        ASSERT_EQ(buffer->Lock(offset, uint32_t(bytes.size()), &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
        std::memcpy(part1, bytes.data(), bytes1);
        if (part2 != nullptr) {
            std::memcpy(part2, bytes.data() + bytes1, bytes2);
        }
        ASSERT_EQ(buffer->Unlock(part1, bytes1, part2, bytes2), DS_OK);
    }

    // Lays samples out low byte first, as 16-bit PCM expects: -300 is 0xFED4 and becomes D4, FE.
    static std::vector<uint8_t> Samples16(std::initializer_list<int16_t> samples)
    {
        std::vector<uint8_t> bytes;
        for (const int16_t sample : samples) {
            bytes.push_back(uint8_t(sample));
            bytes.push_back(uint8_t(uint16_t(sample) >> 8));
        }
        return bytes;
    }

    static uint32_t Play_Cursor(IDirectSoundBuffer* buffer)
    {
        uint32_t play = 0xFFFFFFFF;
        EXPECT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
        return play;
    }

    NullSoundBackend Device;
    IDirectSound* Object = nullptr;
    std::vector<IDirectSoundBuffer*> Made;
};

TEST_F(NullSoundDevice, RefusesBadBufferDescriptions)
{
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        uint32_t bytes;
        uint32_t flags;
        int32_t result;
    };
    WAVEFORMATEX odd_align = Pcm(22050, 2, 16);
    odd_align.nBlockAlign = 2;
    WAVEFORMATEX adpcm = Pcm(22050, 1, 16);
    adpcm.wFormatTag = 0x11;
    // Sizes are picked so that the named problem is the one refused: 4098 divides by the 3-byte
    // frames of the 24-bit and three-channel rows, but leaves half a frame in the 16-bit stereo
    // row.
    const Case cases[] = {
        {"good", Pcm(22050, 2, 16), 4096, 0, DS_OK},
        {"24-bit", Pcm(22050, 1, 24), 4098, 0, DSERR_BADFORMAT},
        {"three channels", Pcm(22050, 3, 8), 4098, 0, DSERR_BADFORMAT},
        {"compressed", adpcm, 4096, 0, DSERR_BADFORMAT},
        {"rate too low", Pcm(50, 1, 8), 4096, 0, DSERR_BADFORMAT},
        {"block align", odd_align, 4096, 0, DSERR_BADFORMAT},
        {"size not whole frames", Pcm(22050, 2, 16), 4098, 0, DSERR_INVALIDPARAM},
        {"too small", Pcm(22050, 1, 8), 2, 0, DSERR_INVALIDPARAM},
        {"primary with a size and format", Pcm(22050, 1, 8), 4096, DSBCAPS_PRIMARYBUFFER, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DSBUFFERDESC desc;
        desc.dwFlags = c.flags;
        desc.dwBufferBytes = c.bytes;
        desc.lpwfxFormat = &c.format;
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(Object->CreateSoundBuffer(&desc, &buffer, nullptr), c.result);
        EXPECT_EQ(buffer != nullptr, c.result == DS_OK);
        if (buffer != nullptr) {
            buffer->Release();
        }
    }
    // The description's size is checked against its real size.
    const WAVEFORMATEX format = Pcm(22050, 1, 8);
    DSBUFFERDESC desc;
    desc.dwSize = 20;
    desc.dwBufferBytes = 4096;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    static_assert(sizeof(DSBUFFERDESC) != 20);
    EXPECT_EQ(Object->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(NullSoundDevice, OneObjectPerBackendAndNoneWithoutOne)
{
    IDirectSound* second = nullptr;
    // The fixture already holds this backend's object, so a second one is refused.
    EXPECT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DSERR_ALLOCATED);
    EXPECT_EQ(second, nullptr);
    Set_Sound_Backend(nullptr);
    EXPECT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DSERR_NODRIVER);
    // A fresh backend has no object yet, so the refusal comes from its failing Create call and not
    // from one being allocated.
    NullSoundBackend other;
    other.Set_Failing(SoundCall::Create, true);
    Set_Sound_Backend(&other);
    EXPECT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DSERR_NODRIVER);
}

TEST_F(NullSoundDevice, CapabilitiesTellAnEmulatedDriver)
{
    DSCAPS caps;
    ASSERT_EQ(Object->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwFlags & DSCAPS_EMULDRIVER, 0u);
    EXPECT_NE(caps.dwFlags & DSCAPS_SECONDARY16BIT, 0u);
    Device.EmulatedDriver = true;
    ASSERT_EQ(Object->GetCaps(&caps), DS_OK);
    EXPECT_NE(caps.dwFlags & DSCAPS_EMULDRIVER, 0u);
    caps.dwSize = 92;
    EXPECT_EQ(Object->GetCaps(&caps), DSERR_INVALIDPARAM);
}

TEST_F(NullSoundDevice, PlayCursorMovesOnlyWhilePlayingAndWrapsWhenLooping)
{
    // 1000 bytes are 500 frames, and the device runs at the buffer's rate here, so one output
    // frame moves the cursor by 2 bytes.
    IDirectSoundBuffer* buffer = Make(Pcm(22050, 1, 16), 1000);
    Device.Advance(100);
    EXPECT_EQ(Play_Cursor(buffer), 0u);

    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    Device.Advance(100);
    EXPECT_EQ(Play_Cursor(buffer), 200u);
    // 100 + 450 = 550 frames, which is 50 past the end of 500, or byte 100.
    Device.Advance(450);
    EXPECT_EQ(Play_Cursor(buffer), 100u);
    uint32_t status = 0;
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    // Stop keeps the cursor; a position is rounded down to a whole frame.
    ASSERT_EQ(buffer->Stop(), DS_OK);
    Device.Advance(100);
    EXPECT_EQ(Play_Cursor(buffer), 100u);
    EXPECT_EQ(buffer->SetCurrentPosition(801), DS_OK);
    EXPECT_EQ(Play_Cursor(buffer), 800u);
    EXPECT_EQ(buffer->SetCurrentPosition(1000), DSERR_INVALIDPARAM);

    // Played once, the buffer stops at its end.
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    Device.Advance(150);
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(Play_Cursor(buffer), 0u);
}

TEST_F(NullSoundDevice, ABufferAtAnotherRateMovesInItsOwnTime)
{
    Device.Rate = 44100;
    IDirectSoundBuffer* slow = Make(Pcm(11025, 2, 8), 4000);
    IDirectSoundBuffer* fast = Make(Pcm(88200, 1, 16), 4000);
    slow->Play(0, 0, DSBPLAY_LOOPING);
    fast->Play(0, 0, DSBPLAY_LOOPING);
    // 400 frames at 44100 Hz last as long as 100 at 11025 Hz and 800 at 88200 Hz. Both formats
    // take 2 bytes a frame.
    Device.Advance(400);
    EXPECT_EQ(Play_Cursor(slow), 100u * 2);
    EXPECT_EQ(Play_Cursor(fast), 800u * 2);
}

TEST_F(NullSoundDevice, LockSplitsAtTheEndAndMixingPlaysWhatWasWritten)
{
    IDirectSoundBuffer* buffer = Make(Pcm(22050, 1, 16), 8);
    void* part1 = nullptr;
    void* part2 = nullptr;
    uint32_t bytes1 = 0;
    uint32_t bytes2 = 0;
    ASSERT_EQ(buffer->Lock(6, 6, &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
    EXPECT_EQ(bytes1, 2u);
    EXPECT_EQ(bytes2, 4u);
    // One lock at a time, and a wrap needs somewhere for its second part.
    void* again = nullptr;
    uint32_t again_bytes = 0;
    EXPECT_EQ(buffer->Lock(0, 2, &again, &again_bytes, nullptr, nullptr, 0), DSERR_INVALIDCALL);
    ASSERT_EQ(buffer->Unlock(part1, bytes1, part2, bytes2), DS_OK);
    EXPECT_EQ(buffer->Lock(6, 6, &again, &again_bytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(8, 2, &again, &again_bytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);

    // This lands in frames 3, 0 and 1, and the next write fills frame 2, so playback reads 100,
    // -200, -300, 400 and then 100 again.
    Write(buffer, 6, Samples16({400, 100, -200}));
    Write(buffer, 4, Samples16({-300}));
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    Device.Advance(5);
    // Mono reaches both sides.
    const std::vector<int16_t> expected = {100, 100, -200, -200, -300, -300, 400, 400, 100, 100};
    EXPECT_EQ(Device.Mixed, expected);
}

TEST_F(NullSoundDevice, EightBitAndStereoSamplesAreWidenedAndBuffersAddUp)
{
    IDirectSoundBuffer* byte_mono = Make(Pcm(22050, 1, 8), 4);
    IDirectSoundBuffer* word_stereo = Make(Pcm(22050, 2, 16), 4);
    // 8-bit samples are unsigned with 0x80 as silence: 0x90 is 16 steps above it and becomes 4096,
    // while 0x00 becomes -32768.
    Write(byte_mono, 0, {0x90, 0x00, 0x80, 0x80});
    Write(word_stereo, 0, Samples16({1000, -1000}));
    byte_mono->Play(0, 0, DSBPLAY_LOOPING);
    word_stereo->Play(0, 0, DSBPLAY_LOOPING);
    // The stereo buffer holds a single frame and repeats it. On the right the second sum is -32768
    // - 1000 = -33768, which is clamped to -32768 instead of wrapping to a positive value.
    Device.Advance(2);
    // The second frame adds up past the limit on the right.
    const std::vector<int16_t> expected = {0x10 * 256 + 1000, 0x10 * 256 - 1000, -32768 + 1000, -32768};
    EXPECT_EQ(Device.Mixed, expected);
}

TEST_F(NullSoundDevice, VolumeIsAnAttenuationInHundredthsOfADecibel)
{
    IDirectSoundBuffer* buffer = Make(Pcm(22050, 1, 16), 4);
    Write(buffer, 0, Samples16({20000, 20000}));
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    struct Case {
        int32_t volume;
        int16_t sample;
    };
    // 2000 hundredths make a factor of ten.
    for (const Case c : {Case{0, 20000}, Case{-2000, 2000}, Case{-4000, 200}, Case{-10000, 0}}) {
        SCOPED_TRACE(c.volume);
        ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
        int32_t volume = 1;
        ASSERT_EQ(buffer->GetVolume(&volume), DS_OK);
        EXPECT_EQ(volume, c.volume);
        Device.Advance(1);
        // Mixed holds the output of the last Advance only, so index 0 belongs to the frame just
        // mixed. The tolerance of 1 allows for rounding.
        EXPECT_NEAR(Device.Mixed[0], c.sample, 1);
    }
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    IDirectSoundBuffer* plain = Make(Pcm(22050, 1, 16), 4, 0);
    EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
}

TEST_F(NullSoundDevice, PanAttenuatesTheFarSideAndFrequencySetsTheStep)
{
    constexpr uint32_t ALL = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;
    IDirectSoundBuffer* buffer = Make(Pcm(22050, 1, 16), 8, ALL);
    Write(buffer, 0, Samples16({20000, 20000, 20000, 20000}));
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    struct Case {
        int32_t pan;
        int16_t left, right;
    };
    // The side panned toward keeps its full level and the other is attenuated as by a volume:
    // -2000 leaves the left at 20000 and divides the right by ten.
    for (const Case c : {Case{0, 20000, 20000}, Case{-2000, 20000, 2000}, Case{2000, 2000, 20000},
                         Case{-10000, 20000, 0}}) {
        SCOPED_TRACE(c.pan);
        ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
        Device.Advance(1);
        EXPECT_NEAR(Device.Mixed[0], c.left, 1);
        EXPECT_NEAR(Device.Mixed[1], c.right, 1);
    }
    EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);

    // Twice the rate: the cursor moves two sample frames per output frame.
    ASSERT_EQ(buffer->SetFrequency(44100), DS_OK);
    // Rewound so that the expected position counts from 0: 2 frames of 2 bytes.
    buffer->SetCurrentPosition(0);
    Device.Advance(1);
    EXPECT_EQ(Play_Cursor(buffer), 4u);
    ASSERT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    uint32_t frequency = 0;
    ASSERT_EQ(buffer->GetFrequency(&frequency), DS_OK);
    EXPECT_EQ(frequency, 22050u);
    EXPECT_EQ(buffer->SetFrequency(50), DSERR_INVALIDPARAM);

    IDirectSoundBuffer* plain = Make(Pcm(22050, 1, 16), 4, 0);
    EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetFormat(nullptr), DSERR_INVALIDCALL) << "secondary buffers keep their format";
}

TEST_F(NullSoundDevice, PrimaryBufferCarriesTheFormatAndIsLostWithTheOthers)
{
    EXPECT_EQ(Object->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    DSBUFFERDESC desc;
    // A primary buffer is described without a size or a format, which is why Make, which sets
    // both, is not used.
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(Object->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    Made.push_back(primary);
    const WAVEFORMATEX format = Pcm(44100, 2, 16);
    ASSERT_EQ(primary->SetFormat(&format), DS_OK);
    WAVEFORMATEX read;
    ASSERT_EQ(primary->GetFormat(&read, sizeof(read), nullptr), DS_OK);
    EXPECT_EQ(read.nSamplesPerSec, 44100u);
    WAVEFORMATEX bad = Pcm(44100, 2, 16);
    bad.nBlockAlign = 3;
    EXPECT_EQ(primary->SetFormat(&bad), DSERR_BADFORMAT);
    ASSERT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    Device.Lose_Buffers();
    uint32_t status = 0;
    ASSERT_EQ(primary->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING | DSBSTATUS_BUFFERLOST);
    EXPECT_EQ(primary->Restore(), DS_OK);
    primary->Stop();
    ASSERT_EQ(primary->GetStatus(&status), DS_OK);
    // 0 shows that Stop cleared both playing bits and that Restore had cleared the lost one.
    EXPECT_EQ(status, 0u);
}

TEST_F(NullSoundDevice, WriteCursorRunsTheDeviceLeadAhead)
{
    Device.Lead = 10;
    IDirectSoundBuffer* buffer = Make(Pcm(11025, 1, 16), 100);
    uint32_t play = 0;
    uint32_t write = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(write, play);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    Device.Advance(90);
    ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
    // 10 device frames are 5 buffer frames, ahead of 45 played, wrapped.
    EXPECT_EQ(play, 90u);
    EXPECT_EQ(write, 0u);
    void* part1 = nullptr;
    void* part2 = nullptr;
    uint32_t bytes1 = 0;
    uint32_t bytes2 = 0;
    // The flags replace the offset and size given as 0. The write cursor is at 0, so the whole
    // buffer comes as one part; from elsewhere it would be split at the end.
    ASSERT_EQ(buffer->Lock(0, 0, &part1, &bytes1, &part2, &bytes2, DSBLOCK_FROMWRITECURSOR | DSBLOCK_ENTIREBUFFER),
              DS_OK);
    EXPECT_EQ(bytes1, 100u);
    EXPECT_EQ(bytes2, 0u);
    buffer->Unlock(part1, bytes1, part2, bytes2);
}

TEST_F(NullSoundDevice, LostBufferIsSilentUntilRestored)
{
    IDirectSoundBuffer* buffer = Make(Pcm(22050, 1, 16), 8);
    Write(buffer, 0, Samples16({5, 6, 7, 8}));
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    Device.Advance(1);
    Device.Lose_Buffers();
    // The device still delivers two frames of two samples each, all zero, while the buffer's
    // cursor stands still.
    Device.Advance(2);
    EXPECT_EQ(Device.Mixed, std::vector<int16_t>(4, 0));

    uint32_t status = 0;
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING | DSBSTATUS_BUFFERLOST);
    uint32_t play = 0;
    EXPECT_EQ(buffer->GetCurrentPosition(&play, nullptr), DSERR_BUFFERLOST);
    void* part = nullptr;
    uint32_t bytes = 0;
    EXPECT_EQ(buffer->Lock(0, 2, &part, &bytes, nullptr, nullptr, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DSERR_BUFFERLOST);

    Device.Set_Failing(SoundCall::Restore, true);
    EXPECT_EQ(buffer->Restore(), DSERR_BUFFERLOST);
    Device.Set_Failing(SoundCall::Restore, false);
    ASSERT_EQ(buffer->Restore(), DS_OK);
    // The cursor held its place; the memory came back silent.
    EXPECT_EQ(Play_Cursor(buffer), 2u);
    // No new Play is needed: the buffer was still marked as playing, so two frames move it from
    // byte 2 to 6.
    Device.Advance(2);
    EXPECT_EQ(Device.Mixed, std::vector<int16_t>(4, 0));
    EXPECT_EQ(Play_Cursor(buffer), 6u);
}

TEST_F(NullSoundDevice, ClockedDeviceFollowsTheProgramClock)
{
    static uint32_t now = 5000;
    Set_Clock_Source([] { return now; });
    IDirectSoundBuffer* buffer = Make(Pcm(22050, 1, 8), 22050);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    // Counting starts from the clock's present value, so the 5000 already on it moves nothing.
    Device.Set_Clocked(true);
    now += 100;
    EXPECT_EQ(Play_Cursor(buffer), 2205u);
    // Fractions of a frame are kept for later.
    now += 1;
    EXPECT_EQ(Play_Cursor(buffer), 2227u);
    // A millisecond is 22.05 frames of one byte: 102 of them make 2249.1, read as 2249.
    now += 1;
    EXPECT_EQ(Play_Cursor(buffer), 2249u);
    Device.Set_Clocked(false);
    now += 100;
    EXPECT_EQ(Play_Cursor(buffer), 2249u);
    // The clock source is shared by the whole program, so it is put back for later tests.
    Set_Clock_Source(nullptr);
}

// A writer keeps the half the device is not playing filled while the device
// pulls on its own thread (run under ThreadSanitizer).
TEST_F(NullSoundDevice, WritersAndTheDeviceThreadShareBuffers)
{
    IDirectSoundBuffer* buffer = Make(Pcm(22050, 1, 16), 512);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    std::thread device([this] {
        for (int i = 0; i < 200; ++i) {
            Device.Advance(37);
        }
    });
    const std::vector<uint8_t> block(256, 0x11);
    for (int i = 0; i < 200; ++i) {
        uint32_t play = 0;
        ASSERT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
        // The cursor may move on after it is read, so the choice of half is an estimate and no
        // mixed samples are asserted.
        Write(buffer, play < 256 ? 256 : 0, block);
        buffer->SetVolume(-(i % 5) * 100);
    }
    // Joined before TearDown releases the buffer the thread is mixing.
    device.join();
}

TEST(SdlSoundDevice, MixesThroughSdlsAudioCallback)
{
    // The dummy driver needs no sound hardware. It must be chosen before SDL opens its audio, and
    // the 1 overrides a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlSoundBackend device(22050, 512);
    Set_Sound_Backend(&device);
    IDirectSound* object = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &object, nullptr), DS_OK);
    EXPECT_GT(device.Output_Rate(), 0u);
    EXPECT_GT(device.Write_Lead(), 0u);
    const WAVEFORMATEX format = Pcm(22050, 2, 16);
    DSBUFFERDESC desc;
    desc.dwFlags = DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = 8192;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(object->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    uint32_t play = 0;
    uint32_t write = 0;
    EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
    // SDL pulls in real time, so the cursors can't be predicted, only expected inside the 8192
    // bytes.
    EXPECT_LT(play, 8192u);
    EXPECT_LT(write, 8192u);
    buffer->Release();
    object->Release();
    // Released, the device can be opened again.
    ASSERT_EQ(DirectSoundCreate(nullptr, &object, nullptr), DS_OK);
    object->Release();
    // The backend is a local, so the global setting must let go of it before it is destroyed.
    Set_Sound_Backend(nullptr);
}

}  // namespace
