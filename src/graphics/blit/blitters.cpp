/*
 * Supplies the run copiers' fallback remap table and gathers the screen's channel positions from
 * DSurface.
 */
#include "graphics/blit/blitters.h"

#include "graphics/surface/dsurface.h"

// Entry i holds i: ROW(16) fills entries 16 to 31.
const uint8_t IdentityRemap[256] = {
#define ROW(n) n, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6, n + 7, n + 8, n + 9, n + 10, n + 11, n + 12, n + 13, n + 14, n + 15
    ROW(0),   ROW(16),  ROW(32),  ROW(48),  ROW(64),  ROW(80),  ROW(96),  ROW(112),
    ROW(128), ROW(144), ROW(160), ROW(176), ROW(192), ROW(208), ROW(224), ROW(240),
#undef ROW
};

PixelShifts Current_Pixel_Shifts()
{
    // Filled by position, so the order must match the fields of PixelShifts.
    return PixelShifts{DSurface::Get_Red_Low_Bit(),   DSurface::Get_Red_Dropped_Bits(),
                       DSurface::Get_Green_Low_Bit(), DSurface::Get_Green_Dropped_Bits(),
                       DSurface::Get_Blue_Low_Bit(),  DSurface::Get_Blue_Dropped_Bits()};
}
