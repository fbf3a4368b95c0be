// Writes seed inputs for the team script target:
//   make_team_script_corpus <corpus folder>
// fills <corpus folder>/team_script_fuzz/ with scripts that move to a
// waypoint and a cell and attack, load and unload, deploy, guard and jump
// back, change script, team and house with indexes inside and outside
// their registries, the member and house effects, and every action once.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"

namespace {

using CorpusWriter::Bytes;

struct Line {
    uint8_t Action;
    int32_t Argument;
};

// Each line as the target reads it: the action byte, then the argument
// little-endian.
Bytes Script(const std::vector<Line>& lines)
{
    Bytes bytes;
    for (const Line& line : lines) {
        bytes.push_back(line.Action);
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(uint8_t(uint32_t(line.Argument) >> (8 * i)));
        }
    }
    return bytes;
}

std::vector<Bytes> Seeds()
{
    // A cell argument packs x + 128 * y; the tiny world's waypoint 2 lies
    // by its resource field.
    std::vector<Line> all;
    for (uint8_t action = 0; action < 30; ++action) {
        all.push_back({action, action == 6 ? 40 : 1});
    }
    return {
        Script({{3, 2}, {0, 2}, {4, 20 * 128 + 20}, {1, 0}}),
        Script({{14, 0}, {3, 0}, {8, 3}}),
        Script({{14, 0}, {8, 0}, {9, 0}, {5, 2}, {6, 1}}),
        Script({{17, 0}, {17, -1}, {18, 1000}, {18, 0}}),
        Script({{20, 1}, {20, -5}, {13, 1}, {19, 0}, {21, 0}, {28, 0}}),
        Script({{12, 3}, {29, 0}, {22, 0}, {16, 2}, {10, 0}, {11, 5}}),
        Script({{15, 2}, {25, 7}, {26, 3}, {27, 2}, {24, 0}, {2, 0}}),
        Script({{7, 0}, {23, 0}}),
        Script(all),
    };
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_team_script_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_team_script_corpus");
    maker.Save_Seeds(argv[1], "team_script_fuzz", Seeds());
    return maker.Status();
}
