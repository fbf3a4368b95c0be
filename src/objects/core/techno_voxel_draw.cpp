// How a techno draws its voxel model: rendered into the voxel buffer and
// blitted, or copied from an image kept in the type's cache by key, so that
// the same view of the same model is rendered once.
#include <cstdint>
#include <cstring>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "foundation/byte_order.h"
#include "foundation/matrix3d.h"
#include "graphics/blit/convert.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/zero_run.h"
#include "graphics/surface/bsurface.h"
#include "graphics/voxel/image_arena.h"
#include "graphics/voxel/mot_lib.h"
#include "graphics/voxel/slope_matrices.h"
#include "graphics/voxel/vox_lib.h"
#include "graphics/voxel/voxel_render.h"
#include "objects/core/object_type.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_draw_rows.h"
#include "objects/core/techno_type.h"

namespace {

// Bits of the draw flags, which end up in Select_Blitter as ShapeFlags. Draw_Cached_Voxel and
// Render_Voxel mask FLAG_NO_BLITTER off before that call.
constexpr uint32_t FLAG_LUCENT_HEAVY = 0x4;
constexpr uint32_t FLAG_SHIMMER = 0x8;
constexpr uint32_t FLAG_NO_BLITTER = 0x10;
constexpr uint32_t FLAG_ALPHA = 0x800;
constexpr uint32_t FLAG_DEPTH_READ = 0x2000;

// Draw_Voxel draws nothing at this cloak visibility or above.
constexpr int32_t CLOAK_HIDDEN = 5;
// The brightness Render_Voxel_Plain blits with, since it takes none from its caller.
constexpr int32_t NORMAL_LIGHT = 1000;
// A picture with this key is neither looked up in the cache nor kept there.
constexpr int32_t NO_KEY = -1;
// Turrets and barrels of aircraft are drawn at half size.
constexpr float AIRCRAFT_PART_SCALE = 0.5f;

// The section's matrix in motion frame `frame` (wrapped into the motion's
// frames) after `matrix`; `matrix` alone without motion data for it.
Matrix3D Section_Matrix(const ObjectTypeClass::VoxelModel& model, int32_t section, int32_t frame,
                        const Matrix3D& matrix)
{
    const MotLibClass* motion = model.Motion;
    // A frame count of zero would divide by zero in the wrapping below, and a section past the
    // count would pick a matrix belonging to another frame.
    if (motion == nullptr || motion->Matrices == nullptr || motion->FrameCount == 0 ||
        uint32_t(section) >= motion->SectionCount) {
        return matrix;
    }
    // The remainder of a negative frame is negative, so the count is added and the remainder taken
    // again. With 10 frames, frame -3 gives -3, then 7, and frame 23 gives 3.
    const int64_t frames = motion->FrameCount;
    const int64_t wrapped = ((int64_t(frame) % frames) + frames) % frames;
    // Matrices lie frame by frame, one for each section: with 3 sections, section 1 of frame 2 is
    // entry 2 * 3 + 1 = 7.
    return Matrix3D::Multiply(matrix, motion->Matrices[wrapped * motion->SectionCount + uint32_t(section)]);
}

// The render's picture in the voxel buffer.
TRect<int> Buffer_Rect(const VoxelRenderRect& image)
{
    return TRect<int>(image.X, image.Y, image.Width, image.Height);
}

// Whether the picture lies wholly in the voxel buffer (only such a picture
// can be kept).
bool In_Buffer(const VoxelRenderRect& image)
{
    return image.X >= 0 && image.Y >= 0 && image.X + image.Width <= VOXEL_BUFFER_SIZE &&
           image.Y + image.Height <= VOXEL_BUFFER_SIZE;
}

// Where the pixels of a kept image are unpacked to be drawn.
std::vector<uint8_t> UnpackedImage;

}  // namespace

// Passed by the three blits below straight after the depth adjustment.
int32_t TechnoClass::Voxel_Draw_Value() const
{
    return 0;
}

// Settles flags and light first, because a kept picture and a fresh render both need them. A
// picture found under `key` is blitted and ends the call; otherwise the model is rendered, blitted
// and, if a key and a cache were given, kept for the next call.
void TechnoClass::Draw_Voxel(const ObjectTypeClass::VoxelModel& model, int32_t frame, int32_t key,
                             ObjectTypeClass::VoxelImageCache* cache, const TRect<int32_t>& clip,
                             const Point2D& point, const Matrix3D& matrix, int32_t brightness, uint32_t suppress)
{
    const int32_t visibility = Cloak_Visibility(false, nullptr);
    if (visibility >= CLOAK_HIDDEN) {
        return;
    }
    uint32_t flags = FLAG_DEPTH_READ;
    // A caller that suppresses any flag also gets no cloak translucency and no shimmer from here.
    if (suppress == 0) {
        flags |= Cloak_Translucency(visibility, CloakStage) | (visibility == 4 ? FLAG_SHIMMER : 0);
    }
    const bool composing = Is_Composing();
    if ((Is_Being_Warped() || Is_Warping_In()) && !composing) {
        flags |= FLAG_DEPTH_READ | FLAG_LUCENT_HEAVY;
    }
    if (Owner != nullptr && Owner->Is_Player_Control() && Is_Disguised() && !composing) {
        flags = uint32_t(Disguise_Blink_Flags(int32_t(flags)));
    }
    // Suppression comes after all the flags above have been gathered, so it can take away each of
    // them, FLAG_ALPHA included.
    flags = (flags | FLAG_ALPHA) & ~suppress;
    brightness = Drawn_Brightness(brightness);

    const TechnoTypeClass* type = Techno_Type_Class();
    // Dropping the key turns off both the lookup and the keeping for this type.
    if (type != nullptr && type->DisableVoxelCache) {
        key = NO_KEY;
    }
    const bool keeps = key != NO_KEY && cache != nullptr;
    if (keeps) {
        cache->Sort_Index();
        if (const void* image = cache->Fetch_Index(key)) {
            Draw_Cached_Voxel(static_cast<const uint8_t*>(image), point, clip, flags, brightness);
            return;
        }
    }

    // Tested only after the lookup, so a kept picture is drawn even without model data. A model
    // without motion data stops here, although Render_Voxel itself needs only the voxel.
    if (model.Voxel == nullptr || model.Motion == nullptr) {
        return;
    }
    VoxelRenderRect rendered;
    Render_Voxel(rendered, model, matrix, point, clip, frame, flags, brightness);
    // The screen area the picture covers: the draw point moved by the render's offsets.
    // Draw_Cached_Voxel merges the same area itself, so a unit's composition rectangle grows on
    // both paths.
    if (Get_RTTI() == RTTI_UNIT) {
        Merge_Composition_Rect(TRect<int32_t>(point.X + rendered.XOffset, point.Y + rendered.YOffset,
                                              rendered.Width, rendered.Height));
    }
    // Has to come before any other render: the pixels are copied out of the shared voxel buffer,
    // which the next render clears.
    if (keeps) {
        Keep_Voxel_Image(*cache, key, rendered);
    }
}

// Copies the picture into the arena and files its address under the key. The cache refers to arena
// memory, which is why the arena is never emptied without the caches.
void TechnoClass::Keep_Voxel_Image(ObjectTypeClass::VoxelImageCache& cache, int32_t key,
                                   const VoxelRenderRect& rendered)
{
    // A picture cut off by the buffer's edge is not kept: copying it would
    // fail whatever room the arena had.
    if (rendered.Width <= 0 || rendered.Height <= 0 || !In_Buffer(rendered)) {
        return;
    }
    // A full arena or a cache that cannot grow: every cache is emptied (the
    // arena with them) and the picture, still in the buffer, copied again.
    uint8_t* image = ImageArena.Capture(rendered, Voxel_Draw_Buffer());
    if (image == nullptr || !cache.Add_Index(key, image)) {
        ObjectTypeClass::Clear_Voxel_Caches();
        image = ImageArena.Capture(rendered, Voxel_Draw_Buffer());
        // A second failure is accepted. The picture is already on the screen, and without an entry
        // it is simply rendered again next time.
        if (image != nullptr) {
            cache.Add_Index(key, image);
        }
    }
}

// Unpacks a kept picture row by row and blits it as Render_Voxel blits a fresh one. The record
// starts with two signed 16-bit offsets from the draw point, then width and height in 16 bits
// each; flags and brightness are not part of it and come from the caller.
void TechnoClass::Draw_Cached_Voxel(const uint8_t* image, const Point2D& point, const TRect<int32_t>& clip,
                                    uint32_t flags, int32_t brightness)
{
    if (image == nullptr) {
        return;
    }
    // The record ImageArenaClass::Capture wrote.
    const Point2D at(point.X + int16_t(Read_LE16(image)), point.Y + int16_t(Read_LE16(image + 2)));
    const int32_t width = Read_LE16(image + 4);
    const int32_t height = Read_LE16(image + 6);

    ConvertClass* converter = Body_Converter();
    Blitter* blitter =
        converter != nullptr ? converter->Select_Blitter(ShapeFlags(flags & ~FLAG_NO_BLITTER)) : nullptr;
    const int32_t phase = (flags & FLAG_SHIMMER) != 0 ? Phase_Frame() : 0;
    // Merged before the blitter is tested, so the area counts even if nothing can be drawn.
    if (Get_RTTI() == RTTI_UNIT) {
        Merge_Composition_Rect(TRect<int32_t>(at.X, at.Y, width, height));
    }
    if (blitter == nullptr || width <= 0 || height <= 0) {
        return;
    }

    // The buffer is shared by successive calls and keeps its old pixels, so each row below must be
    // written over its full width.
    UnpackedImage.resize(size_t(width) * size_t(height));
    // The 32-bit value at byte 8 is the distance from the start of the record to its first row.
    const uint8_t* row = image + Read_LE32(image + 8);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* to = UnpackedImage.data() + size_t(y) * size_t(width);
        // A row opens with its length in bytes. The length counts these two bytes as well, so
        // adding it to `row` leads to the next row.
        const int32_t length = Read_LE16(row);
        const int32_t filled = Zero_Run_Decode_With_Length(row, length, to, width);
        // Clears what the decoder left unfilled, where pixels of an earlier picture could still
        // stand.
        std::memset(to + filled, 0, size_t(width - filled));
        row += length;
    }
    BSurface pixels(width, height, 1, UnpackedImage.data());
    const TRect<int> source(0, 0, width, height);
    const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
    Draw_Shape_Frame_With_Blitter(DrawingSurface, converter, &pixels, &source, &at, &window, nullptr, blitter,
                                  Depth_Adjust(), Voxel_Draw_Value(), brightness, phase);
}

// Draws every section into the voxel buffer, blits the result and returns its rectangle in `out`,
// which Draw_Voxel needs to keep the picture. Without a voxel, `out` is left freshly constructed.
VoxelRenderRect& TechnoClass::Render_Voxel(VoxelRenderRect& out, const ObjectTypeClass::VoxelModel& model,
                                           const Matrix3D& matrix, const Point2D& point,
                                           const TRect<int32_t>& clip, int32_t frame, uint32_t flags,
                                           int32_t brightness)
{
    out = VoxelRenderRect();
    if (model.Voxel == nullptr) {
        return out;
    }
    const VoxLibClass& voxel = *model.Voxel;
    const Matrix3D view = Matrix3D_Identity_Copy();
    // A composing vehicle lays its shadow itself: a part's own would fall on
    // the parts below it.
    const bool composing = Is_Composing();
    const bool shadowed = !composing;
    // Cleared once, ahead of the loop, so that all sections and their shadows add up to one
    // picture.
    Voxel_Buffers_Clear();
    for (uint32_t section = 0; section < voxel.SectionCount; ++section) {
        const Matrix3D placed = Section_Matrix(model, int32_t(section), frame, matrix);
        Voxel_Draw_Section(voxel, int32_t(section), 0, Matrix3D::Multiply(view, placed));
        if (shadowed) {
            Voxel_Draw_Section_Shadow(voxel, int32_t(section), 0, view, placed, Vector3(), nullptr, 0, 0);
        }
    }
    const VoxelRenderRect rendered = Voxel_Render_Rect();

    // A composing vehicle's parts stay whole: its blit out is what turns
    // them translucent or blinks them.
    if ((Is_Being_Warped() || Is_Warping_In()) && !composing) {
        flags |= FLAG_LUCENT_HEAVY;
    }
    if (Owner != nullptr && Owner->Is_Player_Control() && Is_Disguised() && !composing) {
        flags = uint32_t(Disguise_Blink_Flags(int32_t(flags)));
    }

    TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
    const Surface* composition =
        TechnoDrawRows.Composition_Surface != nullptr ? TechnoDrawRows.Composition_Surface() : nullptr;
    // The cut line applies only when drawing straight to another surface than the composition one.
    if (DrawingSurface != composition) {
        if (ZAdjust > 0) {
            // Only what lies above the cut line shows.
            const int32_t line = ZAdjust - Tactical_Depth_Base();
            window.Height = line <= 0 ? 0 : (line < window.Height ? line : window.Height);
        } else if (IsSinking) {
            // Stores the picture's top edge as the line. This draw is still whole; a later one
            // that finds the value above zero takes the branch above.
            ZAdjust = int16_t(Tactical_Depth_Base() + point.Y + rendered.YOffset);
        }
    }

    flags &= ~FLAG_NO_BLITTER;
    ConvertClass* converter = Body_Converter();
    const int32_t phase = (flags & FLAG_SHIMMER) != 0 ? Phase_Frame() : 0;
    Blitter* blitter = converter != nullptr ? converter->Select_Blitter(ShapeFlags(flags)) : nullptr;
    if (blitter != nullptr) {
        const TRect<int> source = Buffer_Rect(rendered);
        const Point2D at(point.X + rendered.XOffset, point.Y + rendered.YOffset);
        Draw_Shape_Frame_With_Blitter(DrawingSurface, converter, &Voxel_Draw_Buffer(), &source, &at, &window,
                                      nullptr, blitter, Depth_Adjust(), Voxel_Draw_Value(), brightness, phase);
    }
    // Set even when there was no blitter, since the buffer holds the picture all the same.
    out = rendered;
    return out;
}

// Renders a single section in its first motion frame, without shadow, cache, cloak or warp
// effects, and blits it through PaletteDrawer with the flags as given.
VoxelRenderRect& TechnoClass::Render_Voxel_Plain(VoxelRenderRect& out, const ObjectTypeClass::VoxelModel& model,
                                                 const Matrix3D& matrix, const Point2D& point, int32_t section,
                                                 bool measure_only, uint32_t flags, const TRect<int32_t>& clip)
{
    out = VoxelRenderRect();
    if (model.Voxel == nullptr) {
        return out;
    }
    const Matrix3D placed = Section_Matrix(model, section, 0, matrix);
    Matrix3D size;
    size.Make_Identity();
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type != nullptr && type->ConsideredAircraft) {
        size.Scale(AIRCRAFT_PART_SCALE);
    }
    const Matrix3D view = Matrix3D::Multiply(Matrix3D_Identity_Copy(), size);
    Voxel_Buffers_Clear();
    Voxel_Draw_Section(*model.Voxel, section, 0, Matrix3D::Multiply(view, placed));
    out = Voxel_Render_Rect();

    // With `measure_only` the section is still rendered, because its rectangle is known only
    // afterwards; just the blit is left out.
    if (!measure_only && PaletteDrawer != nullptr) {
        if (Blitter* blitter = PaletteDrawer->Select_Blitter(ShapeFlags(flags))) {
            const TRect<int> source = Buffer_Rect(out);
            const Point2D at(point.X + out.XOffset, point.Y + out.YOffset);
            const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
            Draw_Shape_Frame_With_Blitter(DrawingSurface, PaletteDrawer, &Voxel_Draw_Buffer(), &source, &at,
                                          &window, nullptr, blitter, Depth_Adjust(), Voxel_Draw_Value(),
                                          NORMAL_LIGHT, 0);
        }
    }
    return out;
}
