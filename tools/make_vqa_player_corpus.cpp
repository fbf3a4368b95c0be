// Writes sample inputs of the movie player's fuzz target:
//   make_vqa_player_corpus <corpus folder>
// fills <corpus folder>/vqa_player_fuzz/ with movies carrying sound in each
// encoding, loops and codebook groups, each behind the two bytes that pick
// the player's options, draw flags and frame buffers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "graphics/movie/vqa/vqa_encoder.h"
#include "graphics/movie/vqa/vqa_test_picture_writer.h"

namespace {

using CorpusWriter::Bytes;
namespace fs = std::filesystem;

// Sound of frame f in the given encoding ('0', '1' or '2').
std::vector<VQAChunk> Sound(char encoding, uint32_t f)
{
    switch (encoding) {
    case '0':
        return {{VQA_TAG_SND0, Bytes(40, static_cast<uint8_t>(f * 9))}};
    case '1': {
        const Bytes packed = {0x81, 10, 20, 0xC5, 0x40, 0x98, 0x00, 0xE4, 0xB0};
        Bytes data = {16, 0, static_cast<uint8_t>(packed.size()), 0};
        for (uint8_t b : packed) {
            data.push_back(b);
        }
        return {{VQA_TAG_SND1, data}};
    }
    default: {
        Bytes state = {0, 0, 100, 0, 0, 0};
        Bytes adpcm(20);
        for (size_t i = 0; i < adpcm.size(); ++i) {
            adpcm[i] = static_cast<uint8_t>(i * 37 + f);
        }
        return {{VQA_TAG_SN2J, state}, {VQA_TAG_SND2, adpcm}};
    }
    }
}

Bytes Movie(char encoding, uint8_t group, bool loops)
{
    VQAWriter writer;
    VQAHeader& h = writer.Header;
    h.Version = 3;
    h.Width = 16;
    h.Height = 8;
    h.BlockWidth = 4;
    h.BlockHeight = 2;
    h.FrameRate = 15;
    std::vector<Bytes> pictures;
    for (uint32_t f = 0; f < 8; ++f) {
        pictures.push_back(VQA_Test_Picture(h.Width, h.Height, 1, f));
    }
    VQAMovieOptions options;
    options.GroupSize = group;
    options.Compress = group != 0;
    options.Palette.assign(768, 0x21);
    if (!VQA_Encode_Movie(writer, pictures, options)) {
        return {};
    }
    h.Flags |= VQAHD_SOUND;
    if (loops) {
        h.Flags |= VQAHD_SEEKABLE_SOUND;
    }
    h.SoundRate = encoding == '2' ? 300 : 600;
    h.SoundChannels = 1;
    h.SoundBits = encoding == '2' ? 16 : 8;
    for (uint32_t f = 0; f < writer.Frames.size(); ++f) {
        const std::vector<VQAChunk> sound = Sound(encoding, f);
        writer.Frames[f].insert(writer.Frames[f].begin(), sound.begin(), sound.end());
    }
    if (loops) {
        writer.Add_Loop_Table(1, {{2, 5}, {1, 6}});
    }
    return writer.Write();
}

// The two setting bytes, then the movie.
Bytes Seed(uint8_t options, uint8_t draw, const Bytes& movie)
{
    Bytes seed(2 + movie.size());
    seed[0] = options;
    seed[1] = draw;
    std::copy(movie.begin(), movie.end(), seed.begin() + 2);
    return seed;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_vqa_player_corpus <corpus folder>\n");
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / "vqa_player_fuzz";
    CorpusWriter::Maker maker("make_vqa_player_corpus");
    int written = 0;
    // Options: sound, loops (with the cache and a start loop), timing off,
    // sound sync; draw flags: at once, never drop; frame buffers 2 to 6.
    const uint8_t settings[][2] = {{0x01, 0x11}, {0x05, 0x33}, {0x8D, 0x21}, {0x13, 0x50}, {0x45, 0x02}};
    for (const char encoding : {'0', '1', '2'}) {
        for (const uint8_t group : {uint8_t{0}, uint8_t{2}}) {
            for (const bool loops : {false, true}) {
                const Bytes movie = Movie(encoding, group, loops);
                for (const auto& s : settings) {
                    const std::string name = std::string("snd") + encoding + "_g" + std::to_string(group) +
                                             (loops ? "_loops_" : "_") + std::to_string(written);
                    if (movie.empty()) {
                        maker.Fail("cannot encode " + name);
                    }
                    written += maker.Save(folder / name, Seed(s[0], s[1], movie));
                }
            }
        }
    }
    if (maker.Ok()) {
        std::printf("make_vqa_player_corpus: %d files\n", written);
    }
    return maker.Status();
}
