// Writes isometric tile files and theater INI files from INI descriptions.
#include "tilemake_main.h"

int main(int argc, char** argv)
{
    return Tilemake_Main(argc, argv);
}
