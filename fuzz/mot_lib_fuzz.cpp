// Motion and voxel palette loading of any bytes: a motion that loads holds
// frames x sections matrices; a palette never reads past its table block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/voxel/mot_lib.h"
#include "graphics/voxel/voxel_palette.h"
#include "io/file/ram_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    {
        RAMFileClass file(bytes.data(), int32_t(bytes.size()));
        MotLibClass lib(file);
        if (!lib.Failed) {
            const uint64_t count = uint64_t(lib.FrameCount) * lib.SectionCount;
            if (count * MotLibClass::MATRIX_SIZE > bytes.size()) {
                std::abort();
            }
            lib.Scale_Translations(0.5f);
            if (count > 0 && lib.Matrices == nullptr) {
                std::abort();
            }
        }
    }
    {
        RAMFileClass file(bytes.data(), int32_t(bytes.size()));
        if (!Load_Voxel_Palette(file) && VoxelPaletteHeader[2] > VoxelPaletteClass::LEVELS) {
            std::abort();
        }
        VoxelPaletteClass palette;
        RAMFileClass again(bytes.data(), int32_t(bytes.size()));
        if (!palette.Load(again) && palette.TableCount > VoxelPaletteClass::OWNED_TABLES) {
            std::abort();
        }
    }
    return 0;
}
