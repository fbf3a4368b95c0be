// Font files of any bytes: loaded, then texts measured and printed onto a
// small 16-bit surface with and without clipping, wrapped in boxes, in part
// and highlighted. The first two bytes pick the text from the glyphs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/surface/bsurface.h"
#include "io/file/ram_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    BitFont font;
    if (!font.Load(file)) {
        int width = -1;
        if (font.Text_Extent(u"x", &width, nullptr) || width != 0) {
            std::abort();
        }
        return 0;
    }
    std::u16string text = u"Tab\there\r\nA long line that wraps \x4E00\xFFFF";
    const unsigned salt = size > 1 ? unsigned(data[size - 1] | data[size - 2] << 8) : 0;
    for (unsigned i = 0; i < 24; ++i) {
        text.push_back(char16_t(salt * (i + 1) * 2654435761u >> 16));
    }
    int width = 0;
    int height = 0;
    font.Text_Extent(text.c_str(), &width, &height, 0);
    font.Text_Extent(text.c_str(), &width, &height, 37);
    if (width < 0 || height < 0) {
        std::abort();
    }

    BSurface screen(48, 24, 2);
    static BitText printer;
    font.Reset_Clip(false);
    printer.Print(&font, &screen, text.c_str(), -5, -3);
    font.Reset_Clip(true);
    font.Set_Clip_Rect(3, 2, 40, 20);
    font.Set_Tab_Origin(int(salt % 50));
    printer.Print(&font, &screen, text.c_str(), 10, 10, 9, 4);
    printer.Print_Rect(&font, &screen, text.c_str(), 2, 1, 30, 40, PRINT_CENTER, 0, 0);
    printer.Print_Rect(&font, &screen, text.c_str(), -8, 5, 60, 9, PRINT_RIGHT, 30, 12);
    if (screen.LockCount != 0 || font.LockedPixels != nullptr) {
        std::abort();
    }
    return 0;
}
