// Prints the state CRC of a standard world, for the check that two
// processes load the same world; with --objects, after the object
// milestone script. With --from FOLDER the world's files are read from a
// folder the generator wrote (mkcontent --profile P --out FOLDER) instead of
// being generated here; the CRC is the same.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "world/test_world.h"

namespace {

int Print_Crc(TestWorld& world, bool objects)
{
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

}  // namespace

int main(int argc, char** argv)
{
    bool objects = false;
    const char* folder = nullptr;
    bool usage = argc < 2;
    for (int i = 2; i < argc && !usage; ++i) {
        if (std::strcmp(argv[i], "--objects") == 0 && !objects) {
            objects = true;
        } else if (std::strcmp(argv[i], "--from") == 0 && folder == nullptr && i + 1 < argc) {
            folder = argv[++i];
        } else {
            usage = true;
        }
    }
    if (usage) {
        std::fprintf(stderr, "usage: world_crc PROFILE [--objects] [--from FOLDER]\n");
        return 2;
    }
    if (folder != nullptr) {
        TestWorld world = TestWorld::From_Folder(argv[1], folder);
        const int result = Print_Crc(world, objects);
        // A folder's world leaves nothing on disk: the process ends without
        // taking it apart, which would only cost time.
        std::fflush(stdout);
        std::_Exit(result);
    }
    TestWorld world(argv[1]);
    return Print_Crc(world, objects);
}
