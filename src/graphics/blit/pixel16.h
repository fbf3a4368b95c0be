#pragma once
#include <cstdint>

class PaletteClass;

// The screen's 16-bit layouts that have routines of their own, from the
// format DSurface publishes: 0 for 5-5-5 (top bit unused), 1 for 5-5-6, 2 for
// 5-6-5, 3 for 6-5-5 (red, green, blue from the high bits down), −1 for any
// other format.
int Pixel_Format_Kind();

// One lit shade row: entry 0 is 0; for index i a color whose lit mask byte
// is set has each channel x become min(255, (x × channel factor) >> 16), any
// other color min(255, (x × unlit factor) >> 16) on all three; the result is
// packed in the routine's layout. Factors are 16.16 fixed point (65536 = 1.0).
void Build_Lit_Row_555(const PaletteClass& palette, uint16_t* row, uint32_t red, uint32_t green, uint32_t blue,
                       uint32_t unlit, const uint8_t* lit_mask);
void Build_Lit_Row_556(const PaletteClass& palette, uint16_t* row, uint32_t red, uint32_t green, uint32_t blue,
                       uint32_t unlit, const uint8_t* lit_mask);
void Build_Lit_Row_565(const PaletteClass& palette, uint16_t* row, uint32_t red, uint32_t green, uint32_t blue,
                       uint32_t unlit, const uint8_t* lit_mask);
void Build_Lit_Row_655(const PaletteClass& palette, uint16_t* row, uint32_t red, uint32_t green, uint32_t blue,
                       uint32_t unlit, const uint8_t* lit_mask);
// The same for any format, packed with the screen's published shifts.
void Build_Lit_Row(const PaletteClass& palette, uint16_t* row, uint32_t red, uint32_t green, uint32_t blue,
                   uint32_t unlit, const uint8_t* lit_mask);

// Brightens a rectangle of 16-bit pixels under a light map of one byte per
// pixel: a light a of 0 leaves the pixel, any other turns each 8-bit channel x
// into min(255, x + ((x × a) >> 8)). Pitches are in bytes.
void Brighten_Rect_555(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                       int height);
void Brighten_Rect_556(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                       int height);
void Brighten_Rect_565(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                       int height);
void Brighten_Rect_655(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                       int height);
// The same, taking each pixel's channels from a 65536-entry unpack table
// (entry p = red8 << 16 | green8 << 8 | blue8 of pixel p).
void Brighten_Rect_MMX_555(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                           int height, const uint32_t* unpack_table);
void Brighten_Rect_MMX_556(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                           int height, const uint32_t* unpack_table);
void Brighten_Rect_MMX_565(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                           int height, const uint32_t* unpack_table);
void Brighten_Rect_MMX_655(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                           int height, const uint32_t* unpack_table);
