// Any bytes as a house section's plan keys: read into a plan, written and
// read again. Every node names a building type or a placeholder, a huge
// "NodeCount" reads no more than the section holds, and what is written
// once reads back to the same plan.
#include <cstddef>
#include <cstdint>

#include "ai/base.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "rules/building_type.h"

namespace {

constexpr const char* SECTION = "House";

// Types the texts may name; made once, as the registry outlives the runs.
void Make_Types()
{
    static const bool made = [] {
        new BuildingTypeClass("YARD");
        new BuildingTypeClass("POWER");
        new BuildingTypeClass("GAPLUG");
        return true;
    }();
    (void)made;
}

bool Same(const BaseClass& a, const BaseClass& b)
{
    if (a.PercentBuilt != b.PercentBuilt || a.Nodes.Count() != b.Nodes.Count()) {
        return false;
    }
    for (int32_t i = 0; i < a.Nodes.Count(); ++i) {
        if (!(a.Nodes[i] == b.Nodes[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Make_Types();
    GameINIClass text;
    BufferStraw straw(data, static_cast<int32_t>(size));
    text.Load_Straw(straw, false, false);
    BaseClass base;
    base.Read_INI(text, SECTION);
    Check(base.Nodes.Count() <= BaseClass::MAX_NODES);
    Check(base.Nodes.Count() <= text.Entry_Count(SECTION));
    for (int32_t i = 0; i < base.Nodes.Count(); ++i) {
        const int32_t type = base.Nodes[i].Type;
        Check((type >= -4 && type <= -1) || (type >= 0 && type < BuildingTypeRegistry.Count()));
    }
    GameINIClass written;
    base.Write_INI(written, SECTION);
    BaseClass again;
    again.Read_INI(written, SECTION);
    Check(Same(base, again));
    return 0;
}
