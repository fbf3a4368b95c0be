// Loading a generated 20,000-line rules-like INI text and reading every entry
// with its typed getter, against a plain split of the same text into lines
// with std::string_view. "lines_per_second" is the INI's rate; "time_ratio"
// is its time over the plain split's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"

namespace {

// The section number is printed as four digits, so 0 to 1999 gives names of equal length; 2000
// sections of 10 lines make the 20,000 lines.
constexpr int Sections = 2000;
constexpr int EntriesPerSection = 8;  // with the header and a blank line: 10 lines a section

// Query_All picks a getter by position here, so the order must follow the kinds of value Make_Text
// writes: index 1 is the hexadecimal entry, index 2 the fraction, index 7 the colour.
const char* const EntryNames[EntriesPerSection] = {"Strength", "Cost",   "Speed", "Armor",
                                                   "Primary",  "Sight",  "Owner", "Color"};

// Section 5, for example, gets Strength=105, Cost=$32 (50 in hexadecimal), Speed=5.5, Armor=yes,
// Primary=Weapon5, Sight=5 and Color=5,15,35.
std::string Make_Text()
{
    std::string text;
    // Must hold all eight entries at once, about 130 characters at the longest; snprintf would cut
    // a longer block short and entries would silently go missing.
    char line[256];
    for (int s = 0; s < Sections; ++s) {
        std::snprintf(line, sizeof(line), "[Type%04d]\r\n", s);
        text += line;
        std::snprintf(line, sizeof(line),
                      "Strength=%d\r\nCost=$%X\r\nSpeed=%d.%d\r\nArmor=%s\r\nPrimary=Weapon%d ; comment\r\n"
                      "Sight=%d\r\nOwner=Red,Blue,Neutral\r\nColor=%d,%d,%d\r\n\r\n",
                      100 + s, s * 10, s % 10, s % 7, (s & 1) ? "yes" : "no", s % 50, s % 9, s % 256, (s * 3) % 256,
                      (s * 7) % 256);
        text += line;
    }
    return text;
}

// Every result goes into the sum, which the caller hands to DoNotOptimize, so no lookup can be
// dropped as unused.
int64_t Query_All(const GameINIClass& ini)
{
    int64_t sum = 0;
    char section[16];
    char buffer[64];
    for (int s = 0; s < Sections; ++s) {
        // Must format the name just as Make_Text does, or the lookups would miss and time the
        // defaults instead.
        std::snprintf(section, sizeof(section), "Type%04d", s);
        sum += ini.Get_Int(section, EntryNames[0], 0);
        sum += ini.Get_Int(section, EntryNames[1], 0);
        sum += static_cast<int64_t>(ini.Get_Double(section, EntryNames[2], 0.0));
        sum += ini.Get_Bool(section, EntryNames[3], false) ? 1 : 0;
        sum += ini.Get_String(section, EntryNames[4], "", buffer, sizeof(buffer));
        sum += ini.Get_Lepton(section, EntryNames[5], 0);
        sum += ini.Get_String(section, EntryNames[6], "", buffer, sizeof(buffer));
        sum += ini.Get_RGB(section, EntryNames[7], {})[1];
    }
    return sum;
}

// Returns line count plus line lengths so that both stay needed: "ab\r\ncd" gives lengths 3 and 2
// (the carriage return stays in the line) and 2 lines, so 7.
int64_t Split_Lines(std::string_view text)
{
    int64_t lines = 0;
    int64_t sum = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        sum += static_cast<int64_t>(line.size());
        ++lines;
        // Text without a final newline ends here. The break must come before remove_prefix, as
        // npos + 1 wraps to 0 and the loop would never end.
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines + sum;
}

void BM_INI_Load_And_Query_vs_Line_Split(benchmark::State& state)
{
    const std::string text = Make_Text();
    int64_t lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    using clock = std::chrono::steady_clock;
    clock::duration ours{};
    clock::duration theirs{};
    for (auto _ : state) {
        const auto t0 = clock::now();
        {
            // The inner block puts the INI's destruction inside the timed span too.
            GameINIClass ini;
            BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
            ini.Load_Straw(straw, false, false);
            benchmark::DoNotOptimize(Query_All(ini));
        }
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(Split_Lines(text));
        const auto t2 = clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    state.counters["lines"] = static_cast<double>(lines);
    const double seconds = std::chrono::duration<double>(ours).count();
    if (seconds > 0) {
        // The time is summed over all iterations, so the line count is multiplied by them as well.
        state.counters["lines_per_second"] = static_cast<double>(lines * state.iterations()) / seconds;
    }
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}

BENCHMARK(BM_INI_Load_And_Query_vs_Line_Split)->Unit(benchmark::kMillisecond);

}  // namespace
