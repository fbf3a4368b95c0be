// The game-data identifier of a 2 MB rules INI against nettle's SHA-1 of the
// same bytes, in the same run. "time_ratio" is ours over nettle's: the
// identifier digests the parsed sections again and folds the digest into a
// CRC, so it should stay within a small factor of hashing the text once.
#include <benchmark/benchmark.h>
#include <nettle/sha1.h>

#include <string>

#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "rules/rules.h"
#include "time_ratio.h"

namespace {

// Sections of 40 keys each until the text reaches the size.
std::string Make_Text(size_t size)
{
    std::string text;
    for (int section = 0; text.size() < size; ++section) {
        text += "[Type" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 40; ++key) {
            text += "Key" + std::to_string(key) + "=" + std::to_string(section * 97 + key) + ",value\r\n";
        }
    }
    return text;
}

void Load(GameINIClass& ini, const std::string& text)
{
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
}

void BM_Mode_INIs_Unique_ID_vs_SHA1(benchmark::State& state)
{
    const std::string text = Make_Text(2 * 1024 * 1024);
    RulesINI.Clear();
    Load(RulesINI, text);
    // A load of one known line makes the identifier be taken again.
    const std::string touch = "[Type0]\r\nKey0=0,value\r\n";
    uint8_t digest[SHA1_DIGEST_SIZE];
    Time_Ratio(
        state,
        [&] {
            Load(RulesINI, touch);
            benchmark::DoNotOptimize(Mode_INIs_Unique_ID());
        },
        [&] {
            sha1_ctx ctx;
            sha1_init(&ctx);
            sha1_update(&ctx, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
            sha1_digest(&ctx, sizeof(digest), digest);
            benchmark::DoNotOptimize(digest);
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    RulesINI.Clear();
}

BENCHMARK(BM_Mode_INIs_Unique_ID_vs_SHA1)->Unit(benchmark::kMillisecond);

}  // namespace
