// Prints the state CRC of a standard world, for the check that two
// processes load the same world.
#include <cstdio>

#include "world/test_world.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: world_crc PROFILE\n");
        return 2;
    }
    TestWorld world(argv[1]);
    if (!world.Loaded()) {
        return 1;
    }
    std::printf("%d\n", static_cast<int>(world.Crc()));
    return 0;
}
