#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "io/stream/block_codec_pipe.h"
#include "platform/com/memory_stream.h"

// File writing shared by the corpus makers.
namespace CorpusWriter {

using Bytes = std::vector<uint8_t>;

// The end of a pipe chain that keeps every byte it is given.
class VectorPipe : public Pipe {
public:
    int32_t Put(const void* source, int32_t length) override
    {
        const auto* bytes = static_cast<const uint8_t*>(source);
        Data.insert(Data.end(), bytes, bytes + length);
        return length;
    }
    Bytes Data;
};

// The bytes through a compressing block pipe (LCWPipe, LZOPipe, ...) of
// that block size.
template <class Coder>
Bytes Block_Stream(const Bytes& raw, int32_t block_size)
{
    VectorPipe sink;
    Coder coder(BLOCK_COMPRESS, block_size);
    coder.Put_To(&sink);
    coder.Put(raw.data(), static_cast<int32_t>(raw.size()));
    coder.Flush();
    coder.Put_To(nullptr);
    return sink.Data;
}

// The record an object saves (clear_dirty passed on).
inline Bytes Saved_Record(IPersistStream& object, bool clear_dirty)
{
    MemoryStream* stream = MemoryStream::Create();
    object.Save(stream, clear_dirty);
    Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

// Writes bytes to path; false when the file cannot be written.
inline bool Save(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Writes bytes as folder/target/seed-<index>, the layout fuzz corpora use,
// making the folders first.
inline bool Save_Seed(const std::filesystem::path& folder, const std::string& target, int index, const Bytes& bytes)
{
    const std::filesystem::path dir = folder / target;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return Save(dir / ("seed-" + std::to_string(index)), bytes);
}

}  // namespace CorpusWriter
