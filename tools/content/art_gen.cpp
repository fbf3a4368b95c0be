// Procedural art: palettes, shapes, voxel boxes, cameos and interface
// pieces.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "content_internal.h"
#include "display/mouse_table.h"
#include "foundation/random.h"
#include "graphics/shape/shape_writer.h"
#include "graphics/voxel/voxel_writer.h"

namespace content {
namespace {

// The house remap range of every generated palette.
constexpr uint8_t REMAP_START = 16;
constexpr uint8_t REMAP_END = 31;

// 768 bytes, 6-bit components: greys, then the remap range, then colour
// ramps.
std::vector<uint8_t> Unit_Palette()
{
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) {
        uint8_t r = uint8_t(i / 4), g = uint8_t(i / 4), b = uint8_t(i / 4);
        if (i >= REMAP_START && i <= REMAP_END) {
            r = uint8_t(63 - (i - REMAP_START) * 3);
            g = 0;
            b = 0;
        } else if (i >= 64 && i < 128) {
            r = uint8_t((i - 64) / 2);
            g = uint8_t(i - 64);
            b = uint8_t((i - 64) / 4);
        }
        palette[size_t(i * 3)] = r;
        palette[size_t(i * 3 + 1)] = g;
        palette[size_t(i * 3 + 2)] = b;
    }
    palette[0] = palette[1] = palette[2] = 0;
    return palette;
}

// A frame filled with the item's noise, the text drawn in white.
ShapeFrameImage Picture(int width, int height, const std::string& item, const std::string& text, uint8_t base)
{
    HashRandomClass random(Item_Seed("art", item.c_str()));
    ShapeFrameImage frame;
    frame.Width = width;
    frame.Height = height;
    frame.Pixels.resize(size_t(width * height));
    for (uint8_t& p : frame.Pixels) p = uint8_t(base + random() % 8);
    int x0 = 2;
    for (char ch : text) {
        const char* rows = Glyph(ch);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 3; ++x) {
                const int px = x0 + x, py = 2 + y;
                if (rows[y * 3 + x] == '1' && px < width && py < height) frame.Pixels[size_t(py * width + px)] = 255;
            }
        }
        x0 += 4;
    }
    return frame;
}

// The frames as one shape file of the list.
bool Put_Shape(FileList& out, const std::string& name, int width, int height,
               const std::vector<ShapeFrameImage>& images, std::string* error)
{
    std::vector<uint8_t> bytes;
    if (!Build_Shape_Image(width, height, images, bytes)) {
        if (error != nullptr) *error = name + " could not be written";
        return false;
    }
    out.push_back({name, std::move(bytes)});
    return true;
}

// One colour a frame, `base` + its number, so that every frame tells
// itself apart; `numbered` draws the frame's number from 1 on in white.
bool Add_Solid_Shape(FileList& out, const std::string& name, int width, int height, int frames, uint8_t base,
                     bool numbered, std::string* error)
{
    std::vector<ShapeFrameImage> images;
    for (int f = 0; f < frames; ++f) {
        ShapeFrameImage frame;
        frame.Width = width;
        frame.Height = height;
        frame.Pixels.assign(size_t(width * height), uint8_t(base + f));
        if (numbered) {
            const char* rows = Glyph(char('1' + f % 9));
            for (int y = 0; y < 5 && 2 + y < height; ++y) {
                for (int x = 0; x < 3 && 2 + x < width; ++x) {
                    if (rows[y * 3 + x] == '1') frame.Pixels[size_t((2 + y) * width + 2 + x)] = 255;
                }
            }
        }
        images.push_back(std::move(frame));
    }
    return Put_Shape(out, name, width, height, images, error);
}

// Shadow frames after as many picture frames: the lower half of each cast
// in the shadow colour 1.
bool Add_Shape(FileList& out, const std::string& name, int width, int height, int frames, const std::string& text,
               uint8_t base, std::string* error, bool shadow_half = false)
{
    std::vector<ShapeFrameImage> images;
    const int pictures = shadow_half ? frames / 2 : frames;
    for (int f = 0; f < pictures; ++f) images.push_back(Picture(width, height, name + "#" + std::to_string(f), text, base));
    for (int f = pictures; f < frames; ++f) {
        ShapeFrameImage shadow;
        shadow.Width = width;
        shadow.Height = height;
        shadow.Pixels.assign(size_t(width * height), 0);
        std::fill(shadow.Pixels.begin() + ptrdiff_t(width * (height / 2)), shadow.Pixels.end(), uint8_t(1));
        images.push_back(std::move(shadow));
    }
    return Put_Shape(out, name, width, height, images, error);
}

// Scenery frames that carry the colour the radar shows them in.
bool Add_Radar_Shape(FileList& out, const std::string& name, int width, int height, int frames,
                     const uint8_t (&radar)[3], std::string* error)
{
    std::vector<ShapeFrameImage> images;
    for (int f = 0; f < frames; ++f) {
        images.push_back(Picture(width, height, name + "#" + std::to_string(f), "", 64));
        std::copy(std::begin(radar), std::end(radar), images.back().RadarColor);
    }
    return Put_Shape(out, name, width, height, images, error);
}

// A box of voxels in the remap range.
VoxelGrid Box(int x, int y, int z)
{
    VoxelGrid grid(x, y, z, 2);
    for (uint8_t& c : grid.Colors) c = REMAP_START + 4;
    return grid;
}

bool Add_Voxel(FileList& out, const std::string& name, int x, int y, int z, std::string* error)
{
    VoxelModelSection section{name, {Box(x, y, z)}};
    VoxelPaletteBlock palette;
    palette.RemapStart = REMAP_START;
    palette.RemapEnd = REMAP_END;
    const std::vector<uint8_t> colors = Unit_Palette();
    std::copy(colors.begin(), colors.end(), palette.Colors);
    std::vector<uint8_t> model, motion;
    // The section stands where the model puts it: a zero matrix would fold
    // it into a point.
    Matrix3D still;
    still.Make_Identity();
    if (!Build_Voxel_Model({section}, {palette}, model) || !Build_Voxel_Motion(1, 1, {still}, motion)) {
        if (error != nullptr) *error = name + ".VXL could not be written";
        return false;
    }
    out.push_back({name + ".VXL", std::move(model)});
    out.push_back({name + ".HVA", std::move(motion)});
    return true;
}

// Whether pixel (x, y) of a box lies in the diamond that the box holds.
bool In_Diamond(int x, int y, int width, int height)
{
    return std::abs(2 * x + 1 - width) * height + std::abs(2 * y + 1 - height) * width <= width * height;
}

// The view's darkness over one cell's diamond box, frames 0 to 46 by edge
// frame: raw bytes, 0xFE (see-through for the shroud and the fog alike)
// outside the diamond and in frame 0; frame 15 covers the diamond with
// `solid`, the edge frames shade it from `solid` toward no darkening (0x7F)
// in stripes that the frame number shifts.
bool Add_Darkness_Shape(FileList& out, const std::string& name, uint8_t solid, std::string* error)
{
    constexpr int width = 60, height = 30, frames = 47, covered = 15, stripes = 8;
    std::vector<ShapeFrameImage> images;
    for (int f = 0; f < frames; ++f) {
        ShapeFrameImage frame;
        frame.Width = width;
        frame.Height = height;
        frame.Pixels.assign(size_t(width * height), uint8_t(0xFE));
        for (int y = 0; f != 0 && y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!In_Diamond(x, y, width, height)) continue;
                const int shade = f == covered ? 0 : (x / 4 + y / 4 + f) % stripes;
                frame.Pixels[size_t(y * width + x)] = uint8_t(solid + shade * (0x7F - solid) / stripes);
            }
        }
        images.push_back(std::move(frame));
    }
    return Put_Shape(out, name, width, height, images, error);
}

// The placement grid's marks, one cell's diamond in packed rows: frame 0
// the allowed mark, 1 the queued one, 2 + slope (0 to 20) the refused one.
bool Add_Place_Shape(FileList& out, std::string* error)
{
    constexpr int width = 60, height = 30, frames = 23;
    std::vector<ShapeFrameImage> images;
    for (int f = 0; f < frames; ++f) {
        const uint8_t color = f == 0 ? 100 : f == 1 ? 200 : uint8_t(REMAP_START + f % 8);
        ShapeFrameImage frame;
        frame.Width = width;
        frame.Height = height;
        frame.Packed = true;
        frame.Pixels.assign(size_t(width * height), 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (In_Diamond(x, y, width, height)) frame.Pixels[size_t(y * width + x)] = color;
            }
        }
        images.push_back(std::move(frame));
    }
    return Put_Shape(out, "PLACE.SHP", width, height, images, error);
}

// The cursors: 450 frames of 55 x 40, each an outline with its number, the
// small forms the control table names a quarter of the size in the middle,
// and the waypoint flag, a pole with a pennant in the path colours 1 to 8
// of the cursor palette.
bool Add_Mouse_Shape(FileList& out, std::string* error)
{
    constexpr int width = 55, height = 40, frames = 450;
    std::vector<bool> small(frames, false);
    for (const MouseControlStruct& row : MouseControl) {
        if (row.SmallFrame >= 0 && row.SmallFrame < frames) small[size_t(row.SmallFrame)] = true;
    }
    const int flag = Get_Mouse_Start(MOUSE_WAYPOINT);
    std::vector<ShapeFrameImage> images;
    for (int f = 0; f < frames; ++f) {
        ShapeFrameImage frame;
        frame.Width = width;
        frame.Height = height;
        // Raw frames: the software mouse draws no packed ones.
        frame.Packed = false;
        frame.Pixels.assign(size_t(width * height), 0);
        const auto put = [&](int x, int y, uint8_t color) {
            if (x >= 0 && x < width && y >= 0 && y < height) frame.Pixels[size_t(y * width + x)] = color;
        };
        int left = 0, top = 0, right = width - 1, bottom = height - 1;
        if (small[size_t(f)]) {
            left = width * 3 / 8;
            top = height * 3 / 8;
            right = left + width / 4;
            bottom = top + height / 4;
        }
        if (f == flag) {
            for (int y = 8; y < 30; ++y) put(27, y, 15);
            for (int y = 8; y < 16; ++y) {
                for (int x = 28; x < 40; ++x) put(x, y, uint8_t(1 + (x - 28) * 8 / 12));
            }
        } else {
            for (int x = left; x <= right; ++x) {
                put(x, top, 15);
                put(x, bottom, 15);
            }
            for (int y = top; y <= bottom; ++y) {
                put(left, y, 15);
                put(right, y, 15);
            }
        }
        const std::string number = std::to_string(f);
        int x0 = left + 2;
        for (char ch : number) {
            const char* rows = Glyph(ch);
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 3; ++x) {
                    if (rows[y * 3 + x] == '1') put(x0 + x, bottom - 6 + y, 15);
                }
            }
            x0 += 4;
        }
        images.push_back(std::move(frame));
    }
    return Put_Shape(out, "MOUSE.SHP", width, height, images, error);
}

// The theaters' ramp depth shapes "SLOP01Z.TEM" to "SLOP04Z.TEM" and their
// ".SNO" twins: one raw frame over a cell's diamond box of signed depth
// corrections that grow toward the ramp's high side (along X, along Y,
// against X, against Y).
bool Add_Ramp_Depth_Shapes(FileList& out, std::string* error)
{
    constexpr int width = 60, height = 30;
    for (int ramp = 1; ramp <= 4; ++ramp) {
        ShapeFrameImage frame;
        frame.Width = width;
        frame.Height = height;
        frame.Pixels.assign(size_t(width * height), 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!In_Diamond(x, y, width, height)) continue;
                const int rise = ramp == 1   ? x / 4
                                 : ramp == 2 ? y / 2
                                 : ramp == 3 ? (width - 1 - x) / 4
                                             : (height - 1 - y) / 2;
                frame.Pixels[size_t(y * width + x)] = uint8_t(int8_t(-rise));
            }
        }
        for (const char* suffix : {"TEM", "SNO"}) {
            char name[16];
            std::snprintf(name, sizeof(name), "SLOP%02dZ.%s", ramp, suffix);
            if (!Put_Shape(out, name, width, height, {frame}, error)) return false;
        }
    }
    return true;
}

}  // namespace

// The interface's palette: a 8 x 8 x 4 colour cube, 6 bits a component.
static std::vector<uint8_t> Interface_Palette()
{
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) {
        palette[size_t(i * 3)] = uint8_t((i & 7) * 9);
        palette[size_t(i * 3 + 1)] = uint8_t(((i >> 3) & 7) * 9);
        palette[size_t(i * 3 + 2)] = uint8_t((i >> 6) * 21);
    }
    return palette;
}

// The cursor's palette: black, white, then hues around the wheel, each
// entry a different colour so that recoloured entries show.
static std::vector<uint8_t> Mouse_Palette()
{
    std::vector<uint8_t> palette(768);
    for (int i = 1; i < 256; ++i) {
        const int hue = i % 6;
        const int level = 20 + (i * 43) % 44;
        palette[size_t(i * 3)] = uint8_t(hue == 0 || hue == 1 || hue == 5 ? level : 0);
        palette[size_t(i * 3 + 1)] = uint8_t(hue >= 1 && hue <= 3 ? level : 0);
        palette[size_t(i * 3 + 2)] = uint8_t(hue >= 3 ? level : 0);
    }
    palette[3] = palette[4] = palette[5] = 63;
    return palette;
}

bool Generate_Art(const std::string& rules_profile, FileList& out, std::string* error)
{
    out.push_back({"PALETTE.PAL", Interface_Palette()});
    out.push_back({"MOUSEPAL.PAL", Mouse_Palette()});
    const RulesPlan& plan = Rules_Of(rules_profile);
    out.push_back({"UNITTEM.PAL", Unit_Palette()});
    out.push_back({"UNITSNO.PAL", Unit_Palette()});
    out.push_back({"CAMEO.PAL", Unit_Palette()});
    out.push_back({"ANIM.PAL", Unit_Palette()});
    bool ok = true;
    auto cameo = [&](const std::string& id) { ok = ok && Add_Shape(out, id + "ICON.SHP", 60, 48, 1, id, 64, error); };
    for (const std::vector<std::string>* list : {&plan.Vehicles, &plan.Infantry, &plan.Buildings}) {
        for (const std::string& id : *list) cameo(id);
    }
    for (const std::string& id : plan.Vehicles) {
        if (id == "MCV") {
            ok = ok && Add_Shape(out, "MCV.SHP", 48, 48, 32, "", REMAP_START, error);
            continue;
        }
        ok = ok && Add_Voxel(out, id, 12, 8, 6, error);
        if (id == "TANK") {
            ok = ok && Add_Voxel(out, id + "TUR", 6, 6, 3, error) && Add_Voxel(out, id + "BARL", 8, 2, 2, error);
        }
        if (id == "APC") ok = ok && Add_Voxel(out, id + "W", 12, 8, 6, error);
    }
    // The model of the "Chunk" debris.
    ok = ok && Add_Voxel(out, "CHUNK", 3, 3, 3, error);
    for (const std::string& id : plan.Infantry) ok = ok && Add_Shape(out, id + ".SHP", 24, 32, 8, "", REMAP_START, error);
    for (const std::string& id : plan.Buildings) ok = ok && Add_Shape(out, id + ".SHP", 120, 90, 2, "", 96, error);
    // Build-up pictures: the frames, then as many shadow frames.
    for (const std::string& id : plan.Buildings) {
        if (id != "WALL") ok = ok && Add_Shape(out, id + "MK.SHP", 120, 90, 4, "", 96, error, true);
    }
    for (const std::string& id : plan.Animations) {
        AnimPicture picture{id.c_str(), 32, 32, 8};
        for (const AnimPicture& own : AnimPictures) {
            if (id == own.Id) picture = own;
        }
        ok = ok && Add_Shape(out, id + ".SHP", picture.Width, picture.Height, picture.Frames, "", 224, error);
    }
    // Particle puffs: the shape their rules name, the upper-case ID.
    for (const ParticlePicture& particle : ParticlePictures) {
        if (particle.Frames > 0) ok = ok && Add_Shape(out, Upper(particle.Id) + ".SHP", 24, 24, particle.Frames, "", 224, error);
    }
    // Smudge marks: a cell's diamond box, two cells' for the 2 x 2 crater.
    for (const char* id : {"CR1", "SC1", "SC2"}) ok = ok && Add_Shape(out, std::string(id) + ".SHP", 60, 30, 1, "", 16, error);
    ok = ok && Add_Shape(out, "CR2.SHP", 120, 60, 1, "", 16, error);
    // Terrain objects: the tree per theater, greener in the temperate one,
    // standing, damaged and two crumbling frames, then their shadows; the
    // clump over 2 x 2 cells; the resource tree's idle animation.
    ok = ok && Add_Radar_Shape(out, "TREE01.TEM", 60, 60, 8, {20, 90, 30}, error) &&
         Add_Radar_Shape(out, "TREE01.SNO", 60, 60, 8, {200, 210, 220}, error) &&
         Add_Radar_Shape(out, "TREE01.URB", 60, 60, 8, {40, 70, 40}, error) &&
         Add_Radar_Shape(out, "CLUMP01.SHP", 120, 90, 2, {10, 80, 20}, error) &&
         Add_Radar_Shape(out, "XTREE.SHP", 60, 60, 8, {120, 100, 20}, error);
    // The veinhole monster per theater: its twelve animation frames.
    for (const char* name : {"VEINHOLE.TEM", "VEINHOLE.SNO", "VEINHOLE.URB"}) {
        ok = ok && Add_Shape(out, name, 60, 60, 12, "", 96, error);
    }
    ok = ok && Add_Overlay_Art(out, error);
    ok = ok && Add_Shape(out, "XXICON.SHP", 60, 48, 1, "XX", 64, error);
    ok = ok && Add_Shape(out, "STRIKEICON.SHP", 60, 48, 1, "ST", 64, error);
    // The bomb icon: twelve countdown frames, then the death bomb's.
    ok = ok && Add_Shape(out, "BOMBCURS.SHP", 32, 32, 13, "", 240, error);
    // Pips, health bar pips and rank badges: frames 0 to 18.
    ok = ok && Add_Solid_Shape(out, "PIPS.SHP", 4, 4, 19, 64, false, error);
    ok = ok && Add_Solid_Shape(out, "PIPS2.SHP", 6, 4, 19, 64, false, error);
    ok = ok && Add_Shape(out, "PIPBRD.SHP", 40, 6, 4, "", 8, error);
    // The talk bubbles of kinds 1 to 4.
    ok = ok && Add_Solid_Shape(out, "TALKBUBL.SHP", 16, 16, 4, 200, true, error);
    ok = ok && Add_Darkness_Shape(out, "SHROUD.SHP", 0x00, error) && Add_Darkness_Shape(out, "FOG.SHP", 0x20, error) &&
         Add_Place_Shape(out, error);
    ok = ok && Add_Ramp_Depth_Shapes(out, error) && Add_Mouse_Shape(out, error);
    return ok;
}

}  // namespace content
