/*
 * Hands the command line to Render_Frame_Main and returns its exit code.
 */
#include "render_frame.h"

int main(int argc, char** argv)
{
    return Render_Frame_Main(argc, argv);
}
