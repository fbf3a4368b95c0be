/*
 * Answers the current time as a FILETIME, taken from the installed source if there is one and from
 * the system clock otherwise.
 */
#include "platform/com/file_time.h"

#include <chrono>

namespace {

// Seconds from 1601-01-01 to the Unix epoch.
constexpr uint64_t EPOCH_DIFFERENCE_SECONDS = 11644473600ULL;

uint64_t System_File_Time()
{
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto units = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count() / 100;
    // Both terms are in 100-nanosecond units, 10,000,000 to the second.
    return uint64_t(units) + EPOCH_DIFFERENCE_SECONDS * 10000000ULL;
}

FileTimeSource Source = nullptr;

}  // namespace

void Set_File_Time_Source(FileTimeSource source)
{
    Source = source;
}

HRESULT CoFileTimeNow(FILETIME* time)
{
    if (time == nullptr) {
        return E_POINTER;
    }
    const uint64_t now = Source != nullptr ? Source() : System_File_Time();
    // The cast keeps the low 32 bits; the shift below supplies the rest.
    time->dwLowDateTime = uint32_t(now);
    time->dwHighDateTime = uint32_t(now >> 32);
    return S_OK;
}
