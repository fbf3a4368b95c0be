/*
 * Opens, plays, steps and closes movies by wrapping a VQAClass player in a VQMovie record. The
 * frame callbacks take no arguments, so they find their record through CurrentVQAMovie, which
 * playing or stepping a movie sets before the player runs and clears afterwards. For a frame,
 * VQA_Movie_Lock gives the player the target surface's memory, VQA_Movie_Unlock releases it, and
 * VQA_Movie_Screen_Draw takes the picture on to the screen.
 */
#include "graphics/movie/vqa_movie.h"

#include <memory>

#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/movie/movie_audio_hooks.h"
#include "graphics/movie/subtitles.h"
#include "graphics/movie/vqa_glue.h"
#include "graphics/surface/surface.h"
#include "io/file/bare_name.h"
#include "io/file/game_file.h"

// Not owned. While it is null the callbacks do nothing or return null; while it is set a second
// play or step is refused.
VQMovie* CurrentVQAMovie = nullptr;

namespace {

bool All_Zero(const TRect<int>& rect)
{
    return rect.X == 0 && rect.Y == 0 && rect.Width == 0 && rect.Height == 0;
}

// Moves a rectangle from window to screen coordinates: with the client area at (100, 50), the
// corner (160, 140) becomes (260, 190). Without the hook the offset stays 0.
TRect<int> Screen_Rect(const TRect<int>& rect)
{
    int32_t x = 0;
    int32_t y = 0;
    if (MovieShell.Client_Origin != nullptr) {
        MovieShell.Client_Origin(x, y);
    }
    return TRect<int>(rect.X + x, rect.Y + y, rect.Width, rect.Height);
}

}  // namespace

VQMovie::~VQMovie()
{
    // Cleared first, so that no callback can reach a record that is being destroyed.
    if (CurrentVQAMovie == this) {
        CurrentVQAMovie = nullptr;
    }
    Close_VQA_Movie(this);
}

VQMovie* Open_VQA_Movie(const char* name, Surface* surface, const TRect<int>& source, const TRect<int>& dest,
                        int32_t volume, bool screen_copy)
{
    if (surface == nullptr || !Is_Bare_File_Name(name, MOVIE_NAME_LENGTH)) {
        return nullptr;
    }
    // The unique_ptr holds the record until the end, so each early return below also runs
    // ~VQMovie, which closes and frees a player already made.
    auto movie = std::make_unique<VQMovie>();
    {
        GameFileClass file(name);
        if (!file.Is_Available()) {
            return nullptr;
        }
    }
    if (!Movie_Audio_Available()) {
        VQA_Set_Option(VQAOPT_GLUE_NO_SOUND);
    }
    const uint32_t flags = VQA_Test_Option(VQAOPT_GLUE_ARCHIVE) ? uint32_t(VQAClass::FLAG_ARCHIVE) : 0u;
    movie->Player = new VQAClass(name, flags, VQA_Movie_Lock, VQA_Movie_Unlock,
                                 screen_copy ? VQA_Movie_Screen_Draw : nullptr, -1, -1);
    movie->Player->Set_Volume(volume);
    if (!movie->Player->Open()) {
        return nullptr;
    }

    const int w = movie->Player->Get_Width();
    const int h = movie->Player->Get_Height();
    int mode = movie->Player->Get_Color_Mode();
    // Mode 4 is handled like mode 1 from here on: both get the display's pixel format below.
    if (mode == 4) {
        mode = 1;
    }
    TRect<int> a = source;
    TRect<int> b = dest;
    if (All_Zero(a)) {
        a = TRect<int>(0, 0, w, h);
    }
    if (All_Zero(b)) {
        // A 320 x 200 picture on a 640 x 480 surface lands at ((640 - 320) / 2, (480 - 200) / 2) =
        // (160, 140). A larger picture gives a negative corner, which the cut below removes.
        b = TRect<int>((surface->Get_Width() - w) / 2, (surface->Get_Height() - h) / 2, w, h);
    }
    movie->SourceRect = Rect_Intersect(a, TRect<int>(0, 0, w, h));
    movie->DestRect = Rect_Intersect(b, TRect<int>(0, 0, surface->Get_Width(), surface->Get_Height()));

    if (mode == 1) {
        movie->Player->Set_Pixel_Format(DSurface::Get_Pixel_Format_Code());
    }
    movie->Target = surface;
    const int bytes = surface->Get_Bytes_Per_Pixel();
    // The width is passed in pixels, not bytes: a pitch of 1280 at 2 bytes a pixel gives 640. The
    // address is null for now because VQA_Movie_Lock supplies it.
    movie->Player->Set_Draw_Buffer(nullptr, bytes > 0 ? surface->Get_Pitch() / bytes : -1, surface->Get_Height(), 0,
                                   0);

    std::unique_ptr<SubTitleManager> subtitles = SubTitleManager::Create(name);
    if (subtitles != nullptr) {
        movie->Subtitles = subtitles.release();
        movie->Player->Subtitles = movie->Subtitles;
    }
    movie->IsOpen = true;
    return movie.release();
}

void Play_VQA_Movie(VQMovie* movie, bool hide_mouse, int32_t theme, bool no_interrupt)
{
    if (CurrentVQAMovie != nullptr || movie == nullptr || movie->Player == nullptr) {
        return;
    }
    movie->IsOpen = true;
    CurrentVQAMovie = movie;
    VQAClass& player = *movie->Player;

    int32_t start = 0;
    int32_t stop = -1;
    int32_t repeats = 0;
    if (VQA_Test_Option(VQAOPT_GLUE_RECORD_PLAY)) {
        start = movie->StartFrame;
        // Frame 0 is a real stop frame; a negative value leaves stop at -1, which Play takes as
        // the last frame.
        if (movie->StopFrame >= 0) {
            stop = movie->StopFrame;
        }
        repeats = movie->RepeatCount;
        // In play mode 1 the player itself gets the repeat count, so the loop further down runs
        // once.
        if (movie->PlayMode == 1) {
            if (movie->RangeFlag == 0) {
                player.Play_Loop(movie->LoopNumber, repeats);
            } else {
                player.Set_Loop_Range(start, stop, repeats);
            }
        }
    }
    if (hide_mouse && Mouse != nullptr) {
        Mouse->Hide_Mouse();
    }
    if (theme != -1 && MovieShell.Queue_Song != nullptr) {
        MovieShell.Queue_Song(theme);
    }
    // Outside play mode 1, a count of 3 plays three times and 0 or 1 plays once. A negative count
    // is never lowered, so it repeats until Play reports Escape.
    do {
        if (movie->PlayMode == 2 || start != 0) {
            player.Seek(start);
        }
        const int32_t result = player.Play(stop, no_interrupt);
        if (movie->PlayMode == 1) {
            repeats = 0;
        }
        player.Reset();
        if (result == 1) {
            break;
        }
        if (repeats > 0) {
            --repeats;
        }
    } while (repeats != 0);
    if (hide_mouse && Mouse != nullptr) {
        Mouse->Show_Mouse();
    }
    CurrentVQAMovie = nullptr;
}

bool Advance_VQA_Movie(VQMovie* movie, bool& finished)
{
    // On refusal finished keeps the caller's value, so false alone does not tell a refused step
    // from one that showed no frame.
    if (CurrentVQAMovie != nullptr || movie == nullptr || movie->Player == nullptr) {
        return false;
    }
    CurrentVQAMovie = movie;
    const bool shown = movie->Player->Advance_Frame(finished);
    CurrentVQAMovie = nullptr;
    return shown;
}

bool Is_VQA_Movie_Current()
{
    return CurrentVQAMovie != nullptr;
}

void Pause_VQA_Movie(VQMovie* movie)
{
    if (movie != nullptr && movie->Player != nullptr) {
        movie->Player->Pause();
    }
}

void Unpause_VQA_Movie(VQMovie* movie)
{
    if (movie != nullptr && movie->Player != nullptr) {
        movie->Player->Unpause();
    }
}

void Draw_Current_VQA_Movie()
{
    VQMovie* movie = CurrentVQAMovie;
    if (movie == nullptr) {
        return;
    }
    if (MovieShell.AlternateSurface != nullptr) {
        MovieShell.AlternateSurface->Fill(0);
    }
    if (MovieShell.Blit_Hidden_Page != nullptr) {
        MovieShell.Blit_Hidden_Page();
    }
    // Last, because the page copied to the window just before would cover the picture.
    VQA_Movie_Screen_Copy();
}

void Close_VQA_Movie(VQMovie* movie)
{
    if (movie == nullptr) {
        return;
    }
    // The player goes first because it still points at the subtitles. The pointers are nulled so
    // that a second call, such as the one from ~VQMovie, frees nothing twice.
    if (movie->Player != nullptr) {
        movie->Player->Close();
        delete movie->Player;
        movie->Player = nullptr;
    }
    delete movie->Subtitles;
    movie->Subtitles = nullptr;
    movie->IsOpen = false;
}

void* VQA_Movie_Lock()
{
    VQMovie* movie = CurrentVQAMovie;
    if (movie == nullptr || movie->Target == nullptr || movie->Player == nullptr) {
        return nullptr;
    }
    Surface& surface = *movie->Target;
    void* address = surface.Lock(0, 0);
    if (address == nullptr) {
        return nullptr;
    }
    const int bytes = surface.Get_Bytes_Per_Pixel();
    // The address belongs to this lock, so the player is told it each time. The source corner goes
    // along as the picture's position in the surface.
    movie->Player->Set_Draw_Buffer(address, bytes > 0 ? surface.Get_Pitch() / bytes : -1, surface.Get_Height(),
                                   movie->SourceRect.X, movie->SourceRect.Y);
    return address;
}

void VQA_Movie_Unlock()
{
    VQMovie* movie = CurrentVQAMovie;
    if (movie != nullptr && movie->Target != nullptr) {
        movie->Target->Unlock();
    }
}

void VQA_Movie_Screen_Draw()
{
    VQMovie* movie = CurrentVQAMovie;
    Surface* hidden = MovieShell.HiddenSurface;
    if (VQA_Test_Option(VQAOPT_GLUE_NO_SCREEN) || movie == nullptr || movie->Target == nullptr || hidden == nullptr) {
        return;
    }
    // The same rectangle serves on both surfaces, so the picture keeps its place and size here;
    // the move to DestRect and the scaling happen in the last copy.
    hidden->Copy_From_Rect(movie->SourceRect, *movie->Target, movie->SourceRect, false, false);
    SubTitleManager* subtitles = movie->Subtitles;
    if (subtitles != nullptr && subtitles->Lines != nullptr && subtitles->Surface != nullptr) {
        // The band sits at the bottom centre of the picture, as the Bink
        // movies show it.
        const TRect<int> band(movie->SourceRect.X + (movie->SourceRect.Width - SubTitleManager::SURFACE_WIDTH) / 2,
                              movie->SourceRect.Bottom() - SubTitleManager::SURFACE_HEIGHT,
                              SubTitleManager::SURFACE_WIDTH, SubTitleManager::SURFACE_HEIGHT);
        const TRect<int> whole(0, 0, SubTitleManager::SURFACE_WIDTH, SubTitleManager::SURFACE_HEIGHT);
        hidden->Copy_From_Rect(band, *subtitles->Surface, whole, true, false);
    }
    if (MovieShell.PrimarySurface != nullptr) {
        MovieShell.PrimarySurface->Copy_From_Rect(Screen_Rect(movie->DestRect), *hidden, movie->SourceRect, false,
                                                  false);
    }
}

void VQA_Movie_Screen_Copy()
{
    VQMovie* movie = CurrentVQAMovie;
    if (VQA_Test_Option(VQAOPT_GLUE_NO_SCREEN) || movie == nullptr || movie->Target == nullptr ||
        MovieShell.PrimarySurface == nullptr) {
        return;
    }
    // Reads the target surface and not the hidden page, which is why the subtitles are absent.
    MovieShell.PrimarySurface->Copy_From_Rect(Screen_Rect(movie->DestRect), *movie->Target, movie->SourceRect, false,
                                              false);
}
