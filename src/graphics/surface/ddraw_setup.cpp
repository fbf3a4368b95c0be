/*
 * Owns the DirectDraw object, the display mode and the 8-bit palette, all held in globals shared
 * by these functions. Set_Video_Mode creates the object if needed, switches the mode, replaces the
 * palette object and probes the blitter; Restore_Screen_Mode undoes this. Set_Screen_Palette
 * copies colours into CurrentPalette, then PaletteEntries, then the hardware, attaching the
 * palette object to PaletteSurface on first use. Fade_Screen_Palette repeats that path for each
 * step. Functions that need the object or the surface return early while it is null.
 */
#include "graphics/surface/ddraw_setup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/clock.h"
#include "foundation/debug.h"
#include "graphics/surface/dsurface.h"
#include "graphics/color/palette.h"
#include "platform/win32/message_box.h"

HWND MainWindow = nullptr;
std::atomic<bool> WindowedMode = false;
std::atomic<bool> GameInFocus = true;

IDirectDraw* DirectDrawObject = nullptr;
IDirectDrawPalette* DirectDrawPalette = nullptr;
// The driver's form of the colours. Set_Video_Mode creates a new palette object from whatever
// these hold at that time.
PALETTEENTRY PaletteEntries[256];
IDirectDrawSurface* PaletteSurface = nullptr;
// True once PaletteSurface has accepted the present DirectDrawPalette; it must be cleared whenever
// that object goes, or the next one would never be attached.
bool PaletteAttached = false;
uint8_t CurrentPalette[768];
int32_t ScreenModeWidth = 0;
int32_t ScreenModeHeight = 0;
int32_t ScreenModeBits = 0;

namespace {

void Release_Palette_Object()
{
    if (DirectDrawPalette != nullptr) {
        DirectDrawPalette->Release();
        DirectDrawPalette = nullptr;
    }
    PaletteAttached = false;
}

bool Create_Direct_Draw()
{
    // On failure the global is set back to null, because the other functions take a non-null
    // pointer as a usable object.
    const int32_t result = DirectDrawCreate(nullptr, &DirectDrawObject, nullptr);
    if (result != DD_OK) {
        DirectDrawObject = nullptr;
        Report_DirectDraw_Error(result, false);
        return false;
    }
    return true;
}

void Set_Cooperative_Level()
{
    // WindowedMode is read only here, so a change takes effect at the next Prep_Direct_Draw or
    // when Set_Video_Mode creates an object.
    const uint32_t flags = WindowedMode ? DDSCL_NORMAL : DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
    const int32_t result = DirectDrawObject->SetCooperativeLevel(MainWindow, flags);
    if (result != DD_OK) {
        Report_DirectDraw_Error(result, false);
    }
}

// The descriptor belongs to the enumeration, so it is copied. DDENUMRET_OK asks for the next mode.
int32_t Collect_Mode(DDSURFACEDESC* desc, void* context)
{
    static_cast<std::vector<DDSURFACEDESC>*>(context)->push_back(*desc);
    return DDENUMRET_OK;
}

}  // namespace

void Report_DirectDraw_Error(int32_t result, bool show_success)
{
    if (result == DD_OK) {
        if (show_success) {
            MessageBoxA(MainWindow, "Direct Draw operation processed without error", "Note", MB_OK);
        }
        return;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "DDRAW.DLL Error code = %08X", unsigned(result));
    MessageBoxA(MainWindow, text, "Direct X", MB_OK | MB_ICONEXCLAMATION);
}

void Prep_Direct_Draw()
{
    if (DirectDrawObject == nullptr && !Create_Direct_Draw()) {
        return;
    }
    Set_Cooperative_Level();
}

// The palette goes before the object that created it. Both pointers end up null, so a second call
// does nothing.
void Close_Direct_Draw()
{
    Release_Palette_Object();
    if (DirectDrawObject != nullptr) {
        DirectDrawObject->Release();
        DirectDrawObject = nullptr;
    }
}

bool Set_Video_Mode(HWND /*window*/, int width, int height, int bits_per_pixel)
{
    Mono_Printf("Prep direct draw.\n");
    // An object that already exists keeps its cooperative level; a new one needs it set before the
    // mode can be changed.
    if (DirectDrawObject == nullptr) {
        if (!Create_Direct_Draw()) {
            return false;
        }
        Set_Cooperative_Level();
    }
    Mono_Printf("SetDisplayMode: %dx%dx%d\n", width, height, bits_per_pixel);
    // Tested before the casts, which would turn -1 into 4,294,967,295.
    if (width <= 0 || height <= 0 || bits_per_pixel <= 0 ||
        DirectDrawObject->SetDisplayMode(uint32_t(width), uint32_t(height), uint32_t(bits_per_pixel)) != DD_OK) {
        Mono_Printf("SetDisplayMode failed\n");
        return false;
    }
    // Recorded only once the driver has accepted the mode, so a refused one leaves the previous
    // numbers in place.
    ScreenModeWidth = width;
    ScreenModeHeight = height;
    ScreenModeBits = bits_per_pixel;

    // A palette object belongs to 8-bit modes only; a new mode gets a new one.
    Release_Palette_Object();
    if (bits_per_pixel == 8) {
        Mono_Printf("CreatePalette\n");
        const int32_t result =
            DirectDrawObject->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, PaletteEntries, &DirectDrawPalette, nullptr);
        if (result != DD_OK) {
            DirectDrawPalette = nullptr;
            Report_DirectDraw_Error(result, false);
            Mono_Printf("CreatePalette failed\n");
            return false;
        }
    }
    Probe_Blitter();
    Mono_Printf("Display mode set\n");
    return true;
}

void Restore_Screen_Mode()
{
    // The mode is restored first, while the object still exists; Close_Direct_Draw then drops it.
    if (DirectDrawObject != nullptr) {
        const int32_t result = DirectDrawObject->RestoreDisplayMode();
        if (result != DD_OK) {
            Report_DirectDraw_Error(result, false);
        }
    }
    ScreenModeWidth = 0;
    ScreenModeHeight = 0;
    ScreenModeBits = 0;
    Close_Direct_Draw();
}

uint32_t Get_Video_Memory_Size()
{
    IDirectDraw* object = DirectDrawObject;
    // Works before any mode is set: a temporary object is created for the query and released at
    // the end, leaving the global untouched.
    const bool temporary = object == nullptr;
    if (temporary) {
        const int32_t result = DirectDrawCreate(nullptr, &object, nullptr);
        if (result != DD_OK) {
            Report_DirectDraw_Error(result, false);
            return 0;
        }
    }
    uint64_t size = 0;
    DDCAPS caps;
    if (object->GetCaps(&caps, nullptr) == DD_OK) {
        size = caps.dwVidMemTotal;
        Mono_Printf("DDraw returnded actual VRAM of %u bytes (%uMb)\n", unsigned(size), unsigned(size >> 20));
        DDSURFACEDESC mode;
        if (object->GetDisplayMode(&mode) == DD_OK) {
            const uint32_t bits = mode.ddpfPixelFormat.dwRGBBitCount;
            Mono_Printf("Current display size is %ux%ux%u. Pitch is %d\n", unsigned(mode.dwWidth),
                        unsigned(mode.dwHeight), unsigned(bits), int(mode.lPitch));
            // The desktop's share is added to the reported total: 640 × 480 at 16 bits adds
            // 614,400 bytes. If the display mode cannot be read, the total stands alone.
            size += uint64_t(mode.dwWidth) * mode.dwHeight * (bits / 8);
        }
        // Rounds down to a whole megabyte unless the size is within 128 KB of the next: 7 MB + 900
        // KB gives 8 MB, 7 MB + 800 KB gives 7 MB.
        size = (size + 131072) & ~uint64_t(0xFFFFF);
        // 0xFFF00000 is the largest whole number of megabytes that fits the 32-bit result.
        size = std::min<uint64_t>(size, 0xFFF00000u);
        Mono_Printf("Adjusted VRAM size is %u bytes (%uMb)\n", unsigned(size), unsigned(size >> 20));
    }
    if (temporary) {
        object->Release();
    }
    return uint32_t(size);
}

uint32_t Get_Blitter_Capabilities()
{
    if (DirectDrawObject == nullptr) {
        return 0;
    }
    DDCAPS caps;
    const int32_t result = DirectDrawObject->GetCaps(&caps, nullptr);
    if (result != DD_OK) {
        Report_DirectDraw_Error(result, false);
        return 0;
    }
    // Translates driver bits to the BLITTER_ constants; a new ability needs an entry here as well
    // as a constant.
    static constexpr struct {
        uint32_t Driver;
        uint32_t Ours;
    } map[] = {
        {DDCAPS_BLT, BLITTER_HARDWARE},
        {DDCAPS_BLTQUEUE, BLITTER_QUEUED},
        {DDCAPS_PALETTEVSYNC, BLITTER_PALETTE_VSYNC},
        {DDCAPS_BANKSWITCHED, BLITTER_BANK_SWITCHED},
        {DDCAPS_BLTCOLORFILL, BLITTER_COLOUR_FILL},
        {DDCAPS_NOHARDWARE, BLITTER_NO_HARDWARE},
        {DDCAPS_BLTSTRETCH, BLITTER_STRETCH},
    };
    uint32_t bits = 0;
    for (const auto& entry : map) {
        if (caps.dwCaps & entry.Driver) {
            bits |= entry.Ours;
        }
    }
    return bits;
}

std::vector<ScreenModeSize> List_Screen_Modes(int min_width, int min_height, int max_width, int max_height,
                                              int bits_per_pixel)
{
    std::vector<ScreenModeSize> sizes;
    if (DirectDrawObject == nullptr) {
        return sizes;
    }
    std::vector<DDSURFACEDESC> modes;
    // The result is not tested: an enumeration that fails at once leaves the list empty, and so
    // the answer too.
    DirectDrawObject->EnumDisplayModes(0, nullptr, &modes, Collect_Mode);
    for (const DDSURFACEDESC& mode : modes) {
        const int width = int(mode.dwWidth);
        const int height = int(mode.dwHeight);
        if (width >= min_width && width <= max_width && height >= min_height && height <= max_height &&
            int(mode.ddpfPixelFormat.dwRGBBitCount) == bits_per_pixel) {
            sizes.push_back(ScreenModeSize{width, height});
        }
    }
    std::sort(sizes.begin(), sizes.end(), [](const ScreenModeSize& a, const ScreenModeSize& b) {
        return a.Width != b.Width ? a.Width < b.Width : a.Height < b.Height;
    });
    return sizes;
}

void Set_Screen_Palette(const uint8_t* palette)
{
    if (palette == nullptr) {
        return;
    }
    // Passing CurrentPalette itself is allowed and sends the stored colours to the hardware again.
    // The copy is kept even without a screen, so a later call can do that.
    if (palette != CurrentPalette) {
        std::memmove(CurrentPalette, palette, sizeof(CurrentPalette));
    }
    if (DirectDrawObject == nullptr || PaletteSurface == nullptr) {
        return;
    }
    for (int i = 0; i < 256; ++i) {
        PaletteEntries[i].peRed = CurrentPalette[i * 3];
        PaletteEntries[i].peGreen = CurrentPalette[i * 3 + 1];
        PaletteEntries[i].peBlue = CurrentPalette[i * 3 + 2];
    }
    if (DirectDrawPalette == nullptr) {
        return;
    }
    // Attached at the first palette change after a new palette object. A refusal leaves the flag
    // false, so the next call tries again.
    if (!PaletteAttached) {
        const int32_t result = PaletteSurface->SetPalette(DirectDrawPalette);
        if (result != DD_OK) {
            Report_DirectDraw_Error(result, false);
        } else {
            PaletteAttached = true;
        }
    }
    const int32_t result = DirectDrawPalette->SetEntries(0, 0, 256, PaletteEntries);
    if (result != DD_OK) {
        Report_DirectDraw_Error(result, false);
    }
}

// Blocks until the duration is over, running the callback on this thread. Without a surface, or at
// a depth above 8 bits, it returns at once and never calls back.
void Fade_Screen_Palette(const PaletteClass& target, uint32_t duration_ms, void (*callback)())
{
    if (PaletteSurface == nullptr) {
        return;
    }
    DDSURFACEDESC desc;
    if (PaletteSurface->GetSurfaceDesc(&desc) != DD_OK || (desc.ddpfPixelFormat.dwRGBBitCount + 7) / 8 != 1) {
        return;
    }
    const PaletteClass goal(target);
    if (duration_ms == 0) {
        Set_Screen_Palette(reinterpret_cast<const uint8_t*>(goal.Entries));
        return;
    }
    const PaletteClass start(CurrentPalette);
    const uint32_t started = Get_Msec_Count();
    for (;;) {
        // The unsigned difference stays right when the millisecond counter wraps past 0.
        const uint32_t elapsed = Get_Msec_Count() - started;
        const uint32_t left = elapsed >= duration_ms ? 0 : duration_ms - elapsed;
        // The share of the time passed, 0 to 255: at 250 of 1000 ms it is 64, at the end 256 is
        // held to 255. The product is taken in 64 bits because long durations times 256 overflow
        // 32.
        const int ratio = int(std::min<uint64_t>(255, uint64_t(duration_ms - left) * 256 / duration_ms));
        // Each step is computed afresh from the starting colours, so rounding errors do not add up
        // and a slow frame only makes the next step larger.
        PaletteClass step(start);
        step.Adjust(ratio, goal);
        Set_Screen_Palette(reinterpret_cast<const uint8_t*>(step.Entries));
        // Palette changes only reach a window when a frame is shown.
        DirectDraw_Present();
        if (callback != nullptr) {
            callback();
        }
        if (left == 0) {
            break;
        }
    }
    // The last step used a ratio of 255 out of 256, so the exact target is set here.
    Set_Screen_Palette(reinterpret_cast<const uint8_t*>(goal.Entries));
    DirectDraw_Present(true);
}

// Spins without sleeping; any answer other than "still drawing", errors included, ends the wait.
void Wait_For_Blitter()
{
    if (PaletteSurface == nullptr) {
        return;
    }
    // Only a blitter that is still busy is waited for: a surface without one
    // would answer an error for ever.
    while (PaletteSurface->GetBltStatus(DDGBS_ISBLTDONE) == DDERR_WASSTILLDRAWING) {
    }
}

// Two values are tried because one could match what the memory already held. The flag is raised
// before the first fill, so a failure in an earlier mode does not carry over to this one.
void Probe_Blitter()
{
    auto* test = new DSurface(64, 64, false);
    DSurface::AllowHWFill = true;
    test->Fill(0);
    if (test->Get_Pixel(Point2D(5, 5)) != 0) {
        DSurface::AllowHWFill = false;
    } else {
        test->Fill(1);
        if (test->Get_Pixel(Point2D(5, 5)) != 1) {
            DSurface::AllowHWFill = false;
        }
    }
    delete test;
}
