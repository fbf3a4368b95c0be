#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"
#include "objects/core/forward.h"
#include "platform/com/com.h"

// One building of a computer player's base plan.
class BaseNodeClass {
public:
    // Type and cell alone make two nodes equal.
    bool operator==(const BaseNodeClass& other) const { return Type == other.Type && Where == other.Where; }

    // Index in BuildingTypeRegistry; -1 holds the place of a base defence
    // whose type is chosen when it is built.
    int32_t Type = -1;
    // Where it stands or is to stand; (0, 0) while unplaced.
    Cell Where;
    // A flag and a counter of the base logic, 0 while the node is planned.
    uint8_t Flag = 0;
    int32_t Counter = 0;
};

// A computer player's base plan: the buildings it means to have, in building
// order, and the cells around the base its layout offers.
//
// Saved record: PercentBuilt, the candidate cells and the defence cells (each
// a 32-bit count, then X and Y of every cell), the centre cell, the number of
// nodes, each node in 16 bytes (Type, X, Y, the flag, three zero bytes,
// Counter), then the owner's save key.
class BaseClass {
public:
    // Loads refuse more than these.
    static constexpr int32_t MAX_NODES = 4096;
    static constexpr int32_t MAX_CELLS = 65536;

    BaseClass() = default;
    virtual ~BaseClass() = default;
    BaseClass(const BaseClass&) = default;
    BaseClass& operator=(const BaseClass&) = default;

    // Replaces the plan by the record; a failed load leaves the plan as it
    // was (the owner's fix-up aside).
    virtual HRESULT Load(LoadStream& stream);
    virtual HRESULT Save(SaveStream& stream) const;
    // The number of nodes, then each node's type, X and Y.
    virtual void Compute_CRC(CRCAccumulator& crc) const;

    DynamicVectorClass<BaseNodeClass> Nodes;
    int32_t PercentBuilt = 0;
    DynamicVectorClass<Cell> CandidateCells;
    DynamicVectorClass<Cell> DefenceCells;
    // The base centre as a cell; (0, 0) while the house has no base.
    Cell CenterCell;
    HouseClass* House = nullptr;
};
