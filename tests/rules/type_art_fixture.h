#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/matrix3d.h"
#include "graphics/shape/shape_writer.h"
#include "graphics/voxel/voxel_writer.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/temp_folder.h"
#include "io/text/game_ini.h"
#include "rules/rules.h"
#include "rules/rules_types.h"

// Art of the type readers' tests, made by the project's writers: shapes,
// voxel models and motions, gathered in an archive that is written to a
// temporary folder and opened while the fixture lives.
namespace type_art {

using Bytes = std::vector<uint8_t>;

// One frame of width x height pixels of one color.
inline Bytes Shape(int width, int height, uint8_t color = 1)
{
    ShapeFrameImage frame;
    frame.Width = width;
    frame.Height = height;
    frame.Pixels.assign(size_t(width * height), color);
    Bytes out;
    Build_Shape_Image(width, height, {frame}, out);
    return out;
}

// A model of one frame: a section per size (x, y, z), each with one voxel,
// drawn at `scale`.
inline Bytes Voxel_Model(const std::vector<std::array<int, 3>>& sizes, float scale = 1.0f)
{
    std::vector<VoxelModelSection> sections;
    for (const auto& size : sizes) {
        VoxelGrid grid(size[0], size[1], size[2]);
        grid.At(0, 0, 0) = 5;
        grid.Scale = scale;
        sections.push_back({"S" + std::to_string(sections.size()), {grid}});
    }
    Bytes out;
    Build_Voxel_Model(sections, {}, out);
    return out;
}

// One frame of identity matrices moved 2 along x.
inline Bytes Voxel_Motion(int sections)
{
    Matrix3D moved;
    moved.Make_Identity();
    moved.Row[0][3] = 2.0f;
    Bytes out;
    Build_Voxel_Motion(1, sections, std::vector<Matrix3D>(size_t(sections), moved), out);
    return out;
}

}  // namespace type_art

// An archive of the members, open (and, when asked, cached: its members'
// bytes then lie in memory) until the object goes.
class ArtArchive {
public:
    explicit ArtArchive(const std::vector<MixMember>& members, bool cached = true)
    {
        const std::string path = Folder / "ART.MIX";
        if (Write_Mix_File(path.c_str(), members, {})) {
            Archive = std::make_unique<MixFileClass>(path.c_str(), nullptr);
            if (cached) {
                Archive->Cache();
            }
        }
    }

    TempFolder Folder;
    std::unique_ptr<MixFileClass> Archive;
};

// Art INI text in ArtINI while the object lives.
class ArtText {
public:
    explicit ArtText(const std::string& text) { Load_Text(ArtINI, text); }
    ~ArtText() { ArtINI.Clear(); }
    ArtText(const ArtText&) = delete;
    ArtText& operator=(const ArtText&) = delete;
};
