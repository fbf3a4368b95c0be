// Converts a bitmap font in GNU Unifont's .hex form into the game's font
// file (range form):
//   hex_font <font.hex> <GAME.FNT>
// Glyphs are 16 rows high and 8 or 16 pixels wide; characters past U+FFFF
// are left out.
#include "hex_font_main.h"

int main(int argc, char** argv)
{
    return Hex_Font_Main(argc, argv);
}
