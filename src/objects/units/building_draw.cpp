// How a building is drawn: its picture's frame for the build-up, damage and
// door, its voxel turret and barrel; and the building's answers to the
// drawing rows of objects, overlays, animations and the map preview.
#include <algorithm>
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/matrix3d.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/object_rows.h"
#include "objects/core/techno_draw_rows.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/rules.h"

namespace {

constexpr int32_t NO_KEY = -1;
constexpr int32_t NORMAL_BRIGHTNESS = 1000;
constexpr int32_t TURRET_SLOT = 9;
// Both words of an unset PrimaryFirePixelOffset.
constexpr int32_t UNSET_OFFSET = int16_t(0xFDFF);
constexpr uint32_t WRENCH_FLAGS = 0x600;
constexpr double RAW_TO_RADIANS = -2.0 * 3.141592653589793 / 65536.0;

// Frames before the shadows; at least one.
int32_t Body_Frames(const ShapeFile* image)
{
    return image != nullptr ? std::max(image->Get_Frame_Count() / 2, 1) : 1;
}

int32_t Brightness_At(const BuildingClass& building)
{
    const CellClass* cell = building.Get_Cell_Ptr();
    return cell != nullptr ? cell->Intensity : NORMAL_BRIGHTNESS;
}

}  // namespace

// The frames, before the picture's shadow half:
// - during the build-up (CurrentMode 0, the build-up picture) the
//   building's stage, held to the last build-up frame;
// - otherwise 0 whole, 1 at or below ConditionYellow, and for an
//   ExtraDamageStage type 2 at or below ConditionRed; a picture with fewer
//   frames shows its last.
int32_t BuildingClass::Shape_Frame() const
{
    const ShapeFile* image = Get_Image();
    const int32_t frames = Body_Frames(image);
    if (Type != nullptr && CurrentMode == 0 && image == Type->BuildupShape) {
        return std::clamp(Stage, 0, frames - 1);
    }
    int32_t frame = 0;
    if (Rules != nullptr && Type != nullptr) {
        const double ratio = Health_Ratio();
        if (Type->ExtraDamageStage && ratio <= Rules->ConditionRed) {
            frame = 2;
        } else if (ratio <= Rules->ConditionYellow) {
            frame = 1;
        }
    }
    return std::min(frame, frames - 1);
}

// The door's DoorStages frames follow the door's opening; a DamagedDoor type
// at or below ConditionYellow shows the second row of as many frames.
int32_t BuildingClass::Door_Frame() const
{
    if (Type == nullptr || Type->DoorStages <= 0) {
        return 0;
    }
    const int32_t stages = Type->DoorStages;
    const int32_t stage = std::clamp(int32_t(TransitionA.Progress() * (stages - 1)), 0, stages - 1);
    const bool damaged = Type->DamagedDoor && Rules != nullptr && Health_Ratio() <= Rules->ConditionYellow;
    return damaged ? stage + stages : stage;
}

void BuildingClass::Render(const Point2D& point, const TRect<int32_t>& clip)
{
    if (Type == nullptr || InLimbo || Type->InvisibleInGame) {
        return;
    }
    Draw_It(point, clip);
}

// The picture at its frame (Shape_Frame) with its shadow, then the door
// over it (Door_Frame) while the build-up is over, then the voxel parts.
// The depth is the building's height in pixels.
void BuildingClass::Draw_It(const Point2D& point, const TRect<int32_t>& clip)
{
    const ShapeFile* image = Get_Image();
    if (Type == nullptr || image == nullptr) {
        return;
    }
    const int32_t depth = -Tactical::Z_To_Pixels(Coord.Z);
    const int32_t brightness = Brightness_At(*this);
    Draw_Shape(image, Shape_Frame(), point, clip, depth, -1, false, brightness, nullptr, 0, 0, 0, 0);
    const ShapeFile* door = Type->TheaterArt[BuildingTypeClass::ART_DOOR].Shape;
    if (door != nullptr && CurrentMode != 0 && Type->DoorStages > 0) {
        Draw_Shape(door, Door_Frame(), point, clip, depth, -1, false, brightness, nullptr, 0, 0, 0, 0);
    }
    if (Type->TurretAnimIsVoxel || Type->BarrelAnimIsVoxel) {
        Draw_Voxel_Parts(point, clip);
    }
}

void BuildingClass::Draw_Voxel_Parts(const Point2D& point, const TRect<int32_t>& clip)
{
    if (Type == nullptr) {
        return;
    }
    const BuildingAnimRecord& turret_record = Type->Anims[TURRET_SLOT];
    const Point2D at(point.X + turret_record.X, point.Y + turret_record.Y);
    const int32_t brightness = Brightness_At(*this);
    Matrix3D turret;
    turret.Make_Identity();
    turret.Rotate_Z(float(BodyFacing.Current().Get_Raw() * RAW_TO_RADIANS));
    if (Type->TurretAnimIsVoxel && Type->TurretVoxel.Voxel != nullptr) {
        Draw_Voxel(Type->TurretVoxel, 0, NO_KEY, nullptr, clip, at, turret, brightness, 0);
    }
    if (Type->BarrelAnimIsVoxel && Type->BarrelVoxel.Voxel != nullptr) {
        Matrix3D barrel = turret;
        barrel.Rotate_Y(float(BarrelFacing.Current().Get_Raw() * RAW_TO_RADIANS));
        Draw_Voxel(Type->BarrelVoxel, 0, NO_KEY, nullptr, clip, at, barrel, brightness, 0);
    }
}

Point2D BuildingClass::Fire_Pixel_Offset() const
{
    if (Type == nullptr) {
        return Point2D();
    }
    const Point2D& offset = Type->PrimaryFirePixelOffset;
    if (offset.X == UNSET_OFFSET && offset.Y == UNSET_OFFSET) {
        const BuildingAnimRecord& turret = Type->Anims[TURRET_SLOT];
        return Point2D(turret.X, turret.Y);
    }
    return offset;
}

TRect<int32_t> BuildingClass::Get_Screen_Rect() const
{
    const ShapeFile* image = Get_Image();
    Point2D point;
    if (image == nullptr || TacticalMap == nullptr) {
        return {};
    }
    TacticalMap->Coord_To_Client(Docking_Coord(), point);
    const TRect<int32_t> frame = Shape_Frame_Rect(image, Shape_Frame());
    if (frame.Is_Empty()) {
        return {};
    }
    const TRect<int32_t> rect(frame.X + point.X - image->Get_Width() / 2, frame.Y + point.Y - image->Get_Height() / 2,
                              frame.Width, frame.Height);
    const TRect<int32_t> view(0, 0, Tactical::ViewRect.Width, Tactical::ViewRect.Height);
    return Rect_Intersect(rect, view);
}

int32_t Building_Frame(const ObjectClass& object)
{
    const auto* building = dynamic_cast<const BuildingClass*>(&object);
    return building != nullptr ? building->Shape_Frame() : 0;
}

// The door picture of a building with doors.
const ShapeFile* Building_Second_Image(const ObjectClass& object)
{
    const auto* building = dynamic_cast<const BuildingClass*>(&object);
    if (building == nullptr || building->Type == nullptr || building->Type->DoorStages <= 0) {
        return nullptr;
    }
    return building->Type->TheaterArt[BuildingTypeClass::ART_DOOR].Shape;
}

// The wrench over a building under repair.
void Building_Draw_Repair_Indicator(TechnoClass& techno, const Point2D& point, const TRect<int32_t>& clip)
{
    const auto* building = dynamic_cast<const BuildingClass*>(&techno);
    const ShapeFile* wrench = BuildingTypeClass::WrenchShape.Shape;
    if (building == nullptr || !building->IsRepairing || wrench == nullptr) {
        return;
    }
    const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
    TechnoDraws.Shape(DrawingSurface, PaletteDrawer, wrench, 0, &point, &window, ShapeFlags(WRENCH_FLAGS), nullptr,
                      0, 0, NORMAL_BRIGHTNESS, nullptr, 0, 0, 0);
}

bool Building_Psi_Warning_Hidden(const AnimClass& anim)
{
    return TheMap.Is_Shrouded(anim.Center_Coord());
}

// The owner's main colour (its scheme's first index) through the scheme's
// converter at normal brightness.
bool Building_Preview_Color(const ObjectClass& object, uint16_t& colour)
{
    const auto* building = dynamic_cast<const BuildingClass*>(&object);
    if (building == nullptr || building->Type == nullptr || building->Type->InvisibleInGame || building->InLimbo ||
        building->Owner == nullptr) {
        return false;
    }
    const int32_t index = building->Owner->ColorSchemeIndex;
    if (index < 0 || index >= ColorSchemes.Count() || ColorSchemes[index] == nullptr) {
        return false;
    }
    const ColorScheme& scheme = *ColorSchemes[index];
    const ConvertClass* converter = scheme.Converter;
    if (converter == nullptr || converter->MidShade == nullptr) {
        return false;
    }
    const int32_t entry = std::clamp(scheme.Color_Indices[0], 0, 255);
    colour = converter->BytesPerPixel == 1 ? static_cast<const uint8_t*>(converter->MidShade)[entry]
                                           : static_cast<const uint16_t*>(converter->MidShade)[entry];
    return true;
}
