#include "ui/dialogs/window_map.h"

#include <gtest/gtest.h>

#include "ui/dialogs/grow_array.h"

namespace {

using OwnerDraw::WindowMap;

HWND Key(uintptr_t n)
{
    return reinterpret_cast<HWND>(0x10000 + n * 64);
}

// 103 inserts bring the load to 0.8 and double the buckets; the removal
// that starts at 52 of 256 (load 0.2 after it) halves them; nothing goes
// below 128. Values keep their addresses through both rehashes.
TEST(WindowMap, GrowsAndShrinksAtItsLoads)
{
    WindowMap<int32_t> map;
    for (int32_t i = 0; i < 102; ++i) {
        map.Insert(Key(i), i);
    }
    EXPECT_EQ(map.Bucket_Count(), 128u);
    int32_t* first = nullptr;
    ASSERT_TRUE(map.Find(Key(0), first));
    map.Insert(Key(102), 102);
    EXPECT_EQ(map.Bucket_Count(), 256u);

    int32_t next = 102;
    while (map.Get_Count() > 52) {
        EXPECT_TRUE(map.Remove(Key(next--)));
    }
    EXPECT_EQ(map.Bucket_Count(), 256u);
    int32_t out = -1;
    EXPECT_TRUE(map.Remove(Key(next), &out));
    EXPECT_EQ(out, next);
    EXPECT_EQ(map.Get_Count(), 51);
    EXPECT_EQ(map.Bucket_Count(), 128u);

    int32_t* again = nullptr;
    ASSERT_TRUE(map.Find(Key(0), again));
    EXPECT_EQ(again, first);
    for (int32_t i = 1; i < 51; ++i) {
        int32_t* value = nullptr;
        ASSERT_TRUE(map.Find(Key(i), value));
        EXPECT_EQ(*value, i);
    }
    while (map.Get_Count() > 0) {
        EXPECT_TRUE(map.Remove(Key(--next)));
    }
    EXPECT_EQ(map.Bucket_Count(), 128u);
    EXPECT_FALSE(map.Find(Key(0), again));
    EXPECT_FALSE(map.Remove(Key(0)));

    for (int32_t i = 0; i < 500; ++i) {
        map.Insert(Key(i), i);
    }
    EXPECT_EQ(map.Bucket_Count(), 1024u);
    map.Clear();
    EXPECT_EQ(map.Get_Count(), 0);
    EXPECT_EQ(map.Bucket_Count(), 128u);
}

// A second insert of a key assigns in place: one record, at the same
// address, which one removal takes away for good.
TEST(WindowMap, SecondInsertOfAKeyAssigns)
{
    WindowMap<int32_t> map;
    map.Insert(Key(1), 10);
    int32_t* before = nullptr;
    ASSERT_TRUE(map.Find(Key(1), before));
    map.Insert(Key(1), 20);
    EXPECT_EQ(map.Get_Count(), 1);
    int32_t* after = nullptr;
    ASSERT_TRUE(map.Find(Key(1), after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(*after, 20);
    EXPECT_TRUE(map.Remove(Key(1)));
    EXPECT_FALSE(map.Find(Key(1), after));
    EXPECT_FALSE(map.Remove(Key(1)));
    EXPECT_EQ(map.Get_Count(), 0);

    // The same for the owner-draw records: the record stays where it was.
    OwnerDraw_Windows.Clear();
    OwnerDraw::WindowData record;
    record.Kind = 3;
    OwnerDraw_Windows.Insert(Key(2), record);
    OwnerDraw::WindowData* live = nullptr;
    ASSERT_TRUE(OwnerDraw_Windows.Find(Key(2), live));
    record.Kind = 4;
    OwnerDraw_Windows.Insert(Key(2), record);
    OwnerDraw::WindowData* found = nullptr;
    ASSERT_TRUE(OwnerDraw_Windows.Find(Key(2), found));
    EXPECT_EQ(found, live);
    EXPECT_EQ(found->Kind, 4);
    EXPECT_EQ(OwnerDraw_Windows.Get_Count(), 1);
    OwnerDraw_Windows.Clear();
}

// The owner-draw lists' array doubles from 10 when full and halves (not
// below 10) once a removal leaves it a third full, keeping the order.
TEST(GrowArray, DoublesAndHalves)
{
    OwnerDraw::GrowArray<int32_t> array;
    for (int32_t i = 0; i < 11; ++i) {
        array.Add(i);
        EXPECT_EQ(array.Get_Capacity(), i < 10 ? 10 : 20);
    }
    EXPECT_FALSE(array.Remove(11));
    while (array.Get_Count() > 7) {
        array.Remove(0);
    }
    EXPECT_EQ(array.Get_Capacity(), 20);
    array.Remove(1);
    EXPECT_EQ(array.Get_Capacity(), 10);
    ASSERT_EQ(array.Get_Count(), 6);
    const int32_t expected[] = {4, 6, 7, 8, 9, 10};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(array[i], expected[i]);
    }
    while (array.Get_Count() > 0) {
        array.Remove(0);
    }
    EXPECT_EQ(array.Get_Capacity(), 10);
}

}  // namespace
