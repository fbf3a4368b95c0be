#pragma once

class PaletteClass;
class Surface;

// Shows a PCX picture on a surface: the surface is cleared to 0 and the
// picture drawn at its corner, or centred on the tactical view's size when
// the surface is wider than 1,024 pixels. An 8-bit picture goes through the
// palette when one is given (which receives the file's palette). A missing
// or unreadable file leaves the surface as it was.
void Load_Title_Picture(const char* name, Surface& destination, PaletteClass* palette);
