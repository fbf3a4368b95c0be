#pragma once
// The mixpack tool's commands, kept apart from its main so that tests run them.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "io/file/game_file.h"
#include "io/text/ini.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"
#include "io/file/raw_file.h"

namespace mixpack {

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

inline bool Read_File(const char* path, std::vector<uint8_t>& bytes)
{
    RawFileClass file(path);
    if (!file.Is_Available() || !file.Open(FILE_READ)) {
        return false;
    }
    bytes.resize(static_cast<size_t>(std::max(file.Size(), 0)));
    const bool whole = file.Read(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
    file.Close();
    return whole;
}

inline bool Write_File(const char* path, const std::vector<uint8_t>& bytes)
{
    RawFileClass file(path);
    if (!file.Open(FILE_WRITE)) {
        return false;
    }
    const bool whole = file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
    file.Close();
    return whole;
}

// The key file holds the modulus and the private exponent as DER integers in
// Base64 blocks. The public key takes the fixed exponent instead.
inline bool Load_Key(const char* path, bool private_key, PKey& key)
{
    RawFileClass file(path);
    INIClass ini;
    if (!file.Is_Available() || ini.Load(file) == 0) {
        return false;
    }
    uint8_t der[PKey::DER_MAX];
    const int32_t modulus = ini.Get_UUBlock("PublicKey", der, sizeof(der));
    if (modulus <= 0) {
        return false;
    }
    key.Modulus_From_DER(der, modulus);
    if (private_key) {
        const int32_t exponent = ini.Get_UUBlock("PrivateKey", der, sizeof(der));
        if (exponent <= 0) {
            return false;
        }
        key.Exponent_From_DER(der, exponent);
    } else {
        static const uint8_t fast[] = {0x02, 0x03, 0x01, 0x00, 0x01};  // 65537
        key.Exponent_From_DER(fast, sizeof(fast));
    }
    return key.Plain_Block_Size() >= 1;
}

inline int Fail(const char* format, const char* what)
{
    std::fprintf(stderr, "mixpack: ");
    std::fprintf(stderr, format, what);
    std::fprintf(stderr, "\n");
    return 1;
}

// The part after the last '/' or '\\'.
inline std::string Base_Name(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Splits the options off; returns the rest in order.
inline std::vector<std::string> Parse(int argc, char** argv, int first, bool& digest, bool& old,
                                      std::string& key, int& bits, bool& bad)
{
    std::vector<std::string> rest;
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--digest") {
            digest = true;
        } else if (arg == "--old") {
            old = true;
        } else if ((arg == "--key" || arg == "--bits") && i + 1 < argc) {
            if (arg == "--key") {
                key = argv[++i];
            } else {
                bits = std::atoi(argv[++i]);
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            bad = true;
        } else {
            rest.push_back(arg);
        }
    }
    return rest;
}

inline int Create(const std::string& archive, const std::vector<std::string>& files, bool digest, bool old,
                  const std::string& key_file)
{
    std::vector<MixMember> members;
    for (const std::string& argument : files) {
        const size_t equals = argument.find('=');
        const std::string path = equals == std::string::npos ? argument : argument.substr(equals + 1);
        MixMember member;
        member.Name = equals == std::string::npos ? Base_Name(path) : argument.substr(0, equals);
        if (!Read_File(path.c_str(), member.Data)) {
            return Fail("cannot read %s", path.c_str());
        }
        members.push_back(std::move(member));
    }
    PKey key;
    MixWriteOptions options;
    options.Digest = digest;
    options.OldForm = old;
    if (!key_file.empty()) {
        if (!Load_Key(key_file.c_str(), true, key)) {
            return Fail("no private key in %s", key_file.c_str());
        }
        options.Key = &key;
    }
    std::vector<uint8_t> image;
    if (!Build_Mix_Image(members, options, image)) {
        return Fail("%s", "these members cannot form an archive (count, duplicate names, or options)");
    }
    if (!Write_File(archive.c_str(), image)) {
        return Fail("cannot write %s", archive.c_str());
    }
    return 0;
}

inline std::unique_ptr<MixFileClass> Open_Archive(const std::string& archive, const std::string& key_file,
                                                  PKey& key, int& result)
{
    result = 0;
    if (!key_file.empty() && !Load_Key(key_file.c_str(), false, key)) {
        result = Fail("no public key in %s", key_file.c_str());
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
        const MixIndexEntry& entry = mix->IndexEntries[mix->FileCount + i];
        std::fprintf(stderr,
                     "mixpack: %08" PRIX32 " %10" PRId32 " %10" PRId32 " %s runs past the data area: dropped\n",
                     static_cast<uint32_t>(entry.NameCRC), entry.Offset, entry.Size, name_of(entry));
    }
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
    if (!MixFileClass::Offset(name.c_str(), nullptr, &holder) || holder != mix.get()) {
        return Fail("%s is not in the archive", name.c_str());
    }
    GameFileClass file(name.c_str());
    if (!file.Open(FILE_READ)) {
        return Fail("cannot open %s", name.c_str());
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()));
    const int32_t got = file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Close();
    if (got != static_cast<int32_t>(bytes.size())) {
        return Fail("short read of %s", name.c_str());
    }
    // A member name is no path: without an output it lands in the current
    // folder, whatever folders the name gives.
    const std::string target = output.empty() ? Base_Name(name) : output;
    if (target.empty()) {
        return Fail("%s names no file to write", name.c_str());
    }
    if (!Write_File(target.c_str(), bytes)) {
        return Fail("cannot write %s", target.c_str());
    }
    return 0;
}

inline int Keygen(const std::string& path, int bits)
{
    RandomStraw random;
    if (!random.Seed_From_System()) {
        return Fail("%s", "the system gave no random seed");
    }
    PKey fast;
    PKey slow;
    if (!PKey::Generate(random, bits, fast, slow)) {
        return Fail("%s", "key size out of range (12 to 1023 bits a prime)");
    }
    uint8_t der[PKey::DER_MAX];
    INIClass ini;
    ini.Put_UUBlock("PublicKey", der, slow.Modulus_To_DER(der));
    ini.Put_UUBlock("PrivateKey", der, slow.Exponent_To_DER(der));
    RawFileClass file(path.c_str());
    if (ini.Save(file) <= 0) {
        return Fail("cannot write %s", path.c_str());
    }
    return 0;
}

}  // namespace mixpack

inline int Mixpack_Main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(mixpack::Usage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    bool digest = false;
    bool old = false;
    bool bad = false;
    int bits = 160;
    std::string key;
    const std::string command = argv[1];
    const std::vector<std::string> args = mixpack::Parse(argc, argv, 2, digest, old, key, bits, bad);
    if (bad) {
        std::fputs(mixpack::Usage, stderr);
        return 2;
    }
    if (command == "create" && args.size() >= 1) {
        return mixpack::Create(args[0], {args.begin() + 1, args.end()}, digest, old, key);
    }
    if (command == "list" && args.size() >= 1) {
        return mixpack::List_Archive(args[0], {args.begin() + 1, args.end()}, key);
    }
    if (command == "extract" && (args.size() == 2 || args.size() == 3)) {
        return mixpack::Extract(args[0], args[1], args.size() == 3 ? args[2] : std::string(), key);
    }
    if (command == "keygen" && args.size() == 1) {
        return mixpack::Keygen(args[0], bits);
    }
    std::fputs(mixpack::Usage, stderr);
    return 2;
}
