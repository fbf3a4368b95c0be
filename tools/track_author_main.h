#pragma once
// The track author's curves, kept apart from its main so that tests run them.
//
// It lays every raw track's steps once: the straight runs from their rules,
// the curved tracks as cubic curves through fixed rows (position and facing
// at given steps), the short wiggles as a backing leg and a forward leg, and
// the backing tracks from their end rows. Each stretch between two rows is
// cut by arc length into its number of steps, so neighbouring steps lie
// evenly apart; a step's facing follows the curve's heading (opposite to the
// motion while backing), kept within the facings of the stretch's ends.
// The result is committed in src/locomotion/tracks.cpp; the tool rewrites
// that block.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "locomotion/tracks.h"

namespace track_author {

inline const char* const Begin_Marker = "// BEGIN authored track steps";
inline const char* const End_Marker = "// END authored track steps";

// A fixed row of a curve: step index, position, facing.
struct Row {
    int Index;
    double X;
    double Y;
    int Facing;
};

// Unit heading of an 8-bit facing, x east, y south.
inline void Heading(double facing, double& x, double& y)
{
    const double a = facing * (2.0 * std::numbers::pi / 256.0);
    x = std::sin(a);
    y = -std::cos(a);
}

// Appends the steps after `a` up to and including `b`, along a cubic curve
// whose ends run along the rows' facings (reversed when backing).
inline void Lay_Stretch(std::vector<TrackStep>& out, const Row& a, const Row& b, bool backing)
{
    const int n = b.Index - a.Index;
    const double chord = std::hypot(b.X - a.X, b.Y - a.Y);
    const double sign = backing ? -1.0 : 1.0;
    double ax, ay, bx, by;
    Heading(a.Facing, ax, ay);
    Heading(b.Facing, bx, by);
    ax *= sign * chord;
    ay *= sign * chord;
    bx *= sign * chord;
    by *= sign * chord;
    auto point = [&](double t, double& x, double& y) {
        const double t2 = t * t, t3 = t2 * t;
        const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
        x = h00 * a.X + h10 * ax + h01 * b.X + h11 * bx;
        y = h00 * a.Y + h10 * ay + h01 * b.Y + h11 * by;
    };
    auto slope = [&](double t, double& x, double& y) {
        const double t2 = t * t;
        const double d00 = 6 * t2 - 6 * t, d10 = 3 * t2 - 4 * t + 1, d01 = -6 * t2 + 6 * t, d11 = 3 * t2 - 2 * t;
        x = d00 * a.X + d10 * ax + d01 * b.X + d11 * bx;
        y = d00 * a.Y + d10 * ay + d01 * b.Y + d11 * by;
    };

    // Arc length table.
    constexpr int samples = 4096;
    std::vector<double> length(samples + 1, 0.0);
    double px = a.X, py = a.Y;
    for (int i = 1; i <= samples; ++i) {
        double x, y;
        point(static_cast<double>(i) / samples, x, y);
        length[i] = length[i - 1] + std::hypot(x - px, y - py);
        px = x;
        py = y;
    }

    const int low = std::min(a.Facing, b.Facing), high = std::max(a.Facing, b.Facing);
    for (int k = 1; k < n; ++k) {
        const double s = length[samples] * k / n;
        const int i = static_cast<int>(std::lower_bound(length.begin(), length.end(), s) - length.begin());
        const double f = (s - length[i - 1]) / (length[i] - length[i - 1]);
        const double t = (i - 1 + f) / samples;
        double x, y, dx, dy;
        point(t, x, y);
        slope(t, dx, dy);
        // Heading of the body, unwrapped next to the first row's facing.
        double facing = std::atan2(sign * dx, -sign * dy) * (256.0 / (2.0 * std::numbers::pi));
        while (facing < a.Facing - 128) facing += 256;
        while (facing >= a.Facing + 128) facing -= 256;
        const int whole = std::clamp(static_cast<int>(std::lround(facing)), low, high);
        out.push_back({static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)), whole & 0xFF});
    }
    out.push_back({static_cast<int32_t>(std::lround(b.X)), static_cast<int32_t>(std::lround(b.Y)), b.Facing & 0xFF});
}

inline std::vector<TrackStep> Curve(const std::vector<Row>& rows)
{
    std::vector<TrackStep> out{{static_cast<int32_t>(rows[0].X), static_cast<int32_t>(rows[0].Y), rows[0].Facing}};
    for (size_t i = 1; i < rows.size(); ++i) {
        Lay_Stretch(out, rows[i - 1], rows[i], false);
    }
    return out;
}

// A wiggle turning from facing f0 to f1 with `count` steps from `start` to
// (0, 0): it backs away while turning halfway, then drives forward to the
// end point turning the rest. The backing leg ends where the forward leg,
// driven straight along the middle facing, would start.
inline std::vector<TrackStep> Wiggle(int count, int x0, int y0, int f0, int f1)
{
    const int intervals = count - 1;
    const int back = intervals / 2;
    const int forward = intervals - back;
    const int middle = (f0 + f1) / 2;
    // About 10 leptons a step on the forward leg.
    const double reach = forward * 10.0;
    double ux, uy;
    Heading(middle, ux, uy);
    const Row start{0, static_cast<double>(x0), static_cast<double>(y0), f0};
    const Row turn{back, std::round(-reach * ux), std::round(-reach * uy), middle};
    const Row end{intervals, 0.0, 0.0, f1};
    std::vector<TrackStep> out{{x0, y0, f0}};
    Lay_Stretch(out, start, turn, true);
    Lay_Stretch(out, turn, end, false);
    return out;
}

// A backing track with the body facing south-west: x moves by dx per step,
// y evenly (rounded) from y0 to y1, over `count` rows.
inline std::vector<TrackStep> Backing_Run(int count, int x0, int dx, int y0, int y1)
{
    std::vector<TrackStep> out;
    for (int k = 0; k < count; ++k) {
        const double y = y0 + static_cast<double>(y1 - y0) * k / (count - 1);
        out.push_back({x0 + dx * k, static_cast<int32_t>(std::lround(y)), 160});
    }
    return out;
}

// The steps of raw tracks 1 to 13 (index 0 is the empty placeholder).
inline std::vector<std::vector<TrackStep>> Author_Raw_Steps()
{
    std::vector<std::vector<TrackStep>> tracks(RAW_TRACK_COUNT);

    // 1: one cell north, 11 leptons a step, then the end point.
    for (int y = 245; y > 0; y -= 11) {
        tracks[1].push_back({0, y, 0});
    }
    tracks[1].push_back({0, 0, 0});

    // 2: one cell north-east, 8 leptons a step on each axis; the middle step
    // stays off the cell corner.
    for (int k = 0; k < 32; ++k) {
        const int v = 248 - 8 * k;
        tracks[2].push_back(k == 15 ? TrackStep{-129, 129, 32} : TrackStep{-v, v, 32});
    }

    // 3 to 6 through their fixed rows: 3, 5 and 6 start two cells away, 4
    // one cell diagonally.
    tracks[3] = Curve({{0, -256, 501, 0}, {12, -256, 373, 0}, {22, -229, 272, 12}, {37, -136, 136, 32},
                       {54, 0, 0, 32}});
    tracks[4] = Curve({{0, -256, 245, 0}, {11, -236, 127, 5}, {19, -195, 56, 36}, {26, -126, 20, 60},
                       {38, 0, 0, 64}});
    tracks[5] = Curve({{0, -504, -8, 32}, {15, -385, -127, 32}, {31, -245, -212, 66}, {45, -129, -129, 96},
                       {61, 0, 0, 96}});
    tracks[6] = Curve({{0, -512, 256, 32}, {16, -385, 129, 32}, {27, -294, 55, 45}, {44, -129, 0, 64},
                       {56, 0, 0, 64}});

    // 7 to 10: short wiggles about the end point.
    tracks[7] = Wiggle(28, -1, 6, 0, 32);
    tracks[8] = Wiggle(22, -4, 3, 32, 64);
    tracks[9] = Wiggle(31, 2, -11, 0, 64);
    tracks[10] = Wiggle(28, 11, -10, 32, 96);

    // 11: from below the end point, then backing north-eastwards; 12:
    // backing from above it.
    tracks[11].push_back({0, 256, 160});
    for (const TrackStep& s : Backing_Run(12, 8, 8, 243, 85)) {
        tracks[11].push_back(s);
    }
    tracks[11].push_back({0, 0, 160});
    tracks[12] = Backing_Run(13, 96, -8, -171, 0);

    // 13: the long run east out of a factory.
    for (int k = 0; k < 68; ++k) {
        tracks[13].push_back({-670 + 10 * k, -68 + k, 64});
    }
    return tracks;
}

// The committed block: one array of steps per raw track.
inline std::string Table_Text(const std::vector<std::vector<TrackStep>>& tracks)
{
    std::ostringstream out;
    out << Begin_Marker << "\n";
    out << "// Written by tools/track_author; run `track_author src/locomotion/tracks.cpp`\n"
           "// from the source folder to write it again.\n";
    for (size_t t = 1; t < tracks.size(); ++t) {
        out << "constexpr TrackStep Raw_Steps_" << t << "[] = {";
        for (size_t i = 0; i < tracks[t].size(); ++i) {
            const TrackStep& s = tracks[t][i];
            out << (i % 6 == 0 ? "\n    " : " ") << "{" << s.X << ", " << s.Y << ", " << s.Facing << "},";
        }
        out << "\n};\n";
    }
    out << End_Marker << "\n";
    return out.str();
}

// Replaces the block between the markers of `path` with `block`.
inline int Rewrite(const std::string& path, const std::string& block)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "track_author: cannot read %s\n", path.c_str());
        return 1;
    }
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    const size_t begin = text.find(Begin_Marker);
    const size_t end_marker = text.find(End_Marker);
    if (begin == std::string::npos || end_marker == std::string::npos || end_marker < begin) {
        std::fprintf(stderr, "track_author: %s has no authored block\n", path.c_str());
        return 1;
    }
    const size_t end = text.find('\n', end_marker);
    text.replace(begin, (end == std::string::npos ? text.size() : end + 1) - begin, block);
    std::ofstream out(path, std::ios::trunc);
    out << text;
    return out ? 0 : 1;
}

inline int Track_Author_Main(int argc, char** argv)
{
    const std::string block = Table_Text(Author_Raw_Steps());
    if (argc == 1) {
        std::fputs(block.c_str(), stdout);
        return 0;
    }
    if (argc == 2) {
        return Rewrite(argv[1], block);
    }
    std::fputs("usage: track_author [TRACKS_CPP]\n"
               "  prints the raw track steps, or rewrites their block in TRACKS_CPP\n",
               stderr);
    return 2;
}

}  // namespace track_author
