// Writes seed inputs for the play-back fuzz target:
//   make_playback_corpus <corpus folder>
// fills <corpus folder>/playback_fuzz/ with recordings: empty frames,
// frames of orders by the player's house (0) and another, a count past
// what follows, and a count no ring can take.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "corpus_writer.h"
#include "foundation/byte_order.h"
#include "game/event.h"

namespace {

using CorpusWriter::Bytes;

// One frame: the count, then the records stamped with that frame.
void Frame(Bytes& out, int32_t frame, std::vector<EventClass> records, uint32_t count)
{
    Append_LE32(out, count);
    for (EventClass& record : records) {
        record.Set_Frame(frame);
        out.insert(out.end(), record.Bytes(), record.Bytes() + EventClass::SIZE);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_playback_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_playback_corpus");
    Bytes quiet;
    for (int32_t frame = 0; frame < 8; ++frame) {
        Frame(quiet, frame, {}, 0);
    }
    Bytes orders;
    for (int32_t frame = 0; frame < 6; ++frame) {
        Frame(orders, frame,
              {EventClass(0, EventType::ALLY, 1u), EventClass(1, EventType::ALLY, 0u),
               EventClass(0, EventType::GAMESPEED, 2u), EventClass(0, EventType::EMPTY)},
              4);
    }
    Bytes short_frame;
    Frame(short_frame, 0, {EventClass(0, EventType::ALLY, 1u)}, 3);
    Bytes huge;
    Frame(huge, 0, {}, 0);
    Frame(huge, 1, {}, 0xFFFFFFFFu);
    int index = 0;
    for (const Bytes& seed : {quiet, orders, short_frame, huge}) {
        maker.Save_Seed(folder, "playback_fuzz", index++, seed);
    }
    return maker.Status();
}
