// A zone build that runs out of memory: it fails, frees what it took, and
// leaves the previous regions and zone tables answering as before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "zone_grid_fixture.h"

namespace {

// The nothrow array allocations from now on that still succeed; -1: all.
int32_t AllocationsLeft = -1;

}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (AllocationsLeft == 0) {
        return nullptr;
    }
    if (AllocationsLeft > 0) {
        --AllocationsLeft;
    }
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void* operator new[](std::size_t size)
{
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

namespace {

class ZonesMemoryTest : public ZoneGridTest {};

TEST_F(ZonesMemoryTest, AFailedBuildKeepsThePreviousZones)
{
    const Cell corner(30, 30);
    Draw(corner, {"..x..", "..x..", "~~x.."});
    TheMap.Build_Zones();
    std::vector<int32_t> before;
    std::vector<uint16_t> regions;
    for (int32_t x = 0; x < 5; ++x) {
        for (int32_t y = 0; y < 3; ++y) {
            const Cell cell(corner.X + x, corner.Y + y);
            before.push_back(TheMap.Zone_At(cell, 0, false));
            regions.push_back(TheMap.Region_At(cell));
        }
    }
    // A wall through the middle that a build would show.
    Draw(Cell(corner.X, corner.Y + 1), {"xxxxx"});
    bool built = false;
    for (int32_t allowed = 0; !built; ++allowed) {
        SCOPED_TRACE(allowed);
        AllocationsLeft = allowed;
        const int32_t largest = TheMap.Build_Zones();
        AllocationsLeft = -1;
        built = !TheMap.ZoneBuildFailed;
        if (built) {
            EXPECT_NE(largest, -1);
            break;
        }
        EXPECT_EQ(largest, -1);
        size_t i = 0;
        for (int32_t x = 0; x < 5; ++x) {
            for (int32_t y = 0; y < 3; ++y, ++i) {
                const Cell cell(corner.X + x, corner.Y + y);
                ASSERT_EQ(TheMap.Zone_At(cell, 0, false), before[i]) << x << "," << y;
                ASSERT_EQ(TheMap.Region_At(cell), regions[i]) << x << "," << y;
            }
        }
        ASSERT_LT(allowed, 100);
    }
    // Built at last: the wall parts the right-hand columns.
    EXPECT_NE(TheMap.Zone_At(Cell(corner.X + 4, corner.Y), 0, false),
              TheMap.Zone_At(Cell(corner.X + 4, corner.Y + 2), 0, false));
}

}  // namespace
