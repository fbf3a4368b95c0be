#pragma once
#include <cstdint>

#include "platform/com/com.h"

HRESULT Register_Server();
// (major << 16) | minor of the library; 0 when it cannot be had.
uint32_t Get_DLL_Version(const char* library);
