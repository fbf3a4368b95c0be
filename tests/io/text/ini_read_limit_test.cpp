// An INI's text is read to its end or to the read limit, never further: a
// name that reads without end must not take the memory with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "io/file/ram_file.h"
#include "io/stream/straw.h"
#include "io/text/ini.h"

namespace {

// "[A]\nk=v\n", then comment lines: a whole INI however far it is read.
std::string Text_Of(size_t size)
{
    std::string text = "[A]\nk=v\n";
    while (text.size() < size) {
        text += ";" + std::string(62, 'x') + "\n";
    }
    text.resize(size);
    return text;
}

// That text without end, counting what it gave; it stops at twice the limit
// so that a reader without one still ends.
class EndlessStraw : public Straw {
public:
    int32_t Get(void* destination, int32_t length) override
    {
        static const std::string pattern = Text_Of(1 << 16);
        const size_t stop = 2 * INIClass::READ_LIMIT;
        const size_t size = std::min<size_t>(size_t(length), std::min(stop - Given, pattern.size()));
        std::memcpy(destination, pattern.data(), size);
        Given += size;
        return int32_t(size);
    }
    size_t Given = 0;
};

TEST(INIReadLimit, ATextPastTheLimitIsRefusedAndNotReadOn)
{
    EndlessStraw endless;
    INIClass from_straw;
    EXPECT_EQ(from_straw.Load(endless), 0);
    EXPECT_LE(endless.Given, INIClass::READ_LIMIT + (1 << 16));
    EXPECT_EQ(from_straw.Section_Count(), 0);

    std::string text = Text_Of(INIClass::READ_LIMIT + 1);
    for (const size_t size : {INIClass::READ_LIMIT, INIClass::READ_LIMIT + 1}) {
        RAMFileClass file(text.data(), int32_t(size));
        INIClass ini;
        EXPECT_EQ(ini.Load(file), size <= INIClass::READ_LIMIT ? 1 : 0) << size;
        EXPECT_EQ(ini.Is_Present("A", "k"), size <= INIClass::READ_LIMIT) << size;
    }
}

}  // namespace
