#pragma once
#include <cstdint>

// What the processor is and which fast paths it allows. Filled by
// Detect_CPU_Type and Detect_CMOV_Support; read afterwards.
extern uint8_t CPU_Family;
extern uint8_t CPU_Model;
// "Not available" until detection finds CPUID; then the 12-character vendor
// identification followed by one space.
extern char CPU_Vendor[16];
extern bool CPU_Has_MMX;
extern bool CPU_Has_CMOV;
extern bool CPU_Has_P6_CMOV;

// Fills CPU_Family, CPU_Model, CPU_Vendor and CPU_Has_MMX; 1 when MMX is
// present, else 0.
int Detect_CPU_Type();
// After Detect_CPU_Type: sets CPU_Has_CMOV and CPU_Has_P6_CMOV; returns
// CPU_Has_CMOV as 1 or 0.
int Detect_CMOV_Support();
// Low 32 bits of the time-stamp counter; the high 32 bits go through `high`.
uint32_t Read_Time_Stamp(uint32_t* high);
// 0: 386 class (no alignment-check flag), 1: 486 class (no CPUID), 2: CPUID.
int Detect_CPU_Class();
// The address this call returns to.
void* Get_Return_Address();
