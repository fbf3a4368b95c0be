/*
 * Plays a Bink movie through a replaceable table of library calls. Open finds the movie loose or
 * inside an archive, picks a surface and a position, and leaves the handle that the other methods
 * test before working. Play loops over Advance_At, which decodes a frame, copies it, lays the
 * subtitles over it and steps on; a picture made on another surface is then copied to the primary.
 * Destination is kept without the window's origin, which is added for drawing on the primary.
 */
#include "graphics/movie/bink_movie.h"

#include <cstdio>

#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/movie/movie_audio_hooks.h"
#include "graphics/movie/movie_play_hooks.h"
#include "graphics/movie/vqa_glue.h"
#include "graphics/surface/surface.h"
#include "io/file/bare_name.h"
#include "io/file/cd_file.h"
#include "io/file/mix_file.h"

BinkLayerCalls Real_Bink_Layer()
{
    // The casts select one BinkOpen overload for each way of opening. The list is positional, so
    // its order must match the members of BinkLayerCalls.
    return BinkLayerCalls{
        static_cast<HBINK (*)(const char*, uint32_t)>(&BinkOpen),
        static_cast<HBINK (*)(BinkReader*, uint32_t)>(&BinkOpen),
        &BinkGetError,
        &BinkClose,
        &BinkSetSoundSystem,
        &BinkSetVolume,
        &BinkWait,
        &BinkDoFrame,
        &BinkCopyToBuffer,
        &BinkNextFrame,
        &BinkGoto,
        &BinkPause,
        &BinkDDSurfaceType,
    };
}

BinkLayerCalls BinkLayer = Real_Bink_Layer();

float BinkMovieClass::LastVolume = 0.0f;

namespace {

void Log_Bink_Error()
{
    char line[300];
    const char* error = BinkLayer.Get_Error();
    std::snprintf(line, sizeof(line), "Bink Error: %s", error != nullptr ? error : "");
    Movie_Log(line);
}

}  // namespace

BinkMovieClass::BinkMovieClass(const char* name)
{
    Open(name);
}

BinkMovieClass::BinkMovieClass(const char* name, Surface* surface) : TargetSurface(surface)
{
    Open(name);
}

BinkMovieClass::~BinkMovieClass()
{
    Close();
}

// May be called repeatedly or with nothing open; Open relies on this to start afresh.
// TargetSurface and Destination are kept, so a reopened movie goes to the same surface.
void BinkMovieClass::Close()
{
    Subtitles.reset();
    if (Movie != nullptr) {
        BinkLayer.Close(Movie);
        Movie = nullptr;
    }
    // The library reads through the archive file until the movie is closed.
    ArchiveFile.Close();
}

bool BinkMovieClass::Is_Primary(const Surface* surface) const
{
    return surface != nullptr && surface == MovieShell.PrimarySurface;
}

// On the primary the window's origin is added: a Destination at (80, 60) in a window at (100, 50)
// gives (180, 110). Other surfaces use Destination unchanged.
Point2D BinkMovieClass::Position_On(const Surface* surface) const
{
    Point2D at(Destination.X, Destination.Y);
    if (Is_Primary(surface)) {
        const Point2D origin = Movie_Window_Origin();
        at.X += origin.X;
        at.Y += origin.Y;
    }
    return at;
}

// Needs an open movie. LastVolume is what Advance_At compares with to notice a changed setting; a
// volume of 0.5 is passed on as 16384.
void BinkMovieClass::Apply_Volume()
{
    LastVolume = Movie_Voice_Volume();
    BinkLayer.Set_Volume(Movie, static_cast<int32_t>(LastVolume * 32768.0));
}

// Never answers 0, because callers divide by it. The division drops the fraction: 30000 over 1001
// gives 29, and a rate below one frame a second counts as 1.
uint32_t BinkMovieClass::Frames_Per_Second() const
{
    if (Movie == nullptr) {
        return 1;
    }
    const uint32_t divisor = Movie->FrameRateDiv != 0 ? Movie->FrameRateDiv : 1;
    const uint32_t rate = Movie->FrameRate / divisor;
    return rate != 0 ? rate : 1;
}

bool BinkMovieClass::Open(const char* name)
{
    Close();
    if (!Is_Bare_File_Name(name, MOVIE_NAME_LENGTH)) {
        Movie_Log("Bink Error: bad movie name");
        return false;
    }
    // Bink applies the sound system to movies opened afterwards, so this has to come before either
    // way of opening.
    if (Movie_Audio_Available()) {
        BinkLayer.Set_Sound_System(&BinkOpenDirectSound, Movie_Sound_Object());
    }

    CDFileClass loose(name);
    MixFileClass* archive = nullptr;
    int32_t offset = 0;
    int32_t size = 0;
    const void* cached = nullptr;
    // A loose file wins over an archived one of the same name.
    if (loose.Is_Available()) {
        Movie = BinkLayer.Open_Name(loose.File_Name(), 0);
    } else if (MixFileClass::Offset(name, &cached, &archive, &offset, &size) && archive != nullptr) {
        // A cached archive gives the place in its data block, not in its file.
        const int64_t start = int64_t{offset} + (cached != nullptr ? archive->DataStart : 0);
        // The sum is made in 64 bits so that a start too large for the file call is refused here
        // instead of wrapping round.
        if (start <= INT32_MAX && ArchiveFile.Open(archive->PhysicalName, static_cast<int32_t>(start), size)) {
            Movie = BinkLayer.Open_Reader(&ArchiveFile, BINKFILEHANDLE);
        }
    }
    if (Movie == nullptr) {
        Log_Bink_Error();
        ArchiveFile.Close();
        return false;
    }
    // Placing and stretching divide by the picture's size.
    if (Movie->Width == 0 || Movie->Height == 0) {
        Movie_Log("Bink Error: movie has no picture");
        Close();
        return false;
    }

    Apply_Volume();
    // Sixtieths of a second per frame, rounded down: 15 frames a second gives 4, 29 gives 2.
    // Get_Time multiplies this by the frame number to time the subtitles.
    TicksPerFrame = static_cast<int32_t>(60 / Frames_Per_Second());
    Subtitles = SubTitleManager::Create(name);

    const int width = static_cast<int>(Movie->Width);
    const int height = static_cast<int>(Movie->Height);
    int x = Destination.X;
    int y = Destination.Y;
    if (TargetSurface == nullptr) {
        // With subtitle lines to show, picture and text are put together on the hidden surface and
        // Play copies the result to the primary; otherwise frames go straight to the primary.
        // Either way the picture is centred: 640x400 in an 800x600 area starts at (80, 100).
        if (Subtitles != nullptr && Subtitles->Lines != nullptr && Subtitles->Lines->Count() > 0) {
            TargetSurface = MovieShell.HiddenSurface;
            if (TargetSurface != nullptr) {
                x = (TargetSurface->Get_Width() - width) / 2;
                y = (TargetSurface->Get_Height() - height) / 2;
            }
        } else {
            TargetSurface = MovieShell.PrimarySurface;
            const TRect<int> client = Movie_Window_Rect();
            x = (client.Width - width) / 2;
            y = (client.Height - height) / 2;
        }
    }
    // Has to follow the choice of surface, since the position is clipped to it.
    Set_Position(x, y);

    // The primary's pixel format; without one, the format the screen published.
    int32_t type = -1;
    // The Is_DSurface test is what makes the downcast below valid. A negative type afterwards
    // means none was found.
    if (Surface* primary = MovieShell.PrimarySurface; primary != nullptr && primary->Is_DSurface()) {
        type = BinkLayer.DD_Surface_Type(static_cast<DSurface*>(primary)->DDSurface);
    }
    if (type < 0) {
        type = static_cast<int32_t>(DSurface::Get_Pixel_Format_Code() == 0 ? BINKSURFACE555 : BINKSURFACE565);
    }
    CopyType = static_cast<uint32_t>(type);
    return true;
}

// Destination keeps just the part of the picture that lies within the target, and becomes empty
// when there is no movie or no target.
void BinkMovieClass::Set_Position(int x, int y)
{
    if (Movie == nullptr || TargetSurface == nullptr) {
        Destination = TRect<int>();
        return;
    }
    TRect<int> bounds;
    TargetSurface->Get_Rect(bounds);
    Destination = Rect_Intersect(TRect<int>(x, y, static_cast<int>(Movie->Width), static_cast<int>(Movie->Height)),
                                 bounds);
}

void BinkMovieClass::Set_Frame(int frame)
{
    if (Movie != nullptr && frame >= 0) {
        BinkLayer.Goto(Movie, static_cast<uint32_t>(frame), 1);
    }
}

int BinkMovieClass::Milliseconds_Per_Frame() const
{
    return Movie != nullptr ? static_cast<int>(1000 / Frames_Per_Second()) : 0;
}

void BinkMovieClass::Set_Subtitle_Callback(SubTitleCallback callback)
{
    if (Subtitles != nullptr) {
        Subtitles->Set_Callback(callback);
    }
}

void BinkMovieClass::Pause(bool pause)
{
    if (Movie != nullptr) {
        BinkLayer.Pause(Movie, pause ? 1 : 0);
    }
}

// Also false when no movie is open, so polling this alone does not reveal a failed Open.
bool BinkMovieClass::Is_Finished() const
{
    return Movie != nullptr && Movie->FrameNum >= Movie->Frames;
}

uint32_t BinkMovieClass::Get_Time() const
{
    return Movie != nullptr ? Movie->FrameNum * static_cast<uint32_t>(TicksPerFrame) : 0;
}

// Active remembers the last state, so the library is paused or resumed once per change of focus
// and not on each call. Callers check Movie first.
bool BinkMovieClass::Follow_Focus()
{
    if (!GameInFocus.load()) {
        if (Active) {
            Movie_Log("Pause bink movie");
            Active = false;
            BinkLayer.Pause(Movie, 1);
        }
        return false;
    }
    if (!Active) {
        Movie_Log("Resume bink movie");
        Active = true;
        BinkLayer.Pause(Movie, 0);
    }
    return true;
}

bool BinkMovieClass::Advance_Frame()
{
    return Advance_At(TargetSurface, Destination.X, Destination.Y);
}

// True only when a frame was decoded and the movie stepped on; false without a movie, without
// focus, or while the next frame is not yet due.
bool BinkMovieClass::Advance_At(Surface* surface, int x, int y)
{
    if (Movie == nullptr) {
        return false;
    }
    if (Movie_Voice_Volume() != LastVolume) {
        Apply_Volume();
    }
    if (!Follow_Focus()) {
        return false;
    }
    if (BinkLayer.Wait(Movie) != 0) {
        return false;
    }
    BinkLayer.Do_Frame(Movie);
    bool changed = false;
    if (Subtitles != nullptr) {
        // Timed by the frame just decoded, so it must run before Next_Frame moves the number on.
        changed = Subtitles->Update(Get_Time());
    }
    if (surface != nullptr) {
        // A failed lock skips this frame's picture; the movie still moves on.
        if (void* pixels = surface->Lock(0, 0); pixels != nullptr) {
            // Bink may otherwise copy only the pixels that changed, which would leave parts of the
            // old subtitle standing; a changed line therefore forces a full copy.
            BinkLayer.Copy_To_Buffer(Movie, pixels, surface->Get_Pitch(), static_cast<uint32_t>(surface->Get_Height()),
                                     x, y, changed ? CopyType | BINKSURFACECOPYALL : CopyType);
            surface->Unlock();
        }
        Draw_Subtitles_At(surface, x, y);
    }
    BinkLayer.Next_Frame(Movie);
    return true;
}

// Repaints the current frame without decoding or stepping.
void BinkMovieClass::Draw()
{
    if (Movie == nullptr || TargetSurface == nullptr) {
        return;
    }
    const Point2D at = Position_On(TargetSurface);
    Copy_Frame(TargetSurface, at.X, at.Y);
}

void BinkMovieClass::Copy_Frame(Surface* surface, int x, int y)
{
    Copy_Frame(surface, x, y, true);
}

void BinkMovieClass::Copy_Frame(Surface* surface, int x, int y, bool whole_frame)
{
    if (Movie == nullptr || surface == nullptr) {
        return;
    }
    if (void* pixels = surface->Lock(0, 0); pixels != nullptr) {
        BinkLayer.Copy_To_Buffer(Movie, pixels, surface->Get_Pitch(), static_cast<uint32_t>(surface->Get_Height()), x,
                                 y, whole_frame ? CopyType | BINKSURFACECOPYALL : CopyType);
        surface->Unlock();
    }
    Draw_Subtitles_At(surface, x, y);
}

void BinkMovieClass::Refresh()
{
    if (Movie == nullptr) {
        return;
    }
    // The answer is ignored, so the picture is repainted even while the movie is paused.
    Follow_Focus();
    Draw();
}

void BinkMovieClass::Draw_Subtitles(Surface* surface)
{
    if (surface == nullptr) {
        return;
    }
    const Point2D at = Position_On(surface);
    Draw_Subtitles_At(surface, at.X, at.Y);
}

void BinkMovieClass::Draw_Subtitles_At(Surface* surface, int x, int y)
{
    if (surface == nullptr || Subtitles == nullptr || Subtitles->Surface == nullptr) {
        return;
    }
    // What changed on the band: the line shown now and the one it replaced
    // (the frame copy has covered the old one).
    const TRect<int> area = Union_Rect(Subtitles->TextRect, Subtitles->PreviousRect);
    if (!area.Is_Valid()) {
        return;
    }
    // The band sits at the bottom centre of the picture at (x, y).
    x += (Destination.Width - SubTitleManager::SURFACE_WIDTH) / 2;
    y += Destination.Height - SubTitleManager::SURFACE_HEIGHT;
    surface->Copy_From_Rect(TRect<int>(x + area.X, y + area.Y, area.Width, area.Height), *Subtitles->Surface, area,
                            true, false);
}

// Blocks until the movie ends or Escape is released. The keyboard is cleared on both sides so that
// earlier keys cannot stop the movie and leftover ones do not reach what follows.
void BinkMovieClass::Play()
{
    if (Movie == nullptr) {
        Log_Bink_Error();
        return;
    }
    Movie_Keyboard_Clear();
    Active = true;
    while (Movie->FrameNum < Movie->Frames) {
        Movie_Pump_One_Message();
        // Without focus the loop keeps turning, so that messages are handled and Advance_At can
        // see the focus return, but it waits on each pass instead of spinning.
        if (!Active) {
            Movie_Wait(33);
        }
        const bool primary = Is_Primary(TargetSurface);
        // Worked out on every pass, so the picture follows a window that moves.
        const Point2D at = Position_On(TargetSurface);
        // The copy to the primary is made only after a new frame, and not when the frame was drawn
        // there already.
        if (Advance_At(TargetSurface, at.X, at.Y) && !primary && TargetSurface != nullptr &&
            MovieShell.PrimarySurface != nullptr) {
            const Point2D origin = Movie_Window_Origin();
            MovieShell.PrimarySurface->Copy_From_Rect(
                TRect<int>(Destination.X + origin.X, Destination.Y + origin.Y, Destination.Width, Destination.Height),
                *TargetSurface, Destination, false, false);
        }
        // A key other than the Escape release is taken out and dropped. With NoInterrupt set, keys
        // are left alone until the final clear.
        if (!NoInterrupt && Movie_Keyboard_Check()) {
            if (Movie_Keyboard_Get() == KEY_ESCAPE_RELEASED) {
                break;
            }
        }
    }
    Movie_Keyboard_Clear();
}
