#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../io/temp_folder.h"
#include "graphics/shape/shape_writer.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "map/cell.h"

// Darkness shapes for the cell's alpha-ring writers (tests, benchmark and
// fuzz target), made with the shape writer.
namespace darkness {

using Bytes = std::vector<uint8_t>;

constexpr int CELL_WIDTH = 60;
constexpr int CELL_HEIGHT = 30;
constexpr int FRAMES = 47;

// 47 raw frames over a cell's box whose bytes mix the shroud's see-through
// 0xFE, other bytes above 0x7F and darkening values, drawn from the seed.
inline Bytes Mixed_Frames(uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<ShapeFrameImage> frames;
    for (int f = 0; f < FRAMES; ++f) {
        ShapeFrameImage frame;
        frame.Width = CELL_WIDTH;
        frame.Height = CELL_HEIGHT;
        for (int i = 0; i < CELL_WIDTH * CELL_HEIGHT; ++i) {
            const uint32_t r = random();
            const uint8_t above = uint8_t(0x80 + (r >> 8) % 0x7E);
            frame.Pixels.push_back(r % 3 == 0 ? 0xFE : r % 3 == 1 ? above : uint8_t((r >> 8) % 0x80));
        }
        frames.push_back(std::move(frame));
    }
    Bytes out;
    Build_Shape_Image(CELL_WIDTH, CELL_HEIGHT, frames, out);
    return out;
}

// The two shapes in an open archive while the object lives; the cells
// fetch them afresh at its start and at its end.
class Installed {
public:
    Installed(const Bytes& shroud, const Bytes& fog)
    {
        const std::string path = Folder / "DARK.MIX";
        if (Write_Mix_File(path.c_str(), {{"SHROUD.SHP", shroud}, {"FOG.SHP", fog}}, {})) {
            Archive = std::make_unique<MixFileClass>(path.c_str(), nullptr);
            Archive->Cache();
        }
        CellClass::Forget_Darkness_Shapes();
    }
    ~Installed() { CellClass::Forget_Darkness_Shapes(); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    bool Ready() const { return Archive != nullptr && Archive->CachedData != nullptr; }

private:
    TempFolder Folder;
    std::unique_ptr<MixFileClass> Archive;
};

}  // namespace darkness
