// Writes seed inputs for the country fuzz targets:
//   make_country_corpus <corpus folder>
// fills <corpus folder>/country_load_fuzz/ with saved country and side
// records (a selector byte, then the record) and
// <corpus folder>/country_rules_fuzz/ with rules texts of countries, sides
// and country sections.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/globals.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/house_type.h"
#include "rules/side.h"

namespace {

using CorpusWriter::Bytes;

// The selector, then the object's saved record.
Bytes Record(uint8_t selector, AbstractClass& object)
{
    MemoryStream* out = MemoryStream::Create();
    // Key numbering starts afresh for each record, so the keys in one seed don't depend on what
    // was saved before it.
    SwizzleManager.Start_Save();
    object.Save(out, 0);
    const Bytes& saved = out->Bytes();
    // One byte more than the record, so a record of n bytes gives a seed of n + 1. The copy has to
    // come before Release, because saved may refer to storage that the stream owns.
    Bytes bytes(saved.size() + 1);
    bytes[0] = selector;
    std::copy(saved.begin(), saved.end(), bytes.begin() + 1);
    out->Release();
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_country_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_country_corpus");
    int i = 0;
    {
        HouseTypeClass plain("Alpha");
        HouseTypeClass veteran("Beta");
        std::snprintf(veteran.Suffix, sizeof(veteran.Suffix), "BET");
        veteran.Side = 1;
        veteran.IncomeMult = 1.5f;
        // Null entries give the two lists different lengths, one and two, without any infantry or
        // unit types having to exist.
        veteran.VeteranInfantry.Add(nullptr);
        veteran.VeteranUnits.Add(nullptr);
        veteran.VeteranUnits.Add(nullptr);
        SideClass empty("Civilian");
        SideClass listed("GDI");
        // Country 3 is added twice and 1 comes last, so the input has a repeat and is out of
        // order.
        for (const int32_t country : {0, 3, 3, 1}) {
            listed.HouseTypes.Add(country);
        }
        // Even selectors go with countries and odd ones with sides: 0 and 1 carry the bare
        // objects, 2 and 3 the filled ones.
        maker.Save_Seed(folder, "country_load_fuzz", i++, Record(0, plain));
        maker.Save_Seed(folder, "country_load_fuzz", i++, Record(2, veteran));
        maker.Save_Seed(folder, "country_load_fuzz", i++, Record(1, empty));
        maker.Save_Seed(folder, "country_load_fuzz", i++, Record(3, listed));
    }

    // The first text repeats Alpha in lower case, lists Nobody, which [Countries] lacks, and gives
    // Beta a side that [Sides] lacks. The second uses 40-letter names, a section named by the
    // first 24 letters of such a country, and empty values.
    const std::string texts[] = {
        "[Countries]\n0=Alpha\n1=Beta\n2=Gamma\n3=alpha\n"
        "[Sides]\nGDI=Alpha,Beta\nNod=Gamma,Nobody\nCivilian=Nod,Alpha\n"
        "[Alpha]\nName=Alphaland\nSuffix=ABCDE\nPrefix=XYZ\nSide=Nod\nIncomeMult=150%\nFirepower=2.5\n"
        "Multiplay=yes\nColor=Blue\nParentCountry=Beta\n"
        "[Beta]\nSide=Mutant\nArmorDefensesMult=0.75\nWallOwner=no\n",
        "[Countries]\n0=<random>\n1=none\n2=" + std::string(40, 'L') + "\n"
        "[Sides]\ngdi=GDI,<random>\n" + std::string(40, 'S') + "=" + std::string(40, 'L') + "\n"
        "[" + std::string(24, 'L') + "]\nSide=\nSuffix=\nPrefix=\n",
    };
    // Numbering restarts because these seeds go to another folder.
    i = 0;
    for (const std::string& text : texts) {
        maker.Save_Seed(folder, "country_rules_fuzz", i++, Bytes(text.begin(), text.end()));
    }
    return maker.Status();
}
