// Writes seed inputs for the voxel debris's load target:
//   make_voxel_debris_corpus <corpus folder>
// fills <corpus folder>/voxel_anim_load_fuzz/ with saved pieces: one in
// flight with a spin, an owned one with an attached system about to be
// removed, and one without a type (a load refuses it).
#include <cstdio>
#include <vector>

#include "app/globals.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "objects/effects/voxel_anim.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;

std::vector<Bytes> Pieces()
{
    std::vector<Bytes> seeds;
    const auto save = [&seeds](VoxelAnimClass& piece) {
        SwizzleManager.Start_Save();
        seeds.push_back(Saved_Record(piece, false));
        // The keys stand for objects that are not there.
        piece.Type = nullptr;
        piece.AttachedSystem = nullptr;
        piece.OwnerHouse = nullptr;
    };

    VoxelAnimClass flying;
    flying.Type = Key_Only<VoxelAnimTypeClass>(0x200);
    flying.Coord = Coordinate(10 * 256 + 128, 12 * 256 + 128, 208);
    flying.Elasticity = 0.5;
    flying.Gravity = 1.4;
    flying.Position = Vector3(2688.5f, 3200.25f, 240.0f);
    flying.Velocity = Vector3(3.0f, -2.0f, 7.5f);
    flying.Spin = Quaternion(Vector3(0.0f, 0.6f, 0.8f), 0.3f);
    flying.Orientation = flying.Spin;
    flying.Duration = 40;
    save(flying);

    VoxelAnimClass owned;
    owned.Type = Key_Only<VoxelAnimTypeClass>(0x300);
    owned.AttachedSystem = Key_Only<ParticleSystemClass>(0x400);
    owned.OwnerHouse = Key_Only<HouseClass>(0x500);
    owned.IsToRemove = true;
    owned.IsInvisible = true;
    owned.Duration = 1;
    save(owned);

    VoxelAnimClass untyped;
    save(untyped);
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_voxel_debris_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_voxel_debris_corpus");
    maker.Save_Seeds(argv[1], "voxel_anim_load_fuzz", Pieces());
    return maker.Status();
}
