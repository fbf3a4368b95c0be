/*
 * Builds mono sample buffers by arithmetic alone, with no state kept between calls. The tone and
 * noise generators finish in a single pass, while the voice needs a second one to scale by its
 * loudest sample. Floating-point results go through Clip on their way to 16 bits, and PCM_Bytes
 * turns finished samples into bytes for storage.
 */
#include "audio/audio_synth_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/crc.h"

namespace {

// Rounds first, then clamps, so values out of range saturate instead of wrapping: 40000 becomes
// 32767.
int16_t Clip(double value)
{
    return int16_t(std::clamp<long>(std::lround(value), -32768, 32767));
}

// A two-pole resonator at `frequency` with `bandwidth`, unity gain near its
// centre.
class Resonator {
public:
    Resonator(double frequency, double bandwidth)
    {
        // The pole radius, below 1 for a positive bandwidth so that the ringing dies out; 130 Hz
        // gives about 0.982.
        const double r = std::exp(-M_PI * bandwidth / SYNTH_RATE);
        B = 2.0 * r * std::cos(2.0 * M_PI * frequency / SYNTH_RATE);
        C = -r * r;
        A = 1.0 - r;
    }
    double Step(double in)
    {
        const double out = A * in + B * Y1 + C * Y2;
        // Y2 must take the old Y1 before Y1 is overwritten.
        Y2 = Y1;
        Y1 = out;
        return out;
    }

private:
    double A = 0, B = 0, C = 0, Y1 = 0, Y2 = 0;
};

}  // namespace

std::vector<int16_t> Synthesise_Tone(double frequency, int32_t frames, int32_t peak, bool decaying)
{
    if (frames <= 0) return {};
    std::vector<int16_t> out(static_cast<size_t>(frames));
    const double step = 2.0 * M_PI * frequency / SYNTH_RATE;
    // At most 110 samples, and no more than half the tone so that the ramps do not overlap: 100
    // frames get two ramps of 50. At least 1, because it is a divisor.
    const int32_t ramp = std::max(1, std::min(SYNTH_RATE / 200, frames / 2));
    for (int32_t i = 0; i < frames; ++i) {
        double level = 1.0;
        if (decaying) {
            level = 1.0 - double(i) / frames;
        } else if (i < ramp) {
            level = double(i) / ramp;
        } else if (frames - 1 - i < ramp) {
            level = double(frames - 1 - i) / ramp;
        }
        out[size_t(i)] = Clip(double(peak) * level * std::sin(step * i));
    }
    return out;
}

std::vector<int16_t> Synthesise_Noise(uint32_t seed, int32_t frames, int32_t peak, double smoothing)
{
    if (frames <= 0) return {};
    std::vector<int16_t> out(static_cast<size_t>(frames));
    // Held below 1 because 1 - keep is a divisor in the gain; 0.9 gives a gain of about 4.4.
    const double keep = std::clamp(smoothing, 0.0, 0.99);
    // A dark noise loses level in the filter: made up so that every kind
    // reaches about the same loudness.
    const double gain = std::sqrt((1.0 + keep) / (1.0 - keep));
    const int32_t attack = std::max(1, std::min(SYNTH_RATE / 500, frames));
    uint32_t state = seed * 2654435761u + 0x9E3779B9u;
    double filtered = 0.0;
    for (int32_t i = 0; i < frames; ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits of the state, centred to run from -1 to just under 1.
        const double white = double(int32_t(state >> 8) - (1 << 23)) / double(1 << 23);
        filtered = keep * filtered + (1.0 - keep) * white;
        const double left = 1.0 - double(i) / frames;
        const double level = std::min(1.0, double(i) / attack) * left * left;
        // The gain can lift the noise past full scale, so it is limited before the envelope is
        // applied.
        out[size_t(i)] = Clip(double(peak) * std::clamp(gain * filtered, -1.0, 1.0) * level);
    }
    return out;
}

std::vector<int16_t> Synthesise_Voice(const char* name, int32_t frames, double pitch, int32_t peak)
{
    if (frames <= 0) return {};
    CRCAccumulator crc;
    crc.Add_String(name != nullptr ? name : "");
    const uint32_t hash = uint32_t(crc.Value());
    const int32_t syllables = 2 + int32_t(hash % 3);
    // 100 to 159 Hz at pitch 1; the floor of 0.1 keeps the frequency above zero for a zero or
    // negative pitch.
    const double base = (100.0 + double((hash >> 4) % 60)) * std::max(pitch, 0.1);
    // Each syllable's pitch starts and ends at its own point of the contour
    // (0.8 to 1.4 times the base), from four bits of the hash each.
    const auto point = [&](int32_t n) { return 0.8 + 0.04 * double((hash >> (8 + 3 * n)) & 15); };
    Resonator first(700.0, 130.0), second(1220.0, 90.0);
    std::vector<double> raw(static_cast<size_t>(frames));
    const double length = double(frames) / syllables;
    // Starting at 1 fires a pulse on the first sample.
    double phase = 1.0;
    double largest = 0.0;
    for (int32_t i = 0; i < frames; ++i) {
        // The length is fractional (100 frames in 3 syllables give 33.33), so the index is capped
        // against rounding.
        const int32_t syllable = std::min(syllables - 1, int32_t(i / length));
        const double at = (i - syllable * length) / length;
        // A syllable ends on the point where the next begins, so the pitch runs on without a jump.
        const double f0 = base * (point(syllable) + (point(syllable + 1) - point(syllable)) * at);
        phase += f0 / SYNTH_RATE;
        double pulse = 0.0;
        if (phase >= 1.0) {
            phase -= 1.0;
            pulse = 1.0;
        }
        // Each syllable swells and fades; the last sixth of it is silence.
        const double sounding = at / 0.85;
        const double envelope = sounding < 1.0 ? std::sin(M_PI * sounding) : 0.0;
        const double value = (first.Step(pulse) + 0.6 * second.Step(pulse)) * envelope;
        raw[size_t(i)] = value;
        largest = std::max(largest, std::abs(value));
    }
    std::vector<int16_t> out(static_cast<size_t>(frames));
    // When every value is 0, as for a single frame, the line stays silent instead of dividing by
    // zero.
    const double scale = largest > 0.0 ? double(peak) / largest : 0.0;
    for (int32_t i = 0; i < frames; ++i) out[size_t(i)] = Clip(raw[size_t(i)] * scale);
    return out;
}

std::vector<uint8_t> PCM_Bytes(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (const int16_t value : samples) {
        // Split by bit pattern, whatever the host's byte order: -2 is stored as FE, FF.
        bytes.push_back(uint8_t(uint16_t(value) & 0xFF));
        bytes.push_back(uint8_t(uint16_t(value) >> 8));
    }
    return bytes;
}
