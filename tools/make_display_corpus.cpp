// Writes seed inputs for the display fuzz targets:
//   make_display_corpus <corpus folder>
// fills <corpus folder>/display_load_fuzz/ with the display layers' saved
// records (all empty, a few objects in each, one object in two layers) and
// <corpus folder>/tactical_load_fuzz/ with saved views (as made, and one
// panning to a target with a centre message, dirty cells and a drag band).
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
    maker.Save_Seeds(folder, "tactical_load_fuzz", View_Records());
    return maker.Status();
}
