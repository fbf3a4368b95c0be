// The main menu's costs at 800 × 600 and 1024 × 768 on a headless display,
// drawn from the generated art pack: its first paint (the dialog made and
// prepared, its background and controls drawn and its opening slide run on
// the virtual clock), and a warm repaint of one strip button as a hover
// gives, each against memcpy of the dialog's rectangle. "time_ratio" is
// ours over the reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "content_gen.h"
#include "content_internal.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "menu_shot.h"
#include "platform/ddraw/memory_video.h"
#include "platform/win32/win32.h"
#include "platform/win32/window_system.h"
#include "time_ratio.h"
#include "ui/dialogs/dialog_rows.h"
#include "ui/dialogs/dialog_stack.h"

namespace {

// A headless display of the size with its pages and a main window over it;
// the art pack and the string table in a cached archive.
struct MenuScreen {
    MenuScreen(benchmark::State& state, int32_t width, int32_t height)
    {
        Reset_Window_Layer();
        Set_Video_Backend(&Display);
        WindowedMode = true;
        GameInFocus = true;
        if (!Set_Video_Mode(nullptr, width, height, 16)) {
            state.SkipWithError("no video mode");
            return;
        }
        MainWindow = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                     nullptr, nullptr);
        PrimarySurface = DSurface::Create_Primary(nullptr);
        AlternateSurface = new DSurface(width, height, true);
        ScreenRect = {0, 0, width, height};
        content::FileList loose, neutral, first, second, strings;
        if (!content::Generate_UI_Art(loose, neutral, first, second) ||
            !content::Generate_Start_Up_Strings(strings)) {
            state.SkipWithError("no art pack");
            return;
        }
        std::vector<MixMember> inner, outer;
        for (const content::GeneratedFile& file : neutral) inner.push_back({file.Name, file.Bytes});
        std::vector<uint8_t> image;
        Build_Mix_Image(inner, {}, image);
        outer.push_back({"NEUTRAL.MIX", image});
        for (const content::FileList* list : {&loose, &strings}) {
            for (const content::GeneratedFile& file : *list) outer.push_back({file.Name, file.Bytes});
        }
        if (::mkdtemp(Folder) == nullptr) {
            state.SkipWithError("no temporary folder");
            return;
        }
        Path = std::string(Folder) + "/MENUS.MIX";
        if (!Write_Mix_File(Path.c_str(), outer, {})) {
            state.SkipWithError("no archive");
            return;
        }
        Archive = std::make_unique<MixFileClass>(Path.c_str(), nullptr);
        Archive->Cache();
        Shot = std::make_unique<MenuShot>();
        Ready = PrimarySurface != nullptr;
    }
    ~MenuScreen()
    {
        Shot.reset();
        Archive.reset();
        if (!Path.empty()) std::remove(Path.c_str());
        ::rmdir(Folder);
        delete AlternateSurface;
        AlternateSurface = nullptr;
        delete PrimarySurface;
        PrimarySurface = nullptr;
        if (MainWindow != nullptr) DestroyWindow(MainWindow);
        MainWindow = nullptr;
        Restore_Screen_Mode();
        Set_Video_Backend(nullptr);
        Reset_Window_Layer();
    }

    // memcpy of the whole screen, the full-screen dialog's rectangle.
    void Copy_Screen()
    {
        std::memcpy(Copy.data(), AlternateSurface->Lock(0, 0), Copy.size());
        AlternateSurface->Unlock();
        benchmark::ClobberMemory();
    }

    MemoryVideoBackend Display;
    char Folder[32] = "/tmp/xe_menu_bench_XXXXXX";
    std::string Path;
    std::unique_ptr<MixFileClass> Archive;
    std::unique_ptr<MenuShot> Shot;
    std::vector<uint8_t> Copy = std::vector<uint8_t>(size_t(1024) * 768 * 2);
    bool Ready = false;
};

void BM_Main_Menu_First_Paint_vs_memcpy(benchmark::State& state)
{
    const int32_t width = int32_t(state.range(0));
    const int32_t height = width == 800 ? 600 : 768;
    MenuScreen screen(state, width, height);
    if (!screen.Ready) return;
    HWND menu = nullptr;
    Time_Ratio(
        state, [&] { menu = screen.Shot->Open(226); },
        [&] {
            // Closed without its slide.
            DialogRowTable rows = DialogRows;
            DialogRows.Fade_In_Async = nullptr;
            Dialog_Destroy(menu);
            DialogRows = rows;
        },
        [&] { screen.Copy_Screen(); });
}
BENCHMARK(BM_Main_Menu_First_Paint_vs_memcpy)->Arg(800)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_Main_Menu_Hover_Repaint_vs_memcpy(benchmark::State& state)
{
    const int32_t width = int32_t(state.range(0));
    const int32_t height = width == 800 ? 600 : 768;
    MenuScreen screen(state, width, height);
    if (!screen.Ready) return;
    HWND menu = screen.Shot->Open(226);
    HWND button = GetDlgItem(menu, 1667);
    Time_Ratio(
        state,
        [&] {
            InvalidateRect(button, nullptr, false);
            UpdateWindow(button);
        },
        NoBetween{}, [&] { screen.Copy_Screen(); });
    screen.Shot->Close(menu);
}
BENCHMARK(BM_Main_Menu_Hover_Repaint_vs_memcpy)->Arg(800)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
