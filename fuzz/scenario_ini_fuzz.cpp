// Any bytes as a whole scenario's INI text, read over the tiny world's rules
// by Read_Scenario_INI (INI form). Maps larger than 64 x 64 are passed over:
// they take no other path, only time. Whatever was read is written out;
// that text read and written again gives the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "io/stream/buffer_straw.h"
#include "io/stream/pipe.h"
#include "io/text/game_ini.h"
#include "scenario/scenario_file.h"
#include "world/test_world.h"

namespace {

constexpr int32_t MAX_AREA = 64 * 64;

struct TextPipe : Pipe {
    int32_t Put(const void* source, int32_t length) override
    {
        Text.append(static_cast<const char*>(source), static_cast<size_t>(length));
        return length;
    }
    std::string Text;
};

std::string Written()
{
    GameINIClass ini;
    Write_Scenario_Sections(ini, false);
    TextPipe text;
    ini.Save(text, false);
    return text.Text;
}

bool Read_Text(const std::string& text)
{
    GameINIClass ini;
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
    return Read_Scenario_INI(ini, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static TestWorld world("tiny");
    Check(world.Loaded());

    GameINIClass ini;
    BufferStraw straw(data, static_cast<int32_t>(size));
    ini.Load_Straw(straw, false, false);
    TRect<int32_t> area;
    ini.Get_Rect(area, "Map", "Size", TRect<int32_t>(1, 1, 50, 50));
    if (int64_t(area.Width) * area.Height > MAX_AREA) {
        return 0;
    }
    if (!Read_Scenario_INI(ini, false)) {
        return 0;
    }
    const std::string first = Written();
    Check(Read_Text(first));
    const std::string second = Written();
    Check(Read_Text(second));
    Check(Written() == second);
    return 0;
}
