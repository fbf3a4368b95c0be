// Voxel model loading of any bytes, then a render of every section and its
// shadow from each of the eight view corners, shaded and in depth mode.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/voxel/vox_lib.h"
#include "graphics/voxel/voxel_render.h"
#include "io/file/ram_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    VoxLibClass lib(file);
    if (lib.Failed) {
        return 0;
    }
    const int sections = lib.SectionCount < 4 ? int(lib.SectionCount) : 4;
    for (int view = 0; view < 8; ++view) {
        VoxelShading = view & 1;
        VoxelDepthMode = view & 2;
        Voxel_Buffers_Clear();
        Matrix3D m;
        m.Make_Identity();
        m.Rotate_Z(0.8f * float(view));
        m.Rotate_X(view & 4 ? 2.5f : 0.6f);
        for (int s = 0; s < sections; ++s) {
            Voxel_Light_Section(lib, s, 0, m, Vector3(0.5f, -0.5f, 0.7f));
            Voxel_Draw_Section(lib, s, 0, m);
            Voxel_Draw_Section_Shadow(lib, s, 0, m, m, Vector3(1, 2, 0), nullptr, 0, 0);
        }
        Voxel_Render_Rect();
    }
    lib.Reset_Bounds();
    return 0;
}
