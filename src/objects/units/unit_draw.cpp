// How a vehicle is drawn: its voxel parts composed in the voxel buffer and
// blitted at once, or its shape frame chosen by facing and activity; then
// the gathering animation, the carried flag and the foot's overlays.
#include <algorithm>
#include <cstdint>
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

int32_t Facing8(DirStruct dir)
{
    return ((dir.Get_Raw() + 0x1000) >> 13) & 7;
}

int32_t Facing32(DirStruct dir)
{
    return ((dir.Get_Raw() + 0x400) >> 11) & 31;
}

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
        if (Fetch_Cached_Shape(name, data, size)) {
            Shape.emplace(data, size);
        }
    }
    const ShapeFile* Get() const { return Shape ? &*Shape : nullptr; }
    std::optional<ShapeFile> Shape;
};

// Queues every section of the model, in motion frame `frame`, after
// `matrix`.
void Queue_Model(const ObjectTypeClass::VoxelModel& model, int32_t frame, const Matrix3D& matrix)
{
    if (model.Voxel == nullptr) {
        return;
    }
    const Matrix3D view = Matrix3D_Identity_Copy();
    const MotLibClass* motion = model.Motion;
    for (uint32_t section = 0; section < model.Voxel->SectionCount; ++section) {
        Matrix3D placed = matrix;
        if (motion != nullptr && motion->Matrices != nullptr && motion->FrameCount > 0 &&
            section < motion->SectionCount) {
            const int64_t frames = motion->FrameCount;
            const int64_t at = ((int64_t(frame) % frames) + frames) % frames;
            placed = Matrix3D::Multiply(matrix, motion->Matrices[at * motion->SectionCount + section]);
        }
        Voxel_Draw_Section(*model.Voxel, int32_t(section), 0, Matrix3D::Multiply(view, placed));
    }
}

}  // namespace

// A vehicle composes its parts while one of its own draw operations runs.
bool Unit_Is_Composing(const TechnoClass& vehicle)
{
    const auto* unit = dynamic_cast<const UnitClass*>(&vehicle);
    return unit != nullptr && unit->IsDrawing;
}

// Its parts are composed as colour indices in the voxel buffer.
Surface* Unit_Composition_Surface()
{
    return &Voxel_Draw_Buffer();
}

// Nothing converts into it: the owner's colours come with the blit out.
ConvertClass* Unit_Composition_Converter()
{
    return nullptr;
}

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

    if (Type != nullptr && Type->Harvester && IsHarvesting && !(Locomotor && Locomotor->Is_Moving()) &&
        Is_Not_Warping() && TemporalImUsing == nullptr) {
        const CachedShape gather("OREGATH.SHP");
        if (const ShapeFile* shape = gather.Get()) {
            const int32_t facing = Facing8(BodyFacing.Current());
            const double radians = (double(facing) * 8192.0 - 16383.0) * (-2.0 * 3.141592653589793 / 65536.0);
            Coordinate spot = Docking_Coord();
            spot.X += int32_t(Fast_Cos(radians) * GATHER_REACH);
            spot.Y -= int32_t(Fast_Sin(radians) * GATHER_REACH);
            Point2D where = Tactical::Coord_To_Pixel(spot);
            where.X += point.X - Tactical::Coord_To_Pixel(Center_Coord()).X;
            where.Y += point.Y - Tactical::Coord_To_Pixel(Center_Coord()).Y;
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
    if (TubeIndex < 0 && drawn != nullptr) {
        if (drawn->Voxel && drawn->MainVoxel.Voxel != nullptr) {
            Draw_Voxel(point, clip, brightness);
        } else {
            Draw_Shape(point, clip, brightness);
        }
    }
    Type = own;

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

void UnitClass::Draw_Voxel(const Point2D& point, const TRect<int32_t>& clip, int32_t brightness)
{
    const UnitTypeClass* type = Drawn_Type();
    if (type == nullptr || !Locomotor) {
        return;
    }
    IsDrawing = true;
    Voxel_Buffers_Clear();

    const Matrix3D body = Locomotor->Get_Body_Matrix(nullptr);
    const int32_t model_frames =
        type->MainVoxel.Motion != nullptr ? std::max<int32_t>(int32_t(type->MainVoxel.Motion->FrameCount), 1) : 1;
    const int32_t frame = WalkFrameCounter % model_frames;
    Queue_Model(type->MainVoxel, frame, body);
    Queue_Turret(*type, body);
    // A sinking vehicle casts no shadow.
    const VoxLibClass* model = type->MainVoxel.Voxel;
    if (!IsSinking && Locomotor->Casts_Shadow() && type->ShadowIndex >= 0 &&
        uint32_t(type->ShadowIndex) < model->SectionCount) {
        const Matrix3D shadow = Locomotor->Get_Shadow_Matrix(nullptr);
        Voxel_Draw_Section_Shadow(*model, type->ShadowIndex, 0, Matrix3D_Identity_Copy(), shadow, Vector3(), nullptr,
                                  0, 0);
    }
    const VoxelRenderRect rendered = Voxel_Render_Rect();
    Draw_Voxel_Image(rendered, point, clip, brightness);
    IsDrawing = false;
}

void UnitClass::Queue_Turret(const UnitTypeClass& type, const Matrix3D& body)
{
    const ObjectTypeClass::VoxelModel* turret = &type.TurretVoxel;
    const ObjectTypeClass::VoxelModel* barrel = &type.BarrelVoxel;
    if (type.TurretCount > 0 && Has_Turret_Number() && Get_Turret_Number() < ObjectTypeClass::MAX_TURRETS) {
        turret = &type.TurretVoxels[Get_Turret_Number()];
        barrel = &type.BarrelVoxels[Get_Turret_Number()];
    }
    if (turret->Voxel == nullptr) {
        return;
    }
    Matrix3D matrix = body;
    if (type.Turret || type.TurretCount > 0) {
        matrix.Translate_X(float(type.TurretOffset * HeightPixelsPerLepton));
        const int32_t relative = (Facing32(FacingC.Current()) - Facing32(BodyFacing.Current())) & 31;
        matrix.Rotate_Z(float(relative * (-2.0 * 3.141592653589793 / 32.0)));
    }
    Queue_Model(*turret, 0, matrix);
    if (barrel->Voxel != nullptr) {
        Matrix3D recoiled = matrix;
        recoiled.Translate_X(-float(BarrelRecoil.Offset));
        Queue_Model(*barrel, 0, recoiled);
    }
}

void UnitClass::Draw_Voxel_Image(const VoxelRenderRect& rendered, const Point2D& point, const TRect<int32_t>& clip,
                                 int32_t brightness)
{
    if (rendered.Width <= 0 || rendered.Height <= 0) {
        return;
    }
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
    if (Owner != nullptr && Owner->Is_Player_Control() && Is_Disguised()) {
        flags = uint32_t(Disguise_Blink_Flags(int32_t(flags)));
    }
    ConvertClass* converter = Get_Draw_Converter();
    Blitter* blitter = converter != nullptr ? converter->Select_Blitter(ShapeFlags(flags)) : nullptr;
    if (blitter == nullptr) {
        return;
    }
    const int32_t phase = (flags & FLAG_SHIMMER) != 0 ? Phase_Frame() : 0;
    const int32_t depth = Depth_Adjust();
    const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
    const Point2D at(point.X + rendered.XOffset, point.Y + rendered.YOffset);
    const bool split = Type != nullptr && Type->TooBigToFitUnderBridge && rendered.Height > UNDER_BRIDGE_ROWS &&
                       (Near_Bridge_A() && !Near_Bridge_B());
    if (!split) {
        const TRect<int> source(rendered.X, rendered.Y, rendered.Width, rendered.Height);
        Draw_Shape_Frame_With_Blitter(DrawingSurface, converter, &Voxel_Draw_Buffer(), &source, &at, &window, nullptr,
                                      blitter, depth, Voxel_Draw_Value(), brightness, phase);
        return;
    }
    const int32_t upper = rendered.Height - UNDER_BRIDGE_ROWS;
    const TRect<int> top(rendered.X, rendered.Y, rendered.Width, upper);
    Draw_Shape_Frame_With_Blitter(DrawingSurface, converter, &Voxel_Draw_Buffer(), &top, &at, &window, nullptr,
                                  blitter, depth - UNDER_BRIDGE_DEPTH, Voxel_Draw_Value(), brightness, phase);
    const TRect<int> bottom(rendered.X, rendered.Y + upper, rendered.Width, UNDER_BRIDGE_ROWS);
    const Point2D low(at.X, at.Y + upper);
    Draw_Shape_Frame_With_Blitter(DrawingSurface, converter, &Voxel_Draw_Buffer(), &bottom, &low, &window, nullptr,
                                  blitter, depth - ObjectClass::BRIDGE_HEIGHT / 16, Voxel_Draw_Value(), brightness,
                                  phase);
}

int32_t UnitClass::Shape_Facing() const
{
    const UnitTypeClass* type = Drawn_Type();
    if (type == nullptr || type->Facings != 8 || Is_Disguised()) {
        return 0;
    }
    return (Facing8(BodyFacing.Current()) + 1) % 8;
}

int32_t UnitClass::Shape_Frame() const
{
    const UnitTypeClass* type = Drawn_Type();
    if (type == nullptr) {
        return 0;
    }
    const int32_t facing = Shape_Facing();
    if (FiringFrame >= 0) {
        return type->StartFiringFrame + type->FiringFrames * facing + FiringFrame / 2;
    }
    const int32_t walk_frames = type->WalkFrames;
    // No walk frames: the walk stands at its first frame.
    const int32_t walk_first = type->StartWalkFrame + walk_frames * facing;
    if ((Locomotor && Locomotor->Is_Moving()) || type->IdleRate != 0) {
        return walk_first + (walk_frames > 0 ? WalkFrameCounter % walk_frames : 0);
    }
    if (DeathCounter >= 0) {
        // A rate of 0 counts as 1.
        const int32_t rate = std::max(type->DeathFrameRate, 1);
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
        IsDrawing = true;
        Voxel_Buffers_Clear();
        // The shape shows eight ways: the turret turns with the body's.
        Matrix3D body;
        body.Make_Identity();
        body.Rotate_Z(float((Facing8(BodyFacing.Current()) * 4 - 8) * (-2.0 * 3.141592653589793 / 32.0)));
        Queue_Turret(*type, body);
        const VoxelRenderRect rendered = Voxel_Render_Rect();
        Draw_Voxel_Image(rendered, point, clip, brightness);
        IsDrawing = false;
    }
    Draw_Body(shape, frame, point, clip, 0, -1, false, brightness, nullptr, 0, 0, 0, 0);
}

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
