#pragma once
#include "net/session/session_data.h"

// The kind of game being played and the players taking part.
class SessionClass : public SessionData {
};

extern SessionClass Session;
