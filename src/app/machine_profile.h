#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the program knows of the machine it runs on: the processor's name and
// class, and one rating of the whole machine (1 to 10), the smallest of four
// scores: processor, memory, video memory and a timed blit.

// The processor's index in the name table: 0 "486", 1 "Pentium", 2
// "Pentium Pro", 3 "Pentium II", 4 "Pentium III", 5 "Celeron", 6
// "Pentium 4", 7 "AMD", 8 "Cyrix"; -1 when the probe gives no family or
// model.
int32_t Get_CPU_Type();
// The name of Get_CPU_Type's index, "Unknown" for any other.
const char* Get_CPU_Type_Name();
const char* CPU_Type_Name(int32_t type);
// The processor's family, its MMX flag and its vendor text (bounded by the
// buffer's size and always terminated).
void Get_CPU_Name(int32_t& family, bool& mmx, char* buffer, size_t size);
// The family Get_CPU_Name reports: above 5, the scenario scales delays
// down.
int32_t Processor_Class();

// The scores, each 1 to 10.
// By the processor's index and clock.
int32_t CPU_Score(int32_t type, int32_t megahertz);
// (bytes + 640 KB) / 1 MB, whole megabytes.
int32_t Memory_Megabytes(uint64_t bytes);
int32_t RAM_Score(int32_t megabytes);
// The larger of total and free video memory, rounded up to whole megabytes.
int32_t Video_Memory_Megabytes(uint32_t total, uint32_t free);
// 5 when DirectDraw cannot tell.
int32_t VRAM_Score(bool known, int32_t megabytes);
// The timed copy between the alternate and the tile surface: passes in at
// most a second (and at most 5,001), 0 when the surfaces do not qualify
// (the tile surface in video memory, the alternate one in system memory).
int32_t Blit_Passes();
int32_t Blit_Score(int32_t passes);

// Computed once; later calls answer the cached rating.
int32_t Get_Machine_Profile();
int32_t Get_Machine_Rating();
// Forgets the cached rating, so that the next call measures again.
void Reset_Machine_Profile();

// The diagnostic lines the rating wrote.
constexpr size_t PROFILE_TEXT_SIZE = 128;
extern char ProfileText[PROFILE_TEXT_SIZE];
extern char CPUText[PROFILE_TEXT_SIZE];
extern char RAMText[PROFILE_TEXT_SIZE];
extern char VRAMText[PROFILE_TEXT_SIZE];
extern char BlitText[PROFILE_TEXT_SIZE];

// The lines of the version information dialog: the short title, the
// product and internal versions, the build, the machine's diagnostic lines,
// MMX and the vendor, and an empty line.
std::vector<std::string> Version_Info_Lines();
