#pragma once
// Shared body of the block straw targets: the input is a block stream. An
// expanding straw pulls it with Get sizes taken from the input's first
// bytes; an expanding pipe is fed the same stream in pieces. The straw must
// deliver a prefix of what the pipe passes on (the pipe's flush also passes
// on an unfinished block as it came).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "io/stream/block_codec_pipe.h"
#include "io/stream/buffer_straw.h"

class FuzzSinkPipe : public Pipe {
public:
    int32_t Put(const void* source, int32_t length) override
    {
        const auto* bytes = static_cast<const uint8_t*>(source);
        Data.insert(Data.end(), bytes, bytes + length);
        return length;
    }
    std::vector<uint8_t> Data;
};

template <typename PipeType, typename StrawType>
int Fuzz_Block_Stream(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const size_t piece = 1 + data[0] % 61;
    const auto length = static_cast<int32_t>(size);

    std::vector<uint8_t> pulled;
    {
        BufferStraw source(data, length);
        StrawType straw(BLOCK_DECOMPRESS, 8192);
        straw.Get_From(&source);
        std::vector<uint8_t> chunk(8200);
        for (size_t i = 0;; ++i) {
            const auto want = static_cast<int32_t>(1 + (data[i % size] * 37u + i) % chunk.size());
            const int32_t got = straw.Get(chunk.data(), want);
            if (got < 0 || got > want) {
                std::abort();
            }
            if (got == 0) {
                break;
            }
            pulled.insert(pulled.end(), chunk.begin(), chunk.begin() + got);
        }
    }

    FuzzSinkPipe sink;
    {
        PipeType pipe(BLOCK_DECOMPRESS, 8192);
        pipe.Put_To(&sink);
        for (size_t at = 0; at < size; at += piece) {
            pipe.Put(data + at, static_cast<int32_t>(std::min(piece, size - at)));
        }
        pipe.Flush();
    }
    if (pulled.size() > sink.Data.size() || !std::equal(pulled.begin(), pulled.end(), sink.Data.begin())) {
        std::abort();
    }
    return 0;
}
