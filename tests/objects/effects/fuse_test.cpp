// The proximity fuse: the arming delay, ignition near the point, the pass
// report when the distance grows, and its saved record.
#include "objects/effects/fuse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "objects/core/save_stream.h"
#include "platform/com/memory_stream.h"

namespace {

// Restores the frame counter the fuse's countdowns read.
class FuseTest : public ::testing::Test {
protected:
    void SetUp() override { GameFrame = 1000; }
    void TearDown() override { GameFrame = 0; }

    // Flies a projectile along X, 64 leptons a frame, passing `offset` leptons
    // beside the point at frame 32; answers the first frame with a report
    // other than FUSE_WAIT (-1 for none) and that report.
    static std::pair<int32_t, int32_t> Fly_Past(FuseClass& fuse, int32_t offset, int32_t frames)
    {
        const Coordinate point{8192, 4096, 0};
        const Coordinate start{8192 - 2048, 4096 + offset, 0};
        fuse.Arm_Fuse(start, point, 0, 0x7FFFFFFF);
        for (int32_t frame = 1; frame <= frames; ++frame) {
            ++GameFrame;
            const Coordinate at{start.X + 64 * frame, start.Y, 0};
            if (const int32_t report = fuse.Fuse_Checkup(at); report != FuseClass::FUSE_WAIT) {
                return {frame, report};
            }
        }
        return {-1, FuseClass::FUSE_WAIT};
    }
};

TEST_F(FuseTest, ArmingDelaySilencesTheFuseEvenAtThePoint)
{
    FuseClass fuse;
    const Coordinate point{5000, 5000, 0};
    fuse.Arm_Fuse(point, point, 10, 0x7FFFFFFF);
    for (int32_t frame = 0; frame < 10; ++frame) {
        EXPECT_EQ(fuse.Fuse_Checkup(point), FuseClass::FUSE_WAIT) << "frame " << frame;
        ++GameFrame;
    }
    EXPECT_EQ(fuse.Fuse_Checkup(point), FuseClass::FUSE_IGNITE);
}

TEST_F(FuseTest, ArmingSetsLifeLocationAndWholeDistance)
{
    FuseClass fuse;
    EXPECT_EQ(fuse.Timer.Started, 1000);
    EXPECT_EQ(fuse.Timer.Duration, 0);
    EXPECT_EQ(fuse.ArmTimer.Started, 1000);
    EXPECT_EQ(fuse.Risk, 0);

    fuse.Arm_Fuse({0, 0, 0}, {300, 400, 0}, 20, 5);
    EXPECT_EQ(fuse.Timer.Duration, 20);  // never shorter than the arming
    EXPECT_EQ(fuse.ArmTimer.Duration, 20);
    EXPECT_EQ(fuse.Location, (Coordinate{300, 400, 0}));
    EXPECT_EQ(fuse.Risk, 500);  // the whole distance, not halved
}

TEST_F(FuseTest, IgnitesWithin64Leptons)
{
    struct Case {
        Coordinate At;
        int32_t Expected;
    };
    const Coordinate point{4096, 4096, 512};
    const Case cases[] = {
        {{4096, 4096, 512}, FuseClass::FUSE_IGNITE},
        {{4096 + 63, 4096, 512}, FuseClass::FUSE_IGNITE},
        {{4096, 4096, 512 - 63}, FuseClass::FUSE_IGNITE},
        {{4096 + 64, 4096, 512}, FuseClass::FUSE_WAIT},  // halved: 32
        {{4096, 4096 + 65, 512}, FuseClass::FUSE_WAIT},
    };
    for (const Case& c : cases) {
        FuseClass fuse;
        fuse.Arm_Fuse({0, 0, 0}, point, 0, 0x7FFFFFFF);
        EXPECT_EQ(fuse.Fuse_Checkup(c.At), c.Expected) << c.At.X << "," << c.At.Y << "," << c.At.Z;
    }
}

TEST_F(FuseTest, PassingReportsOnTheFirstFrameTheDistanceGrows)
{
    FuseClass fuse;
    // Closest at frame 32 (x = 8192); the halved distance grows from frame 33.
    const auto [frame, report] = Fly_Past(fuse, 300, 64);
    EXPECT_EQ(frame, 33);
    EXPECT_EQ(report, FuseClass::FUSE_PASSED);
    EXPECT_EQ(fuse.Risk, 150);  // kept from the closest frame

    FuseClass far;
    EXPECT_EQ(Fly_Past(far, 600, 64).first, -1);  // halved 300: beyond 256
}

TEST_F(FuseTest, FirstCheckupNeverReportsAPass)
{
    // Moving away from the start: the halved distance is below the whole one.
    FuseClass fuse;
    fuse.Arm_Fuse({1000, 1000, 0}, {1200, 1000, 0}, 0, 0x7FFFFFFF);
    EXPECT_EQ(fuse.Fuse_Checkup({1000 - 100, 1000, 0}), FuseClass::FUSE_WAIT);
    EXPECT_EQ(fuse.Risk, 150);
    EXPECT_EQ(fuse.Fuse_Checkup({1000 - 140, 1000, 0}), FuseClass::FUSE_PASSED);
}

// The record, byte by byte: two countdowns of three words, X, Y, Z, Risk.
TEST_F(FuseTest, RecordLayoutRoundTrip)
{
    std::vector<uint8_t> bytes;
    for (const int32_t word : {7, 0, 100, 8, 0, 20, 0x101, -2, 3, 42}) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(uint32_t(word) >> shift));
        }
    }
    MemoryStream* stream = MemoryStream::Create(bytes);
    ASSERT_NE(stream, nullptr);
    LoadStream in(stream);
    FuseClass fuse;
    fuse.Load_Fuse(in);
    ASSERT_EQ(in.Result(), S_OK);
    EXPECT_EQ(fuse.Timer.Started, 7);
    EXPECT_EQ(fuse.Timer.Duration, 100);
    EXPECT_EQ(fuse.ArmTimer.Started, 8);
    EXPECT_EQ(fuse.ArmTimer.Duration, 20);
    EXPECT_EQ(fuse.Location, (Coordinate{0x101, -2, 3}));
    EXPECT_EQ(fuse.Risk, 42);
    stream->Release();

    MemoryStream* out_stream = MemoryStream::Create();
    ASSERT_NE(out_stream, nullptr);
    SaveStream out(out_stream);
    fuse.Save_Fuse(out);
    ASSERT_EQ(out.Result(), S_OK);
    EXPECT_EQ(out_stream->Bytes(), bytes);
    out_stream->Release();

    // A short record fails the load.
    bytes.resize(39);
    MemoryStream* short_stream = MemoryStream::Create(bytes);
    LoadStream short_in(short_stream);
    FuseClass other;
    other.Load_Fuse(short_in);
    EXPECT_TRUE(FAILED(short_in.Result()));
    short_stream->Release();
}

}  // namespace
