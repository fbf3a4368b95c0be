/*
 * Puts VQA and Bink movies behind one interface and picks the form from the file that is found.
 * Create_Movie_Handle opens the movie first and wraps it only when that worked; from then on the
 * handle owns the movie and deletes it with itself. The methods forward to the movie, and most of
 * them do nothing when it is null. While a handle's Play runs, CurrentMovieHandle points at it,
 * which is how code outside can tell and redraw it.
 */
#include "graphics/movie/movie_handle.h"

#include <new>
#include <strings.h>

#include "graphics/movie/bink_movie.h"
#include "graphics/movie/movie_play.h"
#include "graphics/movie/vqa_glue.h"
#include "graphics/movie/vqa_movie.h"
#include "graphics/surface/surface.h"

MovieHandle* CurrentMovieHandle = nullptr;

namespace {

// Records the handle as the one playing for the length of a Play.
class PlayingHandle {
public:
    // The earlier handle is kept and put back on destruction, so a Play started inside another
    // leaves the outer one current again, however the inner one returns.
    explicit PlayingHandle(MovieHandle* handle) : Previous(CurrentMovieHandle) { CurrentMovieHandle = handle; }
    ~PlayingHandle() { CurrentMovieHandle = Previous; }
    PlayingHandle(const PlayingHandle&) = delete;
    PlayingHandle& operator=(const PlayingHandle&) = delete;

private:
    MovieHandle* Previous;
};

}  // namespace

VQMovieHandle::VQMovieHandle(VQMovie* movie) : Movie(movie)
{
    // Without a player the size stays 0 by 0, as the base sets it.
    if (Movie != nullptr && Movie->Player != nullptr) {
        Width = Movie->Player->Get_Width();
        Height = Movie->Player->Get_Height();
    }
}

VQMovieHandle::~VQMovieHandle()
{
    // The record closes its player and subtitles as it goes.
    delete Movie;
}

bool VQMovieHandle::Advance_Frame()
{
    // Besides a paused or closed movie, this one also stands still while the glue has a current
    // VQA movie, so the two are not stepped together.
    if (Movie == nullptr || Movie->Player == nullptr || Movie->Player->Paused || !Movie->IsOpen ||
        Is_VQA_Movie_Current()) {
        return false;
    }
    return Advance_VQA_Movie(Movie, Finished);
}

void VQMovieHandle::Pause(bool pause)
{
    if (Movie == nullptr) {
        return;
    }
    if (pause) {
        Pause_VQA_Movie(Movie);
    } else {
        Unpause_VQA_Movie(Movie);
    }
}

void VQMovieHandle::Play()
{
    if (Movie == nullptr) {
        return;
    }
    PlayingHandle playing(this);
    Play_VQA_Movie(Movie, true, -1, false);
}

void VQMovieHandle::Set_Position(int x, int y)
{
    if (Movie == nullptr) {
        return;
    }
    Movie->SourceRect.X = x;
    Movie->SourceRect.Y = y;
    // The destination takes the size of the source rectangle too, so a size set in DestRect
    // earlier is replaced.
    Movie->DestRect = Movie->SourceRect;
}

void VQMovieHandle::Set_Frame(int frame)
{
    if (Movie != nullptr && Movie->Player != nullptr) {
        Movie->Player->Reset();
        Movie->Player->Seek(frame);
    }
}

void VQMovieHandle::Set_Subtitles(SubTitleCallback callback)
{
    if (Movie != nullptr && Movie->Subtitles != nullptr) {
        Movie->Subtitles->Set_Callback(callback);
    }
}

void VQMovieHandle::Draw()
{
    // No movie is passed: the glue redraws the one it holds as current, whatever this handle's
    // Movie is.
    Draw_Current_VQA_Movie();
}

BinkMovieHandle::BinkMovieHandle(BinkMovieClass* movie) : Movie(movie)
{
    // The inner Movie is the library's handle, null when the file did not open; the size is then
    // left at 0.
    if (Movie != nullptr && Movie->Movie != nullptr) {
        Width = static_cast<int32_t>(Movie->Movie->Width);
        Height = static_cast<int32_t>(Movie->Movie->Height);
    }
}

BinkMovieHandle::~BinkMovieHandle()
{
    delete Movie;
}

bool BinkMovieHandle::Advance_Frame()
{
    return Movie != nullptr && Movie->Advance_Frame();
}

void BinkMovieHandle::Pause(bool pause)
{
    if (Movie != nullptr) {
        Movie->Pause(pause);
    }
}

void BinkMovieHandle::Play()
{
    if (Movie != nullptr) {
        PlayingHandle playing(this);
        Movie->Play();
    }
}

bool BinkMovieHandle::Is_Finished()
{
    return Movie != nullptr && Movie->Is_Finished();
}

void BinkMovieHandle::Set_Position(int x, int y)
{
    if (Movie != nullptr) {
        Movie->Set_Position(x, y);
    }
}

void BinkMovieHandle::Set_Frame(int frame)
{
    if (Movie != nullptr) {
        Movie->Set_Frame(frame);
    }
}

void BinkMovieHandle::Set_Subtitles(SubTitleCallback callback)
{
    if (Movie != nullptr) {
        Movie->Set_Subtitle_Callback(callback);
    }
}

int BinkMovieHandle::Milliseconds_Per_Frame()
{
    return Movie != nullptr ? Movie->Milliseconds_Per_Frame() : 0;
}

void BinkMovieHandle::Draw()
{
    if (Movie != nullptr) {
        Movie->Draw();
    }
}

MovieHandle* Create_Movie_Handle(const char* name, Surface* surface, const TRect<int>* rect)
{
    // Tested before the search, so without a surface the Movie_Reached hook in Find_Movie_File is
    // not called.
    if (surface == nullptr) {
        return nullptr;
    }
    char found[MOVIE_FILE_NAME_SIZE];
    if (!Find_Movie_File(name, found, sizeof(found))) {
        return nullptr;
    }
    // Only the VQA form uses this area; a Bink movie gets the surface alone and is placed later
    // through Set_Position.
    TRect<int> area;
    if (rect != nullptr) {
        area = *rect;
    } else {
        surface->Get_Rect(area);
    }

    if (Is_Bink_File_Name(found)) {
        Movie_Log("Play_Movie() as Bink!");
        auto* movie = new (std::nothrow) BinkMovieClass(found, surface);
        if (movie == nullptr) {
            return nullptr;
        }
        // The constructor cannot return a failure, so whether the movie opened is asked here.
        if (!movie->Is_Open()) {
            delete movie;
            return nullptr;
        }
        auto* handle = new (std::nothrow) BinkMovieHandle(movie);
        // Ownership passes only with a finished handle; when there is none, the movie must be
        // deleted here or it would leak. The VQA branch below does the same.
        if (handle == nullptr) {
            delete movie;
        }
        return handle;
    }

    // 255 is the volume Play_VQA passes for a voice volume of 1.0; here the setting is not
    // consulted.
    VQMovie* movie = Open_VQA_Movie(found, surface, TRect<int>(), area, 255, false);
    if (movie == nullptr) {
        return nullptr;
    }
    auto* handle = new (std::nothrow) VQMovieHandle(movie);
    if (handle == nullptr) {
        delete movie;
    }
    return handle;
}
