/*
 * Serves one file name from any of three places: the memory of a cached archive, a window of the
 * archive's disk file, or a plain file through CDFileClass. Open makes the choice. If it leaves
 * bytes in Data, the object is resident, and Read, Seek, Size and Write test that first before
 * falling back to the base class. Close ends either state, so Open and Open_Disk_File both begin
 * with it. Load_File_Data wraps the sequence for callers that want the whole contents at once.
 */
#include "io/file/game_file.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "io/file/cd.h"
#include "io/file/mix_file.h"

GameFileClass::GameFileClass(const char* name)
{
    if (name != nullptr) {
        GameFileClass::Set_Name(name);
    }
}

GameFileClass::~GameFileClass()
{
    GameFileClass::Close();
}

const char* GameFileClass::Set_Name(const char* name)
{
    if (name != nullptr && MixFileClass::Offset(name)) {
        return BufferIOFileClass::Set_Name(name);
    }
    return CDFileClass::Set_Name(name);
}

bool GameFileClass::Is_Available(int32_t forced)
{
    if (Is_Resident() || MixFileClass::Offset(File_Name())) {
        return true;
    }
    return CDFileClass::Is_Available(forced);
}

bool GameFileClass::Exists(const char* name)
{
    return name != nullptr && (MixFileClass::Offset(name) || CDFileClass::Exists(name));
}

bool GameFileClass::Is_Open() const
{
    return Is_Resident() || CDFileClass::Is_Open();
}

int32_t GameFileClass::Open_Disk_File(const char* path)
{
    Close();
    // This replaces the object's name, so a caller that wants to keep its own name must put it
    // back afterwards.
    BufferIOFileClass::Set_Name(path);
    return BufferIOFileClass::Open(FILE_READ);
}

int32_t GameFileClass::Open(int32_t rights)
{
    Close();
    const void* data = nullptr;
    MixFileClass* archive = nullptr;
    int32_t offset = 0;
    int32_t size = 0;
    // Any write right skips the archives, even when one of them holds the name.
    if ((rights & FILE_WRITE) != 0 || File_Name() == nullptr ||
        !MixFileClass::Offset(File_Name(), &data, &archive, &offset, &size)) {
        return CDFileClass::Open(rights);
    }
    if (data != nullptr) {
        // The bytes still belong to the archive, which must stay cached until this object is
        // closed.
        Data = BufferClass(const_cast<void*>(data), size);
        Position = 0;
        Rights = rights;
        return 1;
    }
    // The archive's own file, narrowed to the member; the member's name stays.
    const std::string member = File_Name();
    if (!Open_Disk_File(archive->PhysicalName)) {
        BufferIOFileClass::Set_Name(member.c_str());
        return 0;
    }
    BufferIOFileClass::Set_Name(member.c_str());
    Rights = rights;
    // With no cached data, Offset gave a position in the physical file, so it can serve as the
    // start of the window directly.
    Bias(offset, size);
    return 1;
}

int32_t GameFileClass::Read(void* buffer, int32_t size)
{
    if (!Is_Resident()) {
        return CDFileClass::Read(buffer, size);
    }
    QuietFileReads = false;
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const int32_t left = Data.Size - Position;
    // Reads stop at the member's end: with Size 10 and Position 7, a request for 5 copies 3 and
    // returns 3.
    const int32_t n = size < left ? size : left;
    std::memcpy(buffer, static_cast<const uint8_t*>(Data.Data) + Position, static_cast<size_t>(n));
    Position += n;
    return n;
}

int32_t GameFileClass::Seek(int32_t position, int32_t direction)
{
    if (!Is_Resident()) {
        return CDFileClass::Seek(position, direction);
    }
    // Summed in 64 bits so that a large step can't overflow before it is clamped to 0..Size. With
    // Size 100 and Position 90, a step of 20 from the current place ends at 100. A direction other
    // than current or end counts from the start.
    int64_t at = position;
    if (direction == FILE_SEEK_CURRENT) {
        at += Position;
    } else if (direction == FILE_SEEK_END) {
        at += Data.Size;
    }
    Position = static_cast<int32_t>(at < 0 ? 0 : (at > Data.Size ? Data.Size : at));
    return Position;
}

int32_t GameFileClass::Size()
{
    if (Is_Resident()) {
        return Data.Size;
    }
    int32_t size = 0;
    // An unopened member's length comes straight from the archive index, without touching the
    // disk.
    if (!CDFileClass::Is_Open() && File_Name() != nullptr &&
        MixFileClass::Offset(File_Name(), nullptr, nullptr, nullptr, &size)) {
        return size;
    }
    return CDFileClass::Size();
}

int32_t GameFileClass::Write(const void* buffer, int32_t size)
{
    if (Is_Resident()) {
        Error(EACCES, false, File_Name());
        return 0;
    }
    return CDFileClass::Write(buffer, size);
}

void GameFileClass::Close()
{
    Data = BufferClass();
    Position = 0;
    CDFileClass::Close();
}

void GameFileClass::Error(int32_t, bool, const char*)
{
    Disc_Swap().Require_Disc(RequiredDisc);
}

void* Load_File_Data(const char* name, bool& allocated)
{
    allocated = false;
    if (name == nullptr) {
        return nullptr;
    }
    // This pointer leads into the archive's own cached block: the caller must not free it, and it
    // lasts only as long as that block.
    if (const void* cached = MixFileClass::Retrieve(name)) {
        return const_cast<void*>(cached);
    }
    GameFileClass file(name);
    if (!file.Is_Available()) {
        return nullptr;
    }
    const int32_t size = file.Size();
    // An empty file gives null too, the same answer as a missing one.
    if (size <= 0) {
        return nullptr;
    }
    auto* data = new (std::nothrow) uint8_t[size_t(size)];
    if (data == nullptr) {
        return nullptr;
    }
    if (file.Read(data, size) != size) {
        delete[] data;
        return nullptr;
    }
    allocated = true;
    return data;
}
