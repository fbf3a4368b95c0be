// Writes seed inputs for the frame-block play-back fuzz target:
//   make_frame_block_corpus <corpus folder>
// fills <corpus folder>/frame_block_play_fuzz/ with recordings as the game
// loop writes them, per frame the view and selection block and then the
// event queue's block: quiet frames, frames that select objects by ID (and
// a cell, and no target), orders among them, a file cut inside a block, and
// a selection count no game holds.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "corpus_writer.h"
#include "foundation/byte_order.h"
#include "game/event.h"

namespace {

using CorpusWriter::Bytes;

void View_Block(Bytes& out, int32_t x, int32_t y, const std::vector<uint32_t>& targets, int32_t count)
{
    Append_LE32(out, uint32_t(x));
    Append_LE32(out, uint32_t(y));
    Append_LE32(out, uint32_t(count));
    uint32_t sum = 0;
    for (const uint32_t target : targets) {
        sum += target;
    }
    Append_LE32(out, sum);
    for (const uint32_t target : targets) {
        Append_LE32(out, target);
    }
    Append_LE32(out, 0);
    Append_LE32(out, 0);
}

void Event_Block(Bytes& out, int32_t frame, std::vector<EventClass> records)
{
    Append_LE32(out, uint32_t(records.size()));
    for (EventClass& record : records) {
        record.Set_Frame(frame);
        out.insert(out.end(), record.Bytes(), record.Bytes() + EventClass::SIZE);
    }
}

constexpr uint32_t Object(uint32_t id)
{
    return (52u << 24) | id;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_frame_block_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_frame_block_corpus");
    Bytes quiet;
    for (int32_t frame = 0; frame < 8; ++frame) {
        View_Block(quiet, 1200, 600 + frame, {}, 0);
        Event_Block(quiet, frame, {});
    }
    Bytes selecting;
    for (int32_t frame = 0; frame < 6; ++frame) {
        const std::vector<uint32_t> targets = frame % 2 == 0 ? std::vector<uint32_t>{Object(1 + frame), (11u << 24) | 5005u}
                                                             : std::vector<uint32_t>{0xFFFFFFFFu};
        View_Block(selecting, 900, 700, targets, int32_t(targets.size()));
        Event_Block(selecting, frame, {EventClass(0, EventType::ALLY, 1u), EventClass(0, EventType::EMPTY)});
    }
    Bytes cut;
    View_Block(cut, 1, 2, {}, 0);
    Event_Block(cut, 0, {});
    View_Block(cut, 3, 4, {Object(1), Object(2)}, 2);
    cut.resize(cut.size() - 10);
    Bytes corrupt;
    View_Block(corrupt, 0, 0, {}, 0);
    Event_Block(corrupt, 0, {});
    View_Block(corrupt, 0, 0, {}, 100000);
    int index = 0;
    for (const Bytes& seed : {quiet, selecting, cut, corrupt}) {
        maker.Save_Seed(folder, "frame_block_play_fuzz", index++, seed);
    }
    return maker.Status();
}
