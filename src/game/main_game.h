#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "foundation/wide_char.h"

// The body of the program between start-up and shut-down: Init_Game, then
// game selection and one game at a time until the player quits.
void Main_Game();
// One game's set-up (before its first frame) and tear-down (after its last).
void Start_Game_Play();
void End_Game_Play();
// Between two frames: the in-game menus and dialogs MenuRequest asks for.
void Process_Menu_Request();
// After every frame: acts on the four end flags (wins before losses before
// restarts before aborts) and answers whether the game is over (GameActive
// clear).
bool Check_Game_End();
// "mpstats.txt" of an internet game; nothing in other games or when the
// file cannot be made.
void Write_Network_Statistics();

// Set at the start of every game; cleared when a DESTRUCT is queued from the
// surrender or abort dialog.
inline bool SurrenderGate = true;

// The dialogs and routines of the outer loop that later owners carry out.
// A menu request whose dialog has no row is cleared; a null routine is
// skipped.
struct MainGameRowTable {
    // Menu requests 1 and 3 to 9. The abort dialog answers 2 exit, 3
    // surrender and exit, 4 surrender, 5 restart; anything else does
    // nothing.
    void (*Game_Menu_Dialog)() = nullptr;
    bool (*Confirm_Box)(const WideChar* text) = nullptr;
    int32_t (*Abort_Dialog)() = nullptr;
    void (*Keyboard_Dialog)() = nullptr;
    void (*Game_Controls_Dialog)() = nullptr;
    void (*Sound_Dialog)() = nullptr;
    void (*Show_Page_Dialog)() = nullptr;
    void (*Diplomacy_Dialog)() = nullptr;
    void (*Restate_Dialog)() = nullptr;
    // The scenario's end routines.
    void (*Do_Win)() = nullptr;
    void (*Do_Lose)() = nullptr;
    void (*Do_Restart)() = nullptr;
    void (*Do_Abort)() = nullptr;
    // The internet game's results: their timer, and the report (true once
    // reported).
    void (*Start_Results_Timer)() = nullptr;
    void (*Report_Game_Result)() = nullptr;
    bool (*Result_Reported)() = nullptr;
    void (*Release_Interface_Artwork)() = nullptr;
    void (*Restore_Screen)() = nullptr;
    void (*Serial_Sign_Off)() = nullptr;
    void (*Shutdown_Network)() = nullptr;
    // The local addresses the network interface lists; their count.
    int32_t (*Local_Addresses)(uint8_t (*addresses)[4], int32_t most) = nullptr;
};
extern MainGameRowTable MainGameRows;
std::vector<RowOwner> Main_Game_Missing_Rows();
