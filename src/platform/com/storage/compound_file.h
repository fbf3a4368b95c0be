#pragma once
#include <cstdint>

#include "platform/com/com.h"

// Compound files (structured storage) as the save game uses them: a new file
// whose root holds named streams, written out at Commit; and an existing
// file opened for reading its streams. Names are UTF-16 (file names are
// taken as such and turned into UTF-8 paths).

// Access, sharing and creation flags (STGM). Only STGM_CREATE changes what
// happens: one process uses a file at a time, so sharing means nothing, and
// an opened file is read only whatever the access asks.
constexpr uint32_t STGM_READ = 0x0;
constexpr uint32_t STGM_WRITE = 0x1;
constexpr uint32_t STGM_READWRITE = 0x2;
constexpr uint32_t STGM_SHARE_EXCLUSIVE = 0x10;
constexpr uint32_t STGM_SHARE_DENY_WRITE = 0x20;
constexpr uint32_t STGM_CREATE = 0x1000;

// The root storage of a compound file.
struct IStorage : IUnknown {
    // A new stream of that name, empty. A name already there is replaced
    // with STGM_CREATE and STG_E_FILEALREADYEXISTS without it. Names are 1 to
    // 31 units without '/', '\\', ':' or '!' (else STG_E_INVALIDNAME), and
    // compare without regard to ASCII case. An opened file gives
    // STG_E_ACCESSDENIED.
    virtual HRESULT CreateStream(const char16_t* name, uint32_t mode, uint32_t reserved1, uint32_t reserved2,
                                 IStream** stream) = 0;
    // The stream of that name in an opened file, read only, at position 0;
    // STG_E_FILENOTFOUND when there is none. A new file's streams are not
    // opened again: STG_E_INVALIDFUNCTION.
    virtual HRESULT OpenStream(const char16_t* name, void* reserved1, uint32_t mode, uint32_t reserved2,
                               IStream** stream) = 0;
    // A new file: writes the file with every stream as it stands now (again
    // at each call); the errors of StgCreateDocfile when the file cannot be
    // made, STG_E_WRITEFAULT when writing it fails. An opened file: S_OK,
    // nothing to write.
    virtual HRESULT Commit(uint32_t flags) = 0;

protected:
    ~IStorage() = default;
};
inline constexpr IID IID_IStorage = Make_GUID("0000000B-0000-0000-C000-000000000046");

// A new compound file with an empty root, written at once so that a path
// that cannot be written fails here (STG_E_PATHNOTFOUND for a missing
// folder, else STG_E_ACCESSDENIED). An existing file is replaced with
// STGM_CREATE and kept otherwise (STG_E_FILEALREADYEXISTS). What the streams
// hold reaches the file at Commit; releasing without one keeps the file as
// last committed.
HRESULT StgCreateDocfile(const char16_t* name, uint32_t mode, uint32_t reserved, IStorage** storage);

// An existing compound file, read only. STG_E_FILENOTFOUND when it cannot be
// opened, STG_E_INVALIDHEADER when it is not a compound file or its
// structure is damaged. `priority` and `exclude` must be null.
HRESULT StgOpenStorage(const char16_t* name, IStorage* priority, uint32_t mode, char16_t** exclude,
                       uint32_t reserved, IStorage** storage);
