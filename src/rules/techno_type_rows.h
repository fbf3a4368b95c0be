#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// Services the vehicle, building, infantry and aircraft types ask of the
// object classes that come later. Each owner fills its entries as it
// arrives; while an entry is null the type gives the answer it gives
// without it: no object is made or placed, a building leaves no rubble
// frame, every building in a foundation blocks it, and allied units in the
// way are only counted as leaving.
// The building takes the type as its power-up for the house; an allied
// unit in a foundation's way leaves unless it is heading elsewhere
// (objects/units/unit_deploy.cpp).
bool Building_Takes_Power_Up(const ObjectClass& building, const BuildingTypeClass& type, const HouseClass* house);
void Foot_Make_Way(ObjectClass& unit, CellClass& cell);

struct TechnoTypeRows {
    // Create_One_Of and Create_And_Place of each class.
    ObjectClass* (*Create_Unit)(UnitTypeClass& type, HouseClass* house) = nullptr;
    bool (*Place_Unit)(UnitTypeClass& type, Cell cell, HouseClass* house) = nullptr;
    ObjectClass* (*Create_Building)(BuildingTypeClass& type, HouseClass* house) = nullptr;
    bool (*Place_Building)(BuildingTypeClass& type, Cell cell, HouseClass* house) = nullptr;
    ObjectClass* (*Create_Infantry)(InfantryTypeClass& type, HouseClass* house) = nullptr;
    bool (*Place_Infantry)(InfantryTypeClass& type, Cell cell, HouseClass* house) = nullptr;
    ObjectClass* (*Create_Aircraft)(AircraftTypeClass& type, HouseClass* house) = nullptr;
    bool (*Place_Aircraft)(AircraftTypeClass& type, Cell cell, HouseClass* house) = nullptr;

    // The rubble frame (and its shadow frame) of the building object's
    // picture; false when the building leaves none.
    bool (*Rubble_Frame)(const BuildingTypeClass& type, const ObjectClass& building, int32_t& frame) = nullptr;
    bool (*Rubble_Shadow_Frame)(const BuildingTypeClass& type, const ObjectClass& building,
                                int32_t& frame) = nullptr;

    // Is_Foundation_Clear: the building in the way belongs to the house and
    // takes the type as its power-up, so its cell passes.
    bool (*Takes_Power_Up)(const ObjectClass& building, const BuildingTypeClass& type,
                           const HouseClass* house) = nullptr;
    // Is_Foundation_Clear: an allied unit stands in the way; unless already
    // heading elsewhere, the cell scatters its objects.
    void (*Make_Way)(ObjectClass& unit, CellClass& cell) = nullptr;
};

extern TechnoTypeRows TechnoRows;

// The entries still null, each with the title of the work that fills it.
using TechnoRowOwner = RowOwner;
std::vector<TechnoRowOwner> Techno_Type_Missing_Rows();
