#pragma once
#include <cstdint>

class BSurface;
class FileClass;
class PaletteClass;

// PCX pictures: a 128-byte header, run-length coded scan lines from offset
// 128 (a byte with both top bits set repeats the next byte by its low six
// bits), and for 8-bit pictures a 256-color palette of 8-bit components in
// the last 768 bytes.
namespace PCXFile {
inline constexpr int32_t HEADER_SIZE = 128;
inline constexpr int32_t PALETTE_SIZE = 768;
inline constexpr int32_t MANUFACTURER_AT = 0;  // 0x0A
inline constexpr int32_t VERSION_AT = 1;       // 5
inline constexpr int32_t ENCODING_AT = 2;      // 1
inline constexpr int32_t BITS_AT = 3;          // 8
inline constexpr int32_t XMIN_AT = 4;
inline constexpr int32_t YMIN_AT = 6;
inline constexpr int32_t XMAX_AT = 8;          // inclusive
inline constexpr int32_t YMAX_AT = 10;         // inclusive
inline constexpr int32_t PLANES_AT = 65;       // 1: palette indices, 3: red, green, blue
inline constexpr int32_t BYTES_PER_LINE_AT = 66;
// Pictures above this many pixels are refused.
inline constexpr int64_t MAX_PIXELS = int64_t(1) << 26;
}  // namespace PCXFile

// Decodes a PCX picture from a closed file (opened and closed here) into a
// new surface owned by the caller: 8-bit indices for one plane (the palette,
// when given, receives the file's last 768 bytes as they are), the display's
// 16-bit pixels for three planes (the palette is left alone). A header is
// accepted when byte 3 (bits a plane) is 8 and byte 0 is 0x0A or byte 1 is
// 5. A buffer, when
// given, holds the pixels and the height is cut to what it holds.
//
// Null when the file is missing, the header is refused, the plane count is
// not 1 or 3, three planes have lines shorter than the width, the picture is
// empty or larger than PCXFile::MAX_PIXELS, or the buffer holds no row. Data
// that end early leave the rest of the pixels as they were (0 in a surface of
// its own); a file too short to hold a palette leaves the palette alone.
BSurface* Read_PCX_File(FileClass& file, PaletteClass* palette = nullptr, void* buffer = nullptr,
                        int buffer_size = 0);
