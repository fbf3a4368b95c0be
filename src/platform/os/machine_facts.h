#pragma once
#include <cstdint>

// What the machine profile reads of the machine: the processor's clock and
// the installed memory. Tests put facts of their own in place.
struct MachineFacts {
    // Measured once (0 without a time-stamp counter).
    int32_t CPUMegahertz = 0;
    // Bytes of physical memory, in 64 bits: a machine of 4 GiB or more
    // reports all of it.
    uint64_t PhysicalMemory = 0;
};

// The facts set by Set_Machine_Facts, else the machine's own.
MachineFacts Machine_Facts();
// Copies the facts to answer from now on; null goes back to the machine's.
void Set_Machine_Facts(const MachineFacts* facts);
// The installed memory as the system reports it; 0 when it cannot tell.
uint64_t Physical_Memory_Bytes();
