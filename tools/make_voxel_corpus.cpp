// Writes sample voxel data:
//   make_voxel_corpus <corpus folder>
// fills <corpus folder>/vox_lib_fuzz/ with models (with and without normals,
// palette blocks and several frames) and <corpus folder>/mot_lib_fuzz/ with
// motions and a voxel palette.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "corpus_writer.h"
#include "graphics/voxel/voxel_palette.h"
#include "graphics/voxel/voxel_writer.h"
#include "io/file/ram_file.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Save;
namespace fs = std::filesystem;

// A hollow ball of colors inside an x × y × z grid.
VoxelGrid Ball(int x, int y, int z, int mode, int seed)
{
    VoxelGrid grid(x, y, z, mode);
    for (int k = 0; k < z; ++k) {
        for (int j = 0; j < y; ++j) {
            for (int i = 0; i < x; ++i) {
                const float dx = (i + 0.5f) / x - 0.5f;
                const float dy = (j + 0.5f) / y - 0.5f;
                const float dz = (k + 0.5f) / z - 0.5f;
                const float d = dx * dx + dy * dy + dz * dz;
                if (d < 0.25f && d > 0.1f) {
                    grid.At(i, j, k) = uint8_t(1 + (i * 7 + j * 3 + k + seed) % 255);
                }
            }
        }
    }
    return grid;
}

VoxelModelSection Section(const char* name, std::vector<VoxelGrid> frames)
{
    VoxelModelSection section;
    section.Name = name;
    section.Frames = std::move(frames);
    return section;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_voxel_corpus <corpus folder>\n");
        return 2;
    }
    const fs::path models = fs::path(argv[1]) / "vox_lib_fuzz";
    const fs::path motions = fs::path(argv[1]) / "mot_lib_fuzz";
    std::error_code error;
    fs::create_directories(models, error);
    fs::create_directories(motions, error);

    bool ok = true;
    Bytes out;
    VoxelPaletteBlock block;
    block.RemapStart = 16;
    block.RemapEnd = 31;
    for (int i = 0; i < 768; ++i) {
        block.Colors[i] = uint8_t(i / 3);
    }
    ok = ok && Build_Voxel_Model({Section("BODY", {Ball(6, 5, 4, 0, 1)})}, {}, out) && Save(models / "plain.vxl", out);
    ok = ok && Build_Voxel_Model({Section("BODY", {Ball(8, 8, 8, 4, 2)}), Section("TURRET", {Ball(3, 4, 5, 1, 3)})}, {block}, out)
        && Save(models / "normals.vxl", out);
    ok = ok && Build_Voxel_Model({Section("ANIM", {Ball(4, 4, 4, 2, 4), Ball(4, 4, 4, 3, 5)})}, {block, block}, out)
        && Save(models / "frames.vxl", out);

    std::vector<Matrix3D> matrices(6);
    for (size_t i = 0; i < matrices.size(); ++i) {
        matrices[i].Make_Identity();
        matrices[i].Translate(float(i), 1, 2);
    }
    ok = ok && Build_Voxel_Motion(3, 2, matrices, out) && Save(motions / "three_frames.hva", out);
    ok = ok && Build_Voxel_Motion(1, 1, {matrices[0]}, out) && Save(motions / "one.hva", out);

    VoxelPaletteClass palette;
    for (int i = 0; i < 768; ++i) {
        palette.Palette[i] = uint8_t(i);
    }
    palette.RemapStart = 16;
    palette.RemapEnd = 31;
    palette.TableCount = 4;
    RAMFileClass file(nullptr, 16 + 768 + 4 * 256);
    ok = ok && !palette.Save(file);
    out.assign(file.Buffer, file.Buffer + file.Length);
    ok = ok && Save(motions / "voxels.vpl", out);
    if (!ok) {
        std::fprintf(stderr, "make_voxel_corpus: could not write the samples\n");
        return 1;
    }
    return 0;
}
