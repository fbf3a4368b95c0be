/*
 * Measures vectors, reduces a three-component one to its elevation angle, and gives all-zero
 * vectors a length of 100.
 */
#include "foundation/vector2d.h"

#include <cmath>

#include "foundation/fast_math.h"

// std::sqrt is correctly rounded on every machine, so peers agree on it.

double Vector2D::Length() const
{
    return std::sqrt(X * X + Y * Y);
}

DirStruct Vector2D::Facing(const TPoint3D<double>& vector)
{
    // X and Y enter only through their horizontal length, so heading drops out: (3, 4, 5) passes 5
    // and 5.
    return DirStruct::From_Binary_Radians(Fast_Atan2(vector.Z, Vector2D(vector.X, vector.Y).Length()));
}

double Vector_Length(const TPoint3D<double>& vector)
{
    return std::sqrt(vector.X * vector.X + vector.Y * vector.Y + vector.Z * vector.Z);
}

void Guard_Zero_Vector(Vector2D& vector)
{
    if (vector.X == 0.0 && vector.Y == 0.0) {
        vector.X = 100.0;
    }
}

void Guard_Zero_Vector(TPoint3D<double>& vector)
{
    if (vector.X == 0.0 && vector.Y == 0.0 && vector.Z == 0.0) {
        vector.X = 100.0;
    }
}
