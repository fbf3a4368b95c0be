#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// render_frame --world tiny|battle|demo2|demo4 [--computers N] [--seed S]
//              [--frames F] [--size WxH] [--centre COL,ROW] --out FILE.png
// Loads the world (the demo maps as a skirmish of the player and N computer
// houses, 1 by default), runs F frames (0 by default), renders once at the
// size (1024x768 by default), the view centred on picture cell (COL, ROW)
// when given, and writes the frame as a PNG.
// Exit status: 0 written, 1 bad options or a file that cannot be written,
// 2 the world did not load.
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
    std::string Out;
};

// The options of the command line (without the program name); false, with
// the message in `error`, for anything the tool does not take.
bool Parse_Render_Frame_Options(const std::vector<std::string>& args, RenderFrameOptions& out, std::string& error);

// The whole tool; messages go to `err`.
int Render_Frame_Main(int argc, char** argv);
int Render_Frame_Run(const std::vector<std::string>& args, std::ostream& err);
