/*
 * Draws one picture of a test world and writes it as a PNG. Render_Frame_Main passes the arguments
 * to Render_Frame_Run, which parses them, loads and seeds the world, runs the requested frames,
 * and then places the view, selection and pointer before the final drawing. That order matters:
 * cells are looked up in the state the frames leave behind. The game state is global (Scen,
 * TacticalMap, PlayerPtr, Technos), and each failure ends the run with a message and a code.
 */
#include "render_frame.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <set>

#include "ai/house.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "game/selection.h"
#include "objects/core/techno.h"
#include "display/tactical.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/mouse/mouse_system.h"
#include "graphics/picture/png_writer.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

constexpr const char* USAGE =
    "usage: render_frame --world tiny|battle|demo2|demo4 [--computers N] [--seed S] [--frames F] [--size WxH] "
    "[--centre COL,ROW] [--select COL,ROW] [--mouse COL,ROW] --out FILE.png";

// The whole text must be the number: "12x" fails because parsing stops before the end, and
// from_chars takes no leading blank or plus sign. A number out of range is still stored in out, so
// use out only on true.
bool Number(const std::string& text, int64_t low, int64_t high, int64_t& out)
{
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && out >= low && out <= high;
}

// "A<sep>B" as two numbers in range.
bool Pair(const std::string& text, char separator, int64_t low, int64_t high, int64_t& a, int64_t& b)
{
    // Splits at the first separator: "800x600" gives 800 and 600, while "1,2,3" fails because
    // "2,3" is not a number.
    const size_t at = text.find(separator);
    return at != std::string::npos && Number(text.substr(0, at), low, high, a) &&
           Number(text.substr(at + 1), low, high, b);
}

// The player's techno standing in the cell, or null.
ObjectClass* Players_Object_At(const Cell& cell)
{
    // Objects in limbo are not on the map and are passed over. If several match, the first in
    // Technos order is returned; without a player the result is null.
    for (int32_t i = 0; i < Technos.Count(); ++i) {
        TechnoClass* const techno = Technos[i];
        if (!techno->InLimbo && techno->Owner == PlayerPtr && PlayerPtr != nullptr && techno->Get_Cell() == cell) {
            return techno;
        }
    }
    return nullptr;
}

bool Is_Demo(const std::string& world)
{
    return world == "demo2" || world == "demo4";
}

}  // namespace

// Reads strict name and value pairs, so even an unknown name takes the argument after it. A
// repeated option overrides the earlier one. On false, out may already hold the options read
// before the bad one.
bool Parse_Render_Frame_Options(const std::vector<std::string>& args, RenderFrameOptions& out, std::string& error)
{
    static const std::set<std::string> worlds = {"tiny", "battle", "demo2", "demo4"};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            // A last argument without a partner: "--seed" gives "--seed needs a value", "foo"
            // gives "unknown argument foo".
            error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument " + name;
            return false;
        }
        const std::string& value = args[++i];
        int64_t a = 0;
        int64_t b = 0;
        if (name == "--world") {
            if (worlds.count(value) == 0) {
                error = "unknown world " + value;
                return false;
            }
            out.World = value;
        } else if (name == "--computers") {
            if (!Number(value, 0, 7, a)) {
                error = "--computers takes 0 to 7";
                return false;
            }
            out.Computers = int32_t(a);
        } else if (name == "--seed") {
            if (!Number(value, 0, 0xFFFFFFFFll, a)) {
                error = "--seed takes a number of 32 bits";
                return false;
            }
            out.Seed = uint32_t(a);
            // Zero is a valid seed, so a separate flag records that one was given.
            out.HasSeed = true;
        } else if (name == "--frames") {
            if (!Number(value, 0, 1000000, a)) {
                error = "--frames takes 0 to 1000000";
                return false;
            }
            out.Frames = int32_t(a);
        } else if (name == "--size") {
            if (!Pair(value, 'x', 1, 4096, a, b)) {
                error = "--size takes WIDTHxHEIGHT";
                return false;
            }
            out.Width = int32_t(a);
            out.Height = int32_t(b);
        } else if (name == "--centre") {
            if (!Pair(value, ',', -4096, 4096, a, b)) {
                error = "--centre takes COL,ROW";
                return false;
            }
            out.HasCentre = true;
            out.Col = int32_t(a);
            out.Row = int32_t(b);
        } else if (name == "--select" || name == "--mouse") {
            if (!Pair(value, ',', -4096, 4096, a, b)) {
                error = name + " takes COL,ROW";
                return false;
            }
            const bool select = name == "--select";
            (select ? out.HasSelect : out.HasMouse) = true;
            (select ? out.SelectCol : out.MouseCol) = int32_t(a);
            (select ? out.SelectRow : out.MouseRow) = int32_t(b);
        } else if (name == "--out") {
            out.Out = value;
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    if (out.World.empty()) {
        error = "--world is needed";
        return false;
    }
    if (out.Out.empty()) {
        error = "--out is needed";
        return false;
    }
    return true;
}

int Render_Frame_Run(const std::vector<std::string>& args, std::ostream& err)
{
    // Help wins wherever it stands, even where another option's value belongs, and before any
    // option is checked.
    for (const std::string& arg : args) {
        if (arg == "--help") {
            std::cout << USAGE << "\n" << std::flush;
            // The flush above makes a failed write show in the stream state, and so in the exit
            // code.
            return std::cout ? RENDER_OK : RENDER_BAD_OPTIONS;
        }
    }
    RenderFrameOptions options;
    std::string error;
    if (!Parse_Render_Frame_Options(args, options, error)) {
        err << "render_frame: " << error << "\n" << USAGE << "\n";
        return RENDER_BAD_OPTIONS;
    }
    // Does nothing without --seed, which leaves the world's own random state alone. Holds options
    // by reference, so it must not outlive this call.
    const auto seed = [&options] {
        if (options.HasSeed && Scen != nullptr) {
            Scen->RandomNumber = R250RandomClass(options.Seed);
        }
    };
    // Demo worlds start as a skirmish, with a count one above --computers (3 gives 4) and the
    // seeding function handed over. The other worlds ignore --computers and are seeded below, once
    // loaded.
    TestWorld world = Is_Demo(options.World) ? TestWorld::Start_Skirmish(options.World, options.Computers + 1, seed)
                                             : TestWorld(options.World);
    if (!world.Loaded()) {
        err << "render_frame: world " << options.World << " did not load: " << world.Error() << "\n";
        return RENDER_NO_WORLD;
    }
    if (!Is_Demo(options.World)) {
        seed();
    }
    // Drawing once before the frames reports an impossible size without first running up to
    // 1000000 frames. A zero result alone is not an error; the screen must be missing too.
    if (world.Render(options.Width, options.Height) == 0 && !world.Has_Screen()) {
        err << "render_frame: no screen of " << options.Width << " x " << options.Height << "\n";
        return RENDER_NO_WORLD;
    }
    if (options.Frames > 0) {
        world.Frame(options.Frames);
    }
    if (options.HasCentre && TacticalMap != nullptr) {
        const Cell cell = world.At(options.Col, options.Row);
        // A cell is 256 units wide and 128 is its middle, so cell X 10 becomes 10 * 256 + 128 =
        // 2688.
        TacticalMap->Set_Tactical_Position(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0));
    } else if (TacticalMap != nullptr) {
        // As a game starts: the view on the player's own forces.
        GameMap.Center_On_Owned();
    }
    if (options.HasSelect) {
        // Looked up after the frames have run, so the cell must be where the object stands by
        // then, not where it started. A miss ends the run before any file is written.
        ObjectClass* const object = Players_Object_At(world.At(options.SelectCol, options.SelectRow));
        if (object == nullptr) {
            err << "render_frame: no object of the player at " << options.SelectCol << "," << options.SelectRow
                << "\n";
            return RENDER_BAD_OPTIONS;
        }
        // Clears whatever was selected before, so that the picture shows this choice alone.
        Unselect_All();
        object->Select();
    }
    if (options.HasMouse) {
        world.Mouse_To(options.MouseCol, options.MouseRow);
        // The cursor is shown where the pointer rests, as a player sees it.
        const Point2D at = world.Cell_Pixel(options.MouseCol, options.MouseRow);
        // Cell_Pixel counts from the corner of the tactical view, the cursor from that of the
        // screen. A pixel of 100,50 in a view at 0,16 puts the cursor at 100,66.
        Headless_Mouse_System().Set_Cursor_Position(at.X + TacticalRect.X, at.Y + TacticalRect.Y);
        if (Mouse != nullptr) {
            Mouse->Capture_Mouse();
            Mouse->Show_Mouse();
            Mouse_Update();
        }
    }
    // The earlier drawing predates the frames, view, selection and pointer, so the screen is drawn
    // again before it is read.
    world.Render(options.Width, options.Height);
    int32_t width = 0;
    int32_t height = 0;
    // Shown_Frame sets width and height, and the PNG is built with those rather than with the
    // requested size.
    const std::vector<uint32_t> pixels = world.Shown_Frame(width, height);
    const std::vector<uint8_t> png = Build_PNG_Image(width, height, pixels);
    std::ofstream file(options.Out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // One test covers an empty image, a file that did not open and a failed write, since a stream
    // that failed to open stays failed through write. The code returned is the one for bad
    // options.
    if (png.empty() || !file) {
        err << "render_frame: cannot write " << options.Out << "\n";
        return RENDER_BAD_OPTIONS;
    }
    return RENDER_OK;
}

int Render_Frame_Main(int argc, char** argv)
{
    std::vector<std::string> args;
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Render_Frame_Run(args, std::cerr);
}
