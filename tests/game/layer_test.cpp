#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "display/screen_helpers.h"
#include "foundation/byte_order.h"
#include "game/layer.h"
#include "game/logic.h"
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

// An object at a depth of the test's choosing; counts the reads of its key.
struct Keyed : Thing {
    explicit Keyed(int32_t key)
        : Key(key)
    {
    }
    int32_t Sort_Y() const override
    {
        ++Reads;
        return Key;
    }
    int32_t Key;
    static inline int32_t Reads = 0;
};

std::vector<int32_t> Keys(const LayerClass& layer)
{
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < layer.Count(); ++i) {
        keys.push_back(static_cast<const Keyed*>(layer[i])->Key);
    }
    return keys;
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

TEST_F(LayerTest, SortedSubmitKeepsArrivalOrderOfEqualKeys)
{
    Keyed a(5), b(3), c(5), d(1), e(3);
    LayerClass sorted;
    LayerClass appended;
    for (Keyed* k : {&a, &b, &c, &d, &e}) {
        ASSERT_TRUE(sorted.Submit(k, true));
        ASSERT_TRUE(appended.Submit(k));
    }
    EXPECT_EQ(sorted[0], &d);
    EXPECT_EQ(sorted[1], &b);
    EXPECT_EQ(sorted[2], &e);
    EXPECT_EQ(sorted[3], &a);
    EXPECT_EQ(sorted[4], &c);
    EXPECT_EQ(Keys(appended), (std::vector<int32_t>{5, 3, 5, 1, 3}));

    // Storage that cannot grow refuses, sorted or not.
    ObjectClass* slots[1] = {&a};
    LayerClass full;
    full.Resize(1, slots);
    full.ActiveCount = 1;
    EXPECT_FALSE(full.Submit(&b, true));
    EXPECT_FALSE(full.Submit(&b));
    EXPECT_EQ(full.Count(), 1);
}

TEST_F(LayerTest, SortIsOneBubblePass)
{
    Keyed k3(3), k2(2), k1(1), k2b(2);
    LayerClass layer;
    for (Keyed* k : {&k3, &k2, &k1, &k2b}) {
        layer.Add(k);
    }
    layer.Sort();
    EXPECT_EQ(Keys(layer), (std::vector<int32_t>{2, 1, 2, 3}));
    layer.Sort();
    EXPECT_EQ(Keys(layer), (std::vector<int32_t>{1, 2, 2, 3}));
    EXPECT_EQ(layer[1], &k2) << "equal keys are never swapped";
    EXPECT_EQ(layer[2], &k2b);

    // A loaded layer may hold an empty entry: nothing compares with it.
    layer.Add(nullptr);
    layer.Add(&k1);
    layer.Sort();
    EXPECT_EQ(layer[4], nullptr);
    Keyed k0(0);
    EXPECT_TRUE(layer.Sorted_Add(&k0));
    EXPECT_EQ(layer[0], &k0);
    EXPECT_FALSE(layer.Sorted_Add(nullptr));
}

// The pass as first written: both keys read at every step.
void Two_Key_Pass(std::vector<ObjectClass*>& items)
{
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i] != nullptr && items[i + 1] != nullptr && items[i + 1]->Sort_Y() < items[i]->Sort_Y()) {
            std::swap(items[i], items[i + 1]);
        }
    }
}

std::vector<ObjectClass*> Entries(const LayerClass& layer)
{
    std::vector<ObjectClass*> entries;
    for (int32_t i = 0; i < layer.Count(); ++i) {
        entries.push_back(layer[i]);
    }
    return entries;
}

// Random layers with repeated keys and empty entries, in order, after moves
// and one Sort (in order or nearly), and unsorted: wherever the search is
// used it answers as the walk from the front, and a sorted add puts the
// object there.
TEST_F(LayerTest, SortedPlaceIsTheWalkedPlace)
{
    std::mt19937 random(42);
    enum Shape { IN_ORDER, MOVED_THEN_SORTED, UNSORTED, SHAPES };
    for (int32_t round = 0; round < 600; ++round) {
        std::vector<std::unique_ptr<Keyed>> pool;
        const auto make = [&pool](int32_t key) {
            pool.push_back(std::make_unique<Keyed>(key));
            return pool.back().get();
        };
        const Shape shape = Shape(round % SHAPES);
        const int32_t size = int32_t(random() % 40);
        const int32_t range = 1 + int32_t(random() % 12);
        std::vector<int32_t> keys;
        for (int32_t i = 0; i < size; ++i) {
            keys.push_back(int32_t(random() % range));
        }
        if (shape != UNSORTED) {
            std::sort(keys.begin(), keys.end());
        }
        LayerClass layer;
        for (int32_t key : keys) {
            if (random() % 6 == 0) {
                layer.Add(nullptr);
            }
            layer.Add(make(key));
        }
        if (shape != UNSORTED) {
            layer.Sort();
        }
        if (shape == MOVED_THEN_SORTED) {
            for (ObjectClass* entry : Entries(layer)) {
                if (entry != nullptr && random() % 4 == 0) {
                    static_cast<Keyed*>(entry)->Key += int32_t(random() % 7) - 3;
                }
            }
            std::vector<ObjectClass*> expected = Entries(layer);
            Two_Key_Pass(expected);
            layer.Sort();
            ASSERT_EQ(Entries(layer), expected) << "round " << round;
        }

        for (int32_t key = -4; key <= range + 3; ++key) {
            ASSERT_EQ(layer.Sorted_Place(key), layer.Walked_Sorted_Place(key)) << "round " << round << " key " << key;
        }
        LayerClass added = layer;
        for (int32_t n = 0; n < 3; ++n) {
            Keyed* object = make(int32_t(random() % (range + 2)) - 1);
            std::vector<ObjectClass*> expected = Entries(added);
            expected.insert(expected.begin() + added.Walked_Sorted_Place(object->Key), object);
            ASSERT_TRUE(added.Sorted_Add(object));
            ASSERT_EQ(Entries(added), expected) << "round " << round;
        }
    }
}

// A layer known in order is searched: a sorted add reads a few keys, not
// one per entry. Appending or loading makes it walk until the next Sort.
TEST_F(LayerTest, ALayerInOrderIsSearched)
{
    std::vector<std::unique_ptr<Keyed>> pool;
    LayerClass layer;
    for (int32_t i = 0; i < 1024; ++i) {
        pool.push_back(std::make_unique<Keyed>(i / 2));
        ASSERT_TRUE(layer.Sorted_Add(pool.back().get()));
    }
    Keyed middle(100);
    const auto reads_to_add = [&layer](Keyed& object) {
        Keyed::Reads = 0;
        EXPECT_TRUE(layer.Sorted_Add(&object));
        EXPECT_EQ(layer.Delete(&object), 202) << "after both of key 100";
        return Keyed::Reads;
    };
    EXPECT_LE(reads_to_add(middle), 12);

    layer.Add(nullptr);
    EXPECT_GT(reads_to_add(middle), 200);
    layer.Sort();
    EXPECT_LE(reads_to_add(middle), 12);

    StreamRef stream(Words({1, 0}));
    ASSERT_EQ(layer.Load(stream), S_OK);
    EXPECT_GT(reads_to_add(middle), 200);
    layer.Sort();
    EXPECT_LE(reads_to_add(middle), 12);
}

TEST_F(LayerTest, LogicHoldsAnObjectOnceByItsFlag)
{
    Keyed a(1), b(2), c(3);
    LogicClass logic;
    EXPECT_TRUE(logic.Submit(&a));
    EXPECT_TRUE(logic.Submit(&b));
    EXPECT_TRUE(logic.Submit(&a)) << "already in";
    EXPECT_TRUE(logic.Submit(&c));
    ASSERT_EQ(logic.Count(), 3);
    EXPECT_TRUE(a.IsInLogic);

    logic.Remove(&a);
    EXPECT_FALSE(a.IsInLogic);
    EXPECT_EQ(Keys(logic), (std::vector<int32_t>{2, 3}));
    logic.Remove(&a);
    EXPECT_EQ(logic.Count(), 2);

    // The flag is the only membership test.
    b.IsInLogic = false;
    logic.Remove(&b);
    EXPECT_EQ(logic.Count(), 2);
    b.IsInLogic = true;

    // A failed insert leaves the flag clear.
    ObjectClass* slots[2] = {&b, &c};
    LogicClass full;
    full.Resize(2, slots);
    full.ActiveCount = 2;
    EXPECT_FALSE(full.Submit(&a));
    EXPECT_FALSE(a.IsInLogic);
    EXPECT_FALSE(logic.Submit(nullptr));
    logic.Clear();
}

}  // namespace
