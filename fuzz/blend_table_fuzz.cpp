// A colour-blend cache file of any size and bytes: only a file that holds
// the whole table loads (its first 65,536 bytes become the table); anything
// shorter leaves the table and its needs-building flag as they were.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/blend_table.h"
#include "fuzz_check.h"
#include "io/file/raw_file.h"
#include "io/temp_folder.h"

namespace {

// The input becomes "BLEND.DAT" in a folder of the run's own, named by its
// path: the working folder stays where the run started (libFuzzer opens
// the inputs and writes its findings there).
const std::string& Cache_Path()
{
    static const TempFolder folder;
    static const std::string path = folder / "BLEND.DAT";
    Check(!folder.Path.empty());
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const char* const name = Cache_Path().c_str();
    {
        RawFileClass file(name);
        Check(file.Open(FILE_WRITE) != 0);
        if (size > 0) {
            Check(file.Write(data, int32_t(size)) == int32_t(size));
        }
        file.Close();
    }
    std::memset(BlendTable, 0xA5, BLEND_TABLE_SIZE);
    BlendTableNeedsBuilding = true;
    const bool loaded = Load_Blend_Table(name);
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
