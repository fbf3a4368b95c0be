/*
 * Drives a waypoint path through adding, looping, removing, saving and loading, then checks the
 * letter names of waypoint numbers. The fixture builds an open path of three points, and its tests
 * change that path through its methods or by writing its fields. Neighbours are found by pointer,
 * so the tests compare addresses inside the path's own list. Path registration and pointer
 * swizzling use global state, which is why counts are taken relative to a start value and the
 * swizzle lists are emptied after a fixture test.
 */
#include "scenario/waypoint_path.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/crc.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"

namespace {

using Bytes = std::vector<uint8_t>;

WaypointClass Point(int32_t x, int32_t y, int32_t z = 0)
{
    return WaypointClass(Coordinate(x, y, z));
}

// Three points in cells (1, 1), (2, 1) and (3, 1).
class PathTest : public ::testing::Test {
protected:
    PathTest()
    {
        for (const int32_t x : {1, 2, 3}) {
            Path.Add_Waypoint(Coordinate(x * 256, 256, 0));
        }
    }
    // The swizzle manager outlives the fixture, so entries left by a save or load would otherwise
    // reach the next test.
    ~PathTest() override
    {
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
    }

    WaypointPathClass Path{0};
};

TEST_F(PathTest, ALoopContinuesAtItsClosingPoint)
{
    // The closing point is matched by cell: (712, 261) lies in cell (2, 1), the second point's
    // cell, so the loop index is 1. The height of 99 plays no part.
    ASSERT_TRUE(Path.Close_Loop(Coordinate(2 * 256 + 200, 256 + 5, 99)));
    EXPECT_EQ(Path.LoopIndex, 1);
    EXPECT_EQ(Path.Get_Next_Waypoint(Path.Get_Waypoint(2)), Path.Get_Waypoint(1));
    EXPECT_EQ(Path.Get_Next_Waypoint(Path.Get_Waypoint(0)), Path.Get_Waypoint(1));
    EXPECT_EQ(Path.Get_Next_Waypoint(Path.Get_Waypoint(1)), Path.Get_Waypoint(2));
}

TEST_F(PathTest, AnOpenPathEndsAtItsLastPoint)
{
    EXPECT_EQ(Path.Get_Next_Waypoint(Path.Get_Waypoint(2)), nullptr);
    const WaypointClass stranger = Point(9000, 9000);
    EXPECT_EQ(Path.Get_Next_Waypoint(&stranger), nullptr);
    EXPECT_EQ(Path.Get_Next_Waypoint(nullptr), nullptr);
    EXPECT_EQ(Path.Get_Waypoint(-1), nullptr);
    EXPECT_EQ(Path.Get_Waypoint(3), nullptr);
}

TEST(WaypointPath, PointsAreCentredInTheirCell)
{
    // Division by the cell size of 256 truncates toward zero: -10 gives cell 0 and centre 128,
    // while -300 gives cell -1 and centre -256 + 128 = -128. Cell 70000 wraps to 70000 - 65536 =
    // 4464. Height is kept as given.
    const struct {
        Coordinate given;
        WaypointClass stored;
    } cases[] = {
        {Coordinate(300, -10, 7), Point(384, 128, 7)},
        {Coordinate(-300, 513, -4), Point(-128, 640, -4)},
        // Cell numbers are 16 bits wide.
        {Coordinate(70000 * 256 + 3, 0, 0), Point(4464 * 256 + 128, 128, 0)},
    };
    for (const auto& c : cases) {
        WaypointPathClass path(0);
        EXPECT_TRUE(path.Add_Waypoint(c.given));
        ASSERT_EQ(path.Waypoints.Count(), 1);
        EXPECT_EQ(path.Waypoints[0], c.stored);
    }
}

TEST_F(PathTest, ClosingAndOpening)
{
    EXPECT_FALSE(Path.Close_Loop(Coordinate(5 * 256, 256, 0)));
    EXPECT_EQ(Path.LoopIndex, -1);

    ASSERT_TRUE(Path.Close_Loop(Coordinate(256, 256, 0)));
    // A closed path takes no more points, yet the call still reports success.
    EXPECT_TRUE(Path.Add_Waypoint(Coordinate(4 * 256, 256, 0)));
    EXPECT_EQ(Path.Waypoints.Count(), 3);

    // An earlier point leaves the loop's index where it is.
    Path.Close_Loop(Coordinate(3 * 256, 256, 0));
    Path.Remove_Waypoint(0);
    EXPECT_EQ(Path.LoopIndex, 2);
    // Removing the loop's point opens the path.
    Path.LoopIndex = 0;
    Path.Remove_Waypoint(0);
    EXPECT_EQ(Path.LoopIndex, -1);
    EXPECT_EQ(Path.Waypoints.Count(), 1);

    // Set_Waypoint stores the point as given, without centring it, and ignores an index past the
    // end.
    Path.Set_Waypoint(0, Point(1, 2, 3));
    Path.Set_Waypoint(5, Point(4, 5, 6));
    EXPECT_EQ(*Path.Get_Waypoint(0), Point(1, 2, 3));

    Path.LoopIndex = 0;
    Path.Clear();
    EXPECT_EQ(Path.LoopIndex, -1);
    EXPECT_EQ(Path.Waypoints.Count(), 0);
}

TEST_F(PathTest, RemovingTheLastPointOpensThePath)
{
    // The loop leads back to point 0, but it is the last point that jumps there, so removing that
    // one also opens the path.
    Path.Close_Loop(Coordinate(256, 256, 0));
    Path.Remove_Waypoint(2);
    EXPECT_EQ(Path.LoopIndex, -1);
    Path.Remove_Waypoint(7);
    EXPECT_EQ(Path.Waypoints.Count(), 2);
}

TEST(WaypointPath, OnlyAHousesTwelveSlotsAreRegistered)
{
    // The heap is global and may already hold paths. Slots 0 and 11 and the default-constructed
    // path join it, hence 3 more, and their destructors take them out again.
    const int32_t before = WaypointPathHeap.Count();
    {
        WaypointPathClass first(0);
        WaypointPathClass last(11);
        WaypointPathClass beyond(12);
        WaypointPathClass negative(-1);
        WaypointPathClass loaded;
        EXPECT_EQ(WaypointPathHeap.Count(), before + 3);
        EXPECT_GE(WaypointPathHeap.ID(&first), 0);
        EXPECT_GE(WaypointPathHeap.ID(&last), 0);
        EXPECT_GE(WaypointPathHeap.ID(&loaded), 0);
        EXPECT_EQ(WaypointPathHeap.ID(&beyond), -1);
    }
    EXPECT_EQ(WaypointPathHeap.Count(), before);
}

TEST_F(PathTest, SavedPathLoadsEqual)
{
    Path.ID = 1000005;
    Path.Close_Loop(Coordinate(2 * 256, 256, 0));
    Path.Waypoints[2].Z = -77;
    StreamRef stream;
    SwizzleManager.Start_Save();
    ASSERT_EQ(Path.Save(stream, 1), S_OK);

    // After the common part: the loop, the count and each point.
    const Bytes& bytes = stream->Bytes();
    ASSERT_GT(bytes.size(), 8u + 3 * 12);
    // The tail is measured from the end, so the test does not depend on the size of the common
    // part: 4 bytes of loop index, 4 of count, then 12 for each of three points. The third point's
    // Z sits 8 bytes into its record.
    const uint8_t* tail = bytes.data() + bytes.size() - 8 - 3 * 12;
    EXPECT_EQ(static_cast<int32_t>(Read_LE32(tail)), 1);
    EXPECT_EQ(Read_LE32(tail + 4), 3u);
    EXPECT_EQ(static_cast<int32_t>(Read_LE32(tail + 8 + 2 * 12 + 8)), -77);

    // Saving left the stream at its end, so it is rewound before the same stream is read.
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    WaypointPathClass loaded;
    ASSERT_EQ(loaded.Load(stream), S_OK);
    EXPECT_EQ(loaded.ID, Path.ID);
    EXPECT_EQ(loaded.LoopIndex, 1);
    EXPECT_TRUE(loaded.Waypoints == Path.Waypoints);
    EXPECT_EQ(loaded.Waypoints.Growth_Step(), 10);
    CRCAccumulator ours;
    CRCAccumulator theirs;
    Path.Compute_CRC(ours);
    loaded.Compute_CRC(theirs);
    EXPECT_EQ(ours.Value(), theirs.Value());
}

TEST_F(PathTest, ACountPastTheDataFailsTheLoad)
{
    StreamRef stream;
    SwizzleManager.Start_Save();
    ASSERT_EQ(Path.Save(stream, 0), S_OK);
    Bytes bytes = stream->Bytes();
    const std::size_t count_at = bytes.size() - 3 * 12 - 4;
    // Only 36 bytes of points follow the count. Four points need 48, the second value overflows 32
    // bits when multiplied by 12, and the third is -1 if read as signed.
    for (const uint32_t count : {4u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(count);
        Write_LE32(bytes.data() + count_at, count);
        StreamRef damaged(bytes);
        WaypointPathClass loaded;
        loaded.Add_Waypoint(Coordinate(9 * 256, 9 * 256, 0));
        EXPECT_TRUE(FAILED(loaded.Load(damaged)));
        // A failed load must leave the earlier contents alone: the one point added before it,
        // centred at 9 * 256 + 128.
        ASSERT_EQ(loaded.Waypoints.Count(), 1);
        EXPECT_EQ(loaded.Waypoints[0].X, 9 * 256 + 128);
    }
}

TEST(WaypointLetters, NamesAndNumbers)
{
    // Two-letter names start at 26, so 100 is 26 * 3 + 22, giving C and W. The last name is ZZ at
    // 26 + 26 * 26 - 1 = 701; numbers outside 0 to 701 give an empty name.
    const struct {
        int32_t number;
        const char* name;
    } cases[] = {
        {0, "A"},   {25, "Z"},   {26, "AA"},  {27, "AB"}, {51, "AZ"}, {52, "BA"},
        {100, "CW"}, {701, "ZZ"}, {702, ""},  {-1, ""},   {-2, ""},   {std::numeric_limits<int32_t>::min(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(Waypoint_As_Name(c.number), c.name) << c.number;
    }
    for (int32_t number = 0; number < 702; ++number) {
        ASSERT_EQ(Waypoint_From_Name(Waypoint_As_Name(number)), number);
    }

    // Case is ignored and reading stops at the first character that is not a letter or after two
    // letters, so "zzz" reads as ZZ. Without a leading letter the result is -1. The bracket is the
    // character right after Z in ASCII, which tests the upper bound.
    const struct {
        const char* name;
        int32_t number;
    } names[] = {
        {"ab", 27}, {"A1", 0}, {"1A", -1}, {"zzz", 701}, {"", -1}, {nullptr, -1}, {"\xC3\xA9", -1}, {"B\xC3", 1},
        {"[A", -1}, {"A[", 0},
    };
    for (const auto& c : names) {
        EXPECT_EQ(Waypoint_From_Name(c.name), c.number) << (c.name != nullptr ? c.name : "null");
    }
}

}  // namespace
