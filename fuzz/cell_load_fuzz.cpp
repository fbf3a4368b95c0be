// A cell's saved record from any bytes, loaded over a 20 x 16 map. Loaded,
// it stands on the diamond with a slope of the table and has taken its
// place in the map; refused, the map's cell there is untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_check.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // One map for the whole run, its cells freed before the leak check.
    static const bool ready = [] {
        TheMap.Alloc_Cells();
        TheMap.Resize_Map(TRect<int32_t>(0, 0, 20, 16), true, 0, false);
        std::atexit([] { TheMap.Free_Cells(); });
        return true;
    }();
    (void)ready;

    auto* cell = new CellClass();
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = cell->Load(stream);
    stream->Release();
    if (SUCCEEDED(result)) {
        Check(TheMap.In_Map(cell->MapCoords));
        Check(cell->SlopeType <= CellClass::LAST_SLOPE);
        Check(TheMap[cell->MapCoords] == cell);
        Check(cell->OverlayTypeIndex != 179 && cell->OverlayTypeIndex != 242);
        cell->Height_At(cell->Center_Coord());
        // The map owns it now, in place of the cell it replaced.
    } else {
        Check(TheMap[cell->MapCoords] != cell);
        delete cell;
    }

    // The fields queued for fix-up belong to cells that may be gone.
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
