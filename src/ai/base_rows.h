#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "foundation/type_list.h"
#include "objects/core/forward.h"

// The services' judgement of a node, as the plan asks it.
bool House_Node_Worth_Building(const HouseClass& house, const BaseNodeClass& node);

// What the base plan asks of the computer player's services. While the entry
// is null every node not built is worth building.
struct BasePlanRowTable {
    bool (*Node_Worth_Building)(const HouseClass& house, const BaseNodeClass& node) = House_Node_Worth_Building;
};
extern BasePlanRowTable BasePlanRows;
std::vector<RowOwner> Base_Plan_Missing_Rows();

// The plan's services as other parts' rows take them.
void Plan_House_Base(HouseClass& house);
BuildingTypeClass* House_First_Buildable_Type(const HouseClass& house, const TypeList<BuildingTypeClass*>& list);
void Read_House_Base(HouseClass& house, GameINIClass& ini);
void Write_House_Base(const HouseClass& house, GameINIClass& ini);
