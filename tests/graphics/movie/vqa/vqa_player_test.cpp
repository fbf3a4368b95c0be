/*
 * Checks opening and closing, the choice of draw position and the way of sound from the file to
 * the handler. Each test writes a movie in memory, adjusts the harness settings, opens the player
 * and compares its fields and the recorded handler calls. The allocation counters are shared by
 * all tests, so a test that makes an allocation fail has to reset them. Sound leaves through a
 * ring of blocks that Pull_Block empties in the handler's place, while VQA_Play loads further
 * frames as room appears.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "graphics/movie/vqa/player_helpers.h"

namespace {

// With bytes set to 0 the movie still has a sound rate, and the tests put their own sound chunks
// into the frames.
SolidMovie With_Sound(uint16_t frames = 6, int32_t bytes = 40)
{
    SolidMovie movie;
    movie.Frames = frames;
    movie.Rate = 600;  // 600 bytes a second, 40 a frame at 15 frames a second
    movie.SoundBytes = bytes;
    return movie;
}

// "SND1" data: unpacked size, packed size, packed bytes.
Bytes Delta_Chunk(uint16_t unpacked, const Bytes& packed)
{
    Bytes data;
    // Both sizes are little-endian 16-bit values. Equal sizes mark the bytes as raw, which a
    // caller can use by passing the packed length as unpacked.
    Append_LE16(data, unpacked);
    Append_LE16(data, static_cast<uint16_t>(packed.size()));
    data.insert(data.end(), packed.begin(), packed.end());
    return data;
}

// Takes everything the ring holds once the sound has ended.
Bytes Drain(PlayerHarness& h)
{
    Bytes heard;
    // A result of 0 or less ends the loop, so the last block may be shorter than the others.
    while (h.Pull_Block() > 0) {
        heard.insert(heard.end(), h.Blocks.back().begin(), h.Blocks.back().end());
    }
    return heard;
}

}  // namespace

TEST(VQAPlayerOpen, FailuresReturnTheirCodeAndLeaveNothingOpen)
{
    const Bytes plain = SolidMovie{}.Bytes_Of();
    const Bytes sound = With_Sound().Bytes_Of();
    SolidMovie still = SolidMovie{};
    still.FrameRate = 0;
    SolidMovie still_sound = With_Sound();
    still_sound.FrameRate = 0;
    VQAWriter broken = SolidMovie{}.Writer();
    // The frame's container holds only an unknown chunk, so the movie opens well up to the point
    // where its first frame is loaded.
    broken.Frames[0] = {{VQA_TAG_VQFR, VQA_Container({{VQA_Tag("JUNK"), Bytes(4)}})}};
    using Setup = std::function<void(PlayerHarness&)>;
    const struct {
        const char* Name;
        Bytes Movie;
        Setup Prepare;
        int32_t Result;
    } cases[] = {
        {"no clock reader", plain, [](PlayerHarness& h) { h.Settings.ClockReader = nullptr; }, VQAERR_NOCLOCK},
        {"clock rate 0", plain, [](PlayerHarness& h) { h.Settings.ClockRate = 0; }, VQAERR_CLOCKRATE},
        {"no memory for the player", plain, [](PlayerHarness&) { Failing_Allocation() = 1; }, VQAERR_NOMEM},
        {"no memory for the buffers", plain, [](PlayerHarness&) { Failing_Allocation() = 4; }, VQAERR_NOMEM},
        {"the file does not open", plain, [](PlayerHarness& h) { h.FailOpen = true; }, VQAERR_OPEN},
        {"not a movie", Bytes(64, 'x'), [](PlayerHarness&) {}, VQAERR_NOTVQA},
        {"a short file", Bytes(plain.begin(), plain.begin() + 40), [](PlayerHarness&) {}, VQAERR_READ},
        {"a chunk past the end", Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 20, 'W', 'V', 'Q', 'A', 'J', 'U', 'N', 'K', 0, 0, 0x10, 0},
         [](PlayerHarness&) {}, VQAERR_SEEK},
        {"frame rate 0", still.Bytes_Of(), [](PlayerHarness&) {}, VQAERR_NOMEM},
        {"frame rate 0 with sound", still_sound.Bytes_Of(),
         [](PlayerHarness& h) { h.Settings.Options = VQAOPT_SOUND; }, VQAERR_NOMEM},
        {"no frame buffers", plain, [](PlayerHarness& h) { h.Settings.FrameBuffers = 0; }, VQAERR_NOMEM},
        {"sound without a sound handler", sound,
         [](PlayerHarness& h) {
             h.Settings.Options = VQAOPT_SOUND;
             h.Settings.SoundHandler = nullptr;
         },
         VQAERR_NOSOUND_HANDLER},
        {"the sound stream does not open", sound,
         [](PlayerHarness& h) {
             h.Settings.Options = VQAOPT_SOUND;
             h.SoundOpenResult = -13;
         },
         VQAERR_AUDIO_STREAM},
        {"a start loop the movie lacks", plain,
         [](PlayerHarness& h) {
             h.Settings.Options = VQAOPT_LOOPS;
             h.Settings.StartLoop = 0;
         },
         VQAERR_LOOP},
        {"a broken first frame", broken.Write(), [](PlayerHarness&) {}, VQAERR_READ},
    };
    for (const auto& c : cases) {
        // The count must start at 0 for each case, or the failing allocation would be counted from
        // the case before.
        Allocation_Count() = 0;
        {
            PlayerHarness h(c.Movie);
            c.Prepare(h);
            EXPECT_EQ(h.Open(), c.Result) << c.Name;
            // These checks run while the harness is still alive, so it is the failed open that has
            // to give everything back, not the harness.
            EXPECT_EQ(h.Player, nullptr) << c.Name;
            EXPECT_FALSE(h.FileOpen) << c.Name;
            EXPECT_TRUE(Live_Blocks().empty()) << c.Name;
            if (c.Result == VQAERR_AUDIO_STREAM) {
                // A stream that did not open must not be closed, so VQA_SOUND_OPEN stays the only
                // control sent.
                EXPECT_EQ(h.Controls(), std::vector<int32_t>{VQA_SOUND_OPEN}) << "closed without being opened";
            }
        }
        // The setting is global; left in place it could make an allocation of a later test fail.
        Failing_Allocation() = 0;
    }

    // The pointer starts with some address that is not null, which shows that a failed open clears
    // it. It is never followed.
    VQAPlayer* player = reinterpret_cast<VQAPlayer*>(&Live_Blocks());
    EXPECT_EQ(VQA_Open("movie.vqa", nullptr, &player), VQAERR_NOSETTINGS);
    EXPECT_EQ(player, nullptr);
}

TEST(VQAPlayerOpen, ClosingReturnsEveryBlock)
{
    PlayerHarness h(With_Sound().Bytes_Of());
    h.Settings.Options = VQAOPT_SOUND | VQAOPT_LOOPS;
    h.Settings.DrawFlags = VQADRAW_AT_ONCE;
    ASSERT_EQ(h.Open(), VQAERR_NONE);
    EXPECT_EQ(VQA_Play(h.Player, 1), 0);  // makes the own picture buffer
    EXPECT_GT(Live_Blocks().size(), 1u);
    // MemoryUsed has to match the sum of the block sizes, including the picture buffer made by the
    // first step.
    EXPECT_EQ(h.Player->MemoryUsed, [] {
        uint32_t sum = 0;
        for (const auto& block : Live_Blocks()) {
            sum += static_cast<uint32_t>(block.second);
        }
        return sum;
    }());
    VQA_Close(h.Player);
    // The player is gone after VQA_Close, so the harness must not keep its address.
    h.Player = nullptr;
    EXPECT_TRUE(Live_Blocks().empty());
    EXPECT_FALSE(h.FileOpen);
    // A running sound is stopped first and its stream closed afterwards.
    EXPECT_EQ(h.Controls(), (std::vector<int32_t>{VQA_SOUND_OPEN, VQA_SOUND_START, VQA_SOUND_STOP, VQA_SOUND_CLOSE}));
}

TEST(VQAPlayerOpen, WithoutSoundTheHandlerMayInstallItsClock)
{
    for (const Bytes& movie : {With_Sound().Bytes_Of(), SolidMovie{}.Bytes_Of()}) {
        PlayerHarness h(movie);
        // Two ways to silence: the movie with sound is played without the option, and the movie
        // without sound is played with it. In both the handler gets only VQA_SOUND_NONE, and the
        // option is off in the player's own settings.
        h.Settings.Options = SolidMovie{}.Bytes_Of() == movie ? uint32_t{VQAOPT_SOUND} : 0u;
        h.InstallClock = true;
        ASSERT_EQ(h.Open(), VQAERR_NONE);
        EXPECT_EQ(h.Controls(), std::vector<int32_t>{VQA_SOUND_NONE});
        EXPECT_EQ(h.Player->Config.Options & VQAOPT_SOUND, 0u);
        // The time is the one given by the clock the handler installed; Ticks plays no part.
        EXPECT_EQ(VQA_GetTime(h.Player), 1234);
    }
}

TEST(VQAPlayerOpen, CodebookSlotsFollowTheBufferCount)
{
    const struct {
        int32_t Buffers;
        uint8_t Parts;
        uint32_t Options;
        std::vector<VQALoopDeclaration> Loops;
        int32_t Setting;
        int32_t Slots;
    } cases[] = {
        {6, 8, 0, {}, -1, 3},  // (6 - 2) / 8 + 1 + 2
        {6, 6, 0, {}, 0, 1},   // one group for the whole movie
        {6, 2, VQAOPT_LOOPS, {}, -1, 7},
        {6, 2, VQAOPT_LOOPS, {{1, 3}}, -1, 7},  // start and end off the grid
        {6, 2, VQAOPT_LOOPS, {{2, 4}}, -1, 5},
        {1, 2, 0, {}, -1, 2},
        {6, 2, 0, {}, 5, 5},
    };
    for (const auto& c : cases) {
        SolidMovie movie;
        movie.Loops = c.Loops;
        VQAWriter writer = movie.Writer();
        writer.Header.CodebookParts = c.Parts;
        PlayerHarness h(writer.Write());
        h.Settings.FrameBuffers = c.Buffers;
        h.Settings.CodebookBuffers = c.Setting;
        h.Settings.Options = c.Options;
        ASSERT_EQ(h.Open(), VQAERR_NONE);
        // SlotCount is read after a successful open, since the header, the loop table and the
        // settings all enter into it.
        EXPECT_EQ(h.Player->SlotCount, c.Slots) << c.Buffers << " buffers, parts " << int{c.Parts};
    }
}

TEST(VQAPlayerOpen, AShortMovieIsLoadedWhole)
{
    PlayerHarness h(With_Sound(3).Bytes_Of());
    h.Settings.Options = VQAOPT_SOUND;
    ASSERT_EQ(h.Open(), VQAERR_NONE);
    // Three frames are fewer than the frame buffers, so opening reaches the end of the movie and
    // the ring already knows that no more sound will follow.
    EXPECT_EQ(h.Player->FramesLoaded, 3u);
    EXPECT_NE(h.Player->Ring.Sound_Flags() & VQASND_ENDED, 0u);
    EXPECT_EQ(h.Stream.Rate, 600);
    EXPECT_EQ(h.Stream.Channels, 1);
    EXPECT_EQ(h.Stream.Bits, 8);
}

TEST(VQAPlayerOpen, QueriesAndStopFrame)
{
    VQAWriter writer = SolidMovie{}.Writer();
    writer.Header.X = 3;
    writer.Header.Y = 5;
    // The clip size, not the movie's own 8 x 4, is what VQA_GetDisplaySize reports.
    writer.Add_Clip(320, 200);
    writer.Add_Loop_Table(0, {{1, 2}, {3, 4}});
    PlayerHarness h(writer.Write());
    ASSERT_EQ(h.Open(), VQAERR_NONE);
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    EXPECT_EQ(VQA_GetBlockInfo(h.Player, &a, &b, &c), VQAERR_NONE);
    EXPECT_EQ(std::vector<int32_t>({a, b, c}), std::vector<int32_t>({4, 2, 0}));
    VQA_GetDisplaySize(h.Player, &a, &b);
    EXPECT_EQ(std::vector<int32_t>({a, b}), std::vector<int32_t>({320, 200}));
    VQA_GetXYPos(h.Player, &a, &b);
    EXPECT_EQ(std::vector<int32_t>({a, b}), std::vector<int32_t>({3, 5}));
    EXPECT_EQ(VQA_GetLoopCount(h.Player), 2);
    EXPECT_STREQ(VQA_Version(), "5.0");
    EXPECT_EQ(std::string(h.Player->Name), "movies/test.vqa");

    // Frame 0 and numbers above the frame count are refused and leave the stop at frame 5, the
    // last of six. An accepted call returns the stop frame that was set before.
    EXPECT_EQ(VQA_SetStopFrame(h.Player, 0), VQAERR_NONE);
    EXPECT_EQ(VQA_SetStopFrame(h.Player, 7), VQAERR_NONE);
    EXPECT_EQ(h.Player->StopFrame, 5);
    EXPECT_EQ(VQA_SetStopFrame(h.Player, 3), 5);
    // The frame count stands for the last frame.
    EXPECT_EQ(VQA_SetStopFrame(h.Player, 6), 3);
    EXPECT_EQ(h.Player->StopFrame, 5);
}

TEST(VQAPlayerDraw, TheWholePictureMustFitTheBuffer)
{
    const struct {
        const char* Name;
        uint32_t Flags;
        int32_t Width;
        int32_t Height;
        int32_t X;
        int32_t Y;
        int32_t Result;
        int32_t AtX;
        int32_t AtY;
    } cases[] = {
        {"centred", 0, 16, 8, -1, -1, VQAERR_NONE, 4, 2},
        {"the movie's size", 0, 0, 0, -1, -1, VQAERR_NONE, 0, 0},
        {"from the header", VQADRAW_HEADER_POS, 16, 8, -1, -1, VQAERR_NONE, 3, 1},
        {"from the bottom right", VQADRAW_ANCHOR_FAR, 16, 8, 1, 1, VQAERR_NONE, 7, 3},
        {"from the bottom left", VQADRAW_ANCHOR_FAR | VQADRAW_ANCHOR_LEFT, 16, 8, 1, 1, VQAERR_NONE, 1, 3},
        {"x at the width", 0, 16, 8, 16, 0, VQAERR_POSITION, 0, 0},
        {"narrower than the movie", 0, 6, 8, -1, -1, VQAERR_POSITION, 0, 0},
        {"one pixel narrower", 0, 7, 8, -1, -1, VQAERR_POSITION, 0, 0},
        {"corner inside, right edge out", 0, 16, 8, 9, 0, VQAERR_POSITION, 0, 0},
        {"corner inside, bottom out", 0, 16, 8, 0, 5, VQAERR_POSITION, 0, 0},
        {"header position too far", VQADRAW_HEADER_POS, 10, 8, -1, -1, VQAERR_POSITION, 0, 0},
    };
    VQAWriter writer = SolidMovie{}.Writer();
    writer.Header.X = 3;
    writer.Header.Y = 1;
    const Bytes movie = writer.Write();
    for (const auto& c : cases) {
        PlayerHarness h(movie);
        h.Settings.DrawFlags = c.Flags;
        ASSERT_EQ(h.Open(), VQAERR_NONE);
        Bytes picture(256);
        EXPECT_EQ(VQA_SetDrawBuffer(h.Player, picture.data(), c.Width, c.Height, c.X, c.Y), c.Result) << c.Name;
        // A refused buffer has no position to compare, so the zeros in those rows are only
        // fillers.
        if (c.Result == VQAERR_NONE) {
            EXPECT_EQ(h.Player->TargetX, c.AtX) << c.Name;
            EXPECT_EQ(h.Player->TargetY, c.AtY) << c.Name;
            EXPECT_EQ(h.Player->ImageBuffer, picture.data());
        }
    }

    // A 4 x 4 8-bit movie at half size needs half the room.
    VQAWriter tall = SolidMovie{}.Writer();
    tall.Header.BlockHeight = 4;
    tall.Header.Height = 8;
    PlayerHarness h(tall.Write());
    h.Settings.DrawFlags = VQADRAW_HALF;
    ASSERT_EQ(h.Open(), VQAERR_NONE);
    Bytes picture(64);
    // The movie is 8 x 8 here and 4 x 4 when halved, which just fills this buffer; a width of 3 is
    // one too few.
    EXPECT_EQ(VQA_SetDrawBuffer(h.Player, picture.data(), 4, 4, -1, -1), VQAERR_NONE);
    EXPECT_EQ(VQA_SetDrawBuffer(h.Player, picture.data(), 3, 4, -1, -1), VQAERR_POSITION);
    EXPECT_EQ(VQA_SetDrawBuffer(h.Player, picture.data(), 8, 8, 4, 4), VQAERR_NONE);  // halved to (2, 2)
    EXPECT_EQ(h.Player->TargetX, 2);
}

TEST(VQAPlayerSound, EveryEncodingReachesTheHandler)
{
    VQAWriter writer = With_Sound(3, 0).Writer();
    writer.Frames[0].insert(writer.Frames[0].begin(), {VQA_TAG_SND0, Bytes(5, 0x55)});
    // The control byte 0x81 brings the two bytes 10 and 20 as they are, and 0xC5 repeats the last
    // one six times more: 2 + 6 = 8 bytes, the unpacked size.
    writer.Frames[1].insert(writer.Frames[1].begin(), {VQA_TAG_SND1, Delta_Chunk(8, {0x81, 10, 20, 0xC5})});
    writer.Frames[2].insert(writer.Frames[2].begin(), {VQA_TAG_SND1, Delta_Chunk(3, {7, 8, 9})});  // raw
    // Inserted last and so read first in its frame. Its bytes must not turn up in what is heard.
    writer.Frames[2].insert(writer.Frames[2].begin(), {VQA_TAG_SNA0, Bytes(4, 0xAA)});         // other track
    PlayerHarness h(writer.Write());
    h.Settings.Options = VQAOPT_SOUND;
    ASSERT_EQ(h.Open(), VQAERR_NONE);
    // Less than a block, all of it in: the sound starts at once.
    EXPECT_EQ(VQA_Play(h.Player, 1), 0);
    EXPECT_EQ(h.Controls(), (std::vector<int32_t>{VQA_SOUND_OPEN, VQA_SOUND_START}));
    EXPECT_EQ(Drain(h), (Bytes{0x55, 0x55, 0x55, 0x55, 0x55, 10, 20, 20, 20, 20, 20, 20, 20, 7, 8, 9}));
    EXPECT_EQ(h.Stream.Get_Block(h.Player), 0);

    // ADPCM of a 16-bit track continues from the state of "SN2J".
    VQAWriter wide = With_Sound(1, 0).Writer();
    wide.Header.SoundBits = 16;
    const Bytes state = {0, 0, 100, 0, 0, 0};  // step index 0, predictor 100
    wide.Frames[0].insert(wide.Frames[0].begin(), {VQA_TAG_SND2, {0x77}});
    // The state is inserted after the data but at the front, so that it is read before the nibbles
    // that depend on it.
    wide.Frames[0].insert(wide.Frames[0].begin(), {VQA_TAG_SN2J, state});
    PlayerHarness w(wide.Write());
    w.Settings.Options = VQAOPT_SOUND;
    ASSERT_EQ(w.Open(), VQAERR_NONE);
    VQA_Play(w.Player, 1);
    // Each nibble is 7. Step 7 adds 0 + 7 + 3 + 1 = 11 to the predictor 100, giving 111. The index
    // then rises by 8 to step 16, which adds 2 + 16 + 8 + 4 = 30, giving 141. Each sample is two
    // bytes, low byte first.
    EXPECT_EQ(Drain(w), (Bytes{111, 0, 141, 0}));
}

TEST(VQAPlayerSound, AFullRingTakesTheSameChunkUpLater)
{
    // Two blocks of 64 bytes; 40 bytes a frame.
    PlayerHarness h(With_Sound(8).Bytes_Of());
    h.Settings.Options = VQAOPT_SOUND;
    h.Settings.SoundBlockSize = 64;
    h.Settings.SoundBufferSize = 128;
    ASSERT_EQ(h.Open(), VQAERR_NONE);
    // Frames 0 to 2 fill 120 of the 128 bytes, so the 40 bytes of the fourth do not all fit. The
    // frame counts as loaded all the same, and its sound must not be lost or stored twice.
    EXPECT_EQ(h.Player->FramesLoaded, 4u);
    EXPECT_EQ(VQA_Play(h.Player, 1), 0);
    EXPECT_EQ(h.Controls(), (std::vector<int32_t>{VQA_SOUND_OPEN, VQA_SOUND_START}));
    EXPECT_EQ(h.Player->FramesLoaded, 4u);  // the fifth frame's sound finds no room
    ASSERT_EQ(h.Pull_Block(), 64);
    // Block 0 holds the 40 bytes of frame 0 and the first 24 of frame 1.
    EXPECT_EQ(h.Blocks.back(), [] {
        Bytes b(40, 1);
        b.resize(64, 2);
        return b;
    }());
    h.Ticks += 4;
    EXPECT_EQ(VQA_Play(h.Player, 1), 1);
    EXPECT_EQ(h.Player->FramesLoaded, 5u);
    ASSERT_EQ(h.Pull_Block(), 64);
    // Block 1 goes on without a gap: the last 16 bytes of frame 1, the 40 of frame 2 and the first
    // 8 of frame 3. A chunk taken up wrongly would show here as a shifted or repeated run.
    Bytes expected(16, 2);
    expected.resize(56, 3);
    expected.resize(64, 4);
    EXPECT_EQ(h.Blocks.back(), expected);
}

TEST(VQAPlayerSound, ASoundChunkLargerThanThePendingBufferFailsItsFrame)
{
    // The pending buffer holds 40 × 2 + 100 = 180 bytes. The first sound
    // may go straight into the empty ring; a later one has nowhere to go.
    VQAWriter writer = With_Sound(3, 0).Writer();
    writer.Frames[0].insert(writer.Frames[0].begin(), {VQA_TAG_SND0, Bytes(300, 9)});
    // One byte more than the pending buffer holds.
    writer.Frames[2].insert(writer.Frames[2].begin(), {VQA_TAG_SND0, Bytes(181, 7)});
    PlayerHarness h(writer.Write());
    h.Settings.Options = VQAOPT_SOUND;
    // With two buffers opening loads only frames 0 and 1, so it succeeds, and frame 2 fails later,
    // during play.
    h.Settings.FrameBuffers = 2;
    h.Settings.SoundBlockSize = 64;
    ASSERT_EQ(h.Open(), VQAERR_NONE);
    // The 300 bytes cover blocks 0 to 3, as 4 * 64 = 256.
    EXPECT_TRUE(h.Player->Ring.Block_Full(3));
    EXPECT_EQ(h.Player->Ring.Write_Position(), 300);

    Bytes picture(32);
    ASSERT_EQ(VQA_SetDrawBuffer(h.Player, picture.data(), 8, 4, -1, -1), VQAERR_NONE);
    std::vector<int32_t> shown;
    for (int32_t step = 0; step < 10; ++step, h.Ticks += 4) {
        const int32_t result = VQA_Play(h.Player, 1);
        shown.push_back(result);
        if (result == VQAERR_EOF) {
            break;
        }
    }
    // Frames 0 and 1 still play; frame 2 is lost.
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, VQAERR_EOF}));
}
