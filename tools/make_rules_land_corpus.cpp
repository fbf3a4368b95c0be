// Writes seed inputs for the land and small rules readers' fuzz target:
//   make_rules_land_corpus <corpus folder>
// fills <corpus folder>/rules_land_fuzz/ with INI texts.
#include <cstdio>
#include <filesystem>
#include <string>

#include "corpus_writer.h"
#include "rules/rules_land.h"

// Builds two texts in memory and saves them as seeds 0 and 1. A wrong argument count returns 2
// before anything is written; otherwise the exit code is the maker's status.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_rules_land_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::string lands;
    for (const char* land : Land_Names()) {
        lands += "[" + std::string(land) + "]\n";
        // Section and key names come from the tables in rules_land.h, so an entry added there
        // reaches this seed with no change here.
        for (const LandSpeedKey& key : Land_Speed_Keys()) {
            lands += std::string(key.Key) + "=1.5\n";
        }
        lands += std::string(LAND_BUILDABLE_KEY) + "=yes\n";
    }
    std::string buttons;
    // The first pass adds no comma, so the list has 30 names and 29 commas, with no empty entry at
    // either end.
    for (int i = 0; i < 30; ++i) {
        buttons += i > 0 ? ",Team01" : "Team01";
    }
    const std::string others =
        "[JumpjetControls]\nTurnRate=4\nClimb=2.5\n"
        "[Movies]\n1=INTRO\n2=intro\n3=<none>\n4=\n"
        "[AdvancedCommandBar]\nButtonList=Team01,Nope,,Cheer\n"
        "[MultiplayerAdvancedCommandBar]\nButtonList=" + buttons + "\n"
        "[Colors]\nGold=30,200,220\nOdd=-1,999\n";
    CorpusWriter::Maker maker("make_rules_land_corpus");
    maker.Save_Seed(folder, "rules_land_fuzz", 0, CorpusWriter::Bytes(lands.begin(), lands.end()));
    maker.Save_Seed(folder, "rules_land_fuzz", 1, CorpusWriter::Bytes(others.begin(), others.end()));
    return maker.Status();
}
