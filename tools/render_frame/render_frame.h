#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// render_frame --world tiny|battle|demo2|demo4 [--computers N] [--seed S]
//              [--frames F] [--size WxH] [--centre COL,ROW] [--select COL,ROW]
//              [--mouse COL,ROW] --out FILE.png
// Loads the world (the demo maps as a skirmish of the player and N computer
// houses, 1 by default), runs F frames (0 by default), renders once at the
// size (1024x768 by default), the view centred on picture cell (COL, ROW)
// when given, and writes the frame as a PNG. With --select the player's
// object in that picture cell is selected first; with --mouse the mouse
// rests over that cell for a frame before the picture, so the cursor shows
// what a click there would do.
// Exit status: 0 written, 1 bad options, no object of the player to select
// or a file that cannot be written, 2 the world did not load.
enum RenderFrameExit : int { RENDER_OK = 0, RENDER_BAD_OPTIONS = 1, RENDER_NO_WORLD = 2 };

struct RenderFrameOptions {
    std::string World;
    int32_t Computers = 1;
    uint32_t Seed = 0;
    bool HasSeed = false;
    int32_t Frames = 0;
    int32_t Width = 1024;
    int32_t Height = 768;
    bool HasCentre = false;
    int32_t Col = 0;
    int32_t Row = 0;
    bool HasSelect = false;
    int32_t SelectCol = 0;
    int32_t SelectRow = 0;
    bool HasMouse = false;
    int32_t MouseCol = 0;
    int32_t MouseRow = 0;
    std::string Out;
};

// The options of the command line (without the program name); false, with
// the message in `error`, for anything the tool does not take.
bool Parse_Render_Frame_Options(const std::vector<std::string>& args, RenderFrameOptions& out, std::string& error);

// The whole tool; messages go to `err`.
int Render_Frame_Main(int argc, char** argv);
int Render_Frame_Run(const std::vector<std::string>& args, std::ostream& err);
