// Writes seed inputs for the terrain fuzz targets:
//   make_terrain_corpus <corpus folder>
// fills <corpus folder>/terrain_type_fuzz/ with a selector byte (bit 0: a
// saved record) and then INI text naming every key of the class and its
// art, or a record the class saved; and <corpus folder>/terrain_read_ini_fuzz/
// with scenario texts whose [Terrain] sections hold good and bad entries in
// both cell numberings.
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "corpus_writer.h"
#include "rules/terrain_type.h"
#include "rules/type_registry.h"
#include "type_key_text.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_terrain_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const char* const target = "terrain_type_fuzz";

    const std::string text = TypeKeyText::Section("FUZZ", ObjectTypeClass::Keys()) +
                             TypeKeyText::Section("FUZZ", TerrainTypeClass::Keys()) +
                             TypeKeyText::Section("FUZZ", TerrainTypeClass::Art_Keys());
    CorpusWriter::Bytes full{0};
    full.insert(full.end(), text.begin(), text.end());
    TerrainTypeClass* const clump = TerrainTypeClass::Find_Or_Make("CLUMP");
    clump->Foundation = 3;
    clump->IsAnimated = true;
    clump->AnimationProbability = 0.5f;

    CorpusWriter::Maker maker("make_terrain_corpus");
    maker.Save_Seed(folder, target, 0, full);
    maker.Save_Seed(folder, target, 1, TypeKeyText::Record(1, *clump));

    const char* const sections[] = {
        "[Basic]\nNewINIFormat=4\n[Terrain]\n15015=TREE\n16015=XTREE\n15016=TREE\n0=TREE\n",
        "[Basic]\nNewINIFormat=3\n[Terrain]\n1935=TREE\n1936=XTREE\n",
        "[Basic]\nNewINIFormat=4\n[Terrain]\n15015=\n15016=NONE\n400400=TREE\n-3=TREE\n7x=TREE\n99999999999=TREE\n",
    };
    for (int32_t i = 0; i < int32_t(std::size(sections)); ++i) {
        const std::string section = sections[i];
        maker.Save_Seed(folder, "terrain_read_ini_fuzz", i, CorpusWriter::Bytes(section.begin(), section.end()));
    }
    Empty_Type_Registries();
    return maker.Status();
}
