/*
 * Keeps the links of an intrusive list, in which nodes hold their own pointers and nothing is
 * allocated. Both ends are found by walking, so the cost grows with the length of the list.
 */
#include "ui/gadgets/link.h"

namespace {

// Follows one of the links to the last node it reaches, or back to the start
// when the links run in a circle.
LinkClass& Walk_To_End(LinkClass& start, LinkClass* LinkClass::*link)
{
    LinkClass* node = &start;
    while (node->*link != nullptr) {
        node = node->*link;
        if (node == &start) {
            break;
        }
    }
    return *node;
}

}  // namespace

LinkClass::LinkClass(LinkClass& link)
{
    Add(link);
}

LinkClass& LinkClass::operator=(LinkClass& link)
{
    if (&link != this) {
        Remove();
        Add(link);
    }
    return *this;
}

LinkClass::~LinkClass()
{
    // Named in full because derived parts are already gone at this point.
    LinkClass::Remove();
}

LinkClass& LinkClass::Add(LinkClass& list)
{
    // The old links are simply overwritten, so a node must leave its former list first, as the
    // assignment does with Remove.
    Prev = &list;
    Next = list.Next;
    if (list.Next != nullptr) {
        list.Next->Prev = this;
    }
    list.Next = this;
    return Head_Of_List();
}

LinkClass& LinkClass::Add_Tail(LinkClass& list)
{
    LinkClass& tail = list.Tail_Of_List();
    tail.Next = this;
    Prev = &tail;
    Next = nullptr;
    return Head_Of_List();
}

LinkClass& LinkClass::Add_Head(LinkClass& list)
{
    LinkClass& head = list.Head_Of_List();
    head.Prev = this;
    Next = &head;
    Prev = nullptr;
    return *this;
}

LinkClass& LinkClass::Head_Of_List()
{
    return Walk_To_End(*this, &LinkClass::Prev);
}

LinkClass& LinkClass::Tail_Of_List()
{
    return Walk_To_End(*this, &LinkClass::Next);
}

void LinkClass::Zap()
{
    Next = nullptr;
    Prev = nullptr;
}

LinkClass* LinkClass::Remove()
{
    // The ends and the next node are taken before unlinking, since Zap leaves this node nothing to
    // walk along.
    LinkClass* head = &Head_Of_List();
    LinkClass* tail = &Tail_Of_List();
    LinkClass* next = Next;
    if (Prev != nullptr) {
        Prev->Next = Next;
    }
    if (Next != nullptr) {
        Next->Prev = Prev;
    }
    Zap();
    if (head != this) {
        return head;
    }
    if (tail == this) {
        return nullptr;
    }
    return next;
}
