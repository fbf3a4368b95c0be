/*
 * Compares the detected processor data with a direct CPUID query and checks that the time stamp
 * counter advances.
 */
#include "graphics/blit/cpu_detect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

#if defined(__x86_64__)
TEST(CPUDetect, ReportsWhatCPUIDSays)
{
    unsigned eax, ebx, ecx, edx;
    __cpuid(0, eax, ebx, ecx, edx);
    // The zeroed 13th byte terminates the 12 characters, which CPUID returns in the order EBX,
    // EDX, ECX.
    char vendor[13] = {};
    std::memcpy(vendor, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    __cpuid(1, eax, ebx, ecx, edx);

    // Holds only until the first detection in this process, so it must come before the call below.
    EXPECT_STREQ(CPU_Vendor, "Not available");
    EXPECT_EQ(Detect_CPU_Type(), 1);  // every 64-bit processor has MMX
    EXPECT_EQ(std::string(CPU_Vendor), std::string(vendor) + " ");
    EXPECT_EQ(CPU_Family, (eax >> 8) & 0xF);
    EXPECT_EQ(CPU_Model, (eax >> 4) & 0xF);
    EXPECT_TRUE(CPU_Has_MMX);

    EXPECT_EQ(Detect_CMOV_Support(), 1);
    EXPECT_TRUE(CPU_Has_CMOV);
    EXPECT_EQ(CPU_Has_P6_CMOV, CPU_Family > 5);
    EXPECT_EQ(Detect_CPU_Class(), 2);
}
#endif

TEST(CPUDetect, TimeStampRuns)
{
    uint32_t high1 = 0;
    const uint32_t low1 = Read_Time_Stamp(&high1);
    uint32_t high2 = 0;
    const uint32_t low2 = Read_Time_Stamp(&high2);
    // The halves are joined before comparing, since the low one can wrap between the reads.
    const uint64_t first = (uint64_t(high1) << 32) | low1;
    const uint64_t second = (uint64_t(high2) << 32) | low2;
    EXPECT_GT(second, first);
    EXPECT_NE(Get_Return_Address(), nullptr);
}

}  // namespace
