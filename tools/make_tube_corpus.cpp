// Writes seed inputs for the tube fuzz target:
//   make_tube_corpus <corpus folder>
// fills <corpus folder>/tube_read_ini_fuzz/ with [Tubes] sections of good
// entries (full, ended early by -1, ended without it, two at one entrance)
// and of refused ones (short, not numeric, off the map, bad directions, too
// many steps).
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "corpus_writer.h"

namespace {

// The written form: the head, the steps, then -1 up to the 100th slot.
std::string Entry(const char* key, const std::string& head, const std::string& steps, int32_t step_count)
{
    std::string text = std::string(key) + "=" + head + steps;
    for (int32_t slot = step_count; slot < 100; ++slot) {
        text += ",-1";
    }
    return text + "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_tube_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::string zigzag = "20,20,2,20,20";
    for (int32_t i = 0; i < 100; ++i) {
        zigzag += i % 2 == 0 ? ",2" : ",6";
    }
    const std::string sections[] = {
        "[Tubes]\n" + Entry("0", "20,20,2,23,21", ",2,3,2", 3) + Entry("1", "23,21,6,20,20", ",7,6,6", 3),
        "[Tubes]\n0=25,25,4,25,27,4,4,-1\nx=18,22,6,16,22,6,6\n2=18,22,0,18,22\n",
        "[Tubes]\n0=20,20,2,23\n1=20,20,2,x,20\n2=5,5,2,8,5,2\n3=20,20,8,20,20\n4=20,20,2,21,20,9\n5=" + zigzag +
            "\n6=20,20,2,600,20\n",
    };
    CorpusWriter::Maker maker("make_tube_corpus");
    for (int32_t i = 0; i < int32_t(std::size(sections)); ++i) {
        maker.Save_Seed(folder, "tube_read_ini_fuzz", i, CorpusWriter::Bytes(sections[i].begin(), sections[i].end()));
    }
    return maker.Status();
}
