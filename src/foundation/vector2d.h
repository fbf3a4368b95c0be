#pragma once

#include "foundation/dir_struct.h"
#include "foundation/point.h"

// A direction or velocity of two doubles; TPoint3D<double> is the
// three-component form, whose first two fields are the same.
struct Vector2D {
    double X = 0.0;
    double Y = 0.0;

    constexpr Vector2D() = default;
    constexpr Vector2D(double x, double y) : X(x), Y(y) {}

    // sqrt(X² + Y²), correctly rounded.
    double Length() const;
    // The elevation of a three-component vector as a binary angle: 0 straight
    // up, 0x4000 level, 0x8000 straight down.
    static DirStruct Facing(const TPoint3D<double>& vector);
};

// sqrt(X² + Y² + Z²), correctly rounded.
double Vector_Length(const TPoint3D<double>& vector);

// A vector that has no direction (every component 0.0) gets X = 100.0, so
// that scaling or turning it has something to work on.
void Guard_Zero_Vector(Vector2D& vector);
void Guard_Zero_Vector(TPoint3D<double>& vector);
