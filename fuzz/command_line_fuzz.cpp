// Command lines of any words: each word (split at line breaks and zero
// bytes, at most 19 as start-up passes them) goes through the parse, which
// must leave every value it sets in its range.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "net/transport/ipx_manager.h"
#include "ui/options.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Help texts would flood the output.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words{"game"};
    std::string word;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n' || data[i] == 0) {
            if (!word.empty() && words.size() < 20) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    std::vector<char*> vector;
    for (std::string& w : words) {
        vector.push_back(w.data());
    }
    Options.ScreenWidth = -1;
    Options.ScreenHeight = -1;
    IPXManager.Set_Socket(0x8813);
    Parse_Command_Line(int32_t(vector.size()), vector.data());

    for (const int32_t side : {Options.ScreenWidth, Options.ScreenHeight}) {
        if (side != -1 && side != 480 && (side < 1 || side > 8192)) {
            std::abort();
        }
    }
    const uint16_t socket = uint16_t((IPXManager.Socket << 8) | (IPXManager.Socket >> 8));
    if (socket != 0x8813 && (socket < 0x4000 || socket > 0x7FFF)) {
        std::abort();
    }
    return 0;
}
