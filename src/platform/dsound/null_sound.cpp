/*
 * Feeds a mixer without audio hardware, by explicit frame counts or by elapsed milliseconds turned
 * into frames. Both ways end in Advance_Locked, which expects its caller to hold Guard.
 */
#include "platform/dsound/null_sound.h"

#include "foundation/clock.h"

namespace {

// A clocked device that was not asked for a long time (a debugger stop)
// plays at most this much at once.
constexpr uint32_t MAX_CATCH_UP_MS = 1000;

}  // namespace

bool NullSoundBackend::Start(SoundMixer& mixer)
{
    std::lock_guard<std::mutex> lock(Guard);
    Mixer = &mixer;
    LastMsec = Get_Msec_Count();
    Remainder = 0;
    return true;
}

void NullSoundBackend::Stop()
{
    std::lock_guard<std::mutex> lock(Guard);
    Mixer = nullptr;
}

bool NullSoundBackend::Fails(SoundCall call)
{
    return (FailingCalls.load() & (1u << uint32_t(call))) != 0;
}

void NullSoundBackend::Set_Failing(SoundCall call, bool failing)
{
    const uint32_t bit = 1u << uint32_t(call);
    if (failing) {
        FailingCalls |= bit;
    } else {
        FailingCalls &= ~bit;
    }
}

void NullSoundBackend::Advance_Locked(uint32_t frames)
{
    // Silence is laid down first, so Mixed has the requested length even when no mixer is started.
    Mixed.assign(size_t(frames) * 2, 0);
    if (Mixer != nullptr && frames != 0) {
        Mixer->Mix(Mixed.data(), frames);
    }
}

void NullSoundBackend::Advance(uint32_t frames)
{
    std::lock_guard<std::mutex> lock(Guard);
    Advance_Locked(frames);
}

void NullSoundBackend::Set_Clocked(bool clocked)
{
    std::lock_guard<std::mutex> lock(Guard);
    Clocked = clocked;
    LastMsec = Get_Msec_Count();
    Remainder = 0;
}

void NullSoundBackend::Catch_Up()
{
    std::lock_guard<std::mutex> lock(Guard);
    if (!Clocked || Mixer == nullptr) {
        return;
    }
    const uint32_t now = Get_Msec_Count();
    // Unsigned subtraction stays right when the millisecond counter wraps past zero.
    uint32_t elapsed = now - LastMsec;
    LastMsec = now;
    if (elapsed > MAX_CATCH_UP_MS) {
        elapsed = MAX_CATCH_UP_MS;
        Remainder = 0;
    }
    // At a Rate of 22050, 15 ms adds 330750: 330 frames play now and 750 is carried over, so
    // rounding does not build up into drift.
    Remainder += uint64_t(elapsed) * Rate;
    const uint32_t frames = uint32_t(Remainder / 1000);
    Remainder %= 1000;
    if (frames != 0) {
        Advance_Locked(frames);
    }
}
