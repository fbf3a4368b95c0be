#pragma once
#include <cstdint>

#include "audio/audio_buffer.h"
#include "audio/audio_format.h"
#include "audio/audio_list.h"

class FileClass;
class RawFileClass;
struct AudioPool;

// Flags of a bank entry.
constexpr uint32_t SAMPLE_STEREO = 0x1;
// Set by a loose file's override; no effect on the format.
constexpr uint32_t SAMPLE_LOOSE = 0x2;
constexpr uint32_t SAMPLE_16BIT = 0x4;
constexpr uint32_t SAMPLE_IMA_ADPCM = 0x8;

// Entry layouts of an index file: the word at offset 4.
constexpr int32_t SAMPLE_BANK_SHORT_LAYOUT = 1;
constexpr int32_t SAMPLE_BANK_SHORT_ENTRY = 32;
constexpr int32_t SAMPLE_BANK_ENTRY = 36;
constexpr int32_t SAMPLE_BANK_HEADER = 12;
constexpr int32_t SAMPLE_NAME_LENGTH = 16;
// The largest IMA ADPCM block an entry may give.
constexpr int32_t SAMPLE_MAX_BLOCK = 65536;
constexpr int32_t SAMPLE_FOLDER_LENGTH = 260;

// One sample of a bank (the index file's 36-byte form, little-endian; the
// 32-byte form has no block size).
struct SampleBankEntry {
    char Name[SAMPLE_NAME_LENGTH];
    int32_t Offset;
    int32_t Size;
    int32_t Rate;
    uint32_t Flags;
    int32_t BlockSize;
};
static_assert(sizeof(SampleBankEntry) == SAMPLE_BANK_ENTRY);

// A bank of samples: the index ("NAME.idx": a 12-byte header of a word left
// unread, the entry layout and the entry count, then the entries) and the
// data file ("NAME.bag"), kept open, from which one sample at a time is
// read. Entries are sorted by name with A..Z folded onto a..z. An entry
// whose name fills its 16 bytes without a terminator is invalid: it sorts
// after the valid ones, is never found and is named "Invalid". An entry
// whose data lie outside the data file or whose format cannot play (a rate
// outside the WAV reader's bounds, an IMA ADPCM block that cannot hold its
// headers or above 65,536 bytes) has size 0 and never plays.
struct SampleBank {
    SampleBankEntry* Entries;
    int32_t Count;
    // The loose-sample folder, ending in "\" once set.
    char Folder[SAMPLE_FOLDER_LENGTH];
    FileClass* DataFile;
    RawFileClass* LooseFile;
    bool HasFolder;
    FileClass* ReadFile;
    int32_t BytesLeft;
    // Entries [0, ValidCount) are the valid ones, sorted.
    int32_t ValidCount;
};

// Opens NAME.idx and NAME.bag (the name cut at its last ".") through the
// archives and the data folders; null when either is missing or the index
// is short or damaged. A folder (or null) of loose WAV files may override
// samples by name.
SampleBank* SampleBank_Open(const char* name, const char* folder);
// The same over files already made; takes both (the index is deleted once
// read, the data file is kept), also on failure.
SampleBank* SampleBank_Open_Files(FileClass* index, FileClass* data, const char* folder);
void SampleBank_Close(SampleBank* bank);
// Case ignored; -1 when there is none.
int32_t SampleBank_Find(const SampleBank* bank, const char* name);
const char* SampleBank_Name(const SampleBank* bank, int32_t index);
int32_t SampleBank_Size(const SampleBank* bank, int32_t index);
SampleBankEntry* SampleBank_Entry(SampleBank* bank, int32_t index);
int32_t SampleBank_Count(const SampleBank* bank);
// Kind, rate, channels, bytes per sample, compression and block size from
// the entry; the other fields are left as they were.
void SampleBank_Get_Format(const SampleBank* bank, int32_t index, AudioFormat* format);
void SampleBank_Set_Format(SampleBank* bank, int32_t index, const AudioFormat* format);
// Makes the entry the one SampleBank_Read reads; false when its data cannot
// be read (a loose file of its name may stand in).
bool SampleBank_Open_Sample(SampleBank* bank, int32_t index);
int32_t SampleBank_Read(SampleBank* bank, void* buffer, int32_t n);
void SampleBank_Close_Sample(SampleBank* bank);

struct SampleCache;

// A sample read into the cache: a chain of blocks of the cache's pool. A
// record whose lock count is above 0 is never evicted.
struct CachedSample {
    AudioNode Node;
    int32_t LockCount;
    int32_t Index;
    bool Valid;
    AudioBuffer Buffer;
    AudioFormat Format;
    SampleCache* Owner;
};

// Recently used samples, most recent first, in fixed pools made at once.
struct SampleCache {
    SampleBank* Bank;
    AudioPool* Blocks;
    AudioPool* Records;
    AudioList List;
    int32_t BlockSize;
};

// Null when the pools cannot be made (total_bytes must hold one block and
// block record, records must be at least 1).
SampleCache* SampleCache_Create(SampleBank* bank, int32_t total_bytes, int32_t records, int32_t block_size);
void SampleCache_Destroy(SampleCache* cache);
// The sample, from the cache or read into it (evicting unlocked records
// from the least recently used on); null when it cannot be read or does not
// fit.
CachedSample* SampleCache_Load(SampleCache* cache, int32_t index);
CachedSample* SampleCache_Find(SampleCache* cache, int32_t index);
void SampleCache_Invalidate(SampleCache* cache);
bool SampleCache_Evict_One(SampleCache* cache);
void CachedSample_Lock(CachedSample* sample);
void CachedSample_Unlock(CachedSample* sample);
int32_t CachedSample_Lock_Count(const CachedSample* sample);
int32_t CachedSample_Index(const CachedSample* sample);
AudioBuffer* CachedSample_Buffer(CachedSample* sample);
void CachedSample_Free(CachedSample* sample);
