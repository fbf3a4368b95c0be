#include "foundation/coordinate.h"

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/random.h"

DirStruct& Coord_Direction(DirStruct& out, const Coordinate& a, const Coordinate& b)
{
    if (Coord_Equal_2D(a, b)) {
        out = DirStruct(0);
        return out;
    }
    const double angle = Fast_Atan2(static_cast<double>(a.Y) - b.Y, static_cast<double>(b.X) - a.X);
    out = DirStruct::From_Radians(angle);
    return out;
}

int32_t Coord_Length_2D(const Coordinate& v)
{
    const double x = v.X;
    const double y = v.Y;
    return Float_To_Long(Fast_Sqrt(x * x + y * y));
}

Coordinate& Lerp_Coords(Coordinate& out, const Coordinate& a, const Coordinate& b, float t)
{
    const double bt = t;
    const double at = 1.0 - bt;
    out.X = Float_To_Long(b.X * bt + a.X * at);
    out.Y = Float_To_Long(b.Y * bt + a.Y * at);
    out.Z = Float_To_Long(b.Z * bt + a.Z * at);
    return out;
}

Coordinate Lerp_Coords(const Coordinate& a, const Coordinate& b, float t)
{
    Coordinate out;
    return Lerp_Coords(out, a, b, t);
}

Coordinate& Coord_Scatter(Coordinate& out, const Coordinate& source, int32_t distance, bool snap,
                          R250RandomClass& random)
{
    DirStruct dir;
    dir.Set_Facing(static_cast<int>(random() & 0xFF));
    const double angle = dir.Radians();
    Coordinate moved = source;
    moved.X = Float_To_Long(source.X + Fast_Cos(angle) * distance);
    moved.Y = Float_To_Long(source.Y - Fast_Sin(angle) * distance);
    const int32_t cell_x = moved.X / 256;
    const int32_t cell_y = moved.Y / 256;
    if (cell_x < 0 || cell_x > 511 || cell_y < 0 || cell_y > 511) {
        out = source;
        return out;
    }
    if (snap) {
        moved.X = (moved.X & ~0xFF) + 128;
        moved.Y = (moved.Y & ~0xFF) + 128;
    }
    out = moved;
    return out;
}
