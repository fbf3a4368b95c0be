#include "rules/techno_type_rows.h"

#include "objects/units/building.h"
#include "objects/units/unit.h"

TechnoTypeRows TechnoRows{
    .Create_Unit = Unit_Create_One_Of,
    .Place_Unit = Unit_Create_And_Place,
    .Create_Building = Building_Create_One_Of,
    .Place_Building = Building_Create_And_Place,
    .Rubble_Frame = Building_Rubble_Frame,
    .Rubble_Shadow_Frame = Building_Rubble_Shadow_Frame,
};

namespace {

constexpr const char* INFANTRY = "Infantry";
constexpr const char* AIRCRAFT = "Aircraft I and the fly locomotor";
constexpr const char* DEPLOYING = "Harvesting and deploying, building capture, crate pick-up";

}  // namespace

std::vector<TechnoRowOwner> Techno_Type_Missing_Rows()
{
    std::vector<TechnoRowOwner> missing;
#define TECHNO_ROW(name, owner) LIST_MISSING_ROW(missing, TechnoRows, name, owner)
    TECHNO_ROW(Create_Infantry, INFANTRY)
    TECHNO_ROW(Place_Infantry, INFANTRY)
    TECHNO_ROW(Create_Aircraft, AIRCRAFT)
    TECHNO_ROW(Place_Aircraft, AIRCRAFT)
    TECHNO_ROW(Takes_Power_Up, DEPLOYING)
    TECHNO_ROW(Make_Way, DEPLOYING)
#undef TECHNO_ROW
    return missing;
}
