#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>

// Test movies made with the ffmpeg command: 64 × 48 pixels, 15 frames a
// second, one second long, with a 440 Hz tone at 22050 samples a second.
// The picture is four quarters: red at the top left, green at the top right,
// blue at the bottom left, and grey of level 16 × the frame number at the
// bottom right, so every frame tells its own number.

constexpr int MOVIE_WIDTH = 64;
constexpr int MOVIE_HEIGHT = 48;
constexpr int MOVIE_FRAMES = 15;
constexpr int MOVIE_SOUND_RATE = 22050;

// Encoder settings of the containers the tests play.
constexpr const char* LOSSLESS_AVI = "-c:v ffv1 -pix_fmt yuv420p -c:a pcm_s16le";
constexpr const char* MPEG4_MKV = "-c:v mpeg4 -q:v 2 -c:a flac";

inline bool Have_FFmpeg()
{
    return std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
}

inline bool Make_Test_Movie(const std::string& path, const std::string& encoder)
{
    const std::string quarters = "format=gbrp,geq="
                                 "r='255*lt(X,32)*lt(Y,24)+16*N*gte(X,32)*gte(Y,24)':"
                                 "g='255*gte(X,32)*lt(Y,24)+16*N*gte(X,32)*gte(Y,24)':"
                                 "b='255*lt(X,32)*gte(Y,24)+16*N*gte(X,32)*gte(Y,24)'";
    const std::string command = "ffmpeg -v error -nostdin -y -f lavfi -i \"color=c=black:s=64x48:r=15:d=1," +
                                quarters + "\" -f lavfi -i \"sine=frequency=440:sample_rate=22050:duration=1\" " +
                                encoder + " \"" + path + "\"";
    return std::system(command.c_str()) == 0;
}

// A file of sound only.
inline bool Make_Test_Sound(const std::string& path)
{
    const std::string command =
        "ffmpeg -v error -nostdin -y -f lavfi -i \"sine=frequency=440:sample_rate=22050:duration=1\" "
        "-c:a pcm_s16le \"" + path + "\"";
    return std::system(command.c_str()) == 0;
}

struct MovieColor {
    int Red;
    int Green;
    int Blue;
};

// The color of the picture at (x, y) of frame.
inline MovieColor Expected_Color(int x, int y, int frame)
{
    if (x >= 32 && y >= 24) {
        return {16 * frame, 16 * frame, 16 * frame};
    }
    return {x < 32 && y < 24 ? 255 : 0, x >= 32 && y < 24 ? 255 : 0, x < 32 && y >= 24 ? 255 : 0};
}

inline MovieColor From_565(uint16_t pixel)
{
    return {(pixel >> 11 & 31) * 255 / 31, (pixel >> 5 & 63) * 255 / 63, (pixel & 31) * 255 / 31};
}

inline MovieColor From_555(uint16_t pixel)
{
    return {(pixel >> 10 & 31) * 255 / 31, (pixel >> 5 & 31) * 255 / 31, (pixel & 31) * 255 / 31};
}

// Within what YUV rounding and 16-bit pixels leave of a color.
inline bool Near(const MovieColor& a, const MovieColor& b, int tolerance = 20)
{
    return std::abs(a.Red - b.Red) <= tolerance && std::abs(a.Green - b.Green) <= tolerance &&
           std::abs(a.Blue - b.Blue) <= tolerance;
}
