/*
 * Checks the synthesised tones, noise and voices by measuring the samples. Peak gives loudness
 * over a stretch, Crossings stands for frequency or brightness, and Pitch_Period finds a voice's
 * fundamental. The tests also compare whole results to show that equal inputs give equal samples,
 * and that a length of zero or less gives none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio/audio_synth_writer.h"

namespace {

// The end is held to the sample count, so the default covers everything. Samples are widened
// before abs, as −32768 has no positive counterpart in 16 bits.
int32_t Peak(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX)
{
    int32_t peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(int32_t(samples[i])));
    return peak;
}

// Sign changes from one sample to the next: twice the frequency for a tone.
int32_t Crossings(const std::vector<int16_t>& samples)
{
    int32_t count = 0;
    // Zero counts as positive, so a sample of exactly 0 between two signs makes one crossing, not
    // two.
    for (size_t i = 1; i < samples.size(); ++i) count += (samples[i - 1] < 0) != (samples[i] < 0);
    return count;
}

// The lag (in samples) of the strongest self-similarity between 2.5 and
// 15 ms: the pitch period of a voiced stretch.
int32_t Pitch_Period(const std::vector<int16_t>& samples, size_t from, size_t length)
{
    int32_t best = 0;
    double best_sum = 0.0;
    for (int32_t lag = SYNTH_RATE / 400; lag <= SYNTH_RATE / 66; ++lag) {
        double sum = 0.0;
        for (size_t i = from; i < from + length; ++i) sum += double(samples[i]) * samples[i + size_t(lag)];
        if (sum > best_sum) {
            best_sum = sum;
            best = lag;
        }
    }
    return best;
}

TEST(AudioSynth, TonesHaveTheirPitchLevelAndShape)
{
    const std::vector<int16_t> steady = Synthesise_Tone(441.0, SYNTH_RATE, 10000, false);
    ASSERT_EQ(steady.size(), size_t(SYNTH_RATE));
    // A tone changes sign twice a cycle, so 441 cycles give 882; the tolerance covers the two
    // ends.
    EXPECT_NEAR(Crossings(steady), 882, 2) << "441 cycles in a second";
    // The range leaves out both ends, where the ramps lower the level.
    EXPECT_NEAR(Peak(steady, 2000, 20000), 10000, 30) << "holds its level";
    EXPECT_LT(Peak(steady, 0, 10), 1000) << "ramps in";
    EXPECT_LT(Peak(steady, steady.size() - 10), 1000) << "ramps out";

    const std::vector<int16_t> decaying = Synthesise_Tone(441.0, 4410, 10000, true);
    EXPECT_GT(Peak(decaying, 0, 200), 9000);
    EXPECT_LT(Peak(decaying, 4300), 300) << "dies away to silence";

    EXPECT_TRUE(Synthesise_Tone(441.0, 0, 10000, false).empty());
    EXPECT_TRUE(Synthesise_Tone(441.0, -5, 10000, true).empty());
}

TEST(AudioSynth, NoiseFollowsItsSeedAndDarkensWithSmoothing)
{
    const std::vector<int16_t> white = Synthesise_Noise(7, SYNTH_RATE / 2, 12000, 0.0);
    EXPECT_EQ(white, Synthesise_Noise(7, SYNTH_RATE / 2, 12000, 0.0));
    EXPECT_NE(white, Synthesise_Noise(8, SYNTH_RATE / 2, 12000, 0.0));
    const std::vector<int16_t> dark = Synthesise_Noise(7, SYNTH_RATE / 2, 12000, 0.9);
    // Less than a third of the crossings remain, a sign that the fast changes are gone.
    EXPECT_LT(Crossings(dark) * 3, Crossings(white)) << "smoothing keeps the low frequencies";
    for (const auto* noise : {&white, &dark}) {
        EXPECT_GT(Peak(*noise, 0, 2000), 4000) << "loud at first";
        EXPECT_LT(Peak(*noise, noise->size() - 100), 200) << "silent at the end";
    }
}

// The same name always sounds the same; another name has another contour,
// and the pitch scale moves the voice's fundamental.
TEST(AudioSynth, VoicesDifferByNameAndFollowThePitch)
{
    const std::vector<int16_t> line = Synthesise_Voice("EVA_LowPower", SYNTH_RATE, 1.0, 16000);
    ASSERT_EQ(line.size(), size_t(SYNTH_RATE));
    EXPECT_EQ(line, Synthesise_Voice("EVA_LowPower", SYNTH_RATE, 1.0, 16000));
    // The peak is exact, so the level asked for is the loudest sample and not a rough guide.
    EXPECT_EQ(Peak(line), 16000);
    EXPECT_NE(line, Synthesise_Voice("EVA_UnitLost", SYNTH_RATE, 1.0, 16000));

    // The middle of the first syllable (every line has two to four).
    const size_t at = SYNTH_RATE / 10, length = 1200;
    const std::vector<int16_t> deep = Synthesise_Voice("EVA_LowPower", SYNTH_RATE, 0.5, 16000);
    const int32_t period = Pitch_Period(line, at, length);
    // Guards the divisions below, since a period of 0 means that no pitch was found.
    ASSERT_GT(period, 0);
    // Frequency is rate over period, and half the pitch should double the period. Periods are
    // whole samples, so a tenth of the frequency is allowed as error.
    EXPECT_NEAR(SYNTH_RATE / double(period), SYNTH_RATE / double(Pitch_Period(deep, at, length)) * 2.0,
                SYNTH_RATE / double(period) * 0.1)
        << "half the pitch, half the fundamental";
    EXPECT_TRUE(Synthesise_Voice("x", 0, 1.0, 16000).empty());
    EXPECT_EQ(Peak(Synthesise_Voice(nullptr, 2000, 1.0, 8000)), 8000) << "a null name is the empty name";
}

}  // namespace
