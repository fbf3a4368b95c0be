// Waypoint letter names from any text: a number from -1 to 701, and for a
// number its name is the first one or two letters, upper-cased.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"
#include "scenario/waypoint_path.h"

namespace {

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int32_t number = Waypoint_From_Name(text.c_str());
    Check(number >= -1 && number <= 701);
    if (number >= 0) {
        const std::string name = Waypoint_As_Name(number);
        Check(name.size() == (number < 26 ? 1u : 2u));
        for (std::size_t i = 0; i < name.size(); ++i) {
            Check(name[i] == Upper(text[i]));
        }
    }
    return 0;
}
