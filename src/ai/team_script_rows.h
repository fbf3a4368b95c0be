#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"

struct ScriptLineStruct;

// The handlers of actions 30..58 (ai/team_script_2.cpp).
void Team_Script_Later_Action(TeamClass& team, const ScriptLineStruct& line, bool new_line);

// What a team's script lines have other parts of the game do. While an
// entry is null its step is skipped: no movie plays and the music goes on
// as it was.
struct TeamScriptRowTable {
    // The handlers of actions 30..58, with the line and whether it is new.
    void (*Later_Action)(TeamClass& team, const ScriptLineStruct& line, bool new_line) = Team_Script_Later_Action;
    // A full-screen movie of the rules' list; set by the program's start-up,
    // where the movie players link.
    void (*Play_Movie)(int32_t number, int32_t theme, bool clear_after, bool stretch_allowed,
                       bool clear_before) = nullptr;
    // ThemeClass::QueueSong: the theme played when the current one ends.
    void (*Queue_Song)(int32_t theme) = nullptr;
};
extern TeamScriptRowTable TeamScriptRows;

// A step still null and the work that fills it, in declaration order; the
// movie player, which the program installs, is not listed.
std::vector<RowOwner> Team_Script_Missing_Rows();
