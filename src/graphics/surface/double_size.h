#pragma once
#include <cstdint>

// Draws an 8-bit picture at twice its width (and, in two of the modes, twice
// its height) into another 8-bit picture, inventing the in-between pixels from
// a 65,536-byte pair table: entry a + 256 × b is the index of the color
// closest to the average of colors a and b.
//
// Common arguments: the pair table; the source, whose rows lie `width` bytes
// apart; the destination; the number of source rows; the source width; the
// destination step, which callers pass as twice the destination's pitch.
// The working rows hold source rows of up to DOUBLE_SIZE_MAX_WIDTH pixels:
// wider, odd or narrower-than-2 widths, no rows or null addresses are refused
// (false, nothing written).

constexpr int DOUBLE_SIZE_MAX_WIDTH = 1280;

// One source row of `width` pixels into 2 × width: each pixel followed by the
// pair entry of it and its right-hand neighbour; the row ends with 0.
void Interpolate_Row_2X(const uint8_t* pair_table, const uint8_t* source, uint8_t* dest, int width);
// dest[j] = pair entry of upper[j] and lower[j].
void Blend_Rows(const uint8_t* pair_table, const uint8_t* upper, const uint8_t* lower, uint8_t* dest, int count);

// Mode 0: each row doubled, one per step, leaving every other destination row
// alone (a scan-line look).
bool Scale_2X_Horizontal(const uint8_t* pair_table, const uint8_t* source, uint8_t* dest, int rows, int width,
                         int dest_step);
// Mode 1: each row doubled and written twice, the copy half a step below.
bool Scale_2X_Line_Doubled(const uint8_t* pair_table, const uint8_t* source, uint8_t* dest, int rows, int width,
                           int dest_step);
// Mode 2: rows half a step apart, a blended row between every two doubled
// source rows: 2 × rows − 1 rows in all.
bool Scale_2X_Interpolated(const uint8_t* pair_table, const uint8_t* source, uint8_t* dest, int rows, int width,
                           int dest_step);
