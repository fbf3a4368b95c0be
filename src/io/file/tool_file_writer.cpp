#include "io/file/tool_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/os/scratch_paths.h"

namespace ToolFile {
namespace {

std::string Reason(int code)
{
    return std::strerror(code);
}

bool Fail(std::string& error, const char* verb, const std::string& path, const std::string& why)
{
    error = std::string("cannot ") + verb + " " + path + ": " + why;
    return false;
}

// Closes a descriptor at the end of a scope unless it was closed by hand.
struct Descriptor {
    int Fd = -1;
    ~Descriptor()
    {
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
};

template <class Bytes>
bool Read_Into(const std::string& path, Bytes& bytes, std::string& error, size_t limit)
{
    bytes.clear();
    Descriptor in{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.Fd < 0) {
        return Fail(error, "read", path, Reason(errno));
    }
    struct stat facts {};
    if (::fstat(in.Fd, &facts) != 0) {
        return Fail(error, "read", path, Reason(errno));
    }
    if (S_ISDIR(facts.st_mode)) {
        return Fail(error, "read", path, Reason(EISDIR));
    }
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(in.Fd, chunk, sizeof(chunk));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail(error, "read", path, Reason(errno));
        }
        if (got == 0) {
            return true;
        }
        if (bytes.size() + size_t(got) > limit) {
            bytes.clear();
            return Fail(error, "read", path, "longer than " + std::to_string(limit) + " bytes");
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

std::string Folder_Of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Name_Of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name path's symbolic links end at, and what is there (exists false
// when nothing is); 0 or the reason it cannot be learnt.
int Follow_Links(const std::string& path, std::string& target, struct stat& facts, bool& exists)
{
    // As many links as the system itself follows.
    constexpr int MAX_LINKS = 40;
    target = path;
    for (int hop = 0; hop <= MAX_LINKS; ++hop) {
        if (::lstat(target.c_str(), &facts) != 0) {
            exists = false;
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(facts.st_mode)) {
            exists = true;
            return 0;
        }
        std::string link(size_t(facts.st_size > 0 ? facts.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0) {
            return errno;
        }
        // Grown since the lstat: the next hop reads it again.
        if (size_t(length) == link.size()) {
            continue;
        }
        link.resize(size_t(length));
        target = link.front() == '/' ? link : Folder_Of(target) + "/" + link;
    }
    return ELOOP;
}

// Every byte written to fd; 0 or the reason of the first failure.
int Put_All(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += size_t(put);
    }
    return 0;
}

// Writes bytes into what stands at path (a pipe or a device), opened as it
// is: never made, never emptied.
int Write_In_Place(const std::string& path, std::string_view bytes)
{
    Descriptor out{::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC)};
    if (out.Fd < 0) {
        return errno;
    }
    const int code = Put_All(out.Fd, bytes);
    const int closed = ::close(out.Fd);
    out.Fd = -1;
    return code != 0 ? code : closed != 0 ? errno : 0;
}

}  // namespace

bool Read(const std::string& path, std::string& bytes, std::string& error, size_t limit)
{
    return Read_Into(path, bytes, error, limit);
}

bool Read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error, size_t limit)
{
    return Read_Into(path, bytes, error, limit);
}

bool Regular_File(const std::string& path, std::string& error)
{
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) {
        return Fail(error, "read", path, Reason(errno));
    }
    if (!S_ISREG(facts.st_mode)) {
        return Fail(error, "read", path, S_ISDIR(facts.st_mode) ? Reason(EISDIR) : "not a regular file");
    }
    return true;
}

bool Write(const std::string& path, std::string_view bytes, std::string& error, WriteOptions options)
{
    if (path.empty()) {
        return Fail(error, "write", "''", Reason(ENOENT));
    }
    if (Name_Of(path).empty() || Name_Of(path) == "." || Name_Of(path) == "..") {
        return Fail(error, "write", path, Reason(EISDIR));
    }
    struct stat facts {};
    if (options.NewOnly) {
        // Not even a link's target: a new file is made under its own name.
        if (::lstat(path.c_str(), &facts) == 0) {
            return Fail(error, "write", path, Reason(EEXIST));
        }
    }
    std::string target;
    bool exists = false;
    if (const int code = Follow_Links(path, target, facts, exists); code != 0) {
        return Fail(error, "write", path, Reason(code));
    }
    if (exists && S_ISDIR(facts.st_mode)) {
        return Fail(error, "write", path, Reason(EISDIR));
    }
    // A pipe or a device takes the bytes where it is: put a file in its
    // place and it would be gone.
    if (exists && !S_ISREG(facts.st_mode)) {
        if (const int code = Write_In_Place(target, bytes); code != 0) {
            return Fail(error, "write", path, Reason(code));
        }
        return true;
    }
    // A name no other writer picks: the process and a counter.
    static unsigned serial = 0;
    const std::string stem = Folder_Of(target) + "/." + Name_Of(target) + "." + std::to_string(::getpid()) + ".";
    std::string temporary;
    Descriptor out;
    const mode_t mode = options.OwnerOnly ? (S_IRUSR | S_IWUSR) : 0666;
    for (int attempt = 0; out.Fd < 0; ++attempt) {
        temporary = stem + std::to_string(serial++) + ".tmp";
        out.Fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (out.Fd < 0 && (errno != EEXIST || attempt == 100)) {
            return Fail(error, "write", path, Reason(errno));
        }
    }
    // Gone with an interrupted run too.
    struct Listed {
        int Ticket;
        ~Listed() { Scratch_Path_Drop(Ticket); }
    } listed{Scratch_Path_Add(temporary)};
    int code = Put_All(out.Fd, bytes);
    const int closed = ::close(out.Fd);
    out.Fd = -1;
    if (code == 0 && closed != 0) {
        code = errno;
    }
    if (code != 0) {
        ::unlink(temporary.c_str());
        return Fail(error, "write", path, Reason(code));
    }
    // link() refuses an existing name where rename() would replace it.
    const int placed = options.NewOnly ? ::link(temporary.c_str(), target.c_str())
                                       : ::rename(temporary.c_str(), target.c_str());
    code = errno;
    if (options.NewOnly || placed != 0) {
        ::unlink(temporary.c_str());
    }
    if (placed != 0) {
        return Fail(error, "write", path, Reason(code));
    }
    return true;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error, WriteOptions options)
{
    return Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error,
                 options);
}

bool Flush_Standard_Output(std::string& error)
{
    // The first failed write sets errno; a later flush may leave it alone.
    errno = 0;
    std::cout.flush();
    const bool cpp_failed = !std::cout;
    int code = errno;
    const bool c_failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (code == 0) {
        code = errno;
    }
    if (cpp_failed || c_failed) {
        error = "cannot write standard output: " + Reason(code != 0 ? code : EIO);
        // Said once: a later flush starts clean.
        std::clearerr(stdout);
        std::cout.clear();
        return false;
    }
    return true;
}

bool Parse_Number(std::string_view text, int64_t low, int64_t high, int64_t& value)
{
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    int64_t parsed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, code] = std::from_chars(text.data(), end, parsed, 10);
    if (text.empty() || code != std::errc() || stop != end || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace ToolFile
