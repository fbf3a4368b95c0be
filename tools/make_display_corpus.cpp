// Writes seed inputs for the display fuzz targets:
//   make_display_corpus <corpus folder>
// fills <corpus folder>/display_load_fuzz/ with the display layers' saved
// records (all empty, a few objects in each, one object in two layers) and
// <corpus folder>/tactical_load_fuzz/ with saved views (as made, and one
// panning to a target with a centre message, dirty cells and a drag band),
// <corpus folder>/screen_load_fuzz/ with whole screens over two small maps,
// and <corpus folder>/polygon_spans_fuzz/ with point lists (a triangle, a
// flat-topped square, a non-convex zigzag; small and wide coordinates).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "corpus_writer.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "objects/core/game_flags.h"
#include "objects/core/swizzle.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;

Bytes Layers_Record()
{
    SwizzleManager.Start_Save();
    MemoryStream* stream = MemoryStream::Create();
    GameMap.Save(stream);
    Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

std::vector<Bytes> Layer_Records()
{
    std::vector<Bytes> records{Layers_Record()};
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        for (int n = 0; n <= layer; ++n) {
            DisplayClass::Layer[layer].Add(Key_Only<ObjectClass>(0x1000 * (layer + 1) + 0x10 * n));
        }
    }
    records.push_back(Layers_Record());
    // An object in the ground and the air layer at once.
    DisplayClass::Layer[LAYER_COUNT - 1].Add(DisplayClass::Layer[1][0]);
    records.push_back(Layers_Record());
    for (LayerClass& layer : DisplayClass::Layer) {
        layer.Clear();
    }
    return records;
}

// Whole screens over small maps, the cursor on a row of its own.
std::vector<Bytes> Screen_Records()
{
    std::vector<Bytes> records;
    GameMap.Alloc_Cells();
    for (const TRect<int32_t>& rect : {TRect<int32_t>(0, 0, 2, 1), TRect<int32_t>(0, 0, 6, 4)}) {
        GameMap.Resize_Map(rect, true, 0, false);
        GameMap.Set_Map_Dimensions(rect);
        GameMap.IsSmall = rect.Width > 2;
        GameMap.CurrentMouseShape = rect.Width > 2 ? MOUSE_MOVE : MOUSE_SELECT;
        GameMap.NormalMouseShape = MOUSE_GUARD_AREA;
        GameMap.Frame = 3;
        records.push_back(Layers_Record());
        GameMap.Free_Cells();
    }
    GameMap.MapRect = TRect<int32_t>();
    return records;
}

// The map and view tactical_load_fuzz loads into.
std::vector<Bytes> View_Records()
{
    TacticalRect = TRect<int32_t>(0, 0, 800, 600);
    GameMap.MapRect = TRect<int32_t>(0, 0, 100, 80);
    GameMap.LocalRect = TRect<int32_t>(2, 4, 96, 70);
    GameActive = true;
    Tactical view;
    view.Set_View_Rect(TacticalRect);
    SwizzleManager.Start_Save();
    std::vector<Bytes> records{Saved_Record(view, false)};

    view.Set_Centre_Message(u"Won", 2);
    view.Focus_On(Coordinate(23040, 17920, 0), 2);
    view.DirtyCellCount = 2;
    view.DirtyCells[0] = Key_Only<CellClass>(0x1000);
    view.DirtyCells[1] = Key_Only<CellClass>(0x2000);
    view.IsViewReset = false;
    view.BandStart = Point2D(1, 2);
    view.BandEnd = Point2D(300, 200);
    view.AnimationFrame = 7;
    view.LastAIFrame = 9;
    SwizzleManager.Start_Save();
    records.push_back(Saved_Record(view, false));
    view.DirtyCellCount = 0;
    view.DirtyCells[0] = nullptr;
    view.DirtyCells[1] = nullptr;
    return records;
}

// A mode byte (bit 0: 32-bit coordinates) and the points.
Bytes Points_Seed(bool wide, const std::vector<int32_t>& coords)
{
    Bytes bytes{uint8_t(wide ? 1 : 0)};
    for (int32_t c : coords) {
        if (wide) {
            const uint32_t u = uint32_t(c);
            for (int shift = 0; shift < 32; shift += 8) {
                bytes.push_back(uint8_t(u >> shift));
            }
        } else {
            bytes.push_back(uint8_t(int8_t(c)));
        }
    }
    return bytes;
}

std::vector<Bytes> Polygon_Seeds()
{
    return {
        Points_Seed(false, {0, 0, 10, 10, 0, 10}),
        Points_Seed(false, {2, 3, 8, 3, 8, 7, 2, 7}),
        Points_Seed(false, {0, 0, 50, 100, 0, 10, -50, 100, -30, 100, -20, 10, -10, 100}),
        Points_Seed(true, {0, 0, 700, 1400, -300, 1400}),
        Points_Seed(true, {-2147483647 - 1, 0, 2147483647, 5, 0, 9}),
    };
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_display_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_display_corpus");
    maker.Save_Seeds(folder, "display_load_fuzz", Layer_Records());
    maker.Save_Seeds(folder, "screen_load_fuzz", Screen_Records());
    maker.Save_Seeds(folder, "tactical_load_fuzz", View_Records());
    maker.Save_Seeds(folder, "polygon_spans_fuzz", Polygon_Seeds());
    return maker.Status();
}
