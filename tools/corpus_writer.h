#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "io/file/tool_file_writer.h"
#include "io/stream/block_codec_pipe.h"
#include "platform/com/memory_stream.h"

// File writing shared by the corpus makers. A seed is written whole or not
// at all, and a maker that could not write one says so and fails:
//
//   CorpusWriter::Maker maker("make_x_corpus");
//   maker.Save_Seed(folder, "x_fuzz", 0, bytes);
//   return maker.Status();  // 1, with "make_x_corpus: cannot write ..." on stderr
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

// A pointer field's value for a saved record, which holds only its save
// key: the address is never followed.
template <class T>
T* Key_Only(uintptr_t address)
{
    return reinterpret_cast<T*>(address);
}

// Writes bytes to path through a temporary file beside it: path holds all of
// them or is as it was. False with "cannot write PATH: reason" in error.
inline bool Save(const std::filesystem::path& path, const Bytes& bytes, std::string& error)
{
    return ToolFile::Write(path.string(), bytes, error);
}

// Makes folder and those above it; false with "cannot make folder PATH:
// reason" in error.
inline bool Make_Folder(const std::filesystem::path& folder, std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code || !std::filesystem::is_directory(folder, code)) {
        error = "cannot make folder " + folder.string() + ": " +
                (code ? code.message() : std::make_error_code(std::errc::not_a_directory).message());
        return false;
    }
    return true;
}

// Writes bytes as folder/target/seed-<index>, the layout fuzz corpora use,
// making the folders first.
inline bool Save_Seed(const std::filesystem::path& folder, const std::string& target, int index, const Bytes& bytes,
                      std::string& error)
{
    const std::filesystem::path dir = folder / target;
    return Make_Folder(dir, error) && Save(dir / ("seed-" + std::to_string(index)), bytes, error);
}

// A saved record after the byte that picks its class in a fuzz target.
inline Bytes With_Kind(uint8_t kind, const Bytes& record)
{
    Bytes bytes;
    bytes.reserve(record.size() + 1);
    bytes.push_back(kind);
    bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// One corpus maker's writes. The first failure is kept and every write after
// it is skipped, so that Status reports the one that failed.
class Maker {
public:
    explicit Maker(const char* name)
        : Name(name)
    {
    }

    // Writes path, making its folder.
    bool Save(const std::filesystem::path& path, const Bytes& bytes)
    {
        return Ok() && (!path.has_parent_path() || Make_Folder(path.parent_path(), Error)) &&
               CorpusWriter::Save(path, bytes, Error);
    }
    bool Save_Seed(const std::filesystem::path& folder, const std::string& target, int index, const Bytes& bytes)
    {
        return Ok() && CorpusWriter::Save_Seed(folder, target, index, bytes, Error);
    }
    // The seeds as seed-0, seed-1, ...
    bool Save_Seeds(const std::filesystem::path& folder, const std::string& target, const std::vector<Bytes>& seeds)
    {
        for (size_t i = 0; i < seeds.size(); ++i) {
            Save_Seed(folder, target, int(i), seeds[i]);
        }
        return Ok();
    }
    // Texts as seeds, in the same way.
    bool Save_Texts(const std::filesystem::path& folder, const std::string& target,
                    const std::vector<std::string>& texts)
    {
        std::vector<Bytes> seeds;
        for (const std::string& text : texts) {
            seeds.emplace_back(text.begin(), text.end());
        }
        return Save_Seeds(folder, target, seeds);
    }
    // A failure other than a write, such as a sample that could not be made.
    bool Fail(const std::string& message)
    {
        if (Ok()) {
            Error = message;
        }
        return false;
    }
    bool Ok() const { return Error.empty(); }

    // The maker's exit status: 0, or 1 with the failure on stderr. What it
    // printed must have reached the standard output too.
    int Status()
    {
        if (Ok()) {
            ToolFile::Flush_Standard_Output(Error);
        }
        if (Ok()) {
            return 0;
        }
        std::fprintf(stderr, "%s: %s\n", Name, Error.c_str());
        return 1;
    }

private:
    const char* Name;
    std::string Error;
};

}  // namespace CorpusWriter
