#pragma once
#include <cstdint>

#include "net/transport/ipx_address.h"

// Sound is wanted; "-noaudio" clears it. Game initialisation hands it to
// the audio engine's start.
inline bool AudioEnabled = true;

// Reads the command line's words 1 to count − 1 (word 0 is the program),
// each upper-cased in place, and sets the flags and values they ask for;
// unknown words are ignored. False when the help texts were written or a
// quiet-mode letter other than Q was found: the program then stops. The
// values set are defaults that the settings file may override.
bool Parse_Command_Line(int32_t count, char* words[]);

// The socket of "-SOCKET<n>" and of the settings' "Socket": a decimal n of 0
// to 0x3FFF gives 0x4000 + n; false (socket untouched) for anything else.
bool Parse_Socket_Number(const char* text, uint16_t& socket);
// The bridge of "-DESTNET<a.b.c.d>" and of the settings' "DestNet":
// hexadecimal numbers between dots, the low byte of the first four making
// the network, with the broadcast node. False (address untouched) with fewer
// than four numbers.
bool Parse_Bridge_Address(const char* text, IPXAddressClass& address);
