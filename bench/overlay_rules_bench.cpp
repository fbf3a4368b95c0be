// Reading overlay data: the generated world's overlay list (its frozen 240
// types, walls, resource stages and bridge pieces, then the crates, with
// their art) made into types by the list section and read section by
// section, against the bare INI load of the same text; "time_ratio" is the
// reading's time over the load's. The registries are emptied outside the
// timing.
#include <benchmark/benchmark.h>

#include <string>

#include "app/globals.h"
#include "content_internal.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "type_read_loop.h"

namespace {

std::string Make_Text(GameINIClass& art)
{
    GameINIClass rules;
    content::Put_Overlay_Types(rules, art);
    const std::vector<uint8_t> bytes = content::INI_Bytes(rules);
    return std::string(bytes.begin(), bytes.end());
}

void BM_Read_Overlay_Types_vs_INI_Load(benchmark::State& state)
{
    GameINIClass art;
    const std::string text = Make_Text(art);
    const std::vector<uint8_t> art_bytes = content::INI_Bytes(art);
    BufferStraw art_straw(art_bytes.data(), int32_t(art_bytes.size()));
    ArtINI.Load_Straw(art_straw, false, false);
    const int32_t count = int32_t(content::Overlay_Plan().size());
    Time_Type_Reading(state, text, [count](RulesClass&, GameINIClass& ini) {
        Read_List_Section(ini, "OverlayTypes", &Make_Type<OverlayTypeClass>);
        for (int32_t i = 0; i < OverlayTypeRegistry.Count(); ++i) {
            OverlayTypeRegistry[i]->Read_INI(ini);
        }
        return OverlayTypeRegistry.Count() == count;
    });
    ArtINI.Clear();
}

BENCHMARK(BM_Read_Overlay_Types_vs_INI_Load)->Unit(benchmark::kMillisecond);

}  // namespace
