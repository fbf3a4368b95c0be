/*
 * Checks the table that maps a light row and an alpha value to the offset of a shade row, and the
 * registry that shares one table per shade count until its last holder releases it.
 */
#include <gtest/gtest.h>

#include "graphics/blit/alpha_light.h"

namespace {

TEST(AlphaLightingRemap, TableEntries)
{
    // With 53 shades an entry is 256 times row * alpha * 52 / 32258, rounded down and capped at
    // 52, so row 64 with alpha 127 gives 13 * 256.
    const AlphaLightingRemapClass* table = new AlphaLightingRemapClass(53);
    const struct {
        int Row, Alpha, Entry;
    } cases[] = {
        {127, 127, 26 * 256}, {254, 127, 52 * 256}, {127, 255, 52 * 256}, {0, 200, 0},
        {200, 0, 0},          {64, 127, 13 * 256},  {255, 255, 52 * 256},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(table->Table[(t.Row << 8) | t.Alpha], t.Entry) << t.Row << "," << t.Alpha;
    }
    EXPECT_EQ(table->UseCount, 0);
    delete table;

    const AlphaLightingRemapClass* single = new AlphaLightingRemapClass(1);
    for (uint16_t entry : single->Table) {
        ASSERT_EQ(entry, 0);
    }
    delete single;
}

TEST(AlphaLightingRemap, SharedByShadeCountAndReleasedByTheLastHolder)
{
    AlphaLightingRemapClass* a = AlphaLightingRemapClass::Find_Or_Create(53);
    AlphaLightingRemapClass* b = AlphaLightingRemapClass::Find_Or_Create(27);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(AlphaLightingRemaps.Count(), 2);

    EXPECT_EQ(AlphaLightingRemapClass::Find_Or_Create(27), b);
    EXPECT_EQ(AlphaLightingRemaps.Count(), 2);
    EXPECT_EQ(b->UseCount, 2);
    EXPECT_EQ(b->ShadeCount, 27);

    // Only one Find_Or_Create asked for 53 shades, so one release removes a, whereas b needs two.
    AlphaLightingRemapClass::Release(a);
    EXPECT_EQ(AlphaLightingRemaps.Count(), 1);
    EXPECT_EQ(AlphaLightingRemaps[0], b);
    AlphaLightingRemapClass::Release(b);
    EXPECT_EQ(AlphaLightingRemaps.Count(), 1);
    AlphaLightingRemapClass::Release(b);
    EXPECT_EQ(AlphaLightingRemaps.Count(), 0);
    AlphaLightingRemapClass::Release(nullptr);
}

}  // namespace
