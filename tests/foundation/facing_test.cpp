#include "foundation/facing.h"

#include <gtest/gtest.h>

namespace {

// Facings count game frames; each test drives the frame counter by hand.
class Facing : public ::testing::Test {
protected:
    void SetUp() override { GameFrame = 1000; }
    void TearDown() override { GameFrame = 0; }
};

TEST_F(Facing, RateZeroTakesEveryTargetAtOnce)
{
    FacingClass f;
    EXPECT_EQ(f.Current().Raw, 0);
    EXPECT_TRUE(f.Set_Target(DirStruct(0x6000)));
    EXPECT_FALSE(f.Is_Turning());
    EXPECT_EQ(f.Current().Raw, 0x6000);
    EXPECT_EQ(f.Difference().Raw, 0);
}

TEST_F(Facing, TurnsLinearlyOverItsFramesAndStopsAtTheTarget)
{
    FacingClass f(8); // 8 * 256 = 2048 units a frame
    EXPECT_TRUE(f.Set_Target(DirStruct(0x4000)));
    EXPECT_EQ(f.Timer.Duration, 8);
    EXPECT_TRUE(f.Is_Turning());
    EXPECT_TRUE(f.Is_Turning_Positive());
    EXPECT_FALSE(f.Is_Turning_Negative());
    EXPECT_EQ(f.Desired().Raw, 0x4000);
    EXPECT_EQ(f.Current().Raw, 0);
    EXPECT_EQ(f.Difference().Raw, 0x4000);

    GameFrame += 3;
    EXPECT_EQ(f.Current().Raw, 3 * 2048);
    EXPECT_EQ(f.Difference().Raw, 0x4000 - 3 * 2048);

    GameFrame += 100; // long after: exactly the target, no overshoot
    EXPECT_FALSE(f.Is_Turning());
    EXPECT_EQ(f.Current().Raw, 0x4000);
}

TEST_F(Facing, WrapsAcrossNorthBothWays)
{
    FacingClass f(4); // 1024 a frame
    f.Set_Immediate(DirStruct(0xFC00));
    f.Set_Target(DirStruct(0x0400)); // 0x800 clockwise through 0
    EXPECT_EQ(f.Timer.Duration, 2);
    EXPECT_TRUE(f.Is_Turning_Positive());
    GameFrame += 1;
    EXPECT_EQ(f.Current().Raw, 0x0000);

    f.Set_Immediate(DirStruct(0x0400));
    f.Set_Target(DirStruct(0xFC00)); // counter-clockwise through 0
    EXPECT_TRUE(f.Is_Turning_Negative());
    EXPECT_EQ(int16_t(f.Difference().Raw), -0x800);
    GameFrame += 1;
    EXPECT_EQ(f.Current().Raw, 0x0000);
    GameFrame += 1;
    EXPECT_EQ(f.Current().Raw, 0xFC00);
}

TEST_F(Facing, RetargetingMidTurnStartsFromThePresentDirection)
{
    FacingClass f(16); // 4096 a frame
    f.Set_Target(DirStruct(0x6000)); // 6 frames
    GameFrame += 2;
    ASSERT_EQ(f.Current().Raw, 0x2000);

    // The same target again changes nothing.
    EXPECT_FALSE(f.Set_Target(DirStruct(0x6000)));
    EXPECT_EQ(f.Current().Raw, 0x2000);
    EXPECT_EQ(f.Timer.Duration, 6);

    EXPECT_TRUE(f.Set_Target(DirStruct(0x0000)));
    EXPECT_EQ(f.Start.Raw, 0x2000);
    EXPECT_EQ(f.Timer.Duration, 2);
    EXPECT_TRUE(f.Is_Turning_Negative());
    GameFrame += 1;
    EXPECT_EQ(f.Current().Raw, 0x1000);

    f.Set_Immediate(DirStruct(0x1234));
    EXPECT_FALSE(f.Is_Turning());
    EXPECT_EQ(f.Current().Raw, 0x1234);
    EXPECT_EQ(f.Desired().Raw, 0x1234);
}

TEST_F(Facing, RateIsCappedAndAFrameCounterResetCannotOvershoot)
{
    FacingClass f(500);
    EXPECT_EQ(f.Rate, 127 * 256);
    f.Set_Turn_Rate(-3);
    EXPECT_EQ(f.Rate, 0);

    FacingClass g(1);
    g.Set_Target(DirStruct(0x1000)); // 16 frames from frame 1000
    GameFrame = 0;                   // a new game restarts the counter
    EXPECT_EQ(g.Current().Raw, 0);   // held at the start, not beyond it
}

} // namespace
