#pragma once

// The kind of game being played and the players taking part.
class SessionClass {
};

extern SessionClass Session;
