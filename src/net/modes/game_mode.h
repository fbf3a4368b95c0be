#pragma once
#include <cstdint>

#include "foundation/kstring.h"
#include "foundation/vector.h"
#include "foundation/wide_string.h"
#include "foundation/coordinate.h"
#include "platform/win32/hwnd.h"

class GameINIClass;
class INIClass;
class HouseClass;
class MultiMission;
class MultiplayerTeam;

// A multiplayer game mode: the rules on top of a multiplayer or skirmish
// game (maps, teams, start points, starting forces, countries, end of game).
// The base class plays a plain battle; each mode overrides a few of the
// virtual operations. The registry reads the modes from "MPModes.ini" at
// start-up, keeps them in ascending order of ID and owns them.
class MultiplayerGameMode {
public:
    MultiplayerGameMode(const WideString& name, const WideString& description, const Kstring& ini_name,
                        const Kstring& map_filter, bool random_maps, int32_t id);
    virtual ~MultiplayerGameMode();
    MultiplayerGameMode(const MultiplayerGameMode&) = delete;
    MultiplayerGameMode& operator=(const MultiplayerGameMode&) = delete;

    // Makes a mode object of one class from the constructor's arguments.
    struct InitializerBase {
        virtual ~InitializerBase() = default;
        virtual MultiplayerGameMode* Create(const WideString&, const WideString&, const Kstring&, const Kstring&,
                                            bool, int32_t) const
        {
            return nullptr;
        }
    };
    template <typename Mode>
    struct Initializer : InitializerBase {
        MultiplayerGameMode* Create(const WideString& name, const WideString& description, const Kstring& ini_name,
                                    const Kstring& map_filter, bool random_maps, int32_t id) const override
        {
            return new Mode(name, description, ini_name, map_filter, random_maps, id);
        }
    };

    // ---- The registry ----
    static void Read_Modes();
    static void Read_Mode_Section(const char* section, const InitializerBase& creator);
    // One section of the text of "MPModes.ini", already loaded.
    static void Read_Mode_Entries(const INIClass& ini, const char* section, const InitializerBase& creator);
    // Also leaves the session without a current mode.
    static void Delete_Modes();
    static DynamicVectorClass<MultiplayerGameMode*>& Mode_List();
    // The mode with the lowest ID; null when there is none.
    static MultiplayerGameMode* First_Mode();
    static int32_t Mode_Count();
    // The first mode with that ID; null when none has it.
    static MultiplayerGameMode* Find_Mode(int32_t id);
    static void Fill_Mode_Combo(HWND combo, int32_t selected_id);
    static void Fill_Mode_List(HWND list, int32_t selected_id);

    // The mode's INI, made on first use and loaded from ININame when that
    // file is there.
    GameINIClass* Get_INI();
    bool Is_Map_Allowed(const MultiMission& map);
    MultiplayerTeam* Find_Team(int32_t team_id);
    // The start points, the base units, the starting forces and the money
    // left of the budget, for every playing house.
    bool Generate_Units();

    // ---- The slots ----
    virtual bool Is_Cooperative();
    virtual bool Is_Campaign_Linked();
    virtual bool Can_Select(WideString& message);
    virtual bool Select();
    virtual bool Validate_Teams(WideString& message);
    virtual bool Prepare_Teams();
    virtual bool Is_Country_Allowed(int32_t country);
    virtual void Activate();
    virtual void Options_Changed();
    virtual int32_t Default_Country();
    virtual bool Random_Maps_Allowed();
    virtual bool Skirmish_Allowed();
    virtual int32_t First_Allowed_Map();
    virtual void Fill_Map_Combo(HWND combo, DynamicVectorClass<MultiMission*>& maps, MultiMission* selected);
    virtual void Fill_Map_List(HWND list, DynamicVectorClass<MultiMission*>& maps, MultiMission* selected);
    virtual void Fill_Team_Combo(HWND combo, int32_t player);
    virtual bool Receive_Option_List(int32_t kind, DynamicVectorClass<int32_t>& values);
    virtual bool Receive_Campaign_Choice(int32_t kind, DynamicVectorClass<int32_t>& values, const char* text1,
                                         const char* text2);
    virtual bool Receive_Campaign_Record(int32_t word1, int32_t word2, int32_t word3);
    virtual bool Send_Mode_Options();
    virtual bool Send_AI_Settings();
    virtual bool Add_AI_Players();
    // A country for a human player: offered in multiplayer and not passive;
    // -1 when no country qualifies.
    virtual int32_t Choose_Player_House();
    virtual int32_t Choose_AI_House();
    virtual void Receive_AI_Settings(int32_t kind, const char* text);
    virtual bool Scenario_Read();
    virtual bool Assign_Start_Points(bool official);
    virtual bool Make_Alliances();
    virtual bool Game_Started();
    virtual void Map_Chosen();
    virtual void Map_Selection_Changed();
    virtual int32_t Required_Humans();
    virtual void Deactivate();
    virtual void End_Of_Game(bool won);
    virtual void Record_Scores(bool won);
    virtual bool Scores_Shown();
    virtual void After_Scores();
    virtual void Restore_Players();
    virtual bool Receive_Saved_State(DynamicVectorClass<int32_t>& values, int32_t& result);
    virtual void Build_Teams(DynamicVectorClass<MultiplayerTeam*>& teams);
    // Start candidates beyond the taken flags take no part.
    static constexpr int32_t TAKEN_FLAGS = 16;
    virtual Cell Pick_Start_Cell(int32_t house_index, DynamicVectorClass<Cell>& candidates, bool* taken);
    virtual bool Create_Base_Unit(HouseClass* house, int32_t& budget);
    virtual bool Create_Starting_Units(HouseClass* house, int32_t& budget);

    bool ShownInLobby = false;
    DynamicVectorClass<MultiplayerTeam*> Teams;
    WideString Name;
    WideString Description;
    int32_t ID;
    Kstring ININame;
    Kstring MapFilter;
    bool RandomMapsAllowed;
    GameINIClass* INI = nullptr;
    int32_t KxonlineTournamentAllowed = 1;
};

// The registered mode classes.
class MultiplayerBattle : public MultiplayerGameMode {
public:
    using MultiplayerGameMode::MultiplayerGameMode;
    bool Skirmish_Allowed() override;
};

class MultiplayerManBattle : public MultiplayerGameMode {
public:
    using MultiplayerGameMode::MultiplayerGameMode;
};

// One defender (team 1) against every other player (team 2).
class MultiplayerSiege : public MultiplayerGameMode {
public:
    using MultiplayerGameMode::MultiplayerGameMode;
    bool Select() override;
    bool Validate_Teams(WideString& message) override;
    bool Prepare_Teams() override;
    bool Random_Maps_Allowed() override;
    bool Scenario_Read() override;
    bool Assign_Start_Points(bool official) override;
    void Build_Teams(DynamicVectorClass<MultiplayerTeam*>& teams) override;
    bool Create_Base_Unit(HouseClass* house, int32_t& budget) override;
};

// Bases always on; two base vehicles per house.
class UnholyAlliance : public MultiplayerGameMode {
public:
    using MultiplayerGameMode::MultiplayerGameMode;
    bool Select() override;
    bool Validate_Teams(WideString& message) override;
    bool Prepare_Teams() override;
    bool Create_Base_Unit(HouseClass* house, int32_t& budget) override;
};

// Every player on a team of his own.
class FreeForAll : public MultiplayerGameMode {
public:
    using MultiplayerGameMode::MultiplayerGameMode;
    bool Select() override;
    bool Validate_Teams(WideString& message) override;
    bool Prepare_Teams() override;
    void Fill_Team_Combo(HWND combo, int32_t player) override;
};

// The whole map revealed at the start; no section of "MPModes.ini" makes it.
class Megawealth : public MultiplayerGameMode {
public:
    using MultiplayerGameMode::MultiplayerGameMode;
    bool Game_Started() override;
};
