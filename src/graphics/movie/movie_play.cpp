/*
 * Finds a movie's file and plays it, either full screen or as a radar movie that is stepped by
 * others. Play_Movie picks the Bink or VQA path by the extension found; both hide the mouse, hold
 * the game's audio, switch the sound format, play, and then undo this before asking for a redraw.
 * Radar movies are instead kept as handles in MovieHandles, which owns them until
 * Close_All_Movies. Calls into the game go through hooks that may be null, and MovieAudioHeld
 * keeps holding and releasing the audio in step.
 */
#include "graphics/movie/movie_play.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/movie/bink_movie.h"
#include "graphics/movie/movie_audio_hooks.h"
#include "graphics/movie/movie_handle.h"
#include "graphics/movie/movie_play_hooks.h"
#include "graphics/movie/vqa_glue.h"
#include "graphics/movie/vqa_movie.h"
#include "graphics/surface/surface.h"
#include "io/file/game_file.h"

DynamicVectorClass<MovieHandle*> MovieHandles;
bool MovieAudioHeld = false;

namespace {

constexpr int32_t FULL_LEVEL = 0x4000;
constexpr int32_t HALF_LEVEL = 0x2000;

// Args is deduced from the hook and from the values alike, so both must agree exactly. That is why
// callers write int32_t{16} or cast a char array to const char*.
template <typename... Args>
void Call(void (*hook)(Args...), Args... args)
{
    if (hook != nullptr) {
        hook(args...);
    }
}

void Hide_Mouse()
{
    if (Mouse != nullptr) {
        Mouse->Hide_Mouse();
    }
}

void Show_Mouse()
{
    if (Mouse != nullptr) {
        Mouse->Show_Mouse();
    }
}

// The primary sound buffer in the format movies are mixed for, and back.
void Movie_Sound_Format()
{
    // Sounds are paused before the format changes, and Game_Sound_Format restores the format
    // before resuming them, so the game's sounds do not run in the movie's format.
    Call(MoviePlay.Audio_Pause_All);
    Call(MoviePlay.Audio_Set_Primary_Format, int32_t{44100}, int32_t{16}, int32_t{2});
}

void Game_Sound_Format()
{
    Call(MoviePlay.Audio_Restore_Primary_Format);
    Call(MoviePlay.Audio_Resume_All);
}

void Play_Bink(const char* found, bool clear_after, bool clear_before, bool uninterruptible)
{
    Movie_Log("Play_Movie() as Bink!");
    Hide_Mouse();
    if (clear_before) {
        Movie_Clear_Screen();
    }
    BinkMovieClass movie(found);
    // Has to be set before Play, since the constructor takes only the name.
    movie.NoInterrupt = uninterruptible;
    Hold_Movie_Audio();
    Movie_Sound_Format();
    movie.Play();
    Game_Sound_Format();
    Release_Movie_Audio();
    if (clear_after) {
        Movie_Clear_Screen();
    }
    // Clears the keys pressed during the movie, such as the one that ended it, before the game
    // reads them.
    Movie_Keyboard_Clear();
    Show_Mouse();
    Movie_Flag_To_Redraw(2);
}

void Play_VQA(const char* found, int32_t theme, bool clear_after, bool stretch_allowed, bool clear_before)
{
    Movie_Keyboard_Clear();
    // The fraction is cut off: a voice volume of 0.5 gives 127.5 and so 127.
    const int32_t volume = static_cast<int32_t>(Movie_Voice_Volume() * 255.0);
    VQMovie* movie = Open_VQA_Movie(found, MovieShell.AlternateSurface, TRect<int>(), TRect<int>(), volume, true);
    if (movie == nullptr) {
        return;
    }
    const int32_t width = movie->Player != nullptr ? movie->Player->Get_Width() : 0;
    const int32_t height = movie->Player != nullptr ? movie->Player->Get_Height() : 0;
    // Refused only when small both ways: 300x240 still plays. A movie without a player counts as
    // 0x0 and ends here too. The mouse and the audio are untouched so far, so deleting the movie
    // is all the cleanup needed.
    if (width < 320 && height < 200) {
        delete movie;
        return;
    }
    if (Movie_Should_Stretch(stretch_allowed, width, height, ScreenModeWidth, ScreenModeHeight)) {
        movie->DestRect = Stretched_Movie_Rect(width, height, ScreenModeWidth, ScreenModeHeight);
        char line[96];
        std::snprintf(line, sizeof(line), "Stretching movie %dx%d -> %dx%d", width, height, movie->DestRect.Width,
                      movie->DestRect.Height);
        Movie_Log(line);
    }
    Hide_Mouse();
    if (clear_before) {
        Movie_Clear_Screen();
    }
    Hold_Movie_Audio();
    Movie_Sound_Format();
    Play_VQA_Movie(movie, true, theme, false);
    Game_Sound_Format();
    Release_Movie_Audio();
    delete movie;
    if (clear_after) {
        Movie_Clear_Screen();
    }
    Show_Mouse();
    Movie_Flag_To_Redraw(2);
    Movie_Keyboard_Clear();
}

const char* Movie_Name(int32_t number)
{
    // Gives null for a number outside the list; an entry can be null as well, so callers test the
    // result once for both.
    if (number < 0 || number >= MovieNames.Count()) {
        return nullptr;
    }
    return MovieNames[number];
}

}  // namespace

bool Is_Bink_File_Name(const char* name)
{
    if (name == nullptr) {
        return false;
    }
    // Only the last dot counts, so "a.bik.vqa" is not a Bink name, and a name without a dot is
    // none either.
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr && strcasecmp(dot, ".bik") == 0;
}

bool Find_Movie_File(const char* name, char* buffer, size_t size)
{
    constexpr size_t EXTENSION = 4;
    char base[MOVIE_FILE_NAME_SIZE];
    // Four of the 260 bytes are held back so that the extension can be appended in place.
    if (!Copy_Movie_Name(base, sizeof(base) - EXTENSION, name)) {
        return false;
    }
    if (char* dot = std::strchr(base, '.'); dot != nullptr) {
        *dot = '\0';
    }
    // Called before the search, so the hook hears of a movie even when no file for it exists.
    Call(MoviePlay.Movie_Reached, static_cast<const char*>(base));

    const size_t length = std::strlen(base);
    bool found = false;
    for (const char* extension : {".BIK", ".VQA"}) {
        // Both extensions are written at the same offset, the second over the first; the extra
        // byte copies the terminating zero.
        std::memcpy(base + length, extension, EXTENSION + 1);
        if (GameFileClass(base).Is_Available()) {
            found = true;
            break;
        }
    }
    if (!found) {
        return false;
    }
    if (buffer != nullptr) {
        // The terminator needs room too: "INTRO" with its extension is 9 characters, so a buffer
        // of 9 bytes is refused although the file exists.
        if (size <= length + EXTENSION) {
            return false;
        }
        std::memcpy(buffer, base, length + EXTENSION + 1);
    }
    return true;
}

void Play_Movie(const char* name, int32_t theme, bool clear_after, bool stretch_allowed, bool clear_before,
                bool uninterruptible)
{
    char found[MOVIE_FILE_NAME_SIZE];
    // The search comes first on purpose of its side effect: Movie_Reached is called even when the
    // session type then stops the movie from playing.
    if (!Find_Movie_File(name, found, sizeof(found)) || Movie_Session_Game_Type() != 0) {
        return;
    }
    Movie_Keyboard_Clear();
    if (Is_Bink_File_Name(found)) {
        Play_Bink(found, clear_after, clear_before, uninterruptible);
    } else {
        Play_VQA(found, theme, clear_after, stretch_allowed, clear_before);
    }
}

void Play_Movie_By_Number(int32_t number, int32_t /*theme*/, bool clear_after, bool stretch_allowed,
                          bool clear_before)
{
    const char* name = Movie_Name(number);
    if (name == nullptr) {
        return;
    }
    // The flag's old value is saved and put back, so a call made while the game screen was already
    // inactive does not activate it.
    const bool game_screen = Movie_Game_Screen_Active();
    Movie_Set_Game_Screen_Active(false);
    // The last argument is given because the default would make the movie uninterruptible.
    Play_Movie(name, -1, clear_after, stretch_allowed, clear_before, false);
    Movie_Set_Game_Screen_Active(game_screen);
}

void Play_Movie_Through_Handle(const char* name)
{
    // Opening comes before the screen is cleared, so a movie that cannot be opened leaves the
    // picture and the audio as they were.
    MovieHandle* handle = Create_Movie_Handle(name, MovieShell.HiddenSurface, nullptr);
    if (handle == nullptr) {
        return;
    }
    Movie_Clear_Screen();
    Movie_Keyboard_Clear();
    Hold_Movie_Audio();
    handle->Play();
    Release_Movie_Audio();
    Movie_Keyboard_Clear();
    delete handle;
}

TRect<int> Stretched_Movie_Rect(int32_t width, int32_t height, int32_t screen_width, int32_t screen_height)
{
    if (width <= 0 || height <= 0) {
        return TRect<int>();
    }
    // A 320x200 movie on a 640x480 screen is scaled by 2 to 640x400 and starts at y = (480 - 400)
    // / 2 = 40. One of 320x240 on 640x400 becomes 480 high and starts at -40, running over the top
    // and bottom equally.
    const int32_t stretched = static_cast<int32_t>(height * (static_cast<double>(screen_width) / width));
    return TRect<int>(0, (screen_height - stretched) / 2, screen_width, stretched);
}

bool Movie_Should_Stretch(bool stretch_allowed, int32_t width, int32_t height, int32_t screen_width,
                          int32_t screen_height)
{
    // The size must be smaller in both directions: a movie as wide as the screen keeps its own
    // size. The tests against 0 also keep the division in Stretched_Movie_Rect valid.
    return stretch_allowed && Movie_Stretch_Setting() && DSurface::AllowStretchBlits && width > 0 && height > 0 &&
           width < screen_width && height < screen_height;
}

void Start_Radar_Movie(const char* name, bool pause_game)
{
    if (Movie_Session_Game_Type() != 0) {
        return;
    }
    MovieHandle* handle = Create_Movie_Handle(name, MoviePlay.SidebarSurface, nullptr);
    if (handle == nullptr) {
        return;
    }
    Point2D origin;
    if (MoviePlay.Radar_Movie_Origin != nullptr) {
        origin = MoviePlay.Radar_Movie_Origin();
    }
    handle->Set_Position(origin.X - 3, origin.Y - 1);
    handle->Set_Subtitles(&Radar_Movie_Subtitle_Callback);
    handle->PauseGame = pause_game;
    MovieHandles.Set_Growth_Step(10);
    // The list owns the handle once it is added; if it cannot grow, the handle is still ours to
    // delete.
    if (!MovieHandles.Add(handle)) {
        delete handle;
    }
}

void Start_Radar_Movie_By_Number(int32_t number, bool pause_game)
{
    if (const char* name = Movie_Name(number); name != nullptr) {
        Start_Radar_Movie(name, pause_game);
    }
}

void Radar_Movie_Subtitle_Callback(const SubTitle* line)
{
    if (line == nullptr || MoviePlay.Add_Message == nullptr) {
        return;
    }
    MoviePlay.Add_Message(line->Text.Peek(), 0, 0x4046, static_cast<int32_t>(line->Duration));
}

void Close_All_Movies()
{
    for (int32_t index = 0; index < MovieHandles.Count(); ++index) {
        delete MovieHandles[index];
    }
    // The entries point at deleted handles until this line, so nothing may use the list in
    // between.
    MovieHandles.Clear();
    // Can be called without asking, as it does nothing when no audio is held.
    Release_Movie_Audio();
}

void Pause_Radar_Movie(bool pause)
{
    // Only entry 0 is paused, being the one that plays; the movies behind it are left alone.
    if (MovieHandles.Count() > 0 && MovieHandles[0] != nullptr) {
        MovieHandles[0]->Pause(pause);
    }
}

bool Is_Radar_Movie_Playing()
{
    // A paused movie counts as well, since only the length of the list is looked at.
    return MovieHandles.Count() > 0;
}

void Hold_Movie_Audio()
{
    // A flag and not a count: after two holds, a single release gives the audio back.
    if (MovieAudioHeld) {
        return;
    }
    Call(MoviePlay.Pause_Speech);
    Call(MoviePlay.Streams_Hold_All);
    Call(MoviePlay.Streams_Pause_All);
    Call(MoviePlay.Fade_Effects_To, HALF_LEVEL);
    Call(MoviePlay.Fade_Speech_To, HALF_LEVEL);
    MovieAudioHeld = true;
}

void Release_Movie_Audio()
{
    if (!MovieAudioHeld) {
        return;
    }
    // The hold on the streams is lifted before they are resumed, the reverse of the state
    // Hold_Movie_Audio set up.
    Call(MoviePlay.Streams_Release_All);
    Call(MoviePlay.Streams_Resume_All);
    Call(MoviePlay.Streams_Fade_All, FULL_LEVEL);
    Call(MoviePlay.Fade_Effects_To, FULL_LEVEL);
    Call(MoviePlay.Fade_Speech_To, FULL_LEVEL);
    Call(MoviePlay.Resume_Speech);
    MovieAudioHeld = false;
}

bool Is_Movie_Playing()
{
    // Both are asked because a VQA movie played directly by Play_VQA records no handle.
    return Is_VQA_Movie_Current() || CurrentMovieHandle != nullptr;
}

void Redraw_Current_Movie()
{
    // Reaches only a movie whose Play was started through a handle; radar movies that are merely
    // stepped are not redrawn here.
    if (CurrentMovieHandle != nullptr) {
        CurrentMovieHandle->Draw();
    }
}
