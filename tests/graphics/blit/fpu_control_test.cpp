/*
 * Checks that Save_FPU_Control_Word switches later arithmetic to truncation.
 */
#include "graphics/blit/fpu_control.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace {

TEST(FPUControl, LaterArithmeticRoundsTowardZero)
{
    // Volatile keeps the compiler from folding the sums under its own rounding mode.
    volatile double one = 1.0;
    volatile double three_quarter_ulp = 0x1p-53 * 1.5;
    ASSERT_EQ(one + three_quarter_ulp, 1.0 + 0x1p-52);  // to nearest: up

    Save_FPU_Control_Word();
    EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
    EXPECT_EQ(one + three_quarter_ulp, 1.0);
    EXPECT_EQ(-one - three_quarter_ulp, -1.0);
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_EQ(SavedFPUControlWord & 0x0C00u, 0x0C00u);  // x87 rounding control: chop
#endif
    // The mode would otherwise carry over into later tests.
    std::fesetround(FE_TONEAREST);
}

}  // namespace
