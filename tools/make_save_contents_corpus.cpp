// Writes seed inputs for the save-contents target:
//   make_save_contents_corpus <corpus folder>
// fills <corpus folder>/save_contents_fuzz/ with a record of loose values
// as a new game leaves them, an empty tubes' registry record and one with
// two tubes, each after the byte that picks its reader.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/class_factories.h"
#include "app/globals.h"
#include "corpus_writer.h"
#include "locomotion/tube.h"
#include "objects/core/save_game.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

namespace {

using CorpusWriter::Bytes;

// The picking byte, then what `write` puts into a stream.
template <class Write>
Bytes Seed(uint8_t pick, Write write)
{
    SwizzleManager.Start_Save();
    MemoryStream* stream = MemoryStream::Create();
    write(stream);
    Bytes bytes = {pick};
    bytes.insert(bytes.end(), stream->Bytes().begin(), stream->Bytes().end());
    stream->Release();
    return bytes;
}

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    seeds.push_back(Seed(0, [](IStream* stream) { Save_Misc_Values(stream); }));
    const SavedRegistry& tubes = Saved_Registries()[1];
    seeds.push_back(Seed(1, [&tubes](IStream* stream) { Save_Vector(stream, tubes); }));
    TubeClass first;
    first.EnterFace = 2;
    TubeClass second;
    second.EnterFace = 6;
    seeds.push_back(Seed(1, [&tubes](IStream* stream) { Save_Vector(stream, tubes); }));
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_save_contents_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_save_contents_corpus");
    maker.Save_Seeds(argv[1], "save_contents_fuzz", Seeds());
    return maker.Status();
}
