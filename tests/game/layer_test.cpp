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
        // Each round once on a layer that asks the objects, once on one that
        // keeps their keys, told of every move.
        const bool keeps = round % (2 * SHAPES) >= SHAPES;
        LayerClass layer(keeps);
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
                    layer.Update_Key(entry);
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
// one per entry. Appending or loading makes it walk until the next Sort. A
// layer that keeps its keys reads only the added object's.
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

// One step of a layer's life: an add of that key, a move of entry `At` to
// that key (the layer told), a Sort, a delete of entry `At`, an append of an
// empty entry.
struct LayerStep {
    enum Kind { ADD, MOVE, SORT, DELETE, EMPTY } What;
    int32_t Key = 0;
    int32_t At = 0;
};

// What a run of steps leaves: the entries' keys (-1 for empty) after each
// step and where each key from -1 to 12 would go after each step.
struct LayerRun {
    std::vector<std::vector<int32_t>> Entries;
    std::vector<std::vector<int32_t>> Places;
};

LayerRun Run_Layer(const std::vector<LayerStep>& steps, bool keep_keys)
{
    std::vector<std::unique_ptr<Keyed>> pool;
    LayerClass layer(keep_keys);
    LayerRun run;
    for (const LayerStep& step : steps) {
        switch (step.What) {
        case LayerStep::ADD:
            pool.push_back(std::make_unique<Keyed>(step.Key));
            EXPECT_TRUE(layer.Sorted_Add(pool.back().get()));
            break;
        case LayerStep::MOVE:
            if (step.At < layer.Count() && layer[step.At] != nullptr) {
                static_cast<Keyed*>(layer[step.At])->Key = step.Key;
                layer.Update_Key(layer[step.At]);
            }
            break;
        case LayerStep::SORT:
            layer.Sort();
            break;
        case LayerStep::DELETE:
            layer.Delete(step.At);
            break;
        case LayerStep::EMPTY:
            layer.Add(nullptr);
            break;
        }
        std::vector<int32_t> entries;
        for (int32_t i = 0; i < layer.Count(); ++i) {
            entries.push_back(layer[i] != nullptr ? static_cast<const Keyed*>(layer[i])->Key : -1);
        }
        std::vector<int32_t> places;
        for (int32_t key = -1; key <= 12; ++key) {
            places.push_back(layer.Sorted_Place(key));
            EXPECT_EQ(places.back(), layer.Walked_Sorted_Place(key)) << "key " << key;
        }
        run.Entries.push_back(entries);
        run.Places.push_back(places);
        EXPECT_TRUE(layer.Kept_Keys_Agree());
    }
    return run;
}

// A layer that keeps its keys answers and orders as one that asks the
// objects, step by step, and every search answers as the walk from the
// front: on fixed cases and on random runs.
TEST_F(LayerTest, KeptKeysAnswerAsTheObjects)
{
    using S = LayerStep;
    const auto adds = [](std::initializer_list<int32_t> keys) {
        std::vector<LayerStep> steps;
        for (int32_t key : keys) {
            steps.push_back({S::ADD, key});
        }
        return steps;
    };
    const auto then = [](std::vector<LayerStep> steps, std::initializer_list<LayerStep> more) {
        steps.insert(steps.end(), more);
        return steps;
    };
    struct Case {
        const char* Name;
        std::vector<LayerStep> Steps;
    };
    const std::vector<Case> cases = {
        {"in order", adds({1, 2, 3, 4, 5, 6})},
        {"equal keys", adds({3, 3, 1, 3, 1, 5, 3})},
        {"falling", adds({9, 7, 5, 3, 1})},
        // After a Sort the second moves behind the others: the add goes
        // before it, where the walk puts it.
        {"moved after sort", then(adds({1, 2, 3, 4, 5}), {{S::SORT}, {S::MOVE, 9, 1}, {S::ADD, 6}})},
        {"moved then sorted", then(adds({1, 2, 3, 4, 5}), {{S::MOVE, 9, 1}, {S::SORT}, {S::ADD, 6}, {S::SORT}})},
        {"moved in place", then(adds({1, 2, 3, 4, 5}), {{S::SORT}, {S::MOVE, 3, 1}, {S::ADD, 3}})},
        {"deletes", then(adds({4, 1, 3, 2}), {{S::DELETE, 0, 2}, {S::ADD, 2}, {S::DELETE, 0, 0}, {S::ADD, 0}})},
        {"empty entries", then(adds({2, 4}), {{S::EMPTY}, {S::ADD, 3}, {S::SORT}, {S::ADD, 5}, {S::ADD, 1}})},
        {"delete past the end", then(adds({1, 2}), {{S::DELETE, 0, 5}, {S::ADD, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const LayerRun kept = Run_Layer(c.Steps, true);
        const LayerRun plain = Run_Layer(c.Steps, false);
        EXPECT_EQ(kept.Entries, plain.Entries);
        EXPECT_EQ(kept.Places, plain.Places);
    }
    EXPECT_EQ(Run_Layer(cases[3].Steps, true).Entries.back(), (std::vector<int32_t>{1, 6, 9, 3, 4, 5}))
        << "the add after the move";

    std::mt19937 random(7);
    for (int32_t round = 0; round < 300; ++round) {
        std::vector<LayerStep> steps;
        const int32_t length = 1 + int32_t(random() % 60);
        for (int32_t i = 0; i < length; ++i) {
            const int32_t roll = int32_t(random() % 20);
            const int32_t key = int32_t(random() % 12);
            const int32_t at = int32_t(random() % 30);
            const S::Kind kind = roll < 10   ? S::ADD
                                 : roll < 14 ? S::MOVE
                                 : roll < 17 ? S::SORT
                                 : roll < 19 ? S::DELETE
                                             : S::EMPTY;
            steps.push_back({kind, key, at});
        }
        SCOPED_TRACE(round);
        const LayerRun kept = Run_Layer(steps, true);
        const LayerRun plain = Run_Layer(steps, false);
        ASSERT_EQ(kept.Entries, plain.Entries);
        ASSERT_EQ(kept.Places, plain.Places);
    }
}

// A layer that keeps its keys serves a sorted add with the added object's
// key alone and a Sort with none; after a plain add or a load it reads every
// key once.
TEST_F(LayerTest, KeptKeysSpareTheObjects)
{
    std::vector<std::unique_ptr<Keyed>> pool;
    LayerClass layer(true);
    for (int32_t i = 0; i < 64; ++i) {
        pool.push_back(std::make_unique<Keyed>(63 - i));
        ASSERT_TRUE(layer.Sorted_Add(pool.back().get()));
    }
    Keyed late(30);
    const auto reads_to_add = [&layer, &late] {
        Keyed::Reads = 0;
        EXPECT_TRUE(layer.Sorted_Add(&late));
        EXPECT_EQ(layer.Delete(&late), 31);
        return Keyed::Reads;
    };
    EXPECT_EQ(reads_to_add(), 1) << "the added object's own key";
    Keyed::Reads = 0;
    layer.Sort();
    EXPECT_EQ(Keyed::Reads, 0);
    // A plain add reads nothing; the next Sort reads every key once.
    layer.Add(nullptr);
    EXPECT_EQ(Keyed::Reads, 0);
    layer.Sort();
    EXPECT_EQ(Keyed::Reads, 64);
    EXPECT_EQ(reads_to_add(), 1);
    // A move told to the layer reads that object's key.
    pool[5]->Key = 100;
    Keyed::Reads = 0;
    layer.Update_Key(pool[5].get());
    EXPECT_EQ(Keyed::Reads, 1);
    EXPECT_TRUE(layer.Kept_Keys_Agree());

    StreamRef stream(Words({1, 0}));
    ASSERT_EQ(layer.Load(stream), S_OK);
    Keyed::Reads = 0;
    layer.Sort();
    EXPECT_EQ(Keyed::Reads, 64);
    EXPECT_TRUE(layer.Kept_Keys_Agree());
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
