/*
 * Wraps the function pointers of MoviePlay and MovieShell, so that movie code can call them
 * without testing for null. A wrapper tests its pointer on each call, so a hook may be filled in
 * at any time and takes effect from the next call. Where no hook is set, the wait and the
 * game-screen flag have a working substitute here.
 */
#include "graphics/movie/movie_play_hooks.h"

#include <chrono>
#include <thread>

#include "graphics/surface/ddraw_setup.h"
#include "graphics/mouse/mouse_system.h"
#include "graphics/movie/vqa_glue.h"
#include "graphics/surface/surface.h"

MoviePlayHooks MoviePlay;

namespace {

// The game-screen flag while the display does not keep it.
bool GameScreenFlag = false;

}  // namespace

void Movie_Pump_One_Message()
{
    if (MovieShell.Message_Pump != nullptr) {
        MovieShell.Message_Pump();
    }
}

void Movie_Keyboard_Clear()
{
    if (MoviePlay.Keyboard_Clear != nullptr) {
        MoviePlay.Keyboard_Clear();
    }
}

bool Movie_Keyboard_Check()
{
    return MovieShell.Key_Check != nullptr && MovieShell.Key_Check();
}

int32_t Movie_Keyboard_Get()
{
    return MovieShell.Key_Get != nullptr ? MovieShell.Key_Get() : 0;
}

void Movie_Wait(uint32_t milliseconds)
{
    if (MovieShell.Sleep != nullptr) {
        MovieShell.Sleep(milliseconds);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

void Movie_Clear_Screen()
{
    if (MovieShell.HiddenSurface == nullptr) {
        return;
    }
    // The page is filled before it is copied; the other way round the window would still show the
    // old picture.
    MovieShell.HiddenSurface->Fill(0);
    if (MovieShell.Blit_Hidden_Page != nullptr) {
        MovieShell.Blit_Hidden_Page();
    }
}

void Movie_Flag_To_Redraw(int32_t how)
{
    if (MoviePlay.Flag_To_Redraw != nullptr) {
        MoviePlay.Flag_To_Redraw(how);
    }
}

bool Movie_Game_Screen_Active()
{
    // Reading and writing test separate hooks, so both must be set together; with only one, the
    // reader and the writer would use different flags.
    return MoviePlay.Get_Game_Screen_Active != nullptr ? MoviePlay.Get_Game_Screen_Active() : GameScreenFlag;
}

void Movie_Set_Game_Screen_Active(bool active)
{
    if (MoviePlay.Set_Game_Screen_Active != nullptr) {
        MoviePlay.Set_Game_Screen_Active(active);
    } else {
        GameScreenFlag = active;
    }
}

int32_t Movie_Session_Game_Type()
{
    return MoviePlay.Session_Game_Type != nullptr ? MoviePlay.Session_Game_Type() : 0;
}

bool Movie_Stretch_Setting()
{
    return MoviePlay.Stretch_Movies != nullptr && MoviePlay.Stretch_Movies();
}

Point2D Movie_Window_Origin()
{
    Point2D origin;
    if (MovieShell.Client_Origin != nullptr) {
        MovieShell.Client_Origin(origin.X, origin.Y);
    }
    return origin;
}

TRect<int> Movie_Window_Rect()
{
    // Only the size is taken from here; the position comes from the origin hook.
    const TRect<int> client = Get_Mouse_System().Client_Rect(MainWindow);
    const Point2D origin = Movie_Window_Origin();
    return TRect<int>(origin.X, origin.Y, client.Width, client.Height);
}
