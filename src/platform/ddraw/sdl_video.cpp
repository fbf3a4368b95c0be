/*
 * Shows frames through SDL: a window, a renderer and one RGB565 texture that is made again
 * whenever the frame size changes. Open must succeed before Set_Mode, which creates the window and
 * renderer on first use and keeps them for later modes. Present uploads 5-6-5 pixels directly or
 * converts 8-bit ones through Staging, then Draw puts the texture on the window.
 * Read_Window_Pixels relies on that texture still holding the last frame, which HaveFrame records.
 */
#include "platform/ddraw/sdl_video.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/ddraw/ddraw.h"

namespace {

constexpr int32_t MAX_SIDE = 4096;

// Drops the low 3, 2 and 3 bits of red, green and blue. For example 0xFF8040 gives 0xF800 | 0x0400
// | 0x0008 = 0xFC08.
uint16_t To_565(uint32_t rgb)
{
    return uint16_t((((rgb >> 16) & 0xF8) << 8) | (((rgb >> 8) & 0xFC) << 3) | ((rgb & 0xFF) >> 3));
}

}  // namespace

SdlVideoBackend::SdlVideoBackend(SDL_Window* window) : TheWindow(window) {}

SdlVideoBackend::~SdlVideoBackend()
{
    // Taken down in the reverse order of making: the texture belongs to the renderer, the renderer
    // to the window, and all of them need the video subsystem.
    if (Texture != nullptr) {
        SDL_DestroyTexture(Texture);
    }
    if (Renderer != nullptr) {
        SDL_DestroyRenderer(Renderer);
    }
    if (OwnsWindow && TheWindow != nullptr) {
        SDL_DestroyWindow(TheWindow);
    }
    if (Opened) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlVideoBackend::Open()
{
    if (!Opened) {
        Opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    return Opened;
}

std::vector<VideoMode> SdlVideoBackend::Display_Modes()
{
    std::vector<VideoMode> modes;
    if (!Opened) {
        return modes;
    }
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
            continue;
        }
        for (const int bits : {8, 16}) {
            const VideoMode entry{mode.w, mode.h, bits};
            // SDL lists a size once for each refresh rate and pixel format, so the same entry
            // would otherwise appear several times.
            if (std::find(modes.begin(), modes.end(), entry) == modes.end()) {
                modes.push_back(entry);
            }
        }
    }
    return modes;
}

VideoMode SdlVideoBackend::Desktop_Mode()
{
    SDL_DisplayMode mode;
    if (!Opened || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return VideoMode{640, 480, 16};
    }
    return VideoMode{mode.w, mode.h, int32_t(SDL_BITSPERPIXEL(mode.format))};
}

bool SdlVideoBackend::Make_Texture(int32_t width, int32_t height)
{
    if (Texture != nullptr && TextureWidth == width && TextureHeight == height) {
        return true;
    }
    if (Texture != nullptr) {
        SDL_DestroyTexture(Texture);
    }
    Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    // A failed creation leaves the size at 0 × 0, so the next call tries again instead of matching
    // the old size.
    TextureWidth = Texture != nullptr ? width : 0;
    TextureHeight = Texture != nullptr ? height : 0;
    // A new texture has no picture yet, so reading back is refused until the next Present fills
    // it.
    HaveFrame = false;
    return Texture != nullptr;
}

// A failure part of the way keeps the window or renderer already made, and a later call goes on
// from there.
bool SdlVideoBackend::Set_Mode(const VideoMode& mode, bool full_screen)
{
    if (!Opened || (mode.Bits != 8 && mode.Bits != 16) || mode.Width < 1 || mode.Height < 1 ||
        mode.Width > MAX_SIDE || mode.Height > MAX_SIDE) {
        return false;
    }
    if (TheWindow == nullptr) {
        TheWindow = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mode.Width, mode.Height, 0);
        if (TheWindow == nullptr) {
            return false;
        }
        OwnsWindow = true;
    }
    if (Renderer == nullptr) {
        Renderer = SDL_CreateRenderer(TheWindow, -1, 0);
        if (Renderer == nullptr) {
            // With no flags SDL picks a driver itself; the software renderer is asked for by name
            // only when that fails.
            Renderer = SDL_CreateRenderer(TheWindow, -1, SDL_RENDERER_SOFTWARE);
        }
        if (Renderer == nullptr) {
            return false;
        }
    }
    if (full_screen) {
        SDL_SetWindowFullscreen(TheWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen is left first, so that the new size applies to an ordinary window.
        SDL_SetWindowFullscreen(TheWindow, 0);
        SDL_SetWindowSize(TheWindow, mode.Width, mode.Height);
    }
    // Drawing is scaled from the mode's size to the real output with its proportions kept, which
    // may leave bars at the edges.
    SDL_RenderSetLogicalSize(Renderer, mode.Width, mode.Height);
    return Make_Texture(mode.Width, mode.Height);
}

void SdlVideoBackend::Restore_Mode()
{
    if (TheWindow != nullptr) {
        SDL_SetWindowFullscreen(TheWindow, 0);
    }
}

void SdlVideoBackend::Pixel_Masks(uint32_t& red, uint32_t& green, uint32_t& blue)
{
    red = 0xF800;
    green = 0x07E0;
    blue = 0x001F;
}

uint32_t SdlVideoBackend::Capabilities()
{
    return DDCAPS_BLT | DDCAPS_BLTCOLORFILL | DDCAPS_BLTSTRETCH | DDCAPS_CANCLIP;
}

bool SdlVideoBackend::Has_Focus()
{
    if (TheWindow == nullptr) {
        return true;
    }
    return (SDL_GetWindowFlags(TheWindow) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void SdlVideoBackend::Draw()
{
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    // The clear also blackens the bars outside the logical size, which the texture does not cover.
    SDL_RenderClear(Renderer);
    SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
}

void SdlVideoBackend::Present(const VideoFrame& frame)
{
    if (Renderer == nullptr || frame.Pixels == nullptr || !Make_Texture(frame.Width, frame.Height)) {
        return;
    }
    // Only this exact layout matches the texture bit for bit. A 16-bit frame with other masks is
    // not shown, and the previous picture stays.
    const bool native = frame.Bits == 16 && frame.RedMask == 0xF800 && frame.GreenMask == 0x07E0 &&
                        frame.BlueMask == 0x001F;
    if (native) {
        SDL_UpdateTexture(Texture, nullptr, frame.Pixels, frame.Pitch);
    } else if (frame.Bits == 8 && frame.Palette != nullptr) {
        // The palette is converted once per frame, so each pixel costs one table lookup.
        uint16_t colors[256];
        for (int i = 0; i < 256; ++i) {
            colors[i] = To_565(frame.Palette[i]);
        }
        Staging.resize(size_t(frame.Width) * size_t(frame.Height));
        for (int32_t y = 0; y < frame.Height; ++y) {
            const uint8_t* in = frame.Pixels + size_t(y) * size_t(frame.Pitch);
            uint16_t* out = Staging.data() + size_t(y) * size_t(frame.Width);
            for (int32_t x = 0; x < frame.Width; ++x) {
                out[x] = colors[in[x]];
            }
        }
        // Staging rows are packed without padding, so the pitch is 2 bytes a pixel whatever the
        // frame's own pitch was.
        SDL_UpdateTexture(Texture, nullptr, Staging.data(), frame.Width * 2);
    } else {
        return;
    }
    HaveFrame = true;
    Draw();
    SDL_RenderPresent(Renderer);
}

bool SdlVideoBackend::Read_Window_Pixels(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height)
{
    if (!HaveFrame || Renderer == nullptr) {
        return false;
    }
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(Renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        return false;
    }
    // Read the whole output, unscaled, whatever the logical size.
    SDL_RenderSetLogicalSize(Renderer, 0, 0);
    SDL_RenderSetViewport(Renderer, nullptr);
    // The back buffer is undefined after a present, so the picture is drawn again and read before
    // the next one.
    Draw();
    pixels.assign(size_t(w) * size_t(h), 0);
    const bool read = SDL_RenderReadPixels(Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
    SDL_RenderPresent(Renderer);
    // Puts back the scaling that was turned off for reading; without it later frames would ignore
    // the logical size.
    SDL_RenderSetLogicalSize(Renderer, TextureWidth, TextureHeight);
    width = w;
    height = h;
    return read;
}
