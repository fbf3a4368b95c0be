/*
 * Converts between game objects and a compact Kind and Value pair. The constructor picks the kind:
 * a cell is packed from its position, any other object is stored by its ID. The conversions go
 * back through the map or through TargetIndex, so an object target resolves only while its ID is
 * filed there.
 */
#include "objects/core/target.h"

#include <cstdint>

#include "foundation/sorted_index.h"
#include "map/cell.h"
#include "map/map.h"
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
    if (object == nullptr) {
        return;
    }
    if (object->Get_RTTI() == RTTI_CELL) {
        Value = Pack_Cell(static_cast<CellClass*>(object)->MapCoords);
        Kind = KIND_CELL;
        return;
    }
    Value = static_cast<uint32_t>(object->Fetch_ID());
    Kind = KIND_OBJECT;
}

AbstractClass* TargetClass::As_Abstract() const
{
    return Kind == KIND_CELL ? As_Cell() : Find_Object();
}

AbstractClass* TargetClass::Find_Object() const
{
    if (Kind != KIND_OBJECT) {
        return nullptr;
    }
    return TargetIndex.Fetch_Index(static_cast<int32_t>(Value));
}

CellClass* TargetClass::As_Cell() const
{
    Cell cell;
    if (Kind != KIND_CELL || !Unpack_Cell(Value, cell)) {
        return nullptr;
    }
    return TheMap[cell];
}

TechnoClass* TargetClass::As_Techno() const
{
    // The leading :: selects the free function; without it the name would resolve to this member,
    // which takes no argument.
    return ::As_Techno(Find_Object());
}

ObjectClass* TargetClass::As_Object() const
{
    return dynamic_cast<ObjectClass*>(Find_Object());
}

TechnoTypeClass* TargetClass::As_TechnoType() const
{
    return dynamic_cast<TechnoTypeClass*>(Find_Object());
}

BuildingClass* TargetClass::As_Building() const
{
    return dynamic_cast<BuildingClass*>(Find_Object());
}

uint32_t TargetClass::Pack_Cell(const Cell& cell)
{
    // Cell (12, 34) packs to 12 + 1000 * 34 = 34012, which Unpack_Cell splits into y 34 and
    // remainder 12.
    return static_cast<uint32_t>(cell.X + static_cast<int32_t>(CELL_ROW) * cell.Y);
}

bool TargetClass::Unpack_Cell(uint32_t value, Cell& cell)
{
    const uint32_t y = value / CELL_ROW;
    // Tested before narrowing: 32767999 gives y 32767 and passes, 32768000 gives 32768 and is
    // refused.
    if (y > static_cast<uint32_t>(INT16_MAX)) {
        return false;
    }
    cell = Cell(static_cast<int32_t>(value % CELL_ROW), static_cast<int32_t>(y));
    return true;
}

void Leave_Target_Index(AbstractClass* object)
{
    if (object != nullptr && TargetIndex.Fetch_Index(object->ID) == object) {
        TargetIndex.Remove_Index(object->ID);
    }
}
