/*
 * Holds the table of function pointers through which the house code reaches the sidebar, speech,
 * sound and super weapons, and reports which of the listed rows are still null. Callers such as
 * Begin_Production test a row before using it, so an unfilled row means a silent loss of that
 * effect rather than a crash.
 */
#include "ai/house_rows.h"

HouseRowTable HouseRows;

namespace {

// Owner texts shared by several rows, kept once so that those rows report the same wording.
constexpr const char* PRODUCTION =
    "Production: factories, production requests, factory buildings, power/repair/selling, defeat and victory";
constexpr const char* SUPERS = "Super weapons, script actions 30–58, AI trigger conditions, making teams";
constexpr const char* SIDEBAR = "Power bar, sidebar, cameo clicks, sidebar drawing";

}  // namespace

// The null tests run at the time of the call, so a row filled later needs a new call to drop out.
// Only rows listed here can be reported, so a new row needs its own entry.
std::vector<HouseRowOwner> House_Missing_Rows()
{
    std::vector<HouseRowOwner> missing;
    const struct {
        const char* Row;
        bool Filled;
        const char* Owner;
    } rows[] = {
        {"Speak_Name", HouseRows.Speak_Name != nullptr, "speech"},
        {"Refresh_Technos", HouseRows.Refresh_Technos != nullptr, "display objects"},
        {"Refresh_Objects", HouseRows.Refresh_Objects != nullptr, "display objects"},
        {"Radar_Event", HouseRows.Radar_Event != nullptr, "Radar"},
        {"Play_Sound", HouseRows.Play_Sound != nullptr, "Sound definitions, audio events, play lists, sound effects"},
        {"Buildings_Power_State", HouseRows.Buildings_Power_State != nullptr, PRODUCTION},
        {"Sidebar_Factory_Link", HouseRows.Sidebar_Factory_Link != nullptr, SIDEBAR},
        {"Sidebar_Abandon", HouseRows.Sidebar_Abandon != nullptr, SIDEBAR},
        {"Sidebar_Flag_Strip", HouseRows.Sidebar_Flag_Strip != nullptr, SIDEBAR},
        {"Super_Enable", HouseRows.Super_Enable != nullptr, SUPERS},
        {"Super_Suspend", HouseRows.Super_Suspend != nullptr, SUPERS},
        {"Super_Remove", HouseRows.Super_Remove != nullptr, SUPERS},
        {"Super_Reset_Charge", HouseRows.Super_Reset_Charge != nullptr, SUPERS},
        {"Sidebar_Add_Super", HouseRows.Sidebar_Add_Super != nullptr, SIDEBAR},
        {"Super_Strip_Redraw", HouseRows.Super_Strip_Redraw != nullptr, SIDEBAR},
        {"Sidebar_Redraw", HouseRows.Sidebar_Redraw != nullptr, SIDEBAR},
        {"Cancel_Super_Target", HouseRows.Cancel_Super_Target != nullptr, SUPERS},
    };
    // Keeps the order of the list; the result is empty when all listed rows are filled.
    for (const auto& row : rows) {
        if (!row.Filled) {
            missing.push_back({row.Row, row.Owner});
        }
    }
    return missing;
}
