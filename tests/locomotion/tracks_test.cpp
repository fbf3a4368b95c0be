#include "locomotion/tracks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/track_author_main.h"

void PrintTo(const TrackStep& s, std::ostream* out)
{
    *out << "{" << s.X << ", " << s.Y << ", " << s.Facing << "}";
}

namespace {

// Cell steps of the eight directions, x east, y south.
constexpr int Dir_X[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int Dir_Y[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// A head-to point at a cell centre, away from the map's edges.
constexpr int HEAD_CELL = 10;
const Coordinate Head(HEAD_CELL * 256 + 128, HEAD_CELL * 256 + 128, 104);

TEST(TrackTables, StepsLaidForTheirRecord)
{
    struct Case {
        int track, index;
        int x, y, facing;  // relative to the head-to point
    } cases[] = {
        {0, 0, 0, 245, 0},         // north, as drawn
        {0, 23, 0, 0, 0},          // ends on the head-to point
        {18, 0, -245, 0, 64},      // east: transposed, x negated
        {36, 0, 0, -245, 128},     // south: y negated
        {6, 0, 256, 245, 0},       // north then west: x negated
        {6, 38, 0, 0, 192},
        {9, 15, -129, 129, 32},    // north-east, untouched
        {25, 0, -504, 8, 96},      // south-east then north-east: y negated
        {25, 61, 0, 0, 32},
        {8, 0, -256, 512, 32},     // north-east then north: all three
        {19, 0, -501, -256, 64},   // east then south-east: transposed, x negated
    };
    for (const Case& c : cases) {
        int32_t facing = -1;
        const Coordinate at = Track_Step_Coord(c.track, c.index, Head, &facing);
        EXPECT_EQ(at, Coordinate(Head.X + c.x, Head.Y + c.y, Head.Z)) << "track " << c.track << " step " << c.index;
        EXPECT_EQ(facing, c.facing) << "track " << c.track << " step " << c.index;
    }

    // The worked example: straight north to (1280, 1280).
    EXPECT_EQ(Track_Step_Coord(0, 0, Coordinate(1280, 1280, 0)), Coordinate(1280, 1525, 0));
}

// The control table as drawn: track/flags by old (row) and new direction.
const char* const Control_Grid[8] = {
    "1/0  3/8  4/8  -    -    -    4/10 3/10",
    "6/15 2/0  6/8  5/8  -    -    -    5/15",
    "4/15 3/15 1/3  3/11 4/11 -    -    -",
    "-    5/12 6/12 2/4  6/11 5/11 -    -",
    "-    -    4/12 3/12 1/4  3/14 4/14 -",
    "-    -    -    5/9  6/9  2/1  6/14 5/14",
    "4/13 -    -    -    4/9  3/9  1/1  3/13",
    "6/13 5/13 -    -    -    5/10 6/10 2/2",
};

TEST(TrackTables, ControlRecordsGolden)
{
    for (int d = 0; d < 8; ++d) {
        std::istringstream row(Control_Grid[d]);
        for (int n = 0; n < 8; ++n) {
            std::string cell;
            row >> cell;
            int track = 0, flags = 0;
            if (cell != "-") {
                track = std::atoi(cell.c_str());
                flags = std::atoi(cell.c_str() + cell.find('/') + 1);
            }
            const int second = track == 3 ? 7 : track == 4 ? 9 : track == 5 ? 10 : track == 6 ? 8 : 0;
            const TrackControlRecord& r = TrackControl[d * 8 + n];
            EXPECT_EQ(r.Track, track) << d << "->" << n;
            EXPECT_EQ(r.SecondTrack, second) << d << "->" << n;
            EXPECT_EQ(r.Facing, 32 * n) << d << "->" << n;
            EXPECT_EQ(r.Flags, flags) << d << "->" << n;
        }
    }
    for (int t = 64; t < TRACK_CONTROL_COUNT; ++t) {
        EXPECT_EQ(TrackControl[t].Track, t - 53);
        EXPECT_EQ(TrackControl[t].SecondTrack, t - 53);
        EXPECT_EQ(TrackControl[t].Facing, 160);
        EXPECT_EQ(TrackControl[t].Flags, 0);
    }
}

// Every regular track leaves its start cell facing the old direction and
// ends on the head-to point facing the new one; two-cell tracks start two
// path steps back and claim the cell between; sharp turns have none.
TEST(TrackTables, RegularTracksJoinTheirCells)
{
    for (int d = 0; d < 8; ++d) {
        for (int n = 0; n < 8; ++n) {
            const int t = Track_Number(d, n);
            const int turn = std::min(std::abs(d - n), 8 - std::abs(d - n));
            ASSERT_EQ(Track_Exists(t), turn < 3) << d << "->" << n;
            if (!Track_Exists(t)) {
                continue;
            }
            const RawTrackRecord& raw = Track_Raw(t);
            const bool two = (TrackControl[t].Flags & TRACKF_TWO_CELLS) != 0;
            EXPECT_EQ(two, d != n) << d << "->" << n;

            int32_t facing = -1;
            Cell start(HEAD_CELL - Dir_X[n], HEAD_CELL - Dir_Y[n]);
            if (two) {
                start = Cell(start.X - Dir_X[d], start.Y - Dir_Y[d]);
            }
            EXPECT_EQ(Cell_Of(Track_Step_Coord(t, 0, Head, &facing)), start) << d << "->" << n;
            EXPECT_EQ(facing, 32 * d) << d << "->" << n;
            EXPECT_EQ(Track_Step_Coord(t, raw.Count - 1, Head, &facing), Head) << d << "->" << n;
            EXPECT_EQ(facing, 32 * n) << d << "->" << n;
            if (raw.CellIndex >= 0) {
                const Cell between(HEAD_CELL - Dir_X[n], HEAD_CELL - Dir_Y[n]);
                EXPECT_EQ(Cell_Of(Track_Step_Coord(t, raw.CellIndex, Head)), between) << d << "->" << n;
            }
        }
    }
}

// A vehicle leaving a track at its jump step for the follow-up track goes
// on from the follow-up's entry step: near where it left (the fixed rows put
// them up to 40 leptons apart) and heading within half a direction.
TEST(TrackTables, FollowUpContinuesWhereTheJumpLeaves)
{
    struct Case {
        int track, next_dir, follow;
    } cases[] = {
        {1, 2, 10},   // north then north-east, next east: north-east to east
        {2, 4, 20},   // north then east, next south: east to south
        {1, 1, -1},   // already heading there
        {1, 5, -1},   // north-east to south-west has no track
        {62, 0, 48},  // north-west then west, next north: west to north
        {1, -1, -1}, {1, 8, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Track_Follow_Up(c.track, c.next_dir), c.follow) << c.track << " then " << c.next_dir;
    }

    int jumps = 0;
    for (int t = 0; t < 64; ++t) {
        if (!Track_Exists(t) || Track_Raw(t).JumpIndex < 0) {
            continue;
        }
        for (int p = 0; p < 8; ++p) {
            const int follow = Track_Follow_Up(t, p);
            if (follow < 0) {
                continue;
            }
            int32_t f_from = 0, f_to = 0;
            const Coordinate from = Track_Step_Coord(t, Track_Raw(t).JumpIndex, Head, &f_from);
            const Coordinate next_head(Head.X + 256 * Dir_X[p], Head.Y + 256 * Dir_Y[p], Head.Z);
            const Coordinate to = Track_Step_Coord(follow, Track_Raw(follow).EntryIndex, next_head, &f_to);
            EXPECT_LE(std::hypot(to.X - from.X, to.Y - from.Y), 40.5) << t << " then " << p;
            const int turn = (f_to - f_from) & 0xFF;
            EXPECT_LE(std::min(turn, 256 - turn), 16) << t << " then " << p;
            ++jumps;
        }
    }
    EXPECT_GT(jumps, 0);
}

TEST(TrackTables, LookupsStayInsideTheTables)
{
    for (int t : {-1, 3, 4, 5, 67, 127}) {
        EXPECT_FALSE(Track_Exists(t)) << t;
        EXPECT_EQ(Track_Raw(t).Count, 0) << t;
        EXPECT_EQ(Track_Raw_Step(t, 0), (TrackStep{0, 0, 0})) << t;
    }
    EXPECT_TRUE(Track_Exists(0));
    EXPECT_TRUE(Track_Exists(TRACK_FACTORY_EXIT));

    struct Case {
        int track, index;
        bool end;
    } cases[] = {
        {0, 0, false}, {0, 22, false}, {0, 23, true}, {0, 24, true}, {0, -1, true},
        // The factory exit's last step stops short of the head-to point:
        // the index after it ends the track.
        {66, 67, false}, {66, 68, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Track_Step_Is_End(c.track, c.index), c.end) << c.track << " " << c.index;
    }
    EXPECT_EQ(Track_End_Index(0), 23);
    EXPECT_EQ(Track_End_Index(1), 54);
    EXPECT_EQ(Track_End_Index(TRACK_FACTORY_EXIT), 68);
}

std::vector<TrackStep> Steps_Of(int raw)
{
    const RawTrackRecord& r = RawTracks[raw];
    return std::vector<TrackStep>(r.Steps, r.Steps + r.Count);
}

TEST(TrackTables, RawTracksMeetTheirFacts)
{
    struct Fact {
        int count;
        TrackStep first, last;
        int jump, entry, cell;
        int low, high;  // facing range
    } facts[RAW_TRACK_COUNT] = {
        {0, {}, {}, 0, 64, 0, 0, 0},
        {24, {0, 245, 0}, {0, 0, 0}, -1, 0, -1, 0, 0},
        {32, {-248, 248, 32}, {0, 0, 32}, -1, 0, -1, 32, 32},
        {55, {-256, 501, 0}, {0, 0, 32}, 37, 12, 22, 0, 32},
        {39, {-256, 245, 0}, {0, 0, 64}, 26, 11, 19, 0, 64},
        {62, {-504, -8, 32}, {0, 0, 96}, 45, 15, 31, 32, 96},
        {57, {-512, 256, 32}, {0, 0, 64}, 44, 16, 27, 32, 64},
        {28, {-1, 6, 0}, {0, 0, 32}, -1, 0, -1, 0, 32},
        {22, {-4, 3, 32}, {0, 0, 64}, -1, 0, -1, 32, 64},
        {31, {2, -11, 0}, {0, 0, 64}, -1, 0, -1, 0, 64},
        {28, {11, -10, 32}, {0, 0, 96}, -1, 0, -1, 32, 96},
        {14, {0, 256, 160}, {0, 0, 160}, -1, 0, -1, 160, 160},
        {13, {96, -171, 160}, {0, 0, 160}, -1, 0, -1, 160, 160},
        {68, {-670, -68, 64}, {0, -1, 64}, -1, 0, -1, 64, 64},
    };
    for (int t = 0; t < RAW_TRACK_COUNT; ++t) {
        const Fact& f = facts[t];
        const RawTrackRecord& r = RawTracks[t];
        ASSERT_EQ(r.Count, f.count) << t;
        EXPECT_EQ(r.JumpIndex, f.jump) << t;
        EXPECT_EQ(r.EntryIndex, f.entry) << t;
        EXPECT_EQ(r.CellIndex, f.cell) << t;
        if (t == 0) {
            EXPECT_EQ(r.Steps, nullptr);
            continue;
        }
        const std::vector<TrackStep> s = Steps_Of(t);
        EXPECT_EQ(s.front(), f.first) << t;
        EXPECT_EQ(s.back(), f.last) << t;
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_GE(s[i].Facing, f.low) << t << " step " << i;
            EXPECT_LE(s[i].Facing, f.high) << t << " step " << i;
        }
        // Steps lie 8 to 13 leptons apart, but for the rows given otherwise
        // below: the last of track 1 and the backing tracks.
        if (t <= 10 || t == 13) {
            for (size_t i = 1; i + (t == 1 ? 1 : 0) < s.size(); ++i) {
                const double gap = std::hypot(s[i].X - s[i - 1].X, s[i].Y - s[i - 1].Y);
                EXPECT_GE(gap, 8.0) << t << " step " << i;
                EXPECT_LE(gap, 13.0) << t << " step " << i;
            }
        }
    }

    // The rows of the curves.
    struct Row {
        int track, index;
        TrackStep step;
    } rows[] = {
        {3, 12, {-256, 373, 0}}, {3, 22, {-229, 272, 12}}, {3, 37, {-136, 136, 32}},
        {4, 11, {-236, 127, 5}}, {4, 19, {-195, 56, 36}}, {4, 26, {-126, 20, 60}},
        {5, 15, {-385, -127, 32}}, {5, 31, {-245, -212, 66}}, {5, 45, {-129, -129, 96}},
        {6, 16, {-385, 129, 32}}, {6, 27, {-294, 55, 45}}, {6, 44, {-129, 0, 64}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(RawTracks[r.track].Steps[r.index], r.step) << r.track << " step " << r.index;
    }

    // The runs drawn by rule.
    const std::vector<TrackStep> one = Steps_Of(1), two = Steps_Of(2), eleven = Steps_Of(11), twelve = Steps_Of(12),
                                 exit = Steps_Of(13);
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(one[i], (TrackStep{0, 245 - 11 * i, 0})) << i;
    }
    for (int i = 0; i < 32; ++i) {
        const int v = 248 - 8 * i;
        EXPECT_EQ(two[i], (i == 15 ? TrackStep{-129, 129, 32} : TrackStep{-v, v, 32})) << i;
    }
    for (int i = 1; i < 13; ++i) {
        EXPECT_EQ(eleven[i].X, 8 * i) << i;
        EXPECT_LT(eleven[i].Y, eleven[i - 1].Y) << i;
    }
    EXPECT_EQ(eleven[1].Y, 243);
    EXPECT_EQ(eleven[12], (TrackStep{96, 85, 160}));
    for (int i = 1; i < 13; ++i) {
        EXPECT_EQ(twelve[i].X - twelve[i - 1].X, -8) << i;
        EXPECT_GE(twelve[i].Y - twelve[i - 1].Y, 13) << i;
        EXPECT_LE(twelve[i].Y - twelve[i - 1].Y, 15) << i;
    }
    for (int i = 0; i < 68; ++i) {
        EXPECT_EQ(exit[i], (TrackStep{-670 + 10 * i, -68 + i, 64})) << i;
    }
}

TEST(TrackTables, AuthorToolWritesTheCommittedSteps)
{
    const std::vector<std::vector<TrackStep>> authored = track_author::Author_Raw_Steps();
    ASSERT_EQ(authored.size(), static_cast<size_t>(RAW_TRACK_COUNT));
    for (int t = 1; t < RAW_TRACK_COUNT; ++t) {
        EXPECT_EQ(authored[t], Steps_Of(t)) << "raw track " << t;
    }
}

}  // namespace
