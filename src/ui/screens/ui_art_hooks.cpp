/*
 * Fills callback slots in the screen, setup, repaint, game-loop and saved-game tables with
 * interface artwork functions, so calls through those slots reach the art only after this has run.
 */
#include "ui/screens/ui_art_hooks.h"

#include "app/repaint.h"
#include "app/setup_rows.h"
#include "display/screen_rows.h"
#include "foundation/rect.h"
#include "game/main_game.h"
#include "graphics/surface/surface.h"
#include "objects/core/save_game.h"
#include "ui/screens/shell_frames.h"
#include "ui/screens/ui_art.h"

void Install_UI_Art_Hooks()
{
    ScreenRows.Tactical_Rect = Tactical_Rect;
    SetupRows.Side_Artwork = [](int32_t side) {
        Reload_Sidebar_Art();
        Set_Side_Text_Color(side);
    };
    RepaintRows.Draw_Shell_Background = [](Surface& surface) {
        // The shell is drawn over the surface's own whole rectangle.
        TRect<int> window;
        surface.Get_Rect(window);
        Draw_Shell_With_Main_Screen(surface, window, false);
    };
    MainGameRows.Release_Interface_Artwork = Reload_Shell_Art;
    SaveGameRows.UI_Art_Refresh = Free_Shell_Art;
}
