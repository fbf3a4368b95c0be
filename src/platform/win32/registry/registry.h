#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The registry: a store of keys holding typed values (32-bit numbers, texts,
// bytes) read through RegOpenKeyExA, RegQueryValueExA and RegCloseKey and
// written through RegCreateKeyExA, RegSetValueExA and RegDeleteKeyA, with the
// Windows result codes and type numbers.
//
// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER are one store, the user's; it is
// kept in memory and may be read from and written to an INI file (by default
// Registry_File_Path()). HKEY_CLASSES_ROOT is a second store that stays in
// memory. Key paths and value names are matched without regard to ASCII case.

struct HKEY__;
using HKEY = HKEY__*;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(uintptr_t{0x80000000});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t{0x80000001});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(uintptr_t{0x80000002});

// Access rights a handle is opened with.
constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr uint32_t KEY_NOTIFY = 0x0010;
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_WRITE = 0x20006;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// Value types.
constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;

// Result codes.
constexpr int32_t ERROR_SUCCESS = 0;
constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
constexpr int32_t ERROR_ACCESS_DENIED = 5;
constexpr int32_t ERROR_INVALID_HANDLE = 6;
constexpr int32_t ERROR_INVALID_PARAMETER = 87;
constexpr int32_t ERROR_MORE_DATA = 234;
constexpr int32_t ERROR_KEY_DELETED = 1018;

// Key options and what RegCreateKeyExA found.
constexpr uint32_t REG_OPTION_NON_VOLATILE = 0;
constexpr uint32_t REG_CREATED_NEW_KEY = 1;
constexpr uint32_t REG_OPENED_EXISTING_KEY = 2;

// Opens `sub_key` below `key` (a root or an open handle; a null or empty
// sub-key opens `key` itself again). ERROR_FILE_NOT_FOUND when the key does
// not exist. The handle keeps `access`.
int32_t RegOpenKeyExA(HKEY key, const char* sub_key, uint32_t options, uint32_t access, HKEY* result);
// Reads a value (a null or empty name is the key's default value): its type
// and, when `data` is given, its bytes; `size` holds the room in `data` and
// receives the value's length. A text's bytes end with its zero. Too little
// room is ERROR_MORE_DATA with the length needed; a handle without
// KEY_QUERY_VALUE is ERROR_ACCESS_DENIED; `data` without `size` or a
// non-null `reserved` is ERROR_INVALID_PARAMETER.
int32_t RegQueryValueExA(HKEY key, const char* name, uint32_t* reserved, uint32_t* type, uint8_t* data,
                         uint32_t* size);
// Closes an open handle; closing a root does nothing. ERROR_INVALID_HANDLE
// for anything else.
int32_t RegCloseKey(HKEY key);

// Opens `sub_key` below `key`, making it and the keys above it when absent;
// *disposition (when given) tells which. A handle without
// KEY_CREATE_SUB_KEY is ERROR_ACCESS_DENIED. `class_name`, the options and
// `security` are accepted and ignored (every key persists as its store
// does).
int32_t RegCreateKeyExA(HKEY key, const char* sub_key, uint32_t reserved, char* class_name, uint32_t options,
                        uint32_t access, void* security, HKEY* result, uint32_t* disposition);
// Stores `size` bytes of `data` as the value (a null or empty name is the
// key's default value), as given: a REG_SZ's size counts its zero. A handle
// without KEY_SET_VALUE is ERROR_ACCESS_DENIED; a non-zero `reserved` or
// null data with a size is ERROR_INVALID_PARAMETER; a key deleted since it
// was opened is ERROR_KEY_DELETED.
int32_t RegSetValueExA(HKEY key, const char* name, uint32_t reserved, uint32_t type, const uint8_t* data,
                       uint32_t size);
// Deletes `sub_key` below `key` with its values. A key that still has keys
// below it stays (ERROR_ACCESS_DENIED); a missing one is
// ERROR_FILE_NOT_FOUND; a root, or a null or empty sub-key, is
// ERROR_INVALID_PARAMETER.
int32_t RegDeleteKeyA(HKEY key, const char* sub_key);

// The keys and values of the registry. Each test makes its own and installs
// it with Set_Registry; the program has one in memory from the start.
class RegistryStore {
public:
    struct Value {
        uint32_t Type = REG_NONE;
        std::vector<uint8_t> Data;
    };

    RegistryStore() = default;

    // The setters make the key and the keys above it. `root` is one of the
    // three roots; any other handle is refused (false).
    bool Create_Key(HKEY root, const char* path);
    bool Set_DWORD(HKEY root, const char* path, const char* name, uint32_t value);
    // Stored with its zero.
    bool Set_String(HKEY root, const char* path, const char* name, const char* text);
    bool Set_Value(HKEY root, const char* path, const char* name, uint32_t type, std::vector<uint8_t> data);
    // False when there was nothing to remove. Removing a key removes the keys
    // below it.
    bool Remove_Value(HKEY root, const char* path, const char* name);
    bool Remove_Key(HKEY root, const char* path);

    bool Has_Key(HKEY root, const char* path) const;
    bool Has_Subkeys(HKEY root, const char* path) const;
    // Null when absent. Valid until the store changes.
    const Value* Find_Value(HKEY root, const char* path, const char* name) const;

    // The user's store (HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER) to and from
    // an INI file: one section per key (its path), one line per value,
    // "name=dword:0000002a", "name=sz:text", "name=hex:01,ff" or, for other
    // types, "name=hex(7):..."; the default value is named "@"; '%', '=',
    // '[', ']', ';', controls and blanks at either end are written %XX.
    // Load replaces the user's store; a missing file gives an empty store and
    // false, unreadable lines are skipped. Save writes a new file whole
    // (through a temporary beside it), making its folder.
    bool Load(const std::string& file);
    bool Save(const std::string& file) const;

private:
    // ASCII case folded.
    struct NoCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    // Every key below a root by its path ("" for the root itself, parts
    // joined by single backslashes), with its values by name.
    using Keys = std::map<std::string, std::map<std::string, Value, NoCase>, NoCase>;

    Keys* Tree(HKEY root);
    const Keys* Tree(HKEY root) const;

    Keys User;
    Keys Classes;
};

// The store the Reg* calls use: the program's own, or the one installed.
RegistryStore& Registry();
// Installs a store (null puts the program's own back).
void Set_Registry(RegistryStore* store);

// Where the user's store is kept between runs:
// $XDG_CONFIG_HOME/xengine/registry.ini, else ~/.config/xengine/registry.ini;
// empty when neither variable is set.
std::string Registry_File_Path();
