// The demo's multiplayer files: the game modes with their own settings, the
// map list's description file and the labels both name.
#include <cstring>

#include "content_internal.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"

namespace content {
namespace {

// Each row yields two outputs in Generate_Session_Files: an entry in the mode list and a settings
// file, tied together because the entry carries the File name. Session_Texts keeps a separate
// table of the same labels, so a mode added here also needs a row there for its name and
// description.
struct ModePlan {
    const char* Section;  // the mode class's section of the mode list
    int32_t ID;
    const char* Label;    // "MODE:<Label>" names it, "MODE:<Label>Info" describes it
    const char* File;     // its own settings file
    const char* Filter;   // the game-mode word its maps list
    bool RandomMaps;
    Rows Settings;        // its [MultiplayerDialogSettings]
};

const std::vector<ModePlan>& Mode_Plan()
{
    // Built once on the first call and kept for the whole run, so the returned reference stays
    // valid.
    static const std::vector<ModePlan> plan = {
        {"Battle", 1, "Battle", "MODEBATTLE.INI", "standard", true,
         {{"Money", "10000"}, {"UnitCount", "10"}, {"Bases", "yes"}, {"AlliesAllowed", "yes"}}},
        {"ManBattle", 2, "ManBattle", "MODEMANBATTLE.INI", "standard", true,
         {{"Money", "5000"}, {"UnitCount", "20"}, {"Bases", "no"}, {"AlliesAllowed", "yes"}}},
        {"FreeForAll", 3, "FreeForAll", "MODEFREEFORALL.INI", "freeforall", true,
         {{"Money", "10000"}, {"AlliesAllowed", "no"}, {"Crates", "yes"}}},
        {"Siege", 4, "Siege", "MODESIEGE.INI", "siege", false,
         {{"Money", "15000"},
          {"MaxMoney", "20000"},
          {"AlliesAllowed", "yes"},
          {"ShortGame", "no"},
          {"KxonlineTournamentAllowed", "0"}}},
        {"Unholy", 5, "Unholy", "MODEUNHOLY.INI", "unholy", true,
         {{"Money", "10000"}, {"AlliesAllowed", "yes"}, {"BuildOffAlly", "yes"}}},
        {"Cooperative", 6, "Cooperative", "MODECOOP.INI", "cooperative", true,
         {{"AIPlayers", "2"}, {"AlliesAllowed", "yes"}, {"KxonlineTournamentAllowed", "0"}}},
    };
    return plan;
}

// Section does double duty: it is a value in [MultiMaps] and also the name of the section holding
// the map's own keys, so the two always agree.
struct MapPlan {
    const char* Section;  // the map file is <Section>.MAP
    const char* Label;
    int32_t MinPlayers, MaxPlayers;
    const char* Modes;
};

// The words in Modes are spelled like the Filter words of Mode_Plan. DEMO2's "standard, siege"
// thus covers the filters of Battle, ManBattle and Siege.
constexpr MapPlan MAPS[] = {
    {"DEMO2", "MAP:Demo2", 2, 2, "standard, siege"},
    {"DEMO4", "MAP:Demo4", 2, 4, "standard, freeforall, unholy, siege"},
};

GeneratedFile INI_File(const char* name, const GameINIClass& ini)
{
    return {name, INI_Bytes(ini)};
}

}  // namespace

bool Generate_Session_Files(FileList& out)
{
    GameINIClass modes;
    for (const ModePlan& mode : Mode_Plan()) {
        // For Battle this gives "MODE:Battle,MODE:BattleInfo,MODEBATTLE.INI,standard", stored
        // under key 1 of [Battle]. The fields are told apart by position, so their order matters
        // and none may contain a comma.
        std::string value = std::string("MODE:") + mode.Label + ",MODE:" + mode.Label + "Info," + mode.File + "," +
                            mode.Filter;
        // Siege alone gets this fifth field; the other modes leave it out instead of writing
        // "true".
        if (!mode.RandomMaps) value += ",false";
        modes.Put_String(mode.Section, std::to_string(mode.ID).c_str(), value.c_str());
        // A fresh INI for each mode keeps keys from leaking onward; a shared one would carry
        // Siege's MaxMoney into the Unholy file.
        GameINIClass settings;
        for (const auto& [key, text] : mode.Settings) {
            settings.Put_String("MultiplayerDialogSettings", key, text.c_str());
        }
        out.push_back(INI_File(mode.File, settings));
    }
    // The mode list is opened as "MPModes.ini"; file names are matched
    // without regard to case.
    out.push_back(INI_File("MPMODES.INI", modes));

    GameINIClass missions;
    // The keys count from 1 in table order, so DEMO2 is entry 1 and DEMO4 entry 2.
    int32_t entry = 1;
    for (const MapPlan& map : MAPS) {
        missions.Put_String("MultiMaps", std::to_string(entry++).c_str(), map.Section);
        missions.Put_String(map.Section, "Description", map.Label);
        missions.Put_Int(map.Section, "MinPlayers", map.MinPlayers);
        missions.Put_Int(map.Section, "MaxPlayers", map.MaxPlayers);
        missions.Put_String(map.Section, "GameMode", map.Modes);
    }
    out.push_back(INI_File("MISSIONS.PKT", missions));
    return true;
}

std::vector<StringText> Session_Texts()
{
    static const struct {
        const char* Label;
        const char16_t* Name;
        const char16_t* Info;
    } MODES[] = {
        {"Battle", u"Battle", u"Every house for itself or with its allies; the last side standing wins."},
        {"ManBattle", u"Field Battle", u"No bases: the starting forces fight it out."},
        {"FreeForAll", u"Free for All", u"No alliances: every house fights every other."},
        {"Siege", u"Siege", u"One house holds its base against all the others."},
        {"Unholy", u"Unholy Alliance", u"Every house starts with the base units of every side."},
        {"Cooperative", u"Cooperative", u"Players fight together against the computer."},
    };
    std::vector<StringText> texts = {
        {"MAP:Demo2", u"Twin Fords"},
        {"MAP:Demo4", u"Four Crossings"},
        {"MSG:NoDescription", u"No description"},
    };
    for (const auto& mode : MODES) {
        // These strings must match the ones Generate_Session_Files puts in the mode list. Label is
        // a plain char pointer, so it is made a std::string first to let the prefix be joined with
        // +.
        texts.push_back({"MODE:" + std::string(mode.Label), mode.Name});
        texts.push_back({"MODE:" + std::string(mode.Label) + "Info", mode.Info});
    }
    return texts;
}

// Parses the map as an INI and replaces its bytes with the rewritten text, so the result follows
// the INI writer's layout and not the input's.
bool Sign_Map(GeneratedFile& map)
{
    GameINIClass ini;
    // The straw is given a pointer into map.Bytes, so loading has to finish before the assignment
    // below replaces that buffer.
    BufferStraw straw(map.Bytes.data(), static_cast<int32_t>(map.Bytes.size()));
    // A zero result counts as failure, and returning here leaves the caller's bytes as they were.
    if (ini.Load_Straw(straw, false, false) == 0) return false;
    map.Bytes = INI_Bytes(ini, true);
    return true;
}

}  // namespace content
