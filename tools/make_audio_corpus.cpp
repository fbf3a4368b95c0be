// Writes sample WAV headers:
//   make_audio_corpus <corpus folder>
// fills <corpus folder>/wave_header_fuzz/ with PCM and IMA ADPCM files, a
// file whose first chunk has an odd length, a "fmt " chunk after the data,
// a chunk longer than its file and a format the engine refuses.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "corpus_writer.h"
#include "foundation/byte_order.h"

namespace {

using CorpusWriter::Bytes;

Bytes Samples(size_t n)
{
    Bytes samples(n);
    for (size_t i = 0; i < n; ++i) {
        samples[i] = uint8_t(i * 29);
    }
    return samples;
}

std::vector<Bytes> Seeds()
{
    const Bytes samples = Samples(40);
    const WaveChunk pcm = Wave_Format_Chunk(WAVE_TAG_PCM, 2, 22050, 16, 4);
    Bytes too_long = Build_Wave_Image({pcm, WaveChunk{"data", samples}});
    // The data chunk claims far more than the file holds.
    Write_LE32(too_long.data() + 12 + 8 + pcm.Bytes.size() + 4, 0xFFFFFF00u);
    return {
        Build_Wave_Image(WAVE_TAG_PCM, 1, 11025, 8, 1, samples),
        Build_Wave_Image(WAVE_TAG_PCM, 2, 44100, 16, 4, samples),
        Build_Wave_Image(WAVE_TAG_IMA_ADPCM, 1, 22050, 4, 512, samples),
        Build_Wave_Image(WAVE_TAG_IMA_ADPCM, 2, 22050, 4, 1024, samples),
        Build_Wave_Image({WaveChunk{"LIST", {'I', 'N', 'F'}}, pcm, WaveChunk{"data", samples}}),
        Build_Wave_Image({WaveChunk{"data", samples}, pcm}),
        Build_Wave_Image(2, 1, 22050, 4, 256, samples),
        too_long,
    };
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_audio_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_audio_corpus");
    int i = 0;
    for (const Bytes& seed : Seeds()) {
        maker.Save_Seed(argv[1], "wave_header_fuzz", i++, seed);
    }
    return maker.Status();
}
