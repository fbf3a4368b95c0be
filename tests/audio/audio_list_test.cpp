/*
 * Checks the linked list whose nodes sit inside the records they link, and the fixed-size pool.
 * The list tests build lists from four items in the fixture and compare the order of their values
 * after adds, removals, moves and sorted inserts. The pool test takes elements until none is left,
 * then gives one back and takes it again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio/audio_list.h"
#include "audio/audio_pool.h"

namespace {

// The list links only the Node; Audio_Record<Item> leads from a node back to the Item around it.
struct Item {
    AudioNode Node;
    int Value;
};

class AudioListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AudioList_Init(&Head);
        AudioList_Init(&Other);
        for (int i = 0; i < 4; ++i) {
            AudioNode_Init(&Items[i].Node);
            Items[i].Value = i;
        }
    }
    // Walks forward from the first node until AudioList_Next gives null at the end, so a broken
    // link shows as a wrong order or length.
    std::vector<int> Values(AudioList* head)
    {
        std::vector<int> values;
        for (AudioNode* node = AudioList_First(head); node != nullptr; node = AudioList_Next(node)) {
            values.push_back(Audio_Record<Item>(node)->Value);
        }
        return values;
    }
    AudioList Head;
    AudioList Other;
    Item Items[4];
};

TEST_F(AudioListTest, EmptyHeadHasNothing)
{
    EXPECT_EQ(AudioList_First(&Head), nullptr);
    EXPECT_EQ(AudioList_First(nullptr), nullptr);
    EXPECT_EQ(AudioList_Count(&Head), 0);
    EXPECT_EQ(AudioList_Nth(&Head, 0), nullptr);
    EXPECT_EQ(AudioNode_Next_Wrap(&Head), nullptr);
}

TEST_F(AudioListTest, AddsRemovesAndWalks)
{
    AudioList_Add_Tail(&Head, &Items[1].Node);
    AudioList_Add_Tail(&Head, &Items[2].Node);
    AudioList_Add_Head(&Head, &Items[0].Node);
    EXPECT_EQ(Values(&Head), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(AudioNode_Prev(&Items[0].Node), nullptr);
    EXPECT_EQ(AudioNode_Prev(&Items[2].Node), &Items[1].Node);
    EXPECT_EQ(AudioNode_Next_Wrap(&Items[2].Node), &Items[0].Node);
    EXPECT_EQ(AudioNode_Prev_Wrap(&Items[0].Node), &Items[2].Node);
    EXPECT_EQ(AudioList_Nth(&Head, 2), &Items[2].Node);
    EXPECT_EQ(AudioList_Nth(&Head, 3), nullptr);

    // Removing twice, the second time from no list, leaves both lists whole.
    AudioList_Add_Tail(&Other, &Items[3].Node);
    // The first removal links the node to itself, so the second one changes only that node and
    // cannot disturb its old neighbours.
    AudioNode_Remove(&Items[1].Node);
    AudioNode_Remove(&Items[1].Node);
    EXPECT_EQ(Values(&Head), (std::vector<int>{0, 2}));
    EXPECT_EQ(Values(&Other), (std::vector<int>{3}));
    EXPECT_EQ(Items[1].Node.Next, &Items[1].Node);

    // The moved nodes go behind those already in Other and keep their order: 3, then 0 and 2.
    AudioList_Move_All(&Head, &Other);
    EXPECT_EQ(Values(&Other), (std::vector<int>{3, 0, 2}));
    EXPECT_EQ(AudioList_Count(&Head), 0);
    EXPECT_EQ(AudioList_First(&Head), nullptr);
}

TEST_F(AudioListTest, SortedInserts)
{
    // Keys 5, 3, 5: the later of equal keys goes first.
    const int keys[] = {5, 3, 5};
    // The second 5 lands at place 1, behind the 3 and before the older 5, which gives items 1, 2,
    // 0.
    const int32_t places[] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        Items[i].Node.Key = keys[i];
        EXPECT_EQ(AudioList_Insert_Ascending(&Head, &Items[i].Node), places[i]) << i;
    }
    EXPECT_EQ(Values(&Head), (std::vector<int>{1, 2, 0}));

    // A node has one pair of links, so it must leave Head before it can go into Other.
    for (int i = 0; i < 3; ++i) {
        AudioNode_Remove(&Items[i].Node);
    }
    for (int i = 0; i < 3; ++i) {
        AudioList_Insert_Descending(&Other, &Items[i].Node);
    }
    EXPECT_EQ(Values(&Other), (std::vector<int>{2, 0, 1}));
}

TEST(AudioPoolTest, HandsOutEveryElementOnceAndTheReleasedFirst)
{
    EXPECT_EQ(AudioPool_Create(0, 8), nullptr);
    AudioPool* pool = AudioPool_Create(3, 10);
    ASSERT_NE(pool, nullptr);
    std::vector<void*> taken;
    // Alloc returns null once the pool is empty, which ends the loop.
    while (void* element = AudioPool_Alloc(pool)) {
        // Each element holds its own bytes, aligned for any type.
        std::memset(element, int(taken.size()), 10);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(element) % alignof(std::max_align_t), 0u);
        taken.push_back(element);
    }
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_LT(taken[0], taken[1]) << "free in address order";
    EXPECT_EQ(AudioPool_Free_Count(pool), 0);
    // Byte 9 is the last of each element. Had two elements overlapped, a later fill would have
    // replaced the earlier number.
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(static_cast<uint8_t*>(taken[i])[9], uint8_t(i));
    }
    AudioPool_Release(pool, taken[1]);
    EXPECT_EQ(AudioPool_Free_Count(pool), 1);
    // The pool was empty before the release, so the released element is the only one it can hand
    // out.
    EXPECT_EQ(AudioPool_Alloc(pool), taken[1]);
    EXPECT_EQ(AudioPool_Alloc(pool), nullptr);
    AudioPool_Destroy(pool);
}

}  // namespace
