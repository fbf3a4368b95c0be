#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/movie/vqa/movie_helpers.h"
#include "io/temp_folder.h"

// Movie tests find their files by name in the working folder: each test of a
// fixture derived from this one runs in a fresh temporary folder, and the old
// working folder is back before that folder is removed.
class MovieFolderTest : public ::testing::Test {
protected:
    MovieFolderTest() : Old(std::filesystem::current_path()) { std::filesystem::current_path(Folder.Path); }
    ~MovieFolderTest() override { std::filesystem::current_path(Old); }

    TempFolder Folder;
    const std::filesystem::path Old;
};

inline void Write_File(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// A movie of frames test pictures from picture first on: 4x2 blocks for
// 8-bit pixels (mode 0), else 4x4 blocks of 16-bit pixels. An 8-bit movie
// gets a palette whose bytes count 0 to 63 over and over, unless told not to.
inline Bytes Test_Movie(uint8_t mode, uint16_t width, uint16_t height, uint32_t frames, uint32_t first = 0,
                        bool palette = true)
{
    VQAWriter writer;
    writer.Header = Movie_Header(mode, mode == 0 ? 2 : 4, width, height);
    std::vector<Bytes> pictures;
    for (uint32_t f = first; f < first + frames; ++f) {
        pictures.push_back(VQA_Test_Picture(width, height, mode == 0 ? 1 : 2, f));
    }
    VQAMovieOptions options;
    if (palette && mode == 0) {
        for (int i = 0; i < 768; ++i) {
            options.Palette.push_back(uint8_t(i % 64));
        }
    }
    EXPECT_TRUE(VQA_Encode_Movie(writer, pictures, options));
    return writer.Write();
}
