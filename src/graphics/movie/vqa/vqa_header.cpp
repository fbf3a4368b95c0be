#include "graphics/movie/vqa/vqa_header.h"

namespace {

uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Get32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void Put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, static_cast<uint16_t>(v));
    Put16(p + 2, static_cast<uint16_t>(v >> 16));
}

}  // namespace

void VQAHeader::Decode(const uint8_t (&d)[SIZE])
{
    Version = Get16(d + 0);
    Flags = Get16(d + 2);
    Frames = Get16(d + 4);
    Width = Get16(d + 6);
    Height = Get16(d + 8);
    BlockWidth = d[10];
    BlockHeight = d[11];
    FrameRate = d[12];
    CodebookParts = d[13];
    Colors = Get16(d + 14);
    MaxBlocks = Get16(d + 16);
    X = Get16(d + 18);
    Y = Get16(d + 20);
    MaxFrameSize = Get16(d + 22);
    SoundRate = Get16(d + 24);
    SoundChannels = d[26];
    SoundBits = d[27];
    AltRate = Get16(d + 28);
    AltChannels = d[30];
    AltBits = d[31];
    ColorMode = d[32];
    Reserved = d[33];
    MaxCodebookSize = Get32(d + 34);
    SoundPreload = Get32(d + 38);
}

void VQAHeader::Encode(uint8_t (&d)[SIZE]) const
{
    Put16(d + 0, Version);
    Put16(d + 2, Flags);
    Put16(d + 4, Frames);
    Put16(d + 6, Width);
    Put16(d + 8, Height);
    d[10] = BlockWidth;
    d[11] = BlockHeight;
    d[12] = FrameRate;
    d[13] = CodebookParts;
    Put16(d + 14, Colors);
    Put16(d + 16, MaxBlocks);
    Put16(d + 18, X);
    Put16(d + 20, Y);
    Put16(d + 22, MaxFrameSize);
    Put16(d + 24, SoundRate);
    d[26] = SoundChannels;
    d[27] = SoundBits;
    Put16(d + 28, AltRate);
    d[30] = AltChannels;
    d[31] = AltBits;
    d[32] = ColorMode;
    d[33] = Reserved;
    Put32(d + 34, MaxCodebookSize);
    Put32(d + 38, SoundPreload);
}

VQASoundFormat VQAHeader::Sound_Format(bool alternate) const
{
    if (Version < 2) {
        return {22050, 1, 8};
    }
    if (alternate) {
        return {AltRate, AltChannels, AltBits};
    }
    return {SoundRate, SoundChannels, SoundBits};
}
