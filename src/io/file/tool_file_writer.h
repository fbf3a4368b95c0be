#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whole-file input and output for the command-line tools and the corpus
// makers. A tool either leaves a complete output file or none at all, and
// never reads without bound:
//
//   std::string text, error;
//   if (!ToolFile::Read(in, text, error) || !ToolFile::Write(out, Build(text), error)) {
//       std::fprintf(stderr, "mytool: %s\n", error.c_str());
//       return 1;
//   }
//
// Every failure gives one line in error, "cannot read PATH: reason" or
// "cannot write PATH: reason", and leaves nothing behind.
namespace ToolFile {

// Inputs past this are refused: a tool's description, template or picture
// is never near it, and /dev/zero or an endless pipe ends here.
constexpr size_t READ_LIMIT = size_t(64) << 20;

// The whole file at path into bytes. Refuses a folder and a file longer than
// limit by name.
bool Read(const std::string& path, std::string& bytes, std::string& error, size_t limit = READ_LIMIT);
bool Read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error, size_t limit = READ_LIMIT);

// True when path names a regular file (a link is followed); false, with
// "cannot read PATH: not a regular file" or the reason it cannot be looked
// at, for anything else. For inputs read by other means than Read, which a
// pipe could hold up or a device feed without end.
bool Regular_File(const std::string& path, std::string& error);

struct WriteOptions {
    // Refuse to replace a name that exists, a link too (the replacement is
    // atomic, so two writers cannot both win).
    bool NewOnly = false;
    // Readable by the owner only from the first byte on (0600); otherwise
    // the usual 0666 less the umask.
    bool OwnerOnly = false;
};

// Writes bytes to a temporary file beside path, checks every write and the
// close, then renames it over path. On any failure the temporary file is
// removed and path is as it was. A symbolic link is followed: the file it
// ends at is written, the link stays. A pipe or a device (a name that is
// neither a regular file nor a folder) is written where it is, every write
// checked.
bool Write(const std::string& path, std::string_view bytes, std::string& error, WriteOptions options = {});
bool Write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error,
           WriteOptions options = {});

// Flushes the standard output (both the C and the C++ streams); false with
// "cannot write standard output: reason" when anything printed was lost, as
// to a full disk or /dev/full.
bool Flush_Standard_Output(std::string& error);

// A whole decimal number, an optional sign and digits only, within
// [low, high]; false for junk, trailing text or a value out of range.
bool Parse_Number(std::string_view text, int64_t low, int64_t high, int64_t& value);

}  // namespace ToolFile
