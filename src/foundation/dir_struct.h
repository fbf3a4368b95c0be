#pragma once
#include <cstdint>

#include "foundation/point.h"

// A 16-bit binary angle: 65536 steps to a turn, 0 north (decreasing Y),
// growing clockwise.  The high byte is the 256-step facing.
//
// Two radian scales are both in use and must not be merged:
//   Radians / From_Radians                 65534 steps per 2pi (movement and
//                                          coordinate directions)
//   Binary_Radians / From_Binary_Radians   65536 steps per 2pi (projectiles)
// In both, radians are the usual mathematical angle (0 east, counter-
// clockwise, Y up), so north is pi/2.
struct DirStruct {
    uint16_t Raw = 0;

    constexpr DirStruct() = default;
    constexpr explicit DirStruct(int raw) : Raw(static_cast<uint16_t>(raw)) {}

    constexpr bool operator==(const DirStruct&) const = default;

    constexpr uint16_t Get_Raw() const { return Raw; }
    constexpr void Set_Raw(int raw) { Raw = static_cast<uint16_t>(raw); }

    // The 256-step facing (high byte).
    constexpr uint8_t Get_Facing() const { return static_cast<uint8_t>(Raw >> 8); }
    constexpr void Set_Facing(int facing) { Raw = static_cast<uint16_t>((facing & 0xFF) << 8); }

    // Signed 16-bit turn from this angle to `to` (-32768 .. 32767).
    constexpr int16_t Difference_To(DirStruct to) const
    {
        return static_cast<int16_t>(static_cast<uint16_t>(to.Raw - Raw));
    }

    constexpr DirStruct operator+(DirStruct d) const { return DirStruct(Raw + d.Raw); }
    constexpr DirStruct operator-(DirStruct d) const { return DirStruct(Raw - d.Raw); }

    // (Raw - 16383) * (-2pi / 65534)
    double Radians() const;
    // trunc((radians - pi/2) * (-65534 / 2pi)), kept to 16 bits.
    static DirStruct From_Radians(double radians);

    // (Raw - 16384) * (-2pi / 65536)
    double Binary_Radians() const;
    // trunc((radians - pi/2) * (-65536 / 2pi)), kept to 16 bits.
    static DirStruct From_Binary_Radians(double radians);
};
static_assert(sizeof(DirStruct) == 2);

// Eight-way screen direction from one point to another: 0 up, then clockwise
// to 7 up-left.  Works for view pixels and world X/Y alike (Y grows down).
int Direction8_Of_Points(const Point2D& from, const Point2D& to);
