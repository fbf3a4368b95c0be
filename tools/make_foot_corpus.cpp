// Writes seed inputs for the foot object's load target:
//   make_foot_corpus <corpus folder>
// fills <corpus folder>/foot_load_fuzz/ with the foot part of saved test
// foot objects (the test class's own fields left out): a fresh one, one under way (destination, three queued destinations, a
// planned loop, a path, its locomotor moving), one whose locomotor carries
// another, and one without a locomotor.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "world/test_locomotor.h"
#include "world/test_techno.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;

Bytes Saved(TestFoot& foot)
{
    SwizzleManager.Start_Save();
    MemoryStream* stream = MemoryStream::Create();
    foot.FootClass::Save(stream, false);
    Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    TestFoot fresh(nullptr, nullptr);
    seeds.push_back(Saved(fresh));

    TestFoot moving(nullptr, nullptr);
    moving.Destination = Key_Only<AbstractClass>(0x100);
    for (uintptr_t key : {0x200, 0x300, 0x200}) {
        moving.DestinationQueue.Add(Key_Only<AbstractClass>(key));
    }
    moving.PlannedQueue.Add(Key_Only<AbstractClass>(0x400));
    moving.IsPlannedLoop = true;
    moving.MegaMission = MISSION_ATTACK_MOVE;
    moving.MegaDestination = Key_Only<AbstractClass>(0x500);
    moving.Path[0] = 2;
    moving.Path[1] = 3;
    moving.Path[2] = 8;
    moving.SpeedFraction = 0.5;
    moving.TubeIndex = 1;
    moving.PathDelayTimer.Start(900);
    moving.Loco().Move_To(Coordinate(12 * 256 + 128, 3 * 256 + 128, 0));
    moving.Loco().TrackNumber = 66;
    seeds.push_back(Saved(moving));
    moving.Destination = nullptr;
    moving.DestinationQueue.Clear();
    moving.PlannedQueue.Clear();
    moving.MegaDestination = nullptr;

    TestFoot carrying(nullptr, nullptr);
    ComPtr<ILocomotion> carried;
    carried.CreateInstance(TestLocomotor::ClassID);
    carrying.Loco().Begin_Piggyback(carried.Get());
    seeds.push_back(Saved(carrying));

    TestFoot bare(nullptr, nullptr);
    bare.Locomotor.Reset();
    seeds.push_back(Saved(bare));
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_foot_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_foot_corpus");
    maker.Save_Seeds(argv[1], "foot_load_fuzz", Seeds());
    return maker.Status();
}
