// Writes seed inputs for the walk locomotor load target:
//   make_walk_corpus <corpus folder>
// fills <corpus folder>/walk_load_fuzz/ with walk locomotors as an object
// saves them (class id, then record): one standing, one stepping toward a
// spot, a walk carrying another, two records in a row, and a record whose
// stepping flag is 2 (a load refuses it).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"
#include "locomotor_corpus.h"
#include "locomotion/walk_locomotion.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/com/memory_stream.h"

namespace {

using CorpusWriter::Bytes;

// A new walk locomotor and its one reference.
ComPtr<ILocomotion> Made()
{
    return ComPtr<ILocomotion>(static_cast<ILocomotion*>(new WalkLocomotionClass));
}

WalkLocomotionClass& Walk(const ComPtr<ILocomotion>& held)
{
    return static_cast<WalkLocomotionClass&>(*held.Get());
}

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    ComPtr<ILocomotion> standing = Made();
    seeds.push_back(Saved_Locomotor(standing.Get()));

    ComPtr<ILocomotion> stepping = Made();
    Walk(stepping).Destination = Coordinate(12 * 256 + 128, 3 * 256 + 128, 104);
    Walk(stepping).ImmediateDestination = Coordinate(4 * 256 + 70, 3 * 256 + 190, 0);
    Walk(stepping).IsMoving = true;
    Walk(stepping).IsStepping = true;
    stepping->Power_Off();
    seeds.push_back(Saved_Locomotor(stepping.Get()));

    ComPtr<ILocomotion> carrier = Made();
    Walk(carrier).Begin_Piggyback(stepping.Get());
    seeds.push_back(Saved_Locomotor(carrier.Get()));

    Bytes two = seeds[1];
    two.insert(two.end(), seeds[2].begin(), seeds[2].end());
    seeds.push_back(two);

    // The stepping flag lies 16 (class id) + 4 (key) + 54 bytes in.
    Bytes bad_flag = seeds[1];
    bad_flag[16 + 4 + 54] = 2;
    seeds.push_back(bad_flag);
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_walk_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_walk_corpus");
    maker.Save_Seeds(argv[1], "walk_load_fuzz", Seeds());
    return maker.Status();
}
