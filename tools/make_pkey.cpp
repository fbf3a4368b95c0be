// Makes the program's public-key pair:
//   make_pkey <private key file>
// prints the public key as INI text (section "PublicKey") for the program to
// carry, and writes both halves (sections "PublicKey" and "PrivateKey") to the
// named file, which must not exist yet, readable by its owner only. Keep that
// file out of the source tree and the game's data: whoever holds it can
// make enciphered data that the program accepts.
#include "make_pkey_main.h"

int main(int argc, char** argv)
{
    return Make_Pkey_Main(argc, argv);
}
