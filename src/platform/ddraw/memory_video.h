#pragma once
#include <cstdint>
#include <vector>

#include "platform/ddraw/video_backend.h"

// The headless display: everything it reports is a public setting, and the
// frames it is given are kept for pictures to be checked.
class MemoryVideoBackend : public VideoBackend {
public:
    // 640×480, 800×600, 1024×768 and 1280×1024 at 8 and 16 bits; a 1024×768
    // 16-bit desktop; 5-6-5 pixels; a blitter that fills and stretches;
    // 8 MB of video memory; focus.
    MemoryVideoBackend();

    std::vector<VideoMode> Display_Modes() override { return Modes; }
    VideoMode Desktop_Mode() override { return Desktop; }
    // Any listed mode.
    bool Set_Mode(const VideoMode& mode, bool full_screen) override;
    void Restore_Mode() override;
    void Pixel_Masks(uint32_t& red, uint32_t& green, uint32_t& blue) override;
    uint32_t Capabilities() override { return CapabilityBits; }
    uint32_t Video_Memory() override { return VideoMemoryBytes; }
    bool Has_Focus() override { return Focus; }
    uint32_t Loss_Count() override { return Losses; }
    bool Fails(VideoCall call) override;
    void Present(const VideoFrame& frame) override;

    // Takes the video memory away, as another program taking the screen does.
    void Lose_Surfaces() { ++Losses; }
    // Losing the focus in full screen also loses the surfaces.
    void Set_Focus(bool focus);
    // Makes a stand-in call fail until cleared.
    void Set_Failing(VideoCall call, bool failing);

    // The last presented frame as 0x00RRGGBB, components widened from the
    // frame's pixel layout (bits repeated into the low end); 0 off the frame.
    uint32_t Frame_Color(int32_t x, int32_t y) const;

    std::vector<VideoMode> Modes;
    VideoMode Desktop{1024, 768, 16};
    uint32_t RedMask = 0xF800;
    uint32_t GreenMask = 0x07E0;
    uint32_t BlueMask = 0x001F;
    uint32_t CapabilityBits;
    uint32_t VideoMemoryBytes = 8 * 1024 * 1024;

    // The mode set, and whether full screen (0 × 0 when none).
    VideoMode Current;
    bool FullScreen = false;

    int32_t Presents = 0;
    VideoFrame LastFrame;
    std::vector<uint8_t> LastPixels;
    std::vector<uint32_t> LastPalette;

private:
    bool Focus = true;
    uint32_t Losses = 0;
    uint32_t FailingCalls = 0;
};
