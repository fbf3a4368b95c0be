/*
 * Decides when a projectile is close enough to its point to go off or has started to fly away from
 * it. Arm_Fuse sets the point and the starting distance, and each Fuse_Checkup compares the new
 * distance with the one kept in Risk, so checkups must follow the flight in order.
 */
#include "objects/effects/fuse.h"

#include <algorithm>

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "objects/core/save_stream.h"

namespace {

// Table root, truncated; 64-bit squares, since far points overflow 32 bits.
int32_t Distance_3D(const Coordinate& a, const Coordinate& b)
{
    const int64_t dx = int64_t(a.X) - b.X;
    const int64_t dy = int64_t(a.Y) - b.Y;
    const int64_t dz = int64_t(a.Z) - b.Z;
    const int64_t root = Float_To_Long(Fast_Sqrt(double(dx * dx + dy * dy + dz * dz)));
    return static_cast<int32_t>(std::min<int64_t>(root, INT32_MAX));
}

template <class Stream, class Fuse>
void Fuse_Fields(Stream& stream, Fuse& f)
{
    Transfer(stream, f.Timer.Started);
    Transfer(stream, f.Timer.Reserved);
    Transfer(stream, f.Timer.Duration);
    Transfer(stream, f.ArmTimer.Started);
    Transfer(stream, f.ArmTimer.Reserved);
    Transfer(stream, f.ArmTimer.Duration);
    Transfer(stream, f.Location.X);
    Transfer(stream, f.Location.Y);
    Transfer(stream, f.Location.Z);
    Transfer(stream, f.Risk);
}

}  // namespace

FuseClass::FuseClass()
{
    Timer.Start(0);
    ArmTimer.Start(0);
}

void FuseClass::Arm_Fuse(const Coordinate& origin, const Coordinate& location, int32_t arming, int32_t time)
{
    // The fuse never lives shorter than it stays silent: time 5 with arming 10 gives 10.
    Timer.Start(std::max(time, arming));
    ArmTimer.Start(arming);
    Location = location;
    Risk = Distance_3D(origin, location);
}

int32_t FuseClass::Fuse_Checkup(const Coordinate& position)
{
    // While arming, Risk keeps the launch distance.
    if (ArmTimer.Remaining() > 0) {
        return FUSE_WAIT;
    }
    // Distances are halved from here on: 63 leptons gives 31 and ignites, 64 gives 32 and does
    // not.
    const int32_t distance = Distance_3D(position, Location) / 2;
    if (distance < 32) {
        return FUSE_IGNITE;
    }
    // Successive distances of 500 and 504 halve to 250 and 252, so the second reports a pass.
    if (distance < 256 && distance > Risk) {
        return FUSE_PASSED;
    }
    Risk = distance;
    return FUSE_WAIT;
}

void FuseClass::Save_Fuse(SaveStream& stream) const
{
    Fuse_Fields(stream, *this);
}

void FuseClass::Load_Fuse(LoadStream& stream)
{
    Fuse_Fields(stream, *this);
}
