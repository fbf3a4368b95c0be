/*
 * Declines server registration and gives a fixed version, 6.0, for comctl32.dll.
 */
#include "app/com_register.h"

HRESULT Register_Server()
{
    return E_NOTIMPL;
}

#include <cstring>

uint32_t Get_DLL_Version(const char* library)
{
    return library != nullptr && std::strcmp(library, "comctl32.dll") == 0 ? 0x60000 : 0;
}
