/*
 * Runs the game one frame at a time. Main_Loop starts the countdowns, takes input and draws,
 * writes or plays the recording block, runs the logic and the event queue, advances GameFrame and
 * waits out the rest of the frame. The order matters: the recording block has to stand between
 * screen and logic, and dead objects go only after the wait, which may still draw.
 * Set_Up_Frame_Countdown and Wait_For_Next_Frame share the two countdown timers, and optional
 * steps go through MainLoopRows.
 */
#include "game/main_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/globals.h"
#include "app/message_pump.h"
#include "app/timer_period.h"
#include "audio/audio_engine.h"
#include "display/display.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/byte_order.h"
#include "foundation/clock.h"
#include "game/game_loop.h"
#include "game/global_channel.h"
#include "game/key_dispatch.h"
#include "game/logic.h"
#include "game/queue_ai.h"
#include "game/selection.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "io/file/file.h"
#include "map/objects/fogged_object.h"
#include "net/session/session.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"
#include "objects/core/target.h"
#include "scenario/scenario.h"
#include "ui/options.h"

namespace {

// Main_Loop clears this on every way out after setting it, so a new return there has to do the
// same.
bool LoopActive = false;

// The frame rate is sampled once per 60 ticks; the countdown starts run out.
TickCountdown SampleCountdown;

// Two ticks of 1/60 s allow at most 30 frames a second; the 33 ms of the network default come to
// about the same.
constexpr int32_t SINGLE_PLAYER_TICKS = 2;
constexpr int32_t DEFAULT_NET_FRAME_MS = 33;
constexpr uint32_t INACTIVE_SLEEP_MS = 500;
constexpr uint32_t INACTIVE_NET_SLEEP_MS = 10;
// Sixty ticks are one second, which makes the count of a period directly a frame rate.
constexpr int32_t SAMPLE_TICKS = 60;
constexpr int32_t MAX_FRAME_MS = 1000;
// More selected objects than this is no recording of ours.
constexpr int32_t MAX_RECORDED_SELECTION = 4096;
// Its top byte is negative as a signed number, which is how Play_Frame_Block recognises an entry
// without a target.
constexpr uint32_t NO_TARGET = 0xFFFFFFFF;

// Skirmish shares the waiting and focus rules of single-player, but not its fixed speed, scripted
// pause or autosave.
bool Is_Solo_Game()
{
    return Session.Type == GAME_NORMAL || Session.Type == GAME_SKIRMISH;
}

bool Playing_Back()
{
    return (Session.DebugFlags & SessionData::RECORD_PLAYBACK) != 0;
}

bool Any_End_Flag()
{
    return PlayerWins || PlayerLoses || PlayerRestarts || PlayerAborts;
}

void Run(void (*step)())
{
    if (step != nullptr) {
        step();
    }
}

void Render_Screen()
{
    GameMap.Render();
}

void Screen_Input_And_Keys()
{
    int32_t key = 0;
    int32_t x = 0;
    int32_t y = 0;
    GameMap.Input(key, x, y);
    Keyboard_Process(key);
}

void Tactical_AI()
{
    if (TacticalMap != nullptr) {
        TacticalMap->AI();
    }
}

// Step 6: the frame's countdowns by game type.
void Set_Up_Frame_Countdown()
{
    if (Session.Type == GAME_NORMAL) {
        // Set anew in every frame, so a changed speed option has no effect on a single-player
        // mission.
        Options.GameSpeed = 2;
        FrameCountdownTimer.Start(SINGLE_PLAYER_TICKS);
        return;
    }
    if (Session.Type == GAME_SKIRMISH || Session.CommProtocol != 2) {
        FrameCountdownTimer.Start(Options.GameSpeed);
        return;
    }
    if (Playing_Back()) {
        // A playback runs without a tick delay.
        FrameCountdownTimer.Start(0);
    } else if (Session.DesiredFrameRate == 0) {
        FrameCountdownTimer.Start(SINGLE_PLAYER_TICKS);
        NetFrameCountdownTimer.Start(DEFAULT_NET_FRAME_MS);
    } else {
        const int32_t rate = Session.DesiredFrameRate;
        // A rate of 20 gives 3 ticks and 50 ms. The zero rate is caught above, which keeps both
        // divisions valid.
        FrameCountdownTimer.Start(60 / rate);
        NetFrameCountdownTimer.Start(1000 / rate);
    }
    // Taken before the lag extension below, so the overlay's PLNFT value leaves that extension
    // out.
    RemainingNetFrameTime = NetFrameCountdownTimer.Remaining();
    if (Session.Type == GAME_INTERNET && Session.MaxAhead > 30) {
        const int32_t connections = MainLoopRows.Num_Connections != nullptr ? MainLoopRows.Num_Connections() : 0;
        int32_t largest = 0;
        // The connection count may exceed the eight entries of LagFrames, hence the smaller of the
        // two.
        for (int32_t i = 0; i < std::min<int32_t>(connections, std::size(LagFrames)); ++i) {
            largest = std::max(largest, LagFrames[i]);
        }
        if (largest != 0) {
            const int32_t ahead = Session.MaxAhead;
            // Each quarter mark the slowest peer has reached adds 10 ms. With MaxAhead 40 the
            // marks are 10, 20 and 30, so a peer 25 frames behind lengthens the frame by 20 ms.
            for (const int32_t step : {ahead / 4, ahead / 2, 3 * ahead / 4}) {
                if (largest >= step) {
                    NetFrameCountdownTimer.Start(NetFrameCountdownTimer.Remaining() + 10);
                }
            }
        }
    }
}

// Step 7: true when a scripted pause holds the game this frame.
bool Paused_Frame()
{
    if (Session.Type != GAME_NORMAL || Scen == nullptr) {
        return false;
    }
    // A timed freeze ends here, before the count is tested, so its last frame can already go on as
    // a normal one.
    if (Scen->FreezeTimed && Scen->FreezeTimer.Expired()) {
        Scen->FreezeTimed = false;
        Scen->Lock_Input_AI();
    }
    if (Scen->FreezeCount == 0) {
        return false;
    }
    // A held frame still serves the window, the view and the screen, but runs no logic or event
    // queue and leaves GameFrame alone.
    Message_Pump();
    Call_Back();
    Tactical_AI();
    Render_Screen();
    Wait_For_Next_Frame();
    return true;
}

}  // namespace

void Default_Frame_Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void (*Frame_Sleep)(uint32_t milliseconds) = Default_Frame_Sleep;
MainLoopRowTable MainLoopRows;

bool Main_Loop_Active()
{
    return LoopActive;
}

void Set_Main_Loop_Active()
{
    LoopActive = true;
}

void Clear_Main_Loop_Active()
{
    LoopActive = false;
}

uint32_t Pack_Target_Of(const ObjectClass* object)
{
    const TargetClass target(const_cast<ObjectClass*>(object));
    if (target.Kind == TargetClass::KIND_NONE) {
        return NO_TARGET;
    }
    // Kind 2 with value 5 packs to 0x02000005. Bits of the value above the lower 24 are lost.
    return (uint32_t(target.Kind) << 24) | (target.Value & 0xFFFFFF);
}

// Addition ignores order, so the same objects selected in another order give the same sum. Targets
// 0x34000005 and 0x34000006 add up to 0x6800000B.
uint32_t Selection_Checksum()
{
    uint32_t sum = 0;
    for (int32_t i = 0; i < CurrentObjects.Count(); ++i) {
        sum += Pack_Target_Of(CurrentObjects[i]);
    }
    return sum;
}

void Write_Frame_Block(FileClass& file)
{
    uint8_t head[16];
    // Without a tactical map a default point is written, so that the block keeps its layout.
    const Point2D centre = TacticalMap != nullptr ? TacticalMap->Get_Tactical_Centre() : Point2D();
    Write_LE32(head, uint32_t(centre.X));
    Write_LE32(head + 4, uint32_t(centre.Y));
    Write_LE32(head + 8, uint32_t(CurrentObjects.Count()));
    Write_LE32(head + 12, Selection_Checksum());
    file.Write(head, sizeof(head));
    for (int32_t i = 0; i < CurrentObjects.Count(); ++i) {
        uint8_t packed[4];
        Write_LE32(packed, Pack_Target_Of(CurrentObjects[i]));
        file.Write(packed, sizeof(packed));
    }
    uint8_t tail[8];
    Write_LE32(tail, uint32_t(FrameBlockReserved[0]));
    Write_LE32(tail + 4, uint32_t(FrameBlockReserved[1]));
    file.Write(tail, sizeof(tail));
}

bool Play_Frame_Block(FileClass& file)
{
    uint8_t bytes[8];
    int32_t got = 0;
    got = file.Read(bytes, 8);
    // The bytes are consumed even when there is no view to move, which keeps the later fields in
    // step.
    if (got == 8 && TacticalMap != nullptr) {
        TacticalMap->Set_Tactical_Centre(Point2D(int32_t(Read_LE32(bytes)), int32_t(Read_LE32(bytes + 4))));
    }
    got = file.Read(bytes, 4);
    if (got == 4) {
        const int32_t count = int32_t(Read_LE32(bytes));
        // Tested before the count drives the loop, so a damaged file can neither run it for long
        // nor touch the selection.
        if (count < 0 || count > std::min(Objects.Count(), MAX_RECORDED_SELECTION)) {
            return false;
        }
        const uint32_t current = Selection_Checksum();
        got = file.Read(bytes, 4);
        // A checksum that comes short counts as no difference, and the current selection stays.
        const bool differs = got == 4 && Read_LE32(bytes) != current;
        if (differs) {
            Unselect_All();
        }
        SelectionVoice = true;
        for (int32_t i = 0; i < count; ++i) {
            got = file.Read(bytes, 4);
            // The targets are read even when the selection matches, because the reserved words
            // follow them in the file.
            if (got != 4 || !differs) {
                continue;
            }
            const int32_t packed = int32_t(Read_LE32(bytes));
            TargetClass target;
            target.Kind = uint8_t(packed >> 24);
            target.Value = uint32_t(packed) & 0xFFFFFF;
            // Skips kinds with the top bit set: 0xFFFFFFFF shifted right as a signed number is -1.
            if ((packed >> 24) < 0) {
                continue;
            }
            // A target that no longer leads to an object is passed over, and the voice stays on
            // for the next one.
            if (ObjectClass* const object = target.As_Object()) {
                object->Select();
                SelectionVoice = false;
            }
        }
        SelectionVoice = true;
    }
    got = file.Read(bytes, 8);
    if (got == 8) {
        FrameBlockReserved[0] = int32_t(Read_LE32(bytes));
        FrameBlockReserved[1] = int32_t(Read_LE32(bytes + 4));
    }
    GameMap.Flag_To_Redraw(1);
    // Main_Loop leaves out its own input and drawing during a playback, so this call is what draws
    // the frame.
    Render_Screen();
    return true;
}

void Wait_For_Next_Frame()
{
    const int32_t left = FrameCountdownTimer.Remaining();
    Session.IdleTicks += left;
    if (Is_Solo_Game()) {
        if (left > 0) {
            Wait_For_Blitter();
            for (int32_t ticks = left; ticks > 0; ticks = FrameCountdownTimer.Remaining()) {
                // The tick count is passed as milliseconds, far less than the time left: 2 ticks
                // are about 33 ms but sleep only 2. Many short sleeps with a fresh look at the
                // timer avoid overshooting.
                Frame_Sleep(uint32_t(ticks));
            }
        }
    } else {
        while (!NetFrameCountdownTimer.Expired()) {
            Call_Back();
            // Drawing begins only with more than 10 ms left, to lower the risk of running past the
            // frame's end; otherwise the thread just gives up its time slice.
            if (MenuRequest == 0 && GameInFocus && NetFrameCountdownTimer.Remaining() > 10) {
                Screen_Input_And_Keys();
                Tactical_AI();
                Render_Screen();
            } else {
                Frame_Sleep(0);
            }
            if (!NetFrameCountdownTimer.Expired()) {
                Frame_Sleep(0);
            }
        }
    }
    if (SampleCountdown.Expired()) {
        LastFramesPerSecond = FramesThisPeriod;
        FramesThisPeriod = 0;
        FramesPerSecondSum += uint32_t(LastFramesPerSecond);
        FramesPerSecondSamples += 1;
        // Both are cleared together so that the average stays consistent, and the sum stays within
        // a signed 32-bit number.
        if (FramesPerSecondSum > 0x7FFFFFFF) {
            FramesPerSecondSum = 0;
            FramesPerSecondSamples = 0;
        }
        SampleCountdown.Start(SAMPLE_TICKS);
    }
}

void Draw_Network_Debug()
{
    const auto print = [](const char* text, int32_t y, const char* scheme) {
        if (MainLoopRows.Print_Text != nullptr) {
            MainLoopRows.Print_Text(text, 0, y, scheme);
        }
    };
    char line[64];
    // Shown in seconds, so 1500 prints as 1.50, and independent of the debug page tested next.
    if (NetworkTiming != -1) {
        std::snprintf(line, sizeof(line), "%.2f", NetworkTiming * 0.001);
        print(line, 0, nullptr);
    }
    if (!MultiplayerDebugPage || Session.Type == GAME_NORMAL || Session.Type == GAME_MODEM ||
        Session.Type == GAME_NULL_MODEM) {
        // Leaves before the cursor is hidden, so each Hide_Mouse below meets its Show_Mouse.
        return;
    }
    if (Mouse != nullptr) {
        Mouse->Hide_Mouse();
    }
    if (CompositeSurface != nullptr) {
        CompositeSurface->Fill_Rect(TRect<int>(0, 300, 639, 230), 0);
    }
    // Response times are 16-millisecond ticks; the router reports sixtieths.
    const auto ticks_to_ms = [](int32_t (*row)()) { return row != nullptr ? row() * 16 : 0; };
    // A router time of 30 becomes 500 ms, while 3 ticks of the other kind become 48 ms. A missing
    // row shows 0.
    const auto sixtieths_to_ms = [](int32_t (*row)()) { return row != nullptr ? row() * 1000 / 60 : 0; };
    const int32_t process = Session.Players.Count() > 0 ? Session.Players[0]->ProcessTime : 0;
    const struct {
        const char* Format;
        int32_t Value;
    } lines[] = {
        {"Frame : %d", GameFrame},
        {"FPS : %d", LastFramesPerSecond},
        {"MaxAhead : %d", Session.MaxAhead},
        {"Resp Time : %d ms", ticks_to_ms(MainLoopRows.Response_Time)},
        {"Req fps : %d", Session.DesiredFrameRate},
        {"Process : %d", process},
        {"Rout resp: %d", sixtieths_to_ms(MainLoopRows.Router_Response_Time)},
        {"NFT : %d", NetFrameCountdownTimer.Started},
        {"PLNFT : %d", RemainingNetFrameTime},
    };
    int32_t y = 302;
    for (const auto& entry : lines) {
        // Every format must hold exactly one %d, because a single 32-bit value is passed with it.
        std::snprintf(line, sizeof(line), entry.Format, entry.Value);
        print(line, y, "Grey");
        y += 10;
    }
    Run(MainLoopRows.Draw_Stats);
    if (Mouse != nullptr) {
        Mouse->Show_Mouse();
    }
}

bool Main_Loop()
{
    if (!GameActive) {
        return true;
    }
    Set_Main_Loop_Active();
    // A solo game stays here until the window has the focus again. A network game sleeps once for
    // 10 ms and goes on with the frame, since the other players cannot wait.
    while (!GameInFocus) {
        if (Is_Solo_Game()) {
            Frame_Sleep(INACTIVE_SLEEP_MS);
            Message_Pump();
            continue;
        }
        Frame_Sleep(INACTIVE_NET_SLEEP_MS);
        Message_Pump();
        break;
    }
    // Taken after the focus wait, so that time spent in the background is not counted as
    // processing time.
    FrameStartTime = Get_Msec_Count();
    if (Scen != nullptr && Audio_Is_Available()) {
        Run(MainLoopRows.Theme_Music);
    }
    Set_Up_Frame_Countdown();
    if (Paused_Frame()) {
        Clear_Main_Loop_Active();
        return !GameActive;
    }

    if (!Playing_Back() && MenuRequest == 0 && GameInFocus) {
        Screen_Input_And_Keys();
        if (MultiplayerDebug) {
            Draw_Network_Debug();
        }
        // True in frames 7, 15, 23 and so on, one in eight.
        if ((GameFrame & 7) == 7 && Session.Type == GAME_INTERNET) {
            Run(MainLoopRows.Service_Stats);
        }
        FoggedObjectClass::Mark_All_Cells();
        Render_Screen();
    }
    FileClass* const record = Session.RecordFile;
    if ((Session.DebugFlags & SessionData::RECORD_ON) != 0 && record != nullptr) {
        Write_Frame_Block(*record);
    }
    if (Playing_Back() && (record == nullptr || !Play_Frame_Block(*record))) {
        // The frame still runs to its end; the last line then reports the game as over.
        GameActive = false;
    }
    DisplayClass::Layer[LAYER_GROUND].Sort();
    if (Session.Type == GAME_NORMAL && !AutosaveDone) {
        // Set before the attempt, so a save that fails is not tried again in every frame.
        AutosaveDone = true;
        if (MainLoopRows.Save_Game != nullptr && Scen != nullptr) {
            MainLoopRows.Save_Game("autosave.sav", Scen->Description);
        }
    }
    Logic.AI();
    // Orders flushed here reach the list before Queue_AI works on it; the second flush collects
    // those that came up in the meantime.
    Run(MainLoopRows.Flush_Planned_Orders);
    Run(MainLoopRows.Message_List_Manage);
    // One slow frame counts for 1000 ms at most, so a 2500 ms stall cannot distort the average as
    // much. The unsigned difference stays right when the clock wraps.
    Session.ProcessTimeSum += std::min<int32_t>(int32_t(Get_Msec_Count() - FrameStartTime), MAX_FRAME_MS);
    Session.ProcessTimeCount += 1;
    Queue_AI();
    Run(MainLoopRows.Flush_Planned_Orders);
    Call_Back();
    // Leaves before the counter, the wait and the deletion of dead objects; Check_Game_End then
    // acts on the flags.
    if (Any_End_Flag()) {
        Clear_Main_Loop_Active();
        return true;
    }
    ++GameFrame;
    // Zero means no unlock is pending. A value of 100 unlocks the input once the counter reaches
    // 101.
    if (InputUnlockFrame != 0 && InputUnlockFrame < GameFrame) {
        if (Scen != nullptr) {
            Scen->Unlock_Input();
        }
        InputUnlockFrame = 0;
    }
    Wait_For_Next_Frame();
    Delete_Dead_Objects();
    Run(MainLoopRows.Planning_AI);
    Clear_Main_Loop_Active();
    return !GameActive;
}

std::vector<RowOwner> Main_Loop_Missing_Rows()
{
    constexpr const char* MUSIC = "Speech, music themes, audio content";
    constexpr const char* PLANNING = "Command bar, credits counter, planning model and building plans";
    std::vector<RowOwner> missing;
#define LOOP_ROW(name, owner) LIST_MISSING_ROW(missing, MainLoopRows, name, owner)
    LOOP_ROW(Theme_Music, MUSIC)
    LOOP_ROW(Flush_Planned_Orders, PLANNING)
    LOOP_ROW(Planning_AI, PLANNING)
#undef LOOP_ROW
    return missing;
}
