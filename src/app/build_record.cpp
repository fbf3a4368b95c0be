/*
 * Answers questions about the program's build from a single record. The text functions fetch it
 * through Program_Build_Record, so a record set by Set_Build_Record shows up in all of them at
 * once. The set pointer is kept, not copied, so that record must outlive its use. Version text is
 * composed from the number and initials helpers, while the date text converts the raw time itself.
 */
#include "app/build_record.h"

#include <cstdio>
#include <cstring>

// Defined by the file the build generates.
extern const BuildRecord StampedBuildRecord;

namespace {

const BuildRecord* CurrentRecord = nullptr;

// Gregorian date of a count of days since 1 January 1970.
void Civil_From_Days(int64_t days, int64_t& year, int32_t& month, int32_t& day)
{
    // Moves day 0 to 1 March of year 0, so a leap day ends its year. Day 0 of 1970 becomes 719468:
    // era 4, year 369 of it, day 306, shifted month 10, which gives 1 January 1970.
    days += 719468;
    // Division truncates towards zero; the offset makes negative counts round down instead.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t day_of_era = days - era * 146097;
    const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int64_t shifted_month = (5 * day_of_year + 2) / 153;
    day = int32_t(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    month = int32_t(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

const BuildRecord& Program_Build_Record()
{
    return CurrentRecord != nullptr ? *CurrentRecord : StampedBuildRecord;
}

void Set_Build_Record(const BuildRecord* record)
{
    CurrentRecord = record;
}

uint32_t Get_Version_Number()
{
    return Program_Build_Record().Number;
}

char* Get_Version_Number_Text(char* buffer, size_t size)
{
    if (size > 0) {
        std::snprintf(buffer, size, "%d", int(Get_Version_Number()));
    }
    return buffer;
}

char* Get_Builder_Text(char* buffer, size_t size)
{
    if (size > 0) {
        const BuildRecord& record = Program_Build_Record();
        // Bounded, so a name filling all 32 bytes is still read correctly.
        const size_t length = strnlen(record.Builder, sizeof(record.Builder));
        const size_t count = length < size - 1 ? length : size - 1;
        std::memcpy(buffer, record.Builder, count);
        buffer[count] = '\0';
    }
    return buffer;
}

char* Get_Builder_Initials(char (&buffer)[3])
{
    // One byte larger than the field, so the name is never cut before its underscore is sought.
    char name[sizeof(BuildRecord::Builder) + 1];
    Get_Builder_Text(name, sizeof(name));
    const char* underscore = std::strchr(name, '_');
    buffer[0] = name[0];
    buffer[1] = underscore != nullptr ? underscore[1] : '\0';
    buffer[2] = '\0';
    return buffer;
}

char* Get_Version_Build_Text(char* buffer, size_t size)
{
    if (size > 0) {
        char number[16];
        char initials[3];
        std::snprintf(buffer, size, "%s-%s", Get_Version_Number_Text(number, sizeof(number)),
                      Get_Builder_Initials(initials));
    }
    return buffer;
}

int32_t Get_Build_Date_Text(char* buffer, size_t size)
{
    const uint64_t time = Program_Build_Record().Time;
    // The calendar conversion takes counts below 2^63 only.
    if (size == 0 || time > 0x7FFFFFFFFFFFFFFFull) {
        return 0;
    }
    constexpr uint64_t INTERVALS_PER_SECOND = 10000000;
    constexpr int64_t DAYS_1601_TO_1970 = 134774;
    const uint64_t seconds = time / INTERVALS_PER_SECOND;
    // Negative for times before 1970: a time of 0 gives -134774, which is 01/01/1601.
    const int64_t days = int64_t(seconds / 86400) - DAYS_1601_TO_1970;
    const uint32_t second_of_day = uint32_t(seconds % 86400);
    int64_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    Civil_From_Days(days, year, month, day);
    const int written = std::snprintf(buffer, size, "%02d/%02d/%04d - %02d:%02d:%02d", month, day, int(year),
                                      int(second_of_day / 3600), int(second_of_day / 60 % 60),
                                      int(second_of_day % 60));
    if (written < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // snprintf returns the untruncated length: 21 characters into a buffer of 10 reports 9.
    return written < int(size) ? written : int(size) - 1;
}
