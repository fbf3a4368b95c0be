// A colour-blend cache file of any size and bytes: only a file that holds
// the whole table loads (its first 65,536 bytes become the table); anything
// shorter leaves the table and its needs-building flag as they were.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/blend_table.h"
#include "fuzz_check.h"
#include "io/file/raw_file.h"

namespace {

// The input becomes "BLEND.DAT" in a folder of its own.
void Enter_Work_Folder()
{
    static const bool entered = [] {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "blend_table_fuzz";
        std::filesystem::create_directories(path, error);
        std::filesystem::current_path(path, error);
        return !error;
    }();
    Check(entered);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Enter_Work_Folder();
    {
        RawFileClass file("BLEND.DAT");
        Check(file.Open(FILE_WRITE) != 0);
        if (size > 0) {
            Check(file.Write(data, int32_t(size)) == int32_t(size));
        }
        file.Close();
    }
    std::memset(BlendTable, 0xA5, BLEND_TABLE_SIZE);
    BlendTableNeedsBuilding = true;
    const bool loaded = Load_Blend_Table("BLEND.DAT");
    Check(loaded == (size >= size_t(BLEND_TABLE_SIZE)));
    Check(BlendTableNeedsBuilding == !loaded);
    if (loaded) {
        Check(std::memcmp(BlendTable, data, BLEND_TABLE_SIZE) == 0);
    } else {
        for (const uint8_t entry : BlendTable) {
            Check(entry == 0xA5);
        }
    }
    return 0;
}
