/*
 * Small helpers that do not depend on one another: type lookup by kind and index, free disk space,
 * arrow keys as directions, and copying of marker-terminated cell lists. The functions keep no
 * state between calls.
 */
#include "game/game_services.h"

#include <limits>

#include "app/globals.h"
#include "foundation/debug.h"
#include "game/keyboard.h"
#include "platform/os/disk_space.h"
#include "platform/win32/input.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"

int32_t TechLevel_Setting = 10;

namespace {

constexpr Cell CELL_LIST_MARKER{0x7FFF, 0x7FFF};

template <class T>
TechnoTypeClass* At(const DynamicVectorClass<T*>& heap, int32_t index)
{
    return index >= 0 && index < heap.Count() ? heap[index] : nullptr;
}

}  // namespace

// An object kind and its type kind read the same list, so either may be passed. An index outside
// the list gives null, as does any other kind.
TechnoTypeClass* Fetch_Techno_Type(RTTIType kind, int32_t index)
{
    switch (kind) {
    case RTTI_UNIT:
    case RTTI_UNITTYPE: return At(UnitTypeHeap, index);
    case RTTI_AIRCRAFT:
    case RTTI_AIRCRAFTTYPE: return At(AircraftTypeRegistry, index);
    case RTTI_BUILDING:
    case RTTI_BUILDINGTYPE: return At(BuildingTypeRegistry, index);
    case RTTI_INFANTRY:
    case RTTI_INFANTRYTYPE: return At(InfantryTypeRegistry, index);
    default: return nullptr;
    }
}

uint32_t Disk_Space_Kilobytes(uint64_t bytes)
{
    const uint64_t kilobytes = bytes / 1024;
    // Clamped because a plain cast would wrap: 5 TiB is 5368709120 KB, which would come out as
    // 1073741824.
    return kilobytes > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                            : static_cast<uint32_t>(kilobytes);
}

uint32_t Check_Disk_Space()
{
    Mono_Printf("Checking available disk space\n");
    uint64_t bytes = 0;
    if (!Free_Disk_Bytes(".", bytes)) {
        return 0;
    }
    const uint32_t kilobytes = Disk_Space_Kilobytes(bytes);
    Mono_Printf("Free disk space is %u Mb\n", kilobytes >> 10);
    return kilobytes;
}

// Directions run clockwise from up in eighths of a turn. The modifier bits are masked off first,
// so Shift+Right is still 2.
int32_t Direction_From_Key(int32_t key)
{
    constexpr int32_t MODIFIERS = KeyboardClass::SHIFT_BIT | KeyboardClass::CTRL_BIT | KeyboardClass::ALT_BIT;
    switch (key & ~MODIFIERS) {
    case VK_UP: return 0;
    case VK_PRIOR: return 1;
    case VK_RIGHT: return 2;
    case VK_NEXT: return 3;
    case VK_DOWN: return 4;
    case VK_END: return 5;
    case VK_LEFT: return 6;
    case VK_HOME: return 7;
    default: return -1;
    }
}

void Copy_Cell_List(const Cell* source, int32_t count, Cell* destination)
{
    if (source == nullptr || destination == nullptr) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        destination[i] = source[i];
        // Tested after the copy, so the marker itself lands in destination and ends the list.
        if (source[i] == CELL_LIST_MARKER) {
            return;
        }
    }
    // No marker was met, so one is added: destination needs room for count + 1 cells, and a zero
    // or negative count writes just the marker at index 0.
    destination[count > 0 ? count : 0] = CELL_LIST_MARKER;
}
