// Writes seed inputs for the particle type fuzz target:
//   make_particle_corpus <corpus folder>
// fills <corpus folder>/particle_type_fuzz/ with a selector byte (bit 0:
// particle system, bit 1: a saved record) and then INI text naming every key
// of the class, or a record the class saved.
#include <cstdio>
#include <filesystem>
#include <string>

#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "objects/effects/particle.h"
#include "objects/effects/particle_system.h"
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

// Saved particles and systems for the load target, each after its
// selector byte: a fire particle, a system listing two particles with an
// owner, and an untyped particle (a load refuses it).
std::vector<Bytes> Saved_Objects()
{
    std::vector<Bytes> seeds;
    const auto with = [&seeds](uint8_t selector, AbstractClass& object) {
        SwizzleManager.Start_Save();
        Bytes bytes{selector};
        const Bytes record = CorpusWriter::Saved_Record(object, false);
        bytes.insert(bytes.end(), record.begin(), record.end());
        seeds.push_back(bytes);
    };
    ParticleClass fire;
    fire.Type = CorpusWriter::Key_Only<ParticleTypeClass>(0x200);
    fire.System = CorpusWriter::Key_Only<ParticleSystemClass>(0x300);
    fire.LifeLeft = 30;
    fire.Speed = 12.0f;
    fire.Direction = {1.0f, 0.0f, 0.0f};
    with(0, fire);
    fire.Type = nullptr;
    fire.System = nullptr;

    ParticleSystemClass smoke;
    smoke.Type = CorpusWriter::Key_Only<ParticleSystemTypeClass>(0x400);
    smoke.Owner = CorpusWriter::Key_Only<ObjectClass>(0x500);
    smoke.SpawnInterval = 6.0f;
    smoke.FramesLeft = -1;
    smoke.ParticleVector.Add(CorpusWriter::Key_Only<ParticleClass>(0x600));
    smoke.ParticleVector.Add(CorpusWriter::Key_Only<ParticleClass>(0x700));
    with(1, smoke);
    smoke.ParticleVector.Clear();
    smoke.Type = nullptr;
    smoke.Owner = nullptr;

    ParticleClass untyped;
    with(0, untyped);
    return seeds;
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
    maker.Save_Seeds(folder, "particle_load_fuzz", Saved_Objects());
    Empty_Type_Registries();
    return maker.Status();
}
