// Writes seed inputs for the scenario-section fuzz target:
//   make_scenario_sections_corpus <corpus folder>
// fills <corpus folder>/scenario_sections_fuzz/ with scenario texts of
// houses and [Basic] keys.
#include <cstdio>
#include <filesystem>
#include <string>

#include "corpus_writer.h"

namespace {

// Adjacent literals join into one text, and only the commas separate the seeds: there are three,
// and a dropped comma would silently merge two of them. The first has two houses where only Azure
// lists an ally, the second lists three allowed units but one maximum, and the third has credits
// near the top of a signed 32-bit value and scenario names written as paths.
const char* const Texts[] = {
    "[Houses]\n0=Azure\n1=Crimson\n"
    "[Azure]\nCountry=Azure\nCredits=35\nPlayerControl=yes\nEdge=West\nAllies=Crimson\nIQ=9\n"
    "[Crimson]\nCountry=Crimson\nColor=Red\nUIName=NAME:Red\n"
    "[Basic]\nPlayer=Azure\nNextScenario=NEXT.MAP\nCarryOverMoney=1.5\n",
    "[Basic]\nAllowableUnits=TANK,HARV,APC\nAllowableUnitMaximums=5\nHomeCell=3\nIntro=INTRO\n"
    "[VariableNames]\n3=Bridge,1\n4=Gate\n60=Far\n"
    "[Ranking]\nParTimeEasy=01:02:03\nOverParTitle=GUI:Slow\n"
    "[Lighting]\nAmbient=0.995\nIonRed=0.5\nNukeAmbientChangeRate=3.9\n",
    "[Houses]\n0=Odd\n1=Wild\n[Odd]\nCountry=Marine\nCredits=2000000000\n[Wild]\nCountry=<random>\n"
    "[Basic]\nNextScenario=../../secret\nAltNextScenario=C:\\X.MAP\n",
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_scenario_sections_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_scenario_sections_corpus");
    int index = 0;
    for (const char* text : Texts) {
        // Built from a char pointer, the string ends at the first NUL, so the terminator is not
        // part of the seed and a NUL inside a text would cut it short.
        const std::string bytes(text);
        maker.Save_Seed(folder, "scenario_sections_fuzz", index++,
                                      CorpusWriter::Bytes(bytes.begin(), bytes.end()));
    }
    // Lists 40 houses, H0 to H39, with no section for any of them. The index carries on from the
    // loop, so this becomes seed 3.
    std::string many = "[Houses]\n";
    for (int i = 0; i < 40; ++i) {
        many += std::to_string(i) + "=H" + std::to_string(i) + "\n";
    }
    maker.Save_Seed(folder, "scenario_sections_fuzz", index++,
                                  CorpusWriter::Bytes(many.begin(), many.end()));
    return maker.Status();
}
