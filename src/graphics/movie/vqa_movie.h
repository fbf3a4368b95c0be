#pragma once
#include <cstdint>

#include "foundation/rect.h"

class SubTitleManager;
class Surface;
class VQAClass;

// The game's record of one open VQA movie: its player, the surface the
// frames are drawn into, the picture's place on that surface and on the
// screen, its play parameters and its subtitles.
struct VQMovie {
    VQMovie() = default;
    VQMovie(const VQMovie&) = delete;
    VQMovie& operator=(const VQMovie&) = delete;
    // Closes the movie when that was not done.
    ~VQMovie();

    VQAClass* Player = nullptr;  // owned
    int32_t Reserved = -1;
    Surface* Target = nullptr;
    // Read with VQAOPT_GLUE_RECORD_PLAY only.
    int32_t PlayMode = 0;  // 1: a loop or a range
    int32_t StartFrame = 0;
    int32_t StopFrame = 0;  // -1 or above: the stop frame
    int32_t RangeFlag = 0;  // with play mode 1: 0 a loop, else a frame range
    int32_t RepeatCount = 1;
    int32_t LoopNumber = 0;
    TRect<int> SourceRect;  // the picture on the surface
    TRect<int> DestRect;    // the picture on the screen, in window coordinates
    bool Reserved2 = false;
    bool IsOpen = false;
    SubTitleManager* Subtitles = nullptr;  // owned
};

// The movie being played or advanced; the frame callbacks work on it.
extern VQMovie* CurrentVQAMovie;

// Opens the movie (a base name, found in the archives or the data folders)
// for drawing into the surface. Empty rectangles (all four values 0) mean
// the whole picture and the picture centred on the surface; both are cut to
// the picture and the surface. volume is 0 to 255. With screen_copy, every
// frame shown is copied to the screen with its subtitles. Null on failure.
VQMovie* Open_VQA_Movie(const char* name, Surface* surface, const TRect<int>& source, const TRect<int>& dest,
                        int32_t volume, bool screen_copy);
// Plays to the end (Escape ends it unless no_interrupt); nothing when a
// movie is current. theme -1: no music.
void Play_VQA_Movie(VQMovie* movie, bool hide_mouse, int32_t theme, bool no_interrupt);
// One step of the movie when no other is current; true when a frame was
// shown.
bool Advance_VQA_Movie(VQMovie* movie, bool& finished);
bool Is_VQA_Movie_Current();
void Pause_VQA_Movie(VQMovie* movie);
void Unpause_VQA_Movie(VQMovie* movie);
// Clears the window and copies the current movie's picture to the screen.
void Draw_Current_VQA_Movie();
// Closes the player and frees it and the subtitles; the record stays for
// its owner to delete.
void Close_VQA_Movie(VQMovie* movie);

// The frame callbacks, on the current movie.
void* VQA_Movie_Lock();
void VQA_Movie_Unlock();
// Picture into the hidden page, subtitles over it, then the page to the
// screen (scaled when the destination is larger).
void VQA_Movie_Screen_Draw();
// The picture straight to the screen, without subtitles.
void VQA_Movie_Screen_Copy();
