// Prints the state CRC of a standard world, for the check that two
// processes load the same world; with --objects, after the object
// milestone script.
#include <cstdio>
#include <cstring>

#include "world/test_world.h"

int main(int argc, char** argv)
{
    const bool objects = argc == 3 && std::strcmp(argv[2], "--objects") == 0;
    if (argc != 2 && !objects) {
        std::fprintf(stderr, "usage: world_crc PROFILE [--objects]\n");
        return 2;
    }
    TestWorld world(argv[1]);
    if (!world.Loaded()) {
        return 1;
    }
    ObjectMilestone milestone;
    std::string error;
    if (objects && !Run_Object_Milestone(world, milestone, error)) {
        std::fprintf(stderr, "world_crc: %s\n", error.c_str());
        return 1;
    }
    std::printf("%d\n", static_cast<int>(world.Crc()));
    return 0;
}
