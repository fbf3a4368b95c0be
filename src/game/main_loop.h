#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"

class FileClass;

// One frame of the running game: pacing by game type, input and the screen,
// the per-frame block of a session recording, the autosave, the logic pass,
// the event queue, Call_Back, the frame counter and the wait. Dialogs that
// run during a game drive it frame by frame (testing Main_Loop_Active
// first).
//
// True when the game is over: GameActive clear, or one of the four end
// flags raised this frame (the frame counter then stays where it was).
bool Main_Loop();
// The autosave writes through it (objects/core/save_game.h).
bool Save_Game(const char* file_name, const char16_t* description);

// Set while Main_Loop runs past its first test.
bool Main_Loop_Active();
void Set_Main_Loop_Active();
void Clear_Main_Loop_Active();

// Waits out the frame countdown: single-player and skirmish games sleep on
// FrameCountdownTimer, network games keep servicing the network and the
// screen until NetFrameCountdownTimer runs out. Then the frame rate sample.
void Wait_For_Next_Frame();

// The multiplayer debug overlay on the composite surface.
void Draw_Network_Debug();

// Every wait of the loop sleeps through this; tests point it at a routine
// that advances their clock (Set_Clock_Source) instead.
extern void (*Frame_Sleep)(uint32_t milliseconds);
// The real sleep, Frame_Sleep's first value.
void Default_Frame_Sleep(uint32_t milliseconds);

// Milliseconds of the clock when the frame began.
inline uint32_t FrameStartTime = 0;
// Milliseconds left on NetFrameCountdownTimer when it was set up.
inline int32_t RemainingNetFrameTime = 0;
// The frame rate samples since the program started; both cleared when the
// sum passes 0x7FFFFFFF.
inline uint32_t FramesPerSecondSum = 0;
inline uint32_t FramesPerSecondSamples = 0;
// The autosave of the current single-player mission is written: cleared
// when a mission starts from the campaign, set when a game is loaded.
inline bool AutosaveDone = false;
// A selected techno of the player answers with a voice while set.
inline bool SelectionVoice = true;
// The debug page of the multiplayer overlay (needs MultiplayerDebug).
inline bool MultiplayerDebugPage = false;
// The event queue's network timing in milliseconds; -1 while unmeasured.
inline int32_t NetworkTiming = -1;
// Per connection, the frames that peer is behind (kept by the event queue).
inline int32_t LagFrames[8] = {};

// The per-frame block of a session recording, written after the screen and
// before the logic (the event queue's block of the frame follows it). All
// numbers little-endian:
//   view position  8   the tactical view's centre, two signed 32-bit numbers
//   count          4   signed, the selected objects
//   checksum       4   wrapping sum of the packed targets
//   targets        4 x count, in selection order
//   reserved       4 + 4
// A packed target is (kind << 24) | (value & 0xFFFFFF), 0xFFFFFFFF for no
// target. Two selected vehicles at centre (1200, 600):
//   B0 04 00 00 58 02 00 00 | 02 00 00 00 | 0B 00 00 68 |
//   05 00 00 34 06 00 00 34 | 00 00 00 00 00 00 00 00
void Write_Frame_Block(FileClass& file);
// Plays one block back: the view moves when all 8 bytes came; when the
// stored checksum differs from the current selection's, the stored objects
// are selected in its place (only the first answers with a voice). Fields
// that come short are skipped. False for a count below 0 or above the
// objects in the game (or 4,096): the file is no recording of ours.
bool Play_Frame_Block(FileClass& file);
// Packed targets of CurrentObjects and their wrapping sum.
uint32_t Pack_Target_Of(const class ObjectClass* object);
uint32_t Selection_Checksum();
// The block's two reserved words; zeroed when a play back starts.
inline int32_t FrameBlockReserved[2] = {};

// Steps of the frame whose owners come later; a null entry is skipped: no
// music queued, no connection statistics, no planning orders, no message
// list, no autosave written, no overlay text.
struct MainLoopRowTable {
    // Step 5: the music option against the theme player.
    void (*Theme_Music)() = nullptr;
    // The connection manager: connections, their statistics, the router's
    // and the connections' response times (ticks), the stats page.
    int32_t (*Num_Connections)() = nullptr;
    void (*Service_Stats)() = nullptr;
    int32_t (*Response_Time)() = nullptr;
    int32_t (*Router_Response_Time)() = nullptr;
    void (*Draw_Stats)() = nullptr;
    // The planning mode's waiting orders into the event queue, and its
    // frame step.
    void (*Flush_Planned_Orders)() = nullptr;
    void (*Planning_AI)() = nullptr;
    // MessageListClass::Manage.
    void (*Message_List_Manage)() = nullptr;
    // Save_Game to the file with the description; false on failure.
    bool (*Save_Game)(const char* file, const char16_t* description) = ::Save_Game;
    // Text on the composite surface in a colour scheme ("Grey", or null
    // for the gadgets' scheme).
    void (*Print_Text)(const char* text, int32_t x, int32_t y, const char* scheme) = nullptr;
};
extern MainLoopRowTable MainLoopRows;
std::vector<RowOwner> Main_Loop_Missing_Rows();
