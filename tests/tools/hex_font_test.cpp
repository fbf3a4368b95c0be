/*
 * Runs the hex_font tool on a font of 26 letters, first under conditions that make reading or
 * writing fail, then once with nothing in its way, which shows that the failures came from the
 * conditions and not from the font.
 */
#include "../../tools/hex_font_main.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "io/temp_folder.h"
#include "tool_run.h"

namespace {

TEST(HexFontTool, FailuresWriteNothingAndSayWhy)
{
    TempFolder folder;
    const std::string path = folder.Path.string();
    std::string hex;
    for (char c = 'A'; c <= 'Z'; ++c) {
        char code[8];
        std::snprintf(code, sizeof(code), "%04X", unsigned(c));
        hex += std::string(code) + ":0000000018242442427E424242420000\n";
    }
    Write_Bytes(folder / "font.hex", std::vector<uint8_t>(hex.begin(), hex.end()));
    Write_Bytes(folder / "OLD.FNT", {1, 2, 3});
    // The glyphs alone come to 26 * 33 = 858 bytes, so the output cannot fit in the 512 given to
    // the two full-disk cases.
    Expect_Failures(Hex_Font_Main, "hex_font", path,
                    {
                        // 26 glyphs of 33 bytes.
                        {"a full disk", {"font.hex", "NEW.FNT"}, 1, "cannot write NEW.FNT: ", 512},
                        {"a full disk, replacing", {"font.hex", "OLD.FNT"}, 1, "cannot write OLD.FNT: ", 512},
                        {"an endless input", {"/dev/zero", "NEW.FNT"}, 1, "cannot read /dev/zero: "},
                        {"a folder as input", {path, "NEW.FNT"}, 1, "cannot read " + path + ": "},
                    });
    // The failed replacement must leave the three old bytes as they were.
    EXPECT_EQ(Read_Bytes(folder / "OLD.FNT"), (std::vector<uint8_t>{1, 2, 3}));
    InFolder in(path);
    EXPECT_EQ(Run_Tool(Hex_Font_Main, "hex_font", {"font.hex", "NEW.FNT"}).Status, 0);
    EXPECT_GT(Read_Bytes(folder / "NEW.FNT").size(), 26u * 33u);
}

}  // namespace
