// The double vectors: lengths, the elevation angle and the zero guard.
#include <gtest/gtest.h>

#include "foundation/vector2d.h"

namespace {

TEST(Vector2D, ElevationAsBinaryAngle)
{
    struct Case {
        TPoint3D<double> Vector;
        uint16_t Facing;
    };
    const Case cases[] = {
        {{0.0, 0.0, 1.0}, 0x0000},   // straight up
        {{1.0, 0.0, 0.0}, 0x4000},   // level
        {{0.0, -7.0, 0.0}, 0x4000},  // level whichever way it heads
        {{0.0, 0.0, -1.0}, 0x8000},  // straight down
        {{3.0, 4.0, 5.0}, 0x1FFF},   // 45 degrees up, a hair under: truncated
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vector2D::Facing(c.Vector).Raw, c.Facing) << c.Vector.X << ", " << c.Vector.Y << ", " << c.Vector.Z;
    }
}

TEST(Vector2D, LengthsAndZeroGuard)
{
    EXPECT_EQ(Vector2D(3.0, -4.0).Length(), 5.0);
    EXPECT_EQ(Vector_Length({2.0, -3.0, 6.0}), 7.0);

    Vector2D flat;
    Guard_Zero_Vector(flat);
    EXPECT_EQ(flat.X, 100.0);
    EXPECT_EQ(flat.Y, 0.0);
    Vector2D tiny(0.0, 1e-300);
    Guard_Zero_Vector(tiny);
    EXPECT_EQ(tiny.X, 0.0);

    TPoint3D<double> still;
    Guard_Zero_Vector(still);
    EXPECT_EQ(still, (TPoint3D<double>{100.0, 0.0, 0.0}));
    TPoint3D<double> rising{0.0, 0.0, 2.0};
    Guard_Zero_Vector(rising);
    EXPECT_EQ(rising, (TPoint3D<double>{0.0, 0.0, 2.0}));
}

}  // namespace
