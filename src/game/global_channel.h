#pragma once
#include <cstdint>

#include "foundation/wide_char.h"

class IPXAddressClass;

// The global channel during a local-network or internet game: chat lines,
// taunts, beacons, loading progress, kick votes and the players' "still
// here" stamps arrive here as global packets. All numbers little-endian.
//
// Every message: u32 command at 0; the bytes before 47 are the packet's own
// header (the sender's name as 8-bit text at 4). By command:
//
//   10 sign-off              4 bytes at least
//   12 chat                  47 u8 router mask; 48 text, 112 wide units (at
//                            most 111 and a terminator); 272 u32 colour;
//                            276 u32 check word; 455 bytes sent, 280 needed
//   15 loading progress      47 u32 percent; 51 needed
//   28 kick vote             47 u32 the proposed player's house; 51 u32 the
//                            proposer's house; 55 needed, kept as 455
//   29 taunt                 48 u8 taunt byte; 49 u32 colour; 53 u32 check
//                            word; 57 bytes
//   32 beacon placed         47, 51, 55 i32 X, Y, Z; 59 i8 slot; 61 bytes
//   33 beacon removed        59 i8 slot; 61 bytes
//   34 beacon text           47 i8 slot; 49 text, 75 wide units, terminated
//                            when shorter; 49 needed, 199 sent
//   39 still here            47 u32 connection ID; 51 needed
//   16, 19                   ignored
//
// A message shorter than its command needs is dropped, and every text is
// cut to its field and terminated. Chat, taunts, beacons and "still here"
// count only from a connection whose address is a session player's: they
// are shown under that player's name and colour, a beacon belongs to that
// player's house, and "still here" stamps only the sender's own connection.
// Chat and taunts must also carry the game's check word (Identity_Checksum
// of the session's identity text; the "-MESSAGES" switch waives it in debug
// builds only) and, through the packet router, the local player's router
// bit.
namespace GlobalMessage {
constexpr uint16_t PRODUCT = 0xAA03;

enum Command : uint32_t {
    SIGN_OFF = 10,
    CHAT = 12,
    LOADING_PROGRESS = 15,
    MAP_TRANSFER = 16,
    READY_TO_GO = 19,
    KICK_VOTE = 28,
    TAUNT = 29,
    BEACON_PLACE = 32,
    BEACON_REMOVE = 33,
    BEACON_TEXT = 34,
    STILL_HERE = 39,
};

constexpr int32_t NAME = 4;
constexpr int32_t NAME_SIZE = 43;
constexpr int32_t FIELDS = 47;
constexpr int32_t CHAT_MASK = 47;
constexpr int32_t CHAT_TEXT = 48;
constexpr int32_t CHAT_TEXT_UNITS = 112;
constexpr int32_t CHAT_COLOR = 272;
constexpr int32_t CHAT_CHECK = 276;
constexpr int32_t CHAT_NEEDED = 280;
constexpr int32_t SIZE = 455;
constexpr int32_t TAUNT_BYTE = 48;
constexpr int32_t TAUNT_COLOR = 49;
constexpr int32_t TAUNT_CHECK = 53;
constexpr int32_t TAUNT_SIZE = 57;
constexpr int32_t BEACON_SLOT = 59;
constexpr int32_t BEACON_SIZE = 61;
constexpr int32_t BEACON_TEXT_SLOT = 47;
constexpr int32_t BEACON_TEXT_AT = 49;
constexpr int32_t BEACON_TEXT_UNITS = 75;
constexpr int32_t KICK_NEEDED = 55;
}  // namespace GlobalMessage

// Pumps the window messages and the private channel, then (unless a set-up
// dialog reads the channel itself) handles each global message that comes,
// pumping again after each. Nothing arrives while the connection manager
// is missing.
void Service_Global_Channel();

// One global message of `length` bytes from `sender`, whose product word
// was the game's.
void Process_Global_Message(const uint8_t* message, int32_t length, const IPXAddressClass& sender);

// Up to `units` wide units from `source` (little-endian), cut at the first
// 0, into `out`, which holds units + 1 and is always terminated.
void Read_Wide_Field(WideChar* out, const uint8_t* source, int32_t units);
