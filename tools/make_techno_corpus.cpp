// Writes seed inputs for the test techno's load target:
//   make_techno_corpus <corpus folder>
// fills <corpus folder>/techno_load_fuzz/ with saved technos: a fresh
// one, one mid-fight (owner, target, a passenger, an attached effect, smoke)
// and one with its countdowns, facings and transition under way.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "../bench/record_techno.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;

std::vector<Bytes> Technos()
{
    std::vector<Bytes> seeds;
    const auto save = [&seeds](RecordTechno& techno) {
        SwizzleManager.Start_Save();
        seeds.push_back(Saved_Record(techno, false));
        // The keys stand for objects that are not there.
        for (ObjectClass*& effect : techno.EffectPointers) {
            effect = nullptr;
        }
        techno.Owner = nullptr;
        techno.Target = nullptr;
        techno.Cargo = CargoClass{};
        techno.AttachedEffect = nullptr;
    };

    RecordTechno fresh;
    save(fresh);

    RecordTechno fighting;
    fighting.Owner = Key_Only<HouseClass>(0x100);
    fighting.Target = Key_Only<AbstractClass>(0x200);
    fighting.Cargo.First = Key_Only<FootClass>(0x300);
    fighting.Cargo.Count = 1;
    fighting.AttachedEffect = Key_Only<AnimClass>(0x400);
    fighting.EffectPointers[3] = Key_Only<ObjectClass>(0x500);
    fighting.Ammo = 3;
    fighting.RearmTimer.Start(14);
    fighting.CandidateTargets.Add(Key_Only<AbstractClass>(0x200));
    fighting.CandidateValues.Add(60);
    save(fighting);

    RecordTechno moving;
    moving.CountdownB.Start(40);
    moving.BodyFacing.Set_Target(DirStruct{0x4000});
    moving.TransitionA.Start(30.0);
    moving.CloakState = 2;
    moving.Veterancy.Set_Elite(true);
    moving.LastSightHeight = -3;
    save(moving);
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_techno_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_techno_corpus");
    maker.Save_Seeds(argv[1], "techno_load_fuzz", Technos());
    return maker.Status();
}
