// Writes seed inputs for the darkness writers' fuzz target:
//   make_shroud_abuffer_corpus <corpus folder>
// fills <corpus folder>/shroud_abuffer_fuzz/ with records of 18 bytes:
// frame, point x, y, window x, y, width, height (LE16 each), ring width
// and height bytes, scroll dx and dy|fog bytes.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "corpus_writer.h"
#include "foundation/byte_order.h"

namespace {

using CorpusWriter::Bytes;

void Append_Record(Bytes& out, int frame, int x, int y, int wx, int wy, int ww, int wh, int ring_w, int ring_h,
                   int dx, int dy, bool fog)
{
    for (int word : {frame, x, y, wx, wy, ww, wh}) {
        Append_LE16(out, uint16_t(word));
    }
    out.push_back(uint8_t(ring_w - 1));
    out.push_back(uint8_t(ring_h - 1));
    out.push_back(uint8_t(dx));
    out.push_back(uint8_t((dy << 1) | (fog ? 1 : 0)));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_shroud_abuffer_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];

    // A whole cell inside a ring and window of its size, both writers.
    Bytes whole;
    Append_Record(whole, 0, 0, 0, 0, 0, 60, 30, 60, 30, 0, 0, false);
    Append_Record(whole, 0, 0, 0, 0, 0, 60, 30, 60, 30, 0, 0, true);

    // Boxes off the shape's corner, cut by the window's edges, the ring's
    // edges and a box ending at the window's top.
    Bytes clipped;
    Append_Record(clipped, 1, 2, 2, 0, 0, 40, 30, 40, 30, 0, 0, false);
    Append_Record(clipped, 2, -40, -20, -10, -10, 100, 100, 40, 30, 0, 0, true);
    Append_Record(clipped, 0, 5, -30, 0, 0, 40, 30, 40, 30, 0, 0, false);
    Append_Record(clipped, 4, -100, 5, 3, 3, 30, 20, 40, 30, 0, 0, true);

    // Scrolled rings, so that rows cross the buffer's end.
    Bytes wrapped;
    Append_Record(wrapped, 0, 0, 0, 0, 0, 60, 30, 60, 30, 7, 3, false);
    Append_Record(wrapped, 0, 3, 1, 0, 0, 60, 30, 60, 30, -5, 2, true);

    // Frames that write nothing: packed, empty, past the count, negative.
    Bytes nothing;
    for (int frame : {5, 6, 7, 1000, -1}) {
        Append_Record(nothing, frame, 0, 0, 0, 0, 60, 30, 60, 30, 0, 0, frame % 2 != 0);
    }

    CorpusWriter::Maker maker("make_shroud_abuffer_corpus");
    maker.Save_Seeds(folder, "shroud_abuffer_fuzz", std::vector<Bytes>{whole, clipped, wrapped, nothing});
    return maker.Status();
}
