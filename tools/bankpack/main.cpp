// Builds sample banks from WAV files and lists them.
#include "bankpack_main.h"

int main(int argc, char** argv)
{
    return bankpack::Bankpack_Main(argc, argv);
}
