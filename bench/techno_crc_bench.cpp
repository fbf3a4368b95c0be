// The digest of 2,000 technos, each with two scan candidates and one target
// fired at, as "time_ratio" against zlib's crc32 over as many bytes as they
// feed.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/crc.h"
#include "net/session/session.h"
#include "record_techno.h"
#include "time_ratio.h"

namespace {

constexpr int32_t TECHNOS = 2000;
// What one techno feeds in a campaign: the common part (5 bytes), the
// object's 25, the mission's 24, an empty radio's count (4), then its own
// 112 and the lists (4 + 2 * 8 + 4 + 4).
constexpr int32_t CRC_BYTES_PER_TECHNO = 5 + 25 + 24 + 4 + 112 + 28;

void BM_Techno_CRC_vs_zlib(benchmark::State& state)
{
    Session.Type = GAME_NORMAL;
    std::vector<std::unique_ptr<RecordTechno>> technos;
    for (int32_t i = 0; i < TECHNOS; ++i) {
        technos.push_back(std::make_unique<RecordTechno>());
        technos.back()->ID = i + 1;
        technos.back()->Ammo = i % 7;
    }
    for (int32_t i = 0; i < TECHNOS; ++i) {
        TechnoClass& t = *technos[i];
        t.CandidateTargets.Add(technos[(i + 1) % TECHNOS].get());
        t.CandidateTargets.Add(technos[(i + 2) % TECHNOS].get());
        t.CandidateValues.Add(100);
        t.CandidateValues.Add(50);
        t.FiredAtTargets.Add(technos[(i + 1) % TECHNOS].get());
    }
    std::vector<uint8_t> bytes(size_t{TECHNOS} * CRC_BYTES_PER_TECHNO, 0x5A);
    Time_Ratio(
        state,
        [&] {
            CRCAccumulator crc;
            for (const auto& techno : technos) {
                techno->Compute_CRC(crc);
            }
            benchmark::DoNotOptimize(crc.Value());
        },
        [&] {
            benchmark::DoNotOptimize(crc32(crc32(0L, Z_NULL, 0), bytes.data(), uInt(bytes.size())));
        });
}
BENCHMARK(BM_Techno_CRC_vs_zlib);

}  // namespace
