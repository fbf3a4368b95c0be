#pragma once
// The hex_font tool, kept apart from its main so that tests run it.
#include <cstdio>
#include <string>

#include "graphics/text/font_writer.h"

inline int Hex_Font_Main(int argc, char** argv)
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
