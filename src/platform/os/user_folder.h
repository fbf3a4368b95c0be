#pragma once
#include <string>

// The folder for files the program writes for its user (reports, dumps):
// $XDG_DATA_HOME/xengine, else ~/.local/share/xengine, else the working
// folder. Made on first use (with its parents); ends without a slash. When
// it cannot be made the path is still answered and the write that follows
// fails.
std::string User_Data_Folder();

// The folder for the program's state that outlives a run but is no user
// data (crash reports): $XDG_STATE_HOME/xengine, else
// ~/.local/state/xengine, else the working folder. Made on first use, the
// folders it makes private to the user (0700); ends without a slash.
std::string User_State_Folder();
