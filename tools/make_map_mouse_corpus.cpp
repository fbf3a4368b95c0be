// make_map_mouse_corpus <corpus folder>: fills <corpus folder>/map_mouse_fuzz/
// with runs of mouse steps over the battle world's 640 x 480 view, each 5
// bytes: what (0 left down, 1 left up, 2 right down, 3 right up, 4 move,
// 5 capture lost, 6 frames), then x and y as little-endian u16 (for frames
// the low byte of x is the count).
#include <cstdint>
#include <cstdio>
#include <string>

#include "corpus_writer.h"

namespace {

using CorpusWriter::Bytes;

enum : uint8_t { LEFT_DOWN, LEFT_UP, RIGHT_DOWN, RIGHT_UP, MOVE, CAPTURE_LOST, FRAMES };

void Step(Bytes& run, uint8_t what, uint16_t x, uint16_t y)
{
    run.push_back(what);
    run.push_back(uint8_t(x & 0xFF));
    run.push_back(uint8_t(x >> 8));
    run.push_back(uint8_t(y & 0xFF));
    run.push_back(uint8_t(y >> 8));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_map_mouse_corpus <corpus folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    CorpusWriter::Maker maker("make_map_mouse_corpus");
    // A click where the mouse rests.
    Bytes click;
    Step(click, MOVE, 320, 240);
    Step(click, FRAMES, 1, 0);
    Step(click, LEFT_DOWN, 320, 240);
    Step(click, FRAMES, 1, 0);
    Step(click, LEFT_UP, 320, 240);
    Step(click, FRAMES, 2, 0);
    // A band dragged across the view, then a click elsewhere.
    Bytes band;
    Step(band, MOVE, 200, 150);
    Step(band, LEFT_DOWN, 200, 150);
    Step(band, MOVE, 260, 200);
    Step(band, FRAMES, 2, 0);
    Step(band, MOVE, 420, 330);
    Step(band, FRAMES, 1, 0);
    Step(band, LEFT_UP, 420, 330);
    Step(band, FRAMES, 1, 0);
    Step(band, LEFT_DOWN, 100, 400);
    Step(band, LEFT_UP, 100, 400);
    // A right drag that scrolls, and a right click that cancels.
    Bytes drag;
    Step(drag, RIGHT_DOWN, 320, 240);
    Step(drag, MOVE, 400, 240);
    Step(drag, FRAMES, 3, 0);
    Step(drag, RIGHT_UP, 400, 240);
    Step(drag, RIGHT_DOWN, 300, 200);
    Step(drag, RIGHT_UP, 300, 200);
    Step(drag, FRAMES, 1, 0);
    // The capture lost in the middle of a band, and the view's edges.
    Bytes lost;
    Step(lost, LEFT_DOWN, 50, 60);
    Step(lost, MOVE, 300, 300);
    Step(lost, FRAMES, 1, 0);
    Step(lost, CAPTURE_LOST, 0, 0);
    Step(lost, LEFT_UP, 300, 300);
    Step(lost, MOVE, 0, 0);
    Step(lost, FRAMES, 3, 0);
    Step(lost, MOVE, 639, 479);
    Step(lost, FRAMES, 3, 0);
    int index = 0;
    for (const Bytes& seed : {click, band, drag, lost}) {
        maker.Save_Seed(folder, "map_mouse_fuzz", index++, seed);
    }
    return maker.Status();
}
