// Writes seed inputs for the smudge type fuzz target:
//   make_smudge_corpus <corpus folder>
// fills <corpus folder>/smudge_type_fuzz/ with a selector byte (bit 0: a
// saved record) and then INI text naming every key of the class, or a record
// the class saved.
#include <cstdio>
#include <filesystem>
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
    Empty_Type_Registries();
    return maker.Status();
}
