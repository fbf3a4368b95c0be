#include "io/file/tool_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>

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

}  // namespace

bool Read(const std::string& path, std::string& bytes, std::string& error, size_t limit)
{
    return Read_Into(path, bytes, error, limit);
}

bool Read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error, size_t limit)
{
    return Read_Into(path, bytes, error, limit);
}

bool Write(const std::string& path, std::string_view bytes, std::string& error, WriteOptions options)
{
    if (path.empty()) {
        return Fail(error, "write", "''", Reason(ENOENT));
    }
    const std::string name = Name_Of(path);
    if (name.empty() || name == "." || name == "..") {
        return Fail(error, "write", path, Reason(EISDIR));
    }
    // A name no other writer picks: the process and a counter.
    static unsigned serial = 0;
    const std::string stem = Folder_Of(path) + "/." + name + "." + std::to_string(::getpid()) + ".";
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
    auto abandon = [&](int code) {
        ::close(out.Fd);
        out.Fd = -1;
        ::unlink(temporary.c_str());
        return Fail(error, "write", path, Reason(code));
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(out.Fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return abandon(errno);
        }
        done += size_t(put);
    }
    const int closed = ::close(out.Fd);
    out.Fd = -1;
    if (closed != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return Fail(error, "write", path, Reason(code));
    }
    // link() refuses an existing name where rename() would replace it.
    const int placed = options.NewOnly ? ::link(temporary.c_str(), path.c_str())
                                       : ::rename(temporary.c_str(), path.c_str());
    const int code = errno;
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
