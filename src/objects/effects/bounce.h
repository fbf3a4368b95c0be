#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/matrix3d.h"
#include "foundation/point.h"
#include "foundation/quaternion.h"

// The flight of a piece of debris that bounces off the ground: a position
// and velocity in leptons, gravity taken from the vertical speed each step,
// elasticity kept through each bounce, and an orientation turned by a fixed
// spin every step. A plain value held by bouncing animations and voxel
// debris; positions stay floats so every machine steps them alike.
//
//   bounce.Init(centre, 0.5, 1.4, 0.0, Vector3(2, -1, 8), 0.3);
//   while (bounce.AI() != BounceClass::AT_REST) { ... }
class BounceClass {
public:
    // What one step met.
    enum StatusType : int32_t {
        FLYING = 0,
        BOUNCED = 1,
        AT_REST = 2,
    };
    // A body on the surface whose height above it plus its speed is below
    // this has come to rest.
    static constexpr double REST_MEASURE = 2.5;
    // No velocity component moves a body farther than this in one step,
    // less than a cell, so the ground looked at is always a neighbour's.
    static constexpr float GROUND_STEP_LIMIT = 150.0f;
    // A vertical speed this close below 0 at the surface is lying on it.
    static constexpr float LYING_SPEED = -0.0002f;
    // A vertical speed this close below 0 counts as none in the rest
    // measure.
    static constexpr float STILL_SPEED = -0.0003f;

    // Places the body at `coord` with `velocity`, and draws a random spin
    // axis (three draws of the synchronised generator, whatever the speed):
    // the spin turns `angular` radians about it each step, and the body
    // starts turned by one spin.
    void Init(const Coordinate& coord, double elasticity, double gravity, double reserved, const Vector3& velocity,
              double angular);
    // One step: FLYING, BOUNCED when it met the ground (or a bridge deck
    // it came down onto) and was turned off it, AT_REST once it lies still.
    int32_t AI();
    // The position, each component truncated.
    Coordinate Get_Coord() const;
    // The orientation as a rotation matrix.
    Matrix3D Get_Matrix() const;

    double Elasticity = 0.0;
    double Gravity = 0.0;
    // Stored and saved; nothing reads it (every caller gives 0).
    double Reserved = 0.0;
    Vector3 Position;
    Vector3 Velocity;
    Quaternion Orientation;
    Quaternion Spin;
};

// A velocity turned off the ground of a cell whose ramp is `slope`, in the
// frame of the ramp: the part going into the ground turns over and keeps
// `normal_keep` of itself, the part along the ground keeps `along_keep`
// (both held within 0..1, so a bounce never gains speed). A velocity already
// leaving the ground comes back as it is. Bullets keep all of the part
// along the ground; bouncing debris loses the same share of both.
TPoint3D<double> Slope_Bounce(const TPoint3D<double>& velocity, int32_t slope, double normal_keep,
                              double along_keep);

// The saved fields of a bounce state, in record order.
template <class Bounce, class Visit>
void Bounce_Fields(Bounce& b, Visit&& visit)
{
    visit(b.Elasticity);
    visit(b.Gravity);
    visit(b.Reserved);
    for (auto* v : {&b.Position, &b.Velocity}) {
        visit(v->X);
        visit(v->Y);
        visit(v->Z);
    }
    for (auto* q : {&b.Orientation, &b.Spin}) {
        visit(q->X);
        visit(q->Y);
        visit(q->Z);
        visit(q->W);
    }
}
