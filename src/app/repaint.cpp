/*
 * Paints the hidden page for menus and dialogs and shows it through Blit_Hidden_Page when asked.
 * The background comes from a drawing entry in RepaintRows; in turn Install_Repaint_Rows puts
 * Restore_Screen into the tables of the dialogs and the game loop. FullRedraw is the shared
 * request flag that Restore_Screen consumes.
 */
#include "app/repaint.h"

#include "app/main_window.h"
#include "app/title_picture.h"
#include "display/gscreen.h"
#include "game/main_game.h"
#include "graphics/color/palette.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "ui/dialogs/dialog_rows.h"

PaletteClass ShellPalette;
RepaintRowTable RepaintRows;

std::vector<RowOwner> Repaint_Missing_Rows()
{
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, RepaintRows, Draw_Shell_Background,
                     "Interface artwork, frames, map-selection engine; UI art pack")
    return missing;
}

void Install_Repaint_Rows()
{
    DialogRows.Restore_Screen = Restore_Screen;
    // The game loop's entry never forces, so it repaints only while FullRedraw is set; the
    // dialogs' entry keeps the force argument.
    MainGameRows.Restore_Screen = [] { Restore_Screen(false); };
}

void Copy_Surface_To_BSurface(Surface* surface, bool blit)
{
    if (surface == nullptr) {
        surface = HiddenSurface;
    }
    if (surface == nullptr) {
        return;
    }
    surface->Fill(0);
    {
        // The temporary surface matches the target's size at two bytes per pixel, and the inner
        // block frees it before the page is shown.
        BSurface background(surface->Get_Width(), surface->Get_Height(), 2);
        if (RepaintRows.Draw_Shell_Background != nullptr) {
            RepaintRows.Draw_Shell_Background(background);
        }
        surface->Copy_From(background, false, false);
    }
    if (blit) {
        Blit_Hidden_Page(false, surface);
    }
}

void Restore_Screen(bool force)
{
    if (!FullRedraw && !force) {
        return;
    }
    // Cleared on a forced call too, so a request pending at that moment is not served a second
    // time.
    FullRedraw = false;
    Copy_Surface_To_BSurface(HiddenSurface, true);
    Blit_Hidden_Page(false, HiddenSurface);
}

void Show_Picture(const char* file_name, bool blit)
{
    if (HiddenSurface == nullptr) {
        return;
    }
    HiddenSurface->Fill(0);
    Load_Title_Picture(file_name, *HiddenSurface, &ShellPalette);
    if (blit) {
        Blit_Hidden_Page(false, HiddenSurface);
    }
}

void Clear_Screen(bool blit)
{
    if (HiddenSurface == nullptr) {
        return;
    }
    HiddenSurface->Fill(0);
    if (blit) {
        Blit_Hidden_Page(false, HiddenSurface);
    }
}
