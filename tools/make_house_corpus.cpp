// Writes seed inputs for the house fuzz target:
//   make_house_corpus <corpus folder>
// fills <corpus folder>/house_load_fuzz/ with saved houses: one made with no
// country, and two of a country that know each other, with a base plan,
// counters, tallies and money.
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "ai/house.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Saved_Record;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_house_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    RulesClass rules;
    ScenarioClass scenario;
    Rules = &rules;
    Scen = &scenario;
    SwizzleManager.Start_Save();

    CorpusWriter::Maker maker("make_house_corpus");
    auto* bare = new HouseClass(nullptr);
    maker.Save_Seed(folder, "house_load_fuzz", 0, Saved_Record(*bare, true));
    delete bare;

    auto* country = new HouseTypeClass("Seed");
    auto* first = new HouseClass(country);
    auto* second = new HouseClass(country);
    first->Credits = 2500;
    first->Angers[0].Anger = 3;
    first->Scouts[0].IsScouted = true;
    first->Allies = 1u << second->ID;
    first->BuildingsOwned.Increment(2);
    first->KindStatistics.Increment(4);
    first->Base.Nodes.Add(BaseNodeClass{1, Cell(12, 20), 0, 0});
    first->Base.Nodes.Add(BaseNodeClass{-1, Cell(), 0, 0});
    first->Adjust_Threat(2000, 64);
    maker.Save_Seed(folder, "house_load_fuzz", 1, Saved_Record(*first, true));
    maker.Save_Seed(folder, "house_load_fuzz", 2, Saved_Record(*second, true));
    delete second;
    delete first;
    delete country;
    Scen = nullptr;
    Rules = nullptr;
    return maker.Status();
}
