// Bytes of any size taken as the interface's palette and shape files: the
// cache's palette slot is loaded only from a whole palette, a shape slot
// holds whatever its checks accept and draws only that, and the
// map-selection palette and font answer or refuse without reading past
// the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/globals.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "platform/ddraw/memory_video.h"
#include "ui/mapsel/ms_anim.h"
#include "ui/mapsel/ms_font.h"
#include "ui/screens/ui_art.h"

namespace {

bool Start_Screen()
{
    static MemoryVideoBackend display;
    Set_Video_Backend(&display);
    WindowedMode = true;
    if (!Set_Video_Mode(nullptr, 640, 480, 16)) return false;
    PrimarySurface = DSurface::Create_Primary(nullptr);
    AlternateSurface = new DSurface(64, 64, true);
    ScreenRect = {0, 0, 640, 480};
    return PrimarySurface != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool ready = Start_Screen();
    if (!ready) std::abort();
    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<uint8_t> image;
    if (!Build_Mix_Image({{"FUZZ.PAL", bytes}, {"FUZZ.SHP", bytes}, {"FULLFNT3.SHP", bytes}, {"SIDEFNT3.PAL", bytes}},
                         {}, image)) {
        return 0;
    }
    MixFileClass archive("FUZZ.MIX", std::move(image), nullptr);

    UIPaletteSlot palette;
    Load_UI_Palette("FUZZ.PAL", palette.Palette, palette.Convert);
    if ((palette.Convert != nullptr) != (size >= 768) || (palette.Palette != nullptr) != (size >= 768)) {
        std::abort();
    }
    Free_UI_Palette(palette);

    UIShapeSlot shape;
    Load_UI_Shape("FUZZ.SHP", shape);
    BSurface page(64, 64, 2);
    const PaletteClass colors;
    ConvertClass convert(colors, colors, page, 1, false);
    const TRect<int> window(0, 0, 64, 64);
    for (int32_t frame = 0; shape.Shape != nullptr && frame < shape.Shape->Get_Frame_Count() && frame < 64; ++frame) {
        const Point2D at(frame % 8, frame / 8);
        Draw_Shape_Frame(&page, &convert, shape.Shape, frame, &at, &window, ShapeFlags(0x400), nullptr, 1000, 0,
                         1000, nullptr, 0, 0, 0);
    }
    Free_UI_Shape(shape);

    delete MS_Load_Palette("FUZZ.PAL");
    MSFont font(true);
    (void)font.Text_Width(u"Fuzz 1\n\u00E9\u00FF\t!");
    font.Print(page, u"AB\nC\u00B7", 2, 2, 1);
    return 0;
}
