// The test world's screen: a headless display the map view renders into.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/globals.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/crc.h"
#include "foundation/random.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/mouse/mouse_system.h"
#include "graphics/picture/png_writer.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "graphics/surface/ring_buffer.h"
#include "io/file/game_file.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater_rows.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/memory_video.h"
#include "world/test_world.h"

// The world's own tile page of Draw_Cells (test_world.cpp).
void Drop_World_Tiles();

struct TestWorld::WorldScreen {
    MemoryVideoBackend Display;
    std::unique_ptr<ConvertClass> Palette;
    std::unique_ptr<ConvertClass> Cursor;
    // The software mouse over the primary; hidden and released as it
    // starts, so a frame shows it only once a test shows and captures it.
    std::unique_ptr<KXMouseClass> Pointer;
    KXMouseClass* KeptPointer = Mouse;
    ConvertClass* KeptPalette = PaletteDrawer;
    ConvertClass* KeptMouse = MouseDrawer;
    bool KeptWindowed = WindowedMode;
    bool KeptFocus = GameInFocus;
};

namespace {

// A 6-bit palette file of the world's archives as a converter onto the
// page with that many shades, as start-up makes them (the alpha-lit
// copiers darken through the shades: with one, a shrouded overlay shows);
// null when the file is missing or short.
std::unique_ptr<ConvertClass> Palette_Converter(const char* name, Surface& page, int32_t shades)
{
    GameFileClass file(name);
    uint8_t bytes[768];
    if (!file.Is_Available() || file.Read(bytes, 768) != 768) {
        return nullptr;
    }
    for (uint8_t& b : bytes) {
        b = uint8_t(b << 2);
    }
    const PaletteClass palette(bytes);
    return std::make_unique<ConvertClass>(palette, palette, page, shades, false);
}

void Delete_Page(DSurface*& page)
{
    delete page;
    page = nullptr;
}

}  // namespace

void TestWorld::ScreenDeleter::operator()(WorldScreen* screen) const
{
    if (screen == nullptr) {
        return;
    }
    Mouse = screen->KeptPointer;
    screen->Pointer.reset();
    MouseClass::Free_Mouse_Shapes();
    MouseClass::MouseRequested = false;
    PaletteDrawer = screen->KeptPalette;
    MouseDrawer = screen->KeptMouse;
    for (DSurface** page : {&CompositeSurface, &TileSurface, &SidebarSurface, &AlternateSurface, &HiddenSurface,
                            &PrimarySurface}) {
        Delete_Page(*page);
    }
    delete ZBuffer;
    delete ABuffer;
    ZBuffer = nullptr;
    ABuffer = nullptr;
    TheaterRows.Drop_Tile_Light_Converts();
    Headless_Mouse_System().Set_Client_Rect(TRect<int>());
    Restore_Screen_Mode();
    Set_Video_Backend(nullptr);
    WindowedMode = screen->KeptWindowed;
    GameInFocus = screen->KeptFocus;
    delete screen;
}

bool TestWorld::Open_Screen(int32_t width, int32_t height)
{
    // The screen's pages replace the world's drawing pages of Draw_Cells.
    Drop_World_Tiles();
    if (ZBuffer == Depth.get()) ZBuffer = nullptr;
    if (ABuffer == Alpha.get()) ABuffer = nullptr;

    // What the screen draws over time goes by the clock of the frames.
    Use_Virtual_Clock();
    Screen.reset(new WorldScreen);
    Set_Video_Backend(&Screen->Display);
    WindowedMode = true;
    GameInFocus = true;
    if (!Set_Video_Mode(nullptr, width, height, 16)) {
        Fail("no " + std::to_string(width) + " x " + std::to_string(height) + " 16-bit mode");
        Screen.reset();
        return false;
    }
    PrimarySurface = DSurface::Create_Primary(nullptr);
    CompositeSurface = new DSurface(width, height, true);
    TileSurface = new DSurface(width, height, true);
    SidebarSurface = new DSurface(168, height, true);
    ScreenRect = {0, 0, width, height};
    Headless_Mouse_System().Set_Client_Rect(TRect<int>(0, 0, width, height));
    Screen->Palette = Palette_Converter("PALETTE.PAL", *CompositeSurface, 53);
    Screen->Cursor = Palette_Converter("MOUSEPAL.PAL", *CompositeSurface, 1);
    if (PrimarySurface == nullptr || Screen->Palette == nullptr || Screen->Cursor == nullptr) {
        Fail("the screen's pages or palettes could not be made");
        Screen.reset();
        return false;
    }
    PaletteDrawer = Screen->Palette.get();
    MouseDrawer = Screen->Cursor.get();
    // The cursor's shapes alone: the layers' own start-up would make the
    // world's map anew.
    Screen->Pointer = std::make_unique<KXMouseClass>(PrimarySurface, MainWindow);
    Mouse = Screen->Pointer.get();
    // The pointer rests mid-screen, as a player's hand does: at a corner the
    // view would scroll on its own.
    Mouse->Set_Mouse_XY(width / 2, height / 2);
    MouseClass::Load_Mouse_Shapes();
    GameMap.Set_Default_Mouse(MOUSE_NORMAL, false);
    IsometricTileTypeClass::Recalc_Lighting();
    if (TacticalMap == nullptr) {
        TacticalMap = new Tactical();
    }
    GameMap.Set_View_Dimensions(0, 0, width, height);
    // The glints and spotlights draw from their own generator: the same
    // pictures from the same start.
    RuntimeRandom = RuntimeRandomClass(1);
    return true;
}

uint32_t TestWorld::Render(int32_t width, int32_t height)
{
    if (Screen == nullptr && !Open_Screen(width, height)) {
        return 0;
    }
    GameMap.Render();
    // The display is shown at most so often by the wall clock: the frame
    // rendered here is shown at once.
    DirectDraw_Present(true);
    ++Renders;
    const MemoryVideoBackend& display = Screen->Display;
    CRCAccumulator crc;
    crc.Add_Long(display.LastFrame.Width);
    crc.Add_Long(display.LastFrame.Height);
    crc.Add_Buffer(display.LastPixels.data(), int32_t(display.LastPixels.size()));

    if (const char* folder = std::getenv("XE_FRAME_PNG"); folder != nullptr && folder[0] != '\0') {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                                 : std::string("frame");
        int32_t w = 0;
        int32_t h = 0;
        const std::vector<uint32_t> pixels = Shown_Frame(w, h);
        const std::vector<uint8_t> png = Build_PNG_Image(w, h, pixels);
        std::ofstream out(std::string(folder) + "/" + name + "-" + std::to_string(Renders) + ".png",
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    return uint32_t(crc.Value());
}

int32_t TestWorld::Shown_Frames() const
{
    return Screen != nullptr ? Screen->Display.Presents : 0;
}

uint32_t TestWorld::Shown_Pixel(int32_t x, int32_t y) const
{
    return Screen != nullptr ? Screen->Display.Frame_Color(x, y) : 0;
}

std::vector<uint32_t> TestWorld::Shown_Frame(int32_t& width, int32_t& height) const
{
    width = Screen != nullptr ? Screen->Display.LastFrame.Width : 0;
    height = Screen != nullptr ? Screen->Display.LastFrame.Height : 0;
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            pixels.push_back(0xFF000000u | Shown_Pixel(x, y));
        }
    }
    return pixels;
}
