// Archive opening on any bytes: as a file of its own (plain or old form), with
// the index part enciphered by the target so that the fuzzer reaches the
// index reader behind the cipher, and as a member of another archive, cached
// or not. Whatever opens must hold only members inside its data area, in
// CRC order, and count the entries it dropped.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/byte_order.h"
#include "io/file/game_file.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/stream/pipe.h"
#include "io/crypto/pk_pipe.h"
#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"
#include "io/file/raw_file.h"

namespace {

struct Keys {
    PKey Fast;
    PKey Slow;
};

const Keys& Key_Pair()
{
    static const Keys keys = [] {
        RandomStraw straw;
        for (uint32_t i = 0; i < 64; ++i) {
            straw.Seed_Long(0x9E3779B9u * (i + 1));
        }
        Keys made;
        PKey::Generate(straw, 64, made.Fast, made.Slow);
        return made;
    }();
    return keys;
}

class VectorPipe : public Pipe {
public:
    explicit VectorPipe(std::vector<uint8_t>& out) : Out(out) {}
    int32_t Put(const void* source, int32_t length) override
    {
        const auto* bytes = static_cast<const uint8_t*>(source);
        Out.insert(Out.end(), bytes, bytes + length);
        return length;
    }
    std::vector<uint8_t>& Out;
};

const std::string Folder = "/tmp/xe_mix_fuzz_" + std::to_string(::getpid()) + "_";

const std::string& Path(const char* name)
{
    static std::string path;
    static const bool cleanup = [] {
        std::atexit([] {
            std::remove((Folder + "fuzz.mix").c_str());
            std::remove((Folder + "outer.mix").c_str());
        });
        return true;
    }();
    (void)cleanup;
    path = Folder + name;
    return path;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    RawFileClass file(path.c_str());
    file.Open(FILE_WRITE);
    file.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Close();
}

void Exercise(MixFileClass& mix, int64_t physical_size)
{
    if (!mix.Is_Loaded()) {
        if (mix.FileCount != 0) {
            std::abort();
        }
        return;
    }
    if (mix.DataStart < 0 || int64_t{mix.DataStart} + mix.DataSize > physical_size) {
        std::abort();
    }
    // The members lie inside the data area in CRC order, the dropped
    // entries after them outside it.
    for (int32_t i = 0; i < mix.FileCount + mix.DroppedCount; ++i) {
        const MixIndexEntry& entry = mix.IndexEntries[i];
        const bool inside = entry.Offset >= 0 && entry.Size >= 0 && int64_t{entry.Offset} + entry.Size <= mix.DataSize;
        if (inside != (i < mix.FileCount) ||
            (i > 0 && i < mix.FileCount && mix.IndexEntries[i - 1].NameCRC > entry.NameCRC)) {
            std::abort();
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        GameFileClass file("A");
        if (file.Open(FILE_READ)) {
            std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()) + 1);
            file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
            file.Seek(-1, FILE_SEEK_END);
            file.Read(bytes.data(), 4);
        }
        if (pass == 0) {
            uint8_t small[4];
            const BufferClass block(small, sizeof(small));
            mix.Cache(&block);
        }
    }
    mix.Free();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const int mode = data[0] % 4;
    std::vector<uint8_t> image(data + 1, data + size);

    if (mode == 1) {
        // Flags, the length of the index part, the index part (enciphered
        // here), then the data area as given.
        if (image.size() < 4) {
            return 0;
        }
        const size_t part = std::min<size_t>(Read_LE16(image.data() + 2), image.size() - 4);
        std::vector<uint8_t> plain(image.begin() + 4, image.begin() + 4 + static_cast<std::ptrdiff_t>(part));
        plain.resize((plain.size() + 7) & ~size_t{7}, 0);
        std::vector<uint8_t> file{0, 0, static_cast<uint8_t>(image[0] | MixFileClass::FLAG_ENCRYPTED), image[1]};
        RandomStraw random;
        VectorPipe sink(file);
        {
            PKPipe cipher(0, random);
            cipher.Put_To(&sink);
            cipher.Key(&Key_Pair().Slow);
            cipher.Put(plain.data(), static_cast<int32_t>(plain.size()));
            cipher.Flush();
        }
        file.insert(file.end(), image.begin() + 4 + static_cast<std::ptrdiff_t>(part), image.end());
        image.swap(file);
    }

    if (mode < 2) {
        const std::string path = Path("fuzz.mix");
        Write(path, image);
        MixFileClass mix(path.c_str(), &Key_Pair().Fast);
        Exercise(mix, static_cast<int64_t>(image.size()));
    } else {
        std::vector<MixMember> members{{"PAD.BIN", {1, 2, 3}}, {"FUZZ_INNER.MIX", image}};
        std::vector<uint8_t> outer_image;
        Build_Mix_Image(members, {}, outer_image);
        const std::string path = Path("outer.mix");
        Write(path, outer_image);
        MixFileClass outer(path.c_str(), nullptr);
        if (mode == 3) {
            outer.Cache();
        }
        MixFileClass mix("FUZZ_INNER.MIX", &Key_Pair().Fast);
        Exercise(mix, static_cast<int64_t>(outer_image.size()));
    }
    return 0;
}
