// Writes seed inputs for the factory's load target:
//   make_factory_corpus <corpus folder>
// fills <corpus folder>/factory_load_fuzz/ with saved factories: an idle
// one, one halfway through an object with two types queued, and a blocked
// one on hold.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ai/factory.h"
#include "app/globals.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;

std::vector<Bytes> Factories_Saved()
{
    std::vector<Bytes> seeds;
    const auto save = [&seeds](FactoryClass& factory) {
        SwizzleManager.Start_Save();
        seeds.push_back(Saved_Record(factory, false));
        // The keys stand for objects that are not there.
        factory.House = nullptr;
        factory.Object = nullptr;
        factory.QueuedObjects.Clear();
    };

    FactoryClass idle;
    save(idle);

    FactoryClass busy;
    busy.House = Key_Only<HouseClass>(0x200);
    busy.Object = Key_Only<TechnoClass>(0x300);
    busy.QueuedObjects.Add(Key_Only<TechnoTypeClass>(0x400));
    busy.QueuedObjects.Add(Key_Only<TechnoTypeClass>(0x500));
    busy.BuildStage = 27;
    busy.Rate = 12;
    busy.Balance = 494;
    busy.StageTimer.Start(12);
    save(busy);

    FactoryClass blocked;
    blocked.House = Key_Only<HouseClass>(0x600);
    blocked.Object = Key_Only<TechnoClass>(0x700);
    blocked.BuildStage = 3;
    blocked.IsBlocked = true;
    blocked.IsSuspended = true;
    blocked.IsManualHold = false;
    blocked.SpecialItem = 2;
    save(blocked);
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_factory_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_factory_corpus");
    maker.Save_Seeds(argv[1], "factory_load_fuzz", Factories_Saved());
    return maker.Status();
}
