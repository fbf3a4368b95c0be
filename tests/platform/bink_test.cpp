#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "io/temp_folder.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/memory_video.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/null_sound.h"
#include "platform/movie/bink.h"
#include "platform/movie_maker.h"

namespace {

// The time in milliseconds that the movies see. It moves only when a test changes it, so the waits
// give the same answers on every run.
uint32_t Now = 0;
uint32_t Manual_Clock()
{
    return Now;
}

// What a movie handed to the recording sound system.
struct Recorded {
    int32_t Rate = 0;
    int32_t Channels = 0;
    // Starts at a value no test sets, so a volume given while the movie opens can be seen.
    int32_t Volume = -1;
    bool Paused = false;
    int Flushes = 0;
    std::vector<int16_t> Samples;
};
// Shared by the opener and the track, neither of which is handed the Recorded object. It points
// into the running test, so that object must outlive the movie that writes to it.
Recorded* Recording = nullptr;

class RecordingTrack : public BinkSoundTrack {
public:
    void Write(const int16_t* samples, int32_t frames) override
    {
        // A frame holds one sample per channel, so 100 stereo frames are 200 samples.
        Recording->Samples.insert(Recording->Samples.end(), samples, samples + frames * Recording->Channels);
    }
    void Set_Volume(int32_t volume) override { Recording->Volume = volume; }
    void Pause(bool pause) override { Recording->Paused = pause; }
    void Flush() override { ++Recording->Flushes; }
};

BinkSoundTrack* Open_Recording(int32_t rate, int32_t channels)
{
    Recording->Rate = rate;
    Recording->Channels = channels;
    return new RecordingTrack;
}

// Remembers where to record before it hands out the opener, which writes the rate and channels
// there at once.
BINKSNDOPEN Recording_System(void* param)
{
    Recording = static_cast<Recorded*>(param);
    return &Open_Recording;
}

// Lets a Movie close itself when a test ends early. A unique_ptr does not call its deleter on
// null, so a failed open is not closed.
struct MovieCloser {
    void operator()(BINK* bink) const { BinkClose(bink); }
};
using Movie = std::unique_ptr<BINK, MovieCloser>;

// A movie held in memory.
class MemoryReader : public BinkReader {
public:
    explicit MemoryReader(std::vector<uint8_t> bytes) : Bytes(std::move(bytes)) {}
    int32_t Read(void* buffer, int32_t size) override
    {
        // Seek cuts a position past the end to the size, so the remainder does not wrap around
        // there and the read returns 0. A read near the end is short: 100 bytes asked for with 30
        // left gives 30.
        const size_t count = std::min<size_t>(size_t(size), Bytes.size() - At);
        std::memcpy(buffer, Bytes.data() + At, count);
        At += count;
        return int32_t(count);
    }
    int64_t Seek(int64_t position) override
    {
        At = size_t(std::min<int64_t>(position, int64_t(Bytes.size())));
        return int64_t(At);
    }
    int64_t Size() override { return int64_t(Bytes.size()); }

private:
    std::vector<uint8_t> Bytes;
    size_t At = 0;
};

// The files are costly to make, so they are made once per suite and shared; a test that needs a
// damaged file writes it under another name.
class BinkStandIn : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Without ffmpeg the folder stays null, and SetUp takes that as the sign to skip each
        // test.
        if (Have_FFmpeg()) {
            Folder = new TempFolder;
        }
    }
    static void TearDownTestSuite()
    {
        delete Folder;
        Folder = nullptr;
    }

    void SetUp() override
    {
        if (Folder == nullptr) {
            GTEST_SKIP() << "no ffmpeg command";
        }
        Now = 1000;
        // Set before a test opens its movie, so that no real time gets into its schedule.
        Set_Clock_Source(&Manual_Clock);
        BinkSetSoundSystem(nullptr, nullptr);
    }
    void TearDown() override
    {
        BinkSetSoundSystem(nullptr, nullptr);
        Set_Clock_Source(nullptr);
    }

    // The test file of that name, made on first use.
    static std::string File(const std::string& name)
    {
        const std::string path = *Folder / name;
        // A file already there is used again. The name picks the kind: tone.wav has sound only,
        // pattern.mkv is MPEG-4, and other names become a lossless AVI.
        if (!std::filesystem::exists(path)) {
            const bool made = name == "tone.wav" ? Make_Test_Sound(path)
                                                 : Make_Test_Movie(path, name == "pattern.mkv" ? MPEG4_MKV : LOSSLESS_AVI);
            EXPECT_TRUE(made) << "ffmpeg could not make " << name;
        }
        return path;
    }

    static Movie Open(const std::string& name)
    {
        // Only these names are made on demand. Others are opened as they are, so "missing.bik"
        // stays missing and "noise.bik" keeps the bytes its test wrote.
        const bool made = name.rfind("pattern", 0) == 0 || name == "tone.wav";
        // The temporary path lives until the end of the whole expression, so its characters are
        // valid throughout BinkOpen.
        return Movie(BinkOpen((made ? File(name) : *Folder / name).c_str(), 0));
    }

    // Decodes the current frame into a 64 × 48 buffer of 5-6-5 pixels.
    static std::vector<uint16_t> Picture(BINK* bink)
    {
        std::vector<uint16_t> pixels(MOVIE_WIDTH * MOVIE_HEIGHT, 0);
        EXPECT_EQ(BinkDoFrame(bink), 0);
        // The pitch is in bytes, hence the width times 2 for 16-bit pixels.
        EXPECT_EQ(BinkCopyToBuffer(bink, pixels.data(), MOVIE_WIDTH * 2, MOVIE_HEIGHT, 0, 0, BINKSURFACE565), 0);
        return pixels;
    }

    // The grey level of the bottom right quarter: 16 × the frame shown.
    static int Shown_Frame(const std::vector<uint16_t>& pixels)
    {
        // Reads the middle of that quarter, away from its blurred edges. Rounding takes up small
        // losses from coding and from 6-bit green: a level of 83 gives 5.19 and so frame 5.
        return int(std::lround(From_565(pixels[36 * MOVIE_WIDTH + 48]).Green / 16.0));
    }

    static TempFolder* Folder;
};
TempFolder* BinkStandIn::Folder = nullptr;

TEST_F(BinkStandIn, OpensEachContainerAndPlaysItToItsEnd)
{
    for (const char* name : {"pattern.avi", "pattern.mkv"}) {
        SCOPED_TRACE(name);
        Movie movie = Open(name);
        ASSERT_NE(movie, nullptr) << BinkGetError();
        EXPECT_EQ(movie->Width, 64u);
        EXPECT_EQ(movie->Height, 48u);
        EXPECT_EQ(movie->Frames, 15u);
        // The rate is a fraction, so only the quotient is fixed and not its two parts.
        EXPECT_EQ(movie->FrameRate / movie->FrameRateDiv, 15u);
        EXPECT_EQ(movie->FrameNum, 0u);
        for (int frame = 0; frame < MOVIE_FRAMES; ++frame) {
            EXPECT_EQ(Shown_Frame(Picture(movie.get())), frame);
            BinkNextFrame(movie.get());
        }
        // Frames count from 0, so FrameNum is now one past the last, where there is nothing left
        // to decode.
        EXPECT_EQ(movie->FrameNum, movie->Frames);
        EXPECT_NE(BinkDoFrame(movie.get()), 0);
    }
}

TEST_F(BinkStandIn, CopiesThePictureInTheScreenFormat)
{
    Movie movie = Open("pattern.avi");
    ASSERT_NE(movie, nullptr) << BinkGetError();
    BinkGoto(movie.get(), 5, 1);
    // Decoded once and copied twice below, so a copy must not use up the picture.
    ASSERT_EQ(BinkDoFrame(movie.get()), 0);

    // A larger buffer: the picture lands at (8, 6) and nothing else changes.
    constexpr int WIDE = 80;
    constexpr int HIGH = 60;
    for (uint32_t type : {BINKSURFACE565, BINKSURFACE555}) {
        SCOPED_TRACE(type);
        // A marker value that shows which pixels the copy left alone. The picture ends at column
        // 72 and row 54, so there is a border on all four sides.
        std::vector<uint16_t> buffer(WIDE * HIGH, 0xABCD);
        // The flag added to the type must not disturb the choice of pixel format.
        ASSERT_EQ(BinkCopyToBuffer(movie.get(), buffer.data(), WIDE * 2, HIGH, 8, 6, type | BINKSURFACECOPYALL), 0);
        for (int y = 0; y < HIGH; ++y) {
            for (int x = 0; x < WIDE; ++x) {
                const uint16_t pixel = buffer[y * WIDE + x];
                const bool inside = x >= 8 && x < 8 + MOVIE_WIDTH && y >= 6 && y < 6 + MOVIE_HEIGHT;
                if (!inside) {
                    ASSERT_EQ(pixel, 0xABCD) << x << "," << y;
                }
            }
        }
        // The middles of the four quarters, then two points near opposite corners that would show
        // a shifted picture. Point (61, 45) lies at (69, 51) in the buffer.
        for (auto [x, y] : {std::pair{16, 12}, {48, 12}, {16, 36}, {48, 36}, {2, 2}, {61, 45}}) {
            const MovieColor got = type == BINKSURFACE565 ? From_565(buffer[(y + 6) * WIDE + x + 8])
                                                           : From_555(buffer[(y + 6) * WIDE + x + 8]);
            const MovieColor want = Expected_Color(x, y, 5);
            EXPECT_TRUE(Near(got, want)) << x << "," << y << ": " << got.Red << " " << got.Green << " " << got.Blue;
        }
    }
}

TEST_F(BinkStandIn, CutsTheCopyToTheBuffer)
{
    Movie movie = Open("pattern.avi");
    ASSERT_NE(movie, nullptr) << BinkGetError();
    // The uncut copy, against which each cut one is compared pixel by pixel.
    const std::vector<uint16_t> whole = Picture(movie.get());

    struct Case {
        int X;
        int Y;
        int Pitch;  // bytes
        uint32_t Rows;
        uint32_t Type;
        bool Copied;
    };
    const Case cases[] = {
        {-10, -5, 64 * 2, 48, BINKSURFACE565, true},  // off the top left corner
        {50, 40, 64 * 2, 48, BINKSURFACE565, true},   // off the bottom right corner
        {0, 0, 20 * 2, 10, BINKSURFACE565, true},     // a buffer smaller than the picture
        {64, 0, 64 * 2, 48, BINKSURFACE565, false},   // wholly to the right
        {0, -48, 64 * 2, 48, BINKSURFACE565, false},  // wholly above
        {0, 0, 1, 48, BINKSURFACE565, false},         // no whole pixel per row
        {0, 0, 64 * 2, 48, 3, false},                 // not a 16-bit format
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y << " pitch " << c.Pitch << " type " << c.Type);
        // A pitch of 1 byte holds no pixel and would make an empty buffer, so at least one column
        // is allocated. The loop over x then does nothing, and that case checks the result alone.
        const int columns = std::max(c.Pitch / 2, 1);
        std::vector<uint16_t> buffer(size_t(columns) * c.Rows, 0xABCD);
        EXPECT_EQ(BinkCopyToBuffer(movie.get(), buffer.data(), c.Pitch, c.Rows, c.X, c.Y, c.Type) == 0, c.Copied);
        for (int y = 0; y < int(c.Rows); ++y) {
            for (int x = 0; x < c.Pitch / 2; ++x) {
                // From buffer to picture coordinates: with the copy at (-10, -5), buffer pixel (0,
                // 0) shows picture pixel (10, 5). At (50, 40) only 14 × 8 pixels are covered.
                const int px = x - c.X;
                const int py = y - c.Y;
                const bool covered = c.Copied && px >= 0 && px < MOVIE_WIDTH && py >= 0 && py < MOVIE_HEIGHT;
                ASSERT_EQ(buffer[size_t(y) * columns + x], covered ? whole[py * MOVIE_WIDTH + px] : 0xABCD)
                    << x << "," << y;
            }
        }
    }
}

TEST_F(BinkStandIn, GoesToAnyFrameForwardOrBack)
{
    for (const char* name : {"pattern.avi", "pattern.mkv"}) {
        SCOPED_TRACE(name);
        Movie movie = Open(name);
        ASSERT_NE(movie, nullptr) << BinkGetError();
        // Steps forward, back and to both ends. MPEG-4 frames can build on earlier ones, so the
        // picture is checked as well as the number: a jump that skipped needed frames would have
        // the right FrameNum and the wrong image.
        for (uint32_t frame : {7u, 9u, 2u, 0u, 14u}) {
            BinkGoto(movie.get(), frame, 1);
            EXPECT_EQ(movie->FrameNum, frame);
            EXPECT_EQ(Shown_Frame(Picture(movie.get())), int(frame));
        }
        // Past the end, the jump stops at Frames, the same state as after playing to the end.
        BinkGoto(movie.get(), 40, 1);
        EXPECT_EQ(movie->FrameNum, movie->Frames);
        EXPECT_NE(BinkDoFrame(movie.get()), 0);
    }
}

TEST_F(BinkStandIn, TimesFramesByTheClockFromTheFirstWait)
{
    Movie movie = Open("pattern.avi");
    ASSERT_NE(movie, nullptr) << BinkGetError();
    BINK* bink = movie.get();
    Now += 5000;  // time before the first wait does not count
    // The first wait starts the schedule and finds frame 0 due.
    EXPECT_EQ(BinkWait(bink), 0);
    Picture(bink);
    BinkNextFrame(bink);
    // Frame 1 is due 1000 / 15 ms later.
    Now += 66;
    // 1000 / 15 is 66.7 ms, so 66 is just too early and 67 is enough.
    EXPECT_NE(BinkWait(bink), 0);
    Now += 1;
    EXPECT_EQ(BinkWait(bink), 0);
    BinkNextFrame(bink);

    // Paused, no frame is due; the pause does not count once it ends.
    EXPECT_EQ(BinkPause(bink, 1), 1);
    Now += 1000;
    EXPECT_NE(BinkWait(bink), 0);
    EXPECT_EQ(BinkPause(bink, 0), 0);
    EXPECT_NE(BinkWait(bink), 0);
    // Frame 2 is due 133.3 ms from the start. Without the paused second 67 + 67 = 134 ms have
    // passed; had it counted, the wait just above would already have returned 0.
    Now += 67;
    EXPECT_EQ(BinkWait(bink), 0);

    // A movie left alone for long carries on from now rather than racing.
    Now += 3000;
    EXPECT_EQ(BinkWait(bink), 0);
    BinkNextFrame(bink);
    // On the old schedule the next frame would be seconds late and due at once. That it must be
    // waited for shows that the schedule was started afresh.
    EXPECT_NE(BinkWait(bink), 0);
    Now += 67;
    EXPECT_EQ(BinkWait(bink), 0);

    // A jump makes its frame due at once.
    BinkGoto(bink, 10, 1);
    EXPECT_EQ(BinkWait(bink), 0);
}

TEST_F(BinkStandIn, HandsTheSoundToTheSoundSystem)
{
    Recorded recorded;
    ASSERT_NE(BinkSetSoundSystem(&Recording_System, &recorded), 0);
    // Declared after the recording, so it is closed first, while the track can still write there.
    Movie movie = Open("pattern.avi");
    ASSERT_NE(movie, nullptr) << BinkGetError();
    EXPECT_EQ(recorded.Rate, MOVIE_SOUND_RATE);
    EXPECT_EQ(recorded.Channels, 1);
    // No test code has set a volume yet, so this comes from opening the movie.
    EXPECT_EQ(recorded.Volume, 32768);
    BinkSetVolume(movie.get(), 16384);
    EXPECT_EQ(recorded.Volume, 16384);
    BinkPause(movie.get(), 1);
    EXPECT_TRUE(recorded.Paused);
    BinkPause(movie.get(), 0);
    EXPECT_FALSE(recorded.Paused);

    for (int frame = 0; frame < MOVIE_FRAMES; ++frame) {
        ASSERT_EQ(BinkDoFrame(movie.get()), 0);
        BinkNextFrame(movie.get());
    }
    // Most of the second of 440 Hz tone (the last packets may follow the
    // last frame): count its rising zero crossings.
    const std::vector<int16_t>& samples = recorded.Samples;
    // 15 frames at 15 a second make one second of sound; a fifth of it may still be missing.
    ASSERT_GT(samples.size(), size_t(MOVIE_SOUND_RATE * 8 / 10));
    ASSERT_LE(samples.size(), size_t(MOVIE_SOUND_RATE));
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        // A sine rises through zero once per period, so the count gives the frequency.
        crossings += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
    }
    // Divides by the length really heard: 0.9 s with 396 crossings is still 440 a second.
    const double seconds = double(samples.size()) / MOVIE_SOUND_RATE;
    EXPECT_NEAR(crossings / seconds, 440.0, 5.0);

    // Going back drops what is queued, and frames passed over are not heard.
    const size_t heard = samples.size();
    BinkGoto(movie.get(), 12, 1);
    EXPECT_EQ(recorded.Flushes, 1);
    recorded.Samples.clear();
    ASSERT_EQ(BinkDoFrame(movie.get()), 0);
    // Frame 12 alone brings far less than half. Had the sound of frames 0 to 11 been played on the
    // way, it would be most of the movie.
    EXPECT_LT(recorded.Samples.size(), heard / 2);
}

TEST_F(BinkStandIn, PlaysTheSoundThroughDirectSound)
{
    NullSoundBackend device;
    Set_Sound_Backend(&device);
    IDirectSound* sound = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
    ASSERT_NE(BinkSetSoundSystem(&BinkOpenDirectSound, sound), 0);
    {
        Movie movie = Open("pattern.avi");
        ASSERT_NE(movie, nullptr) << BinkGetError();
        // Decoding puts the sound into the buffer, so some frames must be played before the device
        // is asked to mix.
        for (int frame = 0; frame < 5; ++frame) {
            ASSERT_EQ(BinkDoFrame(movie.get()), 0);
            BinkNextFrame(movie.get());
        }
        device.Advance(2205);
        int loudest = 0;
        for (int16_t sample : device.Mixed) {
            loudest = std::max(loudest, std::abs(int(sample)));
        }
        // Well above rounding noise, so it is the tone that is heard.
        EXPECT_GT(loudest, 1000);

        // Paused, the buffer is silent.
        BinkPause(movie.get(), 1);
        device.Advance(2205);
        for (int16_t sample : device.Mixed) {
            ASSERT_EQ(sample, 0);
        }
    }
    // The movie was closed with the block above, while its DirectSound object still existed. The
    // object goes next, and the device last, as it is a local that the backend setting points to.
    BinkSetSoundSystem(nullptr, nullptr);
    sound->Release();
    Set_Sound_Backend(nullptr);
}

TEST_F(BinkStandIn, ReadsThroughAReader)
{
    // Declared before the movie so that it outlives it: the movie goes on reading from it at each
    // seek and frame.
    MemoryReader reader(Read_Bytes(File("pattern.avi")));
    Movie movie(BinkOpen(&reader, BINKFILEHANDLE));
    ASSERT_NE(movie, nullptr) << BinkGetError();
    EXPECT_EQ(movie->Frames, 15u);
    BinkGoto(movie.get(), 3, 1);
    EXPECT_EQ(Shown_Frame(Picture(movie.get())), 3);
}

TEST_F(BinkStandIn, RefusesWhatIsNotAMovie)
{
    std::vector<uint8_t> noise(4096);
    // A fixed seed gives the same noise on every run, so a failure can be repeated. The bytes come
    // from bits 16 to 23, since the low bits of such a generator repeat quickly.
    uint32_t seed = 12345;
    for (uint8_t& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = uint8_t(seed >> 16);
    }
    Write_Bytes(*Folder / "noise.bik", noise);
    Write_Bytes(*Folder / "empty.bik", {});
    std::vector<uint8_t> movie = Read_Bytes(File("pattern.avi"));
    // Keeps only the beginning of the file, so it is recognisably an AVI but has no complete
    // movie.
    movie.resize(300);
    Write_Bytes(*Folder / "header.avi", movie);

    // The last is a sound file in good order, refused because it has no picture.
    for (const char* name : {"missing.bik", "empty.bik", "noise.bik", "header.avi", "tone.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Open(name), nullptr);
        EXPECT_STRNE(BinkGetError(), "");
    }
    // The casts choose between the overloads for a path and for a reader, which a bare nullptr
    // would leave open.
    EXPECT_EQ(BinkOpen(static_cast<const char*>(nullptr), 0), nullptr);
    EXPECT_EQ(BinkOpen(static_cast<BinkReader*>(nullptr), BINKFILEHANDLE), nullptr);
}

TEST_F(BinkStandIn, EndsACutMovieWhereItsDataEnd)
{
    std::vector<uint8_t> movie = Read_Bytes(File("pattern.avi"));
    movie.resize(movie.size() / 2);
    Write_Bytes(*Folder / "half.avi", movie);
    Movie half = Open("half.avi");
    ASSERT_NE(half, nullptr) << BinkGetError();
    int shown = 0;
    // The bound on shown ends the loop if frames keep coming beyond the full movie's 15.
    while (half->FrameNum < half->Frames && shown <= MOVIE_FRAMES) {
        if (BinkDoFrame(half.get()) == 0) {
            ++shown;
        }
        // Moves on after a failed frame too; otherwise the loop would stay on the first one whose
        // data are gone.
        BinkNextFrame(half.get());
    }
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, MOVIE_FRAMES);
}

TEST(BinkSurfaceType, FollowsTheSurfacePixelFormat)
{
    struct Case {
        uint32_t Red;
        uint32_t Green;
        uint32_t Blue;
        int Bits;
        int32_t Type;
    };
    // Besides the two known layouts, one row swaps red and blue and one has the 5-6-5 masks on an
    // 8-bit display. Both give -1, so the masks and the depth must all match.
    const Case cases[] = {
        {0xF800, 0x07E0, 0x001F, 16, int32_t(BINKSURFACE565)},
        {0x7C00, 0x03E0, 0x001F, 16, int32_t(BINKSURFACE555)},
        {0x001F, 0x07E0, 0xF800, 16, -1},
        {0xF800, 0x07E0, 0x001F, 8, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Red);
        MemoryVideoBackend display;
        display.RedMask = c.Red;
        display.GreenMask = c.Green;
        display.BlueMask = c.Blue;
        Set_Video_Backend(&display);
        IDirectDraw* object = nullptr;
        ASSERT_EQ(DirectDrawCreate(nullptr, &object, nullptr), DD_OK);
        ASSERT_EQ(object->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
        ASSERT_EQ(object->SetDisplayMode(640, 480, uint32_t(c.Bits)), DD_OK);
        DDSURFACEDESC desc;
        // No pixel format is asked for, so the surface takes the display's, which is how the masks
        // set above reach it.
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = 32;
        desc.dwHeight = 32;
        IDirectDrawSurface* surface = nullptr;
        ASSERT_EQ(object->CreateSurface(&desc, &surface, nullptr), DD_OK);
        EXPECT_EQ(BinkDDSurfaceType(surface), c.Type);
        // Released from the inside out. The backend is unset last, because display ends with this
        // pass of the loop.
        surface->Release();
        object->Release();
        Set_Video_Backend(nullptr);
    }
    EXPECT_EQ(BinkDDSurfaceType(nullptr), -1);
}

}  // namespace
