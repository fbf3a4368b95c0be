/*
 * Exercises the vector family: VectorClass over a block of storage, DynamicVectorClass with a
 * count of active entries on top, TypeList, and the VectorCursor that walks the entries. Two
 * things are followed throughout: how many entries are active as opposed to allocated, and who
 * owns the storage. IsAllocated is true for memory the vector obtained itself and false for a
 * buffer lent by the caller or for no storage. Most tests build a list with Filled, change it and
 * compare the whole contents through Entries.
 */
#include "foundation/type_list.h"
#include "foundation/vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The allocation-failure case asks for far more memory than exists; under
// AddressSanitizer that must come back as a null allocation, as it does
// without it.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

namespace {

// Reads only up to Count, so spare slots never take part in a comparison.
template <class T>
std::vector<T> Entries(const DynamicVectorClass<T>& v)
{
    std::vector<T> out;
    for (int32_t i = 0; i < v.Count(); ++i) {
        out.push_back(v[i]);
    }
    return out;
}

// Uses the default growth step, so one to ten values leave Capacity at 10. A test that needs a
// full vector must call Resize with the count afterwards.
DynamicVectorClass<int> Filled(std::initializer_list<int> values)
{
    DynamicVectorClass<int> v;
    for (int x : values) {
        v.Add(x);
    }
    return v;
}

TEST(DynamicVectorClass, StartsEmptyAndGrowsByItsStep)
{
    DynamicVectorClass<int> v;
    EXPECT_EQ(v.Items, nullptr);
    EXPECT_EQ(v.Capacity, 0);
    EXPECT_EQ(v.Count(), 0);
    EXPECT_EQ(v.GrowthStep, 10);
    EXPECT_FALSE(v.IsAllocated);

    std::vector<int> expected;
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(v.Add(i * 3));
        expected.push_back(i * 3);
        // The tenth add still fits in 10, and the eleventh (i = 10) moves the capacity to (10 / 10
        // + 1) * 10 = 20.
        EXPECT_EQ(v.Capacity, (i / 10 + 1) * 10) << i;
    }
    EXPECT_TRUE(v.IsAllocated);
    EXPECT_EQ(Entries(v), expected);

    // With 25 of 30 slots in use, five adds fit and the sixth grows by the new step, to 33.
    v.Set_Growth_Step(3);
    for (int i = 0; i < 6; ++i) {
        v.Add(i);
    }
    EXPECT_EQ(v.Capacity, 33);
}

// One mebibyte each, so INT32_MAX of them ask for about two pebibytes and the allocation must
// fail.
struct Huge {
    char bytes[1 << 20];
};

TEST(DynamicVectorClass, AddFailsWithoutChangingTheList)
{
    int borrowed[3] = {7, 8, 9};

    // Growth step below 1, from empty and from full.
    for (int step : {0, -1}) {
        DynamicVectorClass<int> v;
        v.Set_Growth_Step(step);
        EXPECT_FALSE(v.Add(1)) << step;
        EXPECT_EQ(v.Count(), 0);
        EXPECT_EQ(v.Capacity, 0);

        DynamicVectorClass<int> full = Filled({1, 2, 3});
        // Cutting the capacity to the count leaves no spare room, so the next add has to grow and
        // meets the bad step.
        ASSERT_TRUE(full.Resize(3));
        full.Set_Growth_Step(step);
        EXPECT_FALSE(full.Add(4)) << step;
        EXPECT_EQ(Entries(full), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(full.Capacity, 3);
    }

    // Borrowed storage with a capacity: room is used, but it never grows.
    DynamicVectorClass<int> v(3, borrowed);
    EXPECT_FALSE(v.IsAllocated);
    EXPECT_TRUE(v.Add(1));
    EXPECT_TRUE(v.Add(2));
    EXPECT_TRUE(v.Add(3));
    EXPECT_FALSE(v.Add(4));
    EXPECT_EQ(Entries(v), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(v.Items, borrowed);
    EXPECT_EQ(v.Capacity, 3);
    // The refusal has to come before any entry is shifted, or the caller's first slot would no
    // longer hold 1.
    EXPECT_FALSE(v.Add_Head(0));
    EXPECT_EQ(borrowed[0], 1);

    // The allocation itself fails.
    static Huge item;
    DynamicVectorClass<Huge> huge;
    huge.Set_Growth_Step(INT32_MAX);
    EXPECT_FALSE(huge.Add(item));
    EXPECT_EQ(huge.Count(), 0);
    EXPECT_EQ(huge.Capacity, 0);
    EXPECT_EQ(huge.Items, nullptr);

    // Capacity that would pass the 32-bit range.
    DynamicVectorClass<int> edge = Filled({1});
    ASSERT_TRUE(edge.Resize(1));
    // 1 + INT32_MAX does not fit in int32_t, so the growth must be refused before the sum can
    // overflow.
    edge.Set_Growth_Step(INT32_MAX);
    EXPECT_FALSE(edge.Add(2));
    EXPECT_EQ(Entries(edge), (std::vector<int>{1}));
}

TEST(DynamicVectorClass, RemovalShiftsLaterEntriesDown)
{
    const struct {
        int index;
        bool removed;
        std::vector<int> after;
    } by_index[] = {
        {0, true, {20, 30, 40}},  {1, true, {10, 30, 40}}, {3, true, {10, 20, 30}},
        {4, false, {10, 20, 30, 40}}, {-1, false, {10, 20, 30, 40}},
    };
    for (const auto& c : by_index) {
        DynamicVectorClass<int> v = Filled({10, 20, 30, 40});
        EXPECT_EQ(v.Delete(c.index), c.removed) << c.index;
        EXPECT_EQ(Entries(v), c.after) << c.index;
        // Removal lowers the count only; the storage keeps its size.
        EXPECT_EQ(v.Capacity, 10);
    }

    DynamicVectorClass<int> v = Filled({5, 6, 5, 7});
    EXPECT_EQ(v.ID(5), 0);
    EXPECT_EQ(v.Index_Of(7), 3);
    EXPECT_EQ(v.ID(8), -1);
    // Only the first match goes, so the second 5 stays behind and moves to index 1.
    EXPECT_TRUE(v.Delete_Item(5));
    EXPECT_EQ(Entries(v), (std::vector<int>{6, 5, 7}));
    EXPECT_FALSE(v.Delete_Item(8));
    EXPECT_EQ(Entries(v), (std::vector<int>{6, 5, 7}));
    // Entries past the count are not found.
    EXPECT_EQ(v.ID(0), -1);
}

// Delete by pointer returns the index where the entry was, or -1, while Delete by index returns a
// bool. The pointer form must not be tested as a truth value: a hit at index 0 reads as false and
// a miss as true.
TEST(DynamicVectorClass, PointerDeleteGivesTheFormerIndex)
{
    int a = 0, b = 0, c = 0, d = 0;
    DynamicVectorClass<int*> v;
    for (int* p : {&a, &b, &c, &b}) {
        v.Add(p);
    }
    EXPECT_EQ(v.Delete(&b), 1);
    EXPECT_EQ(Entries(v), (std::vector<int*>{&a, &c, &b}));
    EXPECT_EQ(v.Delete(&d), -1);
    EXPECT_EQ(v.Count(), 3);
    // A literal 0 is an int and so selects removal by index, whereas nullptr below selects the
    // search by pointer.
    EXPECT_TRUE(v.Delete(0)); // by index
    EXPECT_EQ(Entries(v), (std::vector<int*>{&c, &b}));
    EXPECT_EQ(v.Delete(nullptr), -1);
}

TEST(DynamicVectorClass, AddHeadInsertsInFront)
{
    DynamicVectorClass<int> v;
    // A step of 2 takes five inserts through capacities 2, 4 and 6, so inserting in front is
    // checked both with room to spare and while growing.
    v.Set_Growth_Step(2);
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(v.Add_Head(i));
    }
    EXPECT_EQ(Entries(v), (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST(DynamicVectorClass, ClearReleasesOwnedStorageOnly)
{
    DynamicVectorClass<int> owned = Filled({1, 2});
    owned.Set_Growth_Step(4);
    owned.Clear();
    EXPECT_EQ(owned.Count(), 0);
    EXPECT_EQ(owned.Capacity, 0);
    EXPECT_EQ(owned.Items, nullptr);
    EXPECT_FALSE(owned.IsAllocated);
    // Clear gives up the storage but keeps the growth step, so the next add allocates four slots.
    EXPECT_EQ(owned.GrowthStep, 4);
    EXPECT_TRUE(owned.Add(3)); // usable again

    int borrowed[2] = {0, 0};
    DynamicVectorClass<int> v(2, borrowed);
    v.Add(41);
    v.Clear();
    EXPECT_EQ(v.Items, nullptr);
    EXPECT_FALSE(v.IsAllocated);
    EXPECT_EQ(borrowed[0], 41); // left alone, never freed
    // No storage any more, so it may grow into its own.
    EXPECT_TRUE(v.Add(1));
    EXPECT_TRUE(v.IsAllocated);
}

TEST(VectorClass, ResizeKeepsEntriesAndBorrowsAGivenBuffer)
{
    DynamicVectorClass<int> v = Filled({1, 2, 3, 4});
    ASSERT_TRUE(v.Resize(20));
    EXPECT_EQ(Entries(v), (std::vector<int>{1, 2, 3, 4}));

    // Shrinking below the count drops the entries past the new capacity and lowers the count with
    // it.
    ASSERT_TRUE(v.Resize(2));
    EXPECT_EQ(v.Count(), 2);
    EXPECT_EQ(Entries(v), (std::vector<int>{1, 2}));

    int buffer[5] = {};
    // The active entries are copied into the caller's buffer, which the vector then uses without
    // owning it.
    ASSERT_TRUE(v.Resize(5, buffer));
    EXPECT_EQ(v.Items, buffer);
    EXPECT_FALSE(v.IsAllocated);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 2);

    // A negative size is refused before the current storage is touched.
    EXPECT_FALSE(v.Resize(-1));
    EXPECT_EQ(v.Items, buffer);

    // A plain VectorClass can be indexed over its full size straight after construction, with no
    // Add.
    VectorClass<int> fixed(4);
    EXPECT_TRUE(fixed.IsAllocated);
    fixed[3] = 9;
    EXPECT_EQ(fixed.Fetch(3), 9);
    EXPECT_EQ(fixed.ID(9), 3);
    EXPECT_EQ(fixed.Index_Of_Address(&fixed[2]), 2);
    // An address outside the vector's own storage gives -1.
    EXPECT_EQ(fixed.Index_Of_Address(buffer), -1);
}

TEST(DynamicVectorClass, CopiesAreDeepAndTakeCountAndGrowthStep)
{
    int borrowed[4] = {};
    DynamicVectorClass<int> source(4, borrowed);
    source.Add(1);
    source.Add(2);
    source.Set_Growth_Step(7);

    // The source uses a borrowed buffer, but the copy must get storage of its own; sharing would
    // tie it to the lifetime of that buffer.
    DynamicVectorClass<int> copy(source);
    EXPECT_TRUE(copy.IsAllocated);
    EXPECT_NE(copy.Items, source.Items);
    EXPECT_EQ(copy.GrowthStep, 7);
    EXPECT_EQ(Entries(copy), (std::vector<int>{1, 2}));
    EXPECT_TRUE(copy == source);

    DynamicVectorClass<int> assigned = Filled({9, 9, 9});
    // Assignment replaces the three old entries rather than adding to them, and takes over the
    // growth step.
    assigned = source;
    EXPECT_EQ(Entries(assigned), (std::vector<int>{1, 2}));
    EXPECT_EQ(assigned.GrowthStep, 7);
    assigned[0] = 5;
    EXPECT_EQ(borrowed[0], 1);
    EXPECT_FALSE(assigned == source);
}

TEST(DynamicVectorClass, NonTrivialEntriesAreCopiedAndReleased)
{
    auto shared = std::make_shared<int>(1);
    {
        DynamicVectorClass<std::shared_ptr<int>> v;
        for (int i = 0; i < 12; ++i) {
            v.Add(shared); // crosses one growth
        }
        // Twelve entries plus the local pointer. The eleventh add moved everything to a larger
        // block, and a reference left behind in the old one would show up here.
        EXPECT_EQ(shared.use_count(), 13);
        v.Delete(0);
        EXPECT_EQ(shared.use_count(), 12); // the freed last slot lets go
        DynamicVectorClass<std::shared_ptr<int>> copy = v;
        // Eleven entries in each vector plus the local pointer make 23.
        EXPECT_EQ(shared.use_count(), 23);
        copy.Clear();
        EXPECT_EQ(shared.use_count(), 12);
    }
    EXPECT_EQ(shared.use_count(), 1);

    // Adding one of its own entries while full.
    DynamicVectorClass<std::string> texts;
    texts.Set_Growth_Step(1);
    texts.Add("first, long enough not to fit a short-string buffer");
    // The argument refers to a slot in the very block that growth replaces, so its text must be
    // taken before that block is released.
    texts.Add(texts[0]);
    EXPECT_EQ(texts[1], texts[0]);
}

// Element types without == can be stored, moved and removed by index.
struct Area {
    int x, y;
};

TEST(DynamicVectorClass, HoldsElementsWithoutEquality)
{
    DynamicVectorClass<Area> v;
    v.Add({1, 2});
    v.Add({3, 4});
    // With no == to compare by, ID reports -1 even for a value that is in the list.
    EXPECT_EQ(v.ID(Area{1, 2}), -1);
    EXPECT_TRUE(v.Delete(0));
    EXPECT_EQ(v[0].x, 3);
}

TEST(VectorCursor, WalksTheActiveEntries)
{
    DynamicVectorClass<int> v = Filled({4, 5, 6});
    std::vector<int> seen;
    for (VectorCursor<int> cursor(v); cursor.Has_More();) {
        seen.push_back(cursor.Next());
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 5, 6}));
    EXPECT_TRUE(VectorCursor<int>(v, 3).Is_End());
    // Any start past the last entry counts as the end, so 3 and 7 are equal for a vector of three.
    EXPECT_TRUE(VectorCursor<int>(v, 3) == VectorCursor<int>(v, 7));
    EXPECT_EQ(VectorCursor<int>(v, 1).Current(), 5);
    EXPECT_TRUE(VectorCursor<int>().Is_End());
}

TEST(TypeList, OwnsADeepCopyAndResetsInPlace)
{
    TypeList<int> list;
    EXPECT_EQ(list.GrowthStep, 10);
    list.Add(1);
    list.Add(2);

    TypeList<int> copy;
    copy = list;
    copy[0] = 7;
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(copy.Count(), 2);

    // A step other than the default is set first so that the return to 10 shows. Unlike Clear on a
    // DynamicVectorClass, Reset also restores the growth step.
    copy.Set_Growth_Step(3);
    copy.Reset();
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.Capacity, 0);
    EXPECT_EQ(copy.GrowthStep, 10);

    // Construction with NoInitClass must still give an empty list that can be added to.
    TypeList<int> loading{NoInitClass{}};
    EXPECT_EQ(loading.Count(), 0);
    EXPECT_EQ(loading.Items, nullptr);
    EXPECT_TRUE(loading.Add(3));
}

} // namespace
