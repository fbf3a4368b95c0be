/*
 * Defines the integer 2D point and the templated 3D point, small value types with componentwise
 * arithmetic that matrix and quaternion code uses as its vector.
 */
#pragma once
#include <cstdint>
#include <type_traits>

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"

// A screen or world point of two signed 32-bit numbers.
struct Point2D {
    int32_t X = 0;
    int32_t Y = 0;

    constexpr Point2D() = default;
    constexpr Point2D(int32_t x, int32_t y) : X(x), Y(y) {}

    constexpr bool operator==(const Point2D&) const = default;
    // Sums and differences must fit in 32 signed bits, since signed overflow is undefined.
    constexpr Point2D operator+(const Point2D& p) const { return Point2D(X + p.X, Y + p.Y); }
    constexpr Point2D operator-(const Point2D& p) const { return Point2D(X - p.X, Y - p.Y); }
    constexpr Point2D& operator+=(const Point2D& p) { X += p.X; Y += p.Y; return *this; }
    constexpr Point2D& operator-=(const Point2D& p) { X -= p.X; Y -= p.Y; return *this; }
};
// Fixes the layout at two packed 32-bit words, so a new field or a virtual method stops the build.
static_assert(sizeof(Point2D) == 8);

// Three-component vector; TPoint3D<int> is the lepton coordinate.
template <typename T>
struct TPoint3D {
    T X = 0;
    T Y = 0;
    T Z = 0;

    constexpr TPoint3D() = default;
    constexpr TPoint3D(T x, T y, T z) : X(x), Y(y), Z(z) {}

    // Compares exactly, with no tolerance: float results that differ by rounding are unequal, and
    // a NaN component makes a point unequal even to itself.
    constexpr bool operator==(const TPoint3D&) const = default;
    constexpr TPoint3D operator+(const TPoint3D& p) const { return TPoint3D(X + p.X, Y + p.Y, Z + p.Z); }
    constexpr TPoint3D operator-(const TPoint3D& p) const { return TPoint3D(X - p.X, Y - p.Y, Z - p.Z); }
    constexpr TPoint3D& operator+=(const TPoint3D& p) { X += p.X; Y += p.Y; Z += p.Z; return *this; }
    constexpr TPoint3D& operator-=(const TPoint3D& p) { X -= p.X; Y -= p.Y; Z -= p.Z; return *this; }

    // Table square root of the squared length, summed in double so that
    // lepton distances cannot overflow; integer forms truncate.
    T Length() const
    {
        // Widening comes before squaring: a component of 100000 squares to 10,000,000,000, beyond
        // a 32-bit integer.
        const double x = static_cast<double>(X);
        const double y = static_cast<double>(Y);
        const double z = static_cast<double>(Z);
        const double len = Fast_Sqrt(x * x + y * y + z * z);
        // For an integer T, (1, 1, 1) has a length of about 1.73 and gives 1.
        if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(Float_To_Long(len));
        } else {
            return static_cast<T>(len);
        }
    }

    // The factor has the component type, so an integer point passed 0.5 is multiplied by 0.
    // Changes this point and returns it for chaining.
    TPoint3D& Scale(T f) { X *= f; Y *= f; Z *= f; return *this; }
    TPoint3D& Add(const TPoint3D& v) { return *this += v; }
};
static_assert(sizeof(TPoint3D<int32_t>) == 12);
