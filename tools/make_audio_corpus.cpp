// Writes sample WAV headers:
//   make_audio_corpus <corpus folder>
// fills <corpus folder>/wave_header_fuzz/ with PCM and IMA ADPCM files, a
// file whose first chunk has an odd length, a "fmt " chunk after the data,
// a chunk longer than its file and a format the engine refuses;
// <corpus folder>/ds_decode_fuzz/ with IMA ADPCM blocks, mono and stereo,
// whole and cut short; and <corpus folder>/sample_bank_fuzz/ with banks of
// both entry layouts.
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "audio/ima_adpcm_encoder.h"
#include "audio/sample_bank.h"
#include "audio/sample_bank_writer.h"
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

// Channel flag, block size and data length (16-bit), the data, then the
// cuts.
std::vector<Bytes> Decode_Seeds()
{
    std::vector<Bytes> seeds;
    std::vector<int16_t> wave(3000);
    for (size_t i = 0; i < wave.size(); ++i) {
        wave[i] = int16_t(int32_t(i * 523 % 30000) - 15000);
    }
    for (const int32_t channels : {1, 2}) {
        for (const int32_t block : {36 * channels, 256 * channels}) {
            Bytes encoded;
            Encode_IMA_ADPCM(wave.data(), int32_t(wave.size()) / channels, channels, block, encoded);
            encoded.resize(std::min<size_t>(encoded.size(), 3000) - 7);
            Bytes seed = {uint8_t(channels == 2), uint8_t(block), uint8_t(block >> 8), uint8_t(encoded.size()),
                          uint8_t(encoded.size() >> 8)};
            seed.insert(seed.end(), encoded.begin(), encoded.end());
            for (int i = 0; i < 40; ++i) {
                seed.push_back(uint8_t(i * 37));
            }
            seeds.push_back(seed);
        }
    }
    return seeds;
}

// The index length (16-bit), the index, then the data file.
std::vector<Bytes> Bank_Seeds()
{
    std::vector<Bytes> seeds;
    std::vector<SampleBankSample> samples(3);
    samples[0].Name = "Zap";
    samples[0].Flags = SAMPLE_16BIT;
    samples[0].Data = Samples(300);
    samples[1].Name = "boom";
    samples[1].Data = Samples(5000);
    samples[2].Name = "hiss";
    samples[2].Flags = SAMPLE_STEREO;
    samples[2].Data = Samples(64);
    for (const int32_t layout : {SAMPLE_BANK_SHORT_LAYOUT, 0}) {
        Bytes index;
        Bytes data;
        Write_Sample_Bank(samples, layout, index, data);
        Bytes seed = {uint8_t(index.size()), uint8_t(index.size() >> 8)};
        seed.insert(seed.end(), index.begin(), index.end());
        seed.insert(seed.end(), data.begin(), data.end());
        seeds.push_back(seed);
    }
    return seeds;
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
    i = 0;
    for (const Bytes& seed : Decode_Seeds()) {
        maker.Save_Seed(argv[1], "ds_decode_fuzz", i++, seed);
    }
    i = 0;
    for (const Bytes& seed : Bank_Seeds()) {
        maker.Save_Seed(argv[1], "sample_bank_fuzz", i++, seed);
    }
    return maker.Status();
}
