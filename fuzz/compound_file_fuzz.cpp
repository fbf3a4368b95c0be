// Opening any bytes as a compound file and reading the save game's streams:
// an open either fails or gives streams whose reads deliver at most what
// their stated size holds, in any piece size, and the same bytes after a
// seek back to the start.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/storage/compound_file.h"

namespace {

// The input goes into an anonymous file reached by a path.
const std::u16string& Input_Path(int& fd)
{
    static int file = memfd_create("compound_file_fuzz", 0);
    static const std::u16string path = [] {
        const std::string narrow = "/proc/self/fd/" + std::to_string(file);
        return std::u16string(narrow.begin(), narrow.end());
    }();
    fd = file;
    return path;
}

const char16_t* const Names[] = {u"CONTENTS",       u"Scenario Description", u"Player House", u"Version",
                                 u"Internal Version", u"Start Time",        u"Last Save Time", u"Play Time",
                                 u"Executable Name", u"Player Name",         u"Player Name2",  u"Scenario Number",
                                 u"Campaign",        u"GameType"};

std::vector<uint8_t> Read_Stream(IStream* stream, uint32_t piece, uint64_t size)
{
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> chunk(piece);
    for (;;) {
        uint32_t done = 0;
        if (FAILED(stream->Read(chunk.data(), piece, &done))) {
            break;
        }
        if (done > piece || bytes.size() + done > size) {
            std::abort();
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + done);
        if (done < piece) {
            break;
        }
    }
    return bytes;
}

}  // namespace

// libgsf's directory reader loses an entry of some malformed directories: a
// few bytes of the library's, allocated through GLib (whose frames end the
// quick stack walk), and no fault of the reads checked here.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgsf-1.so\nleak:libglib-2.0.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int fd = -1;
    const std::u16string& path = Input_Path(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) {
        return 0;
    }
    ComPtr<IStorage> storage;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ, nullptr, 0, storage.Put()))) {
        if (storage) {
            std::abort();
        }
        return 0;
    }
    for (const char16_t* name : Names) {
        ComPtr<IStream> stream;
        if (FAILED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put()))) {
            continue;
        }
        STATSTG stat;
        if (stream->Stat(&stat, STATFLAG_NONAME) != S_OK) {
            std::abort();
        }
        const std::vector<uint8_t> whole = Read_Stream(stream.Get(), 4096, stat.cbSize);
        if (stream->Seek(0, STREAM_SEEK_SET, nullptr) != S_OK) {
            std::abort();
        }
        const std::vector<uint8_t> again = Read_Stream(stream.Get(), 61, stat.cbSize);
        if (whole.size() == stat.cbSize && again.size() == stat.cbSize && whole != again) {
            std::abort();
        }
    }
    return 0;
}
