#pragma once
#include <vector>

#include "foundation/row_owner.h"

class PaletteClass;
class Surface;

// The screen repaints of menus and dialogs, all on the hidden page
// (HiddenSurface): the shell background, a picture or black, shown in the
// main window when asked. Without a hidden page they do nothing.

// Clears the surface (the hidden page when null) and copies the shell
// background onto it, shown when blit is set.
void Copy_Surface_To_BSurface(Surface* surface, bool blit);
// When the main window asked for a full redraw (FullRedraw, which is cleared)
// or with force: the shell background on the hidden page, shown.
void Restore_Screen(bool force);
// A PCX picture on the cleared hidden page through ShellPalette (which gets
// the picture's palette); shown when blit is set. A missing picture leaves
// the page black.
void Show_Picture(const char* file_name, bool blit);
// The hidden page black, shown when blit is set.
void Clear_Screen(bool blit);

// The palette of shell pictures.
extern PaletteClass ShellPalette;

// What the repaints ask of the interface artwork. While an entry is null:
// the shell background is plain black.
struct RepaintRowTable {
    // Draws the shell background into a 16-bit surface of the hidden page's
    // size.
    void (*Draw_Shell_Background)(Surface& surface) = nullptr;
};
extern RepaintRowTable RepaintRows;
std::vector<RowOwner> Repaint_Missing_Rows();

// Gives the dialog driver and the game loop their screen restore.
void Install_Repaint_Rows();
