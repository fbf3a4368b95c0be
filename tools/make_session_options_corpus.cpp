// Writes seed inputs for the session options fuzz target:
//   make_session_options_corpus <corpus folder>
// fills <corpus folder>/session_options_fuzz/ with saved options records:
// the defaults, a skirmish set-up, one with out-of-range fields and a wrong
// length word.
#include <cstdint>
#include <cstdio>
#include <string>

#include "corpus_writer.h"
#include "net/session/session_data.h"
#include "platform/com/memory_stream.h"

namespace {

using CorpusWriter::Bytes;

// Turns the options into the bytes of a saved record. main edits those bytes by offset, so a
// change to the layout that Save writes moves what its edits hit.
Bytes Saved(const SessionOptions& options)
{
    MemoryStream* stream = MemoryStream::Create();
    options.Save(stream);
    Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_session_options_corpus <corpus folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    CorpusWriter::Maker maker("make_session_options_corpus");

    SessionOptions skirmish;
    skirmish.GameModeIndex = 1;
    skirmish.Credits = 10000;
    skirmish.UnitCount = 10;
    skirmish.AIPlayers = 2;
    skirmish.Goodies = true;
    skirmish.GameSpeed = 3;
    skirmish.AISlotKind[1] = 0;
    skirmish.AISlotKind[2] = 2;
    skirmish.AISlotCountry[1] = -2;
    skirmish.AISlotColor[2] = 5;
    const char16_t description[] = u"Two Rivers";
    // The array size counts the closing zero, so 11 units are copied for the 10 characters and the
    // description ends properly.
    for (size_t i = 0; i < sizeof(description) / sizeof(description[0]); ++i) {
        skirmish.ScenarioDescription[i] = description[i];
    }
    Bytes odd = Saved(skirmish);
    // The 4 skips the length word at the front, so the second number is an offset into the
    // record's body: 4 + 8 is byte 12 of the seed.
    for (const size_t at : {4 + 8, 4 + 16, 4 + 144}) {
        odd[at] = 0xFF;
    }
    odd[4 + 24] = 40;
    // Sets the top bit of body byte 47, which is the sign bit if a little-endian four-byte value
    // starts at 44.
    odd[4 + 47] = 0x80;
    // Overwrites everything from body offset 146 to the end, so no zero is left there to end a
    // text.
    for (size_t i = 4 + 146; i < odd.size(); ++i) {
        odd[i] = 0x41;
    }
    Bytes wrong_length = Saved(skirmish);
    // Only the first byte of the length word changes; the body stays as saved, so the length alone
    // is at odds with it.
    wrong_length[0] = 235;

    int index = 0;
    for (const Bytes& seed : {Saved(SessionOptions{}), Saved(skirmish), odd, wrong_length}) {
        maker.Save_Seed(folder, "session_options_fuzz", index++, seed);
    }
    return maker.Status();
}
