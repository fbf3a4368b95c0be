// The interface art pack: the palettes and shapes of the menus, dialogs,
// loading and score screens and the game screen's frame, the map-selection
// font and stages, and the owner-drawn controls' pictures. Every frame shows
// its file name and frame number, so that a screenshot reads.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "content_internal.h"
#include "graphics/color/palette.h"
#include "graphics/picture/pcx_encode.h"
#include "graphics/shape/shape_writer.h"

namespace content {
namespace {

// Palette entries every interface palette shares: the text colour, the
// frame border and the map-selection font's three variants and its colour.
constexpr uint8_t TEXT = 255;
constexpr uint8_t BORDER = 254;
constexpr uint8_t FONT_VARIANTS[3] = {250, 251, 252};
constexpr int FONT_COLOR = 68;

struct Tint {
    uint8_t Red, Green, Blue;  // 6-bit
};

// 768 bytes of 6-bit components: entries 1 to 127 darken towards the tint,
// 128 to 249 lighten from it towards white; the shared entries after.
std::vector<uint8_t> UI_Palette(Tint tint)
{
    std::vector<uint8_t> palette(768);
    const auto put = [&](int i, int r, int g, int b) {
        palette[size_t(i * 3)] = uint8_t(r);
        palette[size_t(i * 3 + 1)] = uint8_t(g);
        palette[size_t(i * 3 + 2)] = uint8_t(b);
    };
    for (int i = 1; i < 128; ++i) put(i, tint.Red * i / 127, tint.Green * i / 127, tint.Blue * i / 127);
    for (int i = 128; i < 250; ++i) {
        const int t = i - 128;
        put(i, tint.Red + (63 - tint.Red) * t / 122, tint.Green + (63 - tint.Green) * t / 122,
            tint.Blue + (63 - tint.Blue) * t / 122);
    }
    put(FONT_VARIANTS[0], 63, 63, 63);
    put(FONT_VARIANTS[1], 48, 48, 40);
    put(FONT_VARIANTS[2], 32, 32, 24);
    put(BORDER, 20, 20, 20);
    put(TEXT, 63, 63, 63);
    put(FONT_COLOR, 63, 52, 0);
    return palette;
}

// The tint of a palette, from its name; the second side's are red.
Tint Tint_Of(const std::string& name, bool second_side)
{
    if (second_side) return {50, 12, 8};
    const uint32_t seed = Item_Seed("ui", name.c_str());
    return {uint8_t(16 + seed % 40), uint8_t(16 + (seed >> 8) % 40), uint8_t(16 + (seed >> 16) % 40)};
}

// The glyphs of file names and numbers: letters, digits and a few signs.
const char* UI_Glyph(char ch)
{
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    switch (ch) {
    case '.': return "000000000000010";
    case '-': return "000000111000000";
    case '_': return "000000000000111";
    case '#': return "101111101111101";
    case ':': return "000010000010000";
    default: return Glyph(ch);
    }
}

// Text in colour at (x, y), 4 pixels a character, clipped to the image.
void Print(std::vector<uint8_t>& pixels, int width, int height, int x, int y, const std::string& text,
           uint8_t color)
{
    for (char ch : text) {
        const char* rows = UI_Glyph(ch);
        for (int gy = 0; gy < 5; ++gy) {
            for (int gx = 0; gx < 3; ++gx) {
                const int px = x + gx, py = y + gy;
                if (rows[gy * 3 + gx] == '1' && px >= 0 && py >= 0 && px < width && py < height) {
                    pixels[size_t(py * width + px)] = color;
                }
            }
        }
        x += 4;
    }
}

// One frame of a piece: filled with a colour of its own (or, for a large
// piece, transparent inside a grid, so that the file stays small), a
// border, and its name and frame number.
ShapeFrameImage Piece_Frame(const std::string& name, int width, int height, int frame, uint8_t base)
{
    ShapeFrameImage image;
    image.Width = width;
    image.Height = height;
    const bool large = width * height > 40000;
    image.Packed = large;
    image.Pixels.assign(size_t(width * height), large ? 0 : uint8_t(base + frame % 16));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool grid = large && (x % 32 == 0 || y % 32 == 0);
            if (edge) {
                image.Pixels[size_t(y * width + x)] = BORDER;
            } else if (grid) {
                image.Pixels[size_t(y * width + x)] = uint8_t(base + frame % 16);
            }
        }
    }
    if (large) {
        // The label on a patch of its own colour.
        const int right = std::min(width - 1, int(name.size()) * 4 + 3);
        for (int y = 1; y < 14 && y < height - 1; ++y) {
            for (int x = 1; x < right; ++x) image.Pixels[size_t(y * width + x)] = uint8_t(base + frame % 16);
        }
    }
    Print(image.Pixels, width, height, 2, 2, name, TEXT);
    Print(image.Pixels, width, height, 2, 8, "#" + std::to_string(frame), TEXT);
    return image;
}

struct PieceSize {
    const char* Name;
    int Width, Height, Frames;
};

// The shapes of the cache with their sizes. The shell at 640 × 480 and
// 800 × 600: a 168-pixel column (top 60, button backgrounds of 40, the
// bottom taking the 20 left over) beside the main picture, the lower strip
// below it. The sidebar column: credits, top, radar, the radar's opening
// frames, strips of 50, the strip end and the add-on.
constexpr PieceSize PIECES[] = {
    {"TTLBR640.SHP", 640, 40, 1},  {"TTLBR800.SHP", 800, 50, 1},   {"SPLDBRS.SHP", 400, 16, 1},
    {"SPLDBRL.SHP", 500, 20, 1},   {"PUDLGBGN.SHP", 400, 300, 1},  {"PUDLGBGA.SHP", 400, 300, 1},
    {"PUDLGBGS.SHP", 400, 300, 1}, {"MNBTTN.SHP", 160, 40, 3},     {"ASCRBKSM.SHP", 472, 400, 1},
    {"ASCRBKMD.SHP", 632, 500, 1}, {"ASCRTSM.SHP", 300, 40, 1},    {"ASCRTMD.SHP", 400, 50, 1},
    {"ASCRASM.SHP", 100, 100, 8},  {"ASCRAMD.SHP", 120, 120, 8},   {"SSCRBKSM.SHP", 472, 400, 1},
    {"SSCRBKMD.SHP", 632, 500, 1}, {"SSCRTSM.SHP", 300, 40, 1},    {"SSCRTMD.SHP", 400, 50, 1},
    {"SSCRASM.SHP", 100, 100, 8},  {"SSCRAMD.SHP", 120, 120, 8},   {"MPASCRNS.SHP", 472, 400, 1},
    {"MPASCRNL.SHP", 632, 500, 1}, {"MPSSCRNS.SHP", 472, 400, 1},  {"MPSSCRNL.SHP", 632, 500, 1},
    {"FSASM.SHP", 200, 150, 1},    {"FSALG.SHP", 250, 190, 1},     {"FSBCSM.SHP", 200, 150, 1},
    {"FSBCLG.SHP", 250, 190, 1},   {"FSSSM.SHP", 200, 150, 1},     {"FSSLG.SHP", 250, 190, 1},
    {"FSBKGDSM.SHP", 640, 480, 1}, {"FSBKGDLG.SHP", 800, 600, 1},  {"SDBTNANM.SHP", 160, 40, 18},
    {"SDMPBTN.SHP", 160, 20, 1},   {"SDWRNTMP.SHP", 168, 60, 1},   {"MNSCRNS.SHP", 472, 400, 1},
    {"MNSCRNL.SHP", 632, 500, 1},  {"SDTP.SHP", 168, 60, 2},       {"SDBTNBKGD.SHP", 168, 40, 1},
    {"SDBTM.SHP", 168, 20, 1},     {"LWSCRNS.SHP", 472, 80, 1},    {"LWSCRNL.SHP", 632, 100, 1},
    {"SIDEBTTN.SHP", 40, 20, 2},   {"BKGDSM.SHP", 640, 480, 1},    {"BKGDMD.SHP", 800, 600, 1},
    {"BKGDLG.SHP", 1024, 768, 1},  {"CREDITS.SHP", 168, 16, 1},    {"TOP.SHP", 168, 32, 1},
    {"RADAR.SHP", 168, 110, 1},    {"SIDE1.SHP", 168, 24, 33},     {"SIDE2.SHP", 168, 50, 1},
    {"SIDE2B.SHP", 168, 50, 1},    {"SIDE3.SHP", 168, 20, 1},      {"ADDON.SHP", 168, 10, 1},
    {"LSPACER.SHP", 1280, 32, 1},  {"LENDCAP.SHP", 16, 32, 3},     {"BTTNBKGD.SHP", 40, 32, 1},
    {"RENDCAP.SHP", 16, 32, 1},
    // The strip's animated emblem.
    {"SDWRNANM.SHP", 94, 60, 8},
    // The gadgets' slider buttons and list arrows.
    {"BTN-PLUS.SHP", 8, 8, 2},     {"BTN-MINS.SHP", 8, 8, 2},      {"BTN-UP.SHP", 12, 12, 2},
    {"BTN-DN.SHP", 12, 12, 2},
};

constexpr const char* SHELL_SET[] = {"SDBTNANM", "SDMPBTN", "SDWRNTMP", "MNSCRNS", "MNSCRNL", "SDTP", "SDBTNBKGD",
                                     "SDBTM",    "LWSCRNS", "LWSCRNL",  "SHELL",   "SHELL2", "SDBTNANM",
                                     "SDWRNANM"};
constexpr const char* SIDEBAR_SET[] = {"SIDEBTTN", "BKGDSM", "BKGDMD", "BKGDLG",  "CREDITS", "TOP",
                                       "RADAR",    "SIDE1",  "SIDE2",  "SIDE2B",  "SIDE3",   "ADDON",
                                       "LSPACER",  "LENDCAP", "BTTNBKGD", "RENDCAP", "SIDEBAR", "UIBKGD"};

bool In_Set(const std::string& name, const char* const* set, size_t count)
{
    const std::string stem = name.substr(0, name.find('.'));
    for (size_t i = 0; i < count; ++i) {
        if (stem == set[i]) return true;
    }
    return false;
}

constexpr const char* PALETTES[] = {
    "DIALOG.PAL", "MAINBTTN.PAL", "LDSCRN.PAL", "LDSCRNA.PAL", "LDSCRNS.PAL", "SPLDBR.PAL",
    "MPLS.PAL",   "ASCORE.PAL",   "SSCORE.PAL", "MPASCRN.PAL", "MPSSCRN.PAL", "FSSCRN.PAL",
    "SHELL.PAL",  "SHELL2.PAL",   "SDBTNANM.PAL", "SIDEBAR.PAL", "UIBKGD.PAL", "SIDEFNT3.PAL", "FULLFNT3.PAL",
};

// The map-selection font: three frames per character from code 0x21 on,
// 217 characters, each a glyph of the file names' font in one of the
// three variant colours; lower-case letters share the capitals' glyphs.
bool Add_Font(FileList& out, std::string* error)
{
    std::vector<ShapeFrameImage> frames;
    for (int i = 0; i < 217; ++i) {
        const char ch = char(0x21 + i);
        const char* rows = UI_Glyph(ch);
        const bool blank = std::strcmp(rows, "000000000000000") == 0;
        for (uint8_t color : FONT_VARIANTS) {
            ShapeFrameImage frame;
            frame.X = 0;
            frame.Y = 1;
            frame.Width = blank ? 2 : 3;
            frame.Height = 5;
            frame.Pixels.assign(size_t(frame.Width * frame.Height), blank ? color : 0);
            for (int y = 0; y < 5 && !blank; ++y) {
                for (int x = 0; x < 3; ++x) {
                    if (rows[y * 3 + x] == '1') frame.Pixels[size_t(y * 3 + x)] = color;
                }
            }
            frames.push_back(std::move(frame));
        }
    }
    std::vector<uint8_t> bytes;
    if (!Build_Shape_Image(4, 8, frames, bytes)) {
        if (error != nullptr) *error = "FULLFNT3.SHP could not be written";
        return false;
    }
    out.push_back({"FULLFNT3.SHP", std::move(bytes)});
    return true;
}

struct PictureSize {
    std::string Name;  // without the extension
    int Width, Height;
};

// The owner-drawn controls' pictures, in their set's order, with the sizes
// their drawing takes (push-button pieces 24 and 30 high with ends 7 and
// 10 wide, tab pieces 24, check boxes 18 square, the backdrop a screen).
std::vector<PictureSize> Gui_Pictures()
{
    std::vector<PictureSize> list = {{"DBAK6440", 640, 480}};
    const auto add = [&](std::initializer_list<const char*> names, int width, int height) {
        for (const char* name : names) list.push_back({name, width, height});
    };
    add({"ULAI", "VEXI", "RANI", "USAI", "JAPI", "FRAI", "GERI", "GBRI", "DJBI", "ARBI", "LATI", "RUSI"}, 40, 24);
    add({"ARROW_UU", "ARROW_UD", "ARROW_DU", "ARROW_DD"}, 16, 16);
    add({"LEFTBAR", "RIGHTBAR"}, 8, 16);
    add({"TRAKGRIP"}, 12, 20);
    add({"SBGRIPT", "SBGRIPM", "SBGRIPB"}, 16, 8);
    add({"BAR_LL", "BAR_LR", "BAR_UL", "BAR_UR"}, 8, 8);
    add({"DLGSYSI", "DLGSYSA"}, 32, 32);
    for (const char* button :
         {"BAN", "LEAVE", "SQLCH", "DCON", "KICK", "HELP", "FIND", "OPT", "TRNY", "CLAN", "FGAME", "ACT", "REF"}) {
        list.push_back({std::string("KXOU") + button, 64, 24});
        list.push_back({std::string("KXOD") + button, 64, 24});
    }
    add({"TAB_TLU", "TAB_TRU", "TAB_TLD", "TAB_TRD"}, 8, 24);
    add({"TAB_TMU", "TAB_TMD"}, 32, 24);
    add({"TAB_FTL", "TAB_FTR", "TAB_FBR", "TAB_FBL"}, 8, 8);
    add({"TAB_FTM", "TAB_FBM"}, 32, 8);
    add({"TAB_FMR", "TAB_FML"}, 8, 32);
    add({"KXNOPER", "KXNSQLCH", "KXNTRNY", "KXNUSER", "KXNVOICE", "KXNPRIV", "KXNACPT", "KXNHOST", "KXNCLAN"}, 16,
        16);
    add({"DNARROWP", "UPARROWP", "DNARROWR", "UPARROWR"}, 16, 16);
    add({"TROFL", "TROFR"}, 8, 8);
    add({"TROFM"}, 32, 8);
    add({"SB_PSH_U", "SB_PSH_D", "SB_REL_U", "SB_REL_D"}, 16, 16);
    add({"BST_CHKD", "BST_UCHK", "BST_CHKG", "BST_UCKG"}, 16, 16);
    add({"CCD_I", "CCE_I", "CUD_I", "CUE_I", "CCE_IR", "CCE_IL"}, 18, 18);
    for (int height : {30, 24}) {
        for (const char* state : {"BUE", "BDE", "BUD"}) {
            for (const char* part : {"_LI", "_MI", "_RI"}) {
                const int width = part[1] == 'M' ? 32 : part[1] == 'L' ? 7 : 10;
                list.push_back({std::string(state) + part + std::to_string(height), width, height});
            }
        }
    }
    add({"KXNRESLK"}, 16, 16);
    return list;
}

// One picture with its palette, named and bordered.
std::vector<uint8_t> Gui_Picture(const PictureSize& size)
{
    PCXPicture picture;
    picture.Width = size.Width;
    picture.Height = size.Height;
    const uint8_t base = uint8_t(32 + Item_Seed("gui", size.Name.c_str()) % 64);
    picture.Pixels.assign(size_t(size.Width * size.Height), base);
    for (int y = 0; y < size.Height; ++y) {
        for (int x = 0; x < size.Width; ++x) {
            if (x == 0 || y == 0 || x == size.Width - 1 || y == size.Height - 1) {
                picture.Pixels[size_t(y * size.Width + x)] = BORDER;
            }
        }
    }
    Print(picture.Pixels, size.Width, size.Height, 2, 2, size.Name, TEXT);
    const std::vector<uint8_t> colors = UI_Palette(Tint_Of("GUI", false));
    uint8_t wide[768];
    for (int i = 0; i < 768; ++i) wide[i] = uint8_t(colors[size_t(i)] << 2);
    picture.Palette = PaletteClass(wide);
    return Encode_PCX(picture);
}

// Three placeholder stages a side, each leading to the next.
std::string Map_Selection_Text()
{
    std::string text;
    for (const char* side : {"Blue", "Red"}) {
        std::string upper = side;
        for (char& ch : upper) ch = char(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        text += std::string("[") + side + "]\n";
        for (int i = 1; i <= 3; ++i) text += std::to_string(i) + "=" + upper + "STAGE" + std::to_string(i) + "\n";
        text += "\n";
        for (int i = 1; i <= 3; ++i) {
            const std::string stage = upper + "STAGE" + std::to_string(i);
            text += "[" + stage + "]\n";
            text += "Scenario=" + upper + std::to_string(i) + ".MAP\n";
            text += "MapVQ=" + upper + "MAP" + std::to_string(i) + "\n";
            if (i < 3) text += "0=" + upper + "STAGE" + std::to_string(i + 1) + "\n";
            text += "\n";
        }
    }
    return text;
}

}  // namespace

bool Generate_UI_Art(FileList& loose, FileList& neutral, FileList& first_side, FileList& second_side,
                     std::string* error)
{
    for (const char* name : PALETTES) {
        const bool sidebar = In_Set(name, SIDEBAR_SET, std::size(SIDEBAR_SET));
        const bool shell = In_Set(name, SHELL_SET, std::size(SHELL_SET));
        GeneratedFile file{name, UI_Palette(Tint_Of(name, false))};
        if (sidebar) {
            second_side.push_back({name, UI_Palette(Tint_Of(name, true))});
            first_side.push_back(std::move(file));
        } else {
            (shell ? neutral : loose).push_back(std::move(file));
        }
    }
    uint8_t base = 40;
    for (const PieceSize& piece : PIECES) {
        std::vector<ShapeFrameImage> frames;
        for (int f = 0; f < piece.Frames; ++f) frames.push_back(Piece_Frame(piece.Name, piece.Width, piece.Height, f, base));
        base = uint8_t(40 + (base - 40 + 17) % 180);
        GeneratedFile file{piece.Name, {}};
        if (!Build_Shape_Image(piece.Width, piece.Height, frames, file.Bytes)) {
            if (error != nullptr) *error = std::string(piece.Name) + " could not be written";
            return false;
        }
        if (In_Set(piece.Name, SIDEBAR_SET, std::size(SIDEBAR_SET))) {
            second_side.push_back(file);
            first_side.push_back(std::move(file));
        } else if (In_Set(piece.Name, SHELL_SET, std::size(SHELL_SET))) {
            neutral.push_back(std::move(file));
        } else {
            loose.push_back(std::move(file));
        }
    }
    if (!Add_Font(loose, error)) return false;
    for (const PictureSize& picture : Gui_Pictures()) {
        GeneratedFile file{picture.Name + ".PCX", Gui_Picture(picture)};
        if (file.Bytes.empty()) {
            if (error != nullptr) *error = file.Name + " could not be written";
            return false;
        }
        loose.push_back(std::move(file));
    }
    const std::string mapsel = Map_Selection_Text();
    loose.push_back({"MAPSEL.INI", std::vector<uint8_t>(mapsel.begin(), mapsel.end())});
    for (FileList* list : {&loose, &neutral, &first_side, &second_side}) Sort_Files(*list);
    return true;
}

}  // namespace content
