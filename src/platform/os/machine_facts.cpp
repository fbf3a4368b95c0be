#include "platform/os/machine_facts.h"

#include <sys/sysinfo.h>

#include <optional>

#include "foundation/cpu.h"

namespace {

std::optional<MachineFacts> SetFacts;

}  // namespace

uint64_t Physical_Memory_Bytes()
{
    struct sysinfo info {};
    if (sysinfo(&info) != 0) {
        return 0;
    }
    return uint64_t(info.totalram) * uint64_t(info.mem_unit);
}

MachineFacts Machine_Facts()
{
    if (SetFacts.has_value()) {
        return *SetFacts;
    }
    MachineFacts facts;
    facts.CPUMegahertz = Processor_Speed_MHz();
    facts.PhysicalMemory = Physical_Memory_Bytes();
    return facts;
}

void Set_Machine_Facts(const MachineFacts* facts)
{
    if (facts != nullptr) {
        SetFacts = *facts;
    } else {
        SetFacts.reset();
    }
}
