// A voxel debris piece's saved record from any bytes. Loaded, it asked for
// its type and stands once in VoxelAnimList, its flight gives a coordinate
// whatever its floats hold, and the fix-ups find none of its objects;
// refused, it queued nothing. Either way it leaves VoxelAnimList when it
// goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/globals.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "objects/effects/voxel_anim.h"
#include "platform/com/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    auto* piece = new VoxelAnimClass();
    Check(VoxelAnimList.Count() == 1);
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = piece->Load(stream);
    stream->Release();
    if (SUCCEEDED(result)) {
        Check(SwizzleManager.Requests.Count() >= 1);
        SwizzleManager.Resolve();
        Check(piece->Type == nullptr);
        Check(piece->AttachedSystem == nullptr || static_cast<void*>(piece->AttachedSystem) == piece);
        Check(piece->OwnerHouse == nullptr || static_cast<void*>(piece->OwnerHouse) == piece);
        piece->AttachedSystem = nullptr;
        piece->OwnerHouse = nullptr;
        const Coordinate at = piece->Get_Coord();
        Check(at.X == piece->Get_Coord().X);
    } else {
        Check(SwizzleManager.Requests.Count() == 0);
    }
    delete piece;
    Check(VoxelAnimList.Count() == 0);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
