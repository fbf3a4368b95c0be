#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/screen_helpers.h"
#include "foundation/byte_order.h"
#include "game/layer.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"

namespace {

using Thing = PlacedObject;

std::vector<uint8_t> Words(std::initializer_list<int32_t> words)
{
    std::vector<uint8_t> bytes;
    for (int32_t word : words) {
        Append_LE32(bytes, uint32_t(word));
    }
    return bytes;
}

class LayerTest : public ::testing::Test {
protected:
    void TearDown() override { SwizzleManager.Reset(); }
};

TEST_F(LayerTest, SavesTheCountThenEachKey)
{
    Thing a, b;
    LayerClass layer;
    SwizzleManager.Start_Save();
    StreamRef empty;
    EXPECT_EQ(layer.Save(empty), S_OK);
    EXPECT_EQ(empty->Bytes(), Words({0}));

    layer.Add(&a);
    layer.Add(nullptr);
    layer.Add(&b);
    layer.Add(&a);
    StreamRef saved;
    EXPECT_EQ(layer.Save(saved), S_OK);
    const int32_t ka = SwizzleManager.Save_Key(&a);
    const int32_t kb = SwizzleManager.Save_Key(&b);
    EXPECT_EQ(saved->Bytes(), Words({4, ka, 0, kb, ka}));

    StreamRef failing;
    failing->Fail_Writes_At(9, STG_E_MEDIUMFULL);
    EXPECT_EQ(layer.Save(failing), STG_E_MEDIUMFULL);
    EXPECT_EQ(layer.Save(nullptr), E_POINTER);
    EXPECT_EQ(layer.Load(nullptr), E_POINTER);
}

TEST_F(LayerTest, LoadAppendsAndQueuesEachSlot)
{
    Thing first, a, b;
    LayerClass layer;
    layer.Add(&first);
    StreamRef stream(Words({3, 7, 0, 9}));
    ASSERT_EQ(layer.Load(stream), S_OK);
    ASSERT_EQ(layer.Count(), 4);
    EXPECT_EQ(layer[0], &first);
    EXPECT_EQ(layer[1], nullptr) << "null until resolved";
    SwizzleManager.Here_I_Am(7, &a);
    SwizzleManager.Here_I_Am(9, &b);
    ASSERT_EQ(SwizzleManager.Reset(), S_OK);
    EXPECT_EQ(layer[1], &a);
    EXPECT_EQ(layer[2], nullptr);
    EXPECT_EQ(layer[3], &b);

    layer.Init();
    EXPECT_EQ(layer.Count(), 0);
}

TEST_F(LayerTest, BadRecordsAddNothing)
{
    const std::vector<uint8_t> records[] = {
        {},
        {1, 0},
        Words({-1}),
        Words({2, 5}),
        Words({0x7FFFFFFF, 1, 2, 3}),
    };
    for (const std::vector<uint8_t>& record : records) {
        LayerClass layer;
        StreamRef stream(record);
        EXPECT_TRUE(FAILED(layer.Load(stream))) << record.size();
        EXPECT_EQ(layer.Count(), 0) << record.size();
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << record.size();
    }
}

TEST_F(LayerTest, StorageThatCannotGrowDropsTheRest)
{
    ObjectClass* slots[2] = {};
    LayerClass layer;
    layer.Resize(2, slots);
    Thing a, b;
    StreamRef stream(Words({3, 1, 2, 3}));
    EXPECT_EQ(layer.Load(stream), S_OK);
    EXPECT_EQ(layer.Count(), 2);
    SwizzleManager.Here_I_Am(1, &a);
    SwizzleManager.Here_I_Am(2, &b);
    SwizzleManager.Here_I_Am(3, &b);
    SwizzleManager.Reset();
    EXPECT_EQ(slots[0], &a);
    EXPECT_EQ(slots[1], &b);
}

}  // namespace
