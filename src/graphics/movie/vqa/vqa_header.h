#pragma once
#include <cstdint>

#include "foundation/byte_order.h"

// Chunk tags are four characters compared as one number: the tag's bytes
// read little-endian.
constexpr uint32_t VQA_Tag(const char (&text)[5])
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(text[0]), static_cast<uint8_t>(text[1]),
                              static_cast<uint8_t>(text[2]), static_cast<uint8_t>(text[3])};
    return Read_LE32(bytes);
}

// Container and header part.
constexpr uint32_t VQA_TAG_FORM = VQA_Tag("FORM");
constexpr uint32_t VQA_TAG_WVQA = VQA_Tag("WVQA");
constexpr uint32_t VQA_TAG_VQHD = VQA_Tag("VQHD");
constexpr uint32_t VQA_TAG_CINF = VQA_Tag("CINF");
constexpr uint32_t VQA_TAG_CINH = VQA_Tag("CINH");
constexpr uint32_t VQA_TAG_CIND = VQA_Tag("CIND");
constexpr uint32_t VQA_TAG_PINF = VQA_Tag("PINF");
constexpr uint32_t VQA_TAG_PINH = VQA_Tag("PINH");
constexpr uint32_t VQA_TAG_PIND = VQA_Tag("PIND");
constexpr uint32_t VQA_TAG_LINF = VQA_Tag("LINF");
constexpr uint32_t VQA_TAG_LINH = VQA_Tag("LINH");
constexpr uint32_t VQA_TAG_LIND = VQA_Tag("LIND");
constexpr uint32_t VQA_TAG_MFCI = VQA_Tag("MFCI");
constexpr uint32_t VQA_TAG_MFCH = VQA_Tag("MFCH");
constexpr uint32_t VQA_TAG_MFCD = VQA_Tag("MFCD");
constexpr uint32_t VQA_TAG_MFCT = VQA_Tag("MFCT");
constexpr uint32_t VQA_TAG_MSCI = VQA_Tag("MSCI");
constexpr uint32_t VQA_TAG_MSCH = VQA_Tag("MSCH");
constexpr uint32_t VQA_TAG_MSCT = VQA_Tag("MSCT");
constexpr uint32_t VQA_TAG_CLIP = VQA_Tag("CLIP");
constexpr uint32_t VQA_TAG_FINF = VQA_Tag("FINF");

// Frame part.
constexpr uint32_t VQA_TAG_CBF0 = VQA_Tag("CBF0");
constexpr uint32_t VQA_TAG_CBFZ = VQA_Tag("CBFZ");
constexpr uint32_t VQA_TAG_CBP0 = VQA_Tag("CBP0");
constexpr uint32_t VQA_TAG_CBPZ = VQA_Tag("CBPZ");
constexpr uint32_t VQA_TAG_CPL0 = VQA_Tag("CPL0");
constexpr uint32_t VQA_TAG_CPLZ = VQA_Tag("CPLZ");
constexpr uint32_t VQA_TAG_VPT0 = VQA_Tag("VPT0");
constexpr uint32_t VQA_TAG_VPTD = VQA_Tag("VPTD");
constexpr uint32_t VQA_TAG_VPTK = VQA_Tag("VPTK");
constexpr uint32_t VQA_TAG_VPTZ = VQA_Tag("VPTZ");
constexpr uint32_t VQA_TAG_VPDZ = VQA_Tag("VPDZ");
constexpr uint32_t VQA_TAG_VPKZ = VQA_Tag("VPKZ");
constexpr uint32_t VQA_TAG_VPTR = VQA_Tag("VPTR");
constexpr uint32_t VQA_TAG_VPRZ = VQA_Tag("VPRZ");
constexpr uint32_t VQA_TAG_SND0 = VQA_Tag("SND0");
constexpr uint32_t VQA_TAG_SND1 = VQA_Tag("SND1");
constexpr uint32_t VQA_TAG_SND2 = VQA_Tag("SND2");
constexpr uint32_t VQA_TAG_SNA0 = VQA_Tag("SNA0");
constexpr uint32_t VQA_TAG_SNA1 = VQA_Tag("SNA1");
constexpr uint32_t VQA_TAG_SNA2 = VQA_Tag("SNA2");
constexpr uint32_t VQA_TAG_SN2J = VQA_Tag("SN2J");
constexpr uint32_t VQA_TAG_VQFR = VQA_Tag("VQFR");
constexpr uint32_t VQA_TAG_VQFK = VQA_Tag("VQFK");
constexpr uint32_t VQA_TAG_VQFL = VQA_Tag("VQFL");

// Header flags.
enum : uint16_t {
    VQAHD_SOUND = 1,
    VQAHD_ALT_SOUND = 2,
    VQAHD_RUN_LENGTH = 4,      // frames may carry run-length pointers
    VQAHD_SEEKABLE_SOUND = 8,  // sound may start at any frame
    VQAHD_LOOP_ENTRY_ENDS = 16,  // a loop-entry container ends a frame read without pointers
};

// Color modes.
enum : uint8_t {
    VQA_COLOUR_8BIT = 0,
    VQA_COLOUR_16BIT = 1,  // top bit of a high pointer byte marks a solid color
    VQA_COLOUR_MODE4 = 4,  // 16-bit pixels, 13-bit pointers with a command
};

// The frame index: one 32-bit entry per frame.
constexpr uint32_t VQA_INDEX_OFFSET_MASK = 0x0FFFFFFFu;  // file offset / 2
constexpr uint32_t VQA_INDEX_PALETTE = 0x40000000u;      // the frame carries a palette

constexpr uint32_t VQA_Frame_Offset(uint32_t index_entry)
{
    return (index_entry & VQA_INDEX_OFFSET_MASK) * 2;
}

struct VQASoundFormat {
    uint16_t Rate;
    uint8_t Channels;
    uint8_t Bits;
};

// The movie header, the data of the "VQHD" chunk.
struct VQAHeader {
    static constexpr int32_t SIZE = 42;

    uint16_t Version = 0;
    uint16_t Flags = 0;
    uint16_t Frames = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint8_t BlockWidth = 0;
    uint8_t BlockHeight = 0;
    uint8_t FrameRate = 0;
    uint8_t CodebookParts = 0;  // frames per codebook group; 0: the group table decides
    uint16_t Colors = 0;
    uint16_t MaxBlocks = 0;     // entries of the largest codebook
    uint16_t X = 0;
    uint16_t Y = 0;
    uint16_t MaxFrameSize = 0;  // largest pointer data; 256-byte units after version 2
    uint16_t SoundRate = 0;
    uint8_t SoundChannels = 0;
    uint8_t SoundBits = 0;
    uint16_t AltRate = 0;
    uint8_t AltChannels = 0;
    uint8_t AltBits = 0;
    uint8_t ColorMode = 0;
    uint8_t Reserved = 0;
    uint32_t MaxCodebookSize = 0;  // bytes; 0: computed from MaxBlocks
    uint32_t SoundPreload = 0;

    void Decode(const uint8_t (&data)[SIZE]);
    void Encode(uint8_t (&data)[SIZE]) const;

    // Format of the main or the alternate track. Version 1 files have one
    // fixed format whatever their fields hold.
    VQASoundFormat Sound_Format(bool alternate) const;
};
