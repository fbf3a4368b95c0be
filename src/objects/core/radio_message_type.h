#pragma once
#include <cstdint>

// The messages that technos in radio contact exchange; a reply is a message
// too. Senders and receivers agree on the numbers, which never change.
enum RadioMessageType : int32_t {
    RADIO_STATIC = 0,  // nobody answered, or the message is not understood
    RADIO_ROGER = 1,
    RADIO_HELLO = 2,
    RADIO_GOODBYE = 3,
    RADIO_TAKEN_IN = 5,
    RADIO_STAND_BY = 7,
    RADIO_UNDOCK = 8,  // the receiver lets go of the dock and says goodbye
    RADIO_MOVE_AWAY = 9,
    RADIO_NEGATIVE = 10,
    RADIO_DOCK_QUERY = 11,
    RADIO_DOCK_CONFIRM = 12,
    RADIO_REDRAW = 13,  // the contact marks itself for redraw
    RADIO_BOARDING_REQUEST = 14,
    RADIO_ROOM_QUERY = 15,
    RADIO_BUILDING_NOTICE = 16,
    RADIO_VEHICLE_NOTICE = 17,
    RADIO_MOVE_TO = 18,
    RADIO_NEED_TO_MOVE = 19,
    RADIO_MOVING = 20,  // a reply of mobile objects
    RADIO_ARRIVED = 21,
    RADIO_DOCK_NOTICE = 22,
    RADIO_LEAVE = 23,
    RADIO_DOCKED_A = 24,  // sets the first link flag, echoed once
    RADIO_DROPPED_OFF = 25,
    RADIO_DOCKED_B = 26,  // sets the second link flag, echoed once
    RADIO_UNDOCKED_B = 27,
    RADIO_REPAIR_STEP = 28,
    RADIO_RELOADED_QUERY = 29,
    RADIO_ATTACK_THIS = 30,  // the target travels in the parameter word
    RADIO_READY_TO_ATTACK_QUERY = 31,
    RADIO_CANNOT_PAY = 32,
    RADIO_FULL_AMMO_QUERY = 33,
    RADIO_NEEDS_REPAIR = 34,
    RADIO_MOBILE_NOTICE = 35,
    RADIO_WANT_RIDE = 36,
    RADIO_COUNT = 37,
};
