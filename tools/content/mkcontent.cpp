// mkcontent: writes a generated profile, one world, an archive or a manifest.
#include "mkcontent_main.h"

int main(int argc, char** argv)
{
    return Mkcontent_Main(argc, argv);
}
