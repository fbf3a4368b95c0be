// Writes sample movies:
//   make_vqa_corpus <corpus folder>
// fills <corpus folder>/vqa_movie_fuzz/ with movies of every color mode,
// block size and pointer format (plain and LCW chunks, relative LCW,
// codebooks in pieces, palettes, loops and custom chunks),
// <corpus folder>/vqa_unpack_fuzz/ with pointer data for each routine, and
// <corpus folder>/subtitles_fuzz/ with subtitle files of the movie "A".
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "foundation/byte_order.h"
#include "graphics/movie/vqa/vqa_encoder.h"
#include "graphics/movie/vqa/vqa_test_picture_writer.h"

namespace {

using CorpusWriter::Bytes;
namespace fs = std::filesystem;

// Encodes five test pictures of 32x16 and, with extras, adds further chunks before writing the
// file image. A block height of 2 splits each picture into 8x8 = 64 blocks, a height of 4 into 8x4
// = 32. An encoder failure comes back as empty bytes, which main reports under the file's name.
Bytes Movie(uint8_t mode, uint8_t block_height, uint16_t version, const VQAMovieOptions& options, bool extras)
{
    VQAWriter writer;
    VQAHeader& h = writer.Header;
    h.Version = version;
    h.Width = 32;
    h.Height = 16;
    h.BlockWidth = 4;
    h.BlockHeight = block_height;
    h.FrameRate = 15;
    h.ColorMode = mode;
    std::vector<Bytes> pictures;
    for (uint32_t f = 0; f < 5; ++f) {
        pictures.push_back(VQA_Test_Picture(h.Width, h.Height, mode == 0 ? 1 : 2, f));
    }
    if (!VQA_Encode_Movie(writer, pictures, options)) {
        return {};
    }
    // The extras go in after encoding because they edit frames the encoder has filled. Frames[4]
    // is the highest index used, so the picture count above must not drop below five.
    if (extras) {
        const uint32_t note = VQA_Tag("NOTE");
        const uint32_t cue = VQA_Tag("CUE0");
        writer.Add_Loop_Table(1, {{1, 3}});
        writer.Add_Unscheduled_Types({{note, 0, 16}});
        writer.Add_Scheduled_Types({{1, cue}, {3, cue}}, {{cue, 2, 8}});
        writer.Add_Clip(32, 16);
        // Inserting at begin() puts the added chunk ahead of the chunks the encoder made for that
        // frame.
        writer.Frames[1].insert(writer.Frames[1].begin(), {note, Bytes{'h', 'i'}});
        writer.Frames[3].insert(writer.Frames[3].begin(), {cue, Bytes(5, 1)});
        writer.Frames[2].insert(writer.Frames[2].begin(), {VQA_TAG_SND0, Bytes(31, 0x80)});
        // Frame 4 ends up with a single VQFK chunk whose payload is the container of its former
        // chunk list.
        std::vector<VQAChunk> boxed = writer.Frames[4];
        writer.Frames[4] = {{VQA_TAG_VQFK, VQA_Container(boxed)}};
    }
    return writer.Write();
}

// UTF-16 little-endian, after the byte-order mark when asked.
Bytes Utf16(const std::u16string& text, bool mark)
{
    Bytes bytes;
    if (mark) {
        bytes = {0xFF, 0xFE};
    }
    for (const char16_t unit : text) {
        // Each unit goes out low byte first whatever the host's byte order, so U+4E2D becomes 2D
        // 4E.
        Append_LE16(bytes, uint16_t(unit));
    }
    return bytes;
}

// Subtitle files: every key, another movie's section, comments and bad
// entries; and entries alone, which the target also reads inside a section.
std::vector<Bytes> Subtitles()
{
    // The section for movie A is spelled in lower case with extra blanks, and line ends mix CR LF
    // with bare LF, so matching and trimming are both exercised. The entry after endmovie lies
    // outside any section.
    const std::u16string file = u"; subtitles\r\n"
                                u"BeginMovie OTHER\n<Text=other>\nEndMovie\n\n"
                                u"  beginmovie   a  \r\n"
                                u"<Time=0:0:1:0, Text=\"one\", Color=255:128:0, Position=3:Right>\r\n"
                                u"; <Text=comment>\n"
                                u"<>\n"
                                u"<Text=unclosed\n"
                                u"<Time=0:0:2:30 Duration=0:0:2:0 Text=\"Hi, you there\" Position=left>\n"
                                u"\t< Text=two Speed=9 >\t\n"
                                u"endmovie\n"
                                u"<Text=after>\n";
    const std::u16string entries = u"<Time=0:0:0:10, Text=\"\u4E2D\u00E9\", Color=1:2:3>\n"
                                   u"<Time=0:1:0:0, Duration=0:0:0:30, Position=\"2:Center\", Text=x>\n"
                                   u"<Time=99999:0:0:0, Text=late>\n";
    // The same entries appear twice, once bare and once wrapped in a section. Only the first seed
    // carries the byte-order mark.
    return {Utf16(file, true), Utf16(entries, false), Utf16(u"BeginMovie A\n" + entries + u"EndMovie\n", false)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_vqa_corpus <corpus folder>\n");
        return 2;
    }
    const fs::path movies = fs::path(argv[1]) / "vqa_movie_fuzz";
    const fs::path unpack = fs::path(argv[1]) / "vqa_unpack_fuzz";
    CorpusWriter::Maker maker("make_vqa_corpus");

    int written = 0;
    // Pairs of color mode and block height; the block width stays 4. Five pairs times four
    // variants give 20 movies, named from mode0_4x2_0.vqa to mode4_4x4_3.vqa.
    const uint8_t modes[][2] = {{0, 2}, {0, 4}, {1, 4}, {4, 2}, {4, 4}};
    for (const auto& m : modes) {
        for (int variant = 0; variant < 4; ++variant) {
            VQAMovieOptions options;
            // Variant 0 sets none of the options, 1 adds run lengths, 2 adds compression and
            // groups of 2, and 3 adds relative pointers to that.
            options.RunLength = variant != 0;
            options.Compress = variant >= 2;
            options.Relative = variant == 3;
            options.GroupSize = variant >= 2 ? 2 : 0;
            if (m[0] == 0) {
                options.Palette.assign(768, 0x15);
            }
            // Variant 2 is the one written as version 2, and variant 1 the one with extras, so
            // extras and compression do not meet in one movie.
            const Bytes movie = Movie(m[0], m[1], variant == 2 ? 2 : 3, options, variant == 1);
            const std::string name = "mode" + std::to_string(m[0]) + "_4x" + std::to_string(m[1]) + "_" +
                                     std::to_string(variant) + ".vqa";
            // A failure is recorded and the loops go on, so the remaining combinations are still
            // tried.
            if (movie.empty()) {
                maker.Fail("cannot encode " + name);
            }
            written += maker.Save(movies / name, movie);
        }
    }

    // Routine, grid, codebook size, then codebook and pointers.
    for (uint8_t routine = 0; routine < 15; ++routine) {
        // The codebook size is stored low byte first: 48, 0 means 48 and must match the number of
        // bytes the loop below appends.
        Bytes seed = {routine, 3, 2, 48, 0};
        for (int i = 0; i < 48; ++i) {
            // The largest value is 47 * 5 = 235, so the cast loses nothing.
            seed.push_back(static_cast<uint8_t>(i * 5));
        }
        // These 24 bytes are the same for each routine, so the 15 seeds differ in their first byte
        // alone. Each is 5 + 48 + 24 = 77 bytes long.
        const uint8_t words[] = {0x01, 0x00, 0x02, 0xA0, 0x02, 0x00, 0x05, 0xB2, 0x02, 0xC0, 0x34, 0x12,
                                 0x01, 0xE0, 0x07, 0xF0, 0x01, 0x20, 0x03, 0x60, 0x02, 0x00, 0xFF, 0x80};
        seed.insert(seed.end(), std::begin(words), std::end(words));
        written += maker.Save(unpack / ("routine" + std::to_string(routine)), seed);
    }
    const std::vector<Bytes> subtitles = Subtitles();
    if (maker.Save_Seeds(argv[1], "subtitles_fuzz", subtitles)) {
        // Subtitle files are counted as a group, and only if Save_Seeds reports success.
        written += int(subtitles.size());
    }
    if (maker.Ok()) {
        std::printf("make_vqa_corpus: %d files\n", written);
    }
    return maker.Status();
}
