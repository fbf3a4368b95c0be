#include "app/com_register.h"

#include <strings.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/application.h"
#include "foundation/debug.h"
#include "platform/com/automation.h"
#include "platform/win32/registry/registry.h"
#include "platform/win32/user/code_page.h"

namespace {

// The registry text of an identifier in the narrow code page.
std::string Registry_Text(const GUID& id)
{
    char16_t wide[GUID_TEXT_UNITS];
    StringFromGUID2(id, wide, GUID_TEXT_UNITS);
    char narrow[GUID_TEXT_UNITS];
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, GUID_TEXT_UNITS, nullptr, nullptr);
    return narrow;
}

// The whole path of the running program; empty when the system cannot say.
std::string Program_File_Name()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

}  // namespace

bool Set_Key_And_Value(const char* key, const char* subkey, const char* value)
{
    std::string path = key;
    if (subkey != nullptr) {
        path += '\\';
        path += subkey;
    }
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    bool done = true;
    if (value != nullptr) {
        // A text's stored length counts its zero.
        const auto size = static_cast<uint32_t>(std::char_traits<char>::length(value) + 1);
        done = RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const uint8_t*>(value), size) ==
               ERROR_SUCCESS;
    }
    RegCloseKey(handle);
    return done;
}

HRESULT Register_Server()
{
    const std::string program = Program_File_Name();
    const std::string class_id = Registry_Text(ApplicationClass::ClassID);
    const std::string library_id = Registry_Text(TypeLibraryID);

    Set_Key_And_Value(PROG_ID, nullptr, CLASS_DESCRIPTION);
    Set_Key_And_Value(PROG_ID, "CLSID", class_id.c_str());
    Set_Key_And_Value(VERSION_INDEPENDENT_PROG_ID, nullptr, CLASS_DESCRIPTION);
    Set_Key_And_Value(VERSION_INDEPENDENT_PROG_ID, "CurVer", PROG_ID);
    Set_Key_And_Value(VERSION_INDEPENDENT_PROG_ID, "CLSID", class_id.c_str());

    const std::string class_key = "CLSID\\" + class_id;
    Set_Key_And_Value(class_key.c_str(), nullptr, CLASS_DESCRIPTION);
    Set_Key_And_Value(class_key.c_str(), "ProgID", PROG_ID);
    Set_Key_And_Value(class_key.c_str(), "VersionIndependentProgID", VERSION_INDEPENDENT_PROG_ID);
    Set_Key_And_Value(class_key.c_str(), "NotInsertable", nullptr);
    if (program.empty()) {
        Mono_Printf("The program's file name is unknown: InprocServer32 has no value\n");
    }
    Set_Key_And_Value(class_key.c_str(), "InprocServer32", program.empty() ? nullptr : program.c_str());
    Set_Key_And_Value(class_key.c_str(), "Typelib", library_id.c_str());

    ITypeLib* library = nullptr;
    if (SUCCEEDED(LoadTypeLib(TYPE_LIBRARY_FILE, &library)) && library != nullptr) {
        library->Release();
    }
    return S_OK;
}

HRESULT Unregister_Server()
{
    const std::string independent = VERSION_INDEPENDENT_PROG_ID;
    const std::string versioned = PROG_ID;
    for (const std::string& key : {independent + "\\CurVer", independent + "\\CLSID", independent,
                                   versioned + "\\CLSID", versioned}) {
        RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
    }
    const std::string class_key = "CLSID\\" + Registry_Text(ApplicationClass::ClassID);
    for (const char* subkey : {"ProgID", "VersionIndependentProgID", "NotInsertable", "InprocServer32", "Typelib"}) {
        RegDeleteKeyA(HKEY_CLASSES_ROOT, (class_key + '\\' + subkey).c_str());
    }
    RegDeleteKeyA(HKEY_CLASSES_ROOT, class_key.c_str());
    return S_OK;
}

uint32_t Get_DLL_Version(const char* library)
{
    // The controls are the window layer's own and offer what version 6 did.
    constexpr uint32_t COMMON_CONTROLS_VERSION = (6u << 16) | 0u;
    if (library != nullptr && strcasecmp(library, "comctl32.dll") == 0) {
        return COMMON_CONTROLS_VERSION;
    }
    return 0;
}
