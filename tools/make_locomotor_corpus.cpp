// Writes seed inputs for the locomotor load target:
//   make_locomotor_corpus <corpus folder>
// fills <corpus folder>/locomotor_load_fuzz/ with locomotors as an object
// saves them (class id, then record): one standing, one under way, a
// carrier with the locomotor it carries, two records in a row, a carrier
// whose carried one carries too (a load refuses it), and a carrier whose
// carried class id is null.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"
#include "locomotor_corpus.h"
#include "locomotion/locomotion.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "world/test_locomotor.h"

namespace {

using CorpusWriter::Bytes;

// A new test locomotor and its one reference.
ComPtr<ILocomotion> Made()
{
    return ComPtr<ILocomotion>(static_cast<ILocomotion*>(new TestLocomotor));
}

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    ComPtr<ILocomotion> standing = Made();
    seeds.push_back(Saved_Locomotor(standing.Get()));

    ComPtr<ILocomotion> moving = Made();
    TestLocomotor& mover = TestLocomotor::Of(moving.Get());
    mover.Move_To(Coordinate(12 * 256 + 128, 3 * 256 + 128, 104));
    mover.FramesPerCell = 4;
    mover.Layer = LAYER_AIR;
    mover.TrackNumber = 66;
    mover.TrackIndex = 3;
    mover.SpeedAccum = 120;
    mover.Power_Off();
    seeds.push_back(Saved_Locomotor(moving.Get()));

    ComPtr<ILocomotion> carrier = Made();
    TestLocomotor::Of(carrier.Get()).Begin_Piggyback(moving.Get());
    seeds.push_back(Saved_Locomotor(carrier.Get()));

    Bytes two = seeds[1];
    two.insert(two.end(), seeds[2].begin(), seeds[2].end());
    seeds.push_back(two);

    // Two deep, set by hand: carrying refuses it.
    ComPtr<ILocomotion> outer = Made();
    TestLocomotor::Of(outer.Get()).CarriedLocomotor = carrier;
    seeds.push_back(Saved_Locomotor(outer.Get()));

    // The last 16 bytes are the carried class id; its record is left out.
    Bytes null_carried(seeds[2].begin(), seeds[2].begin() + 16 + 4 + TestLocomotor::Of(carrier.Get()).Size_Of() + 1);
    null_carried.insert(null_carried.end(), 16, 0);
    seeds.push_back(null_carried);
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_locomotor_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_locomotor_corpus");
    maker.Save_Seeds(argv[1], "locomotor_load_fuzz", Seeds());
    return maker.Status();
}
