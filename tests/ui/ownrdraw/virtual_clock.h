#pragma once
// The program's clock driven by hand: Get_Msec_Count reads Now, and every
// wait (Frame_Sleep) advances it by what it asks (4 ms for 0). Put back by
// the destructor.
#include <cstdint>

#include "foundation/clock.h"
#include "game/main_loop.h"

class VirtualClock {
public:
    VirtualClock()
    {
        Now = 1024;
        Slept = 0;
        Set_Clock_Source([] { return Now; });
        Frame_Sleep = [](uint32_t ms) {
            Now += ms == 0 ? 4 : ms;
            Slept += ms;
        };
    }
    ~VirtualClock()
    {
        Frame_Sleep = Default_Frame_Sleep;
        Set_Clock_Source(nullptr);
    }
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    static inline uint32_t Now = 0;
    // Milliseconds asked of the waits.
    static inline uint32_t Slept = 0;
};
