// Writes, lists and extracts archive files; lists and extracts through the
// game's own archive reader, so that archives made elsewhere can be checked.
#include "mixpack_main.h"

int main(int argc, char** argv)
{
    return Mixpack_Main(argc, argv);
}
