/*
 * Reads the list of sides, finding or making each one, giving it its countries and pointing each
 * country back at it.
 */
#include <cstdint>

#include "app/globals.h"
#include "foundation/debug.h"
#include "io/text/game_ini.h"
#include "rules/house_type.h"
#include "rules/ini_getters.h"
#include "rules/rules.h"
#include "rules/side.h"

bool RulesClass::Sides(GameINIClass& ini)
{
    static constexpr const char* SECTION = "Sides";
    const int32_t count = ini.Entry_Count(SECTION);
    Mono_Printf("Processing sides.\n");
    for (int32_t i = 0; i < count; ++i) {
        const char* const name = ini.Get_Entry(SECTION, i);
        const int32_t index = SideClass::Find_Or_Make_Index(name);
        if (index < 0) {
            continue;
        }
        SideClass& side = *SideHeap[index];
        Mono_Printf("Side %d: %s \n", static_cast<int>(i), side.IniName);
        // The side's present list goes in as the fallback for its entry.
        side.HouseTypes = Get_Country_List(ini, SECTION, name, side.HouseTypes);
        for (int32_t c = 0; c < side.HouseTypes.Count(); ++c) {
            if (HouseTypeClass* const country = HouseTypeClass::From_Index(side.HouseTypes[c])) {
                // A country named under two sides ends up with the later one.
                country->Side = index;
                Mono_Printf("  %s\n", country->IniName);
            }
        }
    }
    // Skipped sides do not matter here; the result is false when there were no entries.
    return count > 0;
}
