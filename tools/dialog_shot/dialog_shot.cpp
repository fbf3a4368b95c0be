// dialog_shot: opens one of the game's dialogs on a screen of the size asked,
// headless (SDL's dummy video driver unless a driver is chosen), lets its
// opening slide run on a virtual clock and writes the window as a PNG.
//
//   dialog_shot --profile demo --id 226 --size 800x600 --png main.png
//   dialog_shot --data DIR --id 256 --size 1024x768 --at 600 --png single.png
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/surfaces.h"
#include "content_gen.h"
#include "graphics/picture/png_writer.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "io/file/tool_file_writer.h"
#include "io/resources.h"
#include "menu_shot.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/sdl_video.h"
#include "platform/win32/win32.h"
#include "platform/win32/window_system.h"

namespace {

constexpr const char* USAGE =
    "usage: dialog_shot (--profile NAME | --data DIR) --id ID --size WxH --png FILE [--at MS]\n"
    "  opens dialog ID on a WxH screen (640x480, 800x600 or 1024x768) over the\n"
    "  generated profile NAME or the folder DIR that mkcontent wrote, and writes\n"
    "  the window as FILE; --at stops MS virtual milliseconds after opening\n"
    "  (default: right after the opening slide)\n";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "dialog_shot: %s\n", message.c_str());
    return 1;
}

// Only the exact spelling counts: "800x600" sets 800 and 600, while "800X600" or "0800x600"
// matches nothing and leaves both outputs untouched.
bool Parse_Size(const std::string& text, int32_t& width, int32_t& height)
{
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}}) {
        if (text == std::to_string(w) + "x" + std::to_string(h)) {
            width = w;
            height = h;
            return true;
        }
    }
    return false;
}

// Writes the value only on success. "226" gives 226; "226x" is refused because parsing stops at
// the x, and an empty text because no digit was read.
bool Parse_Number(const char* text, uint32_t& value)
{
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    if (end == text || *end != 0 || parsed > 0xFFFFFFFFul) {
        return false;
    }
    value = uint32_t(parsed);
    return true;
}

// The window system, the main window, the mode and the drawing pages.
class Screen {
public:
    // Stops at the first step that fails. The caller has nothing to undo, since the destructor
    // clears up whatever was made by then.
    bool Start(int32_t width, int32_t height)
    {
        // The last argument 0 keeps a driver already set in the environment. This has to come
        // before SDL starts its video, which is when it reads the variable.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        Reset_Window_Layer();
        if (!Start_Sdl_Window_System()) return false;
        // Set before the later steps, so that a failure in one of them still has the destructor
        // stop the window system.
        Started = true;
        WindowedMode = true;
        GameInFocus = true;
        Create_Main_Window(nullptr, SW_SHOWNORMAL, width, height);
        // Null when the window runs on another kind of backend; main reads the pixels through this
        // SDL type, so Start then fails.
        Backend = dynamic_cast<SdlVideoBackend*>(Main_Window_Video_Backend());
        if (Backend == nullptr || !Set_Video_Mode(MainWindow, width, height, 16)) return false;
        PrimarySurface = DSurface::Create_Primary(nullptr);
        ScreenRect = {0, 0, width, height};
        // The width is split into a main part and a strip of 168 pixels: at 800x600 they are 632
        // and 168 wide. Each rectangle starts at its own 0,0 because it describes a page, not a
        // place on the screen.
        return PrimarySurface != nullptr && Allocate_Surfaces(ScreenRect, {0, 0, width - 168, height},
                                                              {0, 0, width - 168, height}, {0, 0, 168, height}, false);
    }
    ~Screen()
    {
        // The pages are globals, so each pointer is cleared after the delete. They go before the
        // window and SDL; those never made are null, and deleting null does nothing.
        for (DSurface** page :
             {&AlternateSurface, &HiddenSurface, &CompositeSurface, &TileSurface, &SidebarSurface, &PrimarySurface}) {
            delete *page;
            *page = nullptr;
        }
        if (!Started) return;
        Restore_Screen_Mode();
        if (MainWindow != nullptr) DestroyWindow(MainWindow);
        Release_Main_Window_Display();
        Stop_Sdl_Window_System();
        Reset_Window_Layer();
    }

    bool Started = false;
    // Borrowed from the main window; the destructor does not delete it.
    SdlVideoBackend* Backend = nullptr;
};

}  // namespace

// Exit status is 0 once the picture is written, 1 when a step fails and 2 for a bad command line.
int main(int argc, char** argv)
{
    std::string profile, data, png;
    std::string size_text;
    uint32_t id = 0;
    uint32_t at = 0;
    bool has_id = false, has_at = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last has no value and falls through to the usage text.
        const bool value = i + 1 < argc;
        if (arg == "--profile" && value) {
            profile = argv[++i];
        } else if (arg == "--data" && value) {
            data = argv[++i];
        } else if (arg == "--png" && value) {
            png = argv[++i];
        } else if (arg == "--size" && value) {
            size_text = argv[++i];
        } else if (arg == "--id" && value) {
            if (!Parse_Number(argv[++i], id)) return Fail(std::string("not a dialog ID: ") + argv[i]);
            has_id = true;
        } else if (arg == "--at" && value) {
            if (!Parse_Number(argv[++i], at)) return Fail(std::string("not a number of milliseconds: ") + argv[i]);
            has_at = true;
        } else {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    // The two are equal when both or neither of --profile and --data were given; exactly one is
    // required.
    if (profile.empty() == data.empty() || !has_id || png.empty() || size_text.empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    int32_t width = 0, height = 0;
    if (!Parse_Size(size_text, width, height)) {
        return Fail("unknown screen size " + size_text + " (640x480, 800x600 or 1024x768)");
    }
    // Checked before a folder or a screen is made, so an unknown ID leaves nothing to clean up.
    if (id > 0xFFFF || Load_Resource_Data(id, RESOURCE_TYPE_DIALOG) == nullptr) {
        return Fail("no dialog template " + std::to_string(id));
    }
    // Resolved before the chdir below. A relative "main.png" would otherwise land in the data
    // folder, and with --profile be deleted along with it.
    const std::string out = std::filesystem::absolute(png).string();
    std::string folder = data;
    std::filesystem::path generated;
    if (!profile.empty()) {
        // Must be a writable array: mkdtemp puts the chosen name over the X letters.
        char pattern[] = "/tmp/dialog_shot_XXXXXX";
        if (mkdtemp(pattern) == nullptr) return Fail("no temporary folder");
        generated = pattern;
        folder = (generated / "data").string();
        std::string error;
        if (!content::Generate_Profile_To_Folder(profile, folder, &error)) {
            // This return skips the clean-up at the end of main, so the folder is removed here.
            std::filesystem::remove_all(generated);
            return Fail(error);
        }
    }
    // From here on failures are kept in result instead of returned, so that control reaches the
    // removal of the temporary folder.
    int result = 0;
    if (chdir(folder.c_str()) != 0) {
        result = Fail("cannot enter " + folder);
    } else {
        // Outlives the MenuShot made below, whose destructor thus runs while the pages and the
        // window still exist.
        Screen screen;
        if (!screen.Start(width, height)) {
            result = Fail("the screen could not be started");
        } else {
            MenuShot shot;
            HWND dialog = shot.Open(id);
            if (dialog == nullptr) {
                result = Fail("dialog " + std::to_string(id) + " could not be made");
            } else {
                // Time is counted from the start of the virtual clock, and opening has used some
                // of it. If opening took 400, --at 600 runs 200 more, while --at 300 is already
                // past and runs nothing; without the test the unsigned difference would wrap to a
                // huge wait.
                if (has_at && at > MenuShot::Elapsed()) shot.Run(at - MenuShot::Elapsed());
                std::vector<uint32_t> pixels;
                int32_t shown_width = 0, shown_height = 0;
                std::string error;
                // The pixels are read only after a successful present, and the PNG is built only
                // after a successful read.
                if (!DirectDraw_Present(true) ||
                    !screen.Backend->Read_Window_Pixels(pixels, shown_width, shown_height)) {
                    result = Fail("the window could not be read");
                } else if (!ToolFile::Write(out, Build_PNG_Image(shown_width, shown_height, pixels), error)) {
                    result = Fail(error);
                }
                // Reached after a failed read or write too, so the dialog is gone before the
                // MenuShot is.
                shot.Close(dialog);
            }
        }
    }
    // The inner scope has ended, so the screen is already down. A folder given with --data is
    // never removed, as generated is then empty.
    if (!generated.empty()) std::filesystem::remove_all(generated);
    return result;
}
