/*
 * Carries the program from initialization through repeated rounds of choosing and playing a game
 * until none is chosen, then releases the mouse. A negative result from Init_Game is reported in a
 * message box, while a positive one ends the run silently.
 */
#include "game/main_game.h"

#include <string>

#include "app/init_game.h"
#include "foundation/wide_string.h"
#include "game/game_loop.h"
#include "game/main_loop.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/ddraw_setup.h"
#include "io/text/string_table.h"
#include "platform/win32/message_box.h"

namespace {

// A null text gives an empty string, so a failed fetch cannot crash the error box.
std::string Ansi(const WideChar* text)
{
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        out += Wide_To_Narrow_Char(*text);
    }
    return out;
}

constexpr uint32_t MB_SETFOREGROUND_FLAG = 0x10000;
constexpr uint32_t MB_TOPMOST_FLAG = 0x40000;

}  // namespace

void Main_Game()
{
    const int32_t init = Init_Game();
    if (init < 0) {
        const std::string text = Ansi(StringTable_Fetch("TXT_INITGAME_FAILED", __FILE__, __LINE__));
        const std::string caption = Ansi(StringTable_Fetch("TXT_SHORT_TITLE", __FILE__, __LINE__));
        MessageBoxA(MainWindow, text.c_str(), caption.c_str(), MB_ICONHAND | MB_SETFOREGROUND_FLAG | MB_TOPMOST_FLAG);
        return;
    }
    if (init > 0) {
        return;
    }
    // The crash handler saves and ends the program; it never resumes here.
    while (Select_Game(true)) {
        Start_Game_Play();
        for (;;) {
            // Check_Game_End is asked here only when Main_Loop answers true; otherwise the menu
            // request is handled first and the end is checked after it.
            if (Main_Loop() && Check_Game_End()) {
                break;
            }
            Process_Menu_Request();
            if (Check_Game_End()) {
                break;
            }
        }
        End_Game_Play();
    }
    if (Mouse != nullptr) {
        Mouse->Release_Mouse();
    }
}
