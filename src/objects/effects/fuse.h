#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/countdown.h"

class LoadStream;
class SaveStream;

// The proximity fuse of a projectile: armed at launch, asked each frame of a
// guided or ranged flight whether the projectile is close enough to its
// point to go off, or has just flown past it.
//
// Saved record, 40 bytes: Timer and ArmTimer as three 32-bit words each
// (start frame, spare word, duration), Location as X, Y, Z, then Risk.
class FuseClass {
public:
    // What Fuse_Checkup answers.
    enum : int32_t {
        FUSE_WAIT = 0,    // nothing yet
        FUSE_IGNITE = 1,  // within 64 leptons of the point
        FUSE_PASSED = 2,  // within 512 leptons and moving away
    };

    // Both countdowns started now with nothing to count.
    FuseClass();

    // Arms the fuse: it lives `time` frames (at least `arming`), stays silent
    // for `arming` frames and watches `location`, starting from the whole
    // distance between origin and location.
    void Arm_Fuse(const Coordinate& origin, const Coordinate& location, int32_t arming, int32_t time);
    // FUSE_WAIT, FUSE_IGNITE or FUSE_PASSED for a projectile at `position`.
    int32_t Fuse_Checkup(const Coordinate& position);

    void Save_Fuse(SaveStream& stream) const;
    void Load_Fuse(LoadStream& stream);

    FrameCountdown Timer;
    FrameCountdown ArmTimer;
    Coordinate Location{};
    // The last (halved) distance to Location; the whole distance right after
    // arming, so the first checkup never reports a pass.
    int32_t Risk = 0;
};
