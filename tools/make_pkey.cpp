// Makes the program's public-key pair:
//   make_pkey <private key file>
// prints the public key as INI text (section "PublicKey") for the program to
// carry, and writes both halves (sections "PublicKey" and "PrivateKey") to the
// named file, which must not exist yet, readable by its owner only. Keep that
// file out of the source tree and the game's data: whoever holds it can
// make enciphered data that the program accepts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "io/stream/base64.h"
#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"

namespace {

// Factors of this many bits give a modulus of 319 or 320 bits; the system
// key has 319: 39-byte plain and 40-byte cipher blocks.
constexpr int32_t FACTOR_BITS = 160;
constexpr int32_t MODULUS_BITS = 319;
// Characters per entry of an INI binary block.
constexpr size_t LINE_LENGTH = 70;

std::string Section(const char* name, const uint8_t* data, int32_t length)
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

bool Write_Private(const char* path, const std::string& text)
{
    // O_EXCL: never overwrite a key; 0600 from the start, never wider.
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        std::fprintf(stderr, "make_pkey: cannot create %s: %s\n", path, std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::fprintf(stderr, "make_pkey: cannot write %s: %s\n", path, std::strerror(errno));
            close(fd);
            unlink(path);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        std::fprintf(stderr, "make_pkey: cannot finish %s: %s\n", path, std::strerror(errno));
        unlink(path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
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

    if (!Write_Private(argv[1], private_text)) {
        return 1;
    }
    std::fputs(public_text.c_str(), stdout);
    return 0;
}
