#pragma once

// A node of an intrusive doubly linked list. A list is named by any of its
// nodes; its head is the node without a previous one. Walks to either end
// stop at the starting node when the links run in a circle.
class LinkClass {
public:
    LinkClass() = default;
    // The copy joins the source's list directly after the source.
    LinkClass(LinkClass& link);
    // Leaves its own list and joins the other's directly after it.
    LinkClass& operator=(LinkClass& link);
    // Leaves its list; the neighbours are joined.
    virtual ~LinkClass();

    virtual LinkClass* Get_Next() const { return Next; }
    virtual LinkClass* Get_Prev() const { return Prev; }
    // Inserts this node directly after `list`; the head of the list.
    virtual LinkClass& Add(LinkClass& list);
    // Appends this node after the tail of `list`; the head of the list.
    virtual LinkClass& Add_Tail(LinkClass& list);
    // Puts this node before the head of `list`; this node, the new head.
    virtual LinkClass& Add_Head(LinkClass& list);
    virtual LinkClass& Head_Of_List();
    virtual LinkClass& Tail_Of_List();
    // Forgets both links without touching the neighbours.
    virtual void Zap();
    // Leaves the list: the old head when this node was not the head, else
    // the new head, or null when this was the only node.
    virtual LinkClass* Remove();

    LinkClass* Next = nullptr;
    LinkClass* Prev = nullptr;
};
