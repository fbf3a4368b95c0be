/*
 * Carries a projectile from creation to impact. Create_Bullet makes and fills a bullet, the caller
 * gives it its weapon, and Launch_At_Coord places it and arms the fuse. AI then moves it one step
 * per call by falling, homing or ballistic flight until something ends the flight, and Explode
 * passes one or more points to Detonate for damage, animation and light. A nuclear warhead puts a
 * waiting phase between flight and explosion. Effects owned by other modules are reached through
 * BulletRows, and saving, loading and Detach keep the pointers to target, firer and types valid.
 */
#include "objects/effects/bullet.h"
#include "objects/effects/bounce.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/crc.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/homing.h"
#include "foundation/random.h"
#include "game/logic.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/voxel/slope_matrices.h"
#include "graphics/voxel/vox_lib.h"
#include "graphics/voxel/voxel_render.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "map/map.h"
#include "map/sight_rings.h"
#include "objects/core/detach.h"
#include "objects/core/object_rows.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/effects/anim.h"
#include "objects/effects/combat.h"
#include "objects/units/building.h"
#include "objects/units/unit_fire_rows.h"
#include "platform/com/class_objects.h"
#include "rules/anim_type.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/type_registry.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"

DynamicVectorClass<BulletClass*> ScalableBullets;
// Two rows are bound here. Code that calls through this table tests the row for null first, so an
// effect whose row is unset is skipped.
BulletStepRows BulletRows{.Take_Disguise = Unit_Take_Disguise, .Absorb_Bullet = Building_Absorb_Bullet};

namespace {

constexpr int32_t LEVEL_HEIGHT = 104;
// The largest 32-bit value, handed to Arm_Fuse as the fuse's life so that time alone does not cut
// a flight short.
constexpr int32_t FUSE_LIFE = 0x7FFFFFFF;
// Drawing flags of explosion and of decorative animations.
constexpr uint32_t EXPLOSION_FLAGS = 0x2600;
constexpr uint32_t EFFECT_FLAGS = 0x600;
// The homing rate is one byte of 256ths of a turn: a larger one would wrap.
constexpr int32_t MAXIMUM_RATE = 255;
// Shrapnel looks no further than the cell rings go.
constexpr int32_t MAXIMUM_SHRAPNEL_RADIUS = SIGHT_MAX_RADIUS;
// The direction conversion shared by the game (65534 to a turn).
constexpr double RADIANS_TO_DIRECTION = -10430.06004058427;
constexpr double DIRECTION_TO_RADIANS = -9.587672516830327e-05;
// Airburst munitions fall just past three quarters of a turn.
constexpr double AIRBURST_PITCH = 4.712436918747274;

// A voxel projectile turns in 32 steps a turn.
constexpr float VOXEL_STEP = static_cast<float>(std::numbers::pi / 16.0);
// A flat projectile's picture lies on the ground.
constexpr uint32_t FLAT_FLAG = 0x2000;

// The 32-step facing of an angle from atan2: 8 along the angle's zero.
int32_t Facing_32(double radians)
{
    const double turned = radians - std::numbers::pi / 2.0;
    // The conversion to 16 bits wraps the angle into one turn, so negative angles and angles past
    // a full turn need no care beforehand.
    const uint16_t angle = static_cast<uint16_t>(Float_To_Long(turned * RADIANS_TO_DIRECTION));
    // Rounds to the nearest of 32 steps: the top six bits give 64 half steps, and adding one
    // before halving rounds. Angle 0 gives 16383, then 15, 16 and 8. The mask folds the top half
    // step, (63 + 1) >> 1 = 32, back to 0.
    return ((angle >> 10) + 1) >> 1 & 31;
}

// Builds the picture in the shared voxel buffer and then blits it like a shape frame. The buffer
// must be cleared first, or sections of the model drawn before would show through.
void Paint_Voxel(const BulletTypeClass& type, float yaw, float pitch, bool shadow, uint32_t flags, const Point2D& at,
                 const TRect<int>& window)
{
    const VoxLibClass* model = type.MainVoxel.Voxel;
    if (model == nullptr || PaletteDrawer == nullptr || DrawingSurface == nullptr) {
        return;
    }
    Matrix3D turn;
    turn.Make_Identity();
    turn.Rotate_Z(yaw);
    turn.Rotate_Y(pitch);
    // The shadow is cast on level ground: this matrix stays the identity whatever the bullet's yaw
    // and pitch.
    Matrix3D ground;
    ground.Make_Identity();
    Voxel_Buffers_Clear();
    for (uint32_t section = 0; section < model->SectionCount; ++section) {
        const int index = static_cast<int>(section);
        Voxel_Draw_Section(*model, index, 0, turn);
        if (shadow) {
            Voxel_Draw_Section_Shadow(*model, index, 0, ground, turn, Vector3(), nullptr, 0, 0);
        }
    }
    TRect<int> rect;
    int x_offset = 0;
    int y_offset = 0;
    Voxel_Render(rect, x_offset, y_offset);
    Blitter* blitter = PaletteDrawer->Select_Blitter(ShapeFlags(flags));
    if (blitter == nullptr) {
        return;
    }
    // Voxel_Render reports where the picture lies relative to the model's origin, so the offsets
    // must be added after it has run.
    const Point2D position(at.X + x_offset, at.Y + y_offset);
    Draw_Shape_Frame_With_Blitter(DrawingSurface, PaletteDrawer, &Voxel_Draw_Buffer(), &rect, &position, &window,
                                  nullptr, blitter, 0, 0, 1000, 0);
}

void Paint_Shape(ConvertClass* converter, const ShapeFile* image, int32_t frame, uint32_t flags, const Point2D& at,
                 const TRect<int>& window)
{
    Draw_Shape_Frame(DrawingSurface, converter, image, frame, &at, &window, ShapeFlags(flags), nullptr, 0, 0, 1000,
                     nullptr, 0, 0, 0);
}

// Widens to 64 bits before subtracting, since two far apart 32-bit coordinates could overflow in
// their difference, and so could the squares of moderate distances.
int64_t Distance_3D(const Coordinate& a, const Coordinate& b)
{
    const int64_t dx = int64_t(a.X) - b.X;
    const int64_t dy = int64_t(a.Y) - b.Y;
    const int64_t dz = int64_t(a.Z) - b.Z;
    return Float_To_Long(Fast_Sqrt(double(dx * dx + dy * dy + dz * dz)));
}

double Length(const TPoint3D<double>& v)
{
    return Fast_Sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
}

// Grows a velocity by `step` along itself; a standing one starts eastward.
// A negative step slows it, to a standstill at most.
void Accelerate(TPoint3D<double>& v, double step)
{
    double length = Length(v);
    if (length == 0.0) {
        v = {100.0, 0.0, 0.0};
        length = 100.0;
    }
    // The sum is floored at zero so that braking cannot turn the velocity round: length 50 with
    // step -80 scales by 0, while length 100 with step 10 scales by 1.1. A standing bullet was
    // given length 100 above, which also avoids a division by zero.
    const double scale = std::max(0.0, length + step) / length;
    v = {v.X * scale, v.Y * scale, v.Z * scale};
}

// One axis moved by a velocity component, truncated; held within 32 bits.
int32_t Moved(int32_t from, double by)
{
    // Both the step and the sum are clamped in 64 bits, so a huge velocity stops at the edge of
    // the range. Wrapping instead could bring the bullet back inside the grid, where Within_Grid
    // would not notice it.
    const int64_t step = std::clamp<int64_t>(Float_To_Long(by), -INT32_MAX, INT32_MAX);
    return int32_t(std::clamp<int64_t>(int64_t(from) + step, INT32_MIN, INT32_MAX));
}

int32_t Height_Above_Ground(const Coordinate& coord)
{
    return coord.Z - TheMap.Get_Height_At(coord);
}

// Within the 512 x 512 cells of the grid, and no higher or deeper than it
// is wide.
bool Within_Grid(const Coordinate& coord)
{
    // 512 cells of 256 leptons make 131072. The lower bound is inclusive for X and Y and the upper
    // one exclusive, while Z is held strictly between the two limits.
    constexpr int32_t SIDE = MapClass::GRID_SIDE * 256;
    return coord.X >= 0 && coord.X < SIDE && coord.Y >= 0 && coord.Y < SIDE && coord.Z > -SIDE && coord.Z < SIDE;
}

// The origin stands for "no coordinate" here: AI uses it as the aiming point when there is no
// target.
bool Is_Null(const Coordinate& coord)
{
    return coord.X == 0 && coord.Y == 0 && coord.Z == 0;
}

// A bounce off the ground under `at`: the part of the velocity going into
// the ground turns over and is scaled by `elasticity`; the part along the
// ground is kept.
TPoint3D<double> Bounced(const TPoint3D<double>& velocity, const Coordinate& at, double elasticity)
{
    const CellClass* const cell = TheMap.Cell_At_Coord(at);
    // Outside the map's cells the ground is taken as level, slope 0. The last argument, 1.0,
    // leaves the motion along the ground undamped.
    return Slope_Bounce(velocity, cell != nullptr ? cell->SlopeType : 0, elasticity, 1.0);
}

// A velocity of `speed` along a 16-bit heading, pitched by `pitch` radians.
TPoint3D<double> Velocity_Of(int32_t heading, double pitch, double speed)
{
    // A heading of 16383 gives angle 0 and so flies along positive X. Y is negated because map Y
    // runs against the angle's direction, as in Get_Shape_Frame and the flak scatter.
    const double angle = double(int16_t(heading) - 16383) * DIRECTION_TO_RADIANS;
    const double flat = Fast_Cos(pitch) * speed;
    return {Fast_Cos(angle) * flat, -Fast_Sin(angle) * flat, Fast_Sin(pitch) * speed};
}

// A velocity of `speed` from one point straight at another.
TPoint3D<double> Velocity_Toward(const Coordinate& from, const Coordinate& to, double speed)
{
    const TPoint3D<double> d{double(to.X - from.X), double(to.Y - from.Y), double(to.Z - from.Z)};
    const double length = Length(d);
    // With both points equal there is no direction to scale and the division below would fail, so
    // the velocity points straight down.
    if (length == 0.0) {
        return {0.0, 0.0, -speed};
    }
    return {d.X * speed / length, d.Y * speed / length, d.Z * speed / length};
}

bool Is_Aircraft(const AbstractClass* object)
{
    return object != nullptr && object->Get_RTTI() == RTTI_AIRCRAFT;
}

// A value from lo to hi of the generator no other machine follows.
int32_t Plain_Between(int32_t lo, int32_t hi)
{
    if (hi < lo) {
        std::swap(lo, hi);
    }
    // Counts both ends, so 3 to 5 spans 3 values. The 64-bit width keeps the span of the full
    // 32-bit range from overflowing.
    const int64_t span = int64_t(hi) - lo + 1;
    return int32_t(lo + PlainRandom() % span);
}

// The record after the object part, in saved order.
template <class Stream, class Bullet>
void Bullet_Fields(Stream& stream, Bullet& b)
{
    // Save and Load share this one list, so both sides keep the same order. A field moved or
    // inserted here shifts all that follow it, and records written before the change no longer
    // load correctly.
    Transfer(stream, b.Type);
    Transfer(stream, b.Owner);
    Transfer(stream, b.IsBright);
    Transfer(stream, b.Velocity.X);
    Transfer(stream, b.Velocity.Y);
    Transfer(stream, b.Velocity.Z);
    Transfer(stream, b.IsCourseLocked);
    Transfer(stream, b.CourseLockCounter);
    Transfer(stream, b.Target);
    Transfer(stream, b.Speed);
    Transfer(stream, b.ColorScheme);
    Transfer(stream, b.HomingPhase);
    Transfer(stream, b.HomingDrift);
    Transfer(stream, b.Warhead);
    Transfer(stream, b.AnimFrame);
    Transfer(stream, b.AnimCountdown);
    Transfer(stream, b.Weapon);
    Transfer(stream, b.SourceCoord.X);
    Transfer(stream, b.SourceCoord.Y);
    Transfer(stream, b.SourceCoord.Z);
    Transfer(stream, b.TargetCoord.X);
    Transfer(stream, b.TargetCoord.Y);
    Transfer(stream, b.TargetCoord.Z);
    Transfer(stream, b.LastCell.X);
    Transfer(stream, b.LastCell.Y);
    Transfer(stream, b.DamageScale);
    Transfer(stream, b.WaitAnim);
    Transfer(stream, b.IsWaiting);
}

}  // namespace

std::vector<RowOwner> Bullet_Missing_Rows()
{
    constexpr const char* RADIATION = "Radiation sites, temporal effects, bombs, EMP, lightning storm";
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, BulletRows, Parasite,
                     "Ion blasts, alpha-light shapes, building lights, parasites and grapple");
    return list;
}

// Returns null when the object cannot be made. The new bullet is not yet on the map and Init gives
// it no weapon, so callers use Set_Weapon before Launch_At_Coord, which reads the weapon's range
// for flak scatter.
BulletClass* BulletTypeClass::Create_Bullet(AbstractClass* target, TechnoClass* owner, int32_t damage,
                                            WarheadTypeClass* warhead, int32_t speed, bool bright)
{
    IUnknown* made = nullptr;
    if (FAILED(CoCreateInstance(BulletClass::ClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&made))) ||
        made == nullptr) {
        return nullptr;
    }
    // The factory answers for IUnknown with the persistence face.
    BulletClass* const bullet = dynamic_cast<BulletClass*>(static_cast<IPersistStream*>(made));
    if (bullet == nullptr) {
        // The reference from CoCreateInstance must be given back here, as nobody receives the
        // object.
        made->Release();
        return nullptr;
    }
    bullet->Init(this, target, owner, damage, warhead, speed, bright);
    return bullet;
}

BulletClass::BulletClass()
{
    // Entered in the global list on construction, before any type or owner is known; the
    // destructor takes it out again.
    Bullets.Add(this);
}

BulletClass::~BulletClass()
{
    // Un_Init has told the holders already when it ended the life.
    if (IsActive) {
        Detach_This_From_All(this, true);
    }
    // AnimTrackers holds a waiting bullet by pointer, so the entry has to go before the memory
    // does.
    if (IsWaiting) {
        AnimTrackers.Delete(this);
    }
    if (!InLimbo) {
        Remove_From_Map();
    }
    // Register_Scalable adds without looking for an earlier entry, so the same bullet may be
    // listed twice. Deletion repeats until nothing is found.
    while (ScalableBullets.Delete(this) >= 0) {
    }
    Type = nullptr;
    Owner = nullptr;
    WaitAnim = nullptr;
    Bullets.Delete(this);
}

void BulletClass::Init(BulletTypeClass* type, AbstractClass* target, TechnoClass* owner, int32_t damage,
                       WarheadTypeClass* warhead, int32_t speed, bool bright)
{
    Type = type;
    Target = target;
    Owner = owner;
    Strength = damage;
    Warhead = warhead;
    Speed = speed;
    IsBright = bright;
    AnimFrame = 0;
    // A missing type is tolerated throughout: the countdown becomes 0 and the colour scheme -1.
    AnimCountdown = type != nullptr ? type->AnimRate : 0;
    const HouseClass* const house = owner != nullptr ? owner->Owner_House() : nullptr;
    // -1 tells Draw_It to use the common animation palette. The firer's scheme is copied now, so
    // the colour outlives the firer.
    ColorScheme = type != nullptr && type->FirersPalette && house != nullptr ? house->ColorSchemeIndex : -1;
    // 256 means full damage, since Detonate multiplies by this value and shifts right by 8.
    DamageScale = 256;
    WaitAnim = nullptr;
    IsWaiting = false;
}

HRESULT BulletClass::Save(IStream* stream, int32_t clear_dirty)
{
    // The object part, the fuse and the bullet's own fields follow one another without markers, so
    // Load must read them in exactly this order.
    SaveStream out(stream);
    Save_Object(out, clear_dirty != 0);
    Save_Fuse(out);
    Bullet_Fields(out, *this);
    return out.Result();
}

HRESULT BulletClass::Load(IStream* stream)
{
    LoadStream in(stream);
    // Reading queues pointer fix-ups with the swizzle manager. The counts taken before reading
    // mark what belonged to others, so a failed load can take back just its own entries from the
    // end.
    const int32_t requests = SwizzleManager.Requests.Count();
    const int32_t registrations = SwizzleManager.Registrations.Count();
    if (const HRESULT result = Load_Object(in); FAILED(result)) {
        return result;
    }
    Load_Fuse(in);
    Bullet_Fields(in, *this);
    if (FAILED(in.Result())) {
        // No request may point into an object that is about to go.
        while (SwizzleManager.Requests.Count() > requests) {
            SwizzleManager.Requests.Delete(SwizzleManager.Requests.Count() - 1);
        }
        while (SwizzleManager.Registrations.Count() > registrations) {
            SwizzleManager.Registrations.Delete(SwizzleManager.Registrations.Count() - 1);
        }
        // The flag may have been read as true although the bullet never joined AnimTrackers;
        // clearing it keeps the destructor from looking for it there.
        IsWaiting = false;
        return in.Result();
    }
    // The stream holds only the flag, so the tracker list is rebuilt from it here, and only once
    // the whole record has been read.
    if (IsWaiting) {
        AnimTrackers.Add(this);
    }
    return S_OK;
}

// Drops each pointer to an object that is going away. It must run while that object can still be
// read, because Retarget_To_Cell asks the old target for its position. Clearing WaitAnim is also
// what lets a waiting bullet explode on its next AI step.
void BulletClass::Detach(AbstractClass* target, bool all)
{
    ObjectClass::Detach(target, all);
    if (static_cast<AbstractClass*>(Owner) == target) {
        Owner = nullptr;
    }
    if (static_cast<AbstractClass*>(Type) == target) {
        Type = nullptr;
    }
    if (static_cast<AbstractClass*>(Weapon) == target) {
        Weapon = nullptr;
    }
    if (static_cast<AbstractClass*>(WaitAnim) == target) {
        WaitAnim = nullptr;
    }
    if (Target == target) {
        // A bullet leaving the game lets go of itself outright.
        if (target == this) {
            Target = nullptr;
        } else {
            Retarget_To_Cell();
        }
    }
    if (all && target->Get_RTTI() == RTTI_BULLET) {
        BulletClass* const bullet = static_cast<BulletClass*>(target);
        if (bullet->Type != nullptr && bullet->Type->Scalable) {
            ScalableBullets.Delete(bullet);
        }
    }
}

void BulletClass::Compute_CRC(CRCAccumulator& crc) const
{
    ObjectClass::Compute_CRC(crc);
    // Only simulation state goes into the checksum. Velocities enter as whole numbers, so a
    // difference in the fraction alone does not show until it has moved something else.
    crc.Add_Long(Speed);
    crc.Add_Long(int32_t(Float_To_Long(Velocity.X)));
    crc.Add_Long(int32_t(Float_To_Long(Velocity.Y)));
    crc.Add_Long(int32_t(Float_To_Long(Velocity.Z)));
    crc.Add_Long(TargetCoord.X);
    crc.Add_Long(TargetCoord.Y);
    crc.Add_Long(TargetCoord.Z);
    crc.Add_Long(Risk);
    crc.Add_Long(DamageScale);
    crc.Add_Long(IsWaiting ? 1 : 0);
}

int32_t BulletClass::Get_Layer() const
{
    // A bullet that has lost its type is layered like one that is not flat.
    return Type != nullptr && Type->Flat ? 1 : 3;
}

ObjectTypeClass* BulletClass::Get_Type() const
{
    return Type;
}

const Cell* BulletClass::Occupy_List(bool) const
{
    // Holds nothing but the end marker, so a bullet occupies no cells. It is static because the
    // caller receives a pointer to it.
    static const Cell none[] = {Cell(0x7FFF, 0x7FFF)};
    return none;
}

void BulletClass::Set_Target(AbstractClass* target)
{
    Target = target;
}

void BulletClass::Retarget_To_Cell()
{
    AbstractClass* cell = nullptr;
    // Only an object on the ground and inside the map leaves a cell to aim at. A target in the
    // air, outside the map or not an object leaves the bullet with none, and a homing bullet then
    // flies on until it reaches the safety altitude.
    if (Target != nullptr && Target->IsObject && !Target->In_Air()) {
        const Cell at = Cell_Of(Target->Center_Coord());
        if (TheMap.In_Map(at)) {
            cell = TheMap[at];
        }
    }
    Target = cell;
}

void BulletClass::Register_Scalable()
{
    ScalableBullets.Add(this);
    if (Type != nullptr) {
        // Thins out trailers as bullets crowd in: up to five change nothing, while eleven add (11
        // - 5) / 3 = 2 frames. The bullet is added first and so counts itself. The result is kept
        // in the type and affects all bullets of that type.
        Type->ScaledSpawnDelay = Type->SpawnDelay + std::max(0, ScalableBullets.Count() - 5) / 3;
    }
}

// Draw_It paints through these two pointers and never calls the functions directly, so the
// painters can be replaced at run time.
BulletPainter BulletPaint{Paint_Voxel, Paint_Shape};

int32_t BulletClass::Get_Shape_Frame() const
{
    if (Type == nullptr) {
        return 0;
    }
    // An animated projectile shows its running frame whatever its heading; the picture follows the
    // velocity only when both animation bounds are 0.
    if (Type->AnimLow != 0 || Type->AnimHigh != 0) {
        return AnimFrame;
    }
    if (Type->NoRotation) {
        return 0;
    }
    const int32_t facing = Facing_32(Fast_Atan2(-Velocity.Y, Velocity.X));
    // The frames run against the facing and start at an offset. Facing 8, flight along positive X,
    // gives frame 20; facing 31 gives -3, which the second addition of 32 turns into 29, since C++
    // keeps the sign in a remainder.
    return ((28 - facing) % 32 + 32) % 32;
}

void BulletClass::Draw_It(const Point2D& point, const TRect<int32_t>& clip)
{
    if (Type == nullptr || Type->Inviso || IsWaiting) {
        return;
    }
    if (Scen != nullptr && Scen->Special.IsFogOfWar && TheMap.Is_Fogged(Center_Coord())) {
        return;
    }
    // The bullet is drawn above its ground point by its height, as Y grows down the screen.
    const Point2D at(point.X, point.Y - Tactical::Z_To_Pixels(Get_Height()));
    const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
    if (Type->Voxel) {
        const int32_t heading = Facing_32(Fast_Atan2(-Velocity.Y, Velocity.X));
        const double across = Fast_Sqrt(Velocity.X * Velocity.X + Velocity.Y * Velocity.Y);
        const int32_t pitch = Facing_32(Fast_Atan2(Velocity.Z, across));
        const uint32_t flags = EFFECT_FLAGS | (Type->Flat ? FLAT_FLAG : 0);
        // Facing 8 is the angle's zero, so 8 is subtracted to give a model flying level along
        // positive X neither yaw nor pitch. Each step beyond that turns it by a sixteenth of pi.
        BulletPaint.Voxel(*Type, static_cast<float>(heading - 8) * -VOXEL_STEP,
                          static_cast<float>(pitch - 8) * VOXEL_STEP, Type->Shadow, flags, at, window);
        return;
    }
    const ShapeFile* image = Type->Get_Image();
    if (image == nullptr) {
        return;
    }
    ConvertClass* converter = AnimDrawer;
    // The index is checked against the present list before use; if it is out of range or its entry
    // is empty, the animation palette stays in place.
    if (ColorScheme >= 0 && ColorScheme < ColorSchemes.Count() && ColorSchemes[ColorScheme] != nullptr) {
        converter = ColorSchemes[ColorScheme]->Converter;
    }
    BulletPaint.Shape(converter, image, Get_Shape_Frame(), EFFECT_FLAGS, at, window);
}

// Returns false, with the velocity and fuse untouched, if the bullet has no type or cannot be
// placed. `velocity` is taken as it is by ballistic bullets, while homing ones keep only its
// direction.
bool BulletClass::Launch_At_Coord(const Coordinate& coord, const TPoint3D<double>& velocity)
{
    if (Type == nullptr || !Place_On_Map(coord, 0)) {
        return false;
    }
    Velocity = velocity;
    SourceCoord = coord;
    LastCell = Cell_Of(coord);
    // Taken out of the display here and submitted again at the end, when the final position is
    // known.
    GameMap.Remove(this);

    TargetCoord = Target != nullptr ? Target->Center_Coord() : Coordinate{};

    // Scatter grows with the share of the range flown; a weapon without a
    // positive range has no share to scale by.
    if (Type->FlakScatter && Type->Inviso && Weapon != nullptr && Weapon->Range > 0) {
        const int64_t distance = Distance_3D(coord, TargetCoord);
        const int32_t spread = Scen->RandomNumber(0, 2 * Rules->BallisticScatter);
        // Multiplies before dividing, in 64 bits, to keep precision: 1280 leptons flown of a range
        // of 2560 with a spread of 200 gives a shift of 100.
        const int64_t shift = distance * spread / Weapon->Range;
        // 31 random bits over 2 to the power 31 give a fraction below 1, hence an angle short of a
        // full turn. Both draws come from the scenario's generator, so their order is part of the
        // game's result.
        const uint32_t raw = Scen->RandomNumber() & 0x7FFFFFFFu;
        const double angle = double(raw) / 2147483648.0 * 2.0 * std::numbers::pi;
        TargetCoord.X += int32_t(Float_To_Long(Fast_Cos(angle) * double(shift)));
        TargetCoord.Y -= int32_t(Float_To_Long(Fast_Sin(angle) * double(shift)));
    }

    // An invisible projectile does not fly: it is put on its scattered target at once and left
    // without speed. A height of 0 is read as "not given" and replaced by the ground's.
    if (Type->Inviso) {
        Coordinate at = TargetCoord;
        if (at.Z == 0) {
            at.Z = TheMap.Get_Height_At(at);
        }
        // The map's marks are lifted at the old place and set at the new one, so the coordinate
        // may change only between these two calls.
        Mark(MARK_UP);
        Set_Coord(at);
        Mark(MARK_DOWN);
        Speed = 0;
        Velocity = {};
    }

    // Must follow the scatter and the jump above, as the fuse is armed with the final start and
    // target. Against aircraft it has no arming delay.
    Arm_Fuse(Coord, TargetCoord, Is_Aircraft(Target) ? 0 : Type->Arm, FUSE_LIFE);

    if (Type->ROT > 0) {
        // A launch without velocity gets a direction along positive X, which keeps the division
        // below from dividing by zero.
        if (Length(Velocity) == 0.0) {
            Velocity = {100.0, 0.0, 0.0};
        }
        const double length = Length(Velocity);
        // Homing flight starts at length 1 whatever velocity was passed in; AI then builds it up
        // by the type's acceleration until it reaches Speed.
        Velocity = {Velocity.X / length, Velocity.Y / length, Velocity.Z / length};
    }

    if (IsActive) {
        GameMap.Submit(this);
    }
    return true;
}

void BulletClass::AI()
{
    ObjectClass::AI();
    // The base step can end the bullet's life, so its state is checked again before anything else
    // is touched.
    if (!IsActive || Type == nullptr) {
        return;
    }
    if (IsWaiting) {
        // Detach clears WaitAnim when the animation goes away. Until then the bullet neither moves
        // nor explodes.
        if (WaitAnim != nullptr) {
            return;
        }
        AnimTrackers.Delete(this);
        IsWaiting = false;
        Explode(false);
        Un_Init();
        return;
    }

    bool ended = false;
    // Tells how the flight ended: 1 for a hit, which lets the bullet jump onto its target below,
    // and 2 for leaving the map or grid.
    int32_t impact = 0;
    Coordinate at = Coord;

    if (Type->AnimLow != 0 || Type->AnimHigh != 0) {
        // With a rate of 2 and bounds 0 and 3 the frames run 0, 1, 2, 3, 0, each held for two
        // steps. The first pass starts at frame 0 even if AnimLow is higher, because Init sets it
        // so.
        if (--AnimCountdown == 0) {
            AnimCountdown = Type->AnimRate;
            if (++AnimFrame > Type->AnimHigh) {
                AnimFrame = Type->AnimLow;
            }
        }
    }

    if (Type->Trailer != nullptr) {
        // The scaled delay wins once Register_Scalable has set it. The lower bound of 1 keeps the
        // remainder below from dividing by zero.
        const int32_t every = std::max(1, Type->ScaledSpawnDelay != 0 ? Type->ScaledSpawnDelay : Type->SpawnDelay);
        if (GameFrame % every == 0) {
            new AnimClass(Type->Trailer, Coord, 0, 1, EFFECT_FLAGS, 0);
        }
    }

    if (Type->Dropping) {
        // Falling objects move themselves; the flight ends on the ground.
        ended = !IsFalling;
        impact = ended ? 1 : 0;
    } else if (Type->ROT > 0) {
        if (Length(Velocity) < Speed) {
            Accelerate(Velocity, Type->Acceleration);
        }
        if (IsCourseLocked) {
            if (Type->CourseLockDuration <= 0) {
                // Without a fixed duration the lock lasts while a slow missile gathers speed, to
                // within 0.5 of Speed. One with Speed 40 or more is released on its first step.
                IsCourseLocked = !(Speed >= 40 || Length(Velocity) + 0.5 >= Speed);
            } else if (++CourseLockCounter >= Type->CourseLockDuration) {
                IsCourseLocked = false;
            }
        }
        const Coordinate point = Target != nullptr ? Target->Center_Coord() : Coordinate{};
        const double variation = Rules->MissileROTVar;
        // Mixing in the ID puts missiles out of step with one another, so those launched together
        // do not weave alike. The cycle repeats every 15 frames.
        const int32_t phase = int32_t((uint32_t(ID) + uint32_t(GameFrame)) % 15u);
        // The turn rate swings between ROT and ROT * (1 + 2 * variation). With ROT 60 and a
        // variation of 0.25, phase 0 gives 75 and the swing stays between 60 and 90.
        int32_t rot = int32_t(Float_To_Long(
            Type->ROT * (1.0 + variation + variation * Fast_Sin(2.0 * std::numbers::pi * phase / 15.0))));
        // Within one cell of the target the missile turns half as fast again, which helps it to
        // hit and not circle.
        if (!Is_Null(point) && Distance_3D(Coord, point) < 256) {
            rot = int32_t(Float_To_Long(rot * 1.5));
        }
        if (IsCourseLocked) {
            rot = 0;
        }
        // A rate of 200 raised to 300 near the target is held at 255. The shift by 8 below turns
        // 256 into 65536, which no longer fits in 16 bits.
        rot = std::clamp(rot, 0, MAXIMUM_RATE);
        const HomingGroundQuery ground = [](const Coordinate& p) {
            HomingGround g;
            g.Height = TheMap.Get_Height_At(p);
            const CellClass* const cell = TheMap.Cell_At_Coord(p);
            g.Bridge = cell != nullptr && cell->Has_Bridge_Deck() != 0;
            return g;
        };
        const int32_t left = Homing_Step(at, Velocity, point, DirStruct(rot << 8), Is_Aircraft(Target),
                                         Type->Airburst, Type->VeryHigh, Type->Level, ground);
        if (Is_Null(point)) {
            // With no target there is nothing to arrive at, so the missile ends its flight by
            // height alone.
            if (Height_Above_Ground(at) >= Rules->MissileSafetyAltitude) {
                ended = true;
                impact = 1;
            }
        } else if (left <= Length(Velocity) / 2.0 || Height_Above_Ground(at) <= 0) {
            ended = true;
            impact = 1;
            if (Height_Above_Ground(at) > 0 && !Type->Airburst) {
                at = point;
            }
        }
    } else {
        if (Type->Vertical) {
            if (Length(Velocity) < Speed) {
                Accelerate(Velocity, Type->Acceleration);
            }
        } else {
            // The pull is applied before the move, so it already bends the very first step.
            // Vertical projectiles skip it and only accelerate.
            Velocity.Z -= Type->Floater ? Combat_Rules_Half() : double(Rules->Gravity);
        }
        at = {Moved(at.X, Velocity.X), Moved(at.Y, Velocity.Y), Moved(at.Z, Velocity.Z)};
        if (Type->Vertical && (at.Z > Type->DetonationAltitude || Height_Above_Ground(at) < 0)) {
            ended = true;
            impact = 1;
        }
        // Reflects the velocity and lifts the bullet back to the surface. The flight goes on from
        // there until Position_Ends_Flight finds it slow and low enough.
        if (Type->Bouncy && Height_Above_Ground(at) < 0) {
            Velocity = Bounced(Velocity, at, Type->Elasticity);
            at.Z = TheMap.Get_Height_At(at);
        }
    }

    if (!Type->Dropping && !Within_Grid(at)) {
        // Past the whole grid nothing can be hit, nor measured safely.
        ended = true;
        impact = 2;
        // Falls back to the last position, which keeps the ground and cell lookups below on valid
        // coordinates.
        at = Coord;
    }
    if (!ended && !Type->Dropping) {
        // Asked only if the flight has not ended already, since it may overwrite both the position
        // and the impact chosen above.
        ended = Position_Ends_Flight(at, impact);
    }

    if (!Type->Dropping) {
        Mark(MARK_UP);
        Set_Coord(at);
        Mark(MARK_DOWN);
        CellClass* const cell = TheMap.Cell_At_Coord(Coord);
        // An absorbed bullet is removed without exploding, so it deals no damage. This comes after
        // the move because the bullet must already be in the absorbing cell.
        if (cell != nullptr && BulletRows.Absorb_Bullet != nullptr && BulletRows.Absorb_Bullet(*this, *cell)) {
            Un_Init();
            return;
        }
        if (!ended && Is_Obstructed(Coord)) {
            ended = true;
            impact = 1;
        }
        // A step can end below the surface; lifting the bullet first makes the explosion happen on
        // the ground.
        if (ended && Height_Above_Ground(Coord) < 0) {
            Set_Height(0);
        }
    }

    if (Type->ROT > 0 || Type->Ranged) {
        impact = Fuse_Checkup(Coord);
        const TechnoTypeClass* const firer = Owner != nullptr ? Owner->Techno_Type_Class() : nullptr;
        if (impact == FUSE_PASSED && firer != nullptr && firer->JumpJet) {
            impact = FUSE_IGNITE;
        }
    }
    // Loses one point of damage per step but never falls below 5 by this, so long flights weaken a
    // shot without making it harmless.
    if (Type->Degenerates && !Type->Dropping && Strength > 5) {
        --Strength;
    }
    LastCell = Get_Cell();

    if (!ended) {
        return;
    }
    // Centres a near miss on the target. The allowed distance is two steps, but at least half a
    // cell: Speed 90 allows 180 leptons, Speed 40 allows 128.
    if (Target != nullptr && (impact == 1 || Get_Cell() == Cell_Of(Target->Center_Coord())) && !Type->Airburst &&
        !Type->Inaccurate && Distance_3D(Coord, Target->Center_Coord()) <= std::max(2 * Speed, 128)) {
        Mark(MARK_UP);
        Set_Coord(Target->Center_Coord());
        Mark(MARK_DOWN);
    }
    if (Warhead != nullptr && type_registry::Matches_ID(Warhead, "NUKE")) {
        if (Height_Above_Ground(Coord) < 0) {
            Set_Height(0);
        }
        if (BulletRows.Nuke_Flash != nullptr) {
            BulletRows.Nuke_Flash();
        }
        const int32_t ball = AnimTypeClass::From_Name("NUKEBALL");
        if (ball >= 0) {
            WaitAnim = new AnimClass(AnimTypeRegistry[ball], Coord, 0, 1, EFFECT_FLAGS, 0);
            IsWaiting = true;
            AnimTrackers.Add(this);
            // Leaves without exploding or ending the bullet: the damage waits until the fireball
            // animation is gone. If that animation type does not exist, the bullet explodes at
            // once below.
            return;
        }
    }
    Explode(true);
    Un_Init();
}

// Tests a proposed position before the bullet moves there, in order of precedence. It may move
// `at` back to the present position and sets `impact` only for a collision or for leaving the map,
// so reaching the target's cell leaves it as it was.
bool BulletClass::Position_Ends_Flight(Coordinate& at, int32_t& impact)
{
    // Compares with the target point fixed at launch, scatter included, not with where the target
    // is now. Being under 208 leptons high counts as arrival.
    if (!Type->Vertical && Cell_Of(at) == Cell_Of(TargetCoord) && Height_Above_Ground(at) < 2 * LEVEL_HEIGHT) {
        return true;
    }
    if (Occupant_Stops(at)) {
        impact = 1;
        if (!Type->Inaccurate) {
            at = Coord;
        }
        return true;
    }
    if (!Type->Inaccurate && !TheMap.In_Map_Coord(at)) {
        impact = 2;
        at = Coord;
        return true;
    }
    // Ends a bullet that has all but come to rest, such as one whose bounces have died down.
    if (!Type->Inaccurate && !Type->Vertical && Length(Velocity) < 10.0 && Height_Above_Ground(at) < 10) {
        return true;
    }
    return false;
}

// Either chain of the cell under `at` (the ground's and the bridge deck's)
// stops the bullet with an object whose centre is within 128 leptons of
// `at` and that is the target or belongs to a house that is not the firer's
// ally. Objects of no house pass but for the target; so do the firer's own
// and its allies'. A bullet with no firer is stopped by every house.
bool BulletClass::Occupant_Stops(const Coordinate& at) const
{
    const CellClass* const cell = TheMap.Cell_At_Coord(at);
    if (cell == nullptr) {
        return false;
    }
    const HouseClass* const firer = Owner != nullptr ? Owner->Owner_House() : nullptr;
    // Both chains are walked because objects on a bridge and those below it share one cell; the
    // distance test then tells the levels apart.
    for (ObjectClass* const chain : {cell->FirstObject, cell->AltObject}) {
        for (ObjectClass* object = chain; object != nullptr; object = object->Next) {
            if (Distance_3D(at, object->Center_Coord()) > 128) {
                continue;
            }
            if (object == Target) {
                return true;
            }
            const HouseClass* const house = object->Owner_House();
            if (house != nullptr && (firer == nullptr || !firer->Is_Ally(house))) {
                return true;
            }
        }
    }
    return false;
}

bool BulletClass::Is_Obstructed(const Coordinate& at) const
{
    // More than four levels underground, 416 leptons, stops any bullet, even one without a target.
    if (Height_Above_Ground(at) <= -4 * LEVEL_HEIGHT) {
        return true;
    }
    if (Target == nullptr) {
        return false;
    }
    const Coordinate target = Target->Center_Coord();
    if (Type->FlakScatter && at.Z < target.Z && Height_Above_Ground(at) < 0) {
        return true;
    }
    // An anti-aircraft shot needs no direct contact: passing within half a cell of a flying target
    // sets it off.
    return Type->AA && Target->In_Air() && Distance_3D(at, target) <= 128;
}

void BulletClass::Explode(bool hit)
{
    if (Type == nullptr) {
        return;
    }
    Coordinate point = Coord;
    if (!Type->Inaccurate && !Type->Airburst && Target != nullptr &&
        Distance_3D(Coord, Target->Center_Coord()) <= 32) {
        point = Target->Center_Coord();
    }
    // The delayed explosion passes `hit` as false and goes off at Location if that is set. Homing,
    // arcing and airburst types and warheads with EMEffect keep the point chosen above.
    if (!hit && (Warhead == nullptr || !Warhead->EMEffect) && !Type->Airburst && !Type->Arcing && Type->ROT <= 0 &&
        !Is_Null(Location)) {
        point = Location;
    }
    // The first burst is on the point itself, and each further one lands 256 to 512 leptons, one
    // to two cells, away. IsActive is asked again each time because a detonation can end this very
    // bullet; a Cluster of 0 or less causes none.
    for (int32_t i = 0; i < Type->Cluster && IsActive; ++i) {
        if (i == 0) {
            Detonate(point);
            continue;
        }
        Coordinate scattered;
        Coord_Scatter(scattered, point, Scen->RandomNumber(256, 512), false, Scen->RandomNumber);
        Detonate(scattered);
    }
}

void BulletClass::Special_Warhead(bool& done)
{
    // Set before the tests: a warhead of a special kind replaces the ordinary damage even if its
    // effect cannot be applied, for want of a firer, a target or a row. Only the first matching
    // kind in the chain takes effect. Warhead must not be null, which Detonate ensures.
    done = true;
    ObjectClass* const object = Target != nullptr && Target->IsObject ? static_cast<ObjectClass*>(Target) : nullptr;
    TechnoClass* const techno = Target != nullptr && Target->IsTechno ? static_cast<TechnoClass*>(Target) : nullptr;
    if (Warhead->MindControl) {
        if (techno != nullptr && techno->IsActive && techno->AttachedTag != nullptr &&
            ObjectRows.Spring_Event != nullptr) {
            ObjectRows.Spring_Event(*techno->AttachedTag, 6, *techno, Owner);
            ObjectRows.Spring_Event(*techno->AttachedTag, 44, *techno, Owner);
        }
        if (Owner != nullptr && techno != nullptr && BulletRows.Mind_Control != nullptr) {
            BulletRows.Mind_Control(*Owner, *techno);
        }
    } else if (Warhead->TavoBomb) {
        if (Owner != nullptr && object != nullptr && BulletRows.Plant_Bomb != nullptr) {
            BulletRows.Plant_Bomb(*Owner, *object);
        }
    } else if (Warhead->ElectricAssault) {
        if (Owner != nullptr && Owner->Get_RTTI() == RTTI_INFANTRY && object != nullptr &&
            object->Get_RTTI() == RTTI_BUILDING && BulletRows.Electric_Assault != nullptr) {
            BulletRows.Electric_Assault(*object, *Owner);
        }
    } else if (Warhead->Parasite) {
        if (Owner != nullptr && object != nullptr && BulletRows.Parasite != nullptr) {
            BulletRows.Parasite(*Owner, *object);
        }
    } else if (Warhead->Temporal) {
        if (Owner != nullptr && object != nullptr && BulletRows.Temporal != nullptr) {
            BulletRows.Temporal(*Owner, *object);
        }
    } else if (Warhead->BombDisarm) {
        if (object != nullptr && BulletRows.Disarm_Bomb != nullptr) {
            BulletRows.Disarm_Bomb(*object);
        }
    } else if (Warhead->MakesDisguise) {
        if (Owner != nullptr && object != nullptr && BulletRows.Take_Disguise != nullptr) {
            BulletRows.Take_Disguise(*Owner, *object);
        }
    } else if (Warhead->NukeMaker) {
        Launch_Nuke_Payload();
    } else {
        done = false;
    }
}

void BulletClass::Detonate(const Coordinate& coord)
{
    if (Warhead == nullptr) {
        return;
    }
    if (Warhead->ShakeXlo != 0 || Warhead->ShakeXhi != 0) {
        // Screen shake draws from the local generator, so it does not advance the scenario's
        // random sequence. Bounds that are both 0 leave a shake already running alone.
        GameMap.ShakeX = Plain_Between(Warhead->ShakeXlo, Warhead->ShakeXhi);
    }
    if (Warhead->ShakeYlo != 0 || Warhead->ShakeYhi != 0) {
        GameMap.ShakeY = Plain_Between(Warhead->ShakeYlo, Warhead->ShakeYhi);
    }
    if (Weapon != nullptr && Weapon->RadLevel > 0 && BulletRows.Irradiate != nullptr) {
        BulletRows.Irradiate(Cell_Of(coord), Weapon->RadLevel, int32_t(Warhead->CellSpread));
    }

    bool special = false;
    Special_Warhead(special);
    if (!special) {
        if (Type != nullptr && Type->ShrapnelWeapon != nullptr) {
            // Fragments go out before the area damage, while the objects they seek are still
            // there.
            Shrapnel();
        }
        // The product is formed in 64 bits and shifted back: strength 100 at a scale of 128 gives
        // 50. The explosion picture and light below use the unscaled strength.
        Combat_Damage_Area(coord, int32_t((int64_t(Strength) * DamageScale) >> 8), Owner, Warhead, true);
    }

    LandType land = LAND_NONE;
    CellClass* const cell = TheMap.Cell_At_Coord(coord);
    // The kind of land matters only for bursts under two levels high; higher ones pass LAND_NONE
    // when choosing the animation.
    if (cell != nullptr && Height_Above_Ground(coord) < 2 * LEVEL_HEIGHT) {
        land = cell->LandType;
        const ObjectClass* const first = cell->FirstObject;
        if (land == LAND_WATER && first != nullptr && first->Get_RTTI() == RTTI_UNIT) {
            const TechnoTypeClass* const type = first->Techno_Type_Class();
            if (type != nullptr && type->Naval && !type->Underwater) {
                // A surface ship on the water hides it, so the explosion is chosen as if there
                // were no water.
                land = LAND_NONE;
            }
        }
    }
    AnimTypeClass* const anim = Combat_Anim_For_Damage(Strength, Warhead, land, coord);
    if (anim != nullptr) {
        new AnimClass(anim, coord, 0, 1, EXPLOSION_FLAGS, Combat_Anim_Z_Adjust());
    }
    Combat_Light(Strength, Warhead, coord, false,
                 (Warhead->CLDisableRed ? 1 : 0) | (Warhead->CLDisableGreen ? 2 : 0) |
                     (Warhead->CLDisableBlue ? 4 : 0));

    if (Rules != nullptr && Warhead == Rules->NukeWarhead && Owner != nullptr && Owner->Owner_House() != nullptr &&
        BulletRows.Nuke_Detonated != nullptr) {
        BulletRows.Nuke_Detonated(*Owner->Owner_House(), Cell_Of(coord));
    }
    if (Type != nullptr && Type->Airburst) {
        // Comes last, so the bullet's own damage is done before its munitions are made. It is
        // given the animation chosen above to play once more.
        Airburst(coord, anim);
    }
}

void BulletClass::Airburst(const Coordinate& coord, AnimTypeClass* anim)
{
    WeaponTypeClass* const weapon = Type->AirburstWeapon;
    if (weapon == nullptr || weapon->Projectile == nullptr) {
        return;
    }
    // Makes eight munitions that inherit target and firer but take damage, warhead and speed from
    // the airburst weapon. Each gets a random heading and falls almost straight down at a tenth of
    // the weapon's speed, rounded down.
    for (int32_t i = 0; i < 8; ++i) {
        BulletClass* const bullet =
            weapon->Projectile->Create_Bullet(Target, Owner, weapon->Damage, weapon->Warhead, weapon->Speed, false);
        if (bullet == nullptr) {
            continue;
        }
        bullet->Set_Weapon(weapon);
        const int32_t heading = Scen->RandomNumber(-36, 32) * 256;
        bullet->Launch_At_Coord(coord, Velocity_Of(heading, AIRBURST_PITCH, double(weapon->Speed / 10)));
    }
    if (anim != nullptr) {
        new AnimClass(anim, coord, 0, 1, EXPLOSION_FLAGS, Combat_Anim_Z_Adjust());
    }
}

void BulletClass::Shrapnel()
{
    WeaponTypeClass* const weapon = Type->ShrapnelWeapon;
    if (weapon == nullptr || weapon->Projectile == nullptr) {
        return;
    }
    int32_t count = Type->ShrapnelCount;
    if (count < 0) {
        // A negative count shrinks by one for each cell between firer and impact: -8 at 1280
        // leptons gives 8 - 5 = 3. It can reach 0 or less, and then there are no fragments.
        count = Owner == nullptr ? 3 : -count - int32_t(Distance_3D(Coord, Owner->Center_Coord()) / 256);
    }
    if (count <= 0) {
        return;
    }
    const Cell centre = Get_Cell();
    const CellClass* const here = TheMap.In_Map(centre) ? TheMap[centre] : nullptr;
    // A building at the head of the impact cell's chain suppresses the fragments altogether.
    if (here != nullptr && here->FirstObject != nullptr && here->FirstObject->Get_RTTI() == RTTI_BUILDING) {
        return;
    }
    // The offset table ends at radius 11.
    const int32_t radius = std::clamp(weapon->Range / 256, 0, MAXIMUM_SHRAPNEL_RADIUS);
    const HouseClass* const house = Owner != nullptr ? Owner->Owner_House() : nullptr;
    // The radius picks how many entries of the offset table to visit: a range of 1024 leptons
    // gives radius 4. The search stops early when the fragments run out.
    for (int32_t i = 0; i < SightRingCounts[radius] && count > 0; ++i) {
        Cell at = centre;
        at += SightRingOffsets[i];
        if (!TheMap.In_Map(at)) {
            continue;
        }
        CellClass* const cell = TheMap[at];
        for (ObjectClass* object = cell != nullptr ? cell->FirstObject : nullptr; object != nullptr && count > 0;
             object = object->Next) {
            // Spares the firer, its allies and whatever is not a techno. If the firer has no
            // house, or is gone, no side can be told and every other techno qualifies.
            if (object == Owner || !object->IsTechno || (house != nullptr && house->Is_Ally(object))) {
                continue;
            }
            BulletClass* const piece =
                weapon->Projectile->Create_Bullet(object, Owner, weapon->Damage, weapon->Warhead, weapon->Speed, false);
            if (piece == nullptr) {
                continue;
            }
            piece->Set_Weapon(weapon);
            piece->Launch_At_Coord(Coord, Velocity_Toward(Coord, object->Center_Coord(), weapon->Speed));
            // Only a fragment really launched is counted, so a failed creation leaves its share to
            // the next object.
            --count;
        }
    }
}

// Brings the second stage down on the target's cell. A missing weapon, projectile, target or map
// cell ends it quietly, with no payload.
void BulletClass::Launch_Nuke_Payload()
{
    const int32_t index = WeaponTypeClass::From_Name("NukePayload");
    if (index < 0 || Target == nullptr) {
        return;
    }
    WeaponTypeClass* const weapon = WeaponTypeHeap[index];
    const Cell at = Cell_Of(Target->Center_Coord());
    if (weapon == nullptr || weapon->Projectile == nullptr || !TheMap.In_Map(at) || TheMap[at] == nullptr) {
        return;
    }
    CellClass* const cell = TheMap[at];
    // Aimed at the cell, not the object, so it comes down there even if the original target moves
    // away or is destroyed.
    BulletClass* const payload =
        weapon->Projectile->Create_Bullet(cell, Owner, weapon->Damage, weapon->Warhead, weapon->Speed, true);
    if (payload == nullptr) {
        return;
    }
    payload->Set_Weapon(weapon);
    Coordinate from = cell->Center_Coord();
    from.Z += weapon->Projectile->DetonationAltitude;
    const double pitch = -std::numbers::pi / 2.0;
    const double speed = weapon->Speed;
    // At minus a quarter turn the cosine is practically 0 and the sine -1, so the payload drops
    // straight down at the weapon's full speed.
    payload->Launch_At_Coord(from, {Fast_Cos(pitch) * speed, 0.0, Fast_Sin(pitch) * speed});
}
