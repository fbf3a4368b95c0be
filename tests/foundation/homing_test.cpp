#include "foundation/homing.h"
#include "foundation/map_constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Speed(const TPoint3D<double>& v)
{
    return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
}

double Climb_Degrees(const TPoint3D<double>& v)
{
    return std::atan2(v.Z, std::hypot(v.X, v.Y)) * 180 / FastPi;
}

const HomingGroundQuery NoGround; // only the ground-following branch asks

TEST(HomingStep, NullTargetClimbsTowardFortyFiveDegrees)
{
    Coordinate pos(5000, 5000, 300);
    TPoint3D<double> v(10, 0, 0);
    const int32_t speed = Homing_Step(pos, v, Coordinate(), DirStruct(0x0800), false, false, false, false, NoGround);
    EXPECT_EQ(speed, 10);
    EXPECT_NEAR(Climb_Degrees(v), 11.25, 0.2); // one rate step of 0x800
    EXPECT_NEAR(Speed(v), 10, 0.01);
    EXPECT_EQ(pos, Coordinate(5010, 5000, 302)); // moved by the new velocity, rounded

    for (int i = 0; i < 10; ++i) {
        Homing_Step(pos, v, Coordinate(), DirStruct(0x0800), false, false, false, false, NoGround);
    }
    EXPECT_NEAR(Climb_Degrees(v), 45, 0.2);
    EXPECT_GT(v.X, 0); // heading kept
    EXPECT_NEAR(v.Y, 0, 1e-6);
}

TEST(HomingStep, StraightApproachKeepsCourseAndCountsDown)
{
    Coordinate pos(1000, 1000, 500);
    TPoint3D<double> v(20, 0, 0);
    const Coordinate target(3000, 1000, 500);
    int32_t last = 1 << 30;
    int steps = 0;
    for (; steps < 200; ++steps) {
        const int32_t d = Homing_Step(pos, v, target, DirStruct(0x0400), true, false, false, false, NoGround);
        if (steps == 0) {
            EXPECT_NEAR(d, 1980, 1); // table square root, truncated
        }
        EXPECT_LT(d, last);
        last = d;
        if (d <= 10) {
            break;
        }
    }
    EXPECT_LT(steps, 200);
    EXPECT_NEAR(pos.X, 3000, 10);
    EXPECT_EQ(pos.Y, 1000);
    EXPECT_EQ(pos.Z, 500);
}

TEST(HomingStep, TurnsHeadingByAtMostTheRate)
{
    Coordinate pos(1000, 1000, 500);
    TPoint3D<double> v(0, -20, 0); // flying north
    const Coordinate east(9000, 1000, 500);
    Homing_Step(pos, v, east, DirStruct(0x0800), true, false, false, true, NoGround);
    // 0x800 of a turn clockwise from north: 11.25 degrees toward east.
    EXPECT_NEAR(std::atan2(v.X, -v.Y) * 180 / FastPi, 11.25, 0.2);
    EXPECT_NEAR(Speed(v), 20, 0.02);
}

TEST(HomingStep, FarTargetFollowsTheGroundIncludingBridges)
{
    Coordinate pos(1000, 1000, 600);
    TPoint3D<double> v(30, 0, 0);
    const Coordinate target(20000, 1000, 0); // far: cruise at 5 levels
    Coordinate asked;
    int calls = 0;
    const HomingGroundQuery bridge_below = [&](const Coordinate& p) {
        asked = p;
        ++calls;
        return HomingGround{100, true};
    };
    Homing_Step(pos, v, target, DirStruct(0x0800), false, false, false, false, bridge_below);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(asked.X, 1030 + 6 * 30); // six steps past the moved position
    EXPECT_EQ(asked.Y, 1000);
    // Wanted height 5 * 104 above a deck at 100 + 416: far below it, so the
    // missile is lifted 18 and climbs by half the rate.
    EXPECT_EQ(pos.Z, 618);
    EXPECT_NEAR(Climb_Degrees(v), 5.625, 0.2);

    // With no bridge and flat ground it sits at cruising height: level.
    Coordinate level_pos(1000, 1000, 5 * LevelHeight);
    TPoint3D<double> w(30, 0, 0);
    const HomingGroundQuery flat = [](const Coordinate&) { return HomingGround{0, false}; };
    const int32_t d = Homing_Step(level_pos, w, target, DirStruct(0x0800), false, false, false, false, flat);
    EXPECT_EQ(level_pos.Z, 5 * LevelHeight);
    EXPECT_NEAR(Climb_Degrees(w), 0, 0.01);
    // Height difference counts a quarter in the distance returned.
    EXPECT_NEAR(d, std::hypot(20000 - 1030, 5 * LevelHeight / 4), 20);

    // Airburst ignores height in the distance.
    Coordinate air_pos(1000, 1000, 5 * LevelHeight);
    TPoint3D<double> a(30, 0, 0);
    EXPECT_NEAR(Homing_Step(air_pos, a, target, DirStruct(0x0800), false, true, false, false, flat), 20000 - 1030, 20);
}

} // namespace
