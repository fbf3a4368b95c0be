#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// One point of a waypoint path, in leptons.
class WaypointClass {
public:
    WaypointClass() = default;
    explicit WaypointClass(const Coordinate& coord)
        : X(coord.X)
        , Y(coord.Y)
        , Z(coord.Z)
    {
    }
    bool operator==(const WaypointClass&) const = default;

    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;
};

// An ordered list of points that the player lays down for his units, open
// or closed into a loop at one of its points. A house owns up to
// SLOTS_PER_HOUSE of them.
//
// Saved record after the common part: the number of points (32 bits), then
// each point's X, Y and Z.
class WaypointPathClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("F73125BA-1054-11D2-8172-006008055BB5");
    static constexpr int32_t SLOTS_PER_HOUSE = 12;

    // For a class factory: always registered in WaypointPathHeap.
    WaypointPathClass();
    // The path of a house's slot; registered only for slots 0 to 11.
    explicit WaypointPathClass(int32_t slot);
    // Every holder lets go of the path, and it leaves WaypointPathHeap.
    ~WaypointPathClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_WAYPOINT; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The common part, LoopIndex and the number of points.
    void Compute_CRC(CRCAccumulator& crc) const override;

    // On an open path, appends the centre of the coordinate's cell at the
    // coordinate's height; a closed path takes nothing. Always true.
    bool Add_Waypoint(const Coordinate& coord);
    // Closes the path at its first point in the coordinate's cell; false,
    // with nothing changed, when no point lies there.
    bool Close_Loop(const Coordinate& coord);
    // Null outside 0 to count - 1.
    WaypointClass* Get_Waypoint(int32_t index);
    // The point after the first point equal to `point`: past the last point
    // the loop's point, or null on an open path or for a point not in it.
    WaypointClass* Get_Next_Waypoint(const WaypointClass* point);
    // Replaces a point as given (no centring); nothing for a bad index.
    void Set_Waypoint(int32_t index, const WaypointClass& point);
    // Removing the loop's point or the last point opens the path first.
    void Remove_Waypoint(int32_t index);
    void Clear();

    // Where the path closes into a loop; -1 while it is open.
    int32_t LoopIndex = -1;
    DynamicVectorClass<WaypointClass> Waypoints;
};

// The registered paths.
extern DynamicVectorClass<WaypointPathClass*> WaypointPathHeap;

// Waypoint numbers as letters: 0 to 25 "A" to "Z", then two letters from
// "AA" (26) to "ZZ" (701). Other numbers give the empty text. One buffer,
// overwritten by the next call.
const char* Waypoint_As_Name(int32_t number);
// The number of a letter name, letter case ignored, from its first two
// characters: -1 when the first is no ASCII letter, one letter's number when
// the second is none.
int32_t Waypoint_From_Name(const char* name);
