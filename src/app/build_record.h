#pragma once
#include <cstddef>
#include <cstdint>

// The build record the build stamps into the program: a build number, the
// builder's name and the build time (UTC, as 100-nanosecond intervals since
// 1601, the FILETIME count; the build takes SOURCE_DATE_EPOCH when set).
struct BuildRecord {
    uint32_t Number = 0;
    // Zero-terminated.
    char Builder[32] = {};
    uint64_t Time = 0;
    // The product version text; empty when none was stamped.
    char ProductVersion[32] = {};
};

// The record of this program; tests may replace it (null puts the
// stamped one back).
const BuildRecord& Program_Build_Record();
void Set_Build_Record(const BuildRecord* record);

// Texts of the record, each bounded by the buffer's size and always
// terminated (nothing for a size of 0); each returns the buffer.
uint32_t Get_Version_Number();
// The number in decimal.
char* Get_Version_Number_Text(char* buffer, size_t size);
char* Get_Builder_Text(char* buffer, size_t size);
// The builder's first character, then the character after the first
// underscore of the name (none without one).
char* Get_Builder_Initials(char (&buffer)[3]);
// "number-initials".
char* Get_Version_Build_Text(char* buffer, size_t size);
// "MM/DD/YYYY - hh:mm:ss" of the build time; the characters written, or 0
// (nothing written) when the time is not a valid calendar time.
int32_t Get_Build_Date_Text(char* buffer, size_t size);
