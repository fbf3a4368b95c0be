#pragma once
// What a played recording changes outside its world, put back to a fixed
// start before the next play, so that every play of the same bytes starts
// alike.
#include <cstdint>

#include "app/globals.h"
#include "game/event.h"
#include "game/game_loop.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "scenario/options_word.h"
#include "ui/options.h"

inline void Reset_Play_State(const SessionData& start, int32_t start_speed)
{
    Session.MaxAhead = start.MaxAhead;
    Session.FrameSendRate = start.FrameSendRate;
    Session.DesiredFrameRate = start.DesiredFrameRate;
    Session.MaxMaxAhead = start.MaxMaxAhead;
    Session.LatencyFudge = start.LatencyFudge;
    Session.RouterHouseID = start.RouterHouseID;
    Options.GameSpeed = start_speed;
    GlobalSpecial.Set_Word(0);
    MenuRequest = 0;
    PlayerWins = PlayerLoses = PlayerRestarts = PlayerAborts = false;
    AttachedData.Clear();
    OutList.Clear();
    DoList.Clear();
    MissionBatch.Clear();
    MoveWindow = MoveWindowStruct();
    GameFrame = 0;
}
