/*
 * Supplies the default settings and two built-in callbacks, one answering stream operations with
 * POSIX file calls, the other answering memory operations from the heap. Open stores its
 * descriptor in the player's settings copy and the other stream operations work on that, so open
 * must come first. Stream operations answer 0 for success and 1 for failure, whereas an allocation
 * answers with an address, or 0.
 */
#include "graphics/movie/vqa/vqa_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "graphics/movie/vqa/vqa_player.h"

void VQA_DefaultConfig(VQASettings* settings)
{
    if (settings != nullptr) {
        *settings = VQASettings{};
    }
}

namespace {

bool Read_All(int fd, uint8_t* buffer, intptr_t bytes)
{
    // A read may bring fewer bytes than asked for, so the loop goes on until all have come; end of
    // file fails like an error, and a request for 0 bytes succeeds at once.
    while (bytes > 0) {
        const ssize_t n = ::read(fd, buffer, static_cast<size_t>(bytes));
        if (n <= 0) {
            return false;
        }
        buffer += n;
        bytes -= n;
    }
    return bytes == 0;
}

}  // namespace

intptr_t VQA_File_Stream(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2)
{
    if (player == nullptr) {
        return 1;
    }
    int32_t& fd = player->Config.FileHandle;
    switch (op) {
    case VQA_STREAM_OPEN:
        fd = ::open(reinterpret_cast<const char*>(a1), O_RDONLY | O_CLOEXEC);
        return fd >= 0 ? 0 : 1;
    case VQA_STREAM_CLOSE:
        if (fd >= 0) {
            ::close(fd);
            // With -1 stored, a second close does nothing and a later read fails instead of using
            // a stale descriptor.
            fd = -1;
        }
        return 0;
    case VQA_STREAM_READ:
        return fd >= 0 && a2 >= 0 && Read_All(fd, reinterpret_cast<uint8_t*>(a1), a2) ? 0 : 1;
    case VQA_STREAM_SEEK:
        return fd >= 0 && ::lseek(fd, static_cast<off_t>(a2), a1 == 0 ? SEEK_SET : SEEK_CUR) >= 0 ? 0 : 1;
    case VQA_STREAM_TOUCH: {
        // Read the byte before the target so that it has been touched.
        uint8_t byte;
        if (fd < 0) {
            return 1;
        }
        const int whence = a1 == 0 ? SEEK_SET : SEEK_CUR;
        if (a2 > 0) {
            // Offset 100 from the start seeks to 99 and reads one byte, which leaves the position
            // at 100.
            return ::lseek(fd, static_cast<off_t>(a2 - 1), whence) >= 0 && ::read(fd, &byte, 1) == 1 ? 0 : 1;
        }
        // With no forward offset, the target byte itself is read and the position is then moved
        // back over it.
        return ::lseek(fd, static_cast<off_t>(a2), whence) >= 0 && ::read(fd, &byte, 1) == 1 &&
                       ::lseek(fd, -1, SEEK_CUR) >= 0
                   ? 0
                   : 1;
    }
    case VQA_STREAM_SIZE: {
        struct stat info;
        if (fd < 0 || a1 == 0 || ::fstat(fd, &info) != 0) {
            return 1;
        }
        *reinterpret_cast<int64_t*>(a1) = info.st_size;
        return 0;
    }
    default:
        return 1;
    }
}

intptr_t VQA_Heap_Memory(VQAPlayer*, int32_t op, intptr_t a1, intptr_t a2)
{
    switch (op) {
    case VQA_MEMORY_ALLOC:
        return a2 > 0 ? reinterpret_cast<intptr_t>(std::calloc(static_cast<size_t>(a2), 1)) : 0;
    case VQA_MEMORY_FREE:
        std::free(reinterpret_cast<void*>(a1));
        return 0;
    case VQA_MEMORY_LOCK:
    case VQA_MEMORY_UNLOCK:
        return a1;
    case VQA_MEMORY_AVAILABLE:
        if (a1 != 0) {
            *reinterpret_cast<int64_t*>(a1) = -1;
        }
        return 0;
    default:
        return 0;
    }
}
