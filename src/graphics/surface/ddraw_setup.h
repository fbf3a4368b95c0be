#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/ddraw/ddraw.h"

class PaletteClass;

// The screen layer over DirectDraw: the DirectDraw object, the display mode,
// the hardware palette of 8-bit modes, fades, video memory, the mode list and
// the blitter's abilities. Every failing DirectDraw call is shown to the user
// (Report_DirectDraw_Error) and, unless said otherwise, processing goes on.

// Settings of the application shell that this layer and DSurface read; the
// shell keeps them up to date. The mouse thread reads the two flags.
extern HWND MainWindow;
extern std::atomic<bool> WindowedMode;
// The program's window is the active application.
extern std::atomic<bool> GameInFocus;
// The screen runs at 16 bits a pixel (else 8); set from the start, by the
// command line's "-16" and by the primary surface's depth.
inline bool ScreenIs16Bit = true;

extern IDirectDraw* DirectDrawObject;
// 8-bit modes only.
extern IDirectDrawPalette* DirectDrawPalette;
extern PALETTEENTRY PaletteEntries[256];
// The primary surface's DirectDraw surface, recorded by DSurface::Create_Primary
// and forgotten when that surface is destroyed.
extern IDirectDrawSurface* PaletteSurface;
extern bool PaletteAttached;
// The program's idea of the screen palette: 256 × (red, green, blue).
extern uint8_t CurrentPalette[768];
// The mode last set; 0 after Restore_Screen_Mode.
extern int32_t ScreenModeWidth;
extern int32_t ScreenModeHeight;
extern int32_t ScreenModeBits;

// Bits of Get_Blitter_Capabilities.
constexpr uint32_t BLITTER_HARDWARE = 1;
constexpr uint32_t BLITTER_QUEUED = 2;
constexpr uint32_t BLITTER_PALETTE_VSYNC = 4;
constexpr uint32_t BLITTER_BANK_SWITCHED = 8;
constexpr uint32_t BLITTER_COLOUR_FILL = 16;
constexpr uint32_t BLITTER_NO_HARDWARE = 32;
constexpr uint32_t BLITTER_STRETCH = 64;

struct ScreenModeSize {
    int32_t Width = 0;
    int32_t Height = 0;

    constexpr bool operator==(const ScreenModeSize&) const = default;
};

// Creates the DirectDraw object when there is none and sets the cooperative
// level of MainWindow (normal when windowed, else exclusive full screen).
void Prep_Direct_Draw();
void Close_Direct_Draw();
// The window argument is not used: the cooperative level names MainWindow.
// A refused display mode is logged only (the caller tries another size).
bool Set_Video_Mode(HWND window, int width, int height, int bits_per_pixel);
// Back to the desktop's mode; forgets the mode and the DirectDraw object.
void Restore_Screen_Mode();
// Total video memory plus what the desktop occupies, in whole megabytes
// (rounded from 128 KB up); 0 when the driver cannot tell.
uint32_t Get_Video_Memory_Size();
uint32_t Get_Blitter_Capabilities();
// The modes of exactly that depth within the bounds (inclusive), sorted by
// width then height; empty when there are none.
std::vector<ScreenModeSize> List_Screen_Modes(int min_width, int min_height, int max_width, int max_height,
                                              int bits_per_pixel);
void Set_Screen_Palette(const uint8_t* palette);
// In 8-bit modes, moves the screen palette to the target over the duration,
// calling back after each step; ends on the exact target. A duration of 0
// sets the target at once.
void Fade_Screen_Palette(const PaletteClass& target, uint32_t duration_ms, void (*callback)());
void Wait_For_Blitter();
// Can the hardware fill be trusted? Clears DSurface::AllowHWFill when a test
// fill reads back wrong.
void Probe_Blitter();
void Report_DirectDraw_Error(int32_t result, bool show_success);
