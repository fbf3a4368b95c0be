#include "rules/techno_type_rows.h"

#include "objects/units/building.h"
#include "objects/units/unit.h"

TechnoTypeRows TechnoRows{Unit_Create_One_Of, Unit_Create_And_Place, Building_Create_One_Of, Building_Create_And_Place};

namespace {

constexpr const char* BUILDINGS =
    "Buildings: object, logic and missions, animations, Structures lines; house power and buildability";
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
    TECHNO_ROW(Rubble_Frame, BUILDINGS)
    TECHNO_ROW(Rubble_Shadow_Frame, BUILDINGS)
    TECHNO_ROW(Takes_Power_Up, DEPLOYING)
    TECHNO_ROW(Make_Way, DEPLOYING)
#undef TECHNO_ROW
    return missing;
}
