// Writes seed inputs for the veinholes' load target:
//   make_veinhole_corpus <corpus folder>
// fills <corpus folder>/veinhole_load_fuzz/ with saves of the target's
// 8 x 8 map: no veinhole, one with a queue of three cells, and two.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"
#include "map/map.h"
#include "map/objects/veinhole_monster.h"
#include "objects/core/game_flags.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

namespace {

using CorpusWriter::Bytes;

Bytes Saved()
{
    MemoryStream* stream = MemoryStream::Create();
    SwizzleManager.Start_Save();
    VeinholeMonsterClass::Save_All(stream);
    Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

std::vector<Bytes> Saves()
{
    TheMap.MapRect = TRect<int32_t>(0, 0, 8, 8);
    std::vector<Bytes> seeds;
    seeds.push_back(Saved());
    ScenarioInitScope scope;
    auto* first = new VeinholeMonsterClass(Cell(4, 6));
    first->State = VeinholeMonsterClass::HURT;
    first->Stage = 5;
    for (int32_t i = 0; i < 3; ++i) {
        first->Pool[i] = CellQueueRecord{Cell(5 + i, 6), float(i)};
        first->Heap->Insert(&first->Pool[i]);
    }
    first->QueueCount = 3;
    seeds.push_back(Saved());
    new VeinholeMonsterClass(Cell(8, 6));
    seeds.push_back(Saved());
    VeinholeMonsterClass::Clear_All();
    VeinholeMonsterClass::Free_Vein_Marks();
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_veinhole_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_veinhole_corpus");
    maker.Save_Seeds(argv[1], "veinhole_load_fuzz", Saves());
    return maker.Status();
}
