#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

// File writing shared by the corpus makers.
namespace CorpusWriter {

using Bytes = std::vector<uint8_t>;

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
