// Writes seed inputs for the LCW, LZO, string table, INI and archive fuzz
// targets:
//   make_io_corpus <corpus folder>
// fills <corpus folder>/<target>/ for lcw_uncompress_fuzz, lcw_straw_fuzz,
// lzo_straw_fuzz, unpack_data_block_fuzz, csf_fuzz, string_text_fuzz,
// ini_fuzz and mix_file_fuzz.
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
#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"
#include "io/stream/lzo_pipe.h"
#include "io/text/game_ini.h"
#include "io/text/string_file_writer.h"

namespace {

using CorpusWriter::Block_Stream;
using CorpusWriter::Bytes;
namespace fs = std::filesystem;

// Each byte comes from a linear congruential step whose unsigned arithmetic wraps modulo 2^32, so
// a given n and seed yield the same bytes on every run and platform. Here it stands for input that
// compresses badly.
Bytes Random_Bytes(size_t n, uint32_t seed)
{
    Bytes bytes(n);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of a generator with a power-of-two modulus
        // repeat after very short periods, which would give a compressor patterns to find.
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

// Makes input that compresses well, by mixing words from a short list with runs of a single byte.
// The seed is fixed, so a shorter result is a prefix of a longer one: the 3000-byte text in main
// is the start of the 20000-byte one.
Bytes Text_Bytes(size_t n)
{
    static const char* const words[] = {"[Infantry]\n", "Name=", "Cost=", "Armor=none\n", "Speed=", "4\n"};
    Bytes bytes;
    uint32_t seed = 99;
    while (bytes.size() < n) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t pick = seed >> 16;
        if (pick % 19 == 0) {
            // Runs are 66 to 155 bytes long and repeat the low byte of pick. For example, pick 190
            // is divisible by 19 and 190 % 90 is 10, so 76 bytes of value 190 are added.
            bytes.insert(bytes.end(), 66 + pick % 90, static_cast<uint8_t>(pick));
        } else {
            // The 6 must stay equal to the number of entries in words, or the index leaves the
            // array or misses entries.
            const std::string word = words[pick % 6];
            bytes.insert(bytes.end(), word.begin(), word.end());
        }
    }
    // The last word or run may overshoot n, so the tail is cut off, possibly in the middle of a
    // word.
    bytes.resize(n);
    return bytes;
}

Bytes LCW(const Bytes& raw)
{
    // The compressor is given no output capacity, so the buffer must have the worst-case size
    // before the call; the returned length then trims it.
    Bytes out(static_cast<size_t>(LCW_Worst_Case(static_cast<int32_t>(raw.size()))));
    out.resize(static_cast<size_t>(LCW_Compress(raw.data(), out.data(), static_cast<int32_t>(raw.size()))));
    return out;
}

Bytes Capacity_Prefix(size_t capacity, const Bytes& rest)
{
    Bytes out;
    // The prefix is 16 bits, low byte first: 3000 is stored as B8 0B. A capacity above 65535 would
    // lose its high bits, so the 20000-byte text would still fit, but not one of 70000.
    Append_LE16(out, static_cast<uint16_t>(capacity));
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// The header takes 1 + 1 + 4 + 2 bytes and is followed by two filler bytes, so the payload starts
// at offset 10. The size is passed separately because for a compressed payload it is the length of
// the raw data, not of the payload.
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

// string_text_fuzz's input: the mode byte (bit 0: words reversed), then a
// text string file: comments, quoted texts with escapes over two lines, a
// speech name, several values, a character 0 inside a text, and a label left
// open at the end.
std::vector<Bytes> String_Texts()
{
    // Doubled backslashes put a real backslash into the file, so its escapes reach the parser
    // undecoded. Line ends of both kinds and END in three letter cases are mixed on purpose.
    const std::string file = "// the text form\n"
                             "\n"
                             "  TXT_ONE  \r\n"
                             "\"Hello \\\"world\\\"\\tx\\\\y\" ABC12\r\n"
                             "END\n"
                             "Multi\n"
                             "ignored line\n"
                             "  \"first line\n"
                             "  second   line\" = VOICE_A rest\n"
                             "\"second value\"\n"
                             "end\n"
                             "Escapes\n"
                             "\"a\\nb\\qc\" ABC\n"
                             "End\n";
    // This has to be an array, not a pointer: sizeof then counts the bytes behind the embedded
    // zero, where a plain C string conversion would stop after "two ".
    const char zero[] = "ZERO\n\"one two \0three\" VOICE\nEND\n";
    const auto seed = [](uint8_t mode, const std::string& text) {
        Bytes bytes{mode};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    return {seed(0, file), seed(1, file), seed(0, std::string(zero, sizeof(zero) - 1)),
            seed(1, "OPEN\n\"never ended\"\n")};
}

// INI texts from the writer: a value of every kind the getters read, a
// binary block and a key, with and without the digest; and one whose digest
// no longer matches.
std::vector<Bytes> INI_Texts()
{
    GameINIClass ini;
    ini.Put_String("Values", "Name", "Iron Test");
    // The stale sample below searches for the text "Count=-12", so this key and value must change
    // together with that search.
    ini.Put_Int("Values", "Count", -12);
    ini.Put_Int("Values", "Hex", 0x1F, 1);
    ini.Put_Int("Values", "Dollar", 255, 2);
    ini.Put_Bool("Values", "Flag", true);
    ini.Put_Double("Values", "Rate", 1.5);
    ini.Put_Point("Values", "Point", Point2D(3, -4));
    ini.Put_Coordinate_Triple("Values", "Coord", Coordinate(256, 512, 104));
    ini.Put_Rect("Values", "Rect", TRect<int32_t>(0, 0, 60, 50));
    ini.Put_Time("Values", "Time", 3723);
    ini.Put_Wide_String("Values", "Wide", u"A\u00E9\u4E00");
    // The fields take 4 + 2 + 2 + 8 = 16 bytes with no padding between them, which is the layout
    // of a GUID.
    const struct {
        uint32_t Data1;
        uint16_t Data2;
        uint16_t Data3;
        uint8_t Data4[8];
    } guid = {0x4A582741, 0x9839, 0x11D1, {0xB7, 0x09, 0x00, 0xA0, 0x24, 0xDD, 0xAF, 0xD1}};
    ini.Put_GUID("Values", "GUID", guid);
    ini.Put_Int_Triple("Values", "Triple", 1, -2, 3);
    ini.Put_Fixed("Values", "Fixed", 128);
    ini.Put_Lepton("Values", "Lepton", 384);
    ini.Put_RGB("Values", "RGB", {255, 128, 0});
    ini.Put_HSV("Values", "HSV", {10, 20, 30});
    TypeList<GameINIClass::ByteTriple> colors;
    colors.Add({1, 2, 3});
    colors.Add({250, 251, 252});
    ini.Put_Color_List("Values", "Colors", colors);
    TypeList<int32_t> numbers;
    for (const int32_t n : {1, -2, 0x30}) {
        numbers.Add(n);
    }
    ini.Put_Integer_List("Values", "Numbers", numbers);
    ini.Put_Float_Triple("Values", "Floats", {0.5f, -1.25f, 3.0f});
    ini.Put_Layer("Values", "Layer", 3);
    ini.Put_String("List", "0", "Alpha");
    ini.Put_String("List", "1", "Beta");
    const uint8_t block[] = {0, 1, 2, 3, 250, 251, 252, 253, 254, 255, 7, 7, 7};
    ini.Put_UUBlock("Block", block, int32_t(sizeof(block)));
    RandomStraw random;
    // Seeding from a fixed series instead of the clock or the system keeps the key sample
    // independent of when and where the tool runs.
    for (uint32_t i = 0; i < 64; ++i) {
        random.Seed_Long(0x1A1A0000u + i);
    }
    PKey fast;
    PKey slow;
    // If no key pair is made, the INI texts are still written, just without the key entry.
    if (PKey::Generate(random, 64, fast, slow)) {
        ini.Put_PKey(fast);
    }
    // The lambda holds ini by reference and saves it as it stands at the call, so every Put must
    // come before the first use.
    const auto text = [&ini](bool digest) {
        CorpusWriter::VectorPipe pipe;
        ini.Save(pipe, digest);
        return pipe.Data;
    };
    const Bytes signed_text = text(true);
    // A value changed after signing.
    std::string stale(signed_text.begin(), signed_text.end());
    const size_t count = stale.find("Count=-12");
    if (count != std::string::npos) {
        // The new text is also 9 characters long, so one digit changes, nothing after it moves,
        // and the digest stays that of the old value. If the search found nothing, this sample
        // would silently equal the signed one.
        stale.replace(count, 9, "Count=-13");
    }
    return {text(false), signed_text, Bytes(stale.begin(), stale.end())};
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
    // One failed build drops the whole set; main takes the empty list as the sign of failure.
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
        // The index part is a 6-byte header, whose first 16 bits are the member count, and 12
        // bytes a member: three members give 6 + 36 = 42. The count is read at offset 4, behind
        // the flags, so the old form, which has no flags, must not be passed here.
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
    // At a block size of 8192 this one spans three blocks (8192 + 8192 + 3616), while the other
    // two inputs fit in one.
    const Bytes longer = Text_Bytes(20000);
    CorpusWriter::Maker maker("make_io_corpus");

    int i = 0;
    // The first three streams are written by hand, so they don't depend on what the compressor
    // chooses to emit. The two after them have a capacity of exactly the raw size, with no room to
    // spare.
    maker.Save_Seed(folder, "lcw_uncompress_fuzz", i++, Capacity_Prefix(6, {0x83, 'a', 'b', 'c', 0x00, 0x03, 0x80}));
    maker.Save_Seed(folder, "lcw_uncompress_fuzz", i++, Capacity_Prefix(4, {0x81, 0x78, 0x00, 0x01, 0x80}));
    maker.Save_Seed(folder, "lcw_uncompress_fuzz", i++, Capacity_Prefix(6, {0x81, 9, 0xFF, 0x05, 0x00, 0x00, 0x00, 0x80}));
    maker.Save_Seed(folder, "lcw_uncompress_fuzz", i++, Capacity_Prefix(text.size(), LCW(text)));
    maker.Save_Seed(folder, "lcw_uncompress_fuzz", i++, Capacity_Prefix(random.size(), LCW(random)));

    i = 0;
    for (const Bytes& raw : {text, random, longer}) {
        maker.Save_Seed(folder, "lcw_straw_fuzz", i, Block_Stream<LCWPipe>(raw, 8192));
        maker.Save_Seed(folder, "lzo_straw_fuzz", i, Block_Stream<LZOPipe>(raw, 8192));
        // Both targets share the index, so it moves on only after both seeds are saved.
        ++i;
    }

    i = 0;
    maker.Save_Seed(folder, "unpack_data_block_fuzz", i++, Capacity_Prefix(text.size(), Data_Block(4, LCW(text), static_cast<uint32_t>(text.size()))));
    maker.Save_Seed(folder, "unpack_data_block_fuzz", i++, Capacity_Prefix(random.size(), Data_Block(0, random, static_cast<uint32_t>(random.size()))));
    // Unlike in the two blocks above, the three payload bytes here are neither raw data of the
    // stated size nor LCW output.
    maker.Save_Seed(folder, "unpack_data_block_fuzz", i++, Capacity_Prefix(16, Data_Block(3, {1, 2, 3}, 16)));

    maker.Save_Seeds(folder, "csf_fuzz", String_Tables());
    maker.Save_Seeds(folder, "string_text_fuzz", String_Texts());
    maker.Save_Seeds(folder, "ini_fuzz", INI_Texts());
    const std::vector<Bytes> archives = Archives();
    if (archives.empty()) {
        // Control goes on from here, so the seeds already saved for the other targets stay, and
        // the exit code comes from the maker's status.
        maker.Fail("cannot build the archive samples");
    }
    maker.Save_Seeds(folder, "mix_file_fuzz", archives);
    return maker.Status();
}
