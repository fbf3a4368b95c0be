// Writes seed inputs for the resource type fuzz target:
//   make_xelorite_corpus <corpus folder>
// fills <corpus folder>/xelorite_type_fuzz/ with a selector byte (bit 0: a
// saved record; bit 1: a full overlay list first) and then a "Xelorites"
// list with its sections, or a record the class saved; and
// <corpus folder>/xelorite_growth_fuzz/ with rules text of growing types.
#include <cstdio>
#include <filesystem>
#include <string>

#include "corpus_writer.h"
#include "map/objects/xelorite.h"
#include "rules/anim_type.h"
#include "rules/type_registry.h"
#include "type_key_text.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_xelorite_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const char* const target = "xelorite_type_fuzz";

    const std::string text =
        "[Xelorites]\n0=Ore\n1=Gems\n7=Third\n-1=Fourth\n0=Again\n"
        "[Ore]\nName=Ore\nSpread=30\nSpreadPercentage=5%\nGrowth=90\nGrowthPercentage=0.25\nValue=25\n"
        "Power=2\nColor=Gold\nDebris=ROCK1,ROCK2\nImage=1\n"
        "[Gems]\nValue=50\nImage=2\n[Third]\nImage=4\n[Fourth]\nImage=9\n";
    CorpusWriter::Maker maker("make_xelorite_corpus");
    for (const uint8_t selector : {uint8_t{0}, uint8_t{2}}) {
        CorpusWriter::Bytes seed{selector};
        seed.insert(seed.end(), text.begin(), text.end());
        maker.Save_Seed(folder, target, selector, seed);
    }

    // Growth and spread on a map: fast and slow timers, a full share, none,
    // and a run without slope images.
    const std::string growth =
        "[Xelorites]\n0=Ore\n1=Gems\n2=Flat\n"
        "[Ore]\nImage=0\nGrowth=1\nGrowthPercentage=1.0\nSpread=2\nSpreadPercentage=100%\n"
        "[Gems]\nImage=3\nGrowth=40\nGrowthPercentage=0\nSpread=0\nSpreadPercentage=0.1\n"
        "[Flat]\nImage=2\nGrowth=0\nSpread=5\n";
    maker.Save_Seed(folder, "xelorite_growth_fuzz", 0, CorpusWriter::Bytes(growth.begin(), growth.end()));

    XeloriteClass* const ore = new XeloriteClass("Ore");
    ore->Value = 25;
    ore->Debris.Add(AnimTypeClass::Find_Or_Make("ROCK1"));
    ore->Debris.Add(AnimTypeClass::Find_Or_Make("ROCK2"));
    maker.Save_Seed(folder, target, 1, TypeKeyText::Record(1, *ore));
    Empty_Type_Registries();
    return maker.Status();
}
