/*
 * Checks two binary heaps that hand out pointers to records in order of rising key. The caller
 * owns the records and the heaps keep only their addresses, so each array must stay in place while
 * a heap holds it. The first tests pin down the plain heap: its order, its ties, its capacity and
 * the address range it tracks. The last one then uses the plain heap as the measure for the keyed
 * one, giving both the same calls and comparing the pointers they return.
 */
#include "foundation/binary_heap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Key is what the heap reads when no key functor is given. Name is for the tests alone, so that a
// pop order can be written as a string.
struct Record {
    int16_t X, Y;
    float Key;
    char Name;
};

std::string Drain(BinaryHeapClass<Record>& heap)
{
    std::string order;
    // Pop returns null once the heap is empty, which ends the loop.
    while (Record* r = heap.Pop()) {
        order += r->Name;
    }
    return order;
}

TEST(BinaryHeapClass, PopsSmallestKeyFirst)
{
    std::vector<Record> records = {
        {0, 0, 5.0f, 'e'}, {0, 0, 1.0f, 'a'}, {0, 0, 4.0f, 'd'}, {0, 0, -2.0f, 'z'},
        {0, 0, 3.0f, 'c'}, {0, 0, 2.0f, 'b'}, {0, 0, 9.0f, 'f'},
    };
    BinaryHeapClass<Record> heap(20);
    for (Record& r : records) {
        ASSERT_TRUE(heap.Insert(&r));
    }
    EXPECT_EQ(heap.Count, 7);
    EXPECT_EQ(Drain(heap), "zabcdef");
    EXPECT_EQ(heap.Count, 0);
    EXPECT_EQ(heap.Pop(), nullptr);
    // Slots run from 0 to Capacity inclusive, with the root in slot 1. Popping must leave no old
    // pointer behind in any of them.
    for (int i = 0; i <= heap.Capacity; ++i) {
        EXPECT_EQ(heap.Heap[i], nullptr);
    }
}

TEST(BinaryHeapClass, EqualKeysStayInPlace)
{
    // Inserting never passes an equal parent, and sifting never swaps with an
    // equal child: after 'a' leaves, 'c' moves to the top and stays above 'b'.
    Record records[] = {{0, 0, 1.0f, 'a'}, {0, 0, 1.0f, 'b'}, {0, 0, 1.0f, 'c'}};
    BinaryHeapClass<Record> heap(10);
    for (Record& r : records) {
        heap.Insert(&r);
    }
    EXPECT_EQ(heap.Heap[1]->Name, 'a');
    EXPECT_EQ(heap.Heap[2]->Name, 'b');
    EXPECT_EQ(heap.Heap[3]->Name, 'c');
    EXPECT_EQ(Drain(heap), "acb");

    // Two equal children: the left one is taken.
    Record more[] = {{0, 0, 0.0f, 'r'}, {0, 0, 2.0f, 'L'}, {0, 0, 2.0f, 'R'}, {0, 0, 3.0f, 't'}};
    for (Record& r : more) {
        heap.Insert(&r);
    }
    // After 'r' leaves, 't' goes to the top and swaps with 'L', the left of two equal children.
    // Then 'R' comes up ahead of 't'.
    EXPECT_EQ(Drain(heap), "rLRt");
}

TEST(BinaryHeapClass, InsertsOnlyBelowCapacityMinusOne)
{
    Record records[6] = {};
    BinaryHeapClass<Record> heap(5);
    int stored = 0;
    for (Record& r : records) {
        stored += heap.Insert(&r) ? 1 : 0;
    }
    // With capacity 5 the heap takes four records, and the last two of the six are refused.
    EXPECT_EQ(stored, 4);
    EXPECT_EQ(heap.Count, 4);
    EXPECT_FALSE(heap.Insert(nullptr));
    EXPECT_EQ(heap.LowestAddress, reinterpret_cast<uintptr_t>(&records[0]));
    // Refused records do not widen the range: it ends at the fourth record, the last one stored.
    EXPECT_EQ(heap.HighestAddress, reinterpret_cast<uintptr_t>(&records[3]));

    BinaryHeapClass<Record> none(0);
    EXPECT_FALSE(none.Insert(&records[0]));
    EXPECT_EQ(none.Pop(), nullptr);
    EXPECT_EQ(none.LowestAddress, UINTPTR_MAX);
    EXPECT_EQ(none.HighestAddress, 0u);
}

struct Node {
    int16_t X, Y;
    float Cost;
};

// Node has no member called Key, so this functor tells the heap what to order by.
struct NodeCost {
    float operator()(const Node& n) const { return n.Cost; }
};

TEST(BinaryHeapClass, ReadsAKeyOfAnyName)
{
    Node nodes[] = {{1, 0, 3.5f}, {2, 0, 0.5f}, {3, 0, 2.5f}};
    BinaryHeapClass<Node, NodeCost> heap(8);
    for (Node& n : nodes) {
        heap.Insert(&n);
    }
    EXPECT_EQ(heap.Pop()->X, 2);
    EXPECT_EQ(heap.Pop()->X, 3);
    EXPECT_EQ(heap.Pop()->X, 1);
}


// The keyed heap pops exactly as the plain one: the same records in the same
// order through interleaved inserts and pops, ties, a full heap and clears.
TEST(KeyedBinaryHeapClass, PopsAsThePlainHeap)
{
    struct Case {
        const char* Name;
        int32_t Capacity;
        uint32_t Seed;
        // Keys drawn from 0 .. Spread - 1: a small spread makes many ties.
        uint32_t Spread;
    };
    const Case cases[] = {
        {"many ties", 64, 1, 3}, {"few ties", 64, 2, 100000}, {"all equal", 32, 3, 1},
        {"full heap", 9, 4, 5},  {"large", 4096, 5, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Sized once and never grown, since a reallocation would leave both heaps with dangling
        // pointers.
        std::vector<Record> records(5000);
        BinaryHeapClass<Record> plain(c.Capacity);
        KeyedBinaryHeapClass<Record> keyed(c.Capacity);
        uint32_t seed = c.Seed;
        const auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            // The low bits of such a generator repeat after short periods, so they are dropped.
            // The fixed seed makes each run the same.
            return seed >> 8;
        };
        size_t made = 0;
        for (int32_t step = 0; step < 20000 && made < records.size(); ++step) {
            // Five rolls in eight insert and two pop, so the heaps tend to grow and the small ones
            // fill up. The eighth empties them one time in fifty.
            const uint32_t roll = next() % 8;
            if (roll < 5) {
                Record& r = records[made++];
                // A spread of 3 gives the keys 0, 0.5 and 1, and a spread of 1 gives only 0.
                r.Key = float(next() % c.Spread) * 0.5f;
                // Both heaps must also agree on refusing when full. A refused record is used up
                // all the same.
                ASSERT_EQ(plain.Insert(&r), keyed.Insert(&r));
            } else if (roll < 7) {
                ASSERT_EQ(plain.Pop(), keyed.Pop());
            } else if (next() % 50 == 0) {
                // The plain heap is emptied by popping and the keyed one by Clear. The steps that
                // follow show that both go on alike.
                while (plain.Pop() != nullptr) {
                }
                keyed.Clear();
            }
            ASSERT_EQ(plain.Count, keyed.Count);
        }
        while (plain.Count > 0) {
            // Compares pointers, not keys, so ties must come out in the same order too.
            ASSERT_EQ(plain.Pop(), keyed.Pop());
        }
        EXPECT_EQ(keyed.Pop(), nullptr);
    }
    KeyedBinaryHeapClass<Record> none(0);
    Record r{};
    EXPECT_FALSE(none.Insert(&r));
    EXPECT_FALSE(none.Insert(nullptr));
    EXPECT_EQ(none.Pop(), nullptr);
}

} // namespace
