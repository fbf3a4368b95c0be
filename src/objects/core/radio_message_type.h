#pragma once
#include <cstdint>

// The messages that technos in radio contact exchange; a reply is a message
// too. Numbers without a name are used by number.
enum RadioMessageType : int32_t {
    RADIO_STATIC = 0,  // nobody answered, or the message is not understood
    RADIO_ROGER = 1,
    RADIO_HELLO = 2,
    RADIO_GOODBYE = 3,
    RADIO_TAKEN_IN = 5,
    RADIO_STAND_BY = 7,
    RADIO_MOVE_AWAY = 9,
    RADIO_NEGATIVE = 10,
    RADIO_BOARDING_REQUEST = 14,
    RADIO_ROOM_QUERY = 15,
    RADIO_MOVE_TO = 18,
    RADIO_NEED_TO_MOVE = 19,
    RADIO_ARRIVED = 21,
    RADIO_LEAVE = 23,
    RADIO_DROPPED_OFF = 25,
    RADIO_RELOADED_QUERY = 29,
    RADIO_READY_TO_ATTACK_QUERY = 31,
    RADIO_FULL_AMMO_QUERY = 33,
    RADIO_WANT_RIDE = 36,
    RADIO_COUNT = 37,
};
