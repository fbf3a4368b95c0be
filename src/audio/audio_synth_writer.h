#pragma once
#include <cstdint>
#include <vector>

// Generated mono 16-bit sounds at SYNTH_RATE for tests, tools and the demo
// data. Every result follows from the arguments alone: the same call gives
// the same samples on every run.

constexpr int32_t SYNTH_RATE = 22050;

// A sine of that frequency, `frames` long, reaching `peak`. A decaying tone
// falls in a straight line from its peak to silence (a click or a bell);
// a steady one holds its level between 5 ms ramps, so that notes put one
// after another do not click. Empty for a frame count of 0 or less.
std::vector<int16_t> Synthesise_Tone(double frequency, int32_t frames, int32_t peak, bool decaying);

// Noise from a fixed generator started at `seed`, through a one-pole
// low-pass (`smoothing` 0 keeps it white, towards 1 it grows darker: a shot
// near 0.3, an explosion near 0.9), rising within 2 ms and dying away
// quadratically to silence at the end.
std::vector<int16_t> Synthesise_Noise(uint32_t seed, int32_t frames, int32_t peak, double smoothing);

// A voice-like line: a pulse train through two fixed formants, in two to
// four syllables whose pitch contour comes from the CRC of `name`, so that
// lines of different names differ audibly. `pitch` scales the contour (1 a
// middle voice, below it a deeper one). Normalised to `peak`.
std::vector<int16_t> Synthesise_Voice(const char* name, int32_t frames, double pitch, int32_t peak);

// Little-endian bytes of the samples, as a PCM WAV or bank entry holds them.
std::vector<uint8_t> PCM_Bytes(const std::vector<int16_t>& samples);
