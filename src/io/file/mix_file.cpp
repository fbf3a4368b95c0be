/*
 * Keeps the list of open archives and finds members in it by the CRC of their names. Both
 * constructors lead to Read_Index_From, which checks the header and index, and Join_List then
 * links the archive or empties it. GameFileClass asks Offset where a member lies, and this code in
 * turn opens archives through GameFileClass, which is how an archive can sit inside another. Cache
 * and Free switch an archive between memory and disk, and Offset's answers change with them.
 * ListChanges ties each thread's remembered lookup to the state of the list.
 */
#include "io/file/mix_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/buffer.h"
#include "foundation/byte_order.h"
#include "foundation/crc.h"
#include "foundation/text_ops.h"
#include "io/file/game_file.h"
#include "io/file/cd.h"
#include "io/file/ram_file.h"
#include "io/stream/file_straw.h"
#include "io/crypto/pk_straw.h"
#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"
#include "io/crypto/sha.h"
#include "io/crypto/sha_straw.h"

namespace {

// A name of the archive's own; null for no name or an empty one.
char* Copy_Name(const char* name)
{
    return text_ops::Duplicate(name, text_ops::Length(name));
}

// Returns a pointer into path, just past the last separator: "C:\DATA\A.MIX" gives "A.MIX". A path
// that ends in a separator gives an empty string. path must not be null.
const char* Base_Name(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p != 0; ++p) {
        if (*p == '/' || *p == '\\' || *p == ':') {
            base = p + 1;
        }
    }
    return base;
}

bool Same_No_Case(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // Only a-z are folded, whatever the locale, which matches the folding in Name_CRC.
        const char ca = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 'a' + 'A') : *a;
        const char cb = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 'a' + 'A') : *b;
        if (ca != cb) {
            return false;
        }
        if (ca == 0) {
            return true;
        }
    }
}

// Moves whenever an archive joins or leaves the list.
std::atomic<uint64_t> ListChanges{1};

// The last name looked up on this thread and the index entry it found (null
// for none), while the list stays as it was: a file object asks for its
// name several times over.
// Plain storage only: static destructors run after this thread's objects
// with destructors are gone, and they may still open files.
struct LastLookup {
    // 0 marks an empty slot: ListChanges starts at 1 and only grows, so it can't match.
    uint64_t Changes = 0;
    char Name[256] = {};
    MixFileClass* Archive = nullptr;
    const MixIndexEntry* Entry = nullptr;
};
thread_local LastLookup Last;

// Deciphering draws nothing from its random straw.
RandomStraw& Decipher_Random()
{
    static RandomStraw straw;
    return straw;
}

}  // namespace

List<MixFileClass*>& MixFileClass::Archives()
{
    // Built on first use, so an archive that is itself a global object can join whatever the order
    // of static initialization.
    static List<MixFileClass*> archives;
    return archives;
}

int32_t MixFileClass::Name_CRC(const char* name)
{
    CRCAccumulator crc;
    if (name == nullptr) {
        return crc.Value();
    }
    // Upper-cased in chunks of a local copy: the caller's text stays as it is.
    char chunk[256];
    int32_t count = 0;
    for (const char* p = name; *p != 0; ++p) {
        const char c = *p;
        chunk[count++] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        // A full chunk is added and the buffer reused, so names of any length work. The
        // accumulator carries on across calls, and the result is that of one pass over the whole
        // name.
        if (count == static_cast<int32_t>(sizeof(chunk))) {
            crc.Add_Buffer(chunk, count);
            count = 0;
        }
    }
    crc.Add_Buffer(chunk, count);
    return crc.Value();
}

MixFileClass::MixFileClass(const char* name, const PKey* key)
{
    if (!Disc_Swap().Require_Disc(RequiredDisc)) {
        std::exit(1);
    }
    // The index is read before the archive joins the list, so a look-up of its own name during the
    // read sees only archives opened earlier.
    Join_List(name != nullptr && Read_Index(name, key));
}

MixFileClass::MixFileClass(const char* name, std::vector<uint8_t> image, const PKey* key)
    : Image(std::move(image))
{
    Filename = Copy_Name(name);
    Join_List(Filename != nullptr && Read_Image(key));
}

void MixFileClass::Join_List(bool read)
{
    if (!read) {
        // Undoes whatever a partial read left behind. CachedData needs no delete, since during
        // construction it can only point into Image.
        delete[] IndexEntries;
        IndexEntries = nullptr;
        FileCount = 0;
        DroppedCount = 0;
        DataSize = 0;
        DataStart = 0;
        CachedData = nullptr;
        Image.clear();
        return;
    }
    Loaded = true;
    Archives().Add_Tail(this);
    // Makes every thread's remembered look-up stale, including remembered misses that the new
    // archive may now satisfy.
    ListChanges.fetch_add(1, std::memory_order_acq_rel);
}

bool MixFileClass::Read_Image(const PKey* key)
{
    if (Image.size() > size_t(INT32_MAX)) {
        return false;
    }
    RAMFileClass file(Image.data(), static_cast<int32_t>(Image.size()));
    if (!file.Open(FILE_READ) || !Read_Index_From(file, 0, key)) {
        return false;
    }
    if (HasDigest) {
        SHAHasher sha;
        sha.Hash(Image.data() + DataStart, DataSize);
        uint8_t computed[DIGEST_SIZE];
        sha.Result(computed);
        // Read_Index_From has already checked that the data area and its digest fit in the file,
        // so this comparison stays inside Image.
        if (std::memcmp(computed, Image.data() + DataStart + DataSize, DIGEST_SIZE) != 0) {
            return false;
        }
    }
    // Points into Image while OwnsData stays false, so Free drops the pointer without deleting it.
    CachedData = Image.data() + DataStart;
    return true;
}

bool MixFileClass::Read_Index(const char* name, const PKey* key)
{
    GameFileClass file(name);
    Filename = Copy_Name(file.File_Name());
    if (Filename == nullptr || !file.Is_Available(0)) {
        return false;
    }

    // Where the archive lies: a disk file of its own, or a member of an
    // archive opened before, whose physical file then holds it.
    int64_t physical_start = 0;
    MixFileClass* parent = nullptr;
    int32_t member_offset = 0;
    // Both kinds of parent give the same physical start. With DataStart 1000 and a member at 200,
    // an uncached parent reports 1200, while a cached one reports 200 and DataStart is added here.
    if (Offset(Filename, nullptr, &parent, &member_offset, nullptr)) {
        // A cached parent serves the member from memory, so the file knows
        // nothing of where it lies.
        physical_start = int64_t{member_offset} + (parent->CachedData != nullptr ? parent->DataStart : 0);
        PhysicalName = Copy_Name(parent->PhysicalName);
    } else {
        PhysicalName = Copy_Name(Filename);
    }
    // Also null when the parent is held in memory and has no disk file, so an archive nested in
    // such a parent is not opened.
    if (PhysicalName == nullptr) {
        return false;
    }
    return Read_Index_From(file, physical_start, key);
}

bool MixFileClass::Read_Index_From(FileClass& file, int64_t physical_start, const PKey* key)
{
    FileStraw fstraw(file);
    PKStraw pstraw(BlowStraw::DECRYPT, Decipher_Random());
    Straw* source = &fstraw;

    uint8_t head[6];
    // Four bytes tell the forms apart. A zero first word means flags follow, and a fresh 6-byte
    // count and size are then read, deciphered if need be. Otherwise these bytes already start the
    // count and size, and two more complete them.
    if (fstraw.Get(head, 4) != 4) {
        return false;
    }
    const int64_t file_size = file.Size();
    if (Read_LE16(head) == 0) {
        const uint16_t flags = Read_LE16(head + 2);
        HasDigest = (flags & FLAG_DIGEST) != 0;
        IndexEnciphered = (flags & FLAG_ENCRYPTED) != 0;
        if (IndexEnciphered) {
            if (key == nullptr || key->Plain_Block_Size() < 1) {
                return false;
            }
            pstraw.Key(key);
            pstraw.Get_From(&fstraw);
            source = &pstraw;
        }
        if (source->Get(head, 6) != 6) {
            return false;
        }
    } else if (fstraw.Get(head + 4, 2) != 2) {
        return false;
    }
    // The count is signed 16-bit, so anything above 32767 turns negative and is refused. That also
    // keeps count * 12 far from overflow.
    const int32_t count = static_cast<int16_t>(Read_LE16(head));
    DataSize = static_cast<int32_t>(Read_LE32(head + 2));
    if (count < 0 || DataSize < 0) {
        return false;
    }

    // At least one element is allocated, so an archive without members still loads. On a later
    // failure Join_List deletes this array.
    IndexEntries = new (std::nothrow) MixIndexEntry[static_cast<size_t>(count > 0 ? count : 1)];
    if (IndexEntries == nullptr) {
        return false;
    }
    const int32_t index_bytes = count * 12;
    uint8_t* raw = new (std::nothrow) uint8_t[static_cast<size_t>(index_bytes > 0 ? index_bytes : 1)];
    if (raw == nullptr) {
        return false;
    }
    const bool complete = source->Get(raw, index_bytes) == index_bytes;

    // The data area must lie within the file, and every member within it. A
    // file without a size (a device) gives no position to trust.
    const int64_t position = file.Seek(0, FILE_SEEK_CURRENT);
    // end is measured within this file and start within the physical file. For an archive at
    // physical 1000 with 10 plain records in the flagged form, position is 4 + 6 + 120 = 130. With
    // 500 data bytes and a digest, end is 650 and start is 1130.
    const int64_t end = position + DataSize + (HasDigest ? DIGEST_SIZE : 0);
    const int64_t start = physical_start + position;
    // The last test keeps the physical position of every member within int32_t, which Offset
    // relies on when it adds DataStart.
    if (!complete || position < 0 || end > file_size || start + DataSize > INT32_MAX) {
        delete[] raw;
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* record = raw + 12 * i;
        IndexEntries[i] = {static_cast<int32_t>(Read_LE32(record)), static_cast<int32_t>(Read_LE32(record + 4)),
                           static_cast<int32_t>(Read_LE32(record + 8))};
    }
    delete[] raw;
    const auto inside = [this](const MixIndexEntry& entry) {
        // The sum is taken in 64 bits, as both numbers come from the file. With DataSize 100, an
        // entry at 90 of size 20 ends at 110 and is dropped.
        return entry.Offset >= 0 && entry.Size >= 0 && int64_t{entry.Offset} + entry.Size <= DataSize;
    };
    MixIndexEntry* const kept_end = std::stable_partition(IndexEntries, IndexEntries + count, inside);
    FileCount = static_cast<int32_t>(kept_end - IndexEntries);
    DroppedCount = count - FileCount;
    // Find searches by halves: an index out of order is put in order here.
    const auto by_crc = [](const MixIndexEntry& a, const MixIndexEntry& b) { return a.NameCRC < b.NameCRC; };
    if (!std::is_sorted(IndexEntries, kept_end, by_crc)) {
        // Stable, so among entries with equal CRCs the earliest in the index stays first, and that
        // is the one Find returns.
        std::stable_sort(IndexEntries, kept_end, by_crc);
    }
    DataStart = static_cast<int32_t>(start);
    return true;
}

MixFileClass::~MixFileClass()
{
    Free();
    delete[] Filename;
    delete[] PhysicalName;
    delete[] IndexEntries;
    Filename = nullptr;
    PhysicalName = nullptr;
    IndexEntries = nullptr;
    Unlink();
    // Remembered look-ups may still point at this archive and its deleted entries; moving the
    // counter stops them from being used.
    ListChanges.fetch_add(1, std::memory_order_acq_rel);
}

// Binary search over the first FileCount entries, which must be sorted by signed CRC; dropped
// entries are never found. The index holds no names, so an equal CRC counts as a match. With no
// entries, first equals last and the result is null.
const MixIndexEntry* MixFileClass::Find(int32_t crc) const
{
    const MixIndexEntry* first = IndexEntries;
    const MixIndexEntry* last = IndexEntries + FileCount;
    const MixIndexEntry* hit =
        std::lower_bound(first, last, crc, [](const MixIndexEntry& entry, int32_t value) { return entry.NameCRC < value; });
    return hit != last && hit->NameCRC == crc ? hit : nullptr;
}

bool MixFileClass::Offset(const char* name, const void** data, MixFileClass** archive, int32_t* offset,
                          int32_t* size)
{
    if (name == nullptr) {
        return false;
    }
    // Read before the list is walked: if an archive joins during the walk, the remembered result
    // carries the older number and is looked up again next time.
    const uint64_t changes = ListChanges.load(std::memory_order_acquire);
    const size_t length = std::strlen(name);
    // The comparison is exact, so the same name in another case walks the list again, though it
    // reaches the same entry.
    if (Last.Changes != changes || std::strcmp(Last.Name, name) != 0) {
        // A name too long to keep is looked up every time.
        const bool kept = length < sizeof(Last.Name);
        Last.Changes = kept ? changes : 0;
        std::memcpy(Last.Name, name, kept ? length + 1 : 1);
        Last.Name[kept ? length : 0] = 0;
        Last.Archive = nullptr;
        Last.Entry = nullptr;
        const int32_t crc = Name_CRC(name);
        for (MixFileClass* mix = Archives().First(); mix != nullptr; mix = mix->Next()) {
            if (const MixIndexEntry* entry = mix->Find(crc)) {
                Last.Archive = mix;
                Last.Entry = entry;
                break;
            }
        }
    }
    // Only the archive and entry are remembered. CachedData is read afresh on each call, so Cache
    // and Free need not move ListChanges.
    MixFileClass* const mix = Last.Archive;
    const MixIndexEntry* const entry = Last.Entry;
    // On a miss the outputs are left untouched, so callers set their own defaults first, as
    // Retrieve does.
    if (entry == nullptr) {
        return false;
    }
    if (archive != nullptr) {
        *archive = mix;
    }
    if (size != nullptr) {
        *size = entry->Size;
    }
    if (data != nullptr) {
        *data = mix->CachedData != nullptr ? mix->CachedData + entry->Offset : nullptr;
    }
    if (offset != nullptr) {
        *offset = entry->Offset + (mix->CachedData != nullptr ? 0 : mix->DataStart);
    }
    return true;
}

const void* MixFileClass::Retrieve(const char* name)
{
    const void* data = nullptr;
    Offset(name, &data);
    return data;
}

bool MixFileClass::Cache(const BufferClass* buffer)
{
    if (CachedData != nullptr) {
        return true;
    }
    // An archive held in memory takes its data back from Image; a buffer passed in is ignored.
    if (!Image.empty() && Is_Loaded()) {
        CachedData = Image.data() + DataStart;
        return true;
    }
    if (PhysicalName == nullptr || !Is_Loaded()) {
        return false;
    }
    // A block that is too small is passed over without an error and one is allocated instead. A
    // block that is used stays the caller's and must outlive the caching.
    if (buffer != nullptr && buffer->Data != nullptr && buffer->Size >= DataSize) {
        CachedData = static_cast<uint8_t*>(buffer->Data);
        OwnsData = false;
    } else {
        // At least one byte, because a null CachedData means "not cached" even for an archive with
        // an empty data area.
        CachedData = new (std::nothrow) uint8_t[static_cast<size_t>(DataSize > 0 ? DataSize : 1)];
        if (CachedData == nullptr) {
            OwnsData = false;
            return false;
        }
        OwnsData = true;
        // Bring the pages in before the read fills them.
        volatile uint8_t* touch = CachedData;
        // One write per 4096 bytes: a DataSize of 10000 touches 0, 4096 and 8192. The volatile
        // pointer keeps the compiler from removing these writes.
        for (int32_t i = 0; i < DataSize; i += 4096) {
            touch[i] = 0;
        }
        if (MixCacheCallBack != nullptr) {
            MixCacheCallBack();
        }
    }

    GameFileClass file;
    bool cached = false;
    // PhysicalName is already a disk path, so the archive look-up, which might find a member of
    // the same name, is bypassed.
    if (file.Open_Disk_File(PhysicalName)) {
        file.Bias(0);
        file.Bias(DataStart);
        FileStraw fstraw(file);
        SHAStraw sha;
        sha.Get_From(&fstraw);
        // With a digest, the data pass through the hasher on their way into memory. The stored
        // digest is then read from fstraw directly, so it does not enter the hash it is compared
        // with.
        Straw& source = HasDigest ? static_cast<Straw&>(sha) : static_cast<Straw&>(fstraw);
        if (source.Get(CachedData, DataSize) == DataSize) {
            cached = true;
            if (HasDigest) {
                uint8_t computed[DIGEST_SIZE];
                uint8_t stored[DIGEST_SIZE];
                sha.Result(computed);
                cached = fstraw.Get(stored, DIGEST_SIZE) == DIGEST_SIZE &&
                         std::memcmp(computed, stored, DIGEST_SIZE) == 0;
            }
        } else {
            file.Error(EIO, false, nullptr);
        }
    } else {
        file.Error(EIO, false, nullptr);
    }
    if (!cached) {
        // A failed read or a mismatch forgets the block, and deletes it only if it was allocated
        // here.
        Free();
    }
    return cached;
}

// After this, pointers into a block the archive owned are invalid, including those from Retrieve
// and those in open resident files. Calling it when nothing is cached does nothing.
void MixFileClass::Free()
{
    if (OwnsData) {
        delete[] CachedData;
    }
    CachedData = nullptr;
    OwnsData = false;
}

MixFileClass* MixFileClass::Finder(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (MixFileClass* mix = Archives().First(); mix != nullptr; mix = mix->Next()) {
        // Only the archive's side is stripped of its folder, so a name given with a path matches
        // nothing.
        if (mix->Filename != nullptr && Same_No_Case(Base_Name(mix->Filename), name)) {
            return mix;
        }
    }
    return nullptr;
}

bool MixFileClass::Cache_By_Name(const char* name, const BufferClass* buffer)
{
    MixFileClass* mix = Finder(name);
    return mix != nullptr && mix->Cache(buffer);
}

bool MixFileClass::Free_By_Name(const char* name)
{
    MixFileClass* mix = Finder(name);
    if (mix == nullptr) {
        return false;
    }
    // True means the archive was found, whether or not it had anything cached.
    mix->Free();
    return true;
}
