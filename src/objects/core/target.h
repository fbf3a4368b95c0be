#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "objects/core/forward.h"

// A target as it travels in orders and files: an object by its ID or a cell by
// its position. It holds no pointer, so it stays valid across saving, loading
// and the network; an ID whose object has left the game resolves to nothing.
class TargetClass {
public:
    // No target.
    TargetClass() = default;
    // Null gives no target; a cell is named by its position, any other
    // object by its ID.
    explicit TargetClass(AbstractClass* object);

    // Kind 0: nothing; every conversion gives null.
    static constexpr uint8_t KIND_NONE = 0;
    // Kind 11: a cell, packed by Pack_Cell.
    static constexpr uint8_t KIND_CELL = 11;
    // Kind 52: an object by its ID in TargetIndex.
    static constexpr uint8_t KIND_OBJECT = 52;

    // The named object or cell; null for no target or an ID nobody has.
    AbstractClass* As_Abstract() const;
    // The map's cell of a cell target (the null cell off the map); null for
    // any other target and for a value that names no cell position.
    CellClass* As_Cell() const;
    // The named object when its class is the one asked for, else null.
    TechnoClass* As_Techno() const;
    ObjectClass* As_Object() const;
    TechnoTypeClass* As_TechnoType() const;
    BuildingClass* As_Building() const;

    // x + 1000 * y: exact for 0 <= x < 1000 and y >= 0, which covers every map.
    static uint32_t Pack_Cell(const Cell& cell);
    // The cell of a packed value; false, and `cell` untouched, when its y
    // does not fit a cell coordinate (a value from outside can be anything).
    static bool Unpack_Cell(uint32_t value, Cell& cell);

    uint32_t Value = 0;
    uint8_t Kind = KIND_NONE;

private:
    // The object of an object target; the checked conversions take no cell.
    AbstractClass* Find_Object() const;
};

// Every object by its ID.
extern SortedIndexClass<AbstractClass*> TargetIndex;
// Takes the object's entry out of TargetIndex; an entry of its ID that is
// another object's (a refused load may leave an object with a taken ID)
// stays.
void Leave_Target_Index(AbstractClass* object);
