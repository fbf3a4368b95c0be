// make_sound_corpus <corpus folder>
// fills <corpus folder>/sound_ini_fuzz/ with SOUND.INI texts (loops,
// ambient gaps, attack and decay, counts past the samples, reversed pairs)
// and <corpus folder>/static_sound_load_fuzz/ with saved static sounds
// (empty, a loop and a one-shot, a count past the data).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "corpus_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

void Put(Bytes& out, int32_t value)
{
    for (int b = 0; b < 4; ++b) {
        out.push_back(uint8_t(uint32_t(value) >> (8 * b)));
    }
}

Bytes Saved(int32_t count, const std::vector<int32_t>& indexes)
{
    Bytes out;
    Put(out, count);
    for (const int32_t index : indexes) {
        Put(out, index);
        Put(out, 256);
        Put(out, 512);
        Put(out, 0);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sound_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_sound_corpus");
    const std::vector<std::string> texts = {
        "[Defaults]\nVolume=70\nLimit=2\n[SoundList]\n0=Gun\n1=Hum\n"
        "[Gun]\nSounds=b1 b2\nControl=RANDOM\n[Hum]\nSounds=b3\nControl=LOOP\n",
        "[SoundList]\n0=Full\n[Full]\nSounds=a1 b1 b2 b3 d1\nControl=ATTACK DECAY ALL RANDOM\nDelay=0 500\n",
        "[SoundList]\n0=Odd\n[Odd]\nSounds=b1\nAttack=40\nDecay=-3\nDelay=300 100\nFShift=-200 50\n",
        "[SoundList]\n0=Wind\n[Wind]\nSounds=b1 b2\nControl=AMBIENT LOOP RANDOM\nDelay=40 80\nLoop=3\n",
    };
    int i = 0;
    for (const std::string& text : texts) {
        maker.Save_Seed(argv[1], "sound_ini_fuzz", i++, Text(text));
    }
    i = 0;
    for (const Bytes& seed : {Saved(0, {}), Saved(2, {1, 0}), Saved(3, {1}), Saved(-1, {})}) {
        maker.Save_Seed(argv[1], "static_sound_load_fuzz", i++, seed);
    }
    return maker.Status();
}
