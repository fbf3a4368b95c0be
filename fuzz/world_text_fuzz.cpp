// The world-text parser and map writer over arbitrary text: an error is an
// answer, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content_gen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    content::GeneratedFile out;
    std::string error;
    if (!content::Generate_World(text, out, &error) && error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
