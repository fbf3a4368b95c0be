// Converts a bitmap font in GNU Unifont's .hex form into the game's font
// file (range form):
//   hex_font <font.hex> <GAME.FNT>
// Glyphs are 16 rows high and 8 or 16 pixels wide; characters past U+FFFF
// are left out.
#include <cstdio>
#include <string>

#include "graphics/text/font_writer.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: hex_font <font.hex> <font file>\n");
        return 2;
    }
    std::string error;
    if (!Convert_Hex_Font(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "hex_font: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
