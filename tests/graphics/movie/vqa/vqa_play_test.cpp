/*
 * Plays small movies built in memory through a harness whose clock is the plain counter Ticks, so
 * a test decides exactly when a frame falls due. VQA_Play returns the number of the frame shown or
 * a negative code, and the tests compare these results with the pixel drawn, the hook calls, the
 * sound controls and the notices that the harness records. At 15 frames a second a frame lasts 4
 * ticks, which makes frame n due at 4n. Settings have to be changed before Open, while loop ranges
 * and seeks need the opened player. The groups cover timing, loops and seeking.
 */
#include <gtest/gtest.h>

#include "graphics/movie/vqa/player_helpers.h"

namespace {

// A harness drawing into an 8 x 4 picture: its first pixel is the number of
// the frame drawn last, plus one.
struct Screen : PlayerHarness {
    explicit Screen(const SolidMovie& movie, int32_t buffers = 6) : Screen(movie.Bytes_Of(), buffers) {}
    Screen(const Bytes& movie, int32_t buffers) : PlayerHarness(movie)
    {
        // The player draws straight into Picture, so the vector must keep its 32 bytes and its
        // address while a player is open. Picture.assign(32, 0) in the pause test keeps the size
        // for this reason.
        Settings.ImageBuffer = Picture.data();
        Settings.ImageWidth = 8;
        Settings.ImageHeight = 4;
        Settings.FrameBuffers = buffers;
    }
    // A picture still all zero gives -1, which no frame number can match.
    int32_t Drawn() const { return Picture[0] - 1; }
    // One play step per frame time (4 ticks at 15 frames a second); the
    // results until the end or steps steps.
    std::vector<int32_t> Run(int32_t steps, uint32_t ticks = 4)
    {
        std::vector<int32_t> results;
        for (int32_t i = 0; i < steps; ++i) {
            // The step is played before the clock moves, so the first result belongs to the
            // current tick. After n results without an end the clock stands n * ticks further on;
            // the step that returns VQAERR_EOF adds nothing.
            const int32_t result = VQA_Play(Player, 1);
            results.push_back(result);
            if (result == VQAERR_EOF) {
                break;
            }
            Ticks += ticks;
        }
        return results;
    }
    Bytes Picture = Bytes(32);
};

SolidMovie Frames(uint16_t frames)
{
    SolidMovie movie;
    movie.Frames = frames;
    return movie;
}

std::vector<int32_t> Sequence(std::initializer_list<int32_t> values)
{
    return values;
}

}  // namespace

TEST(VQAPlayTiming, FramesFollowTheClock)
{
    Screen s(Frames(6));
    ASSERT_EQ(s.Open(), VQAERR_NONE);
    EXPECT_EQ(VQA_Play(s.Player, 1), 0);
    EXPECT_EQ(s.Drawn(), 0);
    EXPECT_EQ(VQA_Play(s.Player, 1), VQAERR_NOTTIME);
    s.Ticks = 3;
    EXPECT_EQ(VQA_Play(s.Player, 1), VQAERR_NOTTIME);
    s.Ticks = 4;
    EXPECT_EQ(VQA_Play(s.Player, 1), 1);
    EXPECT_EQ(s.Drawn(), 1);
    // The clock still stands at 4, where frame 1 has just been shown, so the first step has
    // nothing to do. Ticks 8, 12, 16 and 20 bring frames 2 to 5, and tick 24 the end.
    EXPECT_EQ(s.Run(10), Sequence({VQAERR_NOTTIME, 2, 3, 4, 5, VQAERR_EOF}));
    EXPECT_EQ(s.Player->FramesDrawn, 6u);
    EXPECT_EQ(s.Player->FramesDropped, 0u);
    EXPECT_EQ(s.Hooked, Sequence({0, 1, 2, 3, 4, 5}));
}

TEST(VQAPlayTiming, WithoutTimingEveryFrameShowsInTurn)
{
    Screen s(Frames(6));
    s.Settings.Options = VQAOPT_NO_TIMING;
    ASSERT_EQ(s.Open(), VQAERR_NONE);
    // With 0 ticks a step the test clock stands still, so only the missing timing can let the
    // frames through.
    EXPECT_EQ(s.Run(10, 0), Sequence({0, 1, 2, 3, 4, 5, VQAERR_EOF}));
    // The clock follows the frames.
    EXPECT_EQ(VQA_GetTime(s.Player), 20);
}

TEST(VQAPlayTiming, LateFramesAreDroppedButNeverAKeyFrame)
{
    // At 15 frames a second at most 15 / 3 - 1 = 4 frames are dropped in a
    // row; frame 10 is wanted at 40 ticks.
    const struct {
        std::vector<int32_t> Keys;
        std::vector<int32_t> Shown;
        uint32_t Dropped;
    } cases[] = {
        {{}, {5, 10}, 8},
        {{3}, {3, 8, 10}, 7},
        {{1, 2}, {1, 2, 7, 10}, 6},
    };
    for (const auto& c : cases) {
        SolidMovie movie = Frames(20);
        movie.Keys = c.Keys;
        Screen s(movie, 20);
        ASSERT_EQ(s.Open(), VQAERR_NONE);
        ASSERT_EQ(VQA_Play(s.Player, 1), 0);
        s.Ticks = 40;
        std::vector<int32_t> shown;
        // The clock stays at 40 ticks, so the loop catches up with frame 10 and ends on the
        // negative result for frame 11, which is due at 44.
        for (int32_t result = VQA_Play(s.Player, 1); result >= 0; result = VQA_Play(s.Player, 1)) {
            shown.push_back(result);
            EXPECT_EQ(s.Drawn(), result);
        }
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(s.Player->FramesDropped, c.Dropped);
        // Dropped frames are announced to the hook as well.
        EXPECT_EQ(s.Hooked.size(), 11u);
    }
}

TEST(VQAPlayTiming, NeverDroppingHoldsTheClockUnlessSoundKeepsTime)
{
    Screen s(Frames(20), 20);
    s.Settings.DrawFlags = VQADRAW_NO_DROP;
    ASSERT_EQ(s.Open(), VQAERR_NONE);
    ASSERT_EQ(VQA_Play(s.Player, 1), 0);
    s.Ticks = 40;
    EXPECT_EQ(VQA_Play(s.Player, 1), 1);
    EXPECT_EQ(VQA_GetTime(s.Player), 4);  // back to frame 1's time
    EXPECT_NE(s.Player->State & VQAPLAY_HELD, 0u);
    // With the clock set back to 4, frame 2 is due only 4 ticks later, although the harness
    // already counts 40.
    EXPECT_EQ(VQA_Play(s.Player, 1), VQAERR_NOTTIME);
    EXPECT_EQ(s.Player->FramesDropped, 0u);

    // The same late start with sound. The clock must not be set back here, or the picture would
    // fall behind what is heard.
    SolidMovie sound = Frames(20);
    sound.Rate = 600;
    sound.SoundBytes = 40;
    Screen t(sound, 20);
    t.Settings.DrawFlags = VQADRAW_NO_DROP;
    t.Settings.Options = VQAOPT_SOUND;
    ASSERT_EQ(t.Open(), VQAERR_NONE);
    ASSERT_EQ(VQA_Play(t.Player, 1), 0);
    t.Ticks = 40;
    EXPECT_EQ(VQA_Play(t.Player, 1), 1);
    EXPECT_EQ(VQA_GetTime(t.Player), 40);
    // The clock still reads 40, so frame 2 is overdue and follows at once, without a drop.
    EXPECT_EQ(VQA_Play(t.Player, 1), 2);
}

TEST(VQAPlayTiming, TheFrameHookCanStopTheMovie)
{
    SolidMovie movie = Frames(20);
    movie.Rate = 600;
    movie.SoundBytes = 40;
    Screen s(movie);
    s.Settings.Options = VQAOPT_SOUND;
    s.StopAt = 2;
    ASSERT_EQ(s.Open(), VQAERR_NONE);
    // The hook stops at frame 2 after it was drawn: the step returns the end instead of 2, yet the
    // picture below already holds that frame.
    EXPECT_EQ(s.Run(10), Sequence({0, 1, VQAERR_EOF}));
    EXPECT_EQ(s.Drawn(), 2);
    EXPECT_EQ(s.Controls(), Sequence({VQA_SOUND_OPEN, VQA_SOUND_START, VQA_SOUND_STOP}));
    // The stop lasts: another call does not take the movie up again.
    EXPECT_EQ(VQA_Play(s.Player, 1), VQAERR_EOF);
}

TEST(VQAPlayTiming, PauseStopsTheClockAndTheSound)
{
    SolidMovie movie = Frames(20);
    movie.Rate = 600;
    movie.SoundBytes = 40;
    Screen s(movie);
    s.Settings.Options = VQAOPT_SOUND;
    ASSERT_EQ(s.Open(), VQAERR_NONE);
    EXPECT_EQ(VQA_Play(s.Player, 1), 0);
    s.Ticks = 2;
    // Mode 2 pauses. The clock is at tick 2 then, halfway to frame 1.
    EXPECT_EQ(VQA_Play(s.Player, 2), VQAERR_PAUSED);
    s.Ticks = 100;
    // A second pause call, 98 ticks later, must neither move the stored time nor send the handler
    // another VQA_SOUND_PAUSE.
    EXPECT_EQ(VQA_Play(s.Player, 2), VQAERR_PAUSED);
    EXPECT_EQ(s.Controls(), Sequence({VQA_SOUND_OPEN, VQA_SOUND_START, VQA_SOUND_PAUSE}));

    // Paused, flag 2 redraws the frame shown.
    s.Picture.assign(32, 0);
    EXPECT_EQ(VQA_Play(s.Player, 2, 2), 0);
    EXPECT_EQ(s.Drawn(), 0);

    // The clock goes on from the pause time.
    EXPECT_EQ(VQA_Play(s.Player, 1), VQAERR_NOTTIME);
    EXPECT_EQ(VQA_GetTime(s.Player), 2);
    EXPECT_EQ(s.Controls(), Sequence({VQA_SOUND_OPEN, VQA_SOUND_START, VQA_SOUND_PAUSE, VQA_SOUND_START}));
    // Play went on at tick 100 with the time 2, so frame 1, due at 4, comes at tick 102.
    s.Ticks = 102;
    EXPECT_EQ(VQA_Play(s.Player, 1), 1);
}

TEST(VQAPlayTiming, SoundSyncWaitsForTheRingToRefill)
{
    SolidMovie movie = Frames(20);
    movie.Rate = 600;
    movie.SoundBytes = 40;
    Screen s(movie, 2);
    s.Settings.Options = VQAOPT_SOUND | VQAOPT_SOUND_SYNC;
    ASSERT_EQ(s.Open(), VQAERR_NONE);
    // Both steps advance the clock, so it stands at 8 afterwards and frame 2 is already due.
    EXPECT_EQ(s.Run(2), Sequence({0, 1}));
    EXPECT_EQ(s.Controls(), Sequence({VQA_SOUND_OPEN, VQA_SOUND_START}));
    // The handler takes block 0 while block 1 is not full yet.
    ASSERT_EQ(s.Pull_Block(), 64);
    // Frame 2 is due by the clock, so this result comes from the wait for sound. The next call, at
    // the same tick, shows the frame.
    EXPECT_EQ(VQA_Play(s.Player, 1), VQAERR_NOTTIME);
    EXPECT_EQ(s.Controls(), Sequence({VQA_SOUND_OPEN, VQA_SOUND_START, VQA_SOUND_PAUSE}));
    // With the frame ring full again the sound goes on, and so do the frames.
    EXPECT_EQ(VQA_Play(s.Player, 1), 2);
    EXPECT_EQ(s.Controls(), Sequence({VQA_SOUND_OPEN, VQA_SOUND_START, VQA_SOUND_PAUSE, VQA_SOUND_START}));
}

TEST(VQAPlayTiming, NoticesReachTheEventHandler)
{
    SolidMovie solid = Frames(8);
    solid.Palette = true;
    solid.PaletteFrames = {2};
    VQAWriter writer = solid.Writer();
    const uint32_t note = VQA_Tag("NOTE");
    // The type has to be declared in the movie; its chunk then travels at the head of frame 5 and
    // is handed to the event handler with that frame.
    writer.Add_Unscheduled_Types({{note, 0, 8}});
    writer.Frames[5].insert(writer.Frames[5].begin(), {note, Bytes{'h', 'i'}});
    Screen s(writer.Write(), 8);
    // Frames go where the event handler's lock says.
    Bytes locked(32);
    s.LockBuffer = locked.data();
    // Without a picture buffer of its own the player depends on the address that the handler's
    // lock returns.
    s.Settings.ImageBuffer = nullptr;
    ASSERT_EQ(s.Open(), VQAERR_NONE);

    EXPECT_EQ(VQA_Play(s.Player, 1), 0);
    EXPECT_EQ(locked[0], 1);
    ASSERT_EQ(s.Palettes.size(), 1u);
    EXPECT_EQ(s.Palettes[0], SolidMovie::Palette_Of(0));
    ASSERT_EQ(s.Codebooks.size(), 1u);
    EXPECT_EQ(s.Codebooks[0], Bytes(32, 0x33));

    // Frames 1 to 3 are dropped; frame 2's palette comes with frame 4.
    s.Ticks = 16;
    EXPECT_EQ(VQA_Play(s.Player, 1), 4);
    ASSERT_EQ(s.Palettes.size(), 2u);
    // The palette of a dropped frame must not be lost, or the following frames would show in the
    // wrong colours.
    EXPECT_EQ(s.Palettes[1], SolidMovie::Palette_Of(2));
    s.Ticks = 20;
    EXPECT_EQ(VQA_Play(s.Player, 1), 5);
    EXPECT_EQ(s.Customs, (std::vector<std::pair<uint32_t, Bytes>>{{note, Bytes{'h', 'i'}}}));
    EXPECT_EQ(s.Codebooks.size(), 1u);
}

TEST(VQAPlayTiming, ForceShowsTheNextFrameEarly)
{
    Screen s(Frames(6));
    ASSERT_EQ(s.Open(), VQAERR_NONE);
    EXPECT_EQ(VQA_Play(s.Player, 1), 0);
    // Flag 2 in play mode shows frame 1 at tick 0. It shifts nothing: frame 2 keeps its own time,
    // 8 ticks.
    EXPECT_EQ(VQA_Play(s.Player, 1, 2), 1);
    EXPECT_EQ(s.Drawn(), 1);
    EXPECT_EQ(VQA_Play(s.Player, 1), VQAERR_NOTTIME);
    s.Ticks = 8;
    EXPECT_EQ(VQA_Play(s.Player, 1), 2);
    EXPECT_EQ(s.Player->FramesDrawn, 3u);
}

TEST(VQAPlayLoops, RangesRepeatInTime)
{
    const struct {
        const char* Name;
        int32_t Count;
        std::vector<int32_t> Shown;
    } cases[] = {
        {"forever", -1, {0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1}},
        {"once more", 1, {0, 1, 2, 3, 1, 2, 3, 4, 5, VQAERR_EOF}},
        {"no repeat", 0, {0, 1, 2, 3, 4, 5, VQAERR_EOF}},
    };
    for (const auto& c : cases) {
        Screen s(Frames(6), 2);
        s.Settings.Options = VQAOPT_LOOPS;
        ASSERT_EQ(s.Open(), VQAERR_NONE);
        ASSERT_EQ(VQA_SetLoopRange(s.Player, 1, 3, c.Count, 0), VQAERR_NONE);
        EXPECT_EQ(s.Run(11), c.Shown) << c.Name;
        EXPECT_EQ(s.Player->FramesDropped, 0u) << c.Name;
        const size_t repeats = c.Count < 0 ? 3 : static_cast<size_t>(c.Count);
        ASSERT_EQ(s.Notices.size(), repeats) << c.Name;
        for (const auto& notice : s.Notices) {
            // The notice carries the first frame of the range and then the loop's number in the
            // table, which is -1 for a range set by frame numbers.
            EXPECT_EQ(notice, std::make_tuple(VQA_EVENT_LOOPED, 1, -1)) << c.Name;
        }
    }
}

TEST(VQAPlayLoops, AQueuedRangeFollowsTheCurrentOne)
{
    Screen s(Frames(8), 2);
    s.Settings.Options = VQAOPT_LOOPS;
    ASSERT_EQ(s.Open(), VQAERR_NONE);
    ASSERT_EQ(VQA_SetLoopRange(s.Player, 1, 2, -1, 0), VQAERR_NONE);
    // The last argument 1 queues the range instead of replacing the current one. The endless range
    // then ends at its next end, frame 2, and play jumps to 5, leaving out 3 and 4.
    ASSERT_EQ(VQA_SetLoopRange(s.Player, 5, 6, 0, 1), VQAERR_NONE);
    EXPECT_EQ(s.Run(10), Sequence({0, 1, 2, 5, 6, 7, VQAERR_EOF}));
    // No VQA_EVENT_LOOPED appears, since the first range never went back to its start.
    EXPECT_EQ(s.Notices, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{VQA_EVENT_QUEUED, 5, -1}}));
}

TEST(VQAPlayLoops, BadRangesAreRefused)
{
    Screen s(Frames(6));
    s.Settings.Options = VQAOPT_LOOPS;
    ASSERT_EQ(s.Open(), VQAERR_NONE);
    // A range needs its end behind its start, so a single frame is refused just like a reversed
    // pair.
    EXPECT_EQ(VQA_SetLoopRange(s.Player, 3, 3, 0, 0), VQAERR_LOOP);
    EXPECT_EQ(VQA_SetLoopRange(s.Player, 4, 2, 0, 0), VQAERR_LOOP);
    EXPECT_EQ(VQA_SetLoopRange(s.Player, -1, 2, 0, 0), VQAERR_LOOP);
    // Six frames end at number 5; the frame count itself is not a valid end here.
    EXPECT_EQ(VQA_SetLoopRange(s.Player, 2, 6, 0, 0), VQAERR_LOOP);
    EXPECT_EQ(VQA_SetLoopRange(s.Player, 1, 2, 0, 3), VQAERR_LOOP);
    EXPECT_EQ(VQA_PlayLoop(s.Player, 0, 0, 0), VQAERR_LOOP);  // no loop table

    Screen t(Frames(6));
    ASSERT_EQ(t.Open(), VQAERR_NONE);
    EXPECT_EQ(VQA_SetLoopRange(t.Player, 1, 2, 0, 0), VQAERR_LOOP);  // looping not asked for
}

TEST(VQAPlayLoops, ALoopOfTheTablePlaysFromItsCache)
{
    SolidMovie movie = Frames(6);
    movie.Loops = {{1, 3}};
    movie.LoopFlags = 1;
    Screen s(movie, 2);
    s.Settings.Options = VQAOPT_LOOPS | VQAOPT_LOOP_CACHE;
    // Loop 0 of the table starts at frame 1, so the movie opens there and frame 0 is never shown.
    s.Settings.StartLoop = 0;
    s.Settings.StartLoopCount = -1;
    ASSERT_EQ(s.Open(), VQAERR_NONE);
    EXPECT_GT(s.Player->CacheSize, 0);
    EXPECT_EQ(s.Run(4), Sequence({1, 2, 3, 1}));
    // By now the range has been passed once and has started again. From here on its frames must
    // come from memory, so the number of reads may not grow.
    const int32_t reads = s.Reads;
    EXPECT_EQ(s.Run(6), Sequence({2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(s.Reads, reads);
    ASSERT_FALSE(s.Notices.empty());
    EXPECT_EQ(s.Notices[0], std::make_tuple(VQA_EVENT_LOOPED, 1, 0));
}

TEST(VQAPlaySeek, SeekingStartsOverAtTheFrame)
{
    Screen s(Frames(10));
    ASSERT_EQ(s.Open(), VQAERR_NONE);
    EXPECT_EQ(VQA_Play(s.Player, 1), 0);
    EXPECT_EQ(VQA_SeekFrame(s.Player, 6), 6);
    // The seek sets the clock to the frame's own time, 6 * 4 = 24, although Ticks is still 0.
    // Frame 6 is therefore due at once.
    EXPECT_EQ(VQA_GetTime(s.Player), 24);
    EXPECT_EQ(s.Run(5), Sequence({6, 7, 8, 9, VQAERR_EOF}));
    EXPECT_EQ(VQA_SeekFrame(s.Player, 10), VQAERR_SEEK);
    // Seeking also works after the end was reached and after a refused seek.
    EXPECT_EQ(VQA_SeekFrame(s.Player, 2), 2);
    EXPECT_EQ(VQA_Play(s.Player, 1), 2);
}

TEST(VQAPlaySeek, ThePaletteInForceIsLoadedFirst)
{
    SolidMovie movie = Frames(8);
    movie.Palette = true;
    movie.PaletteFrames = {4};
    Screen s(movie);
    ASSERT_EQ(s.Open(), VQAERR_NONE);
    auto offset = [&](int32_t frame) {
        return static_cast<int64_t>(VQA_Frame_Offset(s.Player->FrameIndex[static_cast<size_t>(frame)]));
    };
    const struct {
        int32_t Frame;
        std::vector<int64_t> Seeks;
        int32_t Palette;
    } cases[] = {
        {0, {offset(0)}, 0},             // no palette before the frame itself
        {3, {offset(0), offset(0)}, 0},  // frame 0's palette, then from the group start
        {6, {offset(4), offset(0)}, 4},
    };
    for (const auto& c : cases) {
        s.Seeks.clear();
        s.Palettes.clear();
        EXPECT_EQ(VQA_SeekFrame(s.Player, c.Frame), c.Frame);
        EXPECT_EQ(s.Seeks, c.Seeks) << c.Frame;
        EXPECT_EQ(VQA_Play(s.Player, 1), c.Frame);
        // One palette only: those met on the way to the frame must not be announced one by one.
        ASSERT_EQ(s.Palettes.size(), 1u) << c.Frame;
        EXPECT_EQ(s.Palettes[0], SolidMovie::Palette_Of(c.Palette)) << c.Frame;
    }
}

TEST(VQAPlaySeek, SoundResumesThePreloadBeforeTheFrame)
{
    // 600 bytes a second, 40 a frame; half a second (300 bytes) of sound
    // precedes the picture.
    SolidMovie movie = Frames(20);
    movie.Rate = 600;
    movie.SoundBytes = 40;
    Screen s(movie, 2);
    s.Settings.Options = VQAOPT_SOUND;
    ASSERT_EQ(s.Open(), VQAERR_NONE);
    // Both seeks below fill the ring from its start again, so this address serves for both.
    const uint8_t* ring = s.Player->Ring.Data_Start();

    // Frame 10: 300 bytes of silence, then from frame 10 - 8 on, less the
    // first 8 × 40 - 300 = 20 bytes.
    EXPECT_EQ(VQA_SeekFrame(s.Player, 10), 10);
    EXPECT_TRUE(s.Player->Ring.Block_Full(3));
    EXPECT_EQ(Bytes(ring, ring + 300), Bytes(300, 0));
    EXPECT_EQ(Bytes(ring + 300, ring + 320), Bytes(20, 3));
    EXPECT_EQ(Bytes(ring + 320, ring + 360), Bytes(40, 4));
    EXPECT_EQ(ring[300 + 20 + 7 * 40], 11);  // frame 10's own sound

    // Frame 3 lies within the preload: from frame 0 on, less 3 frames, and
    // no silence before.
    EXPECT_EQ(VQA_SeekFrame(s.Player, 3), 3);
    // The 3 * 40 bytes of frames 0 to 2 are thrown away, and the ring begins with frame 3's sound.
    EXPECT_EQ(Bytes(ring, ring + 40), Bytes(40, 4));
    EXPECT_EQ(s.Player->Ring.Write_Position(), 40);
}

TEST(VQAPlaySeek, CodebookGroupsAfterSeeksAndLoops)
{
    // 16 x 8 pictures in 4 x 2 blocks; every codebook but the first comes
    // in pieces over the group before it.
    VQAWriter writer;
    writer.Header = Movie_Header(VQA_COLOUR_8BIT, 2, 16, 8);
    std::vector<Bytes> pictures;
    for (uint32_t f = 0; f < 8; ++f) {
        pictures.push_back(VQA_Test_Picture(16, 8, 1, f));
    }
    VQAMovieOptions options;
    options.GroupSize = 2;
    options.Compress = true;
    ASSERT_TRUE(VQA_Encode_Movie(writer, pictures, options));
    const Bytes movie = writer.Write();

    for (int32_t f = 0; f < 8; ++f) {
        // A new player for each target, so that no codebook from an earlier seek can hide a
        // missing one.
        PlayerHarness h(movie);
        Bytes picture(16 * 8);
        h.Settings.ImageBuffer = picture.data();
        h.Settings.FrameBuffers = 2;
        ASSERT_EQ(h.Open(), VQAERR_NONE);
        ASSERT_EQ(VQA_SeekFrame(h.Player, f), f);
        ASSERT_EQ(VQA_Play(h.Player, 1), f);
        EXPECT_EQ(picture, pictures[static_cast<size_t>(f)]) << "seek to " << f;
    }

    PlayerHarness h(movie);
    Bytes picture(16 * 8);
    h.Settings.ImageBuffer = picture.data();
    h.Settings.FrameBuffers = 2;
    h.Settings.Options = VQAOPT_LOOPS;
    ASSERT_EQ(h.Open(), VQAERR_NONE);
    // Groups start at 0, 2, 4 and 6. The range starts in the middle of one group and ends on the
    // first frame of another, so each jump back needs a codebook older than the one last used. Two
    // frame buffers cannot hold the four frames of the range.
    ASSERT_EQ(VQA_SetLoopRange(h.Player, 3, 6, -1, 0), VQAERR_NONE);
    const int32_t expected[] = {0, 1, 2, 3, 4, 5, 6, 3, 4, 5, 6, 3, 4};
    for (int32_t f : expected) {
        ASSERT_EQ(VQA_Play(h.Player, 1), f);
        EXPECT_EQ(picture, pictures[static_cast<size_t>(f)]) << "frame " << f;
        h.Ticks += 4;
    }
}
