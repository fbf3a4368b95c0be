#pragma once
#include <cstdint>

// The floating-point control word of the main thread after start-up set it to
// round toward zero (low 16 bits: the x87 word where there is one).
extern uint32_t SavedFPUControlWord;

// Sets the calling thread's floating-point rounding to toward zero, so that
// all later arithmetic of the thread truncates as the color, palette and
// voxel code expect, and records the resulting control word. Start-up calls
// it once, before any float is converted.
void Save_FPU_Control_Word();
