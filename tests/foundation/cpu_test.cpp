/*
 * Checks that the x86 clock speed falls within wide limits and repeats unchanged, and that other
 * processors report 0.
 */
#include "foundation/cpu.h"

#include <gtest/gtest.h>

namespace {

TEST(CPUClock, MeasuresAPlausibleClockOnce)
{
#if defined(__x86_64__) || defined(__i386__)
    const int32_t speed = Processor_Speed_MHz();
    EXPECT_GT(speed, 100);
    EXPECT_LT(speed, 20000);
    EXPECT_EQ(Processor_Speed_MHz(), speed);
#else
    EXPECT_EQ(Measure_CPU_Clock(), 0);
#endif
}

}  // namespace
