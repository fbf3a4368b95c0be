/*
 * Declares the identifiers, result codes and abstract interfaces that the other COM sources build
 * on. Identifiers are parsed from their text by constexpr functions, so the IID constants cost
 * nothing at run time and a mistyped one stops the build. Results travel as signed 32-bit values
 * whose sign alone tells success from failure. The interfaces form single-inheritance chains from
 * IUnknown, and objects are reached and released only through its three methods.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

// The COM core the game's persistence and automation code is written
// against: identifiers, result codes and the stream interfaces. Values and
// layouts are those of the Windows headers, so identifiers and result codes
// read from or written to files keep their meaning.

// A 16-byte identifier. Data1..Data3 are host-order integers; the text form
// is "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (braces optional).
struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};

    // Compares field by field rather than with memcmp, which keeps it usable in constant
    // expressions; std::find over a list of ids relies on it too.
    friend constexpr bool operator==(const GUID& a, const GUID& b)
    {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) {
            return false;
        }
        for (int i = 0; i < 8; ++i) {
            if (a.Data4[i] != b.Data4[i]) {
                return false;
            }
        }
        return true;
    }
};
// 4 + 2 + 2 + 8 bytes with no padding, the size the binary form of an identifier has.
static_assert(sizeof(GUID) == 16);
using IID = GUID;
using CLSID = GUID;

namespace com_detail {
// The throw sits in a constant expression: evaluated at compile time it makes the build fail, at
// run time it throws the text as a const char*.
constexpr uint32_t Hex_Value(char c)
{
    return (c >= '0' && c <= '9')   ? uint32_t(c - '0')
           : (c >= 'a' && c <= 'f') ? uint32_t(c - 'a' + 10)
           : (c >= 'A' && c <= 'F') ? uint32_t(c - 'A' + 10)
                                    : throw "GUID text holds a non-hexadecimal digit";
}
// Most significant digit first, four bits each: "010C" gives 0x010C, or 268. Eight digits fill the
// result; more would push the first ones out.
constexpr uint32_t Hex_Field(const char* text, int digits)
{
    uint32_t value = 0;
    for (int i = 0; i < digits; ++i) {
        value = (value << 4) | Hex_Value(text[i]);
    }
    return value;
}
}  // namespace com_detail

// The identifier of a registry text form; evaluated at compile time where
// the text is a literal (a malformed literal then fails to compile).
constexpr GUID Make_GUID(const char* text)
{
    if (text[0] == '{') {
        ++text;
    }
    // Past an optional brace the groups start at 0, 9, 14, 19 and 24, which puts the dashes at 8,
    // 13, 18 and 23.
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
        throw "GUID text is not in the registry form";
    }
    GUID id;
    id.Data1 = com_detail::Hex_Field(text, 8);
    id.Data2 = static_cast<uint16_t>(com_detail::Hex_Field(text + 9, 4));
    id.Data3 = static_cast<uint16_t>(com_detail::Hex_Field(text + 14, 4));
    // The last two groups are read as single bytes in text order, not as integers. For
    // "C000-000000000046" this loop stores C0 00 and the next one 00 00 00 00 00 46.
    for (int i = 0; i < 2; ++i) {
        id.Data4[i] = static_cast<uint8_t>(com_detail::Hex_Field(text + 19 + 2 * i, 2));
    }
    for (int i = 0; i < 6; ++i) {
        id.Data4[2 + i] = static_cast<uint8_t>(com_detail::Hex_Field(text + 24 + 2 * i, 2));
    }
    return id;
}

// Lets a GUID be the key of the standard unordered containers. Equal ids hash alike because the
// hash reads the same fields as operator==.
template <>
struct std::hash<GUID> {
    size_t operator()(const GUID& id) const noexcept
    {
        // Data1 takes bits 0 to 31, Data2 bits 32 to 47 and Data3 bits 48 to 63, so nothing
        // overlaps and no bit of the three is lost before Data4 is mixed in.
        uint64_t h = id.Data1 ^ (uint64_t(id.Data2) << 32) ^ (uint64_t(id.Data3) << 48);
        for (int i = 0; i < 8; ++i) {
            h = h * 1099511628211ull ^ id.Data4[i];
        }
        return static_cast<size_t>(h);
    }
};

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
// A success code too: SUCCEEDED accepts it, so code that must tell it from S_OK has to compare
// with S_OK directly.
constexpr HRESULT S_FALSE = 1;
// The failure codes have their top bit set, so the cast to a signed type makes them negative:
// 0x80004001 becomes -2147467263.
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);
constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070u);
constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002u);
constexpr HRESULT STG_E_PATHNOTFOUND = static_cast<HRESULT>(0x80030003u);
constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005u);
// Differs from E_INVALIDARG (0x80070057) although both end in 0x0057; the upper half tells storage
// errors from general ones, so the whole value has to be compared.
constexpr HRESULT STG_E_INVALIDPARAMETER = static_cast<HRESULT>(0x80030057u);
constexpr HRESULT STG_E_FILEALREADYEXISTS = static_cast<HRESULT>(0x80030050u);
constexpr HRESULT STG_E_INVALIDHEADER = static_cast<HRESULT>(0x800300FBu);
constexpr HRESULT STG_E_INVALIDNAME = static_cast<HRESULT>(0x800300FCu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CO_E_OBJNOTREG = static_cast<HRESULT>(0x800401FBu);
constexpr HRESULT CO_E_OBJISREG = static_cast<HRESULT>(0x800401FCu);

constexpr bool SUCCEEDED(HRESULT result)
{
    return result >= 0;
}
constexpr bool FAILED(HRESULT result)
{
    return result < 0;
}

// Being inline, each constant is one object across the program, so the references that
// ComInterface binds to them name the same object everywhere.
inline constexpr IID IID_IUnknown = Make_GUID("00000000-0000-0000-C000-000000000046");
inline constexpr IID IID_IPersist = Make_GUID("0000010C-0000-0000-C000-000000000046");
inline constexpr IID IID_IPersistStream = Make_GUID("00000109-0000-0000-C000-000000000046");
inline constexpr IID IID_ISequentialStream = Make_GUID("0C733A30-2A1C-11CE-ADE5-00AA0044773D");
inline constexpr IID IID_IStream = Make_GUID("0000000C-0000-0000-C000-000000000046");

// Interfaces are never deleted through their own pointers: the objects
// behind them decide their lifetime (reference counts or their owners).
struct IUnknown {
    // On success the caller owns one more reference and has to Release it. These three methods
    // come first in each interface, and their order fixes their places in the virtual table.
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    // Protected and not virtual: deleting through an interface pointer does not compile, and the
    // destructor takes no place in the virtual table.
    ~IUnknown() = default;
};

struct IPersist : IUnknown {
    virtual HRESULT GetClassID(CLSID* class_id) = 0;

protected:
    ~IPersist() = default;
};

// IPersistStream takes stream pointers before the full interface is defined below.
struct IStream;

// Save and Load handle the object's own data only; the class id in front of it is written and read
// by OleSaveToStream and OleLoadFromStream.
struct IPersistStream : IPersist {
    // By COM convention S_OK means changed and S_FALSE unchanged, both of which pass SUCCEEDED.
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, int32_t clear_dirty) = 0;
    virtual HRESULT GetSizeMax(uint64_t* size) = 0;

protected:
    ~IPersistStream() = default;
};

struct ISequentialStream : IUnknown {
    // Reads up to `count` bytes; *done (when given) tells how many came.
    virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* done) = 0;
    // A success may still have moved fewer than `count` bytes, so callers that need them all check
    // *done, as WriteClassStm does.
    virtual HRESULT Write(const void* buffer, uint32_t count, uint32_t* done) = 0;

protected:
    ~ISequentialStream() = default;
};

// Seek origins.
constexpr uint32_t STREAM_SEEK_SET = 0;
constexpr uint32_t STREAM_SEEK_CUR = 1;
constexpr uint32_t STREAM_SEEK_END = 2;

// Commit flags.
constexpr uint32_t STGC_DEFAULT = 0;

// Stat flags and storage kinds.
constexpr uint32_t STATFLAG_DEFAULT = 0;
constexpr uint32_t STATFLAG_NONAME = 1;
constexpr uint32_t STGTY_STREAM = 2;

// One 64-bit count split into halves: the value is (high << 32) | low.
struct FILETIME {
    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;
};

struct STATSTG {
    // Stays null when the stream has no name, as with MemoryStream; delete[] accepts that.
    char16_t* pwcsName = nullptr;  // freed by the caller with delete[]
    uint32_t type = 0;
    uint64_t cbSize = 0;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    uint32_t grfMode = 0;
    uint32_t grfLocksSupported = 0;
    CLSID clsid;
    uint32_t grfStateBits = 0;
    uint32_t reserved = 0;
};

struct IStream : ISequentialStream {
    // `move` is signed and counts from the origin, so a move of -4 from STREAM_SEEK_END lands four
    // bytes before the end.
    virtual HRESULT Seek(int64_t move, uint32_t origin, uint64_t* new_position) = 0;
    virtual HRESULT SetSize(uint64_t size) = 0;
    virtual HRESULT CopyTo(IStream* target, uint64_t count, uint64_t* read, uint64_t* written) = 0;
    virtual HRESULT Commit(uint32_t flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(uint64_t offset, uint64_t count, uint32_t lock_type) = 0;
    virtual HRESULT UnlockRegion(uint64_t offset, uint64_t count, uint32_t lock_type) = 0;
    virtual HRESULT Stat(STATSTG* stat, uint32_t flags) = 0;
    virtual HRESULT Clone(IStream** clone) = 0;

protected:
    ~IStream() = default;
};
