// Compiles string table text files and prints texts of string tables as the
// game's string table gives them.
#include "csfc_main.h"

int main(int argc, char** argv)
{
    return Csfc_Main(argc, argv);
}
