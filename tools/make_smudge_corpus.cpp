// Writes seed inputs for the smudge fuzz targets:
//   make_smudge_corpus <corpus folder>
// fills <corpus folder>/smudge_type_fuzz/ with a selector byte (bit 0: a
// saved record) and then INI text naming every key of the class, or a record
// the class saved; and <corpus folder>/smudge_read_ini_fuzz/ with [Smudge]
// sections of good and bad entries.
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "corpus_writer.h"
#include "rules/smudge_type.h"
#include "rules/type_registry.h"
#include "type_key_text.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_smudge_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const char* const target = "smudge_type_fuzz";

    const std::string text = TypeKeyText::Section("FUZZ", ObjectTypeClass::Keys()) +
                             TypeKeyText::Section("FUZZ", SmudgeTypeClass::Keys());
    CorpusWriter::Bytes full{0};
    full.insert(full.end(), text.begin(), text.end());
    SmudgeTypeClass* const crater = SmudgeTypeClass::Find_Or_Make("CRATER");
    crater->Crater = true;
    crater->Width = 2;
    crater->Height = 2;

    CorpusWriter::Maker maker("make_smudge_corpus");
    maker.Save_Seed(folder, target, 0, full);
    maker.Save_Seed(folder, target, 1, TypeKeyText::Record(1, *crater));

    const char* const sections[] = {
        "[Smudge]\n0=CR1,20,22,0\n1=SC2,24,20\n2=CR1,21,22\n",
        "[Smudge]\n0=CR1,512,3\n1=SC2,-1,4\n2=CR1,7\n3=NONE,8,9\n4=SC2,9,9,3\n5=CR1,1x,2\n",
    };
    for (int32_t i = 0; i < int32_t(std::size(sections)); ++i) {
        const std::string section = sections[i];
        maker.Save_Seed(folder, "smudge_read_ini_fuzz", i, CorpusWriter::Bytes(section.begin(), section.end()));
    }
    Empty_Type_Registries();
    return maker.Status();
}
