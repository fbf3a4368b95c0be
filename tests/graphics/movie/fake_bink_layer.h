#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "graphics/movie/bink_movie.h"

// A scripted movie library for the wrapper: movies of any size and rate
// whose frames fall due on the program clock, with every call recorded.
namespace fake_bink {

inline uint32_t Now = 0;
// A running clock moves on by 20 ms at every read.
inline bool Running = false;
inline uint32_t Clock()
{
    return Running ? Now += 20 : Now;
}

struct Movie : BINK {};

struct Script {
    // The next movie opened.
    uint32_t Width = 64;
    uint32_t Height = 48;
    uint32_t Frames = 10;
    uint32_t FrameRate = 15;
    uint32_t FrameRateDiv = 1;
    bool Fail = false;

    // What the wrapper did.
    std::string OpenedName;
    BinkReader* Reader = nullptr;
    int Opens = 0;
    int Closes = 0;
    int Frames_Done = 0;
    std::vector<int32_t> Pauses;
    std::vector<int32_t> Volumes;
    std::vector<uint32_t> Gotos;
    struct Copy {
        int32_t X, Y;
        uint32_t Flags;
    };
    std::vector<Copy> Copies;

    // Playing state.
    uint32_t Start = 0;
    bool Paused = false;
    uint32_t PausedAt = 0;
};
inline Script State;

inline uint32_t Frame_Msec(const BINK* bink)
{
    return bink->FrameRate == 0 ? 1000 : 1000 * bink->FrameRateDiv / bink->FrameRate;
}

inline HBINK Open_Movie()
{
    if (State.Fail) {
        return nullptr;
    }
    auto* movie = new Movie;
    movie->Width = State.Width;
    movie->Height = State.Height;
    movie->Frames = State.Frames;
    movie->FrameRate = State.FrameRate;
    movie->FrameRateDiv = State.FrameRateDiv;
    State.Start = Now;
    ++State.Opens;
    return movie;
}

inline BinkLayerCalls Layer()
{
    BinkLayerCalls calls = Real_Bink_Layer();
    calls.Open_Name = [](const char* name, uint32_t) {
        State.OpenedName = name;
        return Open_Movie();
    };
    calls.Open_Reader = [](BinkReader* reader, uint32_t flags) -> HBINK {
        if (flags != BINKFILEHANDLE) {
            return nullptr;
        }
        State.Reader = reader;
        return Open_Movie();
    };
    calls.Get_Error = []() { return "scripted failure"; };
    calls.Close = [](HBINK bink) {
        ++State.Closes;
        delete static_cast<Movie*>(bink);
    };
    calls.Set_Sound_System = [](BINKSNDSYSOPEN, void*) { return int32_t{1}; };
    calls.Set_Volume = [](HBINK, int32_t volume) { State.Volumes.push_back(volume); };
    calls.Wait = [](HBINK bink) -> int32_t {
        return State.Paused || Now - State.Start < bink->FrameNum * Frame_Msec(bink) ? 1 : 0;
    };
    calls.Do_Frame = [](HBINK) {
        ++State.Frames_Done;
        return int32_t{0};
    };
    calls.Copy_To_Buffer = [](HBINK, void*, int32_t, uint32_t, int32_t x, int32_t y, uint32_t flags) {
        State.Copies.push_back({x, y, flags});
        return int32_t{0};
    };
    calls.Next_Frame = [](HBINK bink) { ++bink->FrameNum; };
    calls.Goto = [](HBINK bink, uint32_t frame, int32_t) {
        State.Gotos.push_back(frame);
        bink->FrameNum = frame < bink->Frames ? frame : bink->Frames;
        // The frame gone to is due at once.
        State.Start = Now - bink->FrameNum * Frame_Msec(bink);
    };
    calls.Pause = [](HBINK, int32_t pause) {
        State.Pauses.push_back(pause);
        // The clock stands still while paused.
        if (pause != 0 && !State.Paused) {
            State.PausedAt = Now;
        } else if (pause == 0 && State.Paused) {
            State.Start += Now - State.PausedAt;
        }
        State.Paused = pause != 0;
        return pause;
    };
    calls.DD_Surface_Type = [](IDirectDrawSurface*) { return int32_t(BINKSURFACE565); };
    return calls;
}

// Puts the scripted library in place with a fresh script and a hand clock.
inline void Install()
{
    State = Script();
    Now = 1000;
    Running = false;
    Set_Clock_Source(&Clock);
    BinkLayer = Layer();
}

inline void Uninstall()
{
    BinkLayer = Real_Bink_Layer();
    Set_Clock_Source(nullptr);
}

}  // namespace fake_bink
