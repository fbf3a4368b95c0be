#pragma once

#include "io/crypto/pkey.h"

// A throwaway key pair made at test time, the size of the system key: a
// 319-bit modulus, 39-byte plain and 40-byte cipher blocks. Made once per
// test program from a fixed seed.
struct TestKeyPair {
    PKey Fast;  // the public key: exponent 65537
    PKey Slow;  // the private key
};

const TestKeyPair& Test_Key_Pair();
