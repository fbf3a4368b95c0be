#include "foundation/dir_struct.h"

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"

namespace {
constexpr double HalfPi = FastPi / 2.0;
// -65534 / 2pi, kept as this exact literal (one unit in the last place
// away from the computed quotient) so that directions match bit for bit.
constexpr double DirPerRadian = -10430.06004058427;
constexpr double RadianPerDir = -2.0 * FastPi / 65534.0;
constexpr double BinaryPerRadian = -65536.0 / (2.0 * FastPi);
constexpr double RadianPerBinary = -2.0 * FastPi / 65536.0;
} // namespace

double DirStruct::Radians() const
{
    return (static_cast<double>(Raw) - 16383.0) * RadianPerDir;
}

DirStruct DirStruct::From_Radians(double radians)
{
    return DirStruct(Float_To_Long((radians - HalfPi) * DirPerRadian));
}

double DirStruct::Binary_Radians() const
{
    return (static_cast<double>(Raw) - 16384.0) * RadianPerBinary;
}

DirStruct DirStruct::From_Binary_Radians(double radians)
{
    return DirStruct(Float_To_Long((radians - HalfPi) * BinaryPerRadian));
}

int Direction8_Of_Points(const Point2D& from, const Point2D& to)
{
    const int32_t dx = to.X - from.X;
    const int32_t dy = from.Y - to.Y; // up is positive
    if (dx == 0) {
        return dy >= 1 ? 0 : 4;
    }
    const double t = Fast_Sin(FastPi / 8.0) / Fast_Cos(FastPi / 8.0);
    const double r = static_cast<double>(dy) / static_cast<double>(dx);
    if (r >= t && r < 1.0 / t) {
        return dx >= 1 ? 1 : 5;
    }
    if (r >= -t && r < t) {
        return dx >= 1 ? 2 : 6;
    }
    if (r >= -1.0 / t && r < -t) {
        return dx >= 1 ? 3 : 7;
    }
    return dy >= 1 ? 0 : 4;
}
