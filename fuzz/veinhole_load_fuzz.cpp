// Every veinhole of a save from any bytes, on an 8 x 8 map without rules (a
// pool of the floor size). Loaded, each heap slot points into its own pool;
// refused, nothing is left: no veinhole, no fix-up request, no
// announcement.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "map/map.h"
#include "map/objects/veinhole_monster.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    TheMap.MapRect = TRect<int32_t>(0, 0, 8, 8);
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const bool loaded = VeinholeMonsterClass::Load_All(stream);
    stream->Release();
    if (loaded) {
        for (int32_t i = 0; i < VeinholeMonsters.Count(); ++i) {
            const VeinholeMonsterClass& veinhole = *VeinholeMonsters[i];
            Check(veinhole.Heap->Count < veinhole.Heap->Capacity);
            for (int32_t slot = 1; slot <= veinhole.Heap->Count; ++slot) {
                const CellQueueRecord* record = veinhole.Heap->Heap[slot];
                Check(record >= veinhole.Pool && record < veinhole.Pool + VeinholeMonsterClass::Pool_Size());
            }
            // Nothing on this map is the veinhole's.
            VeinholeMonsters[i]->InLimbo = true;
        }
    } else {
        Check(VeinholeMonsters.Count() == 0);
        Check(SwizzleManager.Requests.Count() == 0 && SwizzleManager.Registrations.Count() == 0);
    }
    VeinholeMonsterClass::Clear_All();
    VeinholeMonsterClass::Free_Vein_Marks();
    Check(VeinholeMonsters.Count() == 0);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
