#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/dsound/dsound.h"
#include "platform/movie/bink.h"

namespace {

IDirectSound* MovieSound = nullptr;

// A movie's sound streamed into a looping secondary buffer of two seconds.
// Each write is followed by half a second of silence, so that a movie that
// stops feeding (stalled or stepped slowly) goes quiet instead of repeating
// what the ring held; once the play cursor has run past the data the next
// write starts where it is.
class DirectSoundTrack final : public BinkSoundTrack {
public:
    DirectSoundTrack(IDirectSoundBuffer* buffer, uint32_t size, uint32_t align)
        : Buffer(buffer), Size(size), Align(align), Silence(size / 4 / align * align)
    {
    }

    ~DirectSoundTrack() override
    {
        Buffer->Stop();
        Buffer->Release();
    }

    void Write(const int16_t* samples, int32_t frames) override
    {
        if (samples == nullptr || frames <= 0) {
            return;
        }
        Update_Played();
        WrittenTotal = std::max(WrittenTotal, PlayedTotal);
        const uint64_t queued = WrittenTotal - PlayedTotal;
        const uint64_t room = Size - Silence > queued ? Size - Silence - queued : 0;
        // Too far ahead of the speaker: the rest is dropped, not queued.
        const uint32_t bytes = uint32_t(std::min<uint64_t>(uint64_t(frames) * Align, room));
        if (bytes == 0) {
            return;
        }
        if (!Put(uint32_t(WrittenTotal % Size), samples, bytes)) {
            return;
        }
        WrittenTotal += bytes;
        if (!Started && !Paused) {
            Started = Buffer->Play(0, 0, DSBPLAY_LOOPING) == DS_OK;
        }
    }

    void Set_Volume(int32_t volume) override
    {
        // 32768 is the recorded level, the loudest a buffer plays.
        int32_t attenuation = DSBVOLUME_MIN;
        if (volume > 0) {
            attenuation = int32_t(std::lround(2000.0 * std::log10(std::min(volume, 32768) / 32768.0)));
        }
        Buffer->SetVolume(std::clamp(attenuation, DSBVOLUME_MIN, DSBVOLUME_MAX));
    }

    void Pause(bool pause) override
    {
        Paused = pause;
        if (pause) {
            Buffer->Stop();
        } else if (Started) {
            Buffer->Play(0, 0, DSBPLAY_LOOPING);
        }
    }

    void Flush() override
    {
        Buffer->Stop();
        Buffer->SetCurrentPosition(0);
        Put(0, nullptr, 0);
        LastPlay = 0;
        PlayedTotal = 0;
        WrittenTotal = 0;
        Started = false;
    }

private:
    void Update_Played()
    {
        uint32_t play = 0;
        uint32_t write = 0;
        if (Buffer->GetCurrentPosition(&play, &write) != DS_OK) {
            return;
        }
        PlayedTotal += (play + Size - LastPlay) % Size;
        LastPlay = play;
    }

    // bytes of samples at offset, then the silence after them (all of the
    // buffer when bytes is 0).
    bool Put(uint32_t offset, const int16_t* samples, uint32_t bytes)
    {
        const uint32_t length = bytes == 0 ? Size : bytes + Silence;
        void* parts[2] = {nullptr, nullptr};
        uint32_t counts[2] = {0, 0};
        int32_t result = Buffer->Lock(offset, length, &parts[0], &counts[0], &parts[1], &counts[1], 0);
        if (result == DSERR_BUFFERLOST && Buffer->Restore() == DS_OK) {
            result = Buffer->Lock(offset, length, &parts[0], &counts[0], &parts[1], &counts[1], 0);
        }
        if (result != DS_OK) {
            return false;
        }
        const auto* from = reinterpret_cast<const uint8_t*>(samples);
        uint32_t left = bytes;
        for (int i = 0; i < 2; ++i) {
            if (parts[i] == nullptr) {
                continue;
            }
            const uint32_t copied = std::min(left, counts[i]);
            if (copied > 0) {
                std::memcpy(parts[i], from, copied);
                from += copied;
                left -= copied;
            }
            std::memset(static_cast<uint8_t*>(parts[i]) + copied, 0, counts[i] - copied);
        }
        Buffer->Unlock(parts[0], counts[0], parts[1], counts[1]);
        return true;
    }

    IDirectSoundBuffer* Buffer;
    uint32_t Size;
    uint32_t Align;
    uint32_t Silence;
    uint32_t LastPlay = 0;
    uint64_t PlayedTotal = 0;
    uint64_t WrittenTotal = 0;
    bool Started = false;
    bool Paused = false;
};

BinkSoundTrack* Open_Track(int32_t rate, int32_t channels)
{
    if (MovieSound == nullptr || rate < int32_t(DSBFREQUENCY_MIN) || rate > int32_t(DSBFREQUENCY_MAX) ||
        (channels != 1 && channels != 2)) {
        return nullptr;
    }
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = uint16_t(channels);
    format.nSamplesPerSec = uint32_t(rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = uint16_t(channels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    DSBUFFERDESC desc;
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = format.nAvgBytesPerSec * 2;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    if (MovieSound->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK || buffer == nullptr) {
        return nullptr;
    }
    auto* track = new (std::nothrow) DirectSoundTrack(buffer, desc.dwBufferBytes, format.nBlockAlign);
    if (track == nullptr) {
        buffer->Release();
    }
    return track;
}

}  // namespace

BINKSNDOPEN BinkOpenDirectSound(void* param)
{
    // The object stays the audio engine's; it outlives the movies it plays.
    MovieSound = static_cast<IDirectSound*>(param);
    return MovieSound != nullptr ? &Open_Track : nullptr;
}
