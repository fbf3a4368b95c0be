#pragma once
#include <cstdint>
#include <memory>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "graphics/movie/raw_file_bink_reader.h"
#include "graphics/movie/subtitles.h"
#include "platform/movie/bink.h"

class Surface;

// The movie-library calls the wrapper makes, so that a test can put a
// scripted library in their place. They start as the real library.
struct BinkLayerCalls {
    HBINK (*Open_Name)(const char* name, uint32_t flags);
    HBINK (*Open_Reader)(BinkReader* reader, uint32_t flags);
    const char* (*Get_Error)();
    void (*Close)(HBINK bink);
    int32_t (*Set_Sound_System)(BINKSNDSYSOPEN open, void* param);
    void (*Set_Volume)(HBINK bink, int32_t volume);
    int32_t (*Wait)(HBINK bink);
    int32_t (*Do_Frame)(HBINK bink);
    int32_t (*Copy_To_Buffer)(HBINK bink, void* dest, int32_t pitch, uint32_t height, int32_t x, int32_t y,
                              uint32_t flags);
    void (*Next_Frame)(HBINK bink);
    void (*Goto)(HBINK bink, uint32_t frame, int32_t flags);
    int32_t (*Pause)(HBINK bink, int32_t pause);
    int32_t (*DD_Surface_Type)(IDirectDrawSurface* surface);
};
extern BinkLayerCalls BinkLayer;
// The real library's calls.
BinkLayerCalls Real_Bink_Layer();

// One Bink movie for the game: opened loose from disk or from inside an
// archive, its sound at the player's voice volume, frames decoded at the
// movie's own rate into a surface with the subtitles over them, paused
// while the game window is away. Main thread only.
class BinkMovieClass {
public:
    // The Escape key as KeyboardClass::Get reports its release.
    static constexpr int32_t KEY_ESCAPE_RELEASED = 0x81B;

    // Draws into the primary or the hidden page, centred (see Open).
    explicit BinkMovieClass(const char* name);
    BinkMovieClass(const char* name, Surface* surface);
    BinkMovieClass(const BinkMovieClass&) = delete;
    BinkMovieClass& operator=(const BinkMovieClass&) = delete;
    ~BinkMovieClass();

    // Opens a movie by base name, loose in the data folders first, then in
    // the archives. A name with a folder, a drive or "..", or a movie
    // without a picture (width or height 0), is refused. Without a surface
    // of its own the movie goes to the hidden page when it has subtitles,
    // else to the primary surface, centred.
    bool Open(const char* name);
    void Close();
    bool Is_Open() const { return Movie != nullptr; }

    // Places the picture's top-left corner, cut to the surface.
    void Set_Position(int x, int y);
    void Set_Frame(int frame);
    int Milliseconds_Per_Frame() const;
    void Set_Subtitle_Callback(SubTitleCallback callback);
    void Pause(bool pause);
    bool Is_Finished() const;
    // Movie time in 1/60 s.
    uint32_t Get_Time() const;

    // Decodes and shows the next frame when it is due; true when a new frame
    // reached the surface.
    bool Advance_Frame();
    bool Advance_At(Surface* surface, int x, int y);
    // Shows the current frame again.
    void Draw();
    void Copy_Frame(Surface* surface, int x, int y);
    void Copy_Frame(Surface* surface, int x, int y, bool whole_frame);
    // Follows the window's focus, then draws again.
    void Refresh();
    void Draw_Subtitles(Surface* surface);
    // Plays to the end, or until Escape when interruptible, pumping the
    // window's messages.
    void Play();

    // Frames per second, at least 1 (a slower movie counts as 1).
    uint32_t Frames_Per_Second() const;

    bool NoInterrupt = false;
    HBINK Movie = nullptr;
    uint32_t CopyType = 0;
    Surface* TargetSurface = nullptr;
    TRect<int> Destination;
    std::unique_ptr<SubTitleManager> Subtitles;
    int32_t TicksPerFrame = 0;
    // The archive the movie is read from, open while the movie is.
    RawFileBinkReader ArchiveFile;
    bool Active = true;

    // The voice volume last given to the library.
    static float LastVolume;

private:
    // False while the window is away (paused once, resumed once).
    bool Follow_Focus();
    void Apply_Volume();
    bool Is_Primary(const Surface* surface) const;
    // Where the picture's top-left lands on surface: the destination, moved
    // by the window's origin on the primary surface.
    Point2D Position_On(const Surface* surface) const;
    // The subtitle band over a picture whose top-left is at (x, y).
    void Draw_Subtitles_At(Surface* surface, int x, int y);
};
