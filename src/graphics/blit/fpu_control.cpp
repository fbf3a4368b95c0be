/*
 * Switches the calling thread to round toward zero, then records the control word, which therefore
 * already holds that mode.
 */
#include "graphics/blit/fpu_control.h"

#include <cfenv>

uint32_t SavedFPUControlWord = 0;

void Save_FPU_Control_Word()
{
    std::fesetround(FE_TOWARDZERO);
#if defined(__x86_64__) || defined(__i386__)
    uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    SavedFPUControlWord = word;
#else
    SavedFPUControlWord = uint32_t(std::fegetround());
#endif
}
