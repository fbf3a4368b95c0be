#pragma once
#include <cstdint>

// The movie-library calls the game makes: open a movie, step it frame by
// frame at its own rate, copy the current frame into a 16-bit buffer in the
// screen's pixel format, and play its sound through a sound system chosen
// beforehand. Any container and codec the system's decoders know can be
// opened. Main thread only.
//
// Frames count from 0: FrameNum is the frame that BinkDoFrame decodes next,
// BinkNextFrame moves on, and the movie has ended once FrameNum reaches
// Frames. Frame times are kept on the program clock (Get_Msec_Count), which
// starts for a movie at its first BinkWait or BinkDoFrame, so a movie opened
// early does not hurry to catch up when it is finally played.

class IDirectDrawSurface;

// Pixel formats of BinkCopyToBuffer (the low bits of its flags).
constexpr uint32_t BINKSURFACE555 = 9;
constexpr uint32_t BINKSURFACE565 = 10;
constexpr uint32_t BINKSURFACEMASK = 15;
// BinkCopyToBuffer: the whole frame rather than what changed. Every copy here
// is of the whole frame, so this is accepted and changes nothing.
constexpr uint32_t BINKSURFACECOPYALL = 0x80000000u;
// BinkOpen: read through the reader given instead of opening a name.
constexpr uint32_t BINKFILEHANDLE = 0x00800000u;

// The bytes of one movie: an open file, or a stretch of a larger one.
// Positions count from the reader's own start.
class BinkReader {
public:
    BinkReader() = default;
    BinkReader(const BinkReader&) = delete;
    BinkReader& operator=(const BinkReader&) = delete;
    virtual ~BinkReader() = default;

    // Bytes read into buffer, 0 at the end or on failure.
    virtual int32_t Read(void* buffer, int32_t size) = 0;
    // Moves to position; the position reached, or -1 on failure.
    virtual int64_t Seek(int64_t position) = 0;
    // The size in bytes, or -1 when unknown.
    virtual int64_t Size() = 0;
};

// The sound of one movie as it is decoded: interleaved signed 16-bit samples
// at the rate and channel count (1 or 2) the track was opened with.
class BinkSoundTrack {
public:
    BinkSoundTrack() = default;
    BinkSoundTrack(const BinkSoundTrack&) = delete;
    BinkSoundTrack& operator=(const BinkSoundTrack&) = delete;
    virtual ~BinkSoundTrack() = default;

    virtual void Write(const int16_t* samples, int32_t frames) = 0;
    // 0 is silent, 32768 the recorded level.
    virtual void Set_Volume(int32_t volume) = 0;
    virtual void Pause(bool pause) = 0;
    // Drops what is queued and not yet heard (the movie jumped).
    virtual void Flush() = 0;
};

// Opens a movie's sound track; null when the movie is to play silently.
using BINKSNDOPEN = BinkSoundTrack* (*)(int32_t rate, int32_t channels);
// Picks a sound system for the param it is given (see BinkSetSoundSystem).
using BINKSNDSYSOPEN = BINKSNDOPEN (*)(void* param);

// The sound system of the movies opened from now on: open(param) gives the
// track opener. A null open, or one that gives null, plays movies silently.
// Nonzero when a sound system is set.
int32_t BinkSetSoundSystem(BINKSNDSYSOPEN open, void* param);
// The sound system of DirectSound; param is the IDirectSound object.
BINKSNDOPEN BinkOpenDirectSound(void* param);

struct BINK {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t Frames = 0;
    uint32_t FrameNum = 0;
    // Frames per second: FrameRate / FrameRateDiv.
    uint32_t FrameRate = 0;
    uint32_t FrameRateDiv = 1;

    BINK(const BINK&) = delete;
    BINK& operator=(const BINK&) = delete;

protected:
    BINK() = default;
    ~BINK() = default;
};
using HBINK = BINK*;

// Opens the movie of that name; null (reason in BinkGetError) when the file
// is missing or holds no playable picture.
HBINK BinkOpen(const char* name, uint32_t flags);
// Opens the movie the reader holds, from the reader's start; the reader
// stays the caller's and must outlive the movie.
HBINK BinkOpen(BinkReader* reader, uint32_t flags);
// Why the last open failed.
const char* BinkGetError();
void BinkClose(HBINK bink);

// 0 silent, 32768 the recorded level, up to 65536.
void BinkSetVolume(HBINK bink, int32_t volume);
// Nonzero while the next frame is not yet due (always while paused).
int32_t BinkWait(HBINK bink);
// Decodes frame FrameNum; 0 when it is ready to copy.
int32_t BinkDoFrame(HBINK bink);
// Copies the decoded frame to (x, y) of a buffer of rows of pitch bytes and
// height rows, in the pixel format of flags; what falls outside the buffer
// is cut off. 0 when something was copied.
int32_t BinkCopyToBuffer(HBINK bink, void* dest, int32_t pitch, uint32_t height, int32_t x, int32_t y,
                         uint32_t flags);
void BinkNextFrame(HBINK bink);
// Makes frame the next to decode (Frames or more: the end), due at once.
// Every jump lands on the exact frame, whatever the flags.
void BinkGoto(HBINK bink, uint32_t frame, int32_t flags);
// Stops or restarts the movie's clock and sound; returns the new state.
int32_t BinkPause(HBINK bink, int32_t pause);

// The BinkCopyToBuffer pixel format of a DirectDraw surface, or -1 when it
// is not one of the 16-bit formats.
int32_t BinkDDSurfaceType(IDirectDrawSurface* surface);
