/*
 * Doubles an 8-bit picture in size, using a 256 by 256 table that gives, for two palette indexes,
 * the index of the colour nearest their average. Blend_Surfaces is the way in: it gets the table
 * from the cache file or builds it from BlendPalette, stores it if the file is missing, then locks
 * both surfaces and runs the scaler chosen by BlendMode. BlendTableNeedsBuilding links the steps,
 * cleared by a complete load or build. Palette brightening at the end stands apart from the table.
 */
#include "app/blend_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "foundation/debug.h"
#include "graphics/color/hsv.h"
#include "graphics/color/palette.h"
#include "graphics/color/rgb.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/double_size.h"
#include "graphics/surface/surface.h"
#include "io/file/game_file.h"

uint8_t BlendTable[BLEND_TABLE_SIZE];
// Nothing here sets it again, so after a change of BlendPalette the old table stays in use until
// other code sets this flag.
bool BlendTableNeedsBuilding = true;
const RGBClass* BlendPalette = nullptr;
int32_t BlendMode = 0;

namespace {

// Nearest-colour search over the palette sorted by red: walking out from the
// red of the wanted colour, a side ends once its red difference alone is
// beyond the best distance found.
class NearestColor {
public:
    explicit NearestColor(const RGBClass* palette)
    {
        std::array<int, 256> order;
        std::iota(order.begin(), order.end(), 0);
        // Sorting an index list leaves the palette untouched, and each entry keeps its original
        // index, which is what Find must return.
        std::stable_sort(order.begin(), order.end(),
                         [palette](int a, int b) { return palette[a].Red < palette[b].Red; });
        for (int i = 0; i < 256; ++i) {
            const RGBClass& c = palette[order[i]];
            Entries[i] = Entry{c.Red, c.Green, c.Blue, order[i]};
        }
    }

    uint8_t Find(int red, int green, int blue) const
    {
        int upper = 0;
        // Splits the entries at the wanted red: with reds 0, 10, 10, 40 and red 10, upper stops at
        // 1 and lower starts at 0. Either side may be empty.
        while (upper < 256 && Entries[upper].Red < red) {
            ++upper;
        }
        int lower = upper - 1;
        int best = INT32_MAX;
        int best_index = 0;
        auto consider = [&](const Entry& e) {
            const int dg = e.Green - green;
            const int db = e.Blue - blue;
            const int dr = e.Red - red;
            const int distance = dr * dr + dg * dg + db * db;
            // On equal distance the lower palette index wins, so the answer does not depend on the
            // order of the walk and equals that of a plain scan from 0 to 255.
            if (distance < best || (distance == best && e.Index < best_index)) {
                best = distance;
                best_index = e.Index;
            }
        };
        bool up = upper < 256;
        bool down = lower >= 0;
        while (up || down) {
            if (up) {
                const int dr = Entries[upper].Red - red;
                // Strictly greater, because an equal red difference can still tie. With best 25,
                // an entry 5 away in red and equal in green and blue also has distance 25 and wins
                // if its index is lower.
                if (dr * dr > best) {
                    up = false;
                } else {
                    consider(Entries[upper]);
                    up = ++upper < 256;
                }
            }
            if (down) {
                const int dr = Entries[lower].Red - red;
                if (dr * dr > best) {
                    down = false;
                } else {
                    consider(Entries[lower]);
                    down = --lower >= 0;
                }
            }
        }
        return uint8_t(best_index);
    }

private:
    struct Entry {
        int Red;
        int Green;
        int Blue;
        int Index;
    };
    std::array<Entry, 256> Entries;
};

}  // namespace

void Build_Blend_Table()
{
    // Without a palette the flag stays set, which is how Blend_Surfaces learns that there is no
    // table.
    if (BlendPalette == nullptr) {
        return;
    }
    const RGBClass* palette = BlendPalette;
    const NearestColor nearest(palette);
    // The average of (a, b) is that of (b, a).
    for (int a = 0; a < 256; ++a) {
        // Starting at a takes 32896 searches instead of 65536; each result is stored at both
        // mirrored places.
        for (int b = a; b < 256; ++b) {
            // The components are added as int, so 255 + 255 does not wrap, and the halves round
            // down: 10 and 15 give 12.
            const uint8_t index = nearest.Find((palette[a].Red + palette[b].Red) / 2,
                                               (palette[a].Green + palette[b].Green) / 2,
                                               (palette[a].Blue + palette[b].Blue) / 2);
            BlendTable[a * 256 + b] = index;
            BlendTable[b * 256 + a] = index;
        }
    }
    BlendTableNeedsBuilding = false;
}

bool Load_Blend_Table(const char* file_name)
{
    GameFileClass file(file_name);
    if (!file.Is_Available() || file.Open(FILE_READ) == 0) {
        return false;
    }
    // Read into a separate buffer, so a short file leaves the present table and the flag as they
    // were.
    const std::unique_ptr<uint8_t[]> bytes(new uint8_t[BLEND_TABLE_SIZE]);
    const int32_t read = file.Read(bytes.get(), BLEND_TABLE_SIZE);
    file.Close();
    if (read != BLEND_TABLE_SIZE) {
        Mono_Printf("Blend table %s is short (%d bytes): rebuilding\n", file_name, read);
        return false;
    }
    std::memcpy(BlendTable, bytes.get(), BLEND_TABLE_SIZE);
    BlendTableNeedsBuilding = false;
    return true;
}

bool Save_Blend_Table(const char* file_name)
{
    GameFileClass file(file_name);
    // An existing file is never overwritten; that counts as not saved.
    if (file.Is_Available()) {
        return false;
    }
    if (file.Open(FILE_WRITE) == 0) {
        return false;
    }
    const bool written = file.Write(BlendTable, BLEND_TABLE_SIZE) == BLEND_TABLE_SIZE;
    file.Close();
    return written;
}

namespace {

using Scaler = bool (*)(const uint8_t*, const uint8_t*, uint8_t*, int, int, int);

Scaler Scaler_Of(int32_t mode)
{
    switch (mode) {
    case 0:
        return Scale_2X_Horizontal;
    case 1:
        return Scale_2X_Line_Doubled;
    case 2:
        return Scale_2X_Interpolated;
    default:
        return nullptr;
    }
}

}  // namespace

bool Blend_Surfaces(Surface& destination, Surface& source, const char* cache_name)
{
    // The cache comes first, as building is the slow way. Without a name, or when the load fails,
    // the table is built from the palette.
    if (BlendTableNeedsBuilding && (cache_name == nullptr || !Load_Blend_Table(cache_name))) {
        Build_Blend_Table();
    }
    if (BlendTableNeedsBuilding) {
        return false;
    }
    if (cache_name != nullptr && !GameFileClass::Exists(cache_name)) {
        Save_Blend_Table(cache_name);
    }

    const Scaler scaler = Scaler_Of(BlendMode);
    const int width = source.Get_Width();
    const int rows = source.Get_Height();
    // The scalers work on palette indexes, so both surfaces must have one byte per pixel. The
    // destination must hold the doubled picture: a 320 by 200 source needs at least 640 by 400.
    if (scaler == nullptr || source.Get_Bytes_Per_Pixel() != 1 || destination.Get_Bytes_Per_Pixel() != 1 ||
        width < 2 || width % 2 != 0 || width > DOUBLE_SIZE_MAX_WIDTH || rows < 1 ||
        destination.Get_Width() < 2 * width || destination.Get_Height() < 2 * rows) {
        return false;
    }

    Wait_For_Blitter();
    auto* dest_pixels = static_cast<uint8_t*>(destination.Lock(0, 0));
    auto* const source_locked = static_cast<const uint8_t*>(source.Lock(0, 0));
    bool drawn = false;
    if (dest_pixels != nullptr && source_locked != nullptr) {
        const uint8_t* source_pixels = source_locked;
        // The scalers take packed source rows.
        std::vector<uint8_t> packed;
        // With width 320 and pitch 384, row 1 starts at byte 384 of the surface but must start at
        // byte 320 for the scaler, so the rows are copied together first.
        const int pitch = source.Get_Pitch();
        if (pitch != width) {
            packed.resize(size_t(width) * size_t(rows));
            for (int r = 0; r < rows; ++r) {
                std::memcpy(packed.data() + size_t(r) * size_t(width), source_pixels + intptr_t(r) * pitch,
                            size_t(width));
            }
            source_pixels = packed.data();
        }
        // Each source row covers two destination rows, hence the doubled pitch as the step.
        drawn = scaler(BlendTable, source_pixels, dest_pixels, rows, width, 2 * destination.Get_Pitch());
    }
    // One lock can succeed while the other fails, so each surface is unlocked only if its own lock
    // gave a pointer.
    if (source_locked != nullptr) {
        source.Unlock();
    }
    if (dest_pixels != nullptr) {
        destination.Unlock();
    }
    return drawn;
}

// Scales brightness through HSV, entry by entry in place. A value of 200 with factor 1.5 gives 300
// and is held at 255; 101 with 0.5 gives 50.5 and is cut to 50. The limits are tested on the
// double, because converting one that is out of range to an integer is undefined. Repeated calls
// build on the already rounded colours, so factors 0.5 and then 2 need not restore the palette.
void Adjust_Palette_Value(PaletteClass& palette, double factor)
{
    for (RGBClass& color : palette.Entries) {
        HSVClass hsv = color;
        const double value = double(hsv.Value) * factor;
        // Not-a-number and negatives end at 0.
        hsv.Value = value >= 255.0 ? 255 : value > 0.0 ? uint8_t(int(value)) : 0;
        color = RGBClass(hsv);
    }
}
