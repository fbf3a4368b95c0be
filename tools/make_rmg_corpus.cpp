// Writes seed inputs for the random-map fuzz targets:
//   make_rmg_corpus <corpus folder>
// fills <corpus folder>/rmg_text_fuzz/ (RMG.INI and seed-file texts, the
// first byte saying which), <corpus folder>/rmg_seed_fuzz/ (seed files to
// generate), <corpus folder>/map_smooth_fuzz/ (map size, overlays, steps) and
// <corpus folder>/map_passes_fuzz/ (small maps for the generator passes).
#include <cstdint>
#include <string>
#include <vector>

#include "corpus_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_rmg_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_rmg_corpus");
    const std::string folder = argv[1];
    const auto text = [](uint8_t kind, const std::string& body) {
        CorpusWriter::Bytes bytes = {kind};
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    };
    const std::vector<CorpusWriter::Bytes> texts = {
        text(0, "[General]\nRMGMinimumXelorite=1000\nRMGLevelLightSettings=0,0,5,10\n"
                "RMGVegetationMinimums=10,20,20,20,30\nTemperateAmbientRed=100,100,110,80\n"
                "MaxTrees=300\nTemperateOrePatchLamps=,,LAMPA,,LAMPB\nSnowOrePatchLamps=none\n"),
        text(1, "[RandomMap]\nDescription=48,69\nWidth=2\nHeight=2\nNumPlayers=9\nSeed=70000\nMapType=3\n"
                "Theater=7\nTime=2\nXelorite=0\nResources=3\n"),
        text(1, "[RandomMap]\nSeed=-1\n"),
    };
    int32_t n = 0;
    for (const auto& bytes : texts) {
        maker.Save_Seed(folder, "rmg_text_fuzz", n++, bytes);
    }
    // Seed files to start: the smallest map, a clamped one, a large water map
    // at night, a snow one, an URBAN one (no files) and one without its
    // section.
    const std::vector<std::string> seeds = {
        "[RandomMap]\nNumPlayers=2\nWidth=0\nHeight=0\nMapType=3\nSeed=7\n",
        "[RandomMap]\nNumPlayers=9\nWidth=-3\nHeight=9\nTheater=7\nTime=-1\nSeed=70000\nXelorite=0\n",
        "[RandomMap]\nDescription=48,69\nNumPlayers=8\nWidth=3\nHeight=3\nMapType=1\nTime=3\nWaterAmount=2\n",
        "[RandomMap]\nTheater=1\nTime=2\nMapType=4\nSeed=3\n",
        "[RandomMap]\nNumPlayers=2\nWidth=0\nHeight=0\nMapType=0\nSeed=11\n",
        "[RandomMap]\nNumPlayers=4\nWidth=0\nHeight=0\nMapType=2\nSeed=12\nWaterAmount=60\n",
        "[RandomMap]\nTheater=2\nSeed=1\n",
        "[Basic]\nName=none\n",
    };
    for (size_t i = 0; i < seeds.size(); ++i) {
        maker.Save_Seed(folder, "rmg_seed_fuzz", static_cast<int32_t>(i),
                        CorpusWriter::Bytes(seeds[i].begin(), seeds[i].end()));
    }
    // 20 x 20 at level 4, two overlays, a rise and a fall picked and masked.
    // Small maps for the generator passes: the mode byte (0x80 with a grid),
    // the region and start byte, then per cell kind, tile and region.
    maker.Save_Seed(folder, "map_passes_fuzz", 0, {0x80, 3, 1, 0, 1, 0, 0, 2, 5, 2, 1, 1, 0, 3});
    maker.Save_Seed(folder, "map_passes_fuzz", 1, {0x01, 0x81, 16, 0, 0, 19, 7, 3, 0, 0, 0, 17, 2, 4});
    maker.Save_Seed(folder, "map_passes_fuzz", 2, {0x82, 9, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0});
    maker.Save_Seed(folder, "map_smooth_fuzz", 0, {16, 4, 7, 90, 0, 0, 60, 3, 0, 60, 3, 0, 61, 2, 1, 5, 0xF1});
    maker.Save_Seed(folder, "map_smooth_fuzz", 1, {0, 12, 0, 0, 3, 3, 0, 3, 3, 0, 4, 3});
    return maker.Status();
}
