/*
 * Converts the 42-byte movie header between its little-endian bytes and the struct, and picks a
 * sound format from it. Decode and Encode walk the same field list, so both follow one byte order,
 * and each field's width comes from its type.
 */
#include "graphics/movie/vqa/vqa_header.h"

#include <type_traits>

#include "foundation/byte_order.h"

namespace {

// The fields in file order; they follow one another with no gap.
template <typename Header, typename Field>
constexpr void Each_Field(Header& h, Field field)
{
    field(h.Version);
    field(h.Flags);
    field(h.Frames);
    field(h.Width);
    field(h.Height);
    field(h.BlockWidth);
    field(h.BlockHeight);
    field(h.FrameRate);
    field(h.CodebookParts);
    field(h.Colors);
    field(h.MaxBlocks);
    field(h.X);
    field(h.Y);
    field(h.MaxFrameSize);
    field(h.SoundRate);
    field(h.SoundChannels);
    field(h.SoundBits);
    field(h.AltRate);
    field(h.AltChannels);
    field(h.AltBits);
    field(h.ColorMode);
    field(h.Reserved);
    field(h.MaxCodebookSize);
    field(h.SoundPreload);
}

// Adds up the field widths instead of using sizeof(VQAHeader), which counts padding: with 4-byte
// alignment 34 bytes precede MaxCodebookSize, two of padding follow, and sizeof is 44 rather than
// 42. The assert below stops the build when a field leaves the list or changes width.
constexpr int32_t Field_Bytes()
{
    VQAHeader header;
    int32_t total = 0;
    Each_Field(header, [&](auto& value) { total += static_cast<int32_t>(sizeof(value)); });
    return total;
}
static_assert(Field_Bytes() == VQAHeader::SIZE);

}  // namespace

void VQAHeader::Decode(const uint8_t (&d)[SIZE])
{
    const uint8_t* at = d;
    Each_Field(*this, [&](auto& value) {
        using T = std::remove_reference_t<decltype(value)>;
        if constexpr (sizeof(T) == 1) {
            value = at[0];
        } else if constexpr (sizeof(T) == 2) {
            value = Read_LE16(at);
        } else {
            value = Read_LE32(at);
        }
        at += sizeof(T);
    });
}

void VQAHeader::Encode(uint8_t (&d)[SIZE]) const
{
    uint8_t* at = d;
    Each_Field(*this, [&](const auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (sizeof(T) == 1) {
            at[0] = value;
        } else if constexpr (sizeof(T) == 2) {
            Write_LE16(at, value);
        } else {
            Write_LE32(at, value);
        }
        at += sizeof(T);
    });
}

VQASoundFormat VQAHeader::Sound_Format(bool alternate) const
{
    // Version 0 lands here too, so a header not yet decoded gives 22050 Hz, mono, 8 bits for
    // either track.
    if (Version < 2) {
        return {22050, 1, 8};
    }
    if (alternate) {
        return {AltRate, AltChannels, AltBits};
    }
    return {SoundRate, SoundChannels, SoundBits};
}
