#pragma once
// The make_pkey tool, kept apart from its main so that tests run it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"
#include "io/file/tool_file_writer.h"
#include "io/stream/base64.h"

namespace make_pkey {

// Factors of this many bits give a modulus of 319 or 320 bits; the system
// key has 319: 39-byte plain and 40-byte cipher blocks.
constexpr int32_t FACTOR_BITS = 160;
constexpr int32_t MODULUS_BITS = 319;
// Characters per entry of an INI binary block.
constexpr size_t LINE_LENGTH = 70;

inline std::string Section(const char* name, const uint8_t* data, int32_t length)
{
    std::string encoded(static_cast<size_t>(Base64_Encoded_Length(length)), '\0');
    encoded.resize(static_cast<size_t>(
        Base64_Encode(data, length, encoded.data(), static_cast<int32_t>(encoded.size()))));
    std::string text = std::string("[") + name + "]\n";
    for (size_t pos = 0, entry = 1; pos < encoded.size(); pos += LINE_LENGTH, ++entry) {
        text += std::to_string(entry) + "=" + encoded.substr(pos, LINE_LENGTH) + "\n";
    }
    return text;
}

}  // namespace make_pkey

inline int Make_Pkey_Main(int argc, char** argv)
{
    using namespace make_pkey;
    // An option is never taken for the key file's name.
    if (argc != 2 || argv[1][0] == '-') {
        const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
        std::fprintf(help ? stdout : stderr,
                     "usage: make_pkey <private key file>\n"
                     "  makes a key pair, writes both keys to the new file (mode 0600)\n"
                     "  and prints the public key\n");
        return help ? 0 : 2;
    }
    RandomStraw random;
    PKey fast;
    PKey slow;
    do {
        // A fresh system seed for every pair: the keys must not be guessable.
        if (!random.Seed_From_System()) {
            std::fprintf(stderr, "make_pkey: the system gives no random bytes\n");
            return 1;
        }
        if (!PKey::Generate(random, FACTOR_BITS, fast, slow)) {
            std::fprintf(stderr, "make_pkey: key generation failed\n");
            return 1;
        }
    } while (fast.BitPrecision != MODULUS_BITS - 1);

    uint8_t modulus[PKey::DER_MAX];
    uint8_t exponent[PKey::DER_MAX];
    const int32_t modulus_length = fast.Modulus_To_DER(modulus);
    const int32_t exponent_length = slow.Exponent_To_DER(exponent);
    const std::string public_text = Section("PublicKey", modulus, modulus_length);
    const std::string private_text = public_text + Section("PrivateKey", exponent, exponent_length);
    std::memset(exponent, 0, sizeof(exponent));

    // Never replaces a key; 0600 from the first byte on, never wider.
    std::string error;
    const bool written = ToolFile::Write(argv[1], private_text, error, {.NewOnly = true, .OwnerOnly = true});
    if (!written) {
        std::fprintf(stderr, "make_pkey: %s\n", error.c_str());
        return 1;
    }
    std::fputs(public_text.c_str(), stdout);
    if (!ToolFile::Flush_Standard_Output(error)) {
        // The public half never reached its reader: the pair goes too, so
        // that the name is free for the next try.
        ::unlink(argv[1]);
        std::fprintf(stderr, "make_pkey: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
