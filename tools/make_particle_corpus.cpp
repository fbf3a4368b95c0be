// Writes seed inputs for the particle type fuzz target:
//   make_particle_corpus <corpus folder>
// fills <corpus folder>/particle_type_fuzz/ with a selector byte (bit 0:
// particle system, bit 1: a saved record) and then INI text naming every key
// of the class, or a record the class saved.
#include <cstdio>
#include <filesystem>
#include <string>

#include "corpus_writer.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "rules/type_registry.h"
#include "type_key_text.h"

namespace {

using CorpusWriter::Bytes;
using TypeKeyText::Record;
using TypeKeyText::Section;

// The type "FUZZ", every key given.
template <class T>
Bytes Full_Text(uint8_t selector)
{
    const std::string text = Section("FUZZ", ObjectTypeClass::Keys()) + Section("FUZZ", T::Keys());
    Bytes bytes{selector};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_particle_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const char* const target = "particle_type_fuzz";

    ParticleTypeClass* const spark = ParticleTypeClass::Find_Or_Make("SPARK");
    spark->ColorList.Add(RGBClass(255, 255, 0));
    spark->ColorList.Add(RGBClass(255, 128, 0));
    spark->NextParticle = 0;
    ParticleSystemTypeClass* const sparks = ParticleSystemTypeClass::Find_Or_Make("SPARKS");
    sparks->HoldsWhat = 0;
    sparks->BehavesLike = PARTICLE_SYSTEM_BEHAVIOUR_SPARK;

    CorpusWriter::Maker maker("make_particle_corpus");
    int i = 0;
    maker.Save_Seed(folder, target, i++, Full_Text<ParticleTypeClass>(0));
    maker.Save_Seed(folder, target, i++, Full_Text<ParticleSystemTypeClass>(1));
    maker.Save_Seed(folder, target, i++, Record(2, *spark));
    maker.Save_Seed(folder, target, i++, Record(3, *sparks));
    Empty_Type_Registries();
    return maker.Status();
}
