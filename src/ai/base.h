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

    // ---- Base plan ----

    // The plan keys of the house section: "PercentBuilt", "NodeCount" and
    // the nodes "000", "001", ... as "ID,X,Y" (a placeholder "-1,X,Y").
    // Reading replaces the nodes; an entry that is missing, names no type
    // or holds a number outside -4..-1 is passed over, and no more than
    // MAX_NODES are read.
    void Read_INI(GameINIClass& ini, const char* section);
    void Write_INI(GameINIClass& ini, const char* section) const;
    // The owner's building of the node's type whose top left cell is the
    // node's cell, out of limbo; null for an unplaced node or none.
    BuildingClass* Node_Building(const BaseNodeClass& node) const;
    // False for an index outside the plan.
    bool Is_Node_Built(int32_t index) const;
    // The first node after `after` (-1: from the start) not built that is
    // worth building; -1 when none. A building the owner has under way
    // (made, finished or queued) takes the first unbuilt node of its type.
    int32_t Next_Buildable_Node(int32_t after) const;
    // The node holding the building's type and top left cell; null when none.
    BaseNodeClass* Node_Of(const BuildingClass* building);

    DynamicVectorClass<BaseNodeClass> Nodes;
    int32_t PercentBuilt = 0;
    DynamicVectorClass<Cell> CandidateCells;
    DynamicVectorClass<Cell> DefenceCells;
    // The base centre as a cell; (0, 0) while the house has no base.
    Cell CenterCell;
    HouseClass* House = nullptr;
};
