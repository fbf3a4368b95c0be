/*
 * Fills the processor globals in two steps. Detect_CPU_Type first asks Detect_CPU_Class whether
 * CPUID can be run at all, then reads the vendor, family, model and MMX bit; Detect_CMOV_Support
 * must follow, because on x86 it tests the CPU_Family left by the first step. The time-stamp and
 * return-address helpers use none of this state.
 */
#include "graphics/blit/cpu_detect.h"

#include <chrono>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define XE_X86 1
#endif

uint8_t CPU_Family = 0;
uint8_t CPU_Model = 0;
char CPU_Vendor[16] = "Not available";
bool CPU_Has_MMX = false;
bool CPU_Has_CMOV = false;
bool CPU_Has_P6_CMOV = false;

namespace {

constexpr unsigned EDX_CMOV = 1u << 15;
constexpr unsigned EDX_MMX = 1u << 23;

#ifdef XE_X86
// Leaf 1's EDX, or 0 when the processor has no CPUID or no leaf 1.
unsigned Feature_Bits()
{
    unsigned eax, ebx, ecx, edx;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
        return 0;
    }
    return edx;
}
#endif

}  // namespace

int Detect_CPU_Type()
{
    CPU_Model = 0;
    CPU_Has_MMX = false;
#ifdef XE_X86
    const int cpu_class = Detect_CPU_Class();
    if (cpu_class < 2) {
        // Without CPUID just the class is known: 0 becomes family 3, 1 becomes family 4, and
        // CPU_Vendor keeps its text.
        CPU_Family = cpu_class == 0 ? 3 : 4;
        return 0;
    }
    unsigned eax, ebx, ecx, edx;
    __cpuid(0, eax, ebx, ecx, edx);
    const unsigned max_leaf = eax;
    // CPUID leaf 0 spells the vendor text in the register order EBX, EDX, ECX.
    const unsigned vendor[3] = {ebx, edx, ecx};
    std::memcpy(CPU_Vendor, vendor, 12);
    CPU_Vendor[12] = ' ';
    CPU_Vendor[13] = '\0';

    uint8_t family = 4;
    unsigned features = 0;
    if (max_leaf >= 1) {
        __cpuid(1, eax, ebx, ecx, edx);
        // A signature of 0x673 gives model 7 and family 6; the extended fields are not added, so
        // both stay within 0-15.
        CPU_Model = uint8_t((eax >> 4) & 0xF);
        family = uint8_t((eax >> 8) & 0xF);
        features = edx;
    }
    CPU_Family = family;
    if (family >= 5) {
        CPU_Has_MMX = (features & EDX_MMX) != 0;
    }
    return CPU_Has_MMX ? 1 : 0;
#else
    // No x86 processor: a family that selects the time-stamp clock, and no
    // x86 feature flags.
    CPU_Family = 6;
    std::memcpy(CPU_Vendor, "GenericCPU   ", 14);
    return 0;
#endif
}

int Detect_CMOV_Support()
{
    CPU_Has_CMOV = false;
    CPU_Has_P6_CMOV = false;
#ifdef XE_X86
    // CPU_Family is still 0 before Detect_CPU_Type has run, so CMOV would read as absent.
    if (CPU_Family >= 5 && (Feature_Bits() & EDX_CMOV) != 0) {
        CPU_Has_CMOV = true;
        CPU_Has_P6_CMOV = CPU_Family > 5;
    }
#endif
    return CPU_Has_CMOV ? 1 : 0;
}

uint32_t Read_Time_Stamp(uint32_t* high)
{
#ifdef XE_X86
    const uint64_t stamp = __rdtsc();
#else
    // Here the counter is in nanoseconds, so the low 32 bits wrap about every 4.3 seconds.
    const uint64_t stamp =
        uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                     .count());
#endif
    if (high != nullptr) {
        *high = uint32_t(stamp >> 32);
    }
    return uint32_t(stamp);
}

int Detect_CPU_Class()
{
#if defined(__x86_64__)
    return 2;
#elif defined(__i386__)
    unsigned before, after;
    // Toggle the alignment-check flag (bit 18) and see whether it sticks.
    __asm__ volatile(
        "pushfl\n\t"
        "popl %0\n\t"
        "movl %0, %1\n\t"
        "xorl $0x40000, %1\n\t"
        "pushl %1\n\t"
        "popfl\n\t"
        "pushfl\n\t"
        "popl %1\n\t"
        "pushl %0\n\t"
        "popfl\n\t"
        : "=&r"(before), "=&r"(after)
        :
        : "cc");
    if (((before ^ after) & 0x40000) == 0) {
        return 0;
    }
    // __get_cpuid_max performs the ID-flag test and answers 0 without CPUID.
    return __get_cpuid_max(0, nullptr) == 0 ? 1 : 2;
#else
    return 2;
#endif
}

// Inlined, it would give the return address of its caller's frame instead.
__attribute__((noinline)) void* Get_Return_Address()
{
    return __builtin_return_address(0);
}
