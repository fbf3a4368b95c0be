// Subtitle files of any bytes: read as they are, and once more behind a
// section header so that the entry parser is reached at once; the lines found
// are then played and drawn with a small font.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/surface/bsurface.h"
#include "graphics/text/font_writer.h"
#include "graphics/movie/subtitles.h"
#include "io/stream/buffer_straw.h"
#include "io/file/ram_file.h"

namespace {

void Make_Font()
{
    if (GameText != nullptr) {
        return;
    }
    GameText = new BitText;
    FontDescription font;
    font.Rows = 2;
    font.LineHeight = 3;
    for (WideChar code = u' '; code <= u'z'; ++code) {
        font.Glyphs.push_back(FontGlyph{code, uint8_t(code % 7), {0xA0, 0x40}});
    }
    std::vector<uint8_t> bytes = Build_Range_Font(font);
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    GameFont->Load(file);
}

void Play(std::unique_ptr<SubTitleList> lines)
{
    if (lines == nullptr) {
        return;
    }
    if (lines->Count() < 1 || lines->Count() > SubTitleParser::MAX_ENTRIES) {
        std::abort();
    }
    SubTitleManager manager;
    manager.Surface = std::make_unique<BSurface>(SubTitleManager::SURFACE_WIDTH, SubTitleManager::SURFACE_HEIGHT, 2);
    manager.Lines = std::move(lines);
    // Each line's start and end, a bounded number of them.
    for (int32_t i = 0; i < manager.Lines->Count() && i < 50; ++i) {
        const SubTitle& line = *(*manager.Lines)[i];
        manager.Update(line.Time);
        manager.Update(uint32_t(line.Time + line.Duration));
    }
    manager.Update(UINT32_MAX);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Make_Font();
    {
        BufferStraw straw(data, int32_t(size));
        SubTitleParser parser(straw);
        Play(parser.Read_Entries("A"));
    }
    {
        std::vector<uint8_t> text = {0xFF, 0xFE};
        for (const char c : "BeginMovie A\n") {
            if (c != 0) {
                text.push_back(uint8_t(c));
                text.push_back(0);
            }
        }
        text.insert(text.end(), data, data + size);
        BufferStraw straw(text.data(), int32_t(text.size()));
        SubTitleParser parser(straw);
        Play(parser.Read_Entries("a"));
    }
    return 0;
}
