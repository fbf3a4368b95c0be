#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "objects/core/forward.h"
#include "objects/core/rtti.h"

// Small services of the game used across the program. The INI name tables
// are in rules/ini_getters.h, Unselect_All in game/selection.h.

// The type at `index` of the heap of the kind's type class: a vehicle type
// for Unit and UnitType, aircraft, building and infantry types likewise;
// null for every other kind and for an index outside the heap.
TechnoTypeClass* Fetch_Techno_Type(RTTIType kind, int32_t index);

// The highest tech level of the types a network or skirmish game starts
// with; the lobbies set it.
extern int32_t TechLevel_Setting;

// Free space of the current folder's file system in kilobytes, at most
// 0xFFFFFFFF; 0 when it cannot be learnt. Start-up wants 8192 at least.
uint32_t Check_Disk_Space();
// Free bytes as Check_Disk_Space answers them: kilobytes, clamped.
uint32_t Disk_Space_Kilobytes(uint64_t bytes);

// The facing 0 (north) to 7 clockwise of a direction key (the arrows, Home,
// End, Page Up and Page Down), Shift, Ctrl and Alt ignored; -1 for any other
// key.
int32_t Direction_From_Key(int32_t key);

// Copies a cell list up to and with its end marker (0x7FFF, 0x7FFF), at most
// `count` cells before it; a list without a marker in its first `count`
// cells gets one after them, so `destination` needs room for count + 1
// cells. A null source or destination copies nothing.
void Copy_Cell_List(const Cell* source, int32_t count, Cell* destination);
