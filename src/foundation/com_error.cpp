#include "foundation/com_error.h"

#include <cstdio>
#include <string>

namespace {

std::string Describe(int32_t hresult)
{
    char text[32];
    std::snprintf(text, sizeof text, "COM error 0x%08X", static_cast<unsigned>(hresult));
    return text;
}

}  // namespace

ComErrorException::ComErrorException(int32_t hresult) : std::runtime_error(Describe(hresult)), Result(hresult) {}

void Com_Issue_Error(int32_t hresult)
{
    if (hresult < 0) {
        throw ComErrorException(hresult);
    }
}
