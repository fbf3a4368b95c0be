#pragma once
#include <cstdint>

#include "platform/com/com.h"

// The program's registration as a COM server, under HKEY_CLASSES_ROOT of the
// registry stand-in (kept in memory: nothing outside the process sees it).
//
//   KX.MarovianZol.1                                  "Marovian Zol"
//   KX.MarovianZol.1\CLSID                            {class id}
//   KX.MarovianZol                                    "Marovian Zol"
//   KX.MarovianZol\CurVer                             "KX.MarovianZol.1"
//   KX.MarovianZol\CLSID                              {class id}
//   CLSID\{class id}                                  "Marovian Zol"
//   CLSID\{class id}\ProgID                           "KX.MarovianZol.1"
//   CLSID\{class id}\VersionIndependentProgID         "KX.MarovianZol"
//   CLSID\{class id}\NotInsertable                    (no value)
//   CLSID\{class id}\InprocServer32                   the program's full file name
//   CLSID\{class id}\Typelib                          {type library id}
//
// Each value is the key's default value, a REG_SZ; identifiers are in their
// registry text ("{XXXXXXXX-...}", upper case).

inline constexpr CLSID TypeLibraryID = Make_GUID("B45A4A80-86DA-11D1-B706-00A024DDAFD1");
inline constexpr const char* PROG_ID = "KX.MarovianZol.1";
inline constexpr const char* VERSION_INDEPENDENT_PROG_ID = "KX.MarovianZol";
inline constexpr const char* CLASS_DESCRIPTION = "Marovian Zol";
inline constexpr const char16_t* TYPE_LIBRARY_FILE = u"KVO.TLB";

// Writes the keys above in that order, then loads the type library and lets
// it go. A key that cannot be written is left out and the others follow;
// the program's file name, when it cannot be found, leaves InprocServer32
// without a value. Always S_OK.
HRESULT Register_Server();

// Makes HKEY_CLASSES_ROOT\key (or key\subkey) and, when `value` is given,
// sets its default value. False when the key cannot be made or the value not
// set.
bool Set_Key_And_Value(const char* key, const char* subkey, const char* value);

// Deletes the keys of Register_Server, the lowest first. Always S_OK.
HRESULT Unregister_Server();

// The version of a system library as (major << 16) | minor, without loading
// anything: the common-controls library answers 6.0, every other name 0 (not
// found).
uint32_t Get_DLL_Version(const char* library);
