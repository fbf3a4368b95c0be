#pragma once
#include <cstdint>
#include <vector>

#include "foundation/list.h"

class BufferClass;
class FileClass;
class PKey;

// One index record of an archive: members are found by the CRC of their
// upper-cased name; Offset counts from the start of the data area.
struct MixIndexEntry {
    int32_t NameCRC;
    int32_t Offset;
    int32_t Size;
};
static_assert(sizeof(MixIndexEntry) == 12);

// The game's background service, run once while a large archive is cached.
// The game loop installs it; null runs nothing.
inline void (*MixCacheCallBack)() = nullptr;

// An archive file: many member files behind an index sorted by the signed
// CRC of their names (an index out of order is sorted when it is read). Every archive that opens is appended to one global
// list; a name is looked up in all of them in the order they were opened.
//
// Layout (little-endian): int16 0 and uint16 flags (bit 0: a SHA-1 digest of
// the data area follows it; bit 1: the index is enciphered), then int16 file
// count, int32 data size, the index records and the data area. The old form
// starts at the file count (never 0) and has no flags. An enciphered index
// (the count, the size and the records, padded to whole 8-byte groups) is a
// PKStraw stream; the data area follows it unenciphered.
class MixFileClass : public Node<MixFileClass*> {
public:
    static constexpr uint16_t FLAG_DIGEST = 0x0001;
    static constexpr uint16_t FLAG_ENCRYPTED = 0x0002;
    static constexpr int32_t DIGEST_SIZE = 20;

    // Opens the archive (a disk file, or a member of an archive opened
    // before) and links it into the list. key deciphers an enciphered index.
    // An archive that cannot be read (a short index, a data area that would
    // start at a negative position or end past the file) stays empty and
    // unlinked. When the disc service cannot supply the required disc the
    // program ends (code 1).
    MixFileClass(const char* name, const PKey* key);
    // An archive whose file is `image`, held in memory and cached from the
    // start: the same checks and index as a disk file of those bytes named
    // `name`, with a digest checked at once. It has no disk file: Free lets
    // go of the data area until the next Cache, which takes it back from the
    // image.
    MixFileClass(const char* name, std::vector<uint8_t> image, const PKey* key);
    MixFileClass(const MixFileClass&) = delete;
    MixFileClass& operator=(const MixFileClass&) = delete;
    ~MixFileClass() override;

    // Looks name up (case ignored) in all open archives; the first archive
    // that has it wins. size is the member's length; offset is a position in
    // the physical file, or in the cached block when the archive is cached,
    // in which case data points at the member's bytes (else null). Every
    // output may be null.
    static bool Offset(const char* name, const void** data = nullptr, MixFileClass** archive = nullptr,
                       int32_t* offset = nullptr, int32_t* size = nullptr);
    // The member's bytes when its archive is cached, else null.
    static const void* Retrieve(const char* name);

    // Loads the whole data area into memory: into the caller's block when it
    // is large enough, else into a block of its own. With a digest, data
    // that do not match it are not kept. True when the data are cached.
    bool Cache(const BufferClass* buffer = nullptr);
    // Releases the cached data area.
    void Free();

    static bool Cache_By_Name(const char* name, const BufferClass* buffer = nullptr);
    static bool Free_By_Name(const char* name);
    // The first archive whose file name without drive and folder is name,
    // case ignored; null when none.
    static MixFileClass* Finder(const char* name);

    // The CRC by which a member name is found: CRCAccumulator over the name
    // with a-z upper-cased, terminator excluded.
    static int32_t Name_CRC(const char* name);

    // The open archives in the order they were opened.
    static List<MixFileClass*>& Archives();

    // True once the index was read; only such an archive joins the list and
    // can be cached.
    bool Is_Loaded() const { return Loaded; }

    char* Filename = nullptr;      // the archive's name as the file class resolved it
    char* PhysicalName = nullptr;  // the disk file that holds it (the outermost archive's)
    bool HasDigest = false;
    bool IndexEnciphered = false;
    bool OwnsData = false;
    int32_t FileCount = 0;  // 0 when the archive could not be read
    // Index entries dropped because their data run past the data area; they
    // follow the FileCount members in IndexEntries, in index order.
    int32_t DroppedCount = 0;
    int32_t DataSize = 0;
    int32_t DataStart = 0;  // position of the data area in the physical file
    MixIndexEntry* IndexEntries = nullptr;  // FileCount members by CRC, then the dropped entries
    uint8_t* CachedData = nullptr;

private:
    bool Read_Index(const char* name, const PKey* key);
    // The header and index from `file`, whose bytes start at `physical_start`
    // of the physical file.
    bool Read_Index_From(FileClass& file, int64_t physical_start, const PKey* key);
    // The index of the archive held in memory, its digest checked.
    bool Read_Image(const PKey* key);
    // Joins the list after a good read; after a failed one, holds nothing.
    void Join_List(bool read);
    const MixIndexEntry* Find(int32_t crc) const;

    bool Loaded = false;
    // The whole archive file of an archive held in memory.
    std::vector<uint8_t> Image;
};
