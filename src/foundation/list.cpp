/*
 * Links and unlinks nodes that carry their own pointers, between two sentinels held inside the
 * list object, so nothing is allocated.
 */
#include "foundation/list.h"

void GenericNode::Unlink()
{
    // A sentinel has one null link, so it stops here too.
    if (!Is_Valid()) {
        return;
    }
    PrevNode->NextNode = NextNode;
    NextNode->PrevNode = PrevNode;
    NextNode = nullptr;
    PrevNode = nullptr;
}

void GenericNode::Link_After(GenericNode& node)
{
    if (&node == this) {
        return;
    }
    // Must precede the read of NextNode, which changes if node already follows this one.
    node.Unlink();
    node.PrevNode = this;
    node.NextNode = NextNode;
    NextNode->PrevNode = &node;
    NextNode = &node;
}

GenericList::GenericList()
{
    FirstNode.NextNode = &LastNode;
    LastNode.PrevNode = &FirstNode;
}

GenericList::~GenericList()
{
    Unlink_All();
}

void GenericList::Add_Tail(GenericNode& node)
{
    if (&node == &FirstNode || &node == &LastNode) {
        return;
    }
    node.Unlink(); // before reading the tail: the node may be the tail
    LastNode.PrevNode->Link_After(node);
}

void GenericList::Unlink_All()
{
    // Ends when FirstNode's neighbour is LastNode, which is not valid.
    while (GenericNode* node = First_Valid()) {
        node->Unlink();
    }
}
