#include "app/os_record.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <cstring>

namespace {

// Reads the next decimal field of a dotted version and steps past its dot;
// a missing field reads 0 and leaves the text where it stands.
uint32_t Next_Field(const char*& text)
{
    if (*text < '0' || *text > '9') {
        return 0;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    text = (*end == '.') ? end + 1 : end;
    return uint32_t(value);
}

}  // namespace

OSVersionRecord::OSVersionRecord()
{
    utsname name {};
    *this = OSVersionRecord(uname(&name) == 0 ? name.release : "");
}

OSVersionRecord::OSVersionRecord(const char* release)
    : IsWinNT(true)
{
    std::strncpy(ServicePack, release, TEXT_SIZE - 1);
    const char* text = release;
    Major = Next_Field(text);
    Minor = Next_Field(text);
    Build = Next_Field(text);
}
