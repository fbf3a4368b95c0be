#pragma once
#include "objects/core/forward.h"

// A player order or a piece of synchronisation traffic, executed by every
// player on the frame stamped in it.
class EventClass {
};

// The local player's orders not yet scheduled.
extern QueueClass<EventClass, 128> OutList;
// Every player's scheduled events until they are executed and cleaned.
extern QueueClass<EventClass, 16384> DoList;
// One house's mission orders of a frame, gathered to spread them out.
extern QueueClass<EventClass, 256> MissionBatch;
