#include "io/resources.h"

#include <gtest/gtest.h>

#include "foundation/byte_order.h"

namespace {

// The compiled dialog templates are found by id and type; the reference
// dialog is the plain form, the others the extended one.
TEST(Resources, DialogTemplatesByIdAndType)
{
    size_t size = 1;
    const uint8_t* reference = Load_Resource_Data(198, RESOURCE_TYPE_DIALOG, &size);
    ASSERT_NE(reference, nullptr);
    ASSERT_GE(size, 18u);
    EXPECT_EQ(Read_LE32(reference), 0x80000040u);      // WS_POPUP | DS_SETFONT
    EXPECT_EQ(Read_LE32(reference + 4), 0x00000020u);  // WS_EX_TRANSPARENT
    EXPECT_EQ(Read_LE16(reference + 14), 200);
    EXPECT_EQ(Read_LE16(reference + 16), 100);

    const uint8_t* status = Load_Resource_Data(240, RESOURCE_TYPE_DIALOG);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(Read_LE16(status), 1);
    EXPECT_EQ(Read_LE16(status + 2), 0xFFFF);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(status) % 4, 0u);

    for (const auto& [id, type] : {std::pair{198u, 6u}, {199u, RESOURCE_TYPE_DIALOG}, {0u, 0u}}) {
        size = 1;
        EXPECT_EQ(Load_Resource_Data(id, type, &size), nullptr) << id;
        EXPECT_EQ(size, 0u);
    }
}

// The index is sorted by type and id, one entry per id, each with bytes.
TEST(Resources, IndexIsSorted)
{
    const auto entries = Resource_Entries();
    ASSERT_FALSE(entries.empty());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_NE(entries[i].Data, nullptr);
        EXPECT_GT(entries[i].Size, 0u);
        if (i > 0) {
            EXPECT_LT(std::pair(entries[i - 1].Type, entries[i - 1].ID), std::pair(entries[i].Type, entries[i].ID));
        }
        size_t size = 0;
        EXPECT_EQ(Load_Resource_Data(entries[i].ID, entries[i].Type, &size), entries[i].Data);
        EXPECT_EQ(size, entries[i].Size);
    }
}

}  // namespace
