// Voxel animation types over any bytes. The first byte chooses the input
// (bit 0: a saved record, else INI text).
//
// INI text is read into the type "FUZZ" twice: the second reading must make
// no type and leave the saved record as the first left it. With no techno
// type about, a sharing type has no model, and a type that owns none shares
// nothing. A record is loaded into a fresh type and resolved with nothing
// announced: it loads or fails, holds no type pointer but to itself and, when sharing, no model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rules/type_registry.h"
#include "rules/voxel_anim_type.h"
#include "type_fuzz.h"

namespace {

void Check_Read()
{
    for (int32_t i = 0; i < VoxelAnimTypeHeap.Count(); ++i) {
        const VoxelAnimTypeClass& type = *VoxelAnimTypeHeap[i];
        if (type.ShareSource != nullptr || (type.IsSharing && (type.OwnsModel || type.MainVoxel.Voxel != nullptr)) ||
            (type.Spawns != nullptr && VoxelAnimTypeHeap.Index_Of(type.Spawns) < 0)) {
            std::abort();
        }
    }
}

void Check_Loaded(const VoxelAnimTypeClass& type)
{
    // The record announces the type itself under its saved key.
    if ((type.Spawns != nullptr && type.Spawns != &type) || type.Warhead != nullptr || type.BounceAnim != nullptr ||
        type.ExpireAnim != nullptr || type.TrailerAnim != nullptr || type.AttachedSystem != nullptr ||
        type.ShareSource != nullptr || (type.IsSharing && type.MainVoxel.Voxel != nullptr)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return type_fuzz::Record_Or_Text<VoxelAnimTypeClass>(data, size, Check_Loaded, Check_Read);
}
