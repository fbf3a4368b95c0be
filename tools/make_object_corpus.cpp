// Writes seed inputs for the object fuzz target:
//   make_object_corpus <corpus folder>
// fills <corpus folder>/object_load_fuzz/ with saved object records: a new
// object, one on the map falling under a parachute with a cargo successor,
// a tag and a bomb, and one at the far corners of the value ranges.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "../bench/record_object.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Save_Seed;
using CorpusWriter::Saved_Record;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_object_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    SwizzleManager.Start_Save();
    bool ok = true;

    RecordObject fresh;
    ok &= Save_Seed(folder, "object_load_fuzz", 0, Saved_Record(fresh, false));

    // Only their save keys are written.
    RecordObject cargo;
    auto* tag = reinterpret_cast<TagClass*>(uintptr_t{0x1000});
    auto* bomb = reinterpret_cast<BombClass*>(uintptr_t{0x2000});
    RecordObject falling;
    falling.ID = 12;
    falling.Next = &cargo;
    falling.AttachedTag = tag;
    falling.AttachedBomb = bomb;
    falling.Strength = 180;
    falling.InLimbo = false;
    falling.IsDown = true;
    falling.IsFalling = true;
    falling.HasParachute = true;
    falling.FallRate = -3;
    falling.CustomSound = 4;
    falling.Layer = 3;
    falling.Coord = Coordinate(25728, 25728, 1040);
    ok &= Save_Seed(folder, "object_load_fuzz", 1, Saved_Record(falling, false));

    RecordObject extreme;
    extreme.ID = INT_MAX;
    extreme.Strength = INT_MIN;
    extreme.FallRate = INT_MIN;
    extreme.Layer = INT_MAX;
    extreme.Coord = Coordinate(INT_MIN, INT_MAX, INT_MIN);
    ok &= Save_Seed(folder, "object_load_fuzz", 2, Saved_Record(extreme, false));
    return ok ? 0 : 1;
}
