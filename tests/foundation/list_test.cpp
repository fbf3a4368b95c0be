/*
 * Checks an intrusive list whose links live inside the items, so linking and unlinking change the
 * items themselves. Two helpers turn a list into a vector of ids, one following Next from the head
 * and one following Prev from the tail, and the tests compare these vectors after each change. The
 * list does not own its items; the tests keep them alive.
 */
#include "foundation/list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Deriving from Node<Item*> gives the item its one set of links, so it can be in one list at a
// time.
struct Item : Node<Item*> {
    explicit Item(int id)
        : Id(id)
    {
    }
    int Id;
};

std::vector<int> Walk(const List<Item*>& list)
{
    std::vector<int> ids;
    for (Item* item = list.First(); item != nullptr; item = item->Next()) {
        ids.push_back(item->Id);
    }
    return ids;
}

std::vector<int> Walk_Back(const List<Item*>& list)
{
    std::vector<int> ids;
    for (Item* item = list.Last(); item != nullptr; item = item->Prev()) {
        ids.push_back(item->Id);
    }
    return ids;
}

TEST(List, UnlinkFromAnyPositionJoinsTheNeighbours)
{
    const struct {
        int unlink;
        std::vector<int> rest;
    } cases[] = {{0, {2, 3}}, {1, {1, 3}}, {2, {1, 2}}};
    for (const auto& c : cases) {
        // The items are declared before the list, so the list is destroyed first and unlinks them
        // while they still exist.
        Item items[] = {Item(1), Item(2), Item(3)};
        List<Item*> list;
        for (Item& item : items) {
            list.Add_Tail(&item);
        }
        ASSERT_EQ(Walk(list), (std::vector<int>{1, 2, 3}));

        items[c.unlink].Unlink();
        EXPECT_FALSE(items[c.unlink].Is_Valid());
        EXPECT_EQ(items[c.unlink].Next(), nullptr);
        EXPECT_EQ(items[c.unlink].Prev(), nullptr);
        EXPECT_EQ(Walk(list), c.rest) << c.unlink;
        // The forward walk cannot notice a wrong Prev link, so the same order is checked from the
        // tail as well.
        EXPECT_EQ(Walk_Back(list), (std::vector<int>(c.rest.rbegin(), c.rest.rend()))) << c.unlink;
    }
}

TEST(List, UnlinkOfAnUnlinkedNodeDoesNothing)
{
    Item loose(9);
    loose.Unlink();
    EXPECT_FALSE(loose.Is_Valid());

    List<Item*> list;
    EXPECT_TRUE(list.Is_Empty());
    EXPECT_EQ(list.First(), nullptr);
    Item a(1);
    list.Add_Tail(&a);
    a.Unlink();
    // The second call finds a node that has already left, and must not touch the list again.
    a.Unlink();
    EXPECT_TRUE(list.Is_Empty());
    EXPECT_EQ(list.Last(), nullptr);
}

TEST(List, AddingALinkedNodeMovesIt)
{
    Item a(1), b(2), c(3);
    List<Item*> first, second;
    first.Add_Tail(&a);
    first.Add_Tail(&b);
    first.Add_Tail(&c);

    first.Add_Tail(&c); // already the tail
    EXPECT_EQ(Walk(first), (std::vector<int>{1, 2, 3}));
    first.Add_Tail(&a);
    EXPECT_EQ(Walk(first), (std::vector<int>{2, 3, 1}));

    // No explicit removal from the first list is needed; b's old neighbours c and a are joined.
    second.Add_Tail(&b);
    EXPECT_EQ(Walk(first), (std::vector<int>{3, 1}));
    EXPECT_EQ(Walk(second), (std::vector<int>{2}));
}

TEST(List, DestroyingTheListUnlinksWithoutDeleting)
{
    auto a = std::make_unique<Item>(1);
    auto b = std::make_unique<Item>(2);
    {
        List<Item*> list;
        list.Add_Tail(a.get());
        list.Add_Tail(b.get());
    }
    EXPECT_FALSE(a->Is_Valid());
    EXPECT_FALSE(b->Is_Valid());
    EXPECT_EQ(a->Id, 1);

    // A member destroyed first leaves the list by itself.
    List<Item*> list;
    list.Add_Tail(a.get());
    list.Add_Tail(b.get());
    a.reset();
    EXPECT_EQ(Walk(list), (std::vector<int>{2}));
}

} // namespace
