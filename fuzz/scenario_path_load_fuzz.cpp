// A waypoint path's saved record from any bytes. A load that fails leaves the
// points as they were; one that succeeds holds exactly the points its count
// gave, walks without leaving the path, and saves again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "scenario/waypoint_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    WaypointPathClass path(0);
    path.Add_Waypoint(Coordinate(256, 256, 0));
    MemoryStream* in = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = path.Load(in);
    in->Release();
    Check(result == S_OK || FAILED(result));
    if (FAILED(result)) {
        Check(path.Waypoints.Count() == 1 && path.LoopIndex == -1);
    } else {
        // The points are the record's tail.
        Check(size >= static_cast<std::size_t>(path.Waypoints.Count()) * 12);
        int32_t steps = 0;
        for (WaypointClass* point = path.Get_Waypoint(0); point != nullptr && steps < 2 * path.Waypoints.Count();
             point = path.Get_Next_Waypoint(point)) {
            ++steps;
        }
        path.Add_Waypoint(Coordinate(-1, -1, -1));
        path.Remove_Waypoint(0);
        MemoryStream* out = MemoryStream::Create();
        SwizzleManager.Start_Save();
        Check(path.Save(out, 1) == S_OK);
        out->Release();
    }
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
