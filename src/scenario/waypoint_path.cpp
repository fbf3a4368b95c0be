/*
 * Keeps waypoint paths as lists of points that can close into a loop, and turns waypoint numbers
 * into letter names and back. A path grows by cell centres while it is open; closing it stores the
 * index of a point it already has, and stepping on from the last point then leads back there.
 * Saving and loading must keep the same field order, with LoopIndex ahead of the point count.
 */
#include "scenario/waypoint_path.h"

#include <cstdio>
#include <vector>

#include "foundation/crc.h"
#include "objects/core/detach.h"
#include "objects/core/save_stream.h"

DynamicVectorClass<WaypointPathClass*> WaypointPathHeap;

namespace {

// The coordinate's cell number along one axis, as the cell record keeps it.
int16_t Cell_Of(int32_t leptons)
{
    // The division drops the offset inside the cell: leptons 512 to 767 all give cell 2.
    return static_cast<int16_t>(leptons / 256);
}

bool Is_Letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int32_t Letter_Number(char c)
{
    // Expects a character that Is_Letter has passed. Lower case lies above upper case in ASCII, so
    // one comparison picks the base: 'c' and 'C' both give 2.
    return (c >= 'a' ? c - 'a' : c - 'A');
}

}  // namespace

WaypointPathClass::WaypointPathClass()
{
    WaypointPathHeap.Add(this);
}

WaypointPathClass::WaypointPathClass(int32_t slot)
{
    // A slot outside the range still yields an empty, open path, but one that the heap does not
    // list.
    if (slot >= 0 && slot < SLOTS_PER_HOUSE) {
        WaypointPathHeap.Add(this);
    }
}

WaypointPathClass::~WaypointPathClass()
{
    Detach_This_From_All(this, true);
    WaypointPathHeap.Delete(this);
}

HRESULT WaypointPathClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    out.Write(LoopIndex);
    // Load has no other mark for the end of the list, so the count must go ahead of the points.
    out.Write(static_cast<uint32_t>(Waypoints.Count()));
    for (int32_t i = 0; i < Waypoints.Count(); ++i) {
        out.Write(Waypoints[i].X);
        out.Write(Waypoints[i].Y);
        out.Write(Waypoints[i].Z);
    }
    return out.Result();
}

HRESULT WaypointPathClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const HRESULT result = Load_Common(in);
    if (FAILED(result)) {
        return result;
    }
    int32_t loop = -1;
    uint32_t count = 0;
    in.Read(loop);
    in.Read(count);
    // The points are gathered as they arrive, so a count past the data
    // allocates no more than the data holds.
    std::vector<WaypointClass> points;
    // A failed read ends the loop at once, so a huge count in a damaged record does not keep it
    // running.
    for (uint32_t i = 0; i < count && SUCCEEDED(in.Result()); ++i) {
        WaypointClass point;
        in.Read(point.X);
        in.Read(point.Y);
        in.Read(point.Z);
        if (SUCCEEDED(in.Result())) {
            points.push_back(point);
        }
    }
    if (FAILED(in.Result())) {
        return in.Result();
    }
    DynamicVectorClass<WaypointClass> loaded;
    if (!points.empty() && !loaded.Resize(static_cast<int32_t>(points.size()))) {
        return E_OUTOFMEMORY;
    }
    for (const WaypointClass& point : points) {
        loaded.Add(point);
    }
    // The points were built aside, so a failed read or allocation above leaves the old points and
    // LoopIndex as they were, although Load_Common has already run by then.
    Waypoints = std::move(loaded);
    LoopIndex = loop;
    return S_OK;
}

void WaypointPathClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    crc.Add_Long(LoopIndex);
    crc.Add_Long(Waypoints.Count());
}

bool WaypointPathClass::Add_Waypoint(const Coordinate& coord)
{
    if (LoopIndex == -1) {
        WaypointClass point;
        // An X of 1000 lies in cell 3 and becomes 3 * 256 + 128 = 896. The height is taken as it
        // comes.
        point.X = Cell_Of(coord.X) * 256 + 128;
        point.Y = Cell_Of(coord.Y) * 256 + 128;
        point.Z = coord.Z;
        Waypoints.Add(point);
    }
    return true;
}

bool WaypointPathClass::Close_Loop(const Coordinate& coord)
{
    // When several points share the cell, the lowest index wins. A path that is already closed is
    // not refused: its loop moves to the point found.
    for (int32_t i = 0; i < Waypoints.Count(); ++i) {
        if (Cell_Of(Waypoints[i].X) == Cell_Of(coord.X) && Cell_Of(Waypoints[i].Y) == Cell_Of(coord.Y)) {
            LoopIndex = i;
            return true;
        }
    }
    return false;
}

WaypointClass* WaypointPathClass::Get_Waypoint(int32_t index)
{
    // The pointer leads into the list's own storage, so it must not be held across calls that add
    // or remove points.
    return (index >= 0 && index < Waypoints.Count()) ? &Waypoints[index] : nullptr;
}

WaypointClass* WaypointPathClass::Get_Next_Waypoint(const WaypointClass* point)
{
    if (point == nullptr) {
        return nullptr;
    }
    // The search goes by value, not by address, so a copy of a point will do. A path that holds
    // the same point twice continues from the first of the two.
    const int32_t index = Waypoints.ID(*point);
    if (index < 0) {
        return nullptr;
    }
    // With 4 points and LoopIndex 1, index 3 leads back to point 1. On an open path, index 4 fails
    // the range check in Get_Waypoint and gives null.
    if (index + 1 >= Waypoints.Count() && LoopIndex != -1) {
        return Get_Waypoint(LoopIndex);
    }
    return Get_Waypoint(index + 1);
}

void WaypointPathClass::Set_Waypoint(int32_t index, const WaypointClass& point)
{
    if (WaypointClass* slot = Get_Waypoint(index)) {
        *slot = point;
    }
}

void WaypointPathClass::Remove_Waypoint(int32_t index)
{
    if (Get_Waypoint(index) == nullptr) {
        return;
    }
    if (index == LoopIndex || index == Waypoints.Count() - 1) {
        LoopIndex = -1;
    }
    Waypoints.Delete(index);
}

void WaypointPathClass::Clear()
{
    Waypoints.Clear();
    // Must be reset with the list: Add_Waypoint ignores points while this is not -1, so a leftover
    // index would keep the emptied path from growing again.
    LoopIndex = -1;
}

const char* Waypoint_As_Name(int32_t number)
{
    static char name[3];
    name[0] = '\0';
    if (number >= 0 && number < 26) {
        std::snprintf(name, sizeof(name), "%c", static_cast<char>(number + 'A'));
    } else if (number >= 26 && number < 26 * 27) {
        // The first letter counts whole groups of 26, starting from one: 54 / 26 = 2 gives 'B' and
        // 54 % 26 = 2 gives 'C', so 54 is "BC".
        std::snprintf(name, sizeof(name), "%c%c", static_cast<char>(number / 26 + 'A' - 1),
                      static_cast<char>(number % 26 + 'A'));
    }
    return name;
}

int32_t Waypoint_From_Name(const char* name)
{
    if (name == nullptr || !Is_Letter(name[0])) {
        return -1;
    }
    const int32_t first = Letter_Number(name[0]);
    // A one-letter name has its terminator here, which is no letter, so this read stays within the
    // string.
    if (!Is_Letter(name[1])) {
        return first;
    }
    // The reverse of Waypoint_As_Name: "BC" gives 26 + 26 * 1 + 2 = 54.
    return 26 + 26 * first + Letter_Number(name[1]);
}
