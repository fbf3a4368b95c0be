/*
 * Runs the event queue once per frame through Queue_AI, which chooses between playback, the
 * network frame and the local path. The Queue_ functions for player actions put events into
 * OutList; from there the local path moves them to DoList, while a network game sends them first.
 * Execute_DoList then runs what is due, house by house in Houses order, so the result does not
 * depend on the order in which packets arrived. Recording must come before execution and cleaning
 * after it, because all three go by the executed flag and the frame stamp.
 */
#include "game/queue_ai.h"

#include "ai/house.h"
#include "app/exit_program.h"
#include "app/globals.h"
#include "foundation/byte_order.h"
#include "foundation/clock.h"
#include "foundation/debug.h"
#include "game/event.h"
#include "game/game_crc.h"
#include "game/game_loop.h"
#include "game/keyboard.h"
#include "game/net_frame.h"
#include "game/queue.h"
#include "io/file/file.h"
#include "io/text/string_table.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "ui/message_box.h"

MoveWindowStruct MoveWindow;
ExitWindowStruct ExitWindow;
FrameCountdown CRCCheckDelay;
uint16_t CommandsSent = 0;
// Milliseconds the last ordinarily executed event spent in DoList; -1 until there has been one.
int32_t ResponseTime = -1;
// Replaceable hooks. A null Network_Frame makes Queue_AI skip the network frame, and
// Missing_Queue_Rows reports either one that is null.
void (*Network_Frame)() = Run_Network_Frame;
void (*Remove_Exiting_Player)(int32_t) = Remove_Player_On_Exit;

namespace {

constexpr const char* CONNECTION_OWNER = "Connection manager, packet router, connection loss, kick voting";

bool Is_Network_Game()
{
    return Session.Type != GAME_NORMAL && Session.Type != GAME_SKIRMISH;
}

int32_t Local_House()
{
    return PlayerPtr != nullptr ? PlayerPtr->ID : -1;
}

bool Out_Of_Game(const HouseClass* house)
{
    return house == nullptr || house->IsDefeated || house->IsToDie || house->IsToLose;
}

bool Is_Playing_Back()
{
    return (Session.DebugFlags & SessionData::RECORD_PLAYBACK) != 0;
}

// Moves waiting events out of the gap a lengthened delay opens, and a
// leaving host's EXIT to the end of its window.
void Apply_Windows()
{
    // Both bounds are exclusive: with From 100 and To 120, events for 101 to 119 move to 120.
    // FRAMEINFO keeps its stamp, because its CRC is compared by that frame.
    if (MoveWindow.From != 0 || MoveWindow.To != 0) {
        for (int32_t i = 0; i < DoList.Count; ++i) {
            EventClass& record = DoList[i];
            const int32_t frame = record.Frame();
            if (!record.Is_Executed() && record.Type() != EventType::FRAMEINFO && frame > MoveWindow.From &&
                frame < MoveWindow.To) {
                Mono_Printf("DoList: Moving event from frame %d to frame %d\n", frame, MoveWindow.To);
                record.Set_Frame(MoveWindow.To);
            }
        }
    }
    if (ExitWindow.House != -1) {
        for (int32_t i = 0; i < DoList.Count; ++i) {
            EventClass& record = DoList[i];
            const int32_t frame = record.Frame();
            if (record.Type() == EventType::EXIT && record.ID() == ExitWindow.House && frame > ExitWindow.From &&
                frame < ExitWindow.To) {
                Mono_Printf("DoList: Moving EXIT event from frame %d to frame %d\n", frame, ExitWindow.To);
                record.Set_Frame(ExitWindow.To);
            }
        }
        // The window stays open through frame To itself and is reset on the first frame after it.
        if (ExitWindow.To < GameFrame) {
            ExitWindow = ExitWindowStruct();
        }
    }
}

void Print_Late(const EventClass& record)
{
    Mono_Printf("Packet received too late!\n");
    Mono_Printf("Type %d (%s), house %d, frame %d, now %d\n", static_cast<int32_t>(record.Type()),
                Event_Name(record.Type()), record.ID(), record.Frame(), GameFrame);
}

// One record of the house whose turn it is; false to end the game.
bool Execute_One(EventClass& record, bool network, const FrameCountdown* crc_delay, uint32_t time)
{
    switch (record.Type()) {
    case EventType::FRAMEINFO:
        // The CRC is compared on the record's own frame and once the countdown has run out; a null
        // countdown means no delay. A FRAMEINFO from an earlier frame is just marked as done.
        if ((crc_delay == nullptr || crc_delay->Remaining() == 0) && record.Frame() == GameFrame &&
            Frame_CRC_Differs(record.Frame(), record.U8(EventClass::FrameInfo::DELAY),
                              record.U32(EventClass::FrameInfo::CRC))) {
            // Marked here because the return below skips the marking at the end.
            record.Set_Executed(true);
            return Handle_Out_Of_Sync(record);
        }
        break;
    case EventType::EXIT:
    case EventType::OPTIONS:
    case EventType::PAGEUSER:
        // These concern the player at this machine, so another house's copy is used up without
        // effect. The exception is EXIT in a network game, which removes that player.
        if (record.ID() == Local_House()) {
            record.Execute();
        } else if (record.Type() == EventType::EXIT && network && Remove_Exiting_Player != nullptr) {
            Remove_Exiting_Player(record.ID());
        }
        break;
    case EventType::MEGAMISSION:
        // Collected rather than run: Execute_DoList executes the batch after the house's last
        // record, so missions take effect after its other events of the frame.
        Mission_Batch_Add(record);
        break;
    default:
        // Unsigned subtraction, so the result holds even if the millisecond clock wraps in
        // between.
        ResponseTime = static_cast<int32_t>(Get_Msec_Count() - time);
        record.Execute();
        break;
    }
    record.Set_Executed(true);
    return true;
}

}  // namespace

void Start_CRC_Check_Delay()
{
    CRCCheckDelay.Start(CRC_CHECK_DELAY);
}

// Under protocol 2 the frame plus MaxAhead is rounded up to a send frame: frame 103, MaxAhead 20
// and a rate of 5 give 123, so 125. Network_Frame_With depends on this, as it executes nothing
// between send frames.
int32_t Execution_Frame(int32_t frame)
{
    if (Session.CommProtocol == 2 && Session.FrameSendRate > 0) {
        const int32_t rate = Session.FrameSendRate;
        return ((rate + frame - 1 + Session.MaxAhead) / rate) * rate;
    }
    return frame + Session.MaxAhead;
}

int32_t Next_Execution_Frame(int32_t frame)
{
    if (Session.CommProtocol == 2 && Session.FrameSendRate > 0) {
        const int32_t rate = Session.FrameSendRate;
        // The first multiple of the rate strictly after the frame: at a rate of 5, 103 gives 105
        // and 105 gives 110.
        return ((rate + frame) / rate) * rate;
    }
    return frame + 1;
}

bool Queue_Mission(TargetClass whom, MissionType mission, TargetClass target, TargetClass destination,
                   TargetClass aux)
{
    return OutList.Add(EventClass(Local_House(), whom, mission, target, destination, aux));
}

bool Queue_Options_Event()
{
    if (Out_Of_Game(PlayerPtr)) {
        return false;
    }
    return OutList.Add(EventClass(Local_House(), EventType::OPTIONS));
}

bool Queue_Page_User_Event()
{
    if (Out_Of_Game(PlayerPtr)) {
        return false;
    }
    return OutList.Add(EventClass(Local_House(), EventType::PAGEUSER));
}

bool Queue_Exit_Event()
{
    // A router-hosting player hands the host role over before leaving.
    if (Session.Type == GAME_INTERNET && Session.ViaPacketRouter && Session.NumPlayers > 2 &&
        Session.Is_Host_House()) {
        return OutList.Add(EventClass(Local_House(), EventType::ABOUTTOEXIT));
    }
    return OutList.Add(EventClass(Local_House(), EventType::EXIT));
}

bool Queue_Planned_Event(EventClass record)
{
    return OutList.Add(record);
}

void Queue_Event_Next_Frame(const EventClass& record)
{
    EventClass stamped = record;
    stamped.Set_Frame(Next_Execution_Frame(GameFrame));
    // Goes in at the head, so it runs ahead of the same house's other records. It also holds
    // Clean_DoList back until its frame, since cleaning stops at the first record still to come. A
    // full ring ends a network game, where a dropped event would leave the machines in different
    // states.
    if (!DoList.Add_Head(stamped) && Is_Network_Game()) {
        Message_Box(StringTable_Fetch("TXT_QUEUE_FULL", __FILE__, __LINE__),
                    StringTable_Fetch("TXT_OK", __FILE__, __LINE__));
        GameActive = false;
    }
}

bool Execute_DoList(bool network, const FrameCountdown* crc_delay)
{
    Apply_Windows();
    for (int32_t h = 0; h < Houses.Count(); ++h) {
        const HouseClass* const house = Houses[h];
        // Records of houses that are neither human nor player-controlled are passed over.
        if (house == nullptr || !(house->IsHuman || house->IsPlayerControl)) {
            continue;
        }
        for (int32_t i = 0; i < DoList.Count; ++i) {
            EventClass& record = DoList[i];
            if (record.ID() != house->ID || record.Is_Executed() || record.Frame() > GameFrame) {
                continue;
            }
            // Running a late event here would put this machine out of step with those that ran it
            // on time. It stays unexecuted, and Clean_DoList drops it by its frame. Outside
            // network games, records from past frames are run.
            if (network && record.Frame() < GameFrame && record.Type() != EventType::FRAMEINFO) {
                Print_Late(record);
                continue;
            }
            if (!Execute_One(record, network, crc_delay, DoList.Time_Of(i))) {
                // Missions gathered before the failure must not carry over into a later call.
                MissionBatch.Clear();
                return false;
            }
        }
        Mission_Batch_Execute();
    }
    return true;
}

void Clean_DoList()
{
    while (DoList.Count > 0 && (DoList.First().Is_Executed() || DoList.First().Frame() < GameFrame)) {
        DoList.Next();
    }
}

void Queue_Record()
{
    FileClass* const file = Session.RecordFile;
    // Frame 0 of a network game writes nothing, and Playback_Frame reads nothing there; the two
    // conditions must stay matched.
    if (file == nullptr || (GameFrame == 0 && Is_Network_Game())) {
        return;
    }
    // Each frame is a 4-byte little-endian count followed by that many records of EventClass::SIZE
    // bytes. The count goes first, so the list is walked twice, and both passes must use the same
    // test.
    uint32_t count = 0;
    for (int32_t i = 0; i < DoList.Count; ++i) {
        if (DoList[i].Frame() == GameFrame && !DoList[i].Is_Executed()) {
            ++count;
        }
    }
    uint8_t head[4];
    Write_LE32(head, count);
    file->Write(head, sizeof(head));
    for (int32_t i = 0; i < DoList.Count; ++i) {
        if (DoList[i].Frame() == GameFrame && !DoList[i].Is_Executed()) {
            file->Write(DoList[i].Bytes(), EventClass::SIZE);
        }
    }
}

bool Playback_Frame()
{
    if (Keyboard != nullptr && Keyboard->Check() != 0) {
        const uint16_t key = Keyboard->Get();
        // 0x1B is Escape. In attract mode, any key ends the playback.
        if ((key & 0xFF) == 0x1B || (Session.DebugFlags & SessionData::RECORD_ATTRACT) != 0) {
            GameActive = false;
            return false;
        }
    }
    Record_Game_CRC();
    if (GameFrame >= Session.PrintCRCFrame) {
        if (ExtraSyncLogging) {
            Write_Sync_Log_Dump(GameFrame & 255, nullptr);
        } else {
            Write_Sync_Dump(nullptr);
        }
        Exit_Program(0);
    }
    // The frames on which Network_Frame_With never reaches Queue_Record. Reading here would take
    // the next frame's count too early and shift everything after it.
    if (Is_Network_Game() &&
        (GameFrame == 0 ||
         (Session.CommProtocol == 2 && Session.FrameSendRate > 0 && GameFrame % Session.FrameSendRate != 0))) {
        return true;
    }
    FileClass* const file = Session.RecordFile;
    uint8_t head[4];
    // The end of the recording arrives as a short read and ends the game.
    if (file == nullptr || file->Read(head, sizeof(head)) != sizeof(head)) {
        GameActive = false;
        return false;
    }
    const uint32_t count = Read_LE32(head);
    // A count the ring cannot take is no recording of ours.
    if (count > static_cast<uint32_t>(DoList.Free())) {
        GameActive = false;
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t bytes[EventClass::SIZE];
        if (file->Read(bytes, sizeof(bytes)) != sizeof(bytes)) {
            GameActive = false;
            return false;
        }
        EventClass record = EventClass::From_Bytes(bytes);
        record.Set_Executed(false);
        DoList.Add(record);
    }
    // Runs as a local game even for a network recording: there are no peers, so another house's
    // EXIT must not touch a connection.
    if (!Execute_DoList(false, nullptr)) {
        GameActive = false;
        return false;
    }
    Clean_DoList();
    return true;
}

void Queue_AI()
{
    if (Is_Playing_Back()) {
        // The result can be ignored, because each false return has already cleared GameActive.
        Playback_Frame();
        return;
    }
    if (Is_Network_Game()) {
        if (Network_Frame != nullptr) {
            Network_Frame();
        }
        return;
    }
    // Every frame, whether recorded or not: the computation draws from the
    // synchronised generator.
    Record_Game_CRC();
    while (OutList.Count > 0) {
        EventClass record = OutList.First();
        // Cleared on the copy, because Execute_DoList passes over records marked executed.
        record.Set_Executed(false);
        DoList.Add(record);
        OutList.Next();
    }
    if ((Session.DebugFlags & SessionData::RECORD_ON) != 0) {
        Queue_Record();
    }
    if (!Execute_DoList(false, nullptr)) {
        GameActive = false;
    }
    Clean_DoList();
}

std::vector<RowOwner> Missing_Queue_Rows()
{
    std::vector<RowOwner> rows;
    if (Network_Frame == nullptr) {
        rows.push_back({"Network_Frame", CONNECTION_OWNER});
    }
    if (Remove_Exiting_Player == nullptr) {
        rows.push_back({"Remove_Exiting_Player", CONNECTION_OWNER});
    }
    return rows;
}
