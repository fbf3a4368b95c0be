/*
 * Exercises map positions and directions: 16-bit cells, three-part coordinates, 16-bit headings
 * and the constants tied to them. Expected values follow the table-based math and the cut to whole
 * numbers, so some sit slightly off exact geometry. Headings use two scales, 65534 and 65536 steps
 * to a turn, and a raw value has to be read back on the scale it was made with. Scattering draws
 * from a generator passed in by the caller, which lets the tests replay its draws.
 */
#include "foundation/coordinate.h"
#include "foundation/dir_struct.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/map_constants.h"
#include "foundation/random.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Cell, WrapsInSixteenBits)
{
    Cell c(32767, -32768);
    c += Cell(1, -1);
    EXPECT_EQ(c, Cell(-32768, 32767));
    EXPECT_EQ(Cell(5, 5) - Cell(7, 2), Cell(-2, 3));
    EXPECT_EQ(Cell(), Cell(0, 0));
}

TEST(Coordinate, CopyDifferenceAndEquality)
{
    Coordinate out(9, 9, 9);
    EXPECT_EQ(&Coord_Copy(out, Coordinate(1, 2, 3)), &out);
    EXPECT_EQ(out, Coordinate(1, 2, 3));
    EXPECT_EQ(Coord_Difference(out, Coordinate(10, 20, 30), Coordinate(1, 2, 3)), Coordinate(9, 18, 27));
    EXPECT_TRUE(Coord_Equal_2D(Coordinate(4, 5, 0), Coordinate(4, 5, 900)));
    EXPECT_FALSE(Coord_Equal_2D(Coordinate(4, 5, 0), Coordinate(4, 6, 0)));
}

TEST(Coordinate, DirectionOnThe65534Scale)
{
    // North is toward smaller Y and has heading 0. West lies at angle pi, so (pi - pi/2) *
    // -65534/2pi = -16383.5, cut to -16383, which is 0xC001 in 16 bits.
    const Coordinate a(1000, 1000, 0);
    const struct {
        Coordinate b;
        int expected;
    } cases[] = {
        {{1000, 1000, 50}, 0},     // same spot
        {{1000, 500, 0}, 0},       // north
        {{1000, 1500, 0}, 0x7FFF}, // south
        {{500, 1000, 0}, 0xC001},  // west
        // East is (0 - pi/2) * -65534/2pi = 16383.5 before truncation.
        {{1500, 1000, 0}, 0x3FFF},
        {{1500, 500, 0}, 0x1FFF},  // north-east
    };
    for (const auto& c : cases) {
        // The nonzero start value shows that the result is written even when both points coincide.
        DirStruct dir(0x1234);
        EXPECT_EQ(Coord_Direction(dir, a, c.b).Raw, c.expected) << c.b.X << "," << c.b.Y;
        EXPECT_EQ(dir.Raw, c.expected);
    }
}

TEST(Coordinate, Length2DIgnoresHeightAndTruncates)
{
    EXPECT_EQ(Coord_Length_2D(Coordinate(3, 4, 77)), 5);
    // The root of 131072 is about 362.04, cut to 362.
    EXPECT_EQ(Coord_Length_2D(Coordinate(256, 256, 0)), 362);
    EXPECT_EQ(Coord_Length_2D(Coordinate(-300, 0, 0)), 300);
    EXPECT_EQ(Coord_Length_2D(Coordinate(0, 0, 5)), 0);
}

TEST(Coordinate, LerpTruncatesAndExtrapolates)
{
    const Coordinate a(0, 100, -100), b(10, 200, 100);
    EXPECT_EQ(Lerp_Coords(a, b, 0.0f), a);
    EXPECT_EQ(Lerp_Coords(a, b, 1.0f), b);
    // X is 2.5 before the cut, Y is 100 + 25 and Z is -100 + 50.
    EXPECT_EQ(Lerp_Coords(a, b, 0.25f), Coordinate(2, 125, -50));
    EXPECT_EQ(Lerp_Coords(Coordinate(), Coordinate(-10, 10, -3), 0.25f), Coordinate(-2, 2, 0)); // toward zero
    EXPECT_EQ(Lerp_Coords(a, b, 2.0f), Coordinate(20, 300, 300));
    Coordinate out;
    EXPECT_EQ(&Lerp_Coords(out, a, b, 0.5f), &out);
    EXPECT_EQ(out, Coordinate(5, 150, 0));
}

TEST(Coordinate, ScatterMovesByTheDistanceInADrawnDirection)
{
    R250RandomClass random(12345);
    // The copy starts in the same state, so it yields the same sequence as long as both are drawn
    // from equally often.
    R250RandomClass twin = random;
    const Coordinate source(50000, 60000, 321);
    for (int i = 0; i < 200; ++i) {
        Coordinate out;
        Coord_Scatter(out, source, 512, false, random);

        // Same draw, same place: the twin generator predicts it.
        DirStruct dir;
        // The low eight bits of the draw choose one of 256 headings.
        dir.Set_Facing(int(twin() & 0xFF));
        const double a = dir.Radians();
        EXPECT_EQ(out.X, Float_To_Long(source.X + Fast_Cos(a) * 512));
        // The sine is subtracted because angles grow counter-clockwise while Y grows southward.
        EXPECT_EQ(out.Y, Float_To_Long(source.Y - Fast_Sin(a) * 512));
        EXPECT_EQ(out.Z, 321);
        // The table's sine and cosine and the cut to whole units shift the length a little, hence
        // the tolerance.
        EXPECT_NEAR(Coord_Length_2D(out - source), 512, 2);
    }
    EXPECT_EQ(std::memcmp(&random, &twin, sizeof(random)), 0); // one draw per call
}

TEST(Coordinate, ScatterSnapsToCellCentreAndKeepsOffMapSources)
{
    R250RandomClass random(7);
    for (int i = 0; i < 50; ++i) {
        Coordinate out;
        Coord_Scatter(out, Coordinate(30000, 30000, 0), 700, true, random);
        // A cell is 256 units wide, so its centre has 128 in the low eight bits.
        EXPECT_EQ(out.X & 0xFF, 128);
        EXPECT_EQ(out.Y & 0xFF, 128);
        EXPECT_EQ(out.Z, 0);
    }
    // Near the far corner most directions leave cells 0..511: the source is
    // returned as it was (and never snapped).
    const Coordinate corner(511 * 256 + 200, 511 * 256 + 200, 9);
    int unchanged = 0;
    for (int i = 0; i < 50; ++i) {
        Coordinate out;
        Coord_Scatter(out, corner, 1000, true, random);
        if (out == corner) {
            ++unchanged;
        } else {
            EXPECT_LE(out.X / 256, 511);
            EXPECT_LE(out.Y / 256, 511);
        }
    }
    EXPECT_GT(unchanged, 25);
}

TEST(DirStruct, RadianConversionsOnBothScales)
{
    // 65534 scale: north is 16383 steps from east.
    EXPECT_DOUBLE_EQ(DirStruct(16383).Radians(), 0.0);
    EXPECT_NEAR(DirStruct(0).Radians(), FastPi / 2, 1e-4); // 16383 / 65534 of a turn
    EXPECT_EQ(DirStruct::From_Radians(FastPi / 2).Raw, 0);
    EXPECT_EQ(DirStruct::From_Radians(-FastPi / 2).Raw, 0x7FFF);
    EXPECT_EQ(DirStruct::From_Radians(FastPi).Raw, 0xC001);
    // 65536 scale: exact quarters.
    EXPECT_EQ(DirStruct::From_Binary_Radians(0.0).Raw, 0x4000);
    EXPECT_EQ(DirStruct::From_Binary_Radians(FastPi / 4).Raw, 0x2000);
    EXPECT_EQ(DirStruct::From_Binary_Radians(-FastPi / 2).Raw, 0x8000);
    EXPECT_DOUBLE_EQ(DirStruct(0x4000).Binary_Radians(), 0.0);
    for (int raw = 0; raw < 65536; raw += 97) {
        const DirStruct d(raw);
        // The tiny offset keeps exact steps from falling just below a whole number. One step of
        // error either way is accepted, and the mask lets 65535 and 0 count as neighbours.
        const int back = DirStruct::From_Binary_Radians(d.Binary_Radians() + 1e-9).Raw;
        EXPECT_TRUE(back == raw || back == ((raw + 1) & 0xFFFF) || back == ((raw - 1) & 0xFFFF)) << raw;
    }
    DirStruct f;
    f.Set_Facing(0x41);
    EXPECT_EQ(f.Raw, 0x4100);
    EXPECT_EQ(f.Get_Facing(), 0x41);
    // The difference takes the short way round: 65530 - 10 is 65520, which is -16 as a signed
    // 16-bit number.
    EXPECT_EQ(DirStruct(10).Difference_To(DirStruct(65530)), -16);
    EXPECT_EQ(DirStruct(65530).Difference_To(DirStruct(10)), 16);
}

TEST(DirStruct, Direction8OfPoints)
{
    const Point2D o(100, 100);
    // Results count clockwise from up in eighths of a turn. A point 100 right and 20 up is flat
    // enough to count as plain right, 2.
    const struct {
        Point2D to;
        int expected;
    } cases[] = {
        {{100, 50}, 0},  {{150, 50}, 1},  {{150, 100}, 2}, {{150, 150}, 3}, {{100, 150}, 4},
        {{50, 150}, 5},  {{50, 100}, 6},  {{50, 50}, 7},   {{100, 100}, 4}, // same point: "down"
        {{110, 0}, 0},   {{110, 200}, 4}, // steep: up and down
        {{200, 80}, 2},  {{200, 120}, 2}, {{0, 80}, 6},     {{0, 120}, 6},
        {{141, 59}, 1},  // r = 1: inside the diagonal band
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Direction8_Of_Points(o, c.to), c.expected) << c.to.X << "," << c.to.Y;
    }
}

TEST(MapConstants, MatchTheirTableDerivations)
{
    EXPECT_EQ(CellDiagonal, Fast_Sqrt(2.0f * 256 * 256));
    // Table tangent 0.57667 times 362.04 times 0.5 is about 104.4, cut to 104; the bridge is then
    // 416.5, cut to 416.
    EXPECT_EQ(LevelHeight, Float_To_Long(Fast_Tan(FastPi / 2 - FastPi / 3) * CellDiagonal * 0.5));
    EXPECT_EQ(BridgeHeight, Float_To_Long(4 * LevelHeight + 0.5));
    EXPECT_EQ(Map_Constants::LevelHeight, 104);

    for (int d = 0; d < 8; ++d) {
        const Cell step = AdjacentCellOffsets[d];
        EXPECT_EQ(AdjacentLeptonOffsets[d], Coordinate(step.X * 256, step.Y * 256, 0)) << d;
        // Opposite directions are four entries apart, and the mask wraps 4 to 7 back to 0 to 3.
        EXPECT_EQ(AdjacentCellOffsets[(d + 4) & 7], Cell(-step.X, -step.Y)) << d;
    }
    EXPECT_EQ(AdjacentCellOffsets[0], Cell(0, -1));
}

} // namespace
