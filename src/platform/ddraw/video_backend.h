#pragma once
#include <cstdint>
#include <vector>

// What the DirectDraw stand-in asks of the machine's display: the modes it
// offers, the 16-bit pixel layout, the blitter's abilities, the size of video
// memory, the focus, and where a finished frame goes. Two implementations:
// MemoryVideoBackend (headless, configurable) and SdlVideoBackend (a window).
// Every call comes from the main thread.

struct VideoMode {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Bits = 0;

    constexpr bool operator==(const VideoMode&) const = default;
};

// A picture handed to the display: rows of 8-bit indices (with a palette of
// 256 0x00RRGGBB colors) or of 16-bit pixels in the masks' layout.
struct VideoFrame {
    const uint8_t* Pixels = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Pitch = 0;
    int32_t Bits = 0;
    uint32_t RedMask = 0;
    uint32_t GreenMask = 0;
    uint32_t BlueMask = 0;
    const uint32_t* Palette = nullptr;
};

// Stand-in calls that a backend may be told to fail, so that every reported
// failure of the layers above can be reached.
enum class VideoCall : uint32_t {
    Create,
    CooperativeLevel,
    SetMode,
    RestoreMode,
    CreateSurface,
    CreatePalette,
    CreateClipper,
    GetCaps,
    GetDisplayMode,
    Restore,
    Blt,
};

class VideoBackend {
public:
    virtual ~VideoBackend() = default;

    virtual std::vector<VideoMode> Display_Modes() = 0;
    // The mode of the desktop, which is back after Restore_Mode.
    virtual VideoMode Desktop_Mode() = 0;
    virtual bool Set_Mode(const VideoMode& mode, bool full_screen) = 0;
    virtual void Restore_Mode() = 0;
    // Layout of 16-bit pixels.
    virtual void Pixel_Masks(uint32_t& red, uint32_t& green, uint32_t& blue) = 0;
    // DDCAPS_* bits of the blitter.
    virtual uint32_t Capabilities() = 0;
    // Total video memory in bytes.
    virtual uint32_t Video_Memory() = 0;
    virtual bool Has_Focus() = 0;
    // Changes whenever the display takes video memory away: surfaces held in
    // video memory are then lost until restored.
    virtual uint32_t Loss_Count() = 0;
    virtual bool Fails(VideoCall /*call*/) { return false; }
    virtual void Present(const VideoFrame& frame) = 0;
};

// The backend DirectDrawCreate uses; not owned. Null (the start) makes
// DirectDrawCreate fail.
void Set_Video_Backend(VideoBackend* backend);
VideoBackend* Get_Video_Backend();
