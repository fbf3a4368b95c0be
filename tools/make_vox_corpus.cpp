// make_vox_corpus <corpus folder>
// fills <corpus folder>/vox_ini_fuzz/ with VAZ.INI texts (every type and
// priority, repeated and long names, refused file names) and
// <corpus folder>/vox_load_fuzz/ with saved speech records (empty, entries
// in and out of range, a foreign tag, a cut entry).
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

// Writes the low byte first whatever the host's byte order: START goes out as 53 78 6F 56.
void Put(Bytes& out, uint32_t value)
{
    for (int b = 0; b < 4; ++b) {
        out.push_back(uint8_t(value >> (8 * b)));
    }
}

constexpr uint32_t START = 0x566F7853;
constexpr uint32_t ENTRY = 0x566F7849;
constexpr uint32_t END = 0x566F7845;

// No entry count or size is written; an ENTRY tag before each entry and the closing tag mark the
// bounds. An entry of three fields takes 16 bytes, and an empty list gives just START and last, 8
// bytes.
Bytes Saved(const std::vector<std::vector<int32_t>>& entries, uint32_t last = END)
{
    Bytes out;
    Put(out, START);
    for (const std::vector<int32_t>& entry : entries) {
        Put(out, ENTRY);
        for (const int32_t field : entry) {
            Put(out, uint32_t(field));
        }
    }
    Put(out, last);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_vox_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_vox_corpus");
    // In the third text the listed name has 44 characters and its section name 39, so the two
    // agree only for a reader that keeps the first 39. In the fourth, Gone is listed without a
    // section.
    const std::vector<std::string> texts = {
        "[DialogList]\n1=One\n2=Two\n3=Three\n[One]\nAllied=A\nRussian=B\n"
        "[Two]\nAllied=C\nType=QUEUE\nPriority=IMPORTANT\n[Three]\nAllied=D\nType=INTERRUPT\nPriority=CRITICAL\n",
        "[DialogList]\n1=Cut\n2=cut\n3=\n4=Wait\n[Cut]\nType=QUEUED_INTERRUPT\nPriority=low\nAllied=B\n"
        "[Wait]\nType=queue\nAllied=A\nRussian=..\\A\n",
        "[DialogList]\n1=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefgh\n"
        "[ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abc]\nAllied=C:A\nRussian=D\nType=LOUD\n",
        "[DialogList]\n1=Gone\n2=One\n[One]\nAllied=NONE\nPriority=NORMAL\n",
    };
    int i = 0;
    for (const std::string& text : texts) {
        maker.Save_Seed(argv[1], "vox_ini_fuzz", i++, Text(text));
    }
    i = 0;
    // The fourth seed puts another value in place of END. The last is written out by hand because
    // Saved makes only whole records: START, then the first two bytes of ENTRY.
    for (const Bytes& seed : {Saved({}), Saved({{1, 1, 2}, {0, 0, 1}, {3, 3, 0}}), Saved({{1, 1, 7}, {9, 0, 0}}),
                              Saved({{2, 2, 3}}, 0x44434241), Bytes{0x53, 0x78, 0x6F, 0x56, 0x49, 0x78}}) {
        maker.Save_Seed(argv[1], "vox_load_fuzz", i++, seed);
    }
    return maker.Status();
}
