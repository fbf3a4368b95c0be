// Compiled string tables of any bytes, loaded as the game loads them, then
// every label fetched.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/file/raw_file.h"
#include "io/file/ram_file.h"
#include "io/text/string_file.h"
#include "io/text/string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The process ID in the name keeps fuzzing processes running side by side from overwriting
    // each other's table.
    static const std::string base = "/tmp/xe_csf_fuzz_" + std::to_string(::getpid());
    // Registered once, after base is built, so at exit the handler runs before base is destroyed.
    static const bool cleanup = [] {
        std::atexit([] { std::remove((base + ".csf").c_str()); });
        return true;
    }();
    (void)cleanup;
    {
        const std::string name = base + ".csf";
        RawFileClass file(name.c_str());
        file.Open(FILE_WRITE);
        file.Write(data, static_cast<int32_t>(size));
        file.Close();
    }
    StringTable_Set_Text_Fallback(false);
    StringTable_Shutdown();
    // Only the .csf was written above; the load is given the .str name beside it.
    StringTable_Load((base + ".str").c_str());

    // The labels as the reader sees them, each fetched from the table.
    std::vector<StringFileLabel> labels;
    RAMFileClass ram(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    CSFHeader header;
    if (ram.Open(FILE_READ) && Read_CSF_Header(ram, header)) {
        Read_CSF_Labels(ram, 1000, 1000, labels);
    }
    // A refused header leaves the list empty, so no label is fetched here.
    for (const StringFileLabel& label : labels) {
        if (label.Name.size() > STRING_LABEL_MAX) {
            std::abort();
        }
        const char* extra = nullptr;
        const WideChar* text = StringTable_Fetch(label.Name.c_str(), __FILE__, __LINE__, &extra);
        // Even a label whose table failed to load must give a text; extra may stay null, but if
        // set must fit STRING_EXTRA_MAX.
        if (text == nullptr || (extra != nullptr && std::string(extra).size() > STRING_EXTRA_MAX)) {
            std::abort();
        }
    }
    // Runs for every input, whatever loaded; the result is ignored.
    StringTable_Fetch("", __FILE__, __LINE__);
    StringTable_Shutdown();
    return 0;
}
