// Text string files of any bytes: read (with and without the reversed-words
// mode), compiled, and the compiled form read back with the same texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/file/ram_file.h"
#include "io/text/string_file_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    std::vector<StringFileLabel> labels;
    Read_Text_String_File(reinterpret_cast<const char*>(data + 1), size - 1, (data[0] & 1) != 0, labels);

    std::vector<uint8_t> image = Write_CSF_Image(labels);
    RAMFileClass ram(image.data(), static_cast<int32_t>(image.size()));
    std::vector<StringFileLabel> again;
    CSFHeader header;
    if (!ram.Open(FILE_READ) || !Read_CSF_Header(ram, header) ||
        !Read_CSF_Labels(ram, header.LabelCount, header.StringCount, again) || again.size() != labels.size()) {
        std::abort();
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].Name.size() > STRING_LABEL_MAX || again[i].Values.size() != labels[i].Values.size()) {
            std::abort();
        }
        for (size_t v = 0; v < labels[i].Values.size(); ++v) {
            const StringFileValue& read = labels[i].Values[v];
            const StringFileValue& back = again[i].Values[v];
            // Both forms end a text at a character 0; long speech names are
            // dropped.
            if (back.Text != read.Text || read.Text.find(u'\0') != std::u16string::npos ||
                (read.Extra.size() <= STRING_EXTRA_MAX && back.Extra != read.Extra)) {
                std::abort();
            }
        }
    }
    return 0;
}
