// Writes seed inputs for the LCW, LZO, compiled string table and archive
// fuzz targets:
//   make_io_corpus <corpus folder>
// fills <corpus folder>/<target>/ for lcw_uncompress_fuzz, lcw_straw_fuzz,
// lzo_straw_fuzz, unpack_data_block_fuzz, csf_fuzz and mix_file_fuzz.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "foundation/byte_order.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/stream/lcw.h"
#include "io/stream/lcw_pipe.h"
#include "io/stream/lzo_pipe.h"
#include "io/text/string_file_writer.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Save_Seed;
namespace fs = std::filesystem;

Bytes Random_Bytes(size_t n, uint32_t seed)
{
    Bytes bytes(n);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

Bytes Text_Bytes(size_t n)
{
    static const char* const words[] = {"[Infantry]\n", "Name=", "Cost=", "Armor=none\n", "Speed=", "4\n"};
    Bytes bytes;
    uint32_t seed = 99;
    while (bytes.size() < n) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t pick = seed >> 16;
        if (pick % 19 == 0) {
            bytes.insert(bytes.end(), 66 + pick % 90, static_cast<uint8_t>(pick));
        } else {
            const std::string word = words[pick % 6];
            bytes.insert(bytes.end(), word.begin(), word.end());
        }
    }
    bytes.resize(n);
    return bytes;
}

Bytes LCW(const Bytes& raw)
{
    Bytes out(static_cast<size_t>(LCW_Worst_Case(static_cast<int32_t>(raw.size()))));
    out.resize(static_cast<size_t>(LCW_Compress(raw.data(), out.data(), static_cast<int32_t>(raw.size()))));
    return out;
}

Bytes Capacity_Prefix(size_t capacity, const Bytes& rest)
{
    Bytes out;
    Append_LE16(out, static_cast<uint16_t>(capacity));
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

class VectorPipe : public Pipe {
public:
    int32_t Put(const void* source, int32_t length) override
    {
        const auto* bytes = static_cast<const uint8_t*>(source);
        Data.insert(Data.end(), bytes, bytes + length);
        return length;
    }
    Bytes Data;
};

template <typename PipeType>
Bytes Block_Stream(const Bytes& raw)
{
    VectorPipe sink;
    PipeType pipe(BLOCK_COMPRESS, 8192);
    pipe.Put_To(&sink);
    pipe.Put(raw.data(), static_cast<int32_t>(raw.size()));
    pipe.Flush();
    return sink.Data;
}

Bytes Data_Block(int8_t method, const Bytes& payload, uint32_t size)
{
    Bytes block = {static_cast<uint8_t>(method), 0};
    Append_LE32(block, size);
    Append_LE16(block, 2);
    block.insert(block.end(), {0xAA, 0xBB});
    block.insert(block.end(), payload.begin(), payload.end());
    return block;
}

// Compiled string tables: both tag kinds, a label without texts, versions
// with and without a language.
std::vector<Bytes> String_Tables()
{
    const std::vector<StringFileLabel> labels = {
        {"TXT_SHORT_TITLE", {{u"Iron Test", ""}, {u"second value", "SPEECH01"}}},
        {"GUI:LoadGame", {{u"Load\nGame", "LOAD01"}}},
        {"EMPTY", {}},
        {"Name:Tank", {{u"Tank \u00E9\u4E00", ""}}},
    };
    return {Write_CSF_Image(labels), Write_CSF_Image(labels, 1), Write_CSF_Image({labels[0]}, 2, 3)};
}

// The archive target's first byte picks the mode: 0 a file of its own, 1
// the same with the index part enciphered by the target, 2 and 3 a member of
// another archive (3 cached). It reads the member "A".
std::vector<Bytes> Archives()
{
    const std::vector<MixMember> members = {
        {"A", {'a', 'l', 'p', 'h', 'a'}}, {"RULES.INI", {'[', 'G', ']', '\n'}}, {"EMPTY.BIN", {}}};
    MixWriteOptions digest;
    digest.Digest = true;
    MixWriteOptions old;
    old.OldForm = true;
    Bytes plain;
    Bytes with_digest;
    Bytes old_form;
    if (!Build_Mix_Image(members, {}, plain) || !Build_Mix_Image(members, digest, with_digest) ||
        !Build_Mix_Image(members, old, old_form)) {
        return {};
    }
    const auto mode = [](uint8_t first, const Bytes& image) {
        Bytes seed{first};
        seed.insert(seed.end(), image.begin(), image.end());
        return seed;
    };
    // For mode 1: the flags, the length of the index part, the index part
    // as plain bytes, then the rest.
    const auto to_encipher = [](const Bytes& image) {
        const size_t part = 6 + 12 * size_t(Read_LE16(&image[4]));
        Bytes seed{1, image[2], image[3]};
        seed.push_back(uint8_t(part));
        seed.push_back(uint8_t(part >> 8));
        seed.insert(seed.end(), image.begin() + 4, image.end());
        return seed;
    };
    return {mode(0, plain),     mode(0, with_digest),        mode(0, old_form),     to_encipher(plain),
            mode(2, plain),     to_encipher(with_digest),    mode(3, with_digest),  mode(2, old_form)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_io_corpus <corpus folder>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const Bytes text = Text_Bytes(3000);
    const Bytes random = Random_Bytes(700, 5);
    const Bytes longer = Text_Bytes(20000);
    bool ok = true;

    int i = 0;
    ok &= Save_Seed(folder, "lcw_uncompress_fuzz", i++, Capacity_Prefix(6, {0x83, 'a', 'b', 'c', 0x00, 0x03, 0x80}));
    ok &= Save_Seed(folder, "lcw_uncompress_fuzz", i++, Capacity_Prefix(4, {0x81, 0x78, 0x00, 0x01, 0x80}));
    ok &= Save_Seed(folder, "lcw_uncompress_fuzz", i++, Capacity_Prefix(6, {0x81, 9, 0xFF, 0x05, 0x00, 0x00, 0x00, 0x80}));
    ok &= Save_Seed(folder, "lcw_uncompress_fuzz", i++, Capacity_Prefix(text.size(), LCW(text)));
    ok &= Save_Seed(folder, "lcw_uncompress_fuzz", i++, Capacity_Prefix(random.size(), LCW(random)));

    i = 0;
    for (const Bytes& raw : {text, random, longer}) {
        ok &= Save_Seed(folder, "lcw_straw_fuzz", i, Block_Stream<LCWPipe>(raw));
        ok &= Save_Seed(folder, "lzo_straw_fuzz", i, Block_Stream<LZOPipe>(raw));
        ++i;
    }

    i = 0;
    ok &= Save_Seed(folder, "unpack_data_block_fuzz", i++, Capacity_Prefix(text.size(), Data_Block(4, LCW(text), static_cast<uint32_t>(text.size()))));
    ok &= Save_Seed(folder, "unpack_data_block_fuzz", i++, Capacity_Prefix(random.size(), Data_Block(0, random, static_cast<uint32_t>(random.size()))));
    ok &= Save_Seed(folder, "unpack_data_block_fuzz", i++, Capacity_Prefix(16, Data_Block(3, {1, 2, 3}, 16)));

    i = 0;
    for (const Bytes& table : String_Tables()) {
        ok &= Save_Seed(folder, "csf_fuzz", i++, table);
    }
    const std::vector<Bytes> archives = Archives();
    ok &= !archives.empty();
    i = 0;
    for (const Bytes& archive : archives) {
        ok &= Save_Seed(folder, "mix_file_fuzz", i++, archive);
    }
    return ok ? 0 : 1;
}
