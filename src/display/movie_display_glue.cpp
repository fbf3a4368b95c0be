/*
 * Fills the hook tables of movie playback with small functions over the screen's globals. They
 * capture nothing and read those globals at each call, so later changes of state are seen without
 * installing again.
 */
#include "display/movie_display_glue.h"

#include "display/gscreen.h"
#include "display/mouse.h"
#include "game/game_loop.h"
#include "graphics/movie/movie_play_hooks.h"
#include "graphics/movie/vqa_glue.h"
#include "graphics/surface/dsurface.h"
#include "ui/message_list.h"

void Install_Movie_Display_Hooks()
{
    MovieShell.Blit_Hidden_Page = [] { Blit_Hidden_Page(false, HiddenSurface); };
    // Both must hold: the bit of value 2 clear in GameModeWord, and GameStateCode at 0.
    MovieShell.Game_Running_Normally = [] { return (GameModeWord & 2) == 0 && GameStateCode == 0; };
    MoviePlay.Flag_To_Redraw = [](int32_t how) { GameMap.Flag_To_Redraw(how); };
    MoviePlay.Get_Game_Screen_Active = [] { return InGameScreen; };
    MoviePlay.Set_Game_Screen_Active = [](bool active) { InGameScreen = active; };
    MoviePlay.Add_Message = [](const WideChar* text, int32_t scheme, uint32_t style, int32_t timeout) {
        MessageList.Add_Message(nullptr, 0, text, scheme, style, timeout, false);
    };
}
