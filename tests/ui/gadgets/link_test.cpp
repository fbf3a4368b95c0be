/*
 * Checks how LinkClass nodes join, leave, copy and unlink, using nodes on the stack. Walk first
 * goes back to the head, so it accepts any member of a list, and it returns the nodes by address
 * in forward order while checking each back link.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/gadgets/link.h"

namespace {

using Nodes = std::vector<const LinkClass*>;

// The list from its head to its tail, checking the back links on the way.
Nodes Walk(LinkClass& any)
{
    Nodes nodes;
    const LinkClass* previous = nullptr;
    for (const LinkClass* node = &any.Head_Of_List(); node != nullptr; node = node->Get_Next()) {
        EXPECT_EQ(node->Get_Prev(), previous);
        nodes.push_back(node);
        previous = node;
    }
    return nodes;
}

TEST(Link, BuildsAListFromAnyNode)
{
    LinkClass a, b, c, d;
    EXPECT_EQ(&b.Add_Tail(a), &a);
    EXPECT_EQ(&c.Add(a), &a) << "inserted after a";
    // b is the tail here, yet d lands in front of a, since Add_Head finds the head itself.
    EXPECT_EQ(&d.Add_Head(b), &d);
    EXPECT_EQ(Walk(c), (Nodes{&d, &a, &c, &b}));
    EXPECT_EQ(&a.Tail_Of_List(), &b);
    EXPECT_EQ(&b.Head_Of_List(), &d);
}

TEST(Link, RemoveAnswersTheHeadThatIsLeft)
{
    LinkClass a, b, c;
    b.Add_Tail(a);
    c.Add_Tail(a);
    EXPECT_EQ(b.Remove(), &a) << "not the head: the old head";
    EXPECT_EQ(b.Get_Next(), nullptr);
    EXPECT_EQ(b.Get_Prev(), nullptr);
    EXPECT_EQ(a.Remove(), &c) << "the head: the new head";
    EXPECT_EQ(c.Remove(), nullptr) << "the only node";
    EXPECT_EQ(Walk(a), (Nodes{&a}));
}

TEST(Link, EndsOfACircleStopAtTheStart)
{
    LinkClass a, b;
    a.Next = &b;
    b.Prev = &a;
    b.Next = &a;
    a.Prev = &b;
    // Walk would never end on a ring, so the two ends are asked for directly.
    EXPECT_EQ(&a.Head_Of_List(), &a);
    EXPECT_EQ(&b.Tail_Of_List(), &b);
    a.Zap();
    b.Zap();
    EXPECT_EQ(a.Get_Next(), nullptr);
}

TEST(Link, CopiesJoinAfterTheSourceAndDestructionUnlinks)
{
    LinkClass a, tail;
    tail.Add_Tail(a);
    {
        LinkClass copy(a);
        EXPECT_EQ(Walk(a), (Nodes{&a, &copy, &tail}));
        LinkClass other, partner;
        partner.Add_Tail(other);
        // Assignment takes other out of partner's list before joining it behind tail.
        other = tail;
        EXPECT_EQ(Walk(a), (Nodes{&a, &copy, &tail, &other}));
        EXPECT_EQ(Walk(partner), (Nodes{&partner}));
        other = other;
        EXPECT_EQ(Walk(a), (Nodes{&a, &copy, &tail, &other}));
    }
    // Leaving the block destroyed copy and other, and their neighbours closed up.
    EXPECT_EQ(Walk(a), (Nodes{&a, &tail}));
}

}  // namespace
