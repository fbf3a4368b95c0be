// make_theme_corpus <corpus folder>
// fills <corpus folder>/theme_ini_fuzz/ with THEME.INI texts behind a flag
// byte (shuffle, repeat all): themes with sounds, sides, campaign numbers,
// repeats, names met twice, marked and path-like sound names, an empty list;
// and <corpus folder>/theme_load_fuzz/ with saved records (a theme and the
// rule, silence, a score outside the list, cut short).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "corpus_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(uint8_t flags, const std::string& text)
{
    Bytes out{flags};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

Bytes Record(int32_t score, int32_t pending)
{
    Bytes out;
    for (const int32_t value : {score, pending}) {
        for (int b = 0; b < 4; ++b) {
            out.push_back(uint8_t(uint32_t(value) >> (8 * b)));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_theme_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_theme_corpus");
    const std::vector<Bytes> texts = {
        Text(0, "[Themes]\n1=ALPHA\n2=BRAVO\n[ALPHA]\nSound=a\n[BRAVO]\nSound=b\nRepeat=yes\n"),
        Text(1, "[Themes]\n1=ALPHA\n2=BRAVO\n3=ALPHA\n[ALPHA]\nSound=$#a\nSide=Blue\nName=THEME:Alpha\n"
                "[BRAVO]\nSound=#b\nSide=Red\nScenario=5\nNormal=no\n"),
        Text(2, "[Themes]\n1=ONE\n2=\n3=TWO\n[ONE]\nSound=..\\a\n[TWO]\nSound=c:b\n"),
        Text(3, "[Themes]\n"),
        Text(1, "[Themes]\n1=X\n[X]\nSound=missing\n"),
    };
    int i = 0;
    for (const Bytes& seed : texts) {
        maker.Save_Seed(argv[1], "theme_ini_fuzz", i++, seed);
    }
    Bytes cut = Record(1, -2);
    cut.pop_back();
    const std::vector<Bytes> records = {Record(0, -2), Record(1, 1), Record(-1, -3), Record(9, -2), cut};
    i = 0;
    for (const Bytes& seed : records) {
        maker.Save_Seed(argv[1], "theme_load_fuzz", i++, seed);
    }
    return maker.Status();
}
