#pragma once
#include <cstdint>

#include "foundation/rect.h"
#include "graphics/movie/subtitles.h"

class BinkMovieClass;
class Surface;
struct VQMovie;

// One playable movie, driven frame by frame by its owner (the radar, a
// dialog's movie window) without knowing its format. Every operation of the
// base does nothing and answers 0 or false.
class MovieHandle {
public:
    MovieHandle() = default;
    MovieHandle(const MovieHandle&) = delete;
    MovieHandle& operator=(const MovieHandle&) = delete;
    virtual ~MovieHandle() = default;

    // Shows the next frame when it is due; true when a new frame reached
    // the surface.
    virtual bool Advance_Frame() { return false; }
    virtual void Pause(bool /*pause*/) {}
    // Plays to the end, or until interrupted, pumping the window's messages.
    virtual void Play() {}
    virtual bool Is_Finished() { return false; }
    // The picture's top-left corner on the surface.
    virtual void Set_Position(int /*x*/, int /*y*/) {}
    virtual void Set_Frame(int /*frame*/) {}
    virtual void Set_Subtitles(SubTitleCallback /*callback*/) {}
    virtual int Milliseconds_Per_Frame() { return 0; }
    // Shows the current picture again.
    virtual void Draw() {}

    // While the radar plays this movie it keeps the game paused.
    bool PauseGame = false;
    int32_t Width = 0;
    int32_t Height = 0;
};

// The handle whose Play is running; null when none.
extern MovieHandle* CurrentMovieHandle;

// A VQA movie through the glue; owns the movie record.
class VQMovieHandle : public MovieHandle {
public:
    explicit VQMovieHandle(VQMovie* movie);
    ~VQMovieHandle() override;

    bool Advance_Frame() override;
    void Pause(bool pause) override;
    void Play() override;
    bool Is_Finished() override { return Finished; }
    void Set_Position(int x, int y) override;
    void Set_Frame(int frame) override;
    void Set_Subtitles(SubTitleCallback callback) override;
    // Every VQA movie is stepped at the game's rate.
    int Milliseconds_Per_Frame() override { return 33; }
    void Draw() override;

    VQMovie* Movie;
    // The movie ended or its player failed.
    bool Finished = false;
};

// A Bink movie through the wrapper; owns the wrapper.
class BinkMovieHandle : public MovieHandle {
public:
    explicit BinkMovieHandle(BinkMovieClass* movie);
    ~BinkMovieHandle() override;

    bool Advance_Frame() override;
    void Pause(bool pause) override;
    void Play() override;
    bool Is_Finished() override;
    void Set_Position(int x, int y) override;
    void Set_Frame(int frame) override;
    void Set_Subtitles(SubTitleCallback callback) override;
    int Milliseconds_Per_Frame() override;
    void Draw() override;

    BinkMovieClass* Movie;
};

// A handle for the movie of that base name drawing into the surface: the
// Bink form when a Bink file exists, else the VQA form placed at the
// rectangle (null: the whole surface). Null when there is no surface, no
// file, or the movie cannot be opened.
MovieHandle* Create_Movie_Handle(const char* name, Surface* surface, const TRect<int>* rect);
