/*
 * Reduces a picture to a checksum and compares it with the value stored under its name in a text
 * file. A surface is first widened to 32-bit pixels, so both kinds of input share one check. That
 * check can write a PNG, then formats the checksum, reads the stored lines, replaces one in update
 * mode and compares.
 */
#include "picture_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "foundation/crc.h"
#include "graphics/picture/png_writer.h"
#include "graphics/surface/surface.h"

namespace {

// Extraction splits at whitespace, so a name must hold none. A repeated name keeps its last value,
// and a file that cannot be opened gives an empty map.
std::map<std::string, std::string> Read_Golden()
{
    std::map<std::string, std::string> lines;
    std::ifstream file(XE_PICTURES_GOLDEN);
    std::string name, value;
    while (file >> name >> value) lines[name] = value;
    return lines;
}

// Truncates the file, so the map must hold all lines to keep, not just the changed one. Lines come
// out sorted by name.
void Write_Golden(const std::map<std::string, std::string>& lines)
{
    std::ofstream file(XE_PICTURES_GOLDEN, std::ios::binary | std::ios::trunc);
    for (const auto& [name, value] : lines) file << name << ' ' << value << '\n';
}

}  // namespace

uint32_t Picture_CRC(const std::vector<uint32_t>& pixels, int32_t width, int32_t height)
{
    CRCAccumulator crc;
    // Size goes in first, so the same pixels arranged as 2 x 3 and 3 x 2 feed different data.
    crc.Add_Long(width);
    crc.Add_Long(height);
    for (uint32_t pixel : pixels) crc.Add_Long(int32_t(pixel & 0xFFFFFFu));
    return uint32_t(crc.Value());
}

std::vector<uint32_t> Surface_Pixels(Surface& surface)
{
    const int32_t width = surface.Get_Width();
    const int32_t height = surface.Get_Height();
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = surface.Get_Pixel(Point2D(x, y));
            const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            // Repeating the top bits in the low ones makes full intensity reach 255: red 31 gives
            // 248 | 7 = 255, and green 32 gives 128 | 2 = 130.
            pixels.push_back(0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2));
        }
    }
    return pixels;
}

void Check_Picture(const std::string& name, const std::vector<uint32_t>& pixels, int32_t width, int32_t height)
{
    ASSERT_EQ(pixels.size(), size_t(width) * size_t(height)) << name;
    // Written before the comparison, so a mismatch or a missing line still leaves a picture to
    // look at.
    if (const char* folder = std::getenv("XE_PICTURE_DIR")) {
        std::filesystem::create_directories(folder);
        const std::vector<uint8_t> png = Build_PNG_Image(width, height, pixels);
        std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    char crc[16];
    std::snprintf(crc, sizeof(crc), "%08X", Picture_CRC(pixels, width, height));
    std::map<std::string, std::string> lines = Read_Golden();
    if (std::getenv("XE_UPDATE_GOLDEN") != nullptr) {
        lines[name] = crc;
        Write_Golden(lines);
    }
    const auto line = lines.find(name);
    ASSERT_NE(line, lines.end()) << name << " has no line in " << XE_PICTURES_GOLDEN << " (its CRC: " << crc << ")";
    EXPECT_EQ(line->second, crc) << name << "'s picture changed; look at it with XE_PICTURE_DIR";
}

void Check_Picture(const std::string& name, Surface& surface)
{
    Check_Picture(name, Surface_Pixels(surface), surface.Get_Width(), surface.Get_Height());
}
