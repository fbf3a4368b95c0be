// Writes seed inputs for the input recorder's fuzz target:
//   make_recorder_corpus <corpus folder>
// fills <corpus folder>/input_recorder_play_fuzz/ with session files: cursor
// and message records over a few passes, records for windows that are not
// registered, records far ahead, a file cut inside a record, a record of an
// unknown kind, and an empty file.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"
#include "foundation/byte_order.h"
#include "game/input_recorder.h"
#include "platform/win32/message.h"

namespace {

using CorpusWriter::Bytes;

class Session {
public:
    Session& Cursor(uint32_t pass, int32_t x, int32_t y)
    {
        Header(pass, INPUT_RECORD_CURSOR);
        Append_LE32(Data, uint32_t(x));
        Append_LE32(Data, uint32_t(y));
        return *this;
    }
    Session& Message(uint32_t pass, uint32_t index, uint32_t message, uint32_t wparam = 0, uint32_t lparam = 0)
    {
        Header(pass, INPUT_RECORD_MESSAGE);
        for (uint32_t v : {index, message, wparam, lparam, pass * 16, 0u, 0u}) {
            Append_LE32(Data, v);
        }
        return *this;
    }
    Session& Kind(uint32_t pass, uint32_t kind)
    {
        Header(pass, kind);
        return *this;
    }
    Session& Cut(size_t n)
    {
        Data.resize(Data.size() > n ? Data.size() - n : 0);
        return *this;
    }
    Bytes Data;

private:
    void Header(uint32_t pass, uint32_t kind)
    {
        Append_LE32(Data, 1);
        Append_LE32(Data, pass);
        Append_LE32(Data, kind);
    }
};

std::vector<Bytes> Sessions()
{
    std::vector<Bytes> seeds;
    seeds.push_back(Session()
                        .Cursor(1, 10, 20)
                        .Message(1, 0, WM_MOUSEMOVE, 0, 0x0014000A)
                        .Message(2, 0, WM_KEYDOWN, 'A', 0x001E0001)
                        .Message(2, 0, WM_CHAR, 'a', 0x001E0001)
                        .Message(3, 0, WM_KEYUP, 'A', 0xC01E0001)
                        .Cursor(5, 11, 21)
                        .Message(6, 0, WM_LBUTTONDOWN, 1, 0x0015000B)
                        .Data);
    seeds.push_back(Session().Message(1, 2, WM_USER).Message(1, 900, WM_USER).Message(2, 0, WM_USER + 1).Data);
    seeds.push_back(Session().Message(1, 0, WM_USER).Message(100, 0, WM_USER + 1).Data);
    seeds.push_back(Session().Message(1, 0, WM_USER).Message(2, 0, WM_USER + 1).Cut(5).Data);
    seeds.push_back(Session().Cursor(1, 3, 4).Kind(2, 7).Message(3, 0, WM_USER).Data);
    seeds.push_back(Session().Message(1, 0, WM_USER).Kind(2, INPUT_RECORD_CURSOR).Data);
    seeds.push_back(Bytes{});
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_recorder_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_recorder_corpus");
    maker.Save_Seeds(argv[1], "input_recorder_play_fuzz", Sessions());
    return maker.Status();
}
