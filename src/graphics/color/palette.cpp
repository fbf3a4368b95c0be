/*
 * Fills, fades, searches and loads 256-color palettes. The fades and the search leave the
 * arithmetic to RGBClass and work entry by entry. Loading from a file reads into a local block and
 * passes it to the memory loader, which checks the length.
 */
#include "graphics/color/palette.h"

#include <cstring>

#include "io/file/file.h"

const PaletteClass BlackPalette(RGB_Black);
const PaletteClass WhitePalette(RGB_White);

PaletteClass::PaletteClass(const RGBClass& color)
{
    for (RGBClass& entry : Entries) {
        entry = color;
    }
}

PaletteClass::PaletteClass(const uint8_t* rgb_bytes)
{
    // Works as a block copy because an entry is exactly three bytes, red first.
    std::memcpy(Entries, rgb_bytes, BYTE_SIZE);
}

// Works in place, so repeated calls compound: ratio 128 takes a channel from 200 to 100, then to
// 50.
void PaletteClass::Adjust(int ratio)
{
    for (RGBClass& entry : Entries) {
        entry.Adjust(ratio, RGB_Black);
    }
}

void PaletteClass::Adjust(int ratio, const PaletteClass& target)
{
    for (int i = 0; i < COLOR_COUNT; ++i) {
        Entries[i].Adjust(ratio, target.Entries[i]);
    }
}

void PaletteClass::Partial_Adjust(int ratio, const char* flags)
{
    for (int i = 0; i < COLOR_COUNT; ++i) {
        if (flags[i] != 0) {
            Entries[i].Adjust(ratio, RGB_Black);
        }
    }
}

void PaletteClass::Partial_Adjust(int ratio, const PaletteClass& target, const char* flags)
{
    for (int i = 0; i < COLOR_COUNT; ++i) {
        if (flags[i] != 0) {
            Entries[i].Adjust(ratio, target.Entries[i]);
        }
    }
}

int PaletteClass::Closest_Color(const RGBClass& color) const
{
    int best_index = 0;
    int best = color.Difference(Entries[0]);
    // An exact match ends the search early, since no later entry can beat a difference of 0.
    for (int i = 1; i < COLOR_COUNT && best != 0; ++i) {
        const int difference = color.Difference(Entries[i]);
        if (difference < best) {
            best = difference;
            best_index = i;
        }
    }
    return best_index;
}

bool Load_Palette_Data(PaletteClass& palette, const void* data, int32_t length)
{
    if (data == nullptr || length < PaletteClass::BYTE_SIZE) {
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int i = 0; i < PaletteClass::COLOR_COUNT; ++i) {
        // The cast keeps the low eight bits, so a component above 63 loses its top bits: 64
        // becomes 0.
        palette.Entries[i] = RGBClass(uint8_t(bytes[3 * i] << 2), uint8_t(bytes[3 * i + 1] << 2),
                                      uint8_t(bytes[3 * i + 2] << 2));
    }
    return true;
}

bool Load_Palette_File(PaletteClass& palette, FileClass& file)
{
    const bool was_open = file.Is_Open();
    if (!was_open && file.Open(FILE_READ) == 0) {
        return false;
    }
    uint8_t bytes[PaletteClass::BYTE_SIZE];
    const int32_t count = file.Read(bytes, sizeof(bytes));
    // Closed before the data is judged, so a short read does not leave the file open. The short
    // count then makes Load_Palette_Data fail.
    if (!was_open) {
        file.Close();
    }
    return Load_Palette_Data(palette, bytes, count);
}
