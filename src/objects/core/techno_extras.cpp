/*
 * Tracked cells are fixed at (0, 0) and setting one is ignored; pointer fixups go through a
 * dynamic_cast giving null for non-technos.
 */
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"

Cell TechnoClass::Get_Tracked_Cell() const
{
    return Cell{0, 0};
}

void TechnoClass::Set_Tracked_Cell(const Cell&) {}

void Queue_Techno_Fixup(int32_t key, TechnoClass*& field)
{
    SwizzleManager.Swizzle(key, reinterpret_cast<void**>(&field),
                           [](AbstractClass* object) -> void* { return dynamic_cast<TechnoClass*>(object); });
}

