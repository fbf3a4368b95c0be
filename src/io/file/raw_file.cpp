/*
 * Maps the file interface onto a POSIX descriptor and translates positions between the physical
 * file and an optional window of BiasLength bytes at BiasStart. Read, Write and Size open a closed
 * file for the length of one call. Seek works in window positions on top of Raw_Seek, which works
 * in physical ones. Size caches its answer in BiasLength, the field that also bounds a window, so
 * a measured file is then handled like a window from 0. Opens that may create a file and
 * successful deletes raise one counter shared by the process.
 */
#include "io/file/raw_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "platform/win32/file_names.h"

namespace {

std::atomic<uint64_t> DiskChanges{0};

// Saturates instead of wrapping: a size of 3 GiB comes out as 2147483647, not as a negative
// number.
int32_t Clamp_To_Int32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Opens the resolved name; directories are not files and fail with EISDIR.
// What is only read must be a regular file (else EINVAL): a pipe would hold
// the open until a writer came, a device could read without end.
int Open_Descriptor(const char* name, int flags)
{
    const std::string path = Resolve_File_Name(name);
    const bool reading = (flags & O_ACCMODE) == O_RDONLY;
    // O_NONBLOCK lets the open of a pipe without a writer return at once, so that the type check
    // below can refuse it. It is taken off again before the descriptor is handed out.
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | (reading ? O_NONBLOCK : 0), 0666);
    if (fd < 0) {
        return -1;
    }
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    // For writing, only a folder is refused, so pipes and devices can still be written.
    const int refused = !known ? 0 : S_ISDIR(st.st_mode) ? EISDIR : reading && !S_ISREG(st.st_mode) ? EINVAL : 0;
    if (refused != 0) {
        ::close(fd);
        // Set after the close, which may change errno itself.
        errno = refused;
        return -1;
    }
    if (reading) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return fd;
}

// Packs local time as DOS does, the date in the high half and seconds halved, so an odd second is
// lost. 2000-01-01 12:30:10 gives date 0x2821 and time 0x63C5, packed 0x282163C5. The year has
// seven bits counted from 1980, hence the limit of 2107.
bool Time_To_DOS(time_t when, uint32_t& packed)
{
    struct tm local;
    if (::localtime_r(&when, &local) == nullptr) {
        return false;
    }
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107) {
        return false;
    }
    const uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    const uint32_t time = static_cast<uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    packed = date << 16 | time;
    return true;
}

bool DOS_To_Time(uint32_t packed, time_t& when)
{
    const uint32_t date = packed >> 16;
    const uint32_t time = packed & 0xFFFF;
    struct tm local {};
    local.tm_year = static_cast<int>(date >> 9) + 80;
    local.tm_mon = static_cast<int>(date >> 5 & 0x0F) - 1;
    local.tm_mday = static_cast<int>(date & 0x1F);
    local.tm_hour = static_cast<int>(time >> 11);
    local.tm_min = static_cast<int>(time >> 5 & 0x3F);
    local.tm_sec = static_cast<int>(time & 0x1F) * 2;
    // Lets mktime work out whether summer time applied on that date.
    local.tm_isdst = -1;
    // The bit fields can hold more than a calendar or clock does: a seconds field of 30 means 60
    // and is refused, as is month 0.
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 59) {
        return false;
    }
    const int mday = local.tm_mday;
    when = ::mktime(&local);
    // mktime rolls 31 February over into March: such a date is invalid.
    return when != static_cast<time_t>(-1) && local.tm_mday == mday;
}

}  // namespace

uint64_t Disk_Changes()
{
    return DiskChanges.load(std::memory_order_acquire);
}

RawFileClass::RawFileClass(const char* name)
    : Filename(const_cast<char*>(name))
{
}

RawFileClass::~RawFileClass()
{
    // Closed before the name is freed, because Close passes Filename to Error. In a destructor the
    // call reaches this class's Close, not an override in a derived class.
    Close();
    if (Allocated) {
        delete[] Filename;
    }
    Filename = nullptr;
    Allocated = false;
}

const char* RawFileClass::Set_Name(const char* name)
{
    if (Filename != nullptr && Allocated) {
        delete[] Filename;
        Filename = nullptr;
        Allocated = false;
    }
    if (name == nullptr) {
        return nullptr;
    }
    // The window and the cached size belonged to the previous file.
    Bias(0);
    const size_t length = std::strlen(name);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy == nullptr) {
        Error(ENOMEM, false, name);
        return nullptr;
    }
    std::memcpy(copy, name, length + 1);
    Filename = copy;
    Allocated = true;
    return Filename;
}

// Any handle still open is closed first, so reopening starts afresh. A missing name is reported
// through Error, while a name that cannot be opened just returns 0.
int32_t RawFileClass::Open(int32_t rights)
{
    Close();
    if (Filename == nullptr) {
        Error(ENOENT, false, nullptr);
        return 0;
    }
    Rights = rights;
    int flags = 0;
    switch (rights) {
    case FILE_READ:
        flags = O_RDONLY;
        break;
    case FILE_WRITE:
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case FILE_READ_WRITE:
        flags = O_RDWR | O_CREAT;
        break;
    default:
        return 0;
    }
    Handle = Open_Descriptor(Filename, flags);
    if (Handle == -1) {
        return 0;
    }
    if ((flags & O_CREAT) != 0) {
        // Counted even if the file existed before, as the open does not tell which was the case.
        DiskChanges.fetch_add(1, std::memory_order_acq_rel);
    }
    // Opening for writing empties the file: a size cached earlier is stale.
    if (rights == FILE_WRITE && BiasStart == 0) {
        BiasLength = -1;
    }
    // A fresh descriptor stands at physical 0; with BiasStart 100 this moves it to 100, which
    // callers see as position 0.
    if (Is_Biased()) {
        Seek(0, FILE_SEEK_START);
    }
    return 1;
}

int32_t RawFileClass::Open_Name(const char* name, int32_t rights)
{
    Set_Name(name);
    return Open(rights);
}

bool RawFileClass::Is_Available(int32_t forced)
{
    if (Filename == nullptr) {
        return false;
    }
    if (Is_Open()) {
        return true;
    }
    if (forced != 0) {
        if (RawFileClass::Open(FILE_READ)) {
            RawFileClass::Close();
        }
        return true;
    }
    // Probes with a descriptor of its own, leaving Rights and the window alone. Since it opens for
    // reading, folders, pipes and devices count as not available.
    const int fd = Open_Descriptor(Filename, O_RDONLY);
    if (fd == -1) {
        return false;
    }
    if (::close(fd) != 0) {
        Error(errno, false, Filename);
    }
    Handle = -1;
    return true;
}

void RawFileClass::Close()
{
    if (Is_Open()) {
        if (::close(Handle) != 0) {
            Error(errno, false, Filename);
        }
    }
    // Forgotten even when close failed: the number may soon belong to another file, which a second
    // close would hit.
    Handle = -1;
}

int32_t RawFileClass::Read(void* buffer, int32_t size)
{
    bool opened = false;
    if (!Is_Open()) {
        if (!Open(FILE_READ)) {
            return 0;
        }
        opened = true;
    }
    // A null buffer reads nothing, yet still passes through the clean-up at the end.
    if (buffer == nullptr) {
        size = 0;
    }
    if (Is_Biased()) {
        // With BiasLength 100 and position 90, a request for 50 bytes is cut to 10. A size cached
        // by Size limits the read in the same way.
        const int32_t remaining = std::max(BiasLength - Seek(0, FILE_SEEK_CURRENT), 0);
        size = std::min(size, remaining);
    }

    int32_t total = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    int failures = 0;
    // One read may return less than asked, so the loop goes on until the request is met or the
    // file ends. Bytes gathered before a failure still count in the result.
    while (size > 0) {
        const ssize_t got = ::read(Handle, out, static_cast<size_t>(size));
        if (got > 0) {
            total += static_cast<int32_t>(got);
            out += got;
            size -= static_cast<int32_t>(got);
            failures = 0;
            continue;
        }
        if (got == 0) {
            break;
        }
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
        if (QuietFileReads) {
            break;
        }
        // A failure that Error cannot cure (a bad sector, a vanished disc)
        // would otherwise be retried for ever.
        ++failures;
        // With a limit of 5, failures one to four in a row reach Error as retryable and the fifth
        // as final. Any successful read starts the count again.
        const bool retry = failures < READ_RETRY_LIMIT;
        Error(error, retry, Filename);
        if (!retry) {
            break;
        }
    }

    QuietFileReads = false;
    if (opened) {
        Close();
    }
    return total;
}

int32_t RawFileClass::Raw_Seek(int32_t position, int32_t direction)
{
    if (!Is_Open()) {
        Error(EBADF, false, Filename);
        return 0;
    }
    int whence = 0;
    switch (direction) {
    case FILE_SEEK_START:
        whence = SEEK_SET;
        break;
    case FILE_SEEK_CURRENT:
        whence = SEEK_CUR;
        break;
    case FILE_SEEK_END:
        whence = SEEK_END;
        break;
    default:
        Error(EINVAL, false, Filename);
        return 0;
    }
    const off_t result = ::lseek(Handle, position, whence);
    if (result == static_cast<off_t>(-1)) {
        Error(errno, false, Filename);
        return 0;
    }
    // Past the 32-bit range the result is capped, though the descriptor really stands further on.
    return Clamp_To_Int32(result);
}

int32_t RawFileClass::Seek(int32_t position, int32_t direction)
{
    if (!Is_Open()) {
        Error(EBADF, false, Filename);
        return 0;
    }
    if (!Is_Biased()) {
        return Raw_Seek(position, direction);
    }
    // Turns a window position into a physical one. With BiasStart 100 and BiasLength 50, 20 from
    // the start becomes 120 and -10 from the end becomes 140. A relative move needs no translation
    // and is corrected afterwards.
    int64_t physical = position;
    if (direction == FILE_SEEK_START) {
        physical = int64_t{std::min(position, BiasLength)} + BiasStart;
    } else if (direction == FILE_SEEK_END) {
        physical = int64_t{position} + BiasStart + BiasLength;
        // The end of the window need not be the end of the file, so the target is computed here
        // and sought from the start.
        direction = FILE_SEEK_START;
    }
    int64_t at = int64_t{Raw_Seek(Clamp_To_Int32(physical), direction)} - BiasStart;
    // Pulls the descriptor back to the nearer edge. In that same window, moving 10 on from
    // position 45 lands on physical 155, which is put back to 150 and reported as 50.
    if (at < 0) {
        at = int64_t{Raw_Seek(BiasStart, FILE_SEEK_START)} - BiasStart;
    } else if (at > BiasLength) {
        at = int64_t{Raw_Seek(Clamp_To_Int32(int64_t{BiasStart} + BiasLength), FILE_SEEK_START)} - BiasStart;
    }
    return Clamp_To_Int32(at);
}

int32_t RawFileClass::Size()
{
    if (BiasLength != -1) {
        return BiasLength;
    }
    int32_t size = 0;
    if (Is_Open()) {
        struct stat st;
        if (::fstat(Handle, &st) != 0) {
            Error(errno, false, Filename);
            // Leaves BiasLength at -1 below, so the next call measures again.
            size = -1;
        } else {
            size = Clamp_To_Int32(st.st_size);
        }
    } else if (Open(FILE_READ)) {
        // Now that the file is open, the nested call takes the fstat branch.
        size = Size();
        Close();
    }
    // The nested call above has cached it already.
    if (BiasLength != -1) {
        return BiasLength;
    }
    // From here on Is_Biased is true, so Read and Seek stop at this length even without a window;
    // Write raises it as the file grows.
    BiasLength = size - BiasStart;
    return BiasLength;
}

int32_t RawFileClass::Write(const void* buffer, int32_t size)
{
    bool opened = false;
    if (!Is_Open()) {
        // This open empties the file, so separate writes to a closed file do not add up. Open it
        // first to write in pieces.
        if (!Open(FILE_WRITE)) {
            return 0;
        }
        opened = true;
    }
    int32_t total = 0;
    if (buffer != nullptr) {
        auto* in = static_cast<const unsigned char*>(buffer);
        while (total < size) {
            const ssize_t put = ::write(Handle, in + total, static_cast<size_t>(size - total));
            if (put > 0) {
                total += static_cast<int32_t>(put);
                continue;
            }
            if (put < 0 && errno == EINTR) {
                continue;
            }
            // A write that takes no bytes is treated as EIO, or the loop could spin for ever.
            Error(put < 0 ? errno : EIO, false, Filename);
            break;
        }
    }
    if (Is_Biased()) {
        const int32_t physical = Raw_Seek(0, FILE_SEEK_CURRENT);
        // A write is not cut at the window's end but widens it: with BiasStart 100 and BiasLength
        // 50, ending at physical 170 makes BiasLength 70.
        if (int64_t{physical} > int64_t{BiasStart} + BiasLength) {
            BiasLength = physical - BiasStart;
        }
    }
    if (opened) {
        Close();
    }
    return total;
}

int32_t RawFileClass::Create()
{
    Close();
    // The open itself makes or empties the file, which is left closed afterwards.
    if (!Open(FILE_WRITE)) {
        return 0;
    }
    if (Is_Biased()) {
        Seek(0, FILE_SEEK_START);
    }
    Close();
    return 1;
}

int32_t RawFileClass::Delete()
{
    Close();
    if (Filename == nullptr) {
        Error(ENOENT, false, nullptr);
        return 0;
    }
    // What cannot be opened for reading is not unlinked, and this returns 0 without a report of
    // its own.
    if (!Is_Available(0)) {
        return 0;
    }
    const std::string path = Resolve_File_Name(Filename);
    if (::unlink(path.c_str()) != 0) {
        Error(errno, false, Filename);
        return 0;
    }
    DiskChanges.fetch_add(1, std::memory_order_acq_rel);
    return 1;
}

// Needs an open file, as fstat fails on handle -1. The 0 for failure cannot be mistaken for a
// date, because a packed month and day are at least 1.
uint32_t RawFileClass::Get_Date_Time()
{
    struct stat st;
    uint32_t packed = 0;
    if (::fstat(Handle, &st) != 0 || !Time_To_DOS(st.st_mtime, packed)) {
        return 0;
    }
    return packed;
}

bool RawFileClass::Set_Date_Time(uint32_t date_time)
{
    if (!Is_Open()) {
        return false;
    }
    struct stat st;
    time_t when = 0;
    if (::fstat(Handle, &st) != 0 || !DOS_To_Time(date_time, when)) {
        return false;
    }
    // Access and modification time are both set, to the whole second.
    const timespec times[2] = {{when, 0}, {when, 0}};
    return ::futimens(Handle, times) == 0;
}

// Does nothing here, so failures show only in return values unless a derived class overrides it.
void RawFileClass::Error(int32_t, bool, const char*)
{
}

// Windows nest: inside one at 100 of 50 bytes, Bias(10, 100) gives BiasStart 110 and BiasLength
// 40, since only 40 bytes follow the new start.
void RawFileClass::Bias(int32_t start, int32_t length)
{
    if (start == 0) {
        BiasStart = 0;
        BiasLength = -1;
        return;
    }
    // Taken before BiasStart moves, as it must be the size of the current window. On a closed file
    // that has not been measured, this opens it briefly.
    const int32_t old_size = RawFileClass::Size();
    // The window stays inside the old one: a start past it leaves nothing.
    start = std::max(start, -BiasStart);
    int64_t size = int64_t{old_size} - start;
    BiasStart += start;
    if (length != -1) {
        size = std::min<int64_t>(size, length);
    }
    BiasLength = Clamp_To_Int32(std::max<int64_t>(size, 0));
    // The old position may lie outside the new window.
    if (Is_Open()) {
        Seek(0, FILE_SEEK_START);
    }
}
