/*
 * Passes the command line to Soak_Main and returns its status.
 */
#include "soak.h"

int main(int argc, char** argv)
{
    return Soak_Main(argc, argv);
}
