// How a vehicle is drawn: its voxel parts composed in the voxel buffer and
// blitted at once, or its shape frame chosen by facing and activity; then
// the gathering animation, the carried flag and the foot's overlays.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/countdown.h"
#include "foundation/dir_struct.h"
#include "foundation/fast_math.h"
#include "foundation/matrix3d.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"
#include "graphics/color/palette.h"
#include "graphics/surface/bsurface.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "graphics/voxel/mot_lib.h"
#include "graphics/voxel/slope_matrices.h"
#include "graphics/voxel/vox_lib.h"
#include "graphics/voxel/voxel_render.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "objects/core/object_type.h"
#include "objects/core/radio.h"
#include "objects/core/techno_draw_rows.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"

namespace {

constexpr uint32_t FLAG_DARKEN = 0x2;
constexpr uint32_t FLAG_LUCENT_HEAVY = 0x4;
constexpr uint32_t FLAG_SHIMMER = 0x8;
constexpr uint32_t VOXEL_BLIT_FLAGS = 0x2800;
constexpr uint32_t GATHER_FLAGS = 0x2A00;
constexpr uint32_t FLAG_FLAGS = 0xA00;
// Draw_It compares the result of Cloak_Visibility with this value: at 5 or above it leaves before
// the vehicle is registered or drawn.
constexpr int32_t HIDDEN = 5;
constexpr int32_t CARRIED_DROP = 14;
constexpr int32_t DARK_CELL = 0x10000;
constexpr int32_t DARK_CELL_LOSS = 500;
constexpr uint32_t BRIDGE_CELL = 0x100;
constexpr uint32_t BRIDGE_ALONG_X = 0x800;
constexpr int32_t GATHER_FRAMES = 15;
constexpr int32_t FLAG_FRAMES = 14;
constexpr int32_t GATHER_REACH = 30;
// The bottom rows of a vehicle passing under a bridge are drawn at the
// lower level's depth.
constexpr int32_t UNDER_BRIDGE_ROWS = 16;
constexpr int32_t UNDER_BRIDGE_DEPTH = 5;

// Adding half a step (0x1000) before the shift rounds to the nearest of eight ways instead of
// down. The mask wraps the top: raw 0xF000 becomes 0x10000, which shifts to 8 and masks to 0.
int32_t Facing8(DirStruct dir)
{
    return ((dir.Get_Raw() + 0x1000) >> 13) & 7;
}

// Same rounding as Facing8 with steps of 0x800: raw 0x4000 plus 0x400 shifts to 8.
int32_t Facing32(DirStruct dir)
{
    return ((dir.Get_Raw() + 0x400) >> 11) & 31;
}

// Yields null for a null house, an index outside ColorSchemes or an empty slot, so a caller can
// pass any house pointer it has.
ConvertClass* House_Converter(const HouseClass* house)
{
    const int32_t index = house != nullptr ? house->ColorSchemeIndex : -1;
    return index >= 0 && index < ColorSchemes.Count() && ColorSchemes[index] != nullptr
               ? ColorSchemes[index]->Converter
               : nullptr;
}

// A shape of the cached archives, fetched at each use: the archives may
// change between scenarios.
struct CachedShape {
    explicit CachedShape(const char* name)
    {
        const void* data = nullptr;
        int32_t size = 0;
        // When the fetch fails Shape stays empty and Get returns null, so callers test the pointer
        // before they draw.
        if (Fetch_Cached_Shape(name, data, size)) {
            Shape.emplace(data, size);
        }
    }
    // The pointer leads into this object's own optional, so the CachedShape has to outlive every
    // use of it; Draw_It keeps each one as a named local for that reason.
    const ShapeFile* Get() const { return Shape ? &*Shape : nullptr; }
    std::optional<ShapeFile> Shape;
};

// The surface a vehicle's parts are composed on, its point at the middle.
constexpr int32_t COMPOSE_SIZE = 256;
// The middle is (128, 128). End_Composing subtracts it again to find where the finished picture
// lies relative to the vehicle's point.
const Point2D COMPOSE_AT(COMPOSE_SIZE / 2, COMPOSE_SIZE / 2);
const TRect<int32_t> COMPOSE_CLIP(0, 0, COMPOSE_SIZE, COMPOSE_SIZE);
// Parts go in as plain colour indices: the owner's colours, the depth and
// the translucency come with the blit out.
constexpr uint32_t COMPOSE_SUPPRESS = 0x2000 | 0x800;

// Stands for "do not cache". The key builders pass it through unchanged, and the shadow code
// neither looks up nor keeps an image under it.
constexpr int32_t NO_KEY = -1;
// Key layout: the low five bits hold a frame or a turret facing, the place sits above them, and
// bit 16 upwards holds the alternate body mark or the turret number. The fields stay apart while
// place is below 2048, since 2048 << 5 is 0x10000.
constexpr int32_t FRAME_BITS = 5;
constexpr int32_t FRAME_MASK = 31;
constexpr int32_t ALTERNATE_BODY_KEY = 0x10000;
constexpr int32_t TURRET_NUMBER_SHIFT = 16;

// One surface, built on first use, serves every vehicle. Only one composition can therefore be
// under way at a time, and each must leave the surface blank for the next.
BSurface& Composition()
{
    static BSurface surface(COMPOSE_SIZE, COMPOSE_SIZE, 1);
    return surface;
}

// Copies indices unchanged onto the composition surface: an 8-bit target
// has no depth, so parts are laid in order, body first.
ConvertClass& Index_Copier()
{
    // The lambda below reads this palette, so it has to be declared, and thus constructed, before
    // the copier.
    static const PaletteClass palette;
    static const std::unique_ptr<ConvertClass> copier = [] {
        auto made = std::make_unique<ConvertClass>(palette, palette, Composition(), 1, true);
        // Each entry maps to itself, 200 to 200 for example, so part colours reach the composition
        // unremapped and the owner's colours can be applied once, on the final blit.
        if (auto* row = static_cast<uint8_t*>(made->ShadeTable)) {
            for (int i = 0; i < 256; ++i) {
                row[i] = uint8_t(i);
            }
        }
        made->Create_Blitters();
        return made;
    }();
    return *copier;
}

// The type's image caches are its drawing's scratch state.
ObjectTypeClass::VoxelImageCache* Cache_Of(const UnitTypeClass& type, ObjectTypeClass::VoxelCacheKind kind)
{
    // The caches belong to the type, so all vehicles of that type share the images. A key must
    // therefore carry whatever changes the picture, or one vehicle would show another's image.
    return &const_cast<UnitTypeClass&>(type).VoxelImageCaches[kind];
}

// The result is at least 1, even for a model without motion or with a frame count of 0, because
// Draw_Voxel takes a remainder by it.
int32_t Model_Frames(const ObjectTypeClass::VoxelModel& model)
{
    return model.Motion != nullptr ? std::max<int32_t>(int32_t(model.Motion->FrameCount), 1) : 1;
}

}  // namespace

// A vehicle composes its parts while one of its own draw operations runs.
bool Unit_Is_Composing(const TechnoClass& vehicle)
{
    const auto* unit = dynamic_cast<const UnitClass*>(&vehicle);
    return unit != nullptr && unit->IsDrawing;
}

Surface* Unit_Composition_Surface()
{
    return &Composition();
}

ConvertClass* Unit_Composition_Converter()
{
    return &Index_Copier();
}

// Place 3 and frame 7 give 3 << 5 | 7 = 103; the alternate body adds 0x10000, making 65639. Both
// bodies share one cache, so without that bit they would collide.
int32_t Unit_Body_Key(int32_t place, int32_t frame, bool alternate)
{
    if (place == NO_KEY) {
        return NO_KEY;
    }
    return int32_t((uint32_t(place) << FRAME_BITS) | uint32_t(frame & FRAME_MASK)) |
           (alternate ? ALTERNATE_BODY_KEY : 0);
}

// Place 3, relative facing 8 and turret 2 give 96 | 8 | 0x20000 = 131176. A negative turret number
// counts as 0.
int32_t Unit_Turret_Key(int32_t place, int32_t facing, int32_t turret)
{
    if (place == NO_KEY) {
        return NO_KEY;
    }
    return int32_t((uint32_t(place) << FRAME_BITS) | uint32_t(facing & FRAME_MASK)) |
           int32_t(uint32_t(std::max(turret, 0)) << TURRET_NUMBER_SHIFT);
}

int32_t Unit_Shadow_Key(const UnitTypeClass& type, int32_t body_key)
{
    // Other movers rock on the spot: their shadow is not keyed by the body.
    const bool follows_body = type.BalloonHover || type.SpeedType == SPEED_TRACK || type.SpeedType == SPEED_WHEEL;
    // Without a key the shadow is rendered afresh at each draw and never stored.
    return follows_body ? body_key : NO_KEY;
}

// The disguise replaces the type only if PlayerPtr does not see through it and it is itself a unit
// type, which is what makes the static_cast valid. Otherwise the result is the Type field, which
// Draw_It swaps for a while during unloading.
const UnitTypeClass* UnitClass::Drawn_Type() const
{
    if (!Sees_True_Self(PlayerPtr)) {
        if (const ObjectTypeClass* disguise = Get_Disguise(true); disguise != nullptr &&
                                                                   disguise->Get_RTTI() == RTTI_UNITTYPE) {
            return static_cast<const UnitTypeClass*>(disguise);
        }
    }
    return Type;
}

// The result feeds every draw of the vehicle's body and parts. A vehicle without a cell gets a
// flat 1000, without the extra unit light.
int32_t UnitClass::Drawn_Brightness_Of_Cell() const
{
    const CellClass* cell = Get_Cell_Ptr();
    if (cell == nullptr) {
        return 1000;
    }
    int32_t light = cell->Intensity;
    if ((cell->Flags & DARK_CELL) != 0 && !In_Air()) {
        light -= DARK_CELL_LOSS;
    }
    // On the deck of a bridge that goes on past this cell the scene's
    // ambient light falls on it.
    const int32_t height = Get_Height();
    // This case starts again from the cell's Intensity, so it also drops the dark-cell loss taken
    // above. With Intensity 600 and AmbientCurrent 50 the light is 600 + 4 * 50 = 800.
    if (((OnBridge && height >= 0) || height >= BRIDGE_HEIGHT) && (cell->Flags & BRIDGE_CELL) != 0 &&
        Scen != nullptr) {
        const int32_t way = (cell->Flags & BRIDGE_ALONG_X) != 0 ? 0 : 6;
        const CellClass* next = TheMap[Adjacent_Cell(cell->MapCoords, way)];
        if (next != nullptr && (next->Flags & BRIDGE_CELL) != 0) {
            light = cell->Intensity + 4 * Scen->AmbientCurrent;
        }
    }
    return light + (Rules != nullptr ? Rules->ExtraUnitLight : 0);
}

// Order matters here: the point is adjusted first, since registration and all later drawing use
// it, and a hidden vehicle leaves before it is registered as visible.
void UnitClass::Draw_It(const Point2D& at, const TRect<int32_t>& clip)
{
    Point2D point = at;
    point.Y -= DrawAdjust;
    if (IsBeingCarried) {
        point.Y += CARRIED_DROP;
    }
    if (Cloak_Visibility(false, nullptr) >= HIDDEN) {
        return;
    }
    if (TacticalMap != nullptr) {
        TacticalMap->Register_Visible_Object(this, point.X, point.Y);
    }
    const int32_t brightness = Drawn_Brightness_Of_Cell();

    // The gathering animation needs a harvester standing still at work; moving, warping or being
    // the target held in TemporalImUsing all suppress it.
    if (Type != nullptr && Type->Harvester && IsHarvesting && !(Locomotor && Locomotor->Is_Moving()) &&
        Is_Not_Warping() && TemporalImUsing == nullptr) {
        const CachedShape gather("OREGATH.SHP");
        if (const ShapeFile* shape = gather.Get()) {
            const int32_t facing = Facing8(BodyFacing.Current());
            // Turns the facing into a mathematical angle. Facing 0 gives about +90 degrees, so the
            // spot moves towards smaller Y; facing 2 gives almost 0, so it moves towards larger X.
            const double radians = (double(facing) * 8192.0 - 16383.0) * (-2.0 * 3.141592653589793 / 65536.0);
            Coordinate spot = Docking_Coord();
            spot.X += int32_t(Fast_Cos(radians) * GATHER_REACH);
            spot.Y -= int32_t(Fast_Sin(radians) * GATHER_REACH);
            // Only the pixel distance from the vehicle's centre to the spot is used, added to
            // point, so the animation keeps the same draw adjustment and carried drop as the body.
            Point2D where = Tactical::Coord_To_Pixel(spot);
            where.X += point.X - Tactical::Coord_To_Pixel(Center_Coord()).X;
            where.Y += point.Y - Tactical::Coord_To_Pixel(Center_Coord()).Y;
            // Each facing has a run of 15 frames, stored in reverse order: facing 7 uses frames 0
            // to 14, facing 0 uses 105 to 119. Adding WalkFrameCounter lets harvesters with
            // different counters run out of step.
            const int32_t frame =
                (WalkFrameCounter + GameFrame) % GATHER_FRAMES + GATHER_FRAMES * (7 - facing);
            const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
            TechnoDraws.Shape(DrawingSurface, AnimDrawer, shape, frame, &where, &window, ShapeFlags(GATHER_FLAGS),
                              nullptr, -2, 0, brightness, nullptr, 0, 0, 0);
        }
    }

    // A harvester handing over its load shows its unloading type.
    UnitTypeClass* const own = Type;
    if (Type != nullptr && Type->Harvester && IsDumping && Type->UnloadingClass != nullptr) {
        Type = Type->UnloadingClass;
    }
    const UnitTypeClass* drawn = Drawn_Type();
    // With a TubeIndex of 0 or more the body is left out, yet the carried flag and the foot's
    // drawing still follow.
    if (TubeIndex < 0 && drawn != nullptr) {
        // A voxel type whose main model is absent falls through to the shape path.
        if (drawn->Voxel && drawn->MainVoxel.Voxel != nullptr) {
            Draw_Voxel(point, clip, brightness);
        } else {
            Draw_Shape(point, clip, brightness);
        }
    }
    // Restored before the flag and FootClass::Draw_It, so that those see the vehicle's real type.
    Type = own;

    // A FlagHouse below 0 or past the end of Houses means no flag is drawn; the test also guards
    // the array access.
    if (FlagHouse >= 0 && FlagHouse < Houses.Count()) {
        const CachedShape flag("FLAGFLY.SHP");
        if (const ShapeFile* shape = flag.Get()) {
            const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
            TechnoDraws.Shape(DrawingSurface, House_Converter(Houses[FlagHouse]), shape, GameFrame % FLAG_FRAMES,
                              &point, &window, ShapeFlags(FLAG_FLAGS), nullptr, 0, -1, 1000, nullptr, 0, 0, 0);
        }
    }
    FootClass::Draw_It(point, clip);
}

// Draw_Voxel and Draw_Turret both depend on this use of the turret model: here it is chosen as the
// body, and there it is refused as a piece on top.
bool UnitClass::Has_Alternate_Body(const UnitTypeClass& type) const
{
    // A turretless type's turret model with NoSpawnAlt is its body while
    // no spawn is aboard.
    if (!type.NoSpawnAlt || type.Turret || type.TurretCount > 0 || type.TurretVoxel.Voxel == nullptr) {
        return false;
    }
    // No spawn manager counts as no spawn aboard.
    if (SpawnManager == nullptr) {
        return true;
    }
    return UnitRows.Spawns_Aboard != nullptr && UnitRows.Spawns_Aboard(*SpawnManager) == 0;
}

void UnitClass::Draw_Voxel(const Point2D& point, const TRect<int32_t>& clip, int32_t brightness)
{
    const UnitTypeClass* type = Drawn_Type();
    if (type == nullptr || !Locomotor) {
        return;
    }
    // The remainder comes from the main model's frame count even if the alternate body is drawn
    // afterwards.
    const int32_t frame = WalkFrameCounter % Model_Frames(type->MainVoxel);
    // The locomotor's key tells the body's place (facing, slope); the
    // frame's bits follow it.
    int32_t place = ObjectTypeClass::CacheVoxels ? 0 : NO_KEY;
    // The locomotor may rewrite place, so the keys can only be built after this call.
    const Matrix3D body = Locomotor->Get_Body_Matrix(&place);
    const bool alternate = Has_Alternate_Body(*type);
    const ObjectTypeClass::VoxelModel& model = alternate ? type->TurretVoxel : type->MainVoxel;
    const int32_t key = Unit_Body_Key(place, frame, alternate);

    // Laid first, so that the body covers it where the two meet.
    if (!IsSinking) {
        // The shadow goes straight to DrawingSurface, so it has to be drawn before Begin_Composing
        // redirects that surface.
        Draw_Voxel_Shadow(*type, model, Unit_Shadow_Key(*type, key), point, clip, brightness);
    }
    Surface* const screen = Begin_Composing();
    // Body and turret are drawn around the composition's middle with the same body matrix, so they
    // line up there and reach the screen as one picture.
    TechnoClass::Draw_Voxel(model, frame, key, Cache_Of(*type, ObjectTypeClass::CACHE_BODY), COMPOSE_CLIP,
                            COMPOSE_AT, body, brightness, COMPOSE_SUPPRESS);
    Draw_Turret(*type, body, place, brightness);
    End_Composing(screen, point, clip, brightness);
}

// Redirects the global DrawingSurface and returns the old one, which the caller must hand to
// End_Composing. CompositionRect starts empty so that it covers this vehicle's parts alone.
Surface* UnitClass::Begin_Composing()
{
    Surface* const screen = DrawingSurface;
    DrawingSurface = &Composition();
    CompositionRect = TRect<int32_t>();
    IsDrawing = true;
    return screen;
}

void UnitClass::End_Composing(Surface* screen, const Point2D& point, const TRect<int32_t>& clip, int32_t brightness)
{
    // The real surface must be back first, because the blit below writes to DrawingSurface and
    // would otherwise copy the composition onto itself.
    DrawingSurface = screen;
    const TRect<int32_t> used = Rect_Intersect(COMPOSE_CLIP, CompositionRect);
    VoxelRenderRect picture;
    picture.X = used.X;
    picture.Y = used.Y;
    picture.Width = used.Width;
    picture.Height = used.Height;
    // Offsets are relative to the middle: a used area starting at X = 100 gives -28, so the
    // picture begins 28 pixels left of the vehicle's point.
    picture.XOffset = used.X - COMPOSE_AT.X;
    picture.YOffset = used.Y - COMPOSE_AT.Y;
    Draw_Voxel_Image(picture, point, clip, brightness);
    // Clearing just the used area is enough to leave the shared surface blank, and spares filling
    // all 256 by 256 pixels. It must come after the blit that reads it.
    if (!used.Is_Empty()) {
        Composition().Fill_Rect(TRect<int>(used.X, used.Y, used.Width, used.Height), 0);
    }
    CompositionRect = TRect<int32_t>();
    IsDrawing = false;
}

void UnitClass::Draw_Turret(const UnitTypeClass& type, const Matrix3D& body, int32_t place, int32_t brightness)
{
    const ObjectTypeClass::VoxelModel* turret = &type.TurretVoxel;
    const ObjectTypeClass::VoxelModel* barrel = &type.BarrelVoxel;
    int32_t number = 0;
    // The number indexes the model arrays, hence the upper bound. If the test fails, the single
    // turret and barrel models stay chosen with number 0.
    if (type.TurretCount > 0 && Has_Turret_Number() && Get_Turret_Number() < ObjectTypeClass::MAX_TURRETS) {
        number = Get_Turret_Number();
        turret = &type.TurretVoxels[number];
        barrel = &type.BarrelVoxels[number];
    }
    // A turretless NoSpawnAlt type's turret model is its other body, never
    // a piece on top.
    const bool other_body = type.NoSpawnAlt && !type.Turret && type.TurretCount <= 0;
    if (turret->Voxel == nullptr || other_body) {
        return;
    }
    Matrix3D matrix = body;
    int32_t relative = 0;
    if (type.Turret || type.TurretCount > 0) {
        // The shift along the body comes before the turn. The two do not commute, so swapping them
        // would put an offset turret elsewhere.
        matrix.Translate_X(float(type.TurretOffset * HeightPixelsPerLepton));
        // Both headings are rounded to 32 ways before subtracting, so the angle drawn is exactly
        // the one the key names. Turret 2 and body 30 give -28, which masks to 4, or 45 degrees.
        relative = (Facing32(FacingC.Current()) - Facing32(BodyFacing.Current())) & 31;
        matrix.Rotate_Z(float(relative * (-2.0 * 3.141592653589793 / 32.0)));
    }
    const int32_t key = Unit_Turret_Key(place, relative, number);
    TechnoClass::Draw_Voxel(*turret, 0, key, Cache_Of(type, ObjectTypeClass::CACHE_TURRET), COMPOSE_CLIP,
                            COMPOSE_AT, matrix, brightness, COMPOSE_SUPPRESS);
    if (barrel->Voxel != nullptr) {
        // The key says nothing about recoil, so a shifted barrel stored under it would be shown
        // later for barrels at rest. At rest the barrel can reuse the turret's key, since it has a
        // cache of its own.
        Matrix3D recoiled = matrix;
        recoiled.Translate_X(-float(BarrelRecoil.Offset));
        // A recoiling barrel is drawn afresh.
        TechnoClass::Draw_Voxel(*barrel, 0, BarrelRecoil.Offset == 0 ? key : NO_KEY,
                                Cache_Of(type, ObjectTypeClass::CACHE_BARREL), COMPOSE_CLIP, COMPOSE_AT, recoiled,
                                brightness, COMPOSE_SUPPRESS);
    }
}

// Locomotor is dereferenced without a test, so the caller must have checked it, as Draw_Voxel
// does.
void UnitClass::Draw_Voxel_Shadow(const UnitTypeClass& type, const ObjectTypeClass::VoxelModel& model, int32_t key,
                                  const Point2D& point, const TRect<int32_t>& clip, int32_t brightness)
{
    // ShadowIndex picks the one model section that casts the shadow. A negative or too large index
    // means no shadow, and the unsigned comparison is sound because negatives are ruled out first.
    if (!Locomotor->Casts_Shadow() || model.Voxel == nullptr || type.ShadowIndex < 0 ||
        uint32_t(type.ShadowIndex) >= model.Voxel->SectionCount) {
        return;
    }
    // At ground height, or on the deck of the bridge it drives over.
    Point2D at(point.X, point.Y + Locomotor->Get_Shadow_Offset().Y);
    if (OnBridge) {
        at.Y -= Tactical::Z_To_Pixels(BRIDGE_HEIGHT);
    }
    if (type.DisableShadowCache) {
        key = NO_KEY;
    }
    ObjectTypeClass::VoxelImageCache* cache = Cache_Of(type, ObjectTypeClass::CACHE_SHADOW);
    if (key != NO_KEY) {
        cache->Sort_Index();
        // A stored image holds only the shape of the shadow; flags and brightness are worked out
        // anew, so a hit still follows the vehicle's current cloak and light.
        if (const void* image = cache->Fetch_Index(key)) {
            Draw_Cached_Voxel(static_cast<const uint8_t*>(image), at, clip, Voxel_Image_Flags(), brightness);
            return;
        }
    }
    Voxel_Buffers_Clear();
    Voxel_Draw_Section_Shadow(*model.Voxel, type.ShadowIndex, 0, Matrix3D_Identity_Copy(),
                              Locomotor->Get_Shadow_Matrix(nullptr), Vector3(), nullptr, 0, 0);
    // Read after the section is rendered, as it describes what lies in the voxel buffer; both the
    // blit and the stored copy use it.
    const VoxelRenderRect rendered = Voxel_Render_Rect();
    Blit_Voxel_Picture(Voxel_Draw_Buffer(), rendered, at, clip, brightness);
    if (key != NO_KEY) {
        Keep_Voxel_Image(*cache, key, rendered);
    }
}

// Adds the cloak and warp effects to the basic blit flags. At visibility 4 a vehicle being warped
// gets 0x280C and any other 0x280A, before warping in or a disguise changes them further.
uint32_t UnitClass::Voxel_Image_Flags() const
{
    const int32_t visibility = Cloak_Visibility(false, nullptr);
    uint32_t flags = VOXEL_BLIT_FLAGS;
    if (visibility == 1) {
        flags |= FLAG_DARKEN;
    } else if (visibility == 2 || visibility == 3) {
        flags |= FLAG_LUCENT_HEAVY;
    } else if (visibility == 4) {
        flags |= Is_Being_Warped() ? FLAG_LUCENT_HEAVY | FLAG_SHIMMER : FLAG_DARKEN | FLAG_SHIMMER;
    }
    if (Is_Being_Warped() || Is_Warping_In()) {
        flags |= FLAG_LUCENT_HEAVY;
    }
    // The disguise blink is applied only for an owner under player control.
    if (Owner != nullptr && Owner->Is_Player_Control() && Is_Disguised()) {
        flags = uint32_t(Disguise_Blink_Flags(int32_t(flags)));
    }
    return flags;
}

void UnitClass::Draw_Voxel_Image(const VoxelRenderRect& rendered, const Point2D& point, const TRect<int32_t>& clip,
                                 int32_t brightness)
{
    Blit_Voxel_Picture(Composition(), rendered, point, clip, brightness);
}

void UnitClass::Blit_Voxel_Picture(Surface& from, const VoxelRenderRect& rendered, const Point2D& point,
                                   const TRect<int32_t>& clip, int32_t brightness)
{
    // An empty picture, such as a composition in which no part left a mark, ends here before a
    // blitter is chosen.
    if (rendered.Width <= 0 || rendered.Height <= 0) {
        return;
    }
    const uint32_t flags = Voxel_Image_Flags();
    ConvertClass* converter = Get_Draw_Converter();
    Blitter* blitter = converter != nullptr ? converter->Select_Blitter(ShapeFlags(flags)) : nullptr;
    if (blitter == nullptr) {
        return;
    }
    const int32_t phase = (flags & FLAG_SHIMMER) != 0 ? Phase_Frame() : 0;
    const int32_t depth = Depth_Adjust();
    const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
    const Point2D at(point.X + rendered.XOffset, point.Y + rendered.YOffset);
    // Splitting needs more than 16 rows, so the upper piece always has at least one. A picture 40
    // rows high is cut into 24 upper and 16 lower rows, each with its own depth.
    const bool split = Type != nullptr && Type->TooBigToFitUnderBridge && rendered.Height > UNDER_BRIDGE_ROWS &&
                       (Near_Bridge_A() && !Near_Bridge_B());
    if (!split) {
        const TRect<int> source(rendered.X, rendered.Y, rendered.Width, rendered.Height);
        Draw_Shape_Frame_With_Blitter(DrawingSurface, converter, &from, &source, &at, &window, nullptr,
                                      blitter, depth, Voxel_Draw_Value(), brightness, phase);
        return;
    }
    const int32_t upper = rendered.Height - UNDER_BRIDGE_ROWS;
    const TRect<int> top(rendered.X, rendered.Y, rendered.Width, upper);
    Draw_Shape_Frame_With_Blitter(DrawingSurface, converter, &from, &top, &at, &window, nullptr,
                                  blitter, depth - UNDER_BRIDGE_DEPTH, Voxel_Draw_Value(), brightness, phase);
    const TRect<int> bottom(rendered.X, rendered.Y + upper, rendered.Width, UNDER_BRIDGE_ROWS);
    // Moved down by the height of the upper piece so that the two join without a gap or overlap.
    const Point2D low(at.X, at.Y + upper);
    Draw_Shape_Frame_With_Blitter(DrawingSurface, converter, &from, &bottom, &low, &window, nullptr,
                                  blitter, depth - ObjectClass::BRIDGE_HEIGHT / 16, Voxel_Draw_Value(), brightness,
                                  phase);
}

int32_t UnitClass::Shape_Facing() const
{
    const UnitTypeClass* type = Drawn_Type();
    if (type == nullptr || type->Facings != 8 || Is_Disguised()) {
        return 0;
    }
    // Shape frames start one way later than Facing8 counts: way 0 uses block 1 and way 7 wraps to
    // block 0.
    return (Facing8(BodyFacing.Current()) + 1) % 8;
}

// The tests run in order of precedence: firing, moving or idling, dying, standing, then the bare
// facing. Reordering them changes which activity shows when several apply.
int32_t UnitClass::Shape_Frame() const
{
    const UnitTypeClass* type = Drawn_Type();
    if (type == nullptr) {
        return 0;
    }
    const int32_t facing = Shape_Facing();
    if (FiringFrame >= 0) {
        // Each firing frame lasts two counts. With 4 firing frames per facing, facing 3 and
        // FiringFrame 5, the result is the start frame + 12 + 2.
        return type->StartFiringFrame + type->FiringFrames * facing + FiringFrame / 2;
    }
    const int32_t walk_frames = type->WalkFrames;
    // No walk frames: the walk stands at its first frame.
    const int32_t walk_first = type->StartWalkFrame + walk_frames * facing;
    // A type with a nonzero IdleRate plays its walk frames even while it stands.
    if ((Locomotor && Locomotor->Is_Moving()) || type->IdleRate != 0) {
        return walk_first + (walk_frames > 0 ? WalkFrameCounter % walk_frames : 0);
    }
    if (DeathCounter >= 0) {
        // A rate of 0 counts as 1.
        const int32_t rate = std::max(type->DeathFrameRate, 1);
        // Holds on the last death frame once the counter runs past it: with a rate of 3 and 5
        // frames, counter 7 shows frame 2 and counter 30 shows frame 4.
        return type->StartDeathFrame + std::min(DeathCounter / rate, std::max(type->DeathFrames - 1, 0));
    }
    if (VehicleFlagB) {  // standing
        return type->StandingFrames > 0 ? type->StartStandFrame + type->StandingFrames * facing : walk_first;
    }
    return facing;
}

void UnitClass::Draw_Shape(const Point2D& point, const TRect<int32_t>& clip, int32_t brightness)
{
    const ShapeFile* shape = Get_Image();
    const UnitTypeClass* type = Drawn_Type();
    if (shape == nullptr || type == nullptr) {
        return;
    }
    const int32_t frame = Shape_Frame();
    // A frame the shape does not have is not drawn.
    if (frame < 0 || frame >= shape->Get_Frame_Count()) {
        return;
    }
    if (type->Turret && Locomotor) {
        // The shape shows eight ways: the turret turns with the body's, and
        // the eight ways stand for the body's place in the key.
        const int32_t way = Facing8(BodyFacing.Current());
        Matrix3D body;
        body.Make_Identity();
        // Multiplying by 4 turns eighths into the 32nds used by Draw_Turret. Way 2 gives 0 and no
        // rotation; way 0 gives -8 steps, a quarter turn of +90 degrees.
        body.Rotate_Z(float((way * 4 - 8) * (-2.0 * 3.141592653589793 / 32.0)));
        Surface* const screen = Begin_Composing();
        Draw_Turret(*type, body, ObjectTypeClass::CacheVoxels ? way : NO_KEY, brightness);
        End_Composing(screen, point, clip, brightness);
    }
    Draw_Body(shape, frame, point, clip, 0, -1, false, brightness, nullptr, 0, 0, 0, 0);
}

// While the vehicle's first contact is a building that is unloading, or has unloading queued, it
// returns false without reaching the foot's drawing. In other cases, a null contact included, the
// foot decides.
bool UnitClass::Draw_Clipped(TRect<int32_t>& clip, bool force, int32_t extra)
{
    if (IsDockedA) {  // docked inside a building
        const TechnoClass* host = Contact_With(0);
        if (host != nullptr && host->Get_RTTI() == RTTI_BUILDING &&
            (host->Mission == MISSION_UNLOAD || host->MissionQueue == MISSION_UNLOAD)) {
            return false;
        }
    }
    return FootClass::Draw_Clipped(clip, force, extra);
}
