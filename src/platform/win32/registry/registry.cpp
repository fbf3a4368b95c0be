/*
 * Emulates the Win32 registry with in-memory key trees that can be loaded from and saved to an
 * INI-like text file. The Reg functions turn a handle into a root, a path and access rights, then
 * work on the current RegistryStore by path. Paths are normalised first, so different spellings of
 * the separators reach the same key. The store keeps two trees, of which Load and Save handle just
 * the user one; neither is called by the Reg functions, so changes reach the disk only when Save
 * is called. Escape and Unescape, and Format_Value and Parse_Value, are pairs and must be changed
 * together.
 */
#include "platform/win32/registry/registry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace {

char Fold(char c)
{
    // ASCII only and independent of the locale, so the order of keys does not change with the
    // user's settings.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The parts of a key path joined by single backslashes, without any at
// either end.
std::string Normal_Path(const char* path)
{
    std::string out;
    if (path == nullptr) {
        return out;
    }
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') {
            // Drops leading and repeated separators and takes '/' as one too: "\Software\\A/"
            // becomes "Software\A".
            if (!out.empty() && out.back() != '\\') {
                out += '\\';
            }
        } else {
            out += *p;
        }
    }
    if (!out.empty() && out.back() == '\\') {
        out.pop_back();
    }
    return out;
}

std::string Join(const std::string& parent, const std::string& child)
{
    // An empty side adds no backslash, so the result is still a normalised path.
    if (parent.empty()) {
        return child;
    }
    return child.empty() ? parent : parent + '\\' + child;
}

// `text` begins with `prefix`, ASCII case folded.
bool Starts_With(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Fold(text[i]) != Fold(prefix[i])) {
            return false;
        }
    }
    return true;
}

bool Is_Root(HKEY key)
{
    return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE;
}

// An open handle: the root it lies under, its path and its access.
struct OpenKey {
    HKEY Root;
    // Normalised, and empty for the root itself. A handle holds a path and not the key, so the key
    // can be deleted while the handle stays open.
    std::string Path;
    uint32_t Access;
};

// Handles are numbers of their own, far from the roots' values.
std::mutex HandleLock;
std::unordered_map<uintptr_t, OpenKey> Handles;
uintptr_t NextHandle = 0x1000;

RegistryStore ProgramRegistry;
RegistryStore* Installed = nullptr;

// Looks the handle up: a root opens with all access at the root's top.
bool Resolve(HKEY key, OpenKey& out)
{
    if (Is_Root(key)) {
        out = OpenKey{key, std::string(), KEY_ALL_ACCESS};
        return true;
    }
    std::lock_guard<std::mutex> lock(HandleLock);
    const auto found = Handles.find(reinterpret_cast<uintptr_t>(key));
    if (found == Handles.end()) {
        return false;
    }
    // Copied out, so the caller can go on using it after the lock is released and even after the
    // handle is closed.
    out = found->second;
    return true;
}

// INI escapes: what would not read back as written.
bool Needs_Escape(unsigned char c, bool at_edge)
{
    // These characters have a meaning to Load: '%' starts an escape, '=' splits name from value,
    // brackets mark a section and ';' a comment. Spaces matter at the ends only, where Trim would
    // remove them.
    return c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']' || c == ';' ||
           (at_edge && c == ' ');
}

std::string Escape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (Needs_Escape(c, i == 0 || i + 1 == text.size())) {
            // Room for '%', two digits and the terminator; '=' becomes "%3D". The unsigned char
            // keeps bytes above 0x7F to two digits.
            char code[4];
            std::snprintf(code, sizeof(code), "%%%02X", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int Hex_Digit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = Fold(c);
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is kept as it is, so a hand-written "50%" reads as
        // "50%".
        if (text[i] == '%' && i + 2 < text.size() && Hex_Digit(text[i + 1]) >= 0 && Hex_Digit(text[i + 2]) >= 0) {
            out += static_cast<char>(Hex_Digit(text[i + 1]) * 16 + Hex_Digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Trim(const std::string& text)
{
    // The carriage return is included so that files with CRLF line ends load as well.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "dword:...", "sz:...", "hex:..." or "hex(N):..."; false for anything else.
bool Parse_Value(const std::string& text, RegistryStore::Value& value)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    std::string kind = text.substr(0, colon);
    for (char& c : kind) {
        c = Fold(c);
    }
    const std::string body = text.substr(colon + 1);
    if (kind == "dword") {
        char* end = nullptr;
        const unsigned long number = std::strtoul(body.c_str(), &end, 16);
        // The limit of 8 digits keeps the number within 32 bits.
        if (body.empty() || end == nullptr || *end != '\0' || body.size() > 8) {
            return false;
        }
        const auto word = static_cast<uint32_t>(number);
        value.Type = REG_DWORD;
        // Stored low byte first, whatever the machine: "0000001a" becomes the bytes 1a 00 00 00.
        value.Data = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
                      static_cast<uint8_t>(word >> 24)};
        return true;
    }
    if (kind == "sz") {
        const std::string plain = Unescape(body);
        value.Type = REG_SZ;
        value.Data.assign(plain.begin(), plain.end());
        // The terminating zero is part of the stored data and counts in its size; the text form
        // leaves it out.
        value.Data.push_back(0);
        return true;
    }
    uint32_t type = REG_BINARY;
    if (kind.rfind("hex(", 0) == 0 && kind.size() > 5 && kind.back() == ')') {
        char* end = nullptr;
        // For "hex(7)", 6 characters long, this takes 1 character from position 4: "7". The type
        // is decimal, while the bytes after the colon are hexadecimal.
        const std::string number = kind.substr(4, kind.size() - 5);
        type = static_cast<uint32_t>(std::strtoul(number.c_str(), &end, 10));
        if (end == nullptr || *end != '\0') {
            return false;
        }
    } else if (kind != "hex") {
        return false;
    }
    std::vector<uint8_t> bytes;
    std::size_t at = 0;
    while (at < body.size()) {
        // Each byte needs exactly two digits, so "1,2" is refused and "01,02" is read. An empty
        // body is valid and gives a value without data.
        if (at + 2 > body.size() || Hex_Digit(body[at]) < 0 || Hex_Digit(body[at + 1]) < 0) {
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(Hex_Digit(body[at]) * 16 + Hex_Digit(body[at + 1])));
        at += 2;
        if (at < body.size()) {
            if (body[at] != ',') {
                return false;
            }
            ++at;
        }
    }
    // Assigned only once the whole list has been read, so a refused text leaves value as it was.
    value.Type = type;
    value.Data = std::move(bytes);
    return true;
}

// Picks the most readable form that Parse_Value turns back into the same type and bytes, and falls
// back to a hex list.
std::string Format_Value(const RegistryStore::Value& value)
{
    char text[16];
    // A REG_DWORD whose data is not 4 bytes long cannot be written as a number and goes out as hex
    // with its type.
    if (value.Type == REG_DWORD && value.Data.size() == 4) {
        const uint32_t word = value.Data[0] | (value.Data[1] << 8) | (value.Data[2] << 16) |
                              (static_cast<uint32_t>(value.Data[3]) << 24);
        std::snprintf(text, sizeof(text), "%08x", word);
        return std::string("dword:") + text;
    }
    // The "sz" form adds one zero at the end when read, so a string without a terminator, or with
    // a zero inside, would come back changed; such data is written as hex.
    if (value.Type == REG_SZ && !value.Data.empty() && value.Data.back() == 0 &&
        std::memchr(value.Data.data(), 0, value.Data.size() - 1) == nullptr) {
        return "sz:" + Escape(std::string(value.Data.begin(), value.Data.end() - 1));
    }
    std::string out;
    if (value.Type == REG_BINARY) {
        out = "hex:";
    } else {
        std::snprintf(text, sizeof(text), "hex(%u):", value.Type);
        out = text;
    }
    for (std::size_t i = 0; i < value.Data.size(); ++i) {
        std::snprintf(text, sizeof(text), i == 0 ? "%02x" : ",%02x", value.Data[i]);
        out += text;
    }
    return out;
}

}  // namespace

// Orders by folded characters, with the shorter string first when one begins the other. Names that
// differ just in ASCII case compare equal, which makes lookups ignore case.
bool RegistryStore::NoCase::operator()(const std::string& a, const std::string& b) const
{
    const std::size_t length = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < length; ++i) {
        const char x = Fold(a[i]);
        const char y = Fold(b[i]);
        if (x != y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        }
    }
    return a.size() < b.size();
}

// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER share one tree, so a value set under one is found under
// the other. Any handle value that is not a root gives null.
RegistryStore::Keys* RegistryStore::Tree(HKEY root)
{
    if (root == HKEY_CLASSES_ROOT) {
        return &Classes;
    }
    return (root == HKEY_LOCAL_MACHINE || root == HKEY_CURRENT_USER) ? &User : nullptr;
}

const RegistryStore::Keys* RegistryStore::Tree(HKEY root) const
{
    // The cast is harmless because the other overload merely picks an address and changes nothing.
    return const_cast<RegistryStore*>(this)->Tree(root);
}

bool RegistryStore::Create_Key(HKEY root, const char* path)
{
    Keys* tree = Tree(root);
    if (tree == nullptr) {
        return false;
    }
    const std::string normal = Normal_Path(path);
    (*tree)[std::string()];
    // Creates the parents on the way: for "A\B\C" it adds "A" and "A\B", and the full path follows
    // after the loop. Keys that exist keep their values.
    for (std::size_t at = normal.find('\\'); at != std::string::npos; at = normal.find('\\', at + 1)) {
        (*tree)[normal.substr(0, at)];
    }
    (*tree)[normal];
    return true;
}

bool RegistryStore::Set_Value(HKEY root, const char* path, const char* name, uint32_t type,
                              std::vector<uint8_t> data)
{
    if (!Create_Key(root, path)) {
        return false;
    }
    // Create_Key has succeeded, so the tree is not null here. A null name means the key's default
    // value, stored under the empty name.
    Value& value = (*Tree(root))[Normal_Path(path)][name != nullptr ? name : ""];
    value.Type = type;
    value.Data = std::move(data);
    return true;
}

bool RegistryStore::Set_DWORD(HKEY root, const char* path, const char* name, uint32_t value)
{
    return Set_Value(root, path, name, REG_DWORD,
                     {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                      static_cast<uint8_t>(value >> 24)});
}

bool RegistryStore::Set_String(HKEY root, const char* path, const char* name, const char* text)
{
    const char* const from = text != nullptr ? text : "";
    // The extra byte is the terminator, which Format_Value needs to write the value as a string.
    std::vector<uint8_t> bytes(from, from + std::strlen(from) + 1);
    return Set_Value(root, path, name, REG_SZ, std::move(bytes));
}

bool RegistryStore::Remove_Value(HKEY root, const char* path, const char* name)
{
    Keys* tree = Tree(root);
    if (tree == nullptr) {
        return false;
    }
    const auto key = tree->find(Normal_Path(path));
    return key != tree->end() && key->second.erase(name != nullptr ? name : "") > 0;
}

bool RegistryStore::Remove_Key(HKEY root, const char* path)
{
    Keys* tree = Tree(root);
    const std::string normal = Normal_Path(path);
    // The top of a tree cannot be removed.
    if (tree == nullptr || normal.empty() || tree->erase(normal) == 0) {
        return false;
    }
    // The backslash limits the sweep to real descendants: removing "A" takes "A\B" but leaves
    // "AB".
    const std::string below = normal + '\\';
    for (auto it = tree->begin(); it != tree->end();) {
        if (Starts_With(it->first, below)) {
            it = tree->erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

bool RegistryStore::Has_Key(HKEY root, const char* path) const
{
    const Keys* tree = Tree(root);
    if (tree == nullptr) {
        return false;
    }
    const std::string normal = Normal_Path(path);
    // The top of a known root counts as existing even while its tree is empty.
    return normal.empty() || tree->count(normal) > 0;
}

bool RegistryStore::Has_Subkeys(HKEY root, const char* path) const
{
    const Keys* tree = Tree(root);
    if (tree == nullptr) {
        return false;
    }
    const std::string normal = Normal_Path(path);
    if (normal.empty()) {
        // The top may have an entry of its own, which is not a subkey and is left out of the
        // count.
        return tree->size() > (tree->count(normal) > 0 ? 1u : 0u);
    }
    // The keys below sort together, from the path and its backslash on.
    const std::string below = normal + '\\';
    // The first path not below "A\" is either a descendant of "A" or proof that there is none, so
    // one look is enough.
    const auto next = tree->lower_bound(below);
    return next != tree->end() && Starts_With(next->first, below);
}

// The result points into the store, so it is usable only while the value stays there.
const RegistryStore::Value* RegistryStore::Find_Value(HKEY root, const char* path, const char* name) const
{
    const Keys* tree = Tree(root);
    if (tree == nullptr) {
        return nullptr;
    }
    const auto key = tree->find(Normal_Path(path));
    if (key == tree->end()) {
        return nullptr;
    }
    const auto value = key->second.find(name != nullptr ? name : "");
    return value != key->second.end() ? &value->second : nullptr;
}

bool RegistryStore::Load(const std::string& file)
{
    // Cleared before the file is opened, so a missing file leaves an empty user tree and not the
    // previous contents. The Classes tree is not touched.
    User.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string line;
    std::string section;
    bool in_section = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (line[0] == '[') {
            // Save escapes a ']' inside a path, so the first one ends the header. A header without
            // one switches values off until the next good header, so they do not land in the wrong
            // key.
            const auto close = line.find(']');
            in_section = close != std::string::npos;
            if (in_section) {
                section = Unescape(line.substr(1, close - 1));
                Create_Key(HKEY_CURRENT_USER, section.c_str());
            }
            continue;
        }
        // An '=' inside a name is escaped, so the first one is the separator.
        const auto equals = line.find('=');
        if (!in_section || equals == std::string::npos) {
            continue;
        }
        const std::string written = Trim(line.substr(0, equals));
        const std::string name = written == "@" ? std::string() : Unescape(written);
        Value value;
        // A line whose value cannot be parsed is skipped, and loading goes on.
        if (Parse_Value(Trim(line.substr(equals + 1)), value)) {
            Set_Value(HKEY_CURRENT_USER, section.c_str(), name.c_str(), value.Type, std::move(value.Data));
        }
    }
    return true;
}

bool RegistryStore::Save(const std::string& file) const
{
    std::ostringstream text;
    for (const auto& [path, values] : User) {
        // Create_Key adds the top entry as a side effect; it is written only when it holds values.
        if (path.empty() && values.empty()) {
            continue;
        }
        text << '[' << Escape(path) << "]\n";
        for (const auto& [name, value] : values) {
            // A bare "@" stands for the default value, so a value really named "@" is written as
            // "%40", which Load unescapes.
            const std::string written = name == "@" ? std::string("%40") : Escape(name);
            text << (name.empty() ? std::string("@") : written) << '=' << Format_Value(value) << '\n';
        }
        text << '\n';
    }
    std::error_code error;
    const std::filesystem::path target(file);
    if (target.has_parent_path()) {
        // An error here is not tested: if the directory is missing, writing the temporary file
        // fails below.
        std::filesystem::create_directories(target.parent_path(), error);
    }
    // Written beside the target and renamed over it, so a failed write leaves the previous file
    // intact. Being in the same directory keeps the rename within one file system.
    const std::string temporary = file + ".new";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string bytes = text.str();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

RegistryStore& Registry()
{
    return Installed != nullptr ? *Installed : ProgramRegistry;
}

void Set_Registry(RegistryStore* store)
{
    // The store is not owned: the caller must keep it alive until another one or null is
    // installed. Open handles hold paths, so they apply to whichever store is current.
    Installed = store;
}

std::string Registry_File_Path()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty variable counts as unset. With neither variable usable the result is an empty
    // string, which callers must check for.
    if (config != nullptr && config[0] != '\0') {
        return (std::filesystem::path(config) / "xengine" / "registry.ini").string();
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return (std::filesystem::path(home) / ".config" / "xengine" / "registry.ini").string();
    }
    return std::string();
}

int32_t RegOpenKeyExA(HKEY key, const char* sub_key, uint32_t, uint32_t access, HKEY* result)
{
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    OpenKey parent{};
    if (!Resolve(key, parent)) {
        return ERROR_INVALID_HANDLE;
    }
    // A null or empty sub_key leaves the parent's path, so the call opens a second handle to the
    // same key.
    const std::string path = Join(parent.Path, Normal_Path(sub_key));
    if (!Registry().Has_Key(parent.Root, path.c_str())) {
        return ERROR_FILE_NOT_FOUND;
    }
    // Taken this late because Resolve locks the same mutex, which is not recursive.
    std::lock_guard<std::mutex> lock(HandleLock);
    const uintptr_t number = NextHandle;
    NextHandle += 4;
    Handles.emplace(number, OpenKey{parent.Root, path, access});
    *result = reinterpret_cast<HKEY>(number);
    return ERROR_SUCCESS;
}

int32_t RegQueryValueExA(HKEY key, const char* name, uint32_t* reserved, uint32_t* type, uint8_t* data,
                         uint32_t* size)
{
    OpenKey open{};
    if (!Resolve(key, open)) {
        return ERROR_INVALID_HANDLE;
    }
    if (reserved != nullptr || (data != nullptr && size == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    // The access asked for at opening is not checked there but here, when the handle is used.
    if ((open.Access & KEY_QUERY_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    const RegistryStore::Value* value = Registry().Find_Value(open.Root, open.Path.c_str(), name);
    if (value == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (type != nullptr) {
        *type = value->Type;
    }
    const auto length = static_cast<uint32_t>(value->Data.size());
    if (data != nullptr) {
        // For a string "abc" the length is 4: a 3-byte buffer gets ERROR_MORE_DATA with *size set
        // to 4 and no data copied. With a null data pointer the call reports type and size and
        // succeeds.
        if (*size < length) {
            *size = length;
            return ERROR_MORE_DATA;
        }
        if (length > 0) {
            std::memcpy(data, value->Data.data(), length);
        }
    }
    if (size != nullptr) {
        *size = length;
    }
    return ERROR_SUCCESS;
}

int32_t RegCloseKey(HKEY key)
{
    if (Is_Root(key)) {
        return ERROR_SUCCESS;
    }
    std::lock_guard<std::mutex> lock(HandleLock);
    // Handle numbers count upwards and are not given out again, so closing twice yields
    // ERROR_INVALID_HANDLE and does not hit another key.
    return Handles.erase(reinterpret_cast<uintptr_t>(key)) > 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

int32_t RegCreateKeyExA(HKEY key, const char* sub_key, uint32_t, char*, uint32_t, uint32_t access, void*,
                        HKEY* result, uint32_t* disposition)
{
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    OpenKey parent{};
    if (!Resolve(key, parent)) {
        return ERROR_INVALID_HANDLE;
    }
    // The parent needs this right even when the key already exists and would merely be opened.
    if ((parent.Access & KEY_CREATE_SUB_KEY) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    const std::string path = Join(parent.Path, Normal_Path(sub_key));
    // Asked before creating, since afterwards the two dispositions could not be told apart.
    const bool existed = Registry().Has_Key(parent.Root, path.c_str());
    if (!existed && !Registry().Create_Key(parent.Root, path.c_str())) {
        return ERROR_INVALID_HANDLE;
    }
    if (disposition != nullptr) {
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    }
    std::lock_guard<std::mutex> lock(HandleLock);
    const uintptr_t number = NextHandle;
    NextHandle += 4;
    // The new handle has the access requested in this call, not the parent's.
    Handles.emplace(number, OpenKey{parent.Root, path, access});
    *result = reinterpret_cast<HKEY>(number);
    return ERROR_SUCCESS;
}

int32_t RegSetValueExA(HKEY key, const char* name, uint32_t reserved, uint32_t type, const uint8_t* data,
                       uint32_t size)
{
    OpenKey open{};
    if (!Resolve(key, open)) {
        return ERROR_INVALID_HANDLE;
    }
    if (reserved != 0 || (data == nullptr && size > 0)) {
        return ERROR_INVALID_PARAMETER;
    }
    if ((open.Access & KEY_SET_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    // Set_Value creates missing keys, so without this test a write through a stale handle would
    // bring a deleted key back.
    if (!Registry().Has_Key(open.Root, open.Path.c_str())) {
        return ERROR_KEY_DELETED;
    }
    // Null data is accepted with size 0 and gives an empty value.
    std::vector<uint8_t> bytes(data, data + (data != nullptr ? size : 0));
    return Registry().Set_Value(open.Root, open.Path.c_str(), name, type, std::move(bytes)) ? ERROR_SUCCESS
                                                                                          : ERROR_INVALID_HANDLE;
}

int32_t RegDeleteKeyA(HKEY key, const char* sub_key)
{
    OpenKey parent{};
    if (!Resolve(key, parent)) {
        return ERROR_INVALID_HANDLE;
    }
    const std::string relative = Normal_Path(sub_key);
    // An empty path would name the handle's own key, which cannot be deleted through this call.
    if (relative.empty()) {
        return ERROR_INVALID_PARAMETER;
    }
    const std::string path = Join(parent.Path, relative);
    RegistryStore& store = Registry();
    if (!store.Has_Key(parent.Root, path.c_str())) {
        return ERROR_FILE_NOT_FOUND;
    }
    // Remove_Key would take the whole subtree, so this test is what limits deletion to keys
    // without subkeys.
    if (store.Has_Subkeys(parent.Root, path.c_str())) {
        return ERROR_ACCESS_DENIED;
    }
    store.Remove_Key(parent.Root, path.c_str());
    return ERROR_SUCCESS;
}
