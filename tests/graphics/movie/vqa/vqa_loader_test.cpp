/*
 * Builds small movies in memory, mostly with VQAWriter, and runs VQALoader over them: Read_Header
 * first, then one Load_Frame call for each frame. Loaded frames go into a ring of frame buffers
 * linked by Next, and a buffer can be filled again after Release_Frame. Codebooks are kept apart
 * from the frames, so several tests draw a frame and compare pixels to learn which codebook served
 * it. Other tests feed malformed or oversized chunks and check the error code, or subclass the
 * loader to hold sound back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/byte_order.h"
#include "graphics/movie/vqa/movie_helpers.h"
#include "graphics/movie/vqa/vqa_result.h"

namespace {

// A tiny 8-bit movie: 8 x 4 pixels in 4 x 2 blocks, four blocks a frame, a
// codebook of four entries (36 bytes at most, slots of 48 bytes, pointer
// areas of 16 bytes).
VQAHeader Tiny_Header(uint16_t version = 3)
{
    VQAHeader header = Movie_Header(VQA_COLOUR_8BIT, 2, 8, 4, version);
    // The loader's buffer sizes follow from this, so the limits tried further down (a codebook of
    // 37 bytes, a packed one of 49, pointers of 18) have to change with it.
    header.MaxBlocks = 4;
    return header;
}

// Four entries of 8 pixels, numbered upward from base + 1. Giving each codebook its own base makes
// a drawn picture tell which codebook it came from; the highest base used here, 100, ends at 132
// and still fits a byte.
Bytes Tiny_Codebook(uint8_t base = 0)
{
    Bytes book;
    for (int i = 0; i < 32; ++i) {
        book.push_back(static_cast<uint8_t>(base + i + 1));
    }
    return book;
}

// Entries 3, 2, 1, 0.
const Bytes TINY_POINTERS = {3, 2, 1, 0, 0, 0, 0, 0};

// The codebook stands before the pointers because the pointers are the last chunk of a frame.
std::vector<VQAChunk> Tiny_Frame(uint8_t base = 0)
{
    return {{VQA_TAG_CBF0, Tiny_Codebook(base)}, {VQA_TAG_VPT0, TINY_POINTERS}};
}

// Write adds the header and frame index, which makes this the way to a well-formed movie around
// frames that may themselves be bad. Raw_Movie is for files whose header part is wrong.
Bytes Tiny_Movie(std::vector<std::vector<VQAChunk>> frames, uint16_t version = 3)
{
    VQAWriter writer;
    writer.Header = Tiny_Header(version);
    writer.Frames = std::move(frames);
    return writer.Write();
}

// FORM, WVQA and the chunks as given.
Bytes Raw_Movie(const std::vector<VQAChunk>& chunks)
{
    Bytes body = {'W', 'V', 'Q', 'A'};
    const Bytes rest = VQA_Container(chunks);
    body.insert(body.end(), rest.begin(), rest.end());
    Bytes out = {'F', 'O', 'R', 'M'};
    // The size counts the WVQA tag and the chunks, but neither the FORM tag nor the size field
    // itself.
    Append_BE32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

VQAChunk Header_Chunk(const VQAHeader& header)
{
    // Goes through the header's own Encode, so that a test can change a field of VQAHeader and get
    // the matching chunk.
    uint8_t data[VQAHeader::SIZE];
    header.Encode(data);
    return {VQA_TAG_VQHD, Bytes(data, data + VQAHeader::SIZE)};
}

// A valid LCW stream of exactly size bytes (at least 2), all literals.
Bytes Literal_Stream(size_t size)
{
    Bytes out;
    // Each round adds a full literal command: 0xBF, a count of 63, and its 63 bytes. For size 1016
    // there are 15 rounds (960 bytes), leaving 56.
    while (size - out.size() > 64) {
        out.push_back(0xBF);
        out.resize(out.size() + 63, 0x11);
    }
    // Two bytes are kept for this command and the end command. With 56 left the count is 54,
    // giving 0xB6, 54 literals and 0x80: 1016 bytes in all, which expand to 15 * 63 + 54 = 999.
    const size_t last = size - out.size() - 2;
    out.push_back(static_cast<uint8_t>(0x80 | last));
    out.resize(out.size() + last, 0x22);
    out.push_back(0x80);
    return out;
}

// The picture a frame draws, 1 or 2 bytes a pixel.
Bytes Draw(VQALoader& loader, VQAFrameBuffer& frame)
{
    // The unpackers depend on the header's colour mode and block size, so they are chosen anew for
    // each movie. Draw does not call Release_Frame; a test that goes round the ring has to do that
    // itself.
    VQAUnpacker plain = nullptr;
    VQAUnpacker run_length = nullptr;
    VQA_Choose_Unpackers(loader.Header, VQADRAW_OPAQUE, plain, run_length);
    const size_t pixel = loader.Header.ColorMode == VQA_COLOUR_8BIT ? 1 : 2;
    Bytes picture(size_t{loader.Header.Width} * loader.Header.Height * pixel, 0);
    // A failed unpack is recorded as a test failure, but the picture is still returned, so the
    // caller's comparison runs as well.
    EXPECT_TRUE(loader.Unpack_Frame(frame, picture.data(), loader.Header.Width, plain, run_length));
    return picture;
}

Bytes Tiny_Picture(uint8_t base = 0)
{
    // Block b holds entry 3 - b, entry e pixel i is base + 8e + i + 1.
    Bytes picture(32);
    // For block 3, pixel 7: x = 1 * 4 + 3 = 7, y = 1 * 2 + 1 = 3, the bottom right pixel, with the
    // value base + 0 * 8 + 7 + 1 = base + 8. The top left pixel is base + 25, the first of entry
    // 3.
    for (int b = 0; b < 4; ++b) {
        for (int i = 0; i < 8; ++i) {
            const int x = (b % 2) * 4 + i % 4;
            const int y = (b / 2) * 2 + i / 4;
            picture[static_cast<size_t>(y * 8 + x)] = static_cast<uint8_t>(base + (3 - b) * 8 + i + 1);
        }
    }
    return picture;
}

}  // namespace

TEST(VQAHeader, VersionOneSoundHasOneFixedFormat)
{
    // Fields that differ from the fixed format in rate, channels and bits, so that a version 1
    // header which used any of them would show it. From version 2 on they count, and the argument
    // chooses between SoundRate and AltRate.
    VQAHeader header;
    header.SoundRate = 44100;
    header.SoundChannels = 2;
    header.SoundBits = 16;
    header.AltRate = 11025;
    header.Version = 1;
    const VQASoundFormat old = header.Sound_Format(false);
    EXPECT_EQ(old.Rate, 22050);
    EXPECT_EQ(old.Channels, 1);
    EXPECT_EQ(old.Bits, 8);
    header.Version = 2;
    EXPECT_EQ(header.Sound_Format(false).Rate, 44100);
    EXPECT_EQ(header.Sound_Format(true).Rate, 11025);
}

TEST(VQALoaderHeader, RejectsWhatIsNotAMovie)
{
    const Bytes good = Tiny_Movie({Tiny_Frame()});
    // Changes one byte in a copy, leaving the good movie as it is for the other cases and for the
    // final check.
    auto patched = [&](size_t at, uint8_t value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    VQAHeader header = Tiny_Header();
    // Two frames need an index of 2 * 4 = 8 bytes. That is why 4 bytes are too short below, while
    // the cases that fail for another reason carry 8.
    header.Frames = 2;
    VQAHeader greedy = header;
    // One byte above the 36 that the loader computes for this header.
    greedy.MaxCodebookSize = 37;
    const Bytes vqhd = Header_Chunk(header).Data;
    const struct {
        const char* Name;
        Bytes Movie;
        int32_t Result;
    } cases[] = {
        {"container size 0", [&] { Bytes b = good; std::memset(b.data() + 4, 0, 4); return b; }(), VQAERR_NOTVQA},
        {"not FORM", patched(0, 'X'), VQAERR_NOTVQA},
        {"not WVQA", patched(8, 'X'), VQAERR_NOTVQA},
        {"header of 40 bytes", Raw_Movie({{VQA_TAG_VQHD, Bytes(vqhd.begin(), vqhd.begin() + 40)}}), VQAERR_NOTVQA},
        {"short container", Bytes(good.begin(), good.begin() + 6), VQAERR_READ},
        {"no frame index", Raw_Movie({Header_Chunk(header)}), VQAERR_READ},
        {"chunk past the end",
         [&] {
             // The junk chunk states a big-endian size of 0x1000 = 4096 bytes and has none.
             // Passing over it has to fail as a seek error, not as a read error.
             Bytes b = Raw_Movie({Header_Chunk(header)});
             const Bytes junk = {'J', 'U', 'N', 'K', 0, 0, 0x10, 0};
             b.insert(b.end(), junk.begin(), junk.end());
             return b;
         }(),
         VQAERR_SEEK},
        {"wrong sub-chunk",
         Raw_Movie({Header_Chunk(header), {VQA_TAG_CINF, VQA_Container({{VQA_TAG_PINH, Bytes(8)}})}}), VQAERR_READ},
        {"frame index shorter than the frames",
         Raw_Movie({Header_Chunk(header), {VQA_TAG_FINF, Bytes(4)}}), VQAERR_READ},
        {"codebook size above the computed one",
         Raw_Movie({Header_Chunk(greedy), {VQA_TAG_FINF, Bytes(8)}}), VQAERR_NOMEM},
        {"frame index before the header", Raw_Movie({{VQA_TAG_FINF, Bytes(8)}, Header_Chunk(header)}), VQAERR_NOMEM},
    };
    for (const auto& c : cases) {
        MemoryMovie<> m(c.Movie);
        EXPECT_EQ(m.Movie.Read_Header(), c.Result) << c.Name;
    }
    // The unchanged movie is accepted, which shows that the patched copies fail because of their
    // one changed byte.
    MemoryMovie<> m(good);
    EXPECT_EQ(m.Movie.Read_Header(), VQAERR_NONE);
}

TEST(VQALoaderHeader, ReadsItsTablesAndPassesOverUnknownChunks)
{
    const uint32_t custom = VQA_Tag("CUS1");
    const uint32_t note = VQA_Tag("CUS2");
    VQAWriter writer;
    writer.Header = Tiny_Header();
    // Unknown chunks stand between the known ones, one of 24 bytes and one of 5. The odd one is
    // followed by a pad byte, and a reader that forgot it would miss the next chunk's tag.
    writer.HeaderChunks.push_back({VQA_Tag("ABCD"), Bytes(24, 0x55)});
    writer.Add_Group_Table(3, {{2, 100}, {4, 200}});
    writer.HeaderChunks.push_back({VQA_Tag("ODD1"), Bytes(5, 0x66)});
    writer.Add_Palette_Table({0, 3});
    writer.Add_Loop_Table(1, {{1, 2}, {3, 5}});
    writer.Add_Scheduled_Types({{1, custom}, {3, custom}}, {{custom, 2, 10}});
    writer.Add_Unscheduled_Types({{note, 0, 7}});
    // Two little-endian 32-bit values: 0x0140 = 320 wide and 200 high. The four 9s after them must
    // be passed over for the next chunk to be found.
    Bytes clip = {0x40, 0x01, 0, 0, 200, 0, 0, 0, 9, 9, 9, 9};  // longer than its 8 bytes
    writer.HeaderChunks.push_back({VQA_TAG_CLIP, clip});
    writer.Frames = {Tiny_Frame(), Tiny_Frame()};
    MemoryMovie<> m(writer.Write());
    VQALoader& movie = m.Movie;
    ASSERT_EQ(movie.Read_Header(), VQAERR_NONE);

    EXPECT_EQ(movie.Header.Frames, 2);
    EXPECT_EQ(movie.GroupSize, 3);
    ASSERT_EQ(movie.Groups.size(), 2u);
    EXPECT_EQ(movie.Groups[1].Frame, 4);
    EXPECT_EQ(movie.Groups[1].Size, 200u);
    EXPECT_EQ(movie.PaletteFrames, (std::vector<uint16_t>{0, 3}));
    EXPECT_EQ(movie.PaletteCount, 2);
    EXPECT_EQ(movie.LoopFlags, 1);
    ASSERT_EQ(movie.Loops.size(), 2u);
    EXPECT_EQ(movie.Loops[1].Start, 3);
    EXPECT_EQ(movie.Loops[1].End, 5);
    ASSERT_EQ(movie.Schedule.size(), 2u);
    EXPECT_EQ(movie.Schedule[1].Frame, 3u);
    // Scheduled and unscheduled types end up in one list, here in the order of their chunks. CUS2
    // is the unscheduled one and gives a largest size of 7.
    ASSERT_EQ(movie.CustomTypes.size(), 2u);
    EXPECT_EQ(movie.CustomTypes[0].Tag, custom);
    EXPECT_EQ(movie.CustomTypes[0].FramesPerInstance, 2u);
    EXPECT_EQ(movie.CustomTypes[0].MaxSize, 10u);
    EXPECT_EQ(movie.CustomTypes[1].Tag, note);
    EXPECT_EQ(movie.CustomTypes[1].MaxSize, 7u);
    EXPECT_EQ(movie.ClipWidth, 320u);
    EXPECT_EQ(movie.ClipHeight, 200u);
    // The reader stands at the first frame.
    EXPECT_EQ(movie.Load_Frame(0), VQAERR_NONE);
    EXPECT_EQ(Draw(movie, *movie.FirstFrame), Tiny_Picture());

    // With the header's own codebook parts the group table is passed over.
    VQAWriter grouped;
    grouped.Header = Tiny_Header();
    // A piece count in the header takes precedence over the table: a codebook is then complete
    // after that many pieces, whatever size the table gives.
    grouped.Header.CodebookParts = 4;
    grouped.Add_Group_Table(2, {{2, 100}});
    grouped.Frames = {Tiny_Frame()};
    MemoryMovie<> g(grouped.Write());
    ASSERT_EQ(g.Movie.Read_Header(), VQAERR_NONE);
    EXPECT_TRUE(g.Movie.Groups.empty());
    // The group size is still taken from the table; its entries are what is dropped.
    EXPECT_EQ(g.Movie.GroupSize, 2);
    EXPECT_EQ(g.Movie.Load_Frame(0), VQAERR_NONE);
}

TEST(VQALoaderFrames, UnknownAndOddSizedChunksArePassedOver)
{
    // The odd chunks hold 3 bytes and 1 byte and take 4 and 2 in the file. If a pad byte were
    // missed, the codebook or pointers after it would not be recognised and the picture would be
    // wrong.
    MemoryMovie<> m(Tiny_Movie({{{VQA_Tag("ZZZ9"), Bytes(24, 0x77)},
                                 {VQA_Tag("ODD3"), Bytes(3, 0x80)},
                                 {VQA_TAG_CBF0, Tiny_Codebook()},
                                 {VQA_Tag("XYZ1"), Bytes(1, 0x80)},
                                 {VQA_TAG_VPT0, TINY_POINTERS}},
                                Tiny_Frame(40)}));
    VQALoader& movie = m.Movie;
    ASSERT_EQ(movie.Read_Header(), VQAERR_NONE);
    ASSERT_EQ(movie.Load_Frame(0), VQAERR_NONE);
    ASSERT_EQ(movie.Load_Frame(0), VQAERR_NONE);
    EXPECT_EQ(Draw(movie, *movie.FirstFrame), Tiny_Picture());
    // A codebook serves from the frame after the one that brings it.
    EXPECT_EQ(Draw(movie, *movie.FirstFrame->Next), Tiny_Picture());
    // The codebook with base 40 would serve a third frame, but there is none, so it never shows.
    EXPECT_EQ(movie.Load_Frame(0), VQAERR_EOF);
}

TEST(VQALoaderFrames, FrameIndexMarksPaletteFramesAndIgnoresOtherBits)
{
    const Bytes palette(768, 7);
    // The same two chunks as in frame 1, wrapped in a container. The index has to mark this frame
    // too, although its palette is not a chunk at the frame's top level.
    std::vector<VQAChunk> boxed = {{VQA_TAG_CPL0, palette}, {VQA_TAG_VPT0, TINY_POINTERS}};
    MemoryMovie<> m(Tiny_Movie({Tiny_Frame(), {{VQA_TAG_CPL0, palette}, {VQA_TAG_VPT0, TINY_POINTERS}},
                                {{VQA_TAG_VQFR, VQA_Container(boxed)}}}));
    // Bits 28, 29 and 31 mean nothing.
    m.Data[m.Data.size() - 1] = 0;  // keep the movie's last byte a pad
    VQALoader& movie = m.Movie;
    ASSERT_EQ(movie.Read_Header(), VQAERR_NONE);
    ASSERT_EQ(movie.FrameIndex.size(), 3u);
    EXPECT_EQ(movie.FrameIndex[0] & VQA_INDEX_PALETTE, 0u);
    EXPECT_NE(movie.FrameIndex[1] & VQA_INDEX_PALETTE, 0u);
    EXPECT_NE(movie.FrameIndex[2] & VQA_INDEX_PALETTE, 0u);
    // This movie is given no palette table, and the count agrees with the two marked frames.
    EXPECT_EQ(movie.PaletteCount, 2);
    for (uint32_t entry : movie.FrameIndex) {
        // The constant sets bits 31, 29 and 28. VQA_Frame_Offset must give the same place with
        // them set, and a known first tag at that place proves it.
        const uint32_t offset = VQA_Frame_Offset(entry | 0xB0000000u);
        ASSERT_LT(offset + 4, m.Data.size());
        const uint32_t tag = Read_LE32(&m.Data[offset]);
        EXPECT_TRUE(tag == VQA_TAG_CBF0 || tag == VQA_TAG_CPL0 || tag == VQA_TAG_VQFR);
    }
    ASSERT_EQ(movie.Load_Frame(0), VQAERR_NONE);
    ASSERT_EQ(movie.Load_Frame(0), VQAERR_NONE);
    int32_t size = 0;
    // The palette belongs to the frame that brought it: frame 1 returns its 768 bytes, while frame
    // 0, which had none, returns a null pointer.
    const uint8_t* loaded = movie.Frame_Palette(*movie.FirstFrame->Next, size);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Bytes(loaded, loaded + size), palette);
    EXPECT_EQ(movie.Frame_Palette(*movie.FirstFrame, size), nullptr);
}

TEST(VQALoaderFrames, EncodedMoviesDecodeFrameByFrame)
{
    // One encoding to try. Mode and Version go into the header, and Options tell VQA_Encode_Movie
    // whether to use run-length pointers, packing, relative streams and codebook groups.
    struct Setup {
        const char* Name;
        uint8_t Mode;
        uint8_t BlockHeight;
        uint16_t Version;
        VQAMovieOptions Options;
    };
    auto options = [](bool rle, bool compress, bool relative, uint8_t group) {
        VQAMovieOptions o;
        o.RunLength = rle;
        o.Compress = compress;
        o.Relative = relative;
        o.GroupSize = group;
        return o;
    };
    const Setup setups[] = {
        {"8-bit 4x2 plain", 0, 2, 3, options(false, false, false, 0)},
        {"8-bit 4x2 packed, version 2", 0, 2, 2, options(false, true, false, 0)},
        {"8-bit 4x4 run-length packed", 0, 4, 3, options(true, true, false, 0)},
        {"8-bit 4x4 relative in groups", 0, 4, 3, options(true, true, true, 2)},
        {"8-bit 4x2 plain pieces", 0, 2, 3, options(false, false, false, 3)},
        {"16-bit run-length in packed groups", 1, 4, 3, options(true, true, false, 3)},
        {"mode 4 4x2 run-length", 4, 2, 3, options(true, false, false, 0)},
        {"mode 4 4x4 relative in groups", 4, 4, 3, options(true, true, true, 2)},
    };
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.Name);
        // The bytes per pixel must agree with Draw, since its result is compared with these
        // pictures byte for byte.
        const uint32_t pixel = s.Mode == VQA_COLOUR_8BIT ? 1 : 2;
        std::vector<Bytes> pictures;
        for (uint32_t f = 0; f < 6; ++f) {
            pictures.push_back(VQA_Test_Picture(64, 32, pixel, f));
        }
        VQAWriter writer;
        writer.Header = Movie_Header(s.Mode, s.BlockHeight, 64, 32, s.Version);
        VQAMovieOptions o = s.Options;
        if (s.Mode == VQA_COLOUR_8BIT) {
            // Not a constant fill, so that the comparison with FixedPalette at the end would
            // notice bytes out of order.
            o.Palette.assign(768, 0);
            for (size_t i = 0; i < o.Palette.size(); ++i) {
                o.Palette[i] = static_cast<uint8_t>(i % 64);
            }
        }
        ASSERT_TRUE(VQA_Encode_Movie(writer, pictures, o));
        // Six frames through a ring of three buffers, so each buffer is used twice.
        MemoryMovie<> m(writer.Write(), 3);
        VQALoader& movie = m.Movie;
        ASSERT_EQ(movie.Read_Header(), VQAERR_NONE);
        if (s.Mode == VQA_COLOUR_8BIT) {
            EXPECT_EQ(movie.PaletteCount, 1);
        }
        // Follows the loader round the ring. Frame f is drawn and released before f + 1 is loaded;
        // without the release the fourth load would find no free buffer.
        VQAFrameBuffer* draw = movie.FirstFrame;
        for (uint32_t f = 0; f < 6; ++f) {
            ASSERT_EQ(movie.Load_Frame(0), VQAERR_NONE) << f;
            ASSERT_EQ(draw->FrameNum, static_cast<int32_t>(f));
            EXPECT_EQ(Draw(movie, *draw), pictures[f]) << "frame " << f;
            VQALoader::Release_Frame(*draw);
            draw = draw->Next;
        }
        EXPECT_EQ(movie.Load_Frame(0), VQAERR_EOF);
        if (s.Mode == VQA_COLOUR_8BIT) {
            // Only one palette is in the movie, and no load after it clears the flag or the stored
            // copy.
            EXPECT_TRUE(movie.FixedPaletteChanged);
            EXPECT_EQ(Bytes(movie.FixedPalette, movie.FixedPalette + movie.FixedPaletteSize), o.Palette);
        }
    }
}

TEST(VQALoaderCodebooks, PiecesServeFromTheFirstFrameOfTheNextGroup)
{
    // Group 0 (frames 0, 1) draws codebook A; codebook B arrives in two
    // pieces over frames 0 and 1 and serves frames 2 and 3.
    const Bytes b = Tiny_Codebook(100);
    // The cut after 13 bytes falls inside the second 8-byte entry, since pieces are joined as
    // plain bytes and need not end at an entry. The rest is 19 bytes.
    const Bytes first(b.begin(), b.begin() + 13);
    const Bytes second(b.begin() + 13, b.end());
    // A codebook sent in pieces can be known to be complete in two ways: by the number of pieces
    // in the header or by the size in the group table. Each run uses one of them and leaves the
    // other out.
    auto movie_with = [&](uint8_t parts, bool table) {
        VQAWriter writer;
        writer.Header = Tiny_Header();
        writer.Header.CodebookParts = parts;
        if (table) {
            writer.Add_Group_Table(0, {{2, static_cast<uint32_t>(b.size())}});
        }
        writer.Frames = {{{VQA_TAG_CBF0, Tiny_Codebook()}, {VQA_TAG_CBP0, first}, {VQA_TAG_VPT0, TINY_POINTERS}},
                         {{VQA_TAG_CBP0, second}, {VQA_TAG_VPT0, TINY_POINTERS}},
                         {{VQA_TAG_VPT0, TINY_POINTERS}},
                         {{VQA_TAG_VPT0, TINY_POINTERS}}};
        return writer.Write();
    };
    for (bool table : {false, true}) {
        SCOPED_TRACE(table ? "completed by the group table's size" : "completed by the piece count");
        MemoryMovie<> m(movie_with(table ? 0 : 2, table));
        VQALoader& movie = m.Movie;
        ASSERT_EQ(movie.Read_Header(), VQAERR_NONE);
        VQAFrameBuffer* frame = movie.FirstFrame;
        // Four frames are loaded without a release, so the ring that MemoryMovie makes by default
        // must have at least four buffers.
        for (int f = 0; f < 4; ++f, frame = frame->Next) {
            ASSERT_EQ(movie.Load_Frame(0), VQAERR_NONE);
            // The second piece arrives with frame 1 and completes codebook B, so the loader's
            // active slot has already moved on. The frame keeps the slot it was given, and its
            // pointers still draw from A.
            if (f == 1) {
                EXPECT_NE(movie.ActiveSlot, frame->Codebook);  // complete, but not for this frame
            }
            EXPECT_EQ(Draw(movie, *frame), Tiny_Picture(f < 2 ? 0 : 100)) << "frame " << f;
        }
    }

    // Pieces that outgrow the table's size fail the frame.
    VQAWriter writer;
    writer.Header = Tiny_Header();
    // The table says 20 bytes. The first piece of 13 fits, so frame 0 loads; the second would make
    // 32, so frame 1 fails.
    writer.Add_Group_Table(0, {{2, 20}});
    writer.Frames = {{{VQA_TAG_CBF0, Tiny_Codebook()}, {VQA_TAG_CBP0, first}, {VQA_TAG_VPT0, TINY_POINTERS}},
                     {{VQA_TAG_CBP0, second}, {VQA_TAG_VPT0, TINY_POINTERS}}};
    MemoryMovie<> m(writer.Write());
    ASSERT_EQ(m.Movie.Read_Header(), VQAERR_NONE);
    EXPECT_EQ(m.Movie.Load_Frame(0), VQAERR_NONE);
    EXPECT_EQ(m.Movie.Load_Frame(0), VQAERR_READ);
}

TEST(VQALoaderCodebooks, RelativeAndAbsoluteCodebooksExpandAlike)
{
    // 1,024 entries with repeats far apart: medium and long copies.
    Bytes book;
    for (uint32_t i = 0; book.size() < 8192; ++i) {
        const uint32_t v = i * 2654435761u;
        if ((v >> 28) == 3 && book.size() > 4200) {
            const size_t from = (v >> 8) % 3000;
            book.insert(book.end(), book.begin() + static_cast<long>(from), book.begin() + static_cast<long>(from) + 70);
        } else {
            book.push_back(static_cast<uint8_t>(v >> 24));
        }
    }
    book.resize(8192);
    Bytes expanded[2];
    for (bool relative : {false, true}) {
        VQAWriter writer;
        writer.Header = Tiny_Header();
        // 1,024 entries of 8 bytes are the 8,192 bytes of the book. With the tiny header's 4 the
        // packed chunk would not fit its slot.
        writer.Header.MaxBlocks = 1024;
        writer.Frames = {{{VQA_TAG_CBFZ, VQA_Pack(book, relative)}, {VQA_TAG_VPT0, TINY_POINTERS}}};
        MemoryMovie<> m(writer.Write());
        ASSERT_EQ(m.Movie.Read_Header(), VQAERR_NONE);
        ASSERT_EQ(m.Movie.Load_Frame(0), VQAERR_NONE);
        int32_t size = 0;
        const uint8_t* data = m.Movie.Frame_Codebook(*m.Movie.FirstFrame, size);
        ASSERT_NE(data, nullptr);
        // The flag serves as the index: 0 for the absolute stream, 1 for the relative one.
        expanded[relative] = Bytes(data, data + size);
    }
    EXPECT_EQ(expanded[0], book);
    EXPECT_EQ(expanded[1], book);
}

TEST(VQALoaderCodebooks, LoopStartsWithLoopFlagsUseTheCodebookCompletedThere)
{
    auto movie_with = [](uint16_t loop_flags) {
        VQAWriter writer;
        writer.Header = Tiny_Header();
        // The loop starts at frame 2, the same frame that brings the codebook with base 100.
        // Normally that codebook would wait until frame 3.
        writer.Add_Loop_Table(loop_flags, {{2, 3}});
        writer.Frames = {Tiny_Frame(), {{VQA_TAG_VPT0, TINY_POINTERS}}, Tiny_Frame(100), {{VQA_TAG_VPT0, TINY_POINTERS}}};
        return writer.Write();
    };
    // FrameTwo is the base expected at the loop start. With loop flags 0 frame 2 still draws from
    // the old codebook; with 1 or 2 it uses its own at once, since a jump back to it could not
    // rely on the frame before. VQA_SKIP_LOOP_ENTRY brings back the usual delay.
    const struct {
        uint16_t LoopFlags;
        uint32_t Skip;
        uint8_t FrameTwo;
    } cases[] = {{0, 0, 0}, {1, 0, 100}, {2, 0, 100}, {1, VQA_SKIP_LOOP_ENTRY, 0}};
    for (const auto& c : cases) {
        MemoryMovie<> m(movie_with(c.LoopFlags));
        VQALoader& movie = m.Movie;
        ASSERT_EQ(movie.Read_Header(), VQAERR_NONE);
        VQAFrameBuffer* frame = movie.FirstFrame;
        for (int f = 0; f < 4; ++f, frame = frame->Next) {
            ASSERT_EQ(movie.Load_Frame(c.Skip), VQAERR_NONE);
            // Frames 0 and 1 draw from the first codebook and frame 3 from the second in each
            // case; frame 2 alone depends on the flags.
            const uint8_t base = f < 2 ? 0 : f == 2 ? c.FrameTwo : 100;
            EXPECT_EQ(Draw(movie, *frame), Tiny_Picture(base)) << "flags " << c.LoopFlags << " skip " << c.Skip
                                                               << " frame " << f;
        }
    }
}

TEST(VQALoaderFrames, ChunksBeyondTheirBuffersFailTheFrame)
{
    // Each case is the movie's only frame; the buffers are sized exactly, so
    // ASan shows any write beyond them.
    auto with_version = [](uint16_t version, std::vector<VQAChunk> frame) {
        return Tiny_Movie({std::move(frame)}, version);
    };
    // With a piece count in the header the pieces are collected, and it is their sum that goes
    // over the limit: 20 + 20 = 40 against 36 bytes, or packed 30 + 30 = 60 against 48. Each piece
    // alone would fit.
    auto grouped = [](uint8_t parts, std::vector<VQAChunk> frame) {
        VQAWriter writer;
        writer.Header = Tiny_Header();
        writer.Header.CodebookParts = parts;
        writer.Frames = {std::move(frame)};
        return writer.Write();
    };
    VQAWriter custom;
    custom.Header = Tiny_Header();
    // The type allows 10 bytes and the chunk has 11.
    custom.Add_Unscheduled_Types({{VQA_Tag("TXT1"), 0, 10}});
    custom.Frames = {{{VQA_Tag("TXT1"), Bytes(11)}, {VQA_TAG_VPT0, TINY_POINTERS}}};
    // A sub-chunk of 8 header bytes and 8 data bytes. Cut by 2 below, it still claims 8 bytes of
    // data where its container has 6 left.
    const Bytes box = VQA_Container({{VQA_TAG_VPT0, TINY_POINTERS}});
    // Cases come in pairs around a limit. A packed chunk may fill its area in version 3, but in
    // version 2 the same size fails, because one byte must stay free for an end command the file
    // may have left out. Most failing frames have no pointers, as the load should stop at the bad
    // chunk.
    const struct {
        const char* Name;
        Bytes Movie;
        int32_t Result;
    } cases[] = {
        {"whole codebook above the largest", with_version(3, {{VQA_TAG_CBF0, Bytes(37)}}), VQAERR_READ},
        {"packed codebook above its slot", with_version(3, {{VQA_TAG_CBFZ, Bytes(49)}}), VQAERR_READ},
        {"packed codebook filling its slot", with_version(3, {{VQA_TAG_CBFZ, Bytes(48)}, {VQA_TAG_VPT0, TINY_POINTERS}}),
         VQAERR_NONE},
        {"packed codebook filling its slot, no room for the end command",
         with_version(2, {{VQA_TAG_CBFZ, Bytes(48)}}), VQAERR_READ},
        {"pieces above the largest codebook", grouped(2, {{VQA_TAG_CBP0, Bytes(20)}, {VQA_TAG_CBP0, Bytes(20)}}),
         VQAERR_READ},
        {"packed pieces above the slot", grouped(2, {{VQA_TAG_CBPZ, Bytes(30)}, {VQA_TAG_CBPZ, Bytes(30)}}),
         VQAERR_READ},
        {"palette above 1016 bytes", with_version(3, {{VQA_TAG_CPL0, Bytes(1018)}}), VQAERR_READ},
        {"packed palette filling its area",
         with_version(3, {{VQA_TAG_CPLZ, Literal_Stream(1016)}, {VQA_TAG_VPT0, TINY_POINTERS}}),
         VQAERR_NONE},
        {"packed palette filling its area, no room for the end command",
         with_version(2, {{VQA_TAG_CPLZ, Literal_Stream(1016)}}), VQAERR_READ},
        {"pointers above their area", with_version(3, {{VQA_TAG_VPT0, Bytes(18)}}), VQAERR_READ},
        {"packed pointers above their area", with_version(3, {{VQA_TAG_VPRZ, Bytes(17)}}), VQAERR_READ},
        {"custom chunk above its type's largest", custom.Write(), VQAERR_READ},
        {"sub-chunk beyond its container",
         with_version(3, {{VQA_TAG_VQFR, Bytes(box.begin(), box.end() - 2)}}), VQAERR_READ},
        {"unknown chunk in a container",
         with_version(3, {{VQA_TAG_VQFR, VQA_Container({{VQA_Tag("ABCD"), Bytes(2)}})}}), VQAERR_READ},
        {"sound in a container", with_version(3, {{VQA_TAG_VQFK, VQA_Container({{VQA_TAG_SND0, Bytes(2)}})}}),
         VQAERR_READ},
        {"container in a container",
         with_version(3, {{VQA_TAG_VQFR, VQA_Container({{VQA_TAG_VQFL, box}})}}), VQAERR_READ},
        {"chunk cut short", Bytes(), VQAERR_READ},
    };
    for (const auto& c : cases) {
        // An empty movie stands for the case that has to be made by cutting a finished file.
        if (c.Movie.empty()) {
            // The last frame's pointers end early.
            Bytes movie = Tiny_Movie({Tiny_Frame()});
            // Takes 3 of the last chunk's 8 pointer bytes away. Header and index come earlier in
            // the file, so Read_Header still succeeds and the error belongs to Load_Frame.
            movie.resize(movie.size() - 3);
            MemoryMovie<> m(movie);
            ASSERT_EQ(m.Movie.Read_Header(), VQAERR_NONE);
            EXPECT_EQ(m.Movie.Load_Frame(0), c.Result) << c.Name;
            continue;
        }
        MemoryMovie<> m(c.Movie);
        ASSERT_EQ(m.Movie.Read_Header(), VQAERR_NONE) << c.Name;
        EXPECT_EQ(m.Movie.Load_Frame(0), c.Result) << c.Name;
    }
}

TEST(VQALoaderCodebooks, OldFilesMayLeaveOutTheEndCommand)
{
    Bytes packed = VQA_Pack(Tiny_Codebook(), false);
    ASSERT_EQ(packed.back(), 0x80);
    // Removes the 0x80 that ends the stream, leaving the codebook's data complete.
    packed.pop_back();
    for (uint16_t version : {2, 3}) {
        MemoryMovie<> m(Tiny_Movie({{{VQA_TAG_CBFZ, packed}, {VQA_TAG_VPT0, TINY_POINTERS}}}, version));
        ASSERT_EQ(m.Movie.Read_Header(), VQAERR_NONE);
        // Loading succeeds for both versions. The difference shows when Frame_Codebook is asked
        // for the expanded data: version 2 gets its 32 bytes, version 3 a null pointer.
        ASSERT_EQ(m.Movie.Load_Frame(0), VQAERR_NONE);
        int32_t size = 0;
        const uint8_t* data = m.Movie.Frame_Codebook(*m.Movie.FirstFrame, size);
        if (version == 2) {
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(Bytes(data, data + size), Tiny_Codebook());
        } else {
            EXPECT_EQ(data, nullptr);
        }
    }
}

TEST(VQALoaderFrames, ContainersAndTheSkipSet)
{
    const Bytes palette(48, 3);
    VQAWriter writer;
    writer.Header = Tiny_Header();
    // Lets a loop-entry container end its frame when the pointers are skipped, which the fifth
    // frame below depends on.
    writer.Header.Flags = VQAHD_LOOP_ENTRY_ENDS;
    writer.Frames = {
        {{VQA_TAG_VQFR, VQA_Container(Tiny_Frame())}},
        {{VQA_TAG_VQFK, VQA_Container({{VQA_TAG_CPL0, palette}, {VQA_TAG_VPT0, TINY_POINTERS}})}},
        {{VQA_TAG_VQFR, VQA_Container(Tiny_Frame(90))}},
        {{VQA_TAG_VQFL, VQA_Container({{VQA_TAG_CBF0, Tiny_Codebook(50)}})}, {VQA_TAG_VPT0, TINY_POINTERS}},
        {{VQA_TAG_VQFL, VQA_Container({{VQA_TAG_CBF0, Tiny_Codebook(70)}})}, {VQA_TAG_VPT0, TINY_POINTERS}},
    };
    MemoryMovie<> m(writer.Write());
    VQALoader& movie = m.Movie;
    ASSERT_EQ(movie.Read_Header(), VQAERR_NONE);
    VQAFrameBuffer* const first = movie.FirstFrame;

    ASSERT_EQ(movie.Load_Frame(0), VQAERR_NONE);
    EXPECT_EQ(first->Flags & VQAFRM_KEY, 0u);
    EXPECT_EQ(Draw(movie, *first), Tiny_Picture());

    // A skipped palette leaves no mark; the key-frame container marks the frame.
    ASSERT_EQ(movie.Load_Frame(VQA_SKIP_PALETTE), VQAERR_NONE);
    // Testing both bits at once shows that the key mark is set and the palette mark is not.
    EXPECT_EQ(first->Next->Flags & (VQAFRM_KEY | VQAFRM_PALETTE), uint32_t{VQAFRM_KEY});

    // A container is passed over whole when all it may hold is skipped; the
    // frame takes no buffer.
    VQACodebookSlot* const active = movie.ActiveSlot;
    // These four bits cover the container's codebook and pointers. The frame number moves on to 3
    // while LoadBuffer stays, so from here on frame numbers and buffers no longer run in step.
    ASSERT_EQ(movie.Load_Frame(VQA_SKIP_PALETTE | VQA_SKIP_POINTERS | VQA_SKIP_PIECES | VQA_SKIP_CODEBOOKS),
              VQAERR_NONE);
    EXPECT_EQ(movie.ActiveSlot, active);
    EXPECT_EQ(movie.FrameNum, 3);
    VQAFrameBuffer* const third = first->Next->Next;
    EXPECT_EQ(movie.LoadBuffer, third);

    // A loop-entry container read: the frame goes on to its pointers, and
    // the codebook it brings serves from the next frame.
    ASSERT_EQ(movie.Load_Frame(0), VQAERR_NONE);
    // Movie frame 3 sits in the third buffer because frame 2 took none. It draws with base 0: the
    // codebook with base 90 was skipped, and the one with base 50 has only just arrived.
    EXPECT_EQ(third->FrameNum, 3);
    EXPECT_EQ(Draw(movie, *third), Tiny_Picture());

    // Skipping pointers: with header flag bit 4 the loop-entry container
    // ends the frame, which takes no buffer ...
    ASSERT_EQ(movie.Load_Frame(VQA_SKIP_POINTERS), VQAERR_NONE);
    EXPECT_EQ(movie.FrameNum, 5);
    EXPECT_EQ(movie.LoadBuffer, third->Next);
    EXPECT_EQ(third->Next->Flags, 0u);
    // ... and what follows it is read as a frame of its own.
    movie.StopFrame = 5;
    ASSERT_EQ(movie.Load_Frame(0), VQAERR_NONE);
    // Base 70 comes from the loop-entry container of the call before, which was read even though
    // its frame took no buffer.
    EXPECT_EQ(Draw(movie, *third->Next), Tiny_Picture(70));
    EXPECT_EQ(movie.Load_Frame(0), VQAERR_EOF);
}

namespace {

// Holds sound back once, and ends the movie only on the second call.
class SoundLoader : public VQALoader {
public:
    // The tag of each Sound_Chunk call, including a call that was held back, so a chunk offered
    // twice is listed twice.
    std::vector<uint32_t> Heard;
    std::vector<uint32_t> HeardSizes;
    // Set this to false before loading to let the first sound chunk through at once.
    bool Full = true;
    bool Flushed = false;

protected:
    int32_t Sound_Chunk(uint32_t tag, uint32_t size) override
    {
        Heard.push_back(tag);
        HeardSizes.push_back(size);
        if (Full) {
            // Cleared before returning, so that the repeated call for the same chunk is accepted.
            Full = false;
            return VQAERR_SLEEPING;
        }
        return VQALoader::Sound_Chunk(tag, size);
    }
    int32_t Movie_Ended(uint32_t) override
    {
        // VQAERR_SLEEPING puts the end off and VQAERR_NONE allows it; Load_Frame reports
        // VQAERR_EOF in the second case.
        if (!Flushed) {
            Flushed = true;
            return VQAERR_SLEEPING;
        }
        return VQAERR_NONE;
    }
};

}  // namespace

TEST(VQALoaderFrames, RingSoundRetryAndEnd)
{
    std::vector<VQAChunk> with_sound = Tiny_Frame();
    // The sound comes first in the frame, so the load is interrupted before the codebook and
    // pointers. The 5 bytes also need a pad byte, which must be passed over after the retry.
    with_sound.insert(with_sound.begin(), {VQA_TAG_SND2, Bytes(5, 1)});
    MemoryMovie<SoundLoader> m(Tiny_Movie({with_sound, Tiny_Frame(), Tiny_Frame()}), 2);
    SoundLoader& movie = m.Movie;
    ASSERT_EQ(movie.Read_Header(), VQAERR_NONE);

    EXPECT_EQ(movie.Load_Frame(0), VQAERR_SLEEPING);
    EXPECT_EQ(movie.Load_Frame(0), VQAERR_NONE);  // the same chunk again, then the rest
    EXPECT_EQ(movie.Heard, (std::vector<uint32_t>{VQA_TAG_SND2, VQA_TAG_SND2}));
    EXPECT_EQ(movie.Load_Frame(0), VQAERR_NONE);
    EXPECT_EQ(movie.Load_Frame(0), VQAERR_NOBUFFER);  // both buffers hold frames not drawn
    // Frame 0's buffer is next in the ring, so releasing this one lets frame 2 be loaded into it.
    VQALoader::Release_Frame(*movie.FirstFrame);
    EXPECT_EQ(movie.Load_Frame(0), VQAERR_NONE);
    EXPECT_EQ(movie.FirstFrame->FrameNum, 2);
    EXPECT_EQ(movie.Load_Frame(0), VQAERR_SLEEPING);  // past the stop frame, sound still pending
    EXPECT_EQ(movie.Load_Frame(0), VQAERR_EOF);

    // Sound is passed over by default and when skipped.
    MemoryMovie<> quiet(Tiny_Movie({with_sound, with_sound}));
    ASSERT_EQ(quiet.Movie.Read_Header(), VQAERR_NONE);
    EXPECT_EQ(quiet.Movie.Load_Frame(0), VQAERR_NONE);
    EXPECT_EQ(quiet.Movie.Load_Frame(VQA_SKIP_SOUND), VQAERR_NONE);
    quiet.Movie.StopFrame = 0;
    MemoryMovie<> stopped(Tiny_Movie({Tiny_Frame(), Tiny_Frame()}));
    ASSERT_EQ(stopped.Movie.Read_Header(), VQAERR_NONE);
    // The stop frame is the last one loaded, not the first left out: with 0, frame 0 still loads
    // and the next call reports the end.
    stopped.Movie.StopFrame = 0;
    EXPECT_EQ(stopped.Movie.Load_Frame(0), VQAERR_NONE);
    EXPECT_EQ(stopped.Movie.Load_Frame(0), VQAERR_EOF);
}

TEST(VQALoaderFrames, ChunkFramingOfTheLayoutExample)
{
    // The example of vqa_loader.h: "SND0", big-endian size 5, five bytes of
    // data and their pad byte; then a "VPT0" of 8 bytes.
    const Bytes frame = {
        0x53, 0x4E, 0x44, 0x30, 0x00, 0x00, 0x00, 0x05, 0x01, 0x02, 0x03, 0x04, 0x05, 0x00,  // "SND0"
        0x56, 0x50, 0x54, 0x30, 0x00, 0x00, 0x00, 0x08, 3, 2, 1, 0, 0, 0, 0, 0,              // "VPT0"
    };
    Bytes bytes = Tiny_Movie({{}});
    // The movie's one frame is written empty, so its offset is the end of the file and the
    // appended bytes become its chunks.
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    MemoryMovie<SoundLoader> m(bytes);
    SoundLoader& movie = m.Movie;
    movie.Full = false;
    ASSERT_EQ(movie.Read_Header(), VQAERR_NONE);
    ASSERT_EQ(movie.Load_Frame(0), VQAERR_NONE);
    EXPECT_EQ(movie.Heard, (std::vector<uint32_t>{VQA_TAG_SND0}));
    // The size passed on is the 5 from the chunk header, without the pad byte.
    EXPECT_EQ(movie.HeardSizes, (std::vector<uint32_t>{5}));
    const VQAFrameBuffer& loaded = *movie.FirstFrame;
    ASSERT_EQ(loaded.PtrSize, 8);
    // The pointers start at PtrOffset within the buffer, so a reader has to add it.
    EXPECT_EQ(Bytes(loaded.Pointers + loaded.PtrOffset, loaded.Pointers + loaded.PtrOffset + 8), TINY_POINTERS);
}

TEST(VQALoaderCustom, ChunksFillTheirTypesRings)
{
    const uint32_t text = VQA_Tag("TXT1");
    const uint32_t every_other = VQA_Tag("SCH1");
    const uint32_t around_loop = VQA_Tag("SCH2");
    const uint32_t at_start = VQA_Tag("SCH3");
    const uint32_t none = VQA_Tag("SCH0");
    VQAWriter writer;
    writer.Header = Tiny_Header();
    // With this loop, the first type around it has instances at 12 and 20 and none at frame 10,
    // where the loop starts, while the other has one exactly at 10. That difference decides
    // whether a slot is added.
    writer.Add_Loop_Table(0, {{10, 20}});
    writer.Add_Scheduled_Types(
        {{0, every_other}, {10, at_start}, {12, around_loop}, {20, around_loop}, {20, at_start}},
        {{every_other, 2, 4}, {around_loop, 8, 4}, {at_start, 8, 4}, {none, 0, 4}});
    writer.Add_Unscheduled_Types({{text, 0, 5}});
    writer.Frames = {
        {{text, {'h', 'e', 'l', 'l', 'o'}}, {none, Bytes(3)}, {VQA_TAG_VPT0, TINY_POINTERS}},
        {{VQA_TAG_VPT0, TINY_POINTERS}},
        {{text, {'a', 'b', 'c'}}, {VQA_TAG_VPT0, TINY_POINTERS}},
        {{text, {'x'}}, {text, {'y'}}, {VQA_TAG_VPT0, TINY_POINTERS}},
    };
    MemoryMovie<> m(writer.Write(), 3);
    VQALoader& movie = m.Movie;
    ASSERT_EQ(movie.Read_Header(), VQAERR_NONE);
    auto type = [&](uint32_t tag) -> VQACustomType& {
        // Throws for an unknown tag because a reference must refer to something; the test
        // framework reports the exception as a failure.
        for (VQACustomType& t : movie.CustomTypes) {
            if (t.Tag == tag) {
                return t;
            }
        }
        throw std::runtime_error("no such type");
    };
    // Unscheduled: one slot a frame buffer; scheduled: (buffers - 1) / frames
    // per instance + 1, and one more for a loop that starts between instances
    // whose edges fall short of an instance.
    EXPECT_EQ(type(text).Slots.size(), 3u);
    // With 3 buffers, 2 frames per instance give 2 / 2 + 1 = 2 slots and 8 give 2 / 8 + 1 = 1. The
    // type around the loop gets one more. A type with 0 frames per instance gets none, and its
    // chunk in frame 0 is passed over without an error.
    EXPECT_EQ(type(every_other).Slots.size(), 2u);
    EXPECT_EQ(type(around_loop).Slots.size(), 2u);
    EXPECT_EQ(type(at_start).Slots.size(), 1u);
    EXPECT_EQ(type(none).Slots.size(), 0u);

    for (int f = 0; f < 3; ++f) {
        ASSERT_EQ(movie.Load_Frame(0), VQAERR_NONE);
    }
    // The ring of three is full, and frame 3 needs the first buffer back.
    VQALoader::Release_Frame(*movie.FirstFrame);
    ASSERT_EQ(movie.Load_Frame(0), VQAERR_NONE);
    const VQACustomType& t = type(text);
    auto slot_text = [&](size_t i) {
        // Uses the slot's Size, so bytes of a longer text that was there before do not count:
        // after "y" replaces "hello" the size is 1.
        return std::string(t.Slots[i].Data, t.Slots[i].Data + t.Slots[i].Size);
    };
    // Slots in turn, wrapping: "hello", "abc", "x", then "y" over "hello".
    EXPECT_EQ(slot_text(0), "y");
    EXPECT_EQ(slot_text(1), "abc");
    EXPECT_EQ(slot_text(2), "x");
    // A slot records the frame that filled it. Frame 3 brought two texts and filled slots 2 and 0,
    // while frame 1 had none and used no slot.
    EXPECT_EQ(t.Slots[0].Frame, 3);
    EXPECT_EQ(t.Slots[1].Frame, 2);
    // The first buffer now holds frame 3, which had custom chunks, and the next one still holds
    // frame 1, which had none.
    EXPECT_NE(movie.FirstFrame->Flags & VQAFRM_CUSTOM, 0u);
    EXPECT_EQ(movie.FirstFrame->Next->Flags & VQAFRM_CUSTOM, 0u);
}
