#include "platform/os/machine_facts.h"

#include <gtest/gtest.h>

#include <sys/sysinfo.h>

namespace {

// The machine's own memory in 64 bits (never cut to 32), and facts a test
// sets in its place until taken away.
TEST(MachineFacts, MachineOrSetFacts)
{
    struct sysinfo info {};
    ASSERT_EQ(sysinfo(&info), 0);
    const uint64_t installed = uint64_t(info.totalram) * info.mem_unit;
    EXPECT_EQ(Physical_Memory_Bytes(), installed);
    EXPECT_EQ(Machine_Facts().PhysicalMemory, installed);

    MachineFacts facts;
    facts.CPUMegahertz = 233;
    facts.PhysicalMemory = uint64_t(6) << 30;
    Set_Machine_Facts(&facts);
    facts.CPUMegahertz = 1;
    EXPECT_EQ(Machine_Facts().CPUMegahertz, 233);
    EXPECT_EQ(Machine_Facts().PhysicalMemory, uint64_t(6) << 30);
    Set_Machine_Facts(nullptr);
    EXPECT_EQ(Machine_Facts().PhysicalMemory, installed);
}

}  // namespace
