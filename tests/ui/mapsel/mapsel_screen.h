#pragma once
// A headless 640 × 480 screen for the menu-system screens: the primary
// surface, the hidden page the animations draw on and the alternate page
// under them, a clock driven by hand (Set_Clock_Source) and a sleep that
// advances it (Frame_Sleep; a sleep of 0 passes 4 ms). Sleeping turns the
// program active again when WakeOnSleep is set.
#include <gtest/gtest.h>

#include "foundation/clock.h"
#include "game/main_loop.h"
#include "graphics/video_helpers.h"

class MapselScreen : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        Now = 1024;  // on a tick boundary
        Sleeps = 0;
        WakeOnSleep = false;
        Set_Clock_Source([] { return Now; });
        Frame_Sleep = [](uint32_t ms) {
            ++Sleeps;
            Now += ms == 0 ? 4 : ms;
            if (WakeOnSleep) GameInFocus = true;
        };
        Start(640, 480, 16);
        PrimarySurface = Primary;
        HiddenSurface = new DSurface(640, 480, true);
        AlternateSurface = new DSurface(640, 480, true);
    }
    void TearDown() override
    {
        delete HiddenSurface;
        delete AlternateSurface;
        HiddenSurface = AlternateSurface = nullptr;
        PrimarySurface = nullptr;
        Frame_Sleep = Default_Frame_Sleep;
        Set_Clock_Source(nullptr);
        GameInFocus = true;
        VideoTest::TearDown();
    }
    static void Advance_Ticks(uint32_t ticks) { Now += ticks * 16; }

    static inline uint32_t Now = 0;
    static inline int32_t Sleeps = 0;
    static inline bool WakeOnSleep = false;
};
