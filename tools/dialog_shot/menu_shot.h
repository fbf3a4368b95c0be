#pragma once
// A game dialog on its road to the screen, headless-safe, for the picture
// tests and the dialog_shot tool. The drawing pages must exist (ScreenRect,
// PrimarySurface, AlternateSurface); the interface art, the string table
// ("kvo.str") and the font ("GAME.FNT", else a plain one made here) come from
// the open archives and the current folder. The dialog runs under a
// procedure that leaves everything to the common one, and the clock is
// driven by hand: its slides and typed texts take no real time.
//
//   MenuShot shot;                  // clock in hand, rows and art ready
//   HWND menu = shot.Open(226);     // shown, its opening slide done
//   shot.Run(400);                  // 400 virtual milliseconds more
//   shot.Close(menu);               // its closing slide, then destroyed
//
// Everything is put back by the destructor.
#include <cstdint>
#include <memory>

#include "platform/win32/win_types.h"

class BitFont;
class BitText;

class MenuShot {
public:
    MenuShot();
    ~MenuShot();
    MenuShot(const MenuShot&) = delete;
    MenuShot& operator=(const MenuShot&) = delete;

    // The dialog made, shown and painted once; null when the template is
    // missing or cannot be made.
    HWND Open(uint32_t id);
    // Messages served and the virtual clock advanced by `ms`.
    void Run(uint32_t ms);
    void Close(HWND dialog);

    // Milliseconds on the virtual clock since it was taken.
    static uint32_t Elapsed();

private:
    std::unique_ptr<BitText> Printer;
    BitFont* SavedFont = nullptr;
    BitText* SavedText = nullptr;
};
