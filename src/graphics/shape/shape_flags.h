#pragma once
#include <cstdint>

// Drawing flags of shapes and palette converters: together they pick the run
// copier of a draw.
enum ShapeFlags : uint32_t {
    // Darken the destination under every non-zero pixel (a shadow).
    SHAPE_DARKEN = 0x1,
    // Translucency, a two-bit field: this much of the destination shows through.
    SHAPE_LUCENT25 = 0x2,
    SHAPE_LUCENT50 = 0x4,
    SHAPE_LUCENT75 = 0x6,
    SHAPE_LUCENT_MASK = 0x6,
    // With translucency and a depth read: blend over a displaced background.
    SHAPE_WARP = 0x8,
    // Every source index goes through the converter's RemapTable first.
    SHAPE_REMAP = 0x10,
    // Color 0 is drawn too (no depth test, uncompressed frames only).
    SHAPE_OPAQUE = 0x20,
    // Blend over the destination weighted by the alpha buffer.
    SHAPE_BLEND_ABUFFER = 0x40,
    // Write source × intensity + bias into the alpha buffer instead of drawing.
    SHAPE_MULT_WRITE_ABUFFER = 0x100,
    // The position is the centre of the shape.
    SHAPE_CENTER = 0x200,
    // Light every pixel by the alpha buffer.
    SHAPE_ALPHA = 0x800,
    // Depth test against the z buffer; 0x2000 turns it on as well.
    SHAPE_ZREAD = 0x1000,
    SHAPE_ZREAD_MASK = 0x3000,
    // Depth test, and store the shape's depth where it is drawn.
    SHAPE_ZREADWRITE = 0x4000,
    // Write source + bias into the alpha buffer instead of drawing.
    SHAPE_WRITE_ABUFFER = 0x8000,
    // With 50 %: draw only where the alpha buffer holds 0, or only where it
    // does not.
    SHAPE_LUCENT50_ZERO_ABUFFER = 0x10000,
    SHAPE_LUCENT50_NONZERO_ABUFFER = 0x20000,
};

inline constexpr ShapeFlags operator|(ShapeFlags a, ShapeFlags b)
{
    return ShapeFlags(uint32_t(a) | uint32_t(b));
}
