// Writes seed inputs for the building fuzz targets:
//   make_building_corpus <corpus folder>
// fills <corpus folder>/building_read_ini_fuzz/ with a cell-form byte
// (bit 0: x and y apart) and [Structures] sections of good and bad lines
// on the tiny world, whose picture cell (c, r) is map cell (c + 18, r + 18).
#include <cstdio>
#include <string>
#include <vector>

#include "corpus_writer.h"

namespace {

using CorpusWriter::Bytes;

Bytes Section(bool apart, const std::string& lines)
{
    Bytes bytes{static_cast<uint8_t>(apart ? 1 : 0)};
    const std::string text = "[Structures]\n" + lines;
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_building_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_building_corpus");
    // 24,24 and 30,24 are picture cells 6,6 and 12,6; 24 + 128 * 30 the old
    // number of picture cell 6,12.
    const std::vector<Bytes> sections = {
        Section(true, "1=Azure,YARD,256,24,24,64,None,1,0,1,0,7,POWER,None,None,1,0\n"
                      "2=Crimson,POWER,128,30,24,0,None,0,1,0,0,1,None,None,None,0,1\n"),
        Section(true, "1=Azure,BARRACKS,255,24,24,0,None\n2=Azure,REFINERY,100,30,24\n"),
        Section(false, "1=Azure,TURRET,256,3864,0\n2=Azure,WALL,256,3865,0,None\n"),
        Section(true, "1=Azure,YARD\n2=Nobody,YARD,256,24,24\n3=Azure,YARD,256,9999,9999\n"
                      "4=Azure,POWER,9999,24,24,999,None,0,0,1,9,1,POWER,POWER,POWER\n5=Azure,YARD,-4,30,24\n"),
    };
    for (int32_t i = 0; i < int32_t(sections.size()); ++i) {
        maker.Save_Seed(argv[1], "building_read_ini_fuzz", i, sections[i]);
    }
    return maker.Status();
}
