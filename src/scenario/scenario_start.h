#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "mapgen/rmg_generate.h"
#include "net/session/load_wait.h"

// The name ends in ".SED" (case ignored): a seed of the map generator.
bool Is_Seed_File_Name(const char* name);

// Steps of starting, reading and preparing a scenario that other parts of
// the game carry out. While an entry is null its step is skipped and the
// start answers as it does without that part: no campaign scenario or disc,
// no music, no loading screen, no message list, no sidebar, no gas cloud,
// no drop ships, no change of display mode, no peer to wait for; a seed file
// cannot be read.
// objects/effects/particle_system.cpp.
void Make_Gas_Cloud();

struct ScenarioStartRowTable {
    // A campaign started without a name: its first scenario (null for
    // none); and the disc of the campaign's side.
    const char* (*Campaign_Scenario)(int32_t campaign) = nullptr;
    int32_t (*Campaign_Disc)(int32_t campaign) = nullptr;
    // The opening, action and other movies, by number of the rules' list:
    // the program installs its player at start-up (programs without the
    // movie library play none).
    void (*Play_Movie)(int32_t number, int32_t theme, bool clear_after, bool stretch_allowed,
                       bool clear_before) = nullptr;
    // The music: stop it, play a theme now ("LOADING"), queue the next.
    void (*Stop_Music)() = nullptr;
    void (*Play_Theme)(const char* name) = nullptr;
    void (*Queue_Theme)(int32_t theme) = nullptr;
    // The drop-ship arrival of StartingDropships, and the change to the play
    // resolution of the options when it differs from the current one.
    void (*Dropship_Setup)() = nullptr;
    void (*Set_Play_Resolution)() = nullptr;

    // Read_Scenario: the loading screen for `bars` players (100 percent in
    // all) over the side's artwork and that background shape; the game
    // number's text in an internet game. At the end every bar is filled
    // until the whole is complete (after a successful wait only), then it
    // closes and its text goes.
    void (*Loading_Begin)(int32_t bars, int32_t side, const char* background) = nullptr;
    void (*Loading_Fill)() = nullptr;
    void (*Loading_End)() = nullptr;
    // A seed file read and its map generated, ending with Post_Read_Setup
    // (official); false when the file cannot be read.
    bool (*Generate_From_Seed)(const char* name) = RMG_Start_From_Seed;
    // The in-game message list over the tactical view.
    void (*Message_List_Init)() = nullptr;
    // Internet games of several players: every other player's address
    // becomes a broadcast address; after reading, the session's loading step
    // ends (with the network layer's 15000 where the session asks for it).
    void (*Add_Broadcast_Addresses)() = ::Add_Broadcast_Addresses;
    void (*Network_Loading_Done)() = nullptr;
    // Wait_For_Players in network games: true when every player finished
    // loading, false when one was dropped or the carrier was lost.
    bool (*Wait_Network_Players)() = ::Wait_Network_Players;
    // Game type 1: the port reports no carrier (the load wait ends).
    bool (*Carrier_Lost)() = nullptr;

    // Prepare_Scenario: the sidebar opens; the gas-cloud particle system is
    // made at (2688, 2688, 0) when there is none.
    void (*Open_Sidebar)() = nullptr;
    void (*Make_Gas_Cloud)() = ::Make_Gas_Cloud;
};
extern ScenarioStartRowTable ScenarioStartRows;

// The entries of ScenarioStartRows still null, with their owners.
std::vector<RowOwner> Scenario_Start_Missing_Rows();
