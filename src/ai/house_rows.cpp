#include "ai/house_rows.h"

HouseRowTable HouseRows;

std::vector<HouseRowOwner> House_Missing_Rows()
{
    std::vector<HouseRowOwner> missing;
    const struct {
        const char* Row;
        bool Filled;
        const char* Owner;
    } rows[] = {
        {"Speak_Name", HouseRows.Speak_Name != nullptr, "speech"},
        {"Add_Message", HouseRows.Add_Message != nullptr, "message list"},
        {"Refresh_Technos", HouseRows.Refresh_Technos != nullptr, "display objects"},
        {"Refresh_Objects", HouseRows.Refresh_Objects != nullptr, "display objects"},
        {"Radar_Event", HouseRows.Radar_Event != nullptr, "Radar"},
        {"Play_Sound", HouseRows.Play_Sound != nullptr, "Sound definitions, audio events, play lists, sound effects"},
        {"Spring_Tag", HouseRows.Spring_Tag != nullptr, "Triggers, tags and events"},
    };
    for (const auto& row : rows) {
        if (!row.Filled) {
            missing.push_back({row.Row, row.Owner});
        }
    }
    return missing;
}
