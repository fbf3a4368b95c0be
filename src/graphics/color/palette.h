#pragma once
#include <cstdint>
#include <type_traits>

#include "graphics/color/rgb.h"

class FileClass;

// 256 colors and nothing else: 768 bytes, copied as one block.
class PaletteClass {
public:
    enum : int32_t { COLOR_COUNT = 256, BYTE_SIZE = 768 };

    PaletteClass() = default;
    explicit PaletteClass(const RGBClass& color);
    // A copy of 768 bytes of 8-bit red, green, blue triplets.
    explicit PaletteClass(const uint8_t* rgb_bytes);

    // Copies are plain 768-byte block copies; assigning a palette to itself
    // leaves it as it is.
    PaletteClass(const PaletteClass& other) = default;
    PaletteClass& operator=(const PaletteClass& other) = default;

    RGBClass& operator[](int index) { return Entries[index]; }
    const RGBClass& operator[](int index) const { return Entries[index]; }

    // Fades toward black, or toward the matching entries of a target, by
    // (ratio & 255) / 256; a ratio of 256 moves nothing.
    void Adjust(int ratio);
    void Adjust(int ratio, const PaletteClass& target);
    // The same, only for the entries whose byte in the 256-byte table is set.
    void Partial_Adjust(int ratio, const char* flags);
    void Partial_Adjust(int ratio, const PaletteClass& target, const char* flags);

    // Index of the nearest entry by RGBClass::Difference; ties go to the
    // lowest index.
    int Closest_Color(const RGBClass& color) const;

    RGBClass Entries[COLOR_COUNT] = {};
};
static_assert(sizeof(PaletteClass) == PaletteClass::BYTE_SIZE);
static_assert(std::is_trivially_copyable_v<PaletteClass>);

// A palette file is 768 bytes of 6-bit components; each is shifted left by two
// once here (63 becomes 252). Data shorter than 768 bytes fail and leave the
// palette as it was; bytes past the 768th are not read.
bool Load_Palette_Data(PaletteClass& palette, const void* data, int32_t length);
// Reads the 768 bytes of a palette file: from the start of a closed file
// (which is opened and closed again), or from the current position of an open
// one.
bool Load_Palette_File(PaletteClass& palette, FileClass& file);

extern const PaletteClass BlackPalette;
extern const PaletteClass WhitePalette;
