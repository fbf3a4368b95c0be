/*
 * Fills the table through which the type classes reach the object classes, and lists the aircraft
 * entries when they have no function.
 */
#include "rules/techno_type_rows.h"

#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"

// The aircraft entries are not named here, so they keep the null default of their declarations.
TechnoTypeRows TechnoRows{
    .Create_Unit = Unit_Create_One_Of,
    .Place_Unit = Unit_Create_And_Place,
    .Create_Building = Building_Create_One_Of,
    .Place_Building = Building_Create_And_Place,
    .Create_Infantry = Infantry_Create_One_Of,
    .Place_Infantry = Infantry_Create_And_Place,
    .Rubble_Frame = Building_Rubble_Frame,
    .Rubble_Shadow_Frame = Building_Rubble_Shadow_Frame,
    .Takes_Power_Up = Building_Takes_Power_Up,
    .Make_Way = Foot_Make_Way,
};

namespace {

constexpr const char* AIRCRAFT = "Aircraft I and the fly locomotor";

}  // namespace

std::vector<TechnoRowOwner> Techno_Type_Missing_Rows()
{
    std::vector<TechnoRowOwner> missing;
#define TECHNO_ROW(name, owner) LIST_MISSING_ROW(missing, TechnoRows, name, owner)
    // Another entry left out of the table above needs its own line here to be reported.
    TECHNO_ROW(Create_Aircraft, AIRCRAFT)
    TECHNO_ROW(Place_Aircraft, AIRCRAFT)
#undef TECHNO_ROW
    return missing;
}
