/*
 * Acts as a display held wholly in memory, so the calls of a video backend can be driven and
 * checked without a screen. Present copies the pixels and the palette of a frame, and Frame_Color
 * later decodes one pixel from those copies, by palette or by masks. Set_Failing and Fails share
 * one word with a bit for each call. Set_Focus depends on the full-screen flag left by Set_Mode
 * when it decides whether surfaces are lost.
 */
#include "platform/ddraw/memory_video.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/ddraw/ddraw.h"

namespace {

// An n-bit channel widened to 8 bits by repeating its bits.
uint32_t Widen(uint32_t pixel, uint32_t mask)
{
    if (mask == 0) {
        return 0;
    }
    const int low = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    uint32_t value = (pixel & mask) >> low;
    if (bits >= 8) {
        return value >> (bits - 8);
    }
    // Repeats the channel until at least 8 bits are filled, then keeps the top 8. For 5 bits, 22
    // (10110) becomes 1011010110, and dropping the low 2 bits gives 181, so that 31 widens to a
    // full 255.
    uint32_t wide = 0;
    for (int filled = 0; filled < 8; filled += bits) {
        wide = (wide << bits) | value;
    }
    const int total = ((8 + bits - 1) / bits) * bits;
    return (wide >> (total - 8)) & 0xFF;
}

}  // namespace

MemoryVideoBackend::MemoryVideoBackend()
    : CapabilityBits(DDCAPS_BLT | DDCAPS_BLTCOLORFILL | DDCAPS_BLTSTRETCH | DDCAPS_CANCLIP)
{
    for (const int bits : {8, 16}) {
        for (const auto& size : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}, std::pair{1280, 1024}}) {
            Modes.push_back(VideoMode{size.first, size.second, bits});
        }
    }
}

bool MemoryVideoBackend::Set_Mode(const VideoMode& mode, bool full_screen)
{
    if (std::find(Modes.begin(), Modes.end(), mode) == Modes.end()) {
        return false;
    }
    Current = mode;
    FullScreen = full_screen;
    return true;
}

void MemoryVideoBackend::Restore_Mode()
{
    Current = VideoMode();
    FullScreen = false;
}

void MemoryVideoBackend::Pixel_Masks(uint32_t& red, uint32_t& green, uint32_t& blue)
{
    red = RedMask;
    green = GreenMask;
    blue = BlueMask;
}

bool MemoryVideoBackend::Fails(VideoCall call)
{
    return (FailingCalls & (1u << uint32_t(call))) != 0;
}

void MemoryVideoBackend::Set_Failing(VideoCall call, bool failing)
{
    const uint32_t bit = 1u << uint32_t(call);
    FailingCalls = failing ? (FailingCalls | bit) : (FailingCalls & ~bit);
}

void MemoryVideoBackend::Set_Focus(bool focus)
{
    // Only the change from focused to unfocused counts, so repeated calls with false add one loss.
    if (Focus && !focus && FullScreen) {
        Lose_Surfaces();
    }
    Focus = focus;
}

void MemoryVideoBackend::Present(const VideoFrame& frame)
{
    ++Presents;
    LastFrame = frame;
    // The caller may reuse its memory after the call, so LastFrame must point at these copies.
    LastPixels.assign(frame.Pixels, frame.Pixels + size_t(frame.Pitch) * size_t(frame.Height));
    LastFrame.Pixels = LastPixels.data();
    if (frame.Palette != nullptr) {
        LastPalette.assign(frame.Palette, frame.Palette + 256);
        LastFrame.Palette = LastPalette.data();
    } else {
        LastPalette.clear();
    }
}

uint32_t MemoryVideoBackend::Frame_Color(int32_t x, int32_t y) const
{
    if (LastPixels.empty() || x < 0 || y < 0 || x >= LastFrame.Width || y >= LastFrame.Height) {
        return 0;
    }
    const uint8_t* row = LastPixels.data() + size_t(y) * size_t(LastFrame.Pitch);
    if (LastFrame.Bits == 8) {
        return LastPalette.empty() ? 0 : LastPalette[row[x]];
    }
    uint16_t pixel;
    std::memcpy(&pixel, row + x * 2, 2);
    return (Widen(pixel, LastFrame.RedMask) << 16) | (Widen(pixel, LastFrame.GreenMask) << 8) |
           Widen(pixel, LastFrame.BlueMask);
}
