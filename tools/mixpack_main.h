/*
 * Turns a command line into one archive or key operation and returns the process exit code.
 * Mixpack_Main has Parse separate options from plain arguments, then hands them to Create,
 * List_Archive, Extract or Keygen. Listing and extracting share Open_Archive, which loads the
 * public key if one is named and checks the digest before any member is used. Creating uses the
 * private key from the same kind of file, which Keygen writes. Failures pass through Fail, which
 * prints to stderr and yields 1, while a misused command line yields 2.
 */
#pragma once
// The mixpack tool's commands, kept apart from its main so that tests run them.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"
#include "io/file/game_file.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/file/ram_file.h"
#include "io/file/tool_file_writer.h"
#include "io/stream/buffer_straw.h"
#include "io/text/ini.h"

namespace mixpack {

// The text repeats facts held in code, such as the default of 160 bits set in Keygen, so both must
// change together.
inline const char* const Usage =
    "usage:\n"
    "  mixpack create ARCHIVE [--digest] [--old] [--key KEYFILE] [NAME=]FILE...\n"
    "      writes the files as members (named after the file unless NAME= is given);\n"
    "      --digest adds a SHA-1 digest of the data, --old writes the old form,\n"
    "      --key enciphers the index with the key file's private key\n"
    "  mixpack list ARCHIVE [--key KEYFILE] [NAME...]\n"
    "      prints the index (name CRC, offset, size); members whose name is given are named;\n"
    "      entries whose data run past the data area are named on stderr and fail the listing\n"
    "  mixpack extract ARCHIVE NAME [OUTPUT] [--key KEYFILE]\n"
    "      copies a member out (by default to NAME's last part, after any / or \\, in the\n"
    "      current folder); list and extract check the data of an archive with a digest\n"
    "  mixpack keygen KEYFILE [--bits N]\n"
    "      makes a key pair from two primes of N bits (default 160) into an INI file:\n"
    "      the modulus in [PublicKey], the private exponent in [PrivateKey]\n";

// The format must hold exactly one %s, which receives what. Returning 1 lets callers write "return
// Fail(...)". Fixed messages are passed as the argument of a plain "%s".
inline int Fail(const char* format, const char* what)
{
    std::fprintf(stderr, "mixpack: ");
    std::fprintf(stderr, format, what);
    std::fprintf(stderr, "\n");
    return 1;
}

// A read or write failure of ToolFile, said as it gives it.
inline int Fail(const std::string& error)
{
    // The error may contain a path with a percent sign, so it goes in as an argument and not as
    // the format.
    return Fail("%s", error.c_str());
}

// The key file holds the modulus and the private exponent as DER integers in
// Base64 blocks. The public key takes the fixed exponent instead. 1 (said)
// when the file cannot be read or holds no such key.
inline int Load_Key(const std::string& path, bool private_key, PKey& key)
{
    std::string text;
    std::string error;
    if (!ToolFile::Read(path, text, error)) {
        return Fail(error);
    }
    // Used below as Fail's format, so each wording needs its one %s for the path.
    const char* const missing = private_key ? "no private key in %s" : "no public key in %s";
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    INIClass ini;
    if (ini.Load(straw) == 0) {
        return Fail(missing, path.c_str());
    }
    // One buffer serves both numbers: the modulus is decoded into the key before the private
    // exponent overwrites it.
    uint8_t der[PKey::DER_MAX];
    const int32_t modulus = ini.Get_UUBlock("PublicKey", der, sizeof(der));
    if (modulus <= 0) {
        return Fail(missing, path.c_str());
    }
    key.Modulus_From_DER(der, modulus);
    if (private_key) {
        const int32_t exponent = ini.Get_UUBlock("PrivateKey", der, sizeof(der));
        if (exponent <= 0) {
            return Fail(missing, path.c_str());
        }
        key.Exponent_From_DER(der, exponent);
    } else {
        // DER form: tag 02 for an integer, length 03, then the value 01 00 01, which is 1 * 65536
        // + 1.
        static const uint8_t fast[] = {0x02, 0x03, 0x01, 0x00, 0x01};  // 65537
        key.Exponent_From_DER(fast, sizeof(fast));
    }
    // A key that cannot carry even one plain byte per block is refused with the same message as an
    // absent one.
    return key.Plain_Block_Size() >= 1 ? 0 : Fail(missing, path.c_str());
}

// The part after the last '/' or '\\'.
inline std::string Base_Name(const std::string& path)
{
    // find_last_of matches either separator, so "a/b\c.txt" gives "c.txt". A path ending in a
    // separator gives an empty name, which Extract checks for.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Splits the options off; returns the rest in order.
inline std::vector<std::string> Parse(int argc, char** argv, int first, bool& digest, bool& old,
                                      std::string& key, std::string& bits, bool& bad)
{
    // Options may stand anywhere among the arguments. The flags are only ever set here, so the
    // caller must start them at false.
    std::vector<std::string> rest;
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--digest") {
            digest = true;
        } else if (arg == "--old") {
            old = true;
        } else if ((arg == "--key" || arg == "--bits") && i + 1 < argc) {
            // The value is the next argument, taken as it is even if it starts with dashes; the
            // last use of a repeated option wins.
            if (arg == "--key") {
                key = argv[++i];
            } else {
                bits = argv[++i];
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            // Catches unknown options and also --key or --bits as the last argument, since those
            // need a value after them. A single dash, as in "-x", counts as a plain argument.
            bad = true;
        } else {
            rest.push_back(arg);
        }
    }
    return rest;
}

// Reads all members and the key into memory and builds the whole image first, so a failure in
// those steps leaves the archive path untouched.
inline int Create(const std::string& archive, const std::vector<std::string>& files, bool digest, bool old,
                  const std::string& key_file)
{
    std::vector<MixMember> members;
    for (const std::string& argument : files) {
        // The first '=' splits the argument: "A=b=c" stores the file "b=c" as member A. A file
        // whose path contains '=' therefore needs an explicit NAME= in front.
        const size_t equals = argument.find('=');
        const std::string path = equals == std::string::npos ? argument : argument.substr(equals + 1);
        MixMember member;
        member.Name = equals == std::string::npos ? Base_Name(path) : argument.substr(0, equals);
        std::string error;
        if (!ToolFile::Read(path, member.Data, error)) {
            return Fail(error);
        }
        members.push_back(std::move(member));
    }
    PKey key;
    MixWriteOptions options;
    options.Digest = digest;
    options.OldForm = old;
    if (!key_file.empty()) {
        if (const int failed = Load_Key(key_file, true, key)) {
            return failed;
        }
        // Only the address is stored, so key must outlive the call to Build_Mix_Image.
        options.Key = &key;
    }
    std::vector<uint8_t> image;
    if (!Build_Mix_Image(members, options, image)) {
        return Fail("%s", "these members cannot form an archive (count, duplicate names, or options)");
    }
    std::string error;
    return ToolFile::Write(archive, image, error) ? 0 : Fail(error);
}

// Returns the loaded archive with result 0, or null with result set to the exit code after the
// message is printed. The archive is given the address of key, so the caller owns the key and
// declares it before the archive, which is then destroyed first.
inline std::unique_ptr<MixFileClass> Open_Archive(const std::string& archive, const std::string& key_file,
                                                  PKey& key, int& result)
{
    result = key_file.empty() ? 0 : Load_Key(key_file, false, key);
    if (result != 0) {
        return nullptr;
    }
    auto mix = std::make_unique<MixFileClass>(archive.c_str(), key_file.empty() ? nullptr : &key);
    if (!mix->Is_Loaded()) {
        result = Fail("%s is no readable archive (missing, damaged, or enciphered without --key)", archive.c_str());
        return nullptr;
    }
    // Reading the whole data area checks it against its digest.
    if (mix->HasDigest && !mix->Cache()) {
        result = Fail("the data of %s do not match the archive's digest", archive.c_str());
        return nullptr;
    }
    return mix;
}

inline int List_Archive(const std::string& archive, const std::vector<std::string>& names, const std::string& key_file)
{
    PKey key;
    int result = 0;
    auto mix = Open_Archive(archive, key_file, key, result);
    if (mix == nullptr) {
        return result;
    }
    std::printf("%s: %" PRId32 " members, data %" PRId32 " bytes at %" PRId32 "%s%s\n", mix->Filename,
                mix->FileCount, mix->DataSize, mix->DataStart, mix->HasDigest ? ", digest" : "",
                mix->IndexEnciphered ? ", enciphered index" : "");
    // The index holds name CRCs and no names, so an entry can be named only by hashing the names
    // the user gave. Without a match the name is empty; if several match, the last one given is
    // shown.
    const auto name_of = [&names](const MixIndexEntry& entry) {
        const char* name = "";
        for (const std::string& candidate : names) {
            if (MixFileClass::Name_CRC(candidate.c_str()) == entry.NameCRC) {
                name = candidate.c_str();
            }
        }
        return name;
    };
    for (int32_t i = 0; i < mix->FileCount; ++i) {
        const MixIndexEntry& entry = mix->IndexEntries[i];
        std::printf("%08" PRIX32 " %10" PRId32 " %10" PRId32 " %s\n", static_cast<uint32_t>(entry.NameCRC),
                    entry.Offset, entry.Size, name_of(entry));
    }
    for (int32_t i = 0; i < mix->DroppedCount; ++i) {
        // Dropped entries sit behind the kept ones in the same array: with 5 kept and 2 dropped
        // they are at indexes 5 and 6.
        const MixIndexEntry& entry = mix->IndexEntries[mix->FileCount + i];
        std::fprintf(stderr,
                     "mixpack: %08" PRIX32 " %10" PRId32 " %10" PRId32 " %s runs past the data area: dropped\n",
                     static_cast<uint32_t>(entry.NameCRC), entry.Offset, entry.Size, name_of(entry));
    }
    std::string error;
    // Output is buffered, so a write error such as a full disk may show up only at this flush; it
    // must turn into a failing exit code.
    if (!ToolFile::Flush_Standard_Output(error)) {
        return Fail(error);
    }
    // The listing has been printed in full by now, but dropped entries still make the command
    // fail.
    return mix->DroppedCount > 0 ? 1 : 0;
}

inline int Extract(const std::string& archive, const std::string& name, const std::string& output,
                   const std::string& key_file)
{
    PKey key;
    int result = 0;
    auto mix = Open_Archive(archive, key_file, key, result);
    if (mix == nullptr) {
        return result;
    }
    MixFileClass* holder = nullptr;
    // Offset is a static lookup that reports which archive holds the name. Comparing holder with
    // mix refuses a member found in some other archive.
    if (!MixFileClass::Offset(name.c_str(), nullptr, &holder) || holder != mix.get()) {
        return Fail("%s is not in the archive", name.c_str());
    }
    // The file is opened by name and not through mix, so mix has to stay alive until the read is
    // done.
    GameFileClass file(name.c_str());
    if (!file.Open(FILE_READ)) {
        return Fail("cannot open %s", name.c_str());
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()));
    const int32_t got = file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Close();
    // Checked before writing, so a partial member does not reach the output file.
    if (got != static_cast<int32_t>(bytes.size())) {
        return Fail("short read of %s", name.c_str());
    }
    // A member name is no path: without an output it lands in the current
    // folder, whatever folders the name gives.
    const std::string target = output.empty() ? Base_Name(name) : output;
    // Happens when no output is given and the member name ends in a separator, such as "dir/".
    if (target.empty()) {
        return Fail("%s names no file to write", name.c_str());
    }
    std::string error;
    return ToolFile::Write(target, bytes, error) ? 0 : Fail(error);
}

// Key sizes PKey::Generate takes.
constexpr int64_t MIN_BITS = 12;
// Both limits are inclusive in the message below and small enough for the later cast to int32_t.
constexpr int64_t MAX_BITS = 1023;

inline int Keygen(const std::string& path, const std::string& bits_text)
{
    int64_t bits = 160;
    // Empty text means the option was not given and leaves the default in place.
    if (!bits_text.empty() && !ToolFile::Parse_Number(bits_text, MIN_BITS, MAX_BITS, bits)) {
        std::fprintf(stderr, "mixpack: --bits takes a whole number from %d to %d, not '%s'\n", int(MIN_BITS),
                     int(MAX_BITS), bits_text.c_str());
        // A bad number is a usage error, hence 2 and not Fail's 1.
        return 2;
    }
    RandomStraw random;
    // The seed must be in place before Generate draws its primes from this source.
    if (!random.Seed_From_System()) {
        return Fail("%s", "the system gave no random seed");
    }
    PKey fast;
    PKey slow;
    if (!PKey::Generate(random, static_cast<int32_t>(bits), fast, slow)) {
        return Fail("%s", "no distinct key pair came out of the random numbers");
    }
    uint8_t der[PKey::DER_MAX];
    INIClass ini;
    // The inner call fills der and returns its length before Put_UUBlock runs, so the buffer can
    // be reused on the next line. Only the slow key is stored: Load_Key supplies the fixed public
    // exponent itself, and one file serves both creating and reading.
    ini.Put_UUBlock("PublicKey", der, slow.Modulus_To_DER(der));
    ini.Put_UUBlock("PrivateKey", der, slow.Exponent_To_DER(der));
    // Two blocks of at most DER_MAX bytes in Base64 lines fit many times over.
    RAMFileClass text(nullptr, 8192);
    const int32_t length = ini.Save(text);
    // A length equal to the capacity is refused too, since a full buffer cannot be told from a
    // cut-off text.
    if (length <= 0 || length >= text.MaxLength) {
        return Fail("%s", "the key does not fit its file");
    }
    std::string error;
    return ToolFile::Write(path, std::string_view(reinterpret_cast<const char*>(text.Buffer), size_t(length)), error)
               ? 0
               : Fail(error);
}

}  // namespace mixpack

inline int Mixpack_Main(int argc, char** argv)
{
    // The count is tested first, so argv[1] is not read when it is absent. Requested help goes to
    // stdout with 0; a missing command prints the same text to stderr with 2.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(mixpack::Usage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    bool digest = false;
    bool old = false;
    bool bad = false;
    std::string bits;
    std::string key;
    const std::string command = argv[1];
    // Starts at 2, past the program name and the command.
    const std::vector<std::string> args = mixpack::Parse(argc, argv, 2, digest, old, key, bits, bad);
    if (bad) {
        std::fputs(mixpack::Usage, stderr);
        return 2;
    }
    if (command == "create" && args.size() >= 1) {
        // The size test above guarantees an archive name, so begin() + 1 is valid even when no
        // files follow.
        return mixpack::Create(args[0], {args.begin() + 1, args.end()}, digest, old, key);
    }
    if (command == "list" && args.size() >= 1) {
        return mixpack::List_Archive(args[0], {args.begin() + 1, args.end()}, key);
    }
    if (command == "extract" && (args.size() == 2 || args.size() == 3)) {
        // An empty output string tells Extract to derive the file name from the member name.
        return mixpack::Extract(args[0], args[1], args.size() == 3 ? args[2] : std::string(), key);
    }
    if (command == "keygen" && args.size() == 1) {
        return mixpack::Keygen(args[0], bits);
    }
    // Reached by an unknown command and by a known one with the wrong number of arguments.
    std::fputs(mixpack::Usage, stderr);
    return 2;
}
