// Lays the raw track steps of the drive and ship locomotors and writes them
// into their committed table.
#include "track_author_main.h"

int main(int argc, char** argv)
{
    return track_author::Track_Author_Main(argc, argv);
}
