/*
 * Finds named samples in an index and data file pair, reads them, and keeps recently used ones in
 * fixed memory pools. Opening a bank loads and checks the whole entry table and sorts it, so a
 * sample's index is its place after sorting, not its place in the index file. A bank has one
 * current sample: SampleBank_Open_Sample chooses the file and sets BytesLeft, SampleBank_Read
 * counts it down and SampleBank_Close_Sample ends it. A cache miss goes through the same three
 * calls, so it replaces any sample being read from that bank.
 */
#include "audio/sample_bank.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "audio/audio_pool.h"
#include "audio/wave_header.h"
#include "io/file/bare_name.h"
#include "io/file/game_file.h"
#include "io/file/raw_file.h"
#include "platform/win32/file_names.h"

namespace {

const char INVALID_NAME[] = "Invalid";

// Built byte by byte, so the source needs no alignment and the host's byte order does not matter.
// The bytes 10 01 00 00 (hex) give 272.
int32_t Word_At(const uint8_t* bytes)
{
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24);
}

// Only ASCII letters are folded, whatever the locale, so sorting and lookup agree on the order.
unsigned char Fold(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Byte order with A..Z folded onto a..z.
int Compare_Names(const char* a, const char* b)
{
    // Both names must be terminated. A name that is the start of another sorts first, as its 0 is
    // below any other byte.
    for (;; ++a, ++b) {
        const unsigned char x = Fold(static_cast<unsigned char>(*a));
        const unsigned char y = Fold(static_cast<unsigned char>(*b));
        if (x != y || x == 0) {
            return int(x) - int(y);
        }
    }
}

// Looks no further than the 16 bytes of the field. The string functions may be used on a name only
// once this holds.
bool Name_Terminated(const SampleBankEntry& entry)
{
    return std::memchr(entry.Name, 0, sizeof(entry.Name)) != nullptr;
}

// The name with everything from its last "." replaced by the extension.
std::string With_Extension(const char* name, const char* extension)
{
    std::string base(name);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos) {
        base.erase(dot);
    }
    return base + extension;
}

// An entry that cannot play keeps its place with size 0.
bool Entry_Playable(const SampleBankEntry& entry, int64_t data_size)
{
    // The sum is made in 64 bits, as an offset and size of 2,000,000,000 each would overflow 32.
    if (entry.Offset < 0 || entry.Size < 0 || int64_t(entry.Offset) + entry.Size > data_size) {
        return false;
    }
    if (entry.Rate < int32_t(WAVE_MIN_RATE) || entry.Rate > int32_t(WAVE_MAX_RATE)) {
        return false;
    }
    if ((entry.Flags & SAMPLE_IMA_ADPCM) != 0) {
        const int32_t channels = (entry.Flags & SAMPLE_STEREO) != 0 ? 2 : 1;
        // Room for the 4-byte header of each channel and at least one byte of codes: from 5 bytes
        // for mono, 9 for stereo.
        return entry.BlockSize >= 4 * channels + 1 && entry.BlockSize <= SAMPLE_MAX_BLOCK;
    }
    return true;
}

bool Is_Folder(const char* path)
{
    const std::string resolved = Resolve_File_Name(path);
    struct stat facts {};
    return !resolved.empty() && stat(resolved.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

// ReadFile may point at the same file, so a caller that keeps the bank must also set ReadFile
// elsewhere.
void Delete_Loose(SampleBank* bank)
{
    delete bank->LooseFile;
    bank->LooseFile = nullptr;
}

// Also takes a half-built bank: its pointers start as null, and deleting null does nothing.
void Free_Bank(SampleBank* bank)
{
    delete bank->DataFile;
    Delete_Loose(bank);
    delete[] bank->Entries;
    delete bank;
}

// Reads the entry table from the open index; false when it is short or its
// count cannot fit in it.
bool Read_Entries(SampleBank* bank, FileClass* index)
{
    uint8_t header[SAMPLE_BANK_HEADER];
    if (index->Read(header, sizeof(header)) != int32_t(sizeof(header))) {
        return false;
    }
    const int32_t layout = Word_At(header + 4);
    const int32_t count = Word_At(header + 8);
    // An index without entries still opens, as a bank with a null table and a count of 0.
    if (count <= 0) {
        return true;
    }
    const int32_t entry_size = layout == SAMPLE_BANK_SHORT_LAYOUT ? SAMPLE_BANK_SHORT_ENTRY : SAMPLE_BANK_ENTRY;
    const int32_t size = index->Size();
    // Dividing the bytes present, rather than multiplying the count, cannot overflow, and it
    // bounds the allocation below. An index of 372 bytes has room for (372 - 12) / 36 = 10 long
    // entries.
    if (size < SAMPLE_BANK_HEADER || count > (size - SAMPLE_BANK_HEADER) / entry_size) {
        return false;
    }
    bank->Entries = new (std::nothrow) SampleBankEntry[size_t(count)]();
    if (bank->Entries == nullptr) {
        return false;
    }
    bank->Count = count;
    uint8_t bytes[SAMPLE_BANK_ENTRY];
    for (int32_t i = 0; i < count; ++i) {
        if (index->Read(bytes, entry_size) != entry_size) {
            return false;
        }
        SampleBankEntry& entry = bank->Entries[i];
        std::memcpy(entry.Name, bytes, SAMPLE_NAME_LENGTH);
        entry.Offset = Word_At(bytes + 16);
        entry.Size = Word_At(bytes + 20);
        entry.Rate = Word_At(bytes + 24);
        entry.Flags = uint32_t(Word_At(bytes + 28));
        // With block size 0, an IMA ADPCM entry of the short layout fails Entry_Playable and ends
        // up with size 0.
        entry.BlockSize = entry_size == SAMPLE_BANK_ENTRY ? Word_At(bytes + 32) : 0;
    }
    return true;
}

// Sorts the valid entries by name ahead of the invalid ones, and takes the
// sizes of entries that cannot play.
void Check_And_Sort(SampleBank* bank)
{
    const int64_t data_size = bank->DataFile->Size();
    SampleBankEntry* const begin = bank->Entries;
    SampleBankEntry* const end = begin + bank->Count;
    for (SampleBankEntry* entry = begin; entry != end; ++entry) {
        if (!Name_Terminated(*entry) || !Entry_Playable(*entry, data_size)) {
            entry->Size = 0;
        }
    }
    // This must come before the loop that writes terminators, after which every name would pass as
    // valid.
    SampleBankEntry* const valid_end = std::stable_partition(begin, end, Name_Terminated);
    bank->ValidCount = int32_t(valid_end - begin);
    for (SampleBankEntry* entry = valid_end; entry != end; ++entry) {
        // Lets the name be read as a C string, at the cost of its last character.
        entry->Name[SAMPLE_NAME_LENGTH - 1] = 0;
    }
    // Only the valid part is sorted, since Compare_Names needs terminators. Entries with equal
    // names end up in no fixed order.
    std::sort(begin, valid_end,
              [](const SampleBankEntry& a, const SampleBankEntry& b) { return Compare_Names(a.Name, b.Name) < 0; });
}

void Set_Folder(SampleBank* bank, const char* folder)
{
    bank->HasFolder = false;
    if (folder == nullptr) {
        return;
    }
    std::string path(folder);
    // One trailing separator is dropped and a backslash added below, so "Sounds", "Sounds/" and
    // "Sounds\" all become "Sounds\".
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) {
        path.pop_back();
    }
    // Leaves room for the backslash and the terminator: 258 characters at most. A longer path
    // leaves the bank without a folder.
    if (path.size() + 2 > sizeof(bank->Folder)) {
        return;
    }
    bank->HasFolder = !path.empty() && Is_Folder(path.c_str());
    path += '\\';
    std::memcpy(bank->Folder, path.c_str(), path.size() + 1);
}

// A loose WAV file of the entry's name in the folder: PCM only, as the
// entry records no compression.
bool Open_Loose(SampleBank* bank, SampleBankEntry& entry)
{
    // The name comes from the index file and becomes part of a path, so it must be a plain file
    // name.
    if (!Is_Bare_File_Name(entry.Name, SAMPLE_NAME_LENGTH - 1)) {
        return false;
    }
    const std::string path = std::string(bank->Folder) + entry.Name + ".wav";
    bank->LooseFile = new RawFileClass();
    bank->LooseFile->Set_Name(path.c_str());
    AudioFormat format{};
    int32_t data_size = 0;
    // The order matters: the header is read only from an open file, and the format is looked at
    // only once it has been filled in. Sample reads then go on from where the header reader left
    // the file.
    if (!bank->LooseFile->Is_Available() || bank->LooseFile->Open(FILE_READ) == 0 ||
        !AudioFormat_Read_Wave(bank->LooseFile, &format, &data_size) || format.Compression != AUDIO_PCM) {
        Delete_Loose(bank);
        return false;
    }
    // SampleBank_Get_Format now describes the loose file; 16-bit stereo gives 2 + 4 + 1 = 7. The
    // entry's size still tells of the data file, and the loose length is held in BytesLeft alone.
    entry.Flags = SAMPLE_LOOSE | (format.BytesPerSample == 2 ? SAMPLE_16BIT : 0) |
                  (format.Channels == 2 ? SAMPLE_STEREO : 0);
    entry.Rate = format.Rate;
    bank->BytesLeft = data_size;
    bank->ReadFile = bank->LooseFile;
    return true;
}

// Passes null through, so a loop can test the record itself for the list's end.
CachedSample* Record_Of(AudioNode* node)
{
    return node != nullptr ? Audio_Record<CachedSample>(node) : nullptr;
}

// Gives a record's blocks and the record back to their pools.
void Free_Record(SampleCache* cache, CachedSample* sample)
{
    // SampleCache_Load also calls this for a record not yet in the list, which is why it sets up
    // the node and the buffer before anything can fail.
    AudioNode_Remove(&sample->Node);
    while (AudioNode* node = AudioList_First(&sample->Buffer.Blocks)) {
        AudioNode_Remove(node);
        auto* block = Audio_Record<AudioBufferBlock>(node);
        AudioBufferBlock_Detach(block);
        AudioPool_Release(cache->Blocks, block);
    }
    AudioPool_Release(cache->Records, sample);
}

// Frees the least recently used unlocked record; false when all are
// locked.
bool Evict_Least_Used(SampleCache* cache)
{
    // Going backwards from the list head starts at the tail. SampleCache_Load puts each record it
    // returns at the front, so the tail is the one longest unused.
    for (AudioNode* node = AudioNode_Prev(&cache->List); node != nullptr; node = AudioNode_Prev(node)) {
        CachedSample* sample = Record_Of(node);
        if (sample->LockCount == 0) {
            Free_Record(cache, sample);
            // The walk must end here, as the node went back to the pool with its record.
            return true;
        }
    }
    return false;
}

}  // namespace

SampleBank* SampleBank_Open(const char* name, const char* folder)
{
    if (name == nullptr) {
        return nullptr;
    }
    const std::string index_name = With_Extension(name, ".idx");
    const std::string data_name = With_Extension(name, ".bag");
    auto* index = new GameFileClass(index_name.c_str());
    if (!index->Is_Available()) {
        delete index;
        return nullptr;
    }
    auto* data = new GameFileClass(data_name.c_str());
    if (!data->Is_Available()) {
        delete index;
        delete data;
        return nullptr;
    }
    return SampleBank_Open_Files(index, data, folder);
}

SampleBank* SampleBank_Open_Files(FileClass* index, FileClass* data, const char* folder)
{
    auto* bank = new SampleBank{};
    bank->DataFile = data;
    index->Open(FILE_READ);
    data->Open(FILE_READ);
    const bool read = Read_Entries(bank, index);
    // The index is needed only for the table, so it goes whether or not the read worked. The data
    // file already belongs to the bank and goes with it.
    delete index;
    if (!read) {
        Free_Bank(bank);
        return nullptr;
    }
    Check_And_Sort(bank);
    Set_Folder(bank, folder);
    return bank;
}

void SampleBank_Close(SampleBank* bank)
{
    if (bank != nullptr) {
        Free_Bank(bank);
    }
}

int32_t SampleBank_Find(const SampleBank* bank, const char* name)
{
    if (bank == nullptr || name == nullptr) {
        return -1;
    }
    int32_t low = 0;
    // Only valid entries are sorted and searched. An empty bank gives high = -1, so the loop never
    // runs. Among equal names, whichever the halving meets first is returned.
    int32_t high = bank->ValidCount - 1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const int order = Compare_Names(name, bank->Entries[middle].Name);
        if (order == 0) {
            return middle;
        }
        if (order < 0) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return -1;
}

const char* SampleBank_Name(const SampleBank* bank, int32_t index)
{
    // The limit is ValidCount, while SampleBank_Size goes up to Count: an invalid entry has a size
    // of 0 but no name of its own.
    if (bank == nullptr || index < 0 || index >= bank->ValidCount) {
        return INVALID_NAME;
    }
    return bank->Entries[index].Name;
}

int32_t SampleBank_Size(const SampleBank* bank, int32_t index)
{
    if (bank == nullptr || index < 0 || index >= bank->Count) {
        return 0;
    }
    return bank->Entries[index].Size;
}

// Neither argument is checked. The pointer leads into the bank's own table and lasts until the
// bank is closed; changing a name through it would break the order SampleBank_Find relies on.
SampleBankEntry* SampleBank_Entry(SampleBank* bank, int32_t index)
{
    return &bank->Entries[index];
}

int32_t SampleBank_Count(const SampleBank* bank)
{
    return bank != nullptr ? bank->Count : 0;
}

void SampleBank_Get_Format(const SampleBank* bank, int32_t index, AudioFormat* format)
{
    const SampleBankEntry& entry = bank->Entries[index];
    format->Kind = AUDIO_FORMAT_KIND;
    format->Rate = entry.Rate;
    format->Channels = (entry.Flags & SAMPLE_STEREO) != 0 ? 2 : 1;
    format->BlockSize = entry.BlockSize;
    // IMA ADPCM decodes to 16-bit samples, so it counts as 2 bytes per sample whatever the 16-bit
    // flag says.
    if ((entry.Flags & SAMPLE_IMA_ADPCM) != 0) {
        format->Compression = AUDIO_IMA_ADPCM;
        format->BytesPerSample = 2;
    } else {
        format->Compression = AUDIO_PCM;
        format->BytesPerSample = (entry.Flags & SAMPLE_16BIT) != 0 ? 2 : 1;
    }
}

void SampleBank_Set_Format(SampleBank* bank, int32_t index, const AudioFormat* format)
{
    SampleBankEntry& entry = bank->Entries[index];
    // The flags are replaced as a whole, so the entry reads as PCM from here on. Offset and size
    // stay.
    entry.Flags = (format->Channels == 2 ? SAMPLE_STEREO : 0) | (format->BytesPerSample == 2 ? SAMPLE_16BIT : 0);
    entry.Rate = format->Rate;
}

bool SampleBank_Open_Sample(SampleBank* bank, int32_t index)
{
    if (bank == nullptr || index < 0 || index >= bank->Count) {
        return false;
    }
    SampleBankEntry& entry = bank->Entries[index];
    Delete_Loose(bank);
    // The data file is set up first, and a loose file then takes over ReadFile and BytesLeft. If
    // Open_Loose fails, the bank is still ready to read its own data.
    bank->ReadFile = bank->DataFile;
    bank->BytesLeft = entry.Size;
    bool result = bank->DataFile->Seek(entry.Offset, FILE_SEEK_START) == entry.Offset && entry.Size != 0;
    // A loose file counts even when result is false, so an entry of size 0 can still be heard
    // through one. Invalid entries are left out, as their names were cut short.
    if (bank->HasFolder && index < bank->ValidCount && Open_Loose(bank, entry)) {
        return true;
    }
    return result;
}

int32_t SampleBank_Read(SampleBank* bank, void* buffer, int32_t n)
{
    if (bank->ReadFile == nullptr) {
        return 0;
    }
    // Keeps a read from running on into the next sample's data. With 100 bytes left, reads of 64
    // return 64, then 36, then 0. A failed read also returns 0 and leaves BytesLeft alone.
    const int32_t wanted = std::min(n, bank->BytesLeft);
    if (wanted <= 0) {
        return 0;
    }
    const int32_t read = bank->ReadFile->Read(buffer, wanted);
    if (read < 0) {
        return 0;
    }
    bank->BytesLeft -= read;
    return read;
}

void SampleBank_Close_Sample(SampleBank* bank)
{
    // Cleared first, so ReadFile never points at a deleted loose file. The data file stays open
    // for the next sample.
    bank->ReadFile = nullptr;
    Delete_Loose(bank);
}

SampleCache* SampleCache_Create(SampleBank* bank, int32_t total_bytes, int32_t records, int32_t block_size)
{
    if (block_size < 1 || total_bytes < 1) {
        return nullptr;
    }
    auto* cache = new SampleCache{};
    cache->Bank = bank;
    cache->BlockSize = block_size;
    AudioList_Init(&cache->List);
    // Each pool element holds a block record with its data straight after it, so fewer blocks fit
    // than total_bytes / block_size. If the record took 32 bytes, 65,536 bytes would give 15
    // blocks of 4,096, not 16. The sum is 64-bit because block_size may be close to the int32_t
    // limit.
    const int64_t element = int64_t(sizeof(AudioBufferBlock)) + block_size;
    cache->Blocks = element <= INT32_MAX ? AudioPool_Create(int32_t(total_bytes / element), int32_t(element)) : nullptr;
    cache->Records = AudioPool_Create(records, int32_t(sizeof(CachedSample)));
    if (cache->Blocks == nullptr || cache->Records == nullptr) {
        SampleCache_Destroy(cache);
        return nullptr;
    }
    return cache;
}

void SampleCache_Destroy(SampleCache* cache)
{
    if (cache == nullptr) {
        return;
    }
    // Records exist only if both pools were made, and freeing one needs both. They are freed
    // whatever their lock count, so no pointer to a sample may be used afterwards.
    if (cache->Blocks != nullptr && cache->Records != nullptr) {
        while (CachedSample* sample = Record_Of(AudioList_First(&cache->List))) {
            Free_Record(cache, sample);
        }
    }
    if (cache->Blocks != nullptr) {
        AudioPool_Destroy(cache->Blocks);
    }
    if (cache->Records != nullptr) {
        AudioPool_Destroy(cache->Records);
    }
    delete cache;
}

CachedSample* SampleCache_Load(SampleCache* cache, int32_t index)
{
    for (AudioNode* node = AudioList_First(&cache->List); node != nullptr; node = AudioList_Next(node)) {
        CachedSample* sample = Record_Of(node);
        // An invalidated record is passed over, so the sample is read afresh while the old copy
        // waits for eviction.
        if (sample->Index == index && sample->Valid) {
            AudioNode_Remove(node);
            AudioList_Add_Head(&cache->List, node);
            return sample;
        }
    }
    SampleBank* bank = cache->Bank;
    // Opened before any memory is taken, so a sample that cannot be read evicts nothing.
    if (!SampleBank_Open_Sample(bank, index)) {
        return nullptr;
    }
    void* memory = AudioPool_Alloc(cache->Records);
    // One eviction frees exactly one record, so a single try is enough. It fails only when every
    // record is locked.
    if (memory == nullptr && Evict_Least_Used(cache)) {
        memory = AudioPool_Alloc(cache->Records);
    }
    if (memory == nullptr) {
        SampleBank_Close_Sample(bank);
        return nullptr;
    }
    auto* sample = new (memory) CachedSample{};
    AudioNode_Init(&sample->Node);
    sample->Index = index;
    sample->Owner = cache;
    AudioBuffer_Init(&sample->Buffer);
    sample->Buffer.Format = &sample->Format;
    // Taken from BytesLeft and not from the entry's size, which is wrong for a loose file. With
    // blocks of 4,096, a sample of 10,000 bytes takes blocks of 4,096, 4,096 and 1,808.
    int32_t left = bank->BytesLeft;
    while (left > 0) {
        const int32_t n = std::min(cache->BlockSize, left);
        void* element = AudioPool_Alloc(cache->Blocks);
        // This has to loop, as an evicted record may have had no blocks to give back. The record
        // being filled is not in the list yet, so it cannot be evicted here.
        while (element == nullptr && Evict_Least_Used(cache)) {
            element = AudioPool_Alloc(cache->Blocks);
        }
        if (element == nullptr) {
            Free_Record(cache, sample);
            SampleBank_Close_Sample(bank);
            return nullptr;
        }
        auto* block = static_cast<AudioBufferBlock*>(element);
        AudioBufferBlock_Init(block, reinterpret_cast<uint8_t*>(block + 1), n);
        // The block joins the chain before it is filled, so Free_Record gives it back too if the
        // read falls short.
        AudioBuffer_Add_Block(&sample->Buffer, block);
        if (SampleBank_Read(bank, block->Data, n) != n) {
            Free_Record(cache, sample);
            SampleBank_Close_Sample(bank);
            return nullptr;
        }
        left -= n;
    }
    // Read only after the sample was opened, since a loose file changes the entry's rate and
    // flags.
    SampleBank_Get_Format(bank, index, &sample->Format);
    AudioList_Add_Head(&cache->List, &sample->Node);
    sample->Valid = true;
    SampleBank_Close_Sample(bank);
    return sample;
}

// Unlike SampleCache_Load, this reads nothing and does not move the record to the front, so a
// lookup does not put off its eviction.
CachedSample* SampleCache_Find(SampleCache* cache, int32_t index)
{
    for (AudioNode* node = AudioList_First(&cache->List); node != nullptr; node = AudioList_Next(node)) {
        CachedSample* sample = Record_Of(node);
        if (sample->Index == index && sample->Valid) {
            return sample;
        }
    }
    return nullptr;
}

// Only marks the records. Their memory stays in use and their buffers stay intact, so holders of a
// locked sample can finish with it.
void SampleCache_Invalidate(SampleCache* cache)
{
    for (AudioNode* node = AudioList_First(&cache->List); node != nullptr; node = AudioList_Next(node)) {
        Record_Of(node)->Valid = false;
    }
}

bool SampleCache_Evict_One(SampleCache* cache)
{
    return Evict_Least_Used(cache);
}

void CachedSample_Lock(CachedSample* sample)
{
    ++sample->LockCount;
}

void CachedSample_Unlock(CachedSample* sample)
{
    // An unlock too many is ignored; a negative count would keep the record from ever being
    // evicted, as eviction looks for exactly 0.
    if (sample->LockCount > 0) {
        --sample->LockCount;
    }
}

int32_t CachedSample_Lock_Count(const CachedSample* sample)
{
    return sample->LockCount;
}

int32_t CachedSample_Index(const CachedSample* sample)
{
    return sample->Index;
}

// The buffer is part of the record, so hold a lock while using it: a later SampleCache_Load may
// evict an unlocked record.
AudioBuffer* CachedSample_Buffer(CachedSample* sample)
{
    return &sample->Buffer;
}

// Frees the record even while it is locked, and the pointer is dead afterwards.
void CachedSample_Free(CachedSample* sample)
{
    Free_Record(sample->Owner, sample);
}
