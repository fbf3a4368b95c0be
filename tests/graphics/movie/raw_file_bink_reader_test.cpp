/*
 * Checks that a reader can present a movie stored in the middle of a larger file as if it were a
 * file of its own, and that the Bink functions can play through it. The suite makes one test movie
 * with ffmpeg and wraps it in filler bytes, and all tests share that archive. Without ffmpeg they
 * are skipped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/movie/raw_file_bink_reader.h"
#include "io/temp_folder.h"
#include "platform/movie/bink.h"
#include "platform/movie_maker.h"

namespace {

constexpr int32_t LEAD = 1000;
constexpr int32_t TAIL = 700;

// A movie stored inside a larger file, between other bytes.
class MovieInsideAFile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!Have_FFmpeg()) {
            // Folder stays null here, which is how SetUp knows to skip; a movie that could not be
            // made leaves Movie empty instead and fails the test.
            return;
        }
        Folder = new TempFolder;
        if (!Make_Test_Movie(*Folder / "pattern.avi", LOSSLESS_AVI)) {
            return;
        }
        Movie = Read_Bytes(*Folder / "pattern.avi");
        std::vector<uint8_t> bytes = Counting_Bytes(LEAD, 7);
        bytes.insert(bytes.end(), Movie.begin(), Movie.end());
        const std::vector<uint8_t> tail = Counting_Bytes(TAIL, 99);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        Archive = *Folder / "archive.mix";
        Write_Bytes(Archive, bytes);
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
        ASSERT_FALSE(Movie.empty()) << "ffmpeg could not make the test movie";
    }

    static int32_t Movie_Size() { return int32_t(Movie.size()); }

    static TempFolder* Folder;
    static std::vector<uint8_t> Movie;
    static std::string Archive;
};
TempFolder* MovieInsideAFile::Folder = nullptr;
std::vector<uint8_t> MovieInsideAFile::Movie;
std::string MovieInsideAFile::Archive;

TEST_F(MovieInsideAFile, ReaderSeesOnlyItsWindow)
{
    RawFileBinkReader reader;
    ASSERT_TRUE(reader.Open(Archive.c_str(), LEAD, Movie_Size()));
    EXPECT_EQ(reader.Size(), Movie_Size());
    uint8_t head[4] = {};
    ASSERT_EQ(reader.Read(head, 4), 4);
    EXPECT_EQ(std::memcmp(head, "RIFF", 4), 0);
    EXPECT_EQ(reader.Seek(Movie_Size() - 2), Movie_Size() - 2);
    uint8_t last[8] = {};
    // Two bytes remain in the window, but 700 more follow in the archive, so a reader that ignored
    // its end would return 8.
    EXPECT_EQ(reader.Read(last, 8), 2);
    EXPECT_EQ(reader.Read(last, 8), 0);
    EXPECT_EQ(reader.Seek(-1), -1);

    reader.Close();
    EXPECT_FALSE(reader.Is_Open());
    EXPECT_EQ(reader.Read(head, 4), 0);
    EXPECT_EQ(reader.Size(), -1);
    EXPECT_FALSE(reader.Open((*Folder / "missing.mix").c_str(), LEAD));
}

TEST_F(MovieInsideAFile, PlaysFromTheWindow)
{
    RawFileBinkReader reader;
    ASSERT_TRUE(reader.Open(Archive.c_str(), LEAD, Movie_Size()));
    BINK* movie = BinkOpen(&reader, BINKFILEHANDLE);
    ASSERT_NE(movie, nullptr) << BinkGetError();
    EXPECT_EQ(movie->Frames, uint32_t(MOVIE_FRAMES));
    // Going to 9 and then to 3 covers a jump backward as well as forward.
    for (uint32_t frame : {9u, 3u}) {
        BinkGoto(movie, frame, 1);
        ASSERT_EQ(BinkDoFrame(movie), 0);
        std::vector<uint16_t> pixels(MOVIE_WIDTH * MOVIE_HEIGHT);
        ASSERT_EQ(BinkCopyToBuffer(movie, pixels.data(), MOVIE_WIDTH * 2, MOVIE_HEIGHT, 0, 0, BINKSURFACE565), 0);
        EXPECT_TRUE(Near(From_565(pixels[36 * MOVIE_WIDTH + 48]), Expected_Color(48, 36, int(frame))));
        EXPECT_TRUE(Near(From_565(pixels[12 * MOVIE_WIDTH + 16]), Expected_Color(16, 12, int(frame))));
    }
    // The movie reads through the reader, so it is closed while the reader still exists.
    BinkClose(movie);
}

TEST_F(MovieInsideAFile, AWindowInTheWrongPlaceFailsTheOpen)
{
    RawFileBinkReader reader;
    // The reader does not look at the content and opens even one byte late; it is BinkOpen that
    // finds no movie, as the data now start with "IFF".
    ASSERT_TRUE(reader.Open(Archive.c_str(), LEAD + 1, Movie_Size()));
    EXPECT_EQ(BinkOpen(&reader, BINKFILEHANDLE), nullptr);
    EXPECT_STRNE(BinkGetError(), "");
}

}  // namespace
