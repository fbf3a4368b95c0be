#include "objects/effects/bounce.h"

#include <algorithm>
#include <cmath>

#include "foundation/fast_math.h"
#include "foundation/random.h"
#include "graphics/voxel/slope_matrices.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "map/map.h"
#include "objects/effects/anim.h"
#include "objects/effects/combat.h"
#include "objects/effects/voxel_anim.h"
#include "rules/anim_type.h"
#include "scenario/scenario.h"

// How a step meets the ground:
//
// - The surface under the new position is the ground (MapClass::
//   Get_Height_At, which follows the cell's ramp), or a bridge deck
//   DECK_HEIGHT above it when the cell carries one and the body was at or
//   above the deck before the step. A deck is flat.
// - Below the surface the body bounces: its velocity is turned in the frame
//   of the cell's ramp (Slope_Bounce: the inverse of the ramp's facing
//   matrix takes it in, Y mirrored because the matrices run Y northward),
//   the part into the ground turned over, the whole kept by the elasticity;
//   the body is put back straight up onto the surface.
// - A vertical speed between LYING_SPEED and 0 at the surface is a body
//   lying on it: it stays on the surface with no vertical speed, and that
//   is no bounce.
// - Each velocity component is held within GROUND_STEP_LIMIT (150.0)
//   leptons a frame, so a step never leaves the neighbourhood of the
//   cell whose ground it is tested against.
// - Rest measure: the height above the surface plus the speed (the length
//   of the velocity, a vertical part between STILL_SPEED and 0 counted as
//   none); below REST_MEASURE (2.5) the body is at rest.

namespace {

constexpr float DECK_HEIGHT = 416.0f;
// A draw of -32767..32767 scaled to a unit's share.
constexpr float AXIS_SCALE = 1.5259022e-05f;

float Length(const Vector3& v)
{
    return Fast_Sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
}

int32_t Truncated(float value)
{
    if (!(value == value)) {
        return 0;
    }
    return int32_t(std::clamp(double(value), -2147483647.0, 2147483647.0));
}

Coordinate To_Coord(const Vector3& v)
{
    return Coordinate(Truncated(v.X), Truncated(v.Y), Truncated(v.Z));
}

}  // namespace

TPoint3D<double> Slope_Bounce(const TPoint3D<double>& velocity, int32_t slope, double normal_keep, double along_keep)
{
    const Matrix3D out = Facing_Matrix(slope);
    const Matrix3D in = out.Inverse_Orthogonal();
    const auto turn = [](const Matrix3D& m, const double (&v)[3], double (&r)[3]) {
        for (int32_t row = 0; row < 3; ++row) {
            r[row] = double(m.Row[row][0]) * v[0] + double(m.Row[row][1]) * v[1] + double(m.Row[row][2]) * v[2];
        }
    };
    const double world[3] = {velocity.X, -velocity.Y, velocity.Z};
    double local[3];
    turn(in, world, local);
    if (local[2] >= 0.0) {
        return velocity;
    }
    const double along = std::clamp(along_keep, 0.0, 1.0);
    local[0] *= along;
    local[1] *= along;
    local[2] = -local[2] * std::clamp(normal_keep, 0.0, 1.0);
    double back[3];
    turn(out, local, back);
    return {back[0], -back[1], back[2]};
}

void BounceClass::Init(const Coordinate& coord, double elasticity, double gravity, double reserved,
                       const Vector3& velocity, double angular)
{
    Elasticity = elasticity;
    Gravity = gravity;
    Reserved = reserved;
    Position = Vector3(float(coord.X), float(coord.Y), float(coord.Z));
    Velocity = velocity;
    Vector3 axis(0.0f, 0.0f, 1.0f);
    if (Scen != nullptr) {
        R250RandomClass& random = Scen->RandomNumber;
        const float x = float(random(-32767, 32767)) * AXIS_SCALE;
        const float y = float(random(-32767, 32767)) * AXIS_SCALE;
        const float z = float(random(-32767, 32767)) * AXIS_SCALE;
        axis = Vector3(x, y, z);
        const float length = Length(axis);
        if (length != 0.0f) {
            axis = Vector3(x / length, y / length, z / length);
        }
    }
    if (angular == 0.0) {
        Spin = Quaternion();
        Orientation = Quaternion();
        return;
    }
    Spin = Quaternion(axis, float(angular));
    Orientation = Spin;
}

int32_t BounceClass::AI()
{
    const Vector3 old = Position;
    Velocity = Vector3(std::clamp(Velocity.X, -GROUND_STEP_LIMIT, GROUND_STEP_LIMIT),
                       std::clamp(Velocity.Y, -GROUND_STEP_LIMIT, GROUND_STEP_LIMIT),
                       std::clamp(Velocity.Z, -GROUND_STEP_LIMIT, GROUND_STEP_LIMIT));
    Position += Velocity;
    Velocity.Z -= float(Gravity);

    const Coordinate at = To_Coord(Position);
    float surface = float(TheMap.Get_Height_At(at));
    int32_t slope = 0;
    if (const CellClass* const cell = TheMap.Cell_At_Coord(at)) {
        slope = cell->SlopeType;
        if (cell->Has_Bridge_Deck() != 0) {
            const float deck = surface + DECK_HEIGHT;
            const float old_ground = float(TheMap.Get_Height_At(To_Coord(old)));
            if (old.Z >= std::max(deck, old_ground + DECK_HEIGHT)) {
                surface = deck;
                slope = 0;
            }
        }
    }

    int32_t result = FLYING;
    if (Position.Z <= surface && Velocity.Z <= 0.0f && Velocity.Z > LYING_SPEED) {
        Position.Z = surface;
        Velocity.Z = 0.0f;
    } else if (Position.Z < surface) {
        const TPoint3D<double> turned = Slope_Bounce({Velocity.X, Velocity.Y, Velocity.Z}, slope, Elasticity,
                                                     Elasticity);
        Velocity = Vector3(float(turned.X), float(turned.Y), float(turned.Z));
        Position.Z = surface;
        result = BOUNCED;
    }

    Orientation = Orientation * Spin;

    const float vertical = Velocity.Z < 0.0f && Velocity.Z > STILL_SPEED ? 0.0f : Velocity.Z;
    const double measure = double(Position.Z - surface) + double(Length(Vector3(Velocity.X, Velocity.Y, vertical)));
    if (measure < REST_MEASURE) {
        return AT_REST;
    }
    return result;
}

Coordinate BounceClass::Get_Coord() const
{
    return To_Coord(Position);
}

Matrix3D BounceClass::Get_Matrix() const
{
    return Orientation.To_Matrix();
}

// Bouncing animations ("Bouncer", "IsMeteor"). A meteor flies straight and
// its first contact with the ground is its landing; any other bouncer
// lands when it comes to rest. Every contact deals the type's "Damage"
// with its "Warhead" at the contact point and shows the explosion chosen
// for it; a bounce adds the "BounceAnim", the landing the "ExpireAnim" and
// "SpawnCount" animations of "Spawns" at the landing point (no delay), and
// ends the animation.

namespace {

// Bouncers leave with at most this vertical speed.
constexpr double ANIM_MAX_Z_SPEED = 3.5;
constexpr double ANIM_GRAVITY = 1.4;
constexpr int32_t ANIM_THROW_LIFT = 10;
// A meteor lands 51 to 70 frames after it appears.
constexpr int32_t METEOR_FRAMES = 70;
constexpr uint32_t ANIM_FLAGS = 0x600;

int32_t Truncated_Double(double value)
{
    if (!(value == value)) {
        return 0;
    }
    return int32_t(std::clamp(std::trunc(value), -2147483647.0, 2147483647.0));
}

void Make_Anim(AnimTypeClass* type, const Coordinate& at)
{
    if (type != nullptr) {
        new AnimClass(type, at, 0, 1, ANIM_FLAGS, 0);
    }
}

}  // namespace

void Anim_Bounce_Init(AnimClass& anim, const Coordinate& coord)
{
    const AnimTypeClass& type = *anim.Type;
    if (Scen == nullptr) {
        anim.Place_On_Map(coord, 0);
        return;
    }
    R250RandomClass& random = Scen->RandomNumber;
    const int32_t n = Voxel_Modulus(type.MaxXYVel + type.MaxXYVel);
    Vector3 velocity;
    int32_t lift = 0;
    if (type.IsMeteor) {
        const int32_t r1 = Random_Abs(random, n);
        const int32_t r2 = Random_Abs(random, n);
        float x = float(r2 - type.MaxXYVel);
        float y = float(r1 - type.MaxXYVel);
        if (x < -y) {
            x = -x;
            y = -y;
        }
        velocity = Vector3(x, y, float(type.MinZVel));
        const double frames = METEOR_FRAMES - Random_Abs(random, 20);
        const Coordinate start(Truncated_Double(coord.X - frames * velocity.X),
                               Truncated_Double(coord.Y - frames * velocity.Y),
                               Truncated_Double(coord.Z - frames * velocity.Z));
        anim.Place_On_Map(start, 0);
    } else {
        anim.Place_On_Map(coord, 0);
        const int32_t m = Voxel_Modulus(ANIM_MAX_Z_SPEED - type.MinZVel + 1.0);
        const int32_t r1 = Random_Abs(random, m);
        const int32_t r2 = Random_Abs(random, n);
        const int32_t r3 = Random_Abs(random, n);
        velocity = Vector3(float(r3 - type.MaxXYVel), float(r2 - type.MaxXYVel), float(r1 + type.MinZVel));
        lift = ANIM_THROW_LIFT;
    }
    Coordinate centre = anim.Center_Coord();
    centre.Z += lift;
    anim.Bounce.Init(centre, type.Elasticity, ANIM_GRAVITY, 0.0, velocity, 0.0);
}

int32_t Anim_Bounce_AI(AnimClass& anim)
{
    const AnimTypeClass& type = *anim.Type;
    const int32_t result = anim.Bounce.AI();
    if (type.IsMeteor) {
        anim.Bounce.Velocity.Z += float(anim.Bounce.Gravity);
    }
    const Coordinate at = anim.Bounce.Get_Coord();
    anim.Set_Coord(anim.AttachedTo != nullptr ? at - anim.AttachedTo->Center_Coord() : at);
    if (result == BounceClass::FLYING) {
        return result;
    }
    const int32_t damage = Truncated_Double(type.Damage);
    if (damage != 0 && type.Warhead != nullptr) {
        Combat_Damage_Area(at, damage, nullptr, type.Warhead, true);
        const CellClass* const cell = TheMap.Cell_At_Coord(at);
        Make_Anim(Combat_Anim_For_Damage(damage, type.Warhead, cell != nullptr ? cell->LandType : LAND_CLEAR, at),
                  at);
    }
    if (result == BounceClass::BOUNCED && !type.IsMeteor) {
        Make_Anim(type.BounceAnim, at);
        return result;
    }
    Make_Anim(type.ExpireAnim, at);
    for (int32_t i = 0; i < type.SpawnCount && type.Spawns != nullptr; ++i) {
        Make_Anim(type.Spawns, at);
    }
    anim.IsFinished = true;
    return BounceClass::AT_REST;
}
