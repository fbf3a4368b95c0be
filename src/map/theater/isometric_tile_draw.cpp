// Drawing a tile's sub-tiles and the shadows of cliffs and slopes.
#include <algorithm>
#include <array>
#include <cstring>

#include "display/tactical.h"
#include "foundation/rect.h"
#include "graphics/blit/alpha_light.h"
#include "graphics/blit/blitters.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/dsurface.h"
#include "graphics/surface/ring_buffer.h"
#include "graphics/surface/surface.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/light_source.h"
#include "map/theater/tile_sets.h"
#include "rules/rules.h"

namespace {

using BlitParts::RingCursor;
using V = TileFileView;

// The diamond's rows: first column, pixels, and where the row's pixels
// start in the 900 bytes of the picture (and of its depth data).
struct DiamondRow {
    int32_t Start;
    int32_t Length;
    int32_t Offset;
};
// Runs at compile time, keeping a running sum of the row lengths. A row's Offset is the number of
// pixels in the rows above it, because the picture stores the diamond's pixels without padding.
constexpr auto Build_Diamond()
{
    std::array<DiamondRow, V::BLOCK_HEIGHT> rows{};
    int32_t offset = 0;
    for (int32_t r = 0; r < V::BLOCK_HEIGHT; ++r) {
        rows[size_t(r)] = {V::Diamond_Row_Start(r), V::Diamond_Row_Length(r), offset};
        offset += V::Diamond_Row_Length(r);
    }
    return rows;
}
constexpr auto Diamond = Build_Diamond();
// Proves at compile time that the rows add up to the packed picture's size, so a change to the row
// formulas can't make a full run read beyond the picture.
static_assert(Diamond.back().Offset + Diamond.back().Length == V::DIAMOND_PIXELS);

// A shadow: frame Frame - 1 of the cliff shadow shape (0 none) cast by one
// sub-tile, drawn at an offset from the tile.
struct ShadowEntry {
    int32_t Frame;
    int32_t SubTile;
    int32_t OffsetX;
    int32_t OffsetY;
};
constexpr int32_t SLOPE_SHADOW_TILES = 10;
constexpr int32_t CLIFF_SHADOW_TILES = 40;
// The index is the tile's place in its slope set. Entries left out stay zero, and Frame 0 means no
// shadow. Entry 4 is cast by sub-tile 6 and names shape frame 12, as Frame is one higher than the
// shape's own number.
constexpr auto Build_Slope_Shadows()
{
    std::array<ShadowEntry, SLOPE_SHADOW_TILES> table{};
    table[4] = {13, 6, 48, 12};
    table[6] = {14, 1, 48, 12};
    return table;
}
constexpr auto Build_Cliff_Shadows()
{
    std::array<ShadowEntry, CLIFF_SHADOW_TILES> table{};
    // Frame 0 makes Draw_Shadow return before it uses the offsets, so these three tiles cast
    // nothing.
    table[17] = table[18] = table[19] = {0, 0, 30, 30};
    table[20] = table[21] = {1, 0, 30, 30};
    table[22] = {2, 1, 60, 15};
    table[23] = {3, 1, 60, 15};
    table[24] = {4, 1, 60, 15};
    table[25] = {5, 0, 90, 30};
    table[26] = {6, 0, 60, 15};
    table[27] = {7, 1, 30, 0};
    table[28] = {8, 0, 60, 15};
    table[29] = {9, 0, 60, 15};
    table[30] = {10, 1, 0, -15};
    table[31] = {11, 1, 0, -15};
    table[32] = {12, 0, 60, 15};
    return table;
}
constexpr auto SlopeShadows = Build_Slope_Shadows();
constexpr auto CliffShadows = Build_Cliff_Shadows();

constexpr uint32_t SHADOW_DRAW_FLAGS = 0x4601;

// The alpha-lighting row for the converter's shade count and the
// brightness. One table is held between draws, so that a converter without
// copiers of its own does not have it rebuilt every time.
const uint16_t* Lighting_Row(int32_t shade_count, int32_t brightness)
{
    static AlphaLightingRemapClass* held = nullptr;
    // A count of zero or less is treated as one shade.
    const int32_t wanted = std::max(shade_count, 1);
    if (held == nullptr || held->ShadeCount != wanted) {
        AlphaLightingRemapClass::Release(held);
        held = AlphaLightingRemapClass::Find_Or_Create(wanted);
    }
    return held != nullptr ? held->Row(Light_Row(brightness)) : nullptr;
}

// Calls body(first, count, alpha, depth) for the pieces of a run of `count`
// pixels that wrap neither ring (a null cursor is no ring), then moves the
// cursors past the run.
template <class Body>
void For_Ring_Pieces(int32_t count, RingCursor& alpha, RingCursor& depth, Body&& body)
{
    // With 60 pixels to go, 20 left before the alpha ring wraps and 50 before the depth ring does,
    // the pieces are 20, 30 and 10 long, starting at 0, 20 and 50.
    for (int32_t done = 0; done < count;) {
        int32_t n = count - done;
        if (alpha.At != nullptr) {
            n = std::min(n, alpha.Room());
        }
        if (depth.At != nullptr) {
            n = std::min(n, depth.Room());
        }
        // The cursors move after the call, so the body gets ring pointers that already stand at
        // the piece's first pixel. The surface and the source don't wrap, and the body must add
        // `first` to those itself.
        body(done, n, alpha.At, depth.At);
        if (alpha.At != nullptr) {
            alpha.Skip(n);
        }
        if (depth.At != nullptr) {
            depth.Skip(n);
        }
        done += n;
    }
}

// One drawing of a sub-tile's picture: where the surface's memory is and
// how pixels are coloured and tested.
struct TilePainter {
    uint16_t* Pixels;
    int32_t Pitch;  // in pixels
    TRect<int> Window;
    const uint16_t* Shades;
    const uint16_t* Light;
    // The depth the picture's own depth bytes are added to; used only with
    // depth data.
    int32_t BaseDepth;
    bool UseDepth;

    // Two lookups: the alpha value selects a column of the light row, and the entry found there is
    // joined with the colour index to address the shade table. The OR relies on the entry's low
    // eight bits being clear.
    uint16_t Colour(uint8_t index, const uint16_t* alpha) const { return Shades[Light[Alpha_Column(*alpha)] | index]; }

    // Draws a run of `count` indices at (x, y) (already clipped), skipping
    // index 0 when `transparent`.
    void Run(int32_t x, int32_t y, const uint8_t* source, const uint8_t* depth, int32_t count,
             bool transparent) const
    {
        RingCursor alphas(Ring_Cursor(ABuffer, x, y), ABuffer);
        RingCursor depths(UseDepth ? Ring_Cursor(ZBuffer, x, y) : nullptr, ZBuffer);
        // A run outside a ring it needs is not drawn.
        if (alphas.At == nullptr || (UseDepth && depths.At == nullptr)) {
            return;
        }
        // Pixels is the surface's corner (0, 0), so x and y are surface coordinates. Clipping must
        // be done by now, as nothing here checks them against the window.
        uint16_t* const to = Pixels + ptrdiff_t(y) * Pitch + x;
        For_Ring_Pieces(count, alphas, depths, [&](int32_t first, int32_t n, const uint16_t* alpha, uint16_t* z) {
            uint16_t* const out = to + first;
            const uint8_t* const from = source + first;
            if (!UseDepth) {
                for (int32_t i = 0; i < n; ++i) {
                    if (!transparent || from[i] != 0) {
                        out[i] = Colour(from[i], alpha + i);
                    }
                }
                return;
            }
            // No depth bytes: the whole run lies at BaseDepth.
            const uint8_t* const near = depth != nullptr ? depth + first : nullptr;
            // A smaller depth is nearer. The test accepts equality, so of two pictures at the same
            // depth the later one shows. With BaseDepth 1000 and a depth byte of 20 the pixel
            // needs a stored value of 1020 or more.
            for (int32_t i = 0; i < n; ++i) {
                const uint16_t value = uint16_t(BaseDepth + (near != nullptr ? near[i] : 0));
                if ((!transparent || from[i] != 0) && z[i] >= value) {
                    // Depth is written together with the colour, so a transparent or hidden pixel
                    // leaves both the surface and the depth buffer as they were.
                    z[i] = value;
                    out[i] = Colour(from[i], alpha + i);
                }
            }
        });
    }

    // A rectangle of `width` x `height` indices with its corner at (x, y).
    void Picture(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* source,
                 const uint8_t* depth) const
    {
        // Clips row by row against the window and draws with index 0 transparent, unlike the
        // diamond, whose zeros are painted.
        for (int32_t row = 0; row < height; ++row) {
            const int32_t top = y + row;
            const int32_t left = std::max(x, Window.X);
            const int32_t right = std::min(x + width, Window.X + Window.Width);
            if (top < Window.Y || top >= Window.Y + Window.Height || left >= right) {
                continue;
            }
            // Pixels cut off at the left must be skipped in the source too. For a 40 wide picture
            // at x = -5 and a window starting at 0, row 2 begins at index 2 * 40 + 5 = 85. The
            // depth bytes have the same layout and take the same skip.
            const int32_t skip = row * width + (left - x);
            Run(left, top, source + skip, depth != nullptr ? depth + skip : nullptr, right - left, true);
        }
    }
};

// Calls visit(screen x, screen y, pixel index in the picture, count) for
// every clipped run of the diamond with its corner at (x, y).
template <class Visit>
void For_Diamond_Runs(int32_t x, int32_t y, const TRect<int>& window, Visit&& visit)
{
    // Shared by the drawing modes and Copy_SubTile, so they agree on the diamond's outline.
    for (int32_t r = 0; r < V::BLOCK_HEIGHT; ++r) {
        const DiamondRow& row = Diamond[size_t(r)];
        const int32_t top = y + r;
        if (row.Length == 0 || top < window.Y || top >= window.Y + window.Height) {
            continue;
        }
        const int32_t left = std::max(x + row.Start, window.X);
        const int32_t right = std::min(x + row.Start + row.Length, window.X + window.Width);
        if (left < right) {
            // The index moves with the left clip. A row with Offset 100 and Start 10, drawn at x =
            // 20, begins at column 30; a window starting at 35 makes the visit begin at index 105.
            visit(left, top, row.Offset + left - (x + row.Start), right - left);
        }
    }
}

}  // namespace

// Works in stages: pick the variant, find the record, clip, lock the surface, then either a plain
// mode or the lit picture. Once the lock has succeeded, every way out must unlock the surface.
void IsometricTileTypeClass::Draw_SubTile(LightConvertClass* converter, int32_t subtile, Surface* surface, int32_t x,
                                          int32_t y, const TRect<int>& clip, int32_t level, int32_t brightness,
                                          bool use_depth, int32_t variant, bool fill, bool depth_only, bool fog,
                                          uint16_t colour)
{
    if (converter == nullptr || surface == nullptr) {
        return;
    }
    if (variant != 0) {
        IsometricTileTypeClass* const other = Select_Variant(variant);
        if (other != this) {
            // The variant number goes on as 0, so the chosen type draws itself and doesn't step
            // along the chain again.
            other->Draw_SubTile(converter, subtile, surface, x, y, clip, level, brightness, use_depth, 0, fill,
                                depth_only, fog, colour);
            return;
        }
    }
    const uint8_t* const record = Loaded_Record(subtile);
    if (record == nullptr || surface->Get_Bytes_Per_Pixel() != 2) {
        return;
    }
    // The painters trust this window for their bounds, so it must lie within the surface as well
    // as within the caller's clip.
    const TRect<int> window = Rect_Intersect(clip, TRect<int>(0, 0, surface->Get_Width(), surface->Get_Height()));
    if (window.Width <= 0 || window.Height <= 0) {
        return;
    }
    auto* const pixels = static_cast<uint16_t*>(surface->Lock(0, 0));
    if (pixels == nullptr) {
        return;
    }
    // Get_Pitch counts bytes, while the drawing code steps in 16-bit pixels.
    const int32_t pitch = surface->Get_Pitch() / 2;
    const uint16_t half_mask = DSurface::Half_Intensity_Mask;
    // The shift halves the packed colour channels in one go, and the mask removes the bits that
    // slid from one channel into the next. Two colours halved like this can be added without a
    // carry between channels, which the blended fog needs.
    const uint16_t half = uint16_t((colour >> 1) & half_mask);
    const uint32_t flags = V::Flags(record);

    // When several modes are set, fill decides the colour ahead of the others and depth_only
    // decides the depth: both together paint the half colour and store 65535. Fog colours pixels
    // only when neither of them is set.
    if (fill || depth_only || fog) {
        const bool blended = fog && !fill && !depth_only && Rules != nullptr && Rules->BlendedFog;
        For_Diamond_Runs(x, y, window, [&](int32_t left, int32_t top, int32_t, int32_t count) {
            uint16_t* const to = pixels + ptrdiff_t(top) * pitch + left;
            // The plain modes use no lighting, so runs are split just where the depth ring wraps.
            RingCursor none(nullptr, nullptr);
            RingCursor depths(Ring_Cursor(ZBuffer, left, top), ZBuffer);
            For_Ring_Pieces(count, none, depths, [&](int32_t first, int32_t n, const uint16_t*, uint16_t* z) {
                uint16_t* const out = to + first;
                if (fill) {
                    std::fill_n(out, n, half);
                } else if (blended) {
                    // Skips pixels at depth 0, the value that fog and fill leave behind, so a
                    // pixel already fogged isn't darkened a second time. Without a depth pointer
                    // nothing is blended.
                    for (int32_t i = 0; z != nullptr && i < n; ++i) {
                        if (z[i] > 0) {
                            out[i] = uint16_t(((out[i] >> 1) & half_mask) + half);
                        }
                    }
                } else if (!depth_only) {
                    // The checkerboard's odd squares.
                    for (int32_t i = (left + first + top + 1) & 1; i < n; i += 2) {
                        // Paints pixels whose surface column plus row is odd. With left 10, first
                        // 0 and top 4 the loop starts at i = 1, column 11, and 11 + 4 = 15.
                        // Counting `first` keeps the pattern unbroken where the depth ring wraps.
                        out[i] = half;
                    }
                }
                if (z != nullptr) {
                    // Runs after the colouring because the blended mode reads the old depths. The
                    // fill covers the whole run, including checkerboard pixels that were left
                    // unpainted.
                    std::fill_n(z, n, depth_only ? uint16_t(0xFFFF) : uint16_t(0));
                }
            });
        });
        surface->Unlock();
        return;
    }

    const auto* const shades = static_cast<const uint16_t*>(converter->ShadeTable);
    const uint16_t* const light = Lighting_Row(converter->ShadeCount, brightness);
    if (shades == nullptr || light == nullptr) {
        surface->Unlock();
        return;
    }
    TilePainter painter{pixels, pitch, window, shades, light, 0, false};
    const uint8_t* depth = nullptr;
    // Depth needs the caller's wish, depth data in the record and a depth buffer. If one is
    // missing, the picture is painted without testing or writing depth.
    if (use_depth && (flags & V::FLAG_DEPTH) != 0 && ZBuffer != nullptr) {
        painter.UseDepth = true;
        // Tiles further down the screen or on a higher level get smaller, nearer values. With
        // DepthBase + Area.Y = 1000, y = 100 and level 2 the base is 1000 - 100 - 30 - 30 = 840; a
        // level counts for 15.
        painter.BaseDepth =
            ZBuffer->DepthBase + ZBuffer->Area.Y - y - V::BLOCK_HEIGHT - V::BLOCK_HEIGHT * level / 2;
        // Offsets in the record count from its own start. The diamond's depth bytes follow the
        // order of its pixels, so one index serves both.
        depth = record + V::Field(record, V::DEPTH_OFFSET);
    }
    const uint8_t* const image = record + V::IMAGE;
    For_Diamond_Runs(x, y, window, [&](int32_t left, int32_t top, int32_t at, int32_t count) {
        painter.Run(left, top, image + at, depth != nullptr ? depth + at : nullptr, count, false);
    });
    if ((flags & V::FLAG_EXTRA) != 0) {
        // The record gives the positions of the diamond and the extra image in the same
        // coordinates, so their difference is the shift from (x, y). With X = 60, EXTRA_X = 50 and
        // x = 200 the extra image starts at column 190.
        const int32_t tile_x = V::Field(record, V::X);
        const int32_t tile_y = V::Field(record, V::Y);
        painter.Picture(x + V::Field(record, V::EXTRA_X) - tile_x, y + V::Field(record, V::EXTRA_Y) - tile_y,
                        V::Field(record, V::EXTRA_WIDTH), V::Field(record, V::EXTRA_HEIGHT),
                        record + V::Field(record, V::EXTRA_OFFSET),
                        painter.UseDepth ? record + V::Field(record, V::EXTRA_DEPTH_OFFSET) : nullptr);
    }
    surface->Unlock();
}

// Reuses the painter without depth bytes, so the image is tested as one flat layer at BaseDepth.
// The checks on tables and window come before the lock, which leaves a single unlock at the end.
void IsometricTileTypeClass::Draw_Raised_Part(int32_t subtile, Surface* surface, int32_t x, int32_t y,
                                              const TRect<int>& clip, int32_t depth)
{
    const uint8_t* const record = Loaded_Record(subtile);
    if (record == nullptr || (V::Flags(record) & V::FLAG_EXTRA) == 0 || surface == nullptr ||
        surface->Get_Bytes_Per_Pixel() != 2 || TileLightConverts.Count() == 0 || TileLightConverts[0] == nullptr) {
        return;
    }
    const LightConvertClass& converter = *TileLightConverts[0];
    const auto* const shades = static_cast<const uint16_t*>(converter.ShadeTable);
    const uint16_t* const light = Lighting_Row(converter.ShadeCount, 1000);
    const TRect<int> window = Rect_Intersect(clip, TRect<int>(0, 0, surface->Get_Width(), surface->Get_Height()));
    if (shades == nullptr || light == nullptr || window.Width <= 0 || window.Height <= 0) {
        return;
    }
    auto* const pixels = static_cast<uint16_t*>(surface->Lock(0, 0));
    if (pixels == nullptr) {
        return;
    }
    TilePainter painter{pixels, surface->Get_Pitch() / 2, window, shades, light, 0, false};
    // Without a depth buffer the image is still drawn, over whatever is there.
    if (ZBuffer != nullptr) {
        painter.UseDepth = true;
        painter.BaseDepth = ZBuffer->DepthBase + ZBuffer->Area.Y - y - depth;
    }
    painter.Picture(x + V::Field(record, V::EXTRA_X) - V::Field(record, V::X),
                    y + V::Field(record, V::EXTRA_Y) - V::Field(record, V::Y), V::Field(record, V::EXTRA_WIDTH),
                    V::Field(record, V::EXTRA_HEIGHT), record + V::Field(record, V::EXTRA_OFFSET), nullptr);
    surface->Unlock();
}

// Looks for the tile in the two slope sets first, then, for shadow casters, in the caster sets.
// The position within the set that matches picks the table entry.
void IsometricTileTypeClass::Draw_Shadow(int32_t subtile, Surface* surface, int32_t x, int32_t y, int32_t window_x,
                                         int32_t window_y, const TRect<int>& clip)
{
    const ShadowEntry* entry = nullptr;
    if (In_Tile_Set(TileIndex, SlopeSetPieces, SLOPE_SHADOW_TILES)) {
        entry = &SlopeShadows[size_t(TileIndex - SlopeSetPieces)];
    } else if (In_Tile_Set(TileIndex, SlopeSetPieces2, SLOPE_SHADOW_TILES)) {
        entry = &SlopeShadows[size_t(TileIndex - SlopeSetPieces2)];
    } else if (IsShadowCaster) {
        for (const int32_t start : ShadowCasterSets) {
            if (In_Tile_Set(TileIndex, start, CLIFF_SHADOW_TILES)) {
                entry = &CliffShadows[size_t(TileIndex - start)];
                break;
            }
        }
    }
    // A shadow belongs to one sub-tile, so a caller that goes through a tile's sub-tiles draws it
    // once, when it reaches that one.
    if (entry == nullptr || entry->SubTile != subtile || entry->Frame == 0 || TileLightConverts.Count() == 0) {
        return;
    }
    // Adds half a block to the table's offset and turns window coordinates into surface ones. With
    // x = 100, OffsetX 48 and both TacticalRect.X and window_x 0, the shape's point is at 100 + 48
    // + 30 = 178.
    const Point2D point(x + entry->OffsetX + V::BLOCK_WIDTH / 2 + TacticalRect.X - window_x,
                        y + entry->OffsetY + V::BLOCK_HEIGHT / 2 + TacticalRect.Y - window_y);
    Draw_Shape_Frame(surface, TileLightConverts[0], CliffShadowShape, entry->Frame - 1, &point, &clip,
                     ShapeFlags(SHADOW_DRAW_FLAGS), nullptr, 0, 0, 1000, nullptr, 0, 0, 0);
}

bool IsometricTileTypeClass::Copy_SubTile(int32_t n, uint8_t* buffer, int32_t width, int32_t height)
{
    if (buffer == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    // Clears before the record is looked up, so a call that fails after this point leaves a buffer
    // of zeros and no old picture.
    std::memset(buffer, 0, size_t(width) * size_t(height));
    const uint8_t* const record = Loaded_Record(n);
    int32_t needed_width = 0;
    int32_t needed_height = 0;
    // The writes below rely on this fit: the extra image is copied without any clipping of its
    // own.
    if (record == nullptr || !SubTile_Extent(n, needed_width, needed_height) || needed_width > width ||
        needed_height > height) {
        return false;
    }
    // Both pictures keep their places in the tile picture, relative to the
    // extent's corner.
    const TRect<int32_t> box = V::Picture_Box(record);
    const TRect<int> whole(0, 0, width, height);
    const uint8_t* const image = record + V::IMAGE;
    // Taking off the box's corner makes the coordinates start at 0 even when the extra image
    // reaches above or left of the diamond. With X = 0 and box.X = -10 the diamond starts in
    // column 10. The buffer's width serves as the row stride, so spare columns and rows stay zero.
    For_Diamond_Runs(V::Field(record, V::X) - box.X, V::Field(record, V::Y) - box.Y, whole,
                     [&](int32_t left, int32_t row, int32_t at, int32_t count) {
                         std::memcpy(buffer + ptrdiff_t(row) * width + left, image + at, size_t(count));
                     });
    if ((V::Flags(record) & V::FLAG_EXTRA) != 0) {
        const int32_t column = V::Field(record, V::EXTRA_X) - box.X;
        const int32_t first_row = V::Field(record, V::EXTRA_Y) - box.Y;
        const int32_t extra_width = V::Field(record, V::EXTRA_WIDTH);
        const int32_t extra_height = V::Field(record, V::EXTRA_HEIGHT);
        const uint8_t* const pixels = record + V::Field(record, V::EXTRA_OFFSET);
        for (int32_t row = 0; row < extra_height; ++row) {
            for (int32_t c = 0; c < extra_width; ++c) {
                const uint8_t index = pixels[ptrdiff_t(row) * extra_width + c];
                // Index 0 is transparent here as in TilePainter::Picture, so the diamond copied
                // earlier shows through.
                if (index != 0) {
                    buffer[ptrdiff_t(first_row + row) * width + column + c] = index;
                }
            }
        }
    }
    return true;
}
