// Writes seed inputs for the target of the later team script lines:
//   make_team_script_2_corpus <corpus folder>
// fills <corpus folder>/team_script_2_fuzz/ with scripts that attack and
// drive to buildings by each choice method, with type indexes inside and
// outside the registry, scout and gather at both bases, fire the super
// weapon lines, face, wait, swap trucks, play animations and bubbles, call
// and stop storms, set variables and flags, and every action once.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"

namespace {

using CorpusWriter::Bytes;

constexpr uint8_t FIRST_ACTION = 30;

struct Line {
    uint8_t Action;
    int32_t Argument;
};

// A building choice: the type index in the low half, the method above.
constexpr int32_t Choice(int32_t index, int32_t method) { return (method << 16) | index; }

// Each line as the target reads it: the action byte (counted from 30),
// then the argument little-endian.
Bytes Script(const std::vector<Line>& lines)
{
    Bytes bytes;
    for (const Line& line : lines) {
        bytes.push_back(uint8_t(line.Action - FIRST_ACTION));
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(uint8_t(uint32_t(line.Argument) >> (8 * i)));
        }
    }
    return bytes;
}

std::vector<Bytes> Seeds()
{
    std::vector<Line> all;
    for (uint8_t action = FIRST_ACTION; action <= 58; ++action) {
        if (action != 31 && action != 37) {
            all.push_back({action, 1});
        }
    }
    return {
        Script({{46, Choice(0, 2)}, {47, Choice(1, 0)}, {58, Choice(0, 3)}, {46, Choice(0xFFFF, 1)}}),
        Script({{48, 0}, {48, 0}, {53, 0}, {54, 0}, {48, 0}}),
        Script({{55, 0}, {56, Choice(2, 2)}, {57, 2}, {57, -1}}),
        Script({{42, 9}, {42, -1}, {43, 0}, {44, 0}, {45, 0}, {41, 0}}),
        Script({{51, (3 << 16) | 0}, {51, 0xFFFF}, {52, 1}, {50, 0x7FFFFFFF}, {34, 2}}),
        Script({{32, 300}, {33, 0}, {35, 0}, {36, 0}, {30, 0}, {49, 0}}),
        Script({{38, 3}, {39, 4}, {40, 4}, {47, Choice(0, 2)}, {31, 0}}),
        Script({{54, 0}, {37, 0}}),
        Script(all),
    };
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_team_script_2_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_team_script_2_corpus");
    maker.Save_Seeds(argv[1], "team_script_2_fuzz", Seeds());
    return maker.Status();
}
