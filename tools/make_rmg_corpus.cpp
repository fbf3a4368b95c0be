// Writes seed inputs for the random-map fuzz targets:
//   make_rmg_corpus <corpus folder>
// fills <corpus folder>/rmg_text_fuzz/ (RMG.INI and seed-file texts, the
// first byte saying which) and <corpus folder>/map_smooth_fuzz/ (map size,
// overlays, steps).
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
    // 20 x 20 at level 4, two overlays, a rise and a fall picked and masked.
    maker.Save_Seed(folder, "map_smooth_fuzz", 0, {16, 4, 7, 90, 0, 0, 60, 3, 0, 60, 3, 0, 61, 2, 1, 5, 0xF1});
    maker.Save_Seed(folder, "map_smooth_fuzz", 1, {0, 12, 0, 0, 3, 3, 0, 3, 3, 0, 4, 3});
    return maker.Status();
}
