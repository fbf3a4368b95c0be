#include "objects/core/target.h"

#include <cstdint>

#include "foundation/sorted_index.h"
#include "objects/core/abstract.h"
#include "objects/core/object.h"
#include "objects/core/rtti.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"

namespace {

constexpr uint32_t CELL_ROW = 1000;

}  // namespace

TargetClass::TargetClass(AbstractClass* object)
{
    // A cell names no object: it is packed by its position, which the cell
    // record gives; until then it is no target rather than a wrong ID.
    if (object == nullptr || object->Get_RTTI() == RTTI_CELL) {
        return;
    }
    Value = static_cast<uint32_t>(object->Fetch_ID());
    Kind = KIND_OBJECT;
}

AbstractClass* TargetClass::As_Abstract() const
{
    if (Kind != KIND_OBJECT) {
        return nullptr;
    }
    return TargetIndex.Fetch_Index(static_cast<int32_t>(Value));
}

TechnoClass* TargetClass::As_Techno() const
{
    return ::As_Techno(As_Abstract());
}

ObjectClass* TargetClass::As_Object() const
{
    return dynamic_cast<ObjectClass*>(As_Abstract());
}

TechnoTypeClass* TargetClass::As_TechnoType() const
{
    return dynamic_cast<TechnoTypeClass*>(As_Abstract());
}

BuildingClass* TargetClass::As_Building() const
{
    return dynamic_cast<BuildingClass*>(As_Abstract());
}

uint32_t TargetClass::Pack_Cell(const Cell& cell)
{
    return static_cast<uint32_t>(cell.X + static_cast<int32_t>(CELL_ROW) * cell.Y);
}

bool TargetClass::Unpack_Cell(uint32_t value, Cell& cell)
{
    const uint32_t y = value / CELL_ROW;
    if (y > static_cast<uint32_t>(INT16_MAX)) {
        return false;
    }
    cell = Cell(static_cast<int32_t>(value % CELL_ROW), static_cast<int32_t>(y));
    return true;
}
