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
namespace fs = std::filesystem;

// A hollow ball of colors inside an x × y × z grid.
VoxelGrid Ball(int x, int y, int z, int mode, int seed)
{
    VoxelGrid grid(x, y, z, mode);
    for (int k = 0; k < z; ++k) {
        for (int j = 0; j < y; ++j) {
            for (int i = 0; i < x; ++i) {
                // Offsets run from the grid's middle to the cell's centre, as a share of each
                // side, so uneven grids give a stretched ball. With side 4 they are 0.125 or 0.375
                // either way: cells with one large offset have d = 0.17 and are filled, those with
                // none (0.05) or two (0.30) are not, which leaves 24 cells.
                const float dx = (i + 0.5f) / x - 0.5f;
                const float dy = (j + 0.5f) / y - 0.5f;
                const float dz = (k + 0.5f) / z - 0.5f;
                const float d = dx * dx + dy * dy + dz * dz;
                if (d < 0.25f && d > 0.1f) {
                    // The remainder is at most 254, so a filled cell gets 1 to 255 and never 0.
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
    CorpusWriter::Maker maker("make_voxel_corpus");
    // Each sample is built into out, then written; one that cannot be built
    // fails the maker.
    Bytes out;
    // out is shared by reference, and the Build call in the argument list fills it before this
    // body runs. Each sample must be saved before the next is built.
    const auto save = [&maker, &out](bool built, const fs::path& path) {
        if (!built) {
            maker.Fail("cannot build " + path.filename().string());
        }
        maker.Save(path, out);
    };

    VoxelPaletteBlock block;
    block.RemapStart = 16;
    block.RemapEnd = 31;
    for (int i = 0; i < 768; ++i) {
        // Three bytes in a row share a value, so color 85 is 85, 85, 85.
        block.Colors[i] = uint8_t(i / 3);
    }
    save(Build_Voxel_Model({Section("BODY", {Ball(6, 5, 4, 0, 1)})}, {}, out), models / "plain.vxl");
    save(Build_Voxel_Model({Section("BODY", {Ball(8, 8, 8, 4, 2)}), Section("TURRET", {Ball(3, 4, 5, 1, 3)})}, {block},
                           out),
         models / "normals.vxl");
    // Two frames of one section, in modes 2 and 3; with the models above, modes 0 to 4 are each
    // used once.
    save(Build_Voxel_Model({Section("ANIM", {Ball(4, 4, 4, 2, 4), Ball(4, 4, 4, 3, 5)})}, {block, block}, out),
         models / "frames.vxl");

    // Six matrices for the 3 x 2 motion below; the x shift equals the index, which tells them
    // apart.
    std::vector<Matrix3D> matrices(6);
    for (size_t i = 0; i < matrices.size(); ++i) {
        matrices[i].Make_Identity();
        matrices[i].Translate(float(i), 1, 2);
    }
    save(Build_Voxel_Motion(3, 2, matrices, out), motions / "three_frames.hva");
    save(Build_Voxel_Motion(1, 1, {matrices[0]}, out), motions / "one.hva");

    VoxelPaletteClass palette;
    for (int i = 0; i < 768; ++i) {
        // The cast wraps at 256, so color 85 is 255, 0, 1.
        palette.Palette[i] = uint8_t(i);
    }
    palette.RemapStart = 16;
    palette.RemapEnd = 31;
    palette.TableCount = 4;
    // The room is 1808 bytes; its last term counts four tables of 256 and must follow TableCount.
    RAMFileClass file(nullptr, 16 + 768 + 4 * 256);
    // Save returns false on success, hence the negation.
    const bool saved = !palette.Save(file);
    out.assign(file.Buffer, file.Buffer + file.Length);
    save(saved, motions / "voxels.vpl");
    return maker.Status();
}
