#pragma once
#include <cstdint>

class BlowfishEngine;

// What BlowPipe and BlowStraw (and the PK filters around them) do with the
// engine they own: make it on first key, run it over whole 8-byte groups,
// and give it up.

// Makes the engine on first use and gives it the key (1 to 56 bytes). A null
// key or a length below 1 changes nothing.
void Blowfish_Filter_Key(BlowfishEngine*& engine, const void* key, int32_t length);

// Deciphers (decrypt) or enciphers the whole 8-byte groups of data in place;
// a tail shorter than a group stays as it is.
void Blowfish_Filter_Crypt(const BlowfishEngine& engine, bool decrypt, uint8_t* data, int32_t length);

// Releases and deletes the engine; the filter has no key after it.
void Blowfish_Filter_Drop(BlowfishEngine*& engine);
