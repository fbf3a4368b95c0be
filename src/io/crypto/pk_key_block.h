#pragma once
#include <cstddef>
#include <cstdint>

class PKey;
class RandomStraw;

// The key block that opens a PKPipe or PKStraw stream: a fresh Blowfish key
// enciphered with a PKey. With P the key's plain block size and
// B = 55 / P + 1, the plain block is B × P bytes (the Blowfish key, then
// zeros) and the enciphered block B × (P + 1) bytes. A key with P below 1 is
// not usable and both lengths are 0. At the largest key size the enciphered
// block is 256 bytes, which is what PK_KEY_BLOCK_MAX holds.

constexpr int32_t PK_BLOWFISH_KEY_BYTES = 56;
constexpr int32_t PK_KEY_BLOCK_MAX = 256;

bool PK_Key_Usable(const PKey* key);
int32_t PK_Plain_Key_Length(const PKey* key);
int32_t PK_Encrypted_Key_Length(const PKey* key);

// Seeds rnd from the system, draws a Blowfish key into plain (a zeroed
// PK_KEY_BLOCK_MAX buffer) and enciphers the plain block into block; returns
// the enciphered length. The key must be usable.
int32_t PK_Make_Key_Block(const PKey& key, RandomStraw& rnd, uint8_t* plain, uint8_t* block);

// Clears key material in a way the compiler keeps.
void PK_Wipe(uint8_t* p, size_t n);
