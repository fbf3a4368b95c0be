#pragma once
#include <cstdint>

// The program's clocks.  Both read one monotonic millisecond source, counted
// from the first read of the clock (program start).  Tests replace the source
// with Set_Clock_Source to drive time by hand; nothing here ever sleeps.

// A millisecond source: returns milliseconds, wrapping at 2^32.
using ClockSource = uint32_t (*)();

// Replaces the millisecond source; nullptr restores the real one.
void Set_Clock_Source(ClockSource source);

// Milliseconds.
uint32_t Get_Msec_Count();

// Ticks of 16 milliseconds (milliseconds >> 4).
uint32_t Get_Tick_Count();

// Sixtieths of a second since start_msec, a Get_Msec_Count value (by default
// the clock's own zero, i.e. program start): elapsed milliseconds × 3 / 50.
uint32_t Ticks_Since(uint32_t start_msec = 0);
