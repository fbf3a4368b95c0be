#pragma once

#include <cstdint>

// The processor clock in MHz, measured by counting time-stamp counter cycles
// over a short busy-wait timed by the steady clock.  0 where the processor
// has no time-stamp counter.
int32_t Measure_CPU_Clock();

// The same figure, measured once on first use and remembered.
int32_t Processor_Speed_MHz();
