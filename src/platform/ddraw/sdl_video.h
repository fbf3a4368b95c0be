#pragma once
#include <cstdint>
#include <vector>

#include "platform/ddraw/video_backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The display of a desktop through SDL2: one window (made here, or one that
// the program already has) with a streaming RGB565 texture the size of the
// mode. Full screen scales the picture onto the desktop. 8-bit frames are
// turned into 5-6-5 pixels through their palette. Runs with SDL's dummy
// driver too. Main thread only.
class SdlVideoBackend : public VideoBackend {
public:
    // A window given here is used instead of a new one and is not destroyed.
    explicit SdlVideoBackend(SDL_Window* window = nullptr);
    ~SdlVideoBackend() override;
    SdlVideoBackend(const SdlVideoBackend&) = delete;
    SdlVideoBackend& operator=(const SdlVideoBackend&) = delete;

    // Starts SDL's video; false (with nothing held) when it cannot.
    bool Open();

    // Every size SDL lists for the first display, at 8 and 16 bits.
    std::vector<VideoMode> Display_Modes() override;
    VideoMode Desktop_Mode() override;
    // Any size up to 4096 × 4096 at 8 or 16 bits.
    bool Set_Mode(const VideoMode& mode, bool full_screen) override;
    void Restore_Mode() override;
    void Pixel_Masks(uint32_t& red, uint32_t& green, uint32_t& blue) override;
    uint32_t Capabilities() override;
    // SDL cannot tell; a fixed 64 MB.
    uint32_t Video_Memory() override { return 64u * 1024u * 1024u; }
    // The window is neither minimised nor hidden.
    bool Has_Focus() override;
    // Memory never goes away here.
    uint32_t Loss_Count() override { return 0; }
    void Present(const VideoFrame& frame) override;

    // Draws the last frame again and reads the window's picture back as
    // 0xAARRGGBB rows. False when there is no frame or reading fails.
    bool Read_Window_Pixels(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height);

    SDL_Window* Window() const { return TheWindow; }

private:
    bool Make_Texture(int32_t width, int32_t height);
    void Draw();

    bool Opened = false;
    bool OwnsWindow = false;
    SDL_Window* TheWindow;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    int32_t TextureWidth = 0;
    int32_t TextureHeight = 0;
    bool HaveFrame = false;
    std::vector<uint16_t> Staging;
};
